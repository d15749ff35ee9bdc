// The graph window: opening, the pointer read-out, selecting an area with the mouse, typing
// a range, the history of views and their stored images, printing, leaving, the aquifer
// orientation and the Persian calendar.

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <filesystem>

#include "desktop/desktop_machine.h"
#include "graph/picture_files.h"
#include "graph/ui/form_graf.h"
#include "graph_fixture.h"

namespace kovu3 {

// Each private slot is one Qt Test case, run in declaration order by QTEST_MAIN. Every slot builds
// its own GraphMachine, so no data folder, picture file or form carries over from one case to the
// next.
class FormGrafTest final : public QObject {
    Q_OBJECT

  private slots:
    void openingDrawsTheWholeWaterYear();
    void pointerReadout();
    void selectedAreaBecomesTheNextView();
    void clickWithoutDraggingOnlyBeeps();
    void typedRangeAndTheHistory();
    void backAndForwardShowTheStoredImages();
    void aResizedWindowDrawsItsViewAgain();
    void printsOnAPdfPrinter();
    void leavingRemovesOnlyItsPictures();
    void aSecondWindowReplacesTheFirst();
    void aquiferLoggerTurnsTheAxis();
    void persianCalendar();
    void unreadableFilesAreReported();
    void mainWindowOpensTheGraph();
};

namespace {

namespace fs = std::filesystem;

// A converted station-year of 20 days of October 2003 in a fresh data folder.
struct GraphMachine {
    test::GraphFixture fixture;
    std::string file;

    // Writes a raw logger file for logger 12345678 covering 1 to 20 October 2003 and converts it
    // as station 123-45678 of the given water year. With the default 2004 the graph spans
    // 01/10/2003 to 01/10/2004. With 1383 and FARSCA the same October days fall in the Persian
    // water year 1382/1383.
    explicit GraphMachine(const char* language = "TURKCE", int type = sim::kOpticalEncoder,
                          int year = 2004)
        : fixture(language) {
        const std::string raw = fixture.Raw("12345678", {1, 10, 2003}, {20, 10, 2003}, type);
        file = fixture.Convert("123-45678", year, {raw});
    }
    // The caller's unique_ptr owns the form, so resetting it destroys the window.
    // aSecondWindowReplacesTheFirst depends on that to see when pictures are removed. The form is
    // shown before it is returned, because the cases check visibility and the picture's size.
    std::unique_ptr<FormGraf> Open() {
        auto form = std::make_unique<FormGraf>(fixture.settings, std::vector<std::string>{file});
        form->show();
        Shoot(*form, "opened");
        return form;
    }
    // The slot number is a history view number. PictureFile maps the data folder and the slot to
    // the file in which the form keeps that view's image.
    bool PictureExists(int slot) const {
        return fs::exists(PictureFile(fixture.data.path(), slot));
    }

