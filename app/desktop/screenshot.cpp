/*
 * Pictures the main window after a scripted run: ScheduleScreenshot waits for the event loop, runs
 * the requested menu commands and pops up the named menu under its menu-bar item. After a further
 * wait, TakePicture grabs the window, adds the open menu and saves the PNG, which ends the
 * program.
 */
#include "desktop/screenshot.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

#include "desktop/anamenu.h"

namespace kovu3 {
namespace {

void TakePicture(Anamenu& window, const ScreenshotRequest& request) {
    QPixmap picture = window.grab();
    QMenu* menu = request.menu.isEmpty() ? nullptr : window.findChild<QMenu*>(request.menu);
    if (menu && menu->isVisible()) {
        QPainter painter(&picture);
        // A popped-up menu is a top-level window of its own and is absent from the window's grab,
        // so its own grab is painted at its global position mapped into window coordinates.
        painter.drawPixmap(window.mapFromGlobal(menu->pos()), menu->grab());
    }
    const bool saved = picture.save(request.file, "PNG");
    if (!saved) std::fprintf(stderr, "kovu3: cannot write %s\n", qPrintable(request.file));
    QApplication::exit(saved ? 0 : 1);
}

}  // namespace

void ScheduleScreenshot(Anamenu& window, const ScreenshotRequest& request) {
    QTimer::singleShot(500, &window, [&window, request] {
        for (const QString& command : request.commands) window.runCommand(command.toStdString());
        if (QMenu* menu =
                request.menu.isEmpty() ? nullptr : window.findChild<QMenu*>(request.menu)) {
            QRect place = window.menuBar()->actionGeometry(menu->menuAction());
            menu->popup(window.menuBar()->mapToGlobal(place.bottomLeft()));
        }
        // The second wait gives the popup time to appear before the picture is taken.
        QTimer::singleShot(700, &window, [&window, request] { TakePicture(window, request); });
    });
}

}  // namespace kovu3
