/*
 * Builds the browser window: an address area with a label and an editable combo box, above a web
 * view. Navigate records the address in navigating_, starts the timer and loads the URL;
 * loadStarted sets busy_. Tick shows "Working..." while busy_ is set, and otherwise stops the
 * timer and shows the page title. NavigationDone clears busy_ and navigating_ and puts the reached
 * URL at the top of the address list. The children have no layout; resizeEvent places them by
 * hand.
 */
#include "shell/ui/frm_browser.h"

#include <QLineEdit>
#include <QResizeEvent>
#include <QUrl>

namespace kovu3 {

frmBrowser::frmBrowser(const ProgramSettings& settings, QWidget* parent) : MdiForm(parent) {
    setObjectName(QStringLiteral("frmBrowser"));
    addressArea_ = new QWidget(this);
    addressArea_->setObjectName(QStringLiteral("picAddress"));
    addressLabel_ = new QLabel(QStringLiteral("&Address:"), addressArea_);
    addressLabel_->setObjectName(QStringLiteral("lblAddress"));
    address_ = new QComboBox(addressArea_);
    address_->setObjectName(QStringLiteral("cboAddress"));
    address_->setEditable(true);
    address_->setInsertPolicy(QComboBox::NoInsert);
    addressLabel_->setBuddy(address_);
    browser_ = new QWebEngineView(this);
    browser_->setObjectName(QStringLiteral("brwWebBrowser"));
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("timTimer"));
    // Tick runs every 5 ms while a navigation is under way.
    timer_->setInterval(5);

    addressLabel_->move(Twips(50), Twips(15));
    addressLabel_->adjustSize();
    address_->move(Twips(50), addressLabel_->geometry().bottom() + Twips(15));
    // width() here is the initial width; resizeEvent sets the address area's width again whenever
    // the window is resized.
    addressArea_->setGeometry(0, 0, width(), address_->geometry().bottom() + Twips(60));
    resize(Twips(9000), Twips(6600));

    connect(timer_, &QTimer::timeout, this, &frmBrowser::Tick);
    // busy_ is set only by loadStarted, so a Tick that comes before loading starts finds it false
    // and stops the timer early.
    connect(browser_, &QWebEngineView::loadStarted, this, [this] { busy_ = true; });
    connect(browser_, &QWebEngineView::loadFinished, this, &frmBrowser::NavigationDone);
    connect(address_, &QComboBox::textActivated, this, &frmBrowser::Navigate);
    // Enter navigates to the text of the box, whether the list holds it or not: an editable
    // box that inserts nothing does not take Enter as a choice from its list.
    connect(address_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        const QString typed = address_->currentText().trimmed();
        if (!typed.isEmpty()) Navigate(typed);
    });

    // An empty start address adds no list item and starts no navigation.
    const QString start = Q(settings.WebPageAddress);
    if (!start.isEmpty()) {
        address_->addItem(start);
        address_->setCurrentText(start);
        Navigate(start);
    }
}

void frmBrowser::Navigate(const QString& address) {
    // One navigation for one address, should Enter reach the list as a choice as well.
    if (address == navigating_) return;
    navigating_ = address;
    timer_->start();
    browser_->setUrl(QUrl::fromUserInput(address));
}

void frmBrowser::Tick() {
    if (busy_) {
        setWindowTitle(QStringLiteral("Working..."));
        return;
    }
    timer_->stop();
    setWindowTitle(browser_->title());
}

// Success and failure are handled alike; the ok flag is not used.
void frmBrowser::NavigationDone(bool) {
    busy_ = false;
    navigating_.clear();
    setWindowTitle(browser_->title());
    // The URL reached can differ from the one asked for, for example after a redirect, and that
    // reached URL is what the list records.
    const QString location = browser_->url().toString();
    // An earlier copy is removed before inserting at the top, so each location appears once, with
    // the most recent first.
    if (int old = address_->findText(location); old >= 0) address_->removeItem(old);
    address_->insertItem(0, location);
    address_->setCurrentIndex(0);
}

void frmBrowser::resizeEvent(QResizeEvent* event) {
    MdiForm::resizeEvent(event);
    const int w = event->size().width(), h = event->size().height();
    addressArea_->setGeometry(0, 0, w, addressArea_->height());
    // The address box spans the width less 100 twips, but never shrinks below 1500 twips.
    address_->resize(qMax(Twips(1500), w - Twips(100)), address_->height());
    // The view starts just below the address area, and both of its sizes are held at zero or more
    // when the window gets small.
    browser_->setGeometry(0, addressArea_->geometry().bottom() + 1, qMax(0, w - Twips(100)),
                          qMax(0, h - (addressArea_->y() + addressArea_->height()) - Twips(100)));
}

}  // namespace kovu3
