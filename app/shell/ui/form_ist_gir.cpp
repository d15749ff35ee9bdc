/*
 * Opens the station store at the database path and hands it to a StationTableModel shown in a
 * single-selection grid. Open, reload and model errors all become messages. Deletion takes two
 * clicks: the first beeps, sets confirming_ and turns the button orange; the second deletes the
 * current row unless it is the new-record row. While confirming_ is set, a mouse press on the form
 * or on the grid's viewport disarms it, through mousePressEvent and eventFilter.
 */
#include "shell/ui/form_ist_gir.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace kovu3 {
namespace {

constexpr WindowsColour kConfirmColour = 33023;  // orange

}  // namespace

Form_IstGir::Form_IstGir(const ProgramSettings& settings, QWidget* parent)
    : MdiForm(parent), settings_(settings) {
    setObjectName(QStringLiteral("Form_IstGir"));
    setWindowTitle(Caption(settings.texts, 115, "İstasyon No-Ad Girişi"));

    // A missing database is created anew; one that cannot be used leaves the grid empty.
    StationStore::Opened opened = StationStore::Open(settings.StationDatabasePath);
    // The model takes ownership of the opened store.
    model_ = new StationTableModel(std::move(opened.store), this);
    model_->setObjectName(QStringLiteral("Data1"));
    connect(model_, &StationTableModel::problem, this,
            [this](const QString& message) { ShowMessage(this, message); });

    stationGrid_ = new QTableView(this);
    stationGrid_->setObjectName(QStringLiteral("DBGrid1"));
    stationGrid_->setModel(model_);
    stationGrid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    stationGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Clicks on grid cells arrive at the viewport, not at the form's mousePressEvent, so the
    // viewport is filtered to cancel a pending confirmation.
    stationGrid_->viewport()->installEventFilter(this);
    exitButton_ = new QPushButton(Caption(settings.texts, 5, "Çık"), this);
    exitButton_->setObjectName(QStringLiteral("Command1"));
    deleteButton_ = new QPushButton(Caption(settings.texts, 6, "Kayıt sil"), this);
    deleteButton_->setObjectName(QStringLiteral("Command2"));
    // The untouched palette is kept before any change, so CancelConfirmation can restore it
    // exactly.
    normalPalette_ = deleteButton_->palette();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(deleteButton_);
    buttons->addStretch();
    buttons->addWidget(exitButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stationGrid_);
    layout->addLayout(buttons);
    resize(Twips(7200), Twips(6000));

    connect(deleteButton_, &QPushButton::clicked, this, &Form_IstGir::DeleteClicked);
    connect(exitButton_, &QPushButton::clicked, this, [this] {
        emit selectionWindowCloseRequested();
        CloseForm(this);
    });
    // An open error is shown on its own; Reload is tried only when opening reported no error.
    if (!opened.error.empty())
        ShowMessage(this, Q(opened.error));
    else if (QString error = model_->Reload(); !error.isEmpty())
        ShowMessage(this, error);
}

void Form_IstGir::activated() {
    // Placed at the top left when it opens; where the operator moves it, it stays.
    if (auto* frame = parentWidget(); frame && !placed_) {
        frame->move(0, 0);
        placed_ = true;
    }
    // Captions and column widths are set on every activation from settings_.texts as it is at that
    // moment.
    model_->SetColumnCaptions(Caption(settings_.texts, 63, "No"),
                              Caption(settings_.texts, 65, "Ad"));
    stationGrid_->setColumnWidth(0, Twips(1500));
    stationGrid_->setColumnWidth(1, Twips(4500));
}

void Form_IstGir::Beep() {
    QApplication::beep();
    emit beeped();
}

void Form_IstGir::DeleteClicked() {
    // First click: arm the confirmation and change nothing in the store.
    if (!confirming_) {
        Beep();
        confirming_ = true;
        deleteButton_->setText(QStringLiteral("Onayla"));
        QPalette orange = normalPalette_;
        orange.setColor(QPalette::Button, ToQColor(kConfirmColour));
        // Without autoFillBackground the changed Button colour would not be painted.
        deleteButton_->setAutoFillBackground(true);
        deleteButton_->setPalette(orange);
        return;
    }
    // The button is disarmed before anything else, so a refused or failed delete still leaves it
    // in its normal state.
    CancelConfirmation();
    QModelIndex current = stationGrid_->currentIndex();
    // With no current cell, or on the empty row for a new record, nothing is deleted and the beep
    // is the only answer.
    if (!current.isValid() || model_->IsNewRecordRow(current.row())) {
        Beep();
        return;
    }
    if (QString error = model_->DeleteRow(current.row()); !error.isEmpty())
        ShowMessage(this, error);
}

void Form_IstGir::CancelConfirmation() {
    confirming_ = false;
    deleteButton_->setText(QString::fromUtf8("Kayıt Sil"));
    deleteButton_->setPalette(normalPalette_);
    deleteButton_->setAutoFillBackground(false);
}

void Form_IstGir::mousePressEvent(QMouseEvent* event) {
    if (confirming_) CancelConfirmation();
    MdiForm::mousePressEvent(event);
}

bool Form_IstGir::eventFilter(QObject* watched, QEvent* event) {
    if (watched == stationGrid_->viewport() && event->type() == QEvent::MouseButtonPress &&
        confirming_)
        CancelConfirmation();
    // The base result is returned, so the press still reaches the grid and selects the clicked
    // cell.
    return MdiForm::eventFilter(watched, event);
}

}  // namespace kovu3