    // Pictures for a person to look at, when KOVU3_GRAPH_SHOTS names a folder.
    static void Shoot(QWidget& form, const char* name) {
        // When the variable is unset or empty, nothing is written. Otherwise the file name joins
        // the running test function and the given name, so shots from different cases do not
        // overwrite each other.
        const QByteArray folder = qgetenv("KOVU3_GRAPH_SHOTS");
        if (folder.isEmpty()) return;
        form.grab().save(QString::fromUtf8(folder) + "/" + QTest::currentTestFunction() + "-" +
                         name + ".png");
    }
};

// These look children up by object name, so the names must match the form's widgets; findChild
// returns null when none matches.
QString Text(FormGraf& form, const char* name) {
    return form.findChild<QLineEdit*>(name)->text();
}
QAction* Menu(FormGraf& form, const char* name) {
    return form.findChild<QAction*>(name);
}
QGroupBox* Frame(FormGraf& form, const char* name) {
    return form.findChild<QGroupBox*>(name);
}

// sendEvent delivers the event synchronously, so the form's mouse handlers have run when this
// returns. The position is local to the target, and the global one is derived from it with
// mapToGlobal.
void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// Press, a move to the midpoint, a move to the end, then release, with the left button held during
// the moves. The release names LeftButton as the button and NoButton as held, as Qt reports a
// release.
void Drag(FormGraf& form, QPoint from, QPoint to) {
    QWidget* picture = form.picture();
    Mouse(picture, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(picture, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    Mouse(picture, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Mouse(picture, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// A plot-time unit is 1/14.4 of a day, that is 0.6 per hour. 06:30 is therefore 6.5 × 0.6 = 3.9,
// and day 15 at 06:30 is 15 × 14.4 + 3.9 = 219.9. Both coordinates are rounded to the nearest
// pixel.
QPoint At(const GraphScale& scale, double plotTime, double level) {
    return QPoint(qRound(scale.X(plotTime)), qRound(scale.Y(level)));
}

}  // namespace

// The default language TURKCE gives the Turkish captions. Selection, back and forward stay
// disabled, and the selection frame stays hidden, until a drag or a second view exists.
void FormGrafTest::openingDrawsTheWholeWaterYear() {
    GraphMachine machine;
    auto form = machine.Open();
    QVERIFY(form->hasStations());
    QCOMPARE(Menu(*form, "Mnuilk")->text(), QString::fromUtf8("Başlangıç çizimi"));
    QCOMPARE(Menu(*form, "MnuPrint")->text(), QString::fromUtf8("Yazdır"));
    QCOMPARE(Frame(*form, "Frame2")->title(), QString::fromUtf8("Seçilmiş bölge"));
    QVERIFY(!Menu(*form, "MnuSec")->isEnabled());
    QVERIFY(!Menu(*form, "MnuGeri")->isEnabled());
    QVERIFY(!Menu(*form, "MnuIleri")->isEnabled());
    QVERIFY(Frame(*form, "Frame2")->isHidden());
    // The first day from its 00:00 to the last day's 24:00; levels 0 to 1.1 x the maximum.
    QCOMPARE(Text(*form, "Text8"), QStringLiteral("01/10/2003  00:00"));
    QCOMPARE(Text(*form, "Text10"), QStringLiteral("01/10/2004  00:00"));
    QCOMPARE(Text(*form, "Text9"), QStringLiteral("0"));
    const long maximum = form->document().stations[0].yearMaximum;
    // The upper level is shown floored. For example, a year maximum of 123 gives floor(135.3) =
    // "135".
    QCOMPARE(Text(*form, "Text11"), QString::number(static_cast<long>(std::floor(1.1 * maximum))));
    // View 1's image is stored as a PNG at exactly the picture widget's size.
    QVERIFY(machine.PictureExists(1));
    QImage stored(QString::fromStdString(PictureFile(machine.fixture.data.path(), 1).string()),
                  "PNG");
    QCOMPARE(stored.size(), form->picture()->size());
}

void FormGrafTest::pointerReadout() {
    GraphMachine machine;
    auto form = machine.Open();
    const GraphScale scale = form->Scale();
    // 15/10/2003 is day 15; 06:30 is 3.9 units into it.
    Mouse(form->picture(), QEvent::MouseMove, At(scale, 15 * 14.4 + 3.9, 100), Qt::NoButton,
          Qt::NoButton);
    const QString readout = form->findChild<QLabel*>("Label3")->text();
    QVERIFY2(readout.startsWith("Mouse:15/10/2003  "), qPrintable(readout));
    // Only the date is checked exactly. The level part accepts either of two values.
    QVERIFY2(readout.contains("   H= 9") || readout.contains("   H= 10"), qPrintable(readout));
}

void FormGrafTest::selectedAreaBecomesTheNextView() {
    GraphMachine machine;
    auto form = machine.Open();
    const GraphScale scale = form->Scale();
    // From 05/10 at 80 % of the level range down and right to 12/10 at 30 %.
    const GraphView first = form->history().CurrentView();
    // These levels sit at 80 % and 30 % of the first view's level range. Dragging from high to low
    // therefore goes from the upper-left to the lower-right corner of the selection.
    const double high = first.y0 + 0.8 * (first.y1 - first.y0),
                 low = first.y0 + 0.3 * (first.y1 - first.y0);
    // Six plot units into each day is 10:00, since 6 / 0.6 = 10 hours.
    Drag(*form, At(scale, 5 * 14.4 + 6, high), At(scale, 12 * 14.4 + 6, low));
    QVERIFY(form->picture()->shape()->isVisible());
    QVERIFY(Frame(*form, "Frame2")->isVisible());
    QCOMPARE(Text(*form, "Text3_0"), QStringLiteral("05/10/2003"));
    QCOMPARE(Text(*form, "Text4_0"), QStringLiteral("12/10/2003"));
    const double top = Text(*form, "Text3_2").toDouble(),
                 bottom = Text(*form, "Text4_2").toDouble();
    // This is the level covered by one pixel. The tolerance of 1 + pixel allows for At rounding to
    // whole pixels and for the whole-number level fields.
    const double pixel = (first.y1 - first.y0) / scale.H();
    QVERIFY2(std::fabs(top - high) <= 1 + pixel && std::fabs(bottom - low) <= 1 + pixel,
             qPrintable(Text(*form, "Text3_2") + " " + Text(*form, "Text4_2")));
    QCOMPARE(form->Scale().H(), scale.H());  // the picture keeps its size while selecting
    QVERIFY(Menu(*form, "MnuSec")->isEnabled());
    GraphMachine::Shoot(*form, "selected");

    // Accepting the selection widens the time range to whole days. The end day 12/10 is included
    // up to its 24:00, hence 13/10 00:00. The levels are taken exactly as the fields show them.
    Menu(*form, "MnuSec")->trigger();
    QCOMPARE(form->history().current(), 2);
    QCOMPARE(Text(*form, "Text8"), QStringLiteral("05/10/2003  00:00"));
    QCOMPARE(Text(*form, "Text10"), QStringLiteral("13/10/2003  00:00"));
    QCOMPARE(form->history().CurrentView().y0, bottom);
    QCOMPARE(form->history().CurrentView().y1, top);
    QVERIFY(machine.PictureExists(2));
    QVERIFY(Menu(*form, "MnuGeri")->isEnabled());
    QVERIFY(!Menu(*form, "MnuIleri")->isEnabled());
    GraphMachine::Shoot(*form, "zoomed");

    // Dragged past the plot area, the corner stays on its edge.
    const GraphScale zoomed = form->Scale();
    // The end point lies two pixels inside the picture's lower-right corner, outside the plot
    // area.
    Drag(*form, At(zoomed, 6 * 14.4, 100),
         QPoint(form->picture()->width() - 2, form->picture()->height() - 2));
    QCOMPARE(Text(*form, "Text4_0"), QStringLiteral("13/10/2003"));
    QCOMPARE(Text(*form, "Text4_1"), QStringLiteral("00:00"));
    // The expected level is the one at pixel row T() + H(), floored as the field shows it.
    QCOMPARE(Text(*form, "Text4_2").toDouble(),
             std::floor(zoomed.LevelAt(zoomed.T() + zoomed.H())));
}

void FormGrafTest::clickWithoutDraggingOnlyBeeps() {
    GraphMachine machine;
    auto form = machine.Open();
    // The spy counts every beep from the click and from the menu together. The history must still
    // hold only view 1 afterwards.
    QSignalSpy beeps(form.get(), &FormGraf::beeped);
    const QPoint point = At(form->Scale(), 10 * 14.4, 100);
    Mouse(form->picture(), QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
    Mouse(form->picture(), QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
    Menu(*form, "MnuSec")->trigger();
    QCOMPARE(beeps.count(), 1);
    QCOMPARE(form->history().current(), 1);
    QCOMPARE(form->history().highest(), 1);
}

void FormGrafTest::typedRangeAndTheHistory() {
    GraphMachine machine;
    auto form = machine.Open();
    Menu(*form, "MnuSecformKeyboard")->trigger();
    QVERIFY(Frame(*form, "Frame3")->isVisible());
    // The keyboard frame opens on the water year's first and last day, written as day.month.
    QCOMPARE(Text(*form, "Text1"), QStringLiteral("1.10"));
    QCOMPARE(Text(*form, "Text5"), QStringLiteral("30.9"));
    // A slash is accepted as the separator as well as a dot.
    form->findChild<QLineEdit*>("Text1")->setText("15/11");
    form->findChild<QLineEdit*>("Text5")->setText("20.11");
    QTest::mouseClick(form->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QVERIFY(Frame(*form, "Frame3")->isHidden());
    QCOMPARE(Text(*form, "Text8"), QStringLiteral("15/11/2003  00:00"));
    // The typed end day 20.11 is included up to its 24:00.
    QCOMPARE(Text(*form, "Text10"), QStringLiteral("21/11/2003  00:00"));
    const GraphView typed = form->history().CurrentView();
    // Back and forward return to it.
    Menu(*form, "MnuGeri")->trigger();
    QCOMPARE(Text(*form, "Text8"), QStringLiteral("01/10/2003  00:00"));
    QVERIFY(!Menu(*form, "MnuGeri")->isEnabled());
    // Back is disabled at view 1, so triggering it again leaves the history where it is.
    Menu(*form, "MnuGeri")->trigger();  // from view 1: stays
    QCOMPARE(form->history().current(), 1);
    Menu(*form, "MnuIleri")->trigger();
    // Forward restores the typed view equal in every field, not just its dates.
    QCOMPARE(form->history().CurrentView(), typed);
    QCOMPARE(Text(*form, "Text10"), QStringLiteral("21/11/2003  00:00"));
    QVERIFY(!Menu(*form, "MnuIleri")->isEnabled());
    Menu(*form, "MnuIleri")->trigger();  // past the highest view: impossible
    QCOMPARE(form->history().current(), 2);

    // A day that does not exist is refused with a beep and the range stays to be mended.
    QSignalSpy beeps(form.get(), &FormGraf::beeped);
    Menu(*form, "MnuSecformKeyboard")->trigger();
    form->findChild<QLineEdit*>("Text1")->setText("31.11");
    form->DrawKeyboardRange();
    QCOMPARE(beeps.count(), 1);
    QVERIFY(Frame(*form, "Frame3")->isVisible());
    QCOMPARE(form->history().current(), 2);

    // The initial drawing starts the history again.
    Menu(*form, "Mnuilk")->trigger();
    QCOMPARE(form->history().current(), 1);
    QCOMPARE(form->history().highest(), 1);
    QCOMPARE(Text(*form, "Text8"), QStringLiteral("01/10/2003  00:00"));
}

void FormGrafTest::backAndForwardShowTheStoredImages() {
    GraphMachine machine;
    auto form = machine.Open();
    const QImage first = form->picture()->image();
    // The fields are filled and DrawKeyboardRange is called without opening the frame. This adds
    // view 2 straight away.
    form->findChild<QLineEdit*>("Text1")->setText("3.10");
    form->findChild<QLineEdit*>("Text5")->setText("4.10");
    form->DrawKeyboardRange();
    QVERIFY(form->picture()->image() != first);
    // A stored image is shown as it was kept.
    QImage marked = first.copy();
    marked.setPixelColor(0, 0, QColor(1, 2, 3));
    QVERIFY(marked.save(
        QString::fromStdString(PictureFile(machine.fixture.data.path(), 1).string()), "PNG"));
    form->Back();
    QCOMPARE(form->picture()->image().pixelColor(0, 0), QColor(1, 2, 3));
    // A missing one is drawn again from its view.
    fs::remove(PictureFile(machine.fixture.data.path(), 2));
    form->Forward();
    QVERIFY(machine.PictureExists(2));
    QCOMPARE(Text(*form, "Text8"), QStringLiteral("03/10/2003  00:00"));
}

void FormGrafTest::aResizedWindowDrawsItsViewAgain() {
    GraphMachine machine;
    auto form = machine.Open();
    const GraphView view = form->history().CurrentView();
    form->resize(form->width() + 120, form->height() + 60);
    // QTRY_COMPARE keeps processing events until the image has the widget's new size or the
    // timeout runs out.
    QTRY_COMPARE(form->picture()->image().size(), form->picture()->size());
    // A resize redraws the current view without changing its range or adding a history entry, and
    // rewrites the stored file at the new size.
    QCOMPARE(form->history().CurrentView(), view);
    QImage stored(QString::fromStdString(PictureFile(machine.fixture.data.path(), 1).string()),
                  "PNG");
    QCOMPARE(stored.size(), form->picture()->size());
}

void FormGrafTest::printsOnAPdfPrinter() {
    GraphMachine machine;
    auto form = machine.Open();
    const QString pdf = QString::fromStdString((machine.fixture.data / "baskı.pdf").string());
    // The chooser replaces the print dialog. It sends the output to a PDF file in the data folder,
    // whose name holds a non-ASCII letter, and returns true so printing goes on.
    form->setPrinterChooser([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    Menu(*form, "MnuPrint")->trigger();
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("%PDF"));
}

void FormGrafTest::leavingRemovesOnlyItsPictures() {
    GraphMachine machine;
    // An unrelated file in the data folder must survive leaving the graph.
    machine.fixture.data.Write("picture of the gauge.jpg", "keep");
    auto form = machine.Open();
    form->findChild<QLineEdit*>("Text1")->setText("3.10");
    form->findChild<QLineEdit*>("Text5")->setText("4.10");
    form->DrawKeyboardRange();
    QVERIFY(machine.PictureExists(1) && machine.PictureExists(2));
    QTest::mouseClick(form->findChild<QPushButton*>("CmdCik"), Qt::LeftButton);
    QVERIFY(!form->isVisible());
    QVERIFY(!machine.PictureExists(1));
    QVERIFY(!machine.PictureExists(2));
    QCOMPARE(machine.fixture.data.Read("picture of the gauge.jpg"), std::string("keep"));
}

void FormGrafTest::aSecondWindowReplacesTheFirst() {
    GraphMachine machine;
    auto first = machine.Open();
    auto second = machine.Open();
    // Both forms use the same data folder. Opening the second hides the first and writes its own
    // view 1 as picture 1.
    QVERIFY(!first->isVisible());
    QVERIFY(machine.PictureExists(1));  // the second window's first view
    // Destroying the hidden first window leaves picture 1 in place. Only the second window's
    // destruction removes it.
    first.reset();
    QVERIFY(machine.PictureExists(1));
    second.reset();
    QVERIFY(!machine.PictureExists(1));
}

void FormGrafTest::aquiferLoggerTurnsTheAxis() {
    GraphMachine machine("TURKCE", sim::kAquifer);
    auto form = machine.Open();
    QVERIFY(form->document().aquifer);
    // For an aquifer logger the lower field holds the larger level and the upper one 0, so the
    // axis runs downwards.
    QVERIFY(Text(*form, "Text9").toLong() > 0);
    QCOMPARE(Text(*form, "Text11"), QStringLiteral("0"));
    // A selection keeps the axis running downwards.
    const GraphScale scale = form->Scale();
    Drag(*form, At(scale, 5 * 14.4, 40), At(scale, 9 * 14.4, 160));
    // DrawSelectedArea is called directly to accept the selection, as the menu would.
    form->DrawSelectedArea();
    QVERIFY(form->history().CurrentView().y0 > form->history().CurrentView().y1);
    GraphMachine::Shoot(*form, "zoomed");
}

void FormGrafTest::persianCalendar() {
    GraphMachine machine("FARSCA", sim::kOpticalEncoder, 1383);
    auto form = machine.Open();
    // Water year 1383 runs from 01/07/1382 to 01/07/1383. The captions appear in English for
    // FARSCA.
    QCOMPARE(Text(*form, "Text8"), QStringLiteral("01/07/1382  00:00"));
    QCOMPARE(Text(*form, "Text10"), QStringLiteral("01/07/1383  00:00"));
    QCOMPARE(Menu(*form, "Mnuilk")->text(), QStringLiteral("Initial drawing"));
    form->ShowKeyboardRange();
    // The keyboard range opens on the water year's first day, 1.7, and its last, 31.6.
    QCOMPARE(Text(*form, "Text1"), QStringLiteral("1.7"));
    QCOMPARE(Text(*form, "Text5"), QStringLiteral("31.6"));
    form->findChild<QLineEdit*>("Text1")->setText("9.7");
    form->findChild<QLineEdit*>("Text5")->setText("15.7");
    form->DrawKeyboardRange();
    QCOMPARE(Text(*form, "Text8"), QStringLiteral("09/07/1382  00:00"));
    // The end day 15.7 is included up to its 24:00, hence 16/07 00:00.
    QCOMPARE(Text(*form, "Text10"), QStringLiteral("16/07/1382  00:00"));
    GraphMachine::Shoot(*form, "week");
}

void FormGrafTest::unreadableFilesAreReported() {
    GraphMachine machine;
    QWidget parent;
    parent.show();
    // When no listed file is readable, OpenFormGraf returns null and shows one message that names
    // the file.
    QVERIFY(!OpenFormGraf(machine.fixture.settings, {"S2004999-99999.txt"}, {}, &parent));
    QCOMPARE(test::MessagesShown().size(), 1);
    QVERIFY(test::MessagesShown()[0].contains("S2004999-99999.txt"));
    test::CloseMessages();
    FormGraf* form =
        OpenFormGraf(machine.fixture.settings, {"S2004999-99999.txt", machine.file}, {}, &parent);
    QVERIFY(form);
    QCOMPARE(form->document().stations.size(), size_t(1));
    form->show();
    QTRY_VERIFY(test::MessagesShown().join("").contains("S2004999-99999.txt"));
    test::CloseMessages();
    // The form is deleted before the parent on the stack, which also removes it from the parent's
    // children.
    delete form;
}

void FormGrafTest::mainWindowOpensTheGraph() {
    GraphMachine converted;
    test::DesktopMachine desktop;
    fs::create_directories(desktop.environment.layout.Limdat());
    // The main window reads converted files from the layout's Limdat folder, so the file is copied
    // there first.
    fs::copy_file(converted.fixture.data / converted.file,
                  desktop.environment.layout.Limdat() / converted.file);
    auto window = desktop.Start();
    FormGraf* form = window->openGraphWindow({converted.file});
    QVERIFY(form);
    // The graph becomes the window's FormGraf child, and no FrmLogo child remains.
    QCOMPARE(window->childForm("FormGraf"), form);
    QVERIFY(!window->childForm("FrmLogo"));
    QCOMPARE(Text(*form, "Text8"), QStringLiteral("01/10/2003  00:00"));
    QVERIFY(fs::exists(desktop.environment.layout.Limdat() / "picture1"));
    // Nothing readable: a message and no window.
    QVERIFY(!window->openGraphWindow({"S2004999-99999.txt"}));
    // The message is awaited by polling until it is shown.
    QTRY_COMPARE(test::MessagesShown().size(), 1);
    test::CloseMessages();
    // The exit command leaves no pictures behind.
    window->runCommand("MnuExit");
    QVERIFY(!fs::exists(desktop.environment.layout.Limdat() / "picture1"));
}

}  // namespace kovu3

// QTEST_MAIN creates the QApplication the widgets need and runs every slot. The moc include is
// needed because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(kovu3::FormGrafTest)
#include "form_graf_test.moc"
