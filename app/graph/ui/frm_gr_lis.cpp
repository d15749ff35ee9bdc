#include "graph/ui/frm_gr_lis.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <filesystem>

#include "graph/plot_entry.h"

namespace kovu3 {
namespace {

// Rows match on their first 800 characters, the row trimmed of blanks.
bool RowMatches(const QString& row, const QString& name) {
    return row.left(800).trimmed() == name.left(800);
}

QString TooManyEntriesText(const LanguageTexts& texts) {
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

    EnableButtons();
    resize(Twips(4200), Twips(3600));
}

FrmGrLis::~FrmGrLis() = default;

bool FrmGrLis::AddPlotEntry(const std::string& fileName, int stationPosition, int yearPosition) {
    const QString name = Q(fileName);
    bool listed = false;
    for (int row = 0; row < entryList_->count() && !listed; ++row)
        listed = RowMatches(entryList_->item(row)->text(), name);
    if (!listed && entryList_->count() >= kMaxEntries) {
        ShowMessage(this, TooManyEntriesText(settings_.texts));
        return false;
    }
    SetProcessedFilePath(settings_.DataDirectory + fileName);
    if (listed) {
        Beep();
        return false;
    }
    entryList_->addItem(name);
    stationPositions_->addItem(QString::number(stationPosition));
    yearPositions_->addItem(QString::number(yearPosition));
    EnableButtons();
    return true;
}

void FrmGrLis::RemoveRow(int row) {
    if (row < 0 || row >= entryList_->count()) return;
    delete entryList_->takeItem(row);
    delete stationPositions_->takeItem(row);
    delete yearPositions_->takeItem(row);
    EnableButtons();
}

void FrmGrLis::Clear() {
    entryList_->clear();
    stationPositions_->clear();
    yearPositions_->clear();
    SetProcessedFilePath({});
    EnableButtons();
}

void FrmGrLis::Draw() {
    if (entryList_->count() == 0) return;
    plotFiles_.clear();
    QStringList files;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int row = 0; row < entryList_->count(); ++row) {
        const std::string name = Std(entryList_->item(row)->text());
        plotFiles_.push_back(name);
        files << Q(name);
        SetProcessedFilePath(settings_.DataDirectory + name);
        std::error_code ec;
        if (name.empty() || !std::filesystem::exists(std::filesystem::path(processedFilePath_), ec))
            ConvertMissing(name, stationPositions_->item(row)->text().toInt(),
                           yearPositions_->item(row)->text().toInt());
    }
    QApplication::restoreOverrideCursor();
    drawn_ = true;
    emit drawRequested(files);
    CloseForm(this);
}

void FrmGrLis::ConvertMissing(const std::string& fileName, int stationPosition, int yearPosition) {
    if (runner_) {
        runner_(fileName, stationPosition, yearPosition);
        return;
    }
    ConversionResult result = ConvertPlotEntry(fileName, settings_);
    QString problem;
    if (!result.error.empty())
        problem = Q(result.error);
    else if (!result.written)
        problem = Q(fileName) + QStringLiteral(": no reading of the water year, nothing written");
    if (!problem.isEmpty()) ShowMessage(parentWidget() ? window() : nullptr, problem);
}

void FrmGrLis::closeEvent(QCloseEvent* event) {
    AnnounceClosing();
    MdiForm::closeEvent(event);
}

void FrmGrLis::AnnounceClosing() {
    if (closedAnnounced_) return;
    closedAnnounced_ = true;
    // Closing without a draw opens no graph: the selection window opens it only for a path.
    if (!drawn_) SetProcessedFilePath({});
    emit closed();
}

void FrmGrLis::SetProcessedFilePath(std::string path) {
    processedFilePath_ = std::move(path);
    emit processedFilePathChanged(Q(processedFilePath_));
}

void FrmGrLis::EnableButtons() {
    const bool any = entryList_->count() > 0;
    clearButton_->setEnabled(any);
    drawButton_->setEnabled(any);
}

void FrmGrLis::Beep() {
    QApplication::beep();
    emit beeped();
}

}  // namespace kovu3
