/*
 * Shows the station-years held in a PlotList and runs a draw: Draw asks the list to start, then
 * ConvertNext converts each entry that has no processed file, one at a time, either through an
 * installed runner or synchronously here. When no entry is left it emits the plot files and closes
 * the window. ShowList mirrors the list into the visible rows and the two hidden position lists
 * after each change, and the processed file path is announced again after adds, clears, draws and
 * closing.
 */
#include "graph/ui/frm_gr_lis.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "graph/plot_entry.h"

namespace kovu3 {
namespace {

QString TooManyEntriesText(const LanguageTexts& texts) {
    // An unset language compares unequal to Turkish, so it gets the English text.
    if (texts.language == Language::Turkish)
        return QString::fromUtf8("Grafik en çok %1 istasyon-su yılını birlikte çizebilir.")
            .arg(FrmGrLis::kMaxEntries);
    return QStringLiteral("The graph draws at most %1 station-years together.")
        .arg(FrmGrLis::kMaxEntries);
}

}  // namespace

FrmGrLis::FrmGrLis(const ProgramSettings& settings, QWidget* parent)
    : MdiForm(parent), settings_(settings) {
    setObjectName(QStringLiteral("FrmGrLis"));
    const LanguageTexts& texts = settings.texts;
    setWindowTitle(Caption(texts, 46, "Çizilecek İstasyonların Listesi"));

    heading_ = new QLabel(Caption(texts, 47, "İstasyonlar ve Su Yılları"), this);
    heading_->setObjectName(QStringLiteral("Label1"));
    entryList_ = new QListWidget(this);
    entryList_->setObjectName(QStringLiteral("List1"));
    // List2 and List3 hold the selection window's list positions of each row; never shown.
    stationPositions_ = new QListWidget(this);
    stationPositions_->setObjectName(QStringLiteral("List2"));
    stationPositions_->hide();
    yearPositions_ = new QListWidget(this);
    yearPositions_->setObjectName(QStringLiteral("List3"));
    yearPositions_->hide();
    clearButton_ = new QPushButton(Caption(texts, 45, "Listeyi Sil"), this);
    clearButton_->setObjectName(QStringLiteral("Command1"));
    drawButton_ = new QPushButton(Caption(texts, 44, "Çiz"), this);
    drawButton_->setObjectName(QStringLiteral("Command2"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clearButton_);
    buttons->addWidget(drawButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(entryList_);
    layout->addLayout(buttons);

    connect(clearButton_, &QPushButton::clicked, this, &FrmGrLis::Clear);
    connect(drawButton_, &QPushButton::clicked, this, &FrmGrLis::Draw);
    connect(entryList_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { RemoveRow(entryList_->row(item)); });

    ShowList();
    resize(Twips(4200), Twips(3600));
}

FrmGrLis::~FrmGrLis() = default;

bool FrmGrLis::AddPlotEntry(const std::string& fileName, int stationPosition, int yearPosition) {
    const PlotList::Added added =
        list_.Add(fileName, stationPosition, yearPosition, settings_.DataDirectory);
    // Drawing means a draw is running: the entry is refused silently.
    if (added == PlotList::Added::Drawing) return false;
    if (added == PlotList::Added::Full) {
        ShowMessage(this, TooManyEntriesText(settings_.texts));
        return false;
    }
    AnnouncePath();
    ShowList();
    // A duplicate still refreshes the path and the rows before it beeps, because the path is
    // announced for it too.
    if (added == PlotList::Added::AlreadyListed) {
        Beep();
        return false;
    }
    return true;
}

void FrmGrLis::RemoveRow(int row) {
    // Removing a row announces no new path.
    list_.Remove(row);
    ShowList();
}

void FrmGrLis::Clear() {
    // Clearing is refused while a draw runs.
    if (list_.drawing()) return;
    list_.Clear();
    AnnouncePath();
    ShowList();
}

void FrmGrLis::Draw() {
    // The station-years without a processed file are converted first, one after the other.
    if (!list_.StartDraw(settings_.DataDirectory)) return;
    ShowList();
    ConvertNext();
}

void FrmGrLis::ConvertNext() {
    const std::optional<PlotList::Entry> toConvert = list_.NextToConvert();
    // No entry left to convert: the files are handed over and the window closes.
    if (!toConvert) {
        AnnouncePath();
        QStringList files;
        for (const std::string& name : list_.plotFiles()) files << Q(name);
        emit drawRequested(files);
        CloseForm(this);
        return;
    }
    const PlotList::Entry entry = *toConvert;
    // The list may close while a conversion runs; then nothing follows.
    QPointer<FrmGrLis> self(this);
    // Each finished conversion calls this to start the next one; a runner may call it later, and
    // the QPointer ends the chain if the window has gone.
    auto next = [self] {
        if (self) self->ConvertNext();
    };
    if (runner_) {
        runner_(entry, next);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ConversionResult result = ConvertPlotEntry(entry.fileName, settings_);
    QApplication::restoreOverrideCursor();
    QString problem;
    if (!result.error.empty())
        problem = Q(result.error);
    else if (!result.written)
        problem =
            Q(entry.fileName) + QStringLiteral(": no reading of the water year, nothing written");
    // The message gets the top-level window as its parent only when the list is embedded in a
    // parent; otherwise it has none.
    if (!problem.isEmpty()) ShowMessage(parentWidget() ? window() : nullptr, problem);
    // A failed conversion does not stop the run; the next entry is still converted.
    next();
}

void FrmGrLis::closeEvent(QCloseEvent* event) {
    AnnounceClosing();
    MdiForm::closeEvent(event);
}

void FrmGrLis::AnnounceClosing() {
    // Guards against announcing twice, so closed is emitted at most once.
    if (closedAnnounced_) return;
    closedAnnounced_ = true;
    // Closing without a draw opens no graph: the selection window opens it only for a path.
    list_.Close();
    AnnouncePath();
    emit closed();
}

void FrmGrLis::AnnouncePath() {
    emit processedFilePathChanged(Q(list_.processedFilePath()));
}

void FrmGrLis::ShowList() {
    std::vector<std::string> names;
    entryList_->clear();
    stationPositions_->clear();
    yearPositions_->clear();
    for (const PlotList::Entry& entry : list_.entries()) {
        entryList_->addItem(Q(entry.fileName));
        stationPositions_->addItem(QString::number(entry.stationRow));
        yearPositions_->addItem(QString::number(entry.yearRow));
    }
    // Both buttons follow the same list state, and the rows follow a separate one.
    clearButton_->setEnabled(list_.buttonsEnabled());
    drawButton_->setEnabled(list_.buttonsEnabled());
    entryList_->setEnabled(list_.rowsEnabled());
}

void FrmGrLis::Beep() {
    QApplication::beep();
    emit beeped();
}

}  // namespace kovu3
