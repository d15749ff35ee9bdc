#include "processing/ui/form_sec.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>

#include "processing/raw_data_corrections.h"
#include "processing/station_files.h"
#include "processing/ui/form6.h"
#include "processing/ui/readings_page.h"
#include "rawfile/additional_info.h"
#include "rawfile/setup_panel.h"
#include "rawfile/ui/setup_panel_frame.h"
#include "shell/ini_values.h"
#include "shell/station_store.h"
#include "shell/ui/background_run.h"
#include "shell/ui/folder_tree.h"

namespace kovu3 {
namespace {

// Shows the hourglass while the window scans the folder or decodes files.
class WaitCursor final {
  public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

void Fill(QListWidget* list, const std::vector<std::string>& lines) {
    list->clear();
    for (const std::string& line : lines) list->addItem(Q(line));
}

}  // namespace

FormSec::FormSec(ProgramSettings& settings, const QString& title, Launcher launcher,
                 QWidget* parent)
    : MdiForm(parent),
      settings_(settings),
      launcher_(std::move(launcher)),
      purpose_(PurposeOfOperation(settings.SelectedOperation, settings.language())) {
    BuildWindow(title);

    connect(folderTree_, &FolderTree::folderChosen, this, &FormSec::ChooseDataFolder);
    connect(stationList_, &QListWidget::itemPressed, this, &FormSec::StationPressed);
    connect(stationList_, &QListWidget::itemClicked, this, &FormSec::StationClicked);
    connect(yearList_, &QListWidget::itemPressed, this, &FormSec::PrepareAction);
    connect(yearList_, &QListWidget::itemClicked, this, [this] {
        YearClicked();
        Collapse();  // the release
    });
    connect(yearList_, &QListWidget::itemDoubleClicked, this, &FormSec::Act);
    connect(rawFileList_, &QListWidget::itemPressed, this, &FormSec::RawFilePressed);
    connect(rawFileList_, &QListWidget::itemClicked, this, &FormSec::RawFileClicked);
    connect(rawFileList_, &QListWidget::itemDoubleClicked, this, &FormSec::RunSingleFileCheck);
    connect(actionButton_, &QPushButton::clicked, this, &FormSec::Act);
    connect(closeProgrammerPanelButton_, &QPushButton::clicked, programmerPanel_, &QWidget::hide);
    connect(ratingCurveButton_, &QPushButton::clicked, this,
            [this] { emit ratingCurveRequested(Q(currentRawFile_)); });
    connect(resultsButton_, &QPushButton::clicked, this, &FormSec::ShowControlForm);
    connect(exitButton_, &QPushButton::clicked, this, [this] {
        WriteDataDirectory();
        processedFilePath_.clear();
        closedByExit_ = true;
        CloseForm(this);
    });
    connect(readingsPage_, &ReadingsPage::rawFilesCorrected, this, &FormSec::RawFilesCorrected);
    connect(readingsPage_, &ReadingsPage::beeped, this, &FormSec::beeped);
    connect(setupPanel_, &SetupPanelFrame::rawFileChanged, this,
            [this] { ShowRawFileProblems(setupPanel_->lastDecoding()); });
    for (QWidget* watched : {static_cast<QWidget*>(yearList_), static_cast<QWidget*>(rawFileList_),
                             static_cast<QWidget*>(ratingCurvePathBox_)})
        watched->installEventFilter(this);

    // The load handler.
    readingsPage_->Clear();
    actionButton_->setEnabled(false);
    setupPanel_->rawDataButton()->setEnabled(false);
    std::string writeError;
    settings_.DataDirectory =
        ReadIniValue(settings_.IniPath, "Genel", "DataDirectory", settings_.layout, &writeError);
    if (!writeError.empty()) ShowMessage(this, Q(writeError));
    if (settings_.DataDirectory.empty())
        settings_.DataDirectory = NormalizeFolder("", settings_.layout);
    folderTree_->setFolder(Q(settings_.DataDirectory));
    programmerPanel_->hide();
    Collapse();
    DiscoverStations();
}

FormSec::~FormSec() = default;

bool FormSec::running() const {
    return run_->running();
}

void FormSec::activated() {
    setupPanel_->correctedNote()->hide();
    setupPanel_->disableSave();
    const int level = settings_.ProgrammerLevel;
    lastRecordList_->setVisible(level == 1);
    setupPanel_->rawDataButton()->setVisible(level == 1 || level == 2);
    if (level != 1 && level != 2) programmerPanel_->hide();
    // A data folder that has gone meanwhile falls back to the system root's.
    if (std::string folder = NormalizeFolder(settings_.DataDirectory, settings_.layout);
        folder != settings_.DataDirectory) {
        settings_.DataDirectory = folder;
        folderTree_->setFolder(Q(folder));
    }
    if (!running()) {
        runProgress_->setValue(0);
        fileProgress_->setValue(0);
    }
    EnableMainMenus(false);
    ShowTurkishOnlyControls();
    if (rawFileList_->isEnabled())
        rawFileList_->setFocus();
    else
        folderTree_->tree()->setFocus();

    convertMode_ = true;
    switch (purpose_) {
        case SelectionPurpose::LevelTable:
        case SelectionPurpose::LevelDischargeTable:
        case SelectionPurpose::Export:
            convertMode_ = false;
            SetAction(Action::Start);
            break;
        case SelectionPurpose::Graph:
            convertMode_ = false;
            emit plotListRequested();
            break;
        case SelectionPurpose::ControlAndMerge:
            break;
    }
    rawFilePanel_->setEnabled(convertMode_ && !running());
    RefreshColours();
}

// Station discovery: the stations of the data folder and, until one is chosen, all raw files.
void FormSec::ChooseDataFolder(const QString& folder) {
    if (running()) return;
    settings_.DataDirectory = NormalizeFolder(Std(folder), settings_.layout);
    if (QDir::cleanPath(Q(settings_.DataDirectory)) != folderTree_->folder())
        folderTree_->setFolder(Q(settings_.DataDirectory));
    DiscoverStations();
}

void FormSec::DiscoverStations() {
    WaitCursor wait;
    stationList_->clear();
    rawFileList_->clear();
    yearList_->clear();
    listedStation_.clear();
    currentStation_.clear();
    currentRawFile_.clear();
    stationPanel_->setTitle(Caption(settings_.texts, 61, "İstasyon"));
    const std::vector<std::string> stations = ListStations(settings_.DataDirectory);
    Fill(stationList_, stations);
    stationCountBox_->setText(QString::number(stationList_->count()));
    std::vector<std::string> all;
    for (const std::string& station : stations)
        for (std::string& name : ListStationRawFiles(settings_.DataDirectory, station))
            all.push_back(std::move(name));
    Fill(rawFileList_, all);
    rawFileCountBox_->setText(QString::number(rawFileList_->count()));
}

void FormSec::ChooseStation(int row) {
    if (running() || row < 0 || row >= stationList_->count()) return;
    stationList_->setCurrentRow(row);
    StationPressed();
    StationClicked();
}

void FormSec::StationPressed() {
    rawFileList_->clear();
    Collapse();
}

void FormSec::StationClicked() {
    if (running()) return;
    WaitCursor wait;
    rawFileList_->clear();
    yearList_->clear();
    if (stationList_->count() == 0) return;
    if (stationList_->currentRow() < 0) stationList_->setCurrentRow(0);
    listedStation_ = currentStation_ = SelectedStation();
    currentRawFile_.clear();  // the raw files listed before are gone from the list
    const std::string name = StationName(settings_.StationDatabasePath, currentStation_);
    stationPanel_->setTitle((Caption(settings_.texts, 61, "İstasyon") + QStringLiteral(": ") +
                             Q(currentStation_) + QLatin1Char(' ') + Q(name))
                                .trimmed());
    settings_.DataDirectory = NormalizeFolder(settings_.DataDirectory, settings_.layout);
    const std::vector<std::string> files =
        ListStationRawFiles(settings_.DataDirectory, currentStation_);
    Fill(rawFileList_, files);
    rawFileCountBox_->setText(QString::number(rawFileList_->count()));
    DiscoverYears(files);
}

void FormSec::DiscoverYears(const std::vector<std::string>& rawFiles) {
    FillYearList(rawFiles);
    SetAction(Action::None);
    actionButton_->setEnabled(false);
    setupPanel_->rawDataButton()->setEnabled(false);
    setupPanel_->hide();
    RefreshColours();
    ratingCurveButton_->setEnabled(false);
    ratingCurvePathBox_->hide();
}

void FormSec::FillYearList(const std::vector<std::string>& rawFiles) {
    WaitCursor wait;
    yearList_->clear();
    WaterYearScan scan = DiscoverWaterYears(currentStation_, rawFiles, settings_);
    for (const WaterYearEntry& entry : scan.years)
        yearList_->addItem(Q(WaterYearListText(entry, settings_.texts)));
    Fill(importantProblemList_, scan.rejected);
    importantProblemList_->setVisible(!scan.rejected.empty());
}

void FormSec::ChooseYear(int row) {
    if (running() || row < 0 || row >= yearList_->count()) return;
    yearList_->setCurrentRow(row);
    PrepareAction();
    YearClicked();
    Collapse();
}

void FormSec::YearClicked() {
    setupPanel_->hide();
    rawFileList_->clearSelection();
    rawFileList_->setCurrentRow(-1);
    // The station whose years these are, even when the station list was moved by keys since.
    currentStation_ = listedStation_;
    currentYear_ = SelectedYearText().left(4).toInt();
    processedFileLabel_->setText(Q("S" + std::to_string(currentYear_) + currentStation_ + ".txt"));
    if (currentYear_ > 0) {
        ratingCurvePath_.clear();
        ratingCurvePathBox_->clear();
    }
    RefreshColours();
}

// The action button by purpose, when a year is pressed.
void FormSec::PrepareAction() {
    singleFileMode_ = false;
    ratingCurveButton_->setVisible(settings_.language() == Language::Turkish);
    ratingCurveButton_->setEnabled(false);
    ratingCurvePathBox_->hide();
    setupPanel_->rawDataButton()->setEnabled(false);
    switch (purpose_) {
        case SelectionPurpose::LevelTable:
        case SelectionPurpose::LevelDischargeTable:
            convertMode_ = false;
            SetAction(Action::Start);
            ratingCurveButton_->setEnabled(purpose_ == SelectionPurpose::LevelDischargeTable);
            break;
        case SelectionPurpose::ControlAndMerge:
            SetAction(Action::Convert);
            break;
        case SelectionPurpose::Graph:
            SetAction(Action::Add);
            break;
        case SelectionPurpose::Export:
            SetAction(Action::Start);
            break;
    }
    actionButton_->setEnabled(true);
}

// Delete key on a year: its processed file and workbooks go, the lists are built again.
void FormSec::DeleteYear() {
    const int row = yearList_->currentRow();
    if (row < 0 || running()) return;
    const int year = SelectedYearText().left(4).toInt();
    DeleteStationYearProducts(settings_.DataDirectory, year, listedStation_);
    StationClicked();
    Collapse();
    if (row < yearList_->count()) yearList_->setCurrentRow(row);
    PrepareAction();
}

void FormSec::ChooseRawFile(int row) {
    if (running() || row < 0 || row >= rawFileList_->count()) return;
    rawFileList_->setCurrentRow(row);
    RawFilePressed();
    RawFileClicked();
}

// Pressing a raw file prepares its single-file check and shows its setup parameters.
void FormSec::RawFilePressed() {
    if (running() || !rawFileList_->currentItem()) return;
    setupPanel_->show();
    if (settings_.ProgrammerLevel == 1 || settings_.ProgrammerLevel == 2) programmerPanel_->show();
    readingsPage_->show();
    ratingCurvePathBox_->setEnabled(true);
    ratingCurveButton_->setEnabled(true);
    SetAction(Action::DataControl);
    actionButton_->setEnabled(true);
    singleFileMode_ = true;
    yearList_->clearSelection();
    yearList_->setCurrentRow(-1);
    currentRawFile_ = Std(rawFileList_->currentItem()->text());
    WaitCursor wait;
    ShowRawFileProblems(setupPanel_->ShowRawFile(currentRawFile_));
    setupPanel_->rawDataButton()->setEnabled(true);
    FitWindow();
}

void FormSec::RawFileClicked() {
    if (running() || !rawFileList_->currentItem()) return;
    programmerPanel_->setVisible(settings_.ProgrammerLevel == 1);
    readingsPage_->Clear();
    ratingCurvePath_ =
        ReadCurrentAdditionalInfo("AnahtarDirectory", currentRawFile_, settings_.DataDirectory);
    ratingCurvePathBox_->setText(Q(ratingCurvePath_));
    Expand();
    processedFileLabel_->clear();
    RefreshColours();
    ShowTurkishOnlyControls();
}

void FormSec::ShowRawFileProblems(const RawFileResult& result) {
    const RawFilePresentation shown =
        PresentRawFile(result, settings_.texts, settings_.ProgrammerLevel);
    Fill(importantProblemList_, result.ListOnemliHatalar);
    importantProblemList_->setVisible(shown.showImportantProblems);
    Fill(programmerProblemList_, result.Listhata);
    Fill(lastRecordList_, result.ListSonTarih());
    if (!shown.criticalMessage.empty()) {
        if (shown.beep) Beep();
        auto* box = new QMessageBox(QMessageBox::Critical, Q(settings_.texts.WordAttention),
                                    Q(shown.criticalMessage), QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("message"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
}

// Delete key on a raw file, for the programmer: asked first, and the file is kept in
// yedek/silinen/ rather than destroyed, since it cannot be read out of the logger again.
void FormSec::DeleteRawFile() {
    QListWidgetItem* item = rawFileList_->currentItem();
    if (settings_.ProgrammerLevel != 1 || !item || running()) return;
    const std::string name = Std(item->text());
    const int row = rawFileList_->currentRow();
    const bool turkish = settings_.language() == Language::Turkish;
    auto* box = new QMessageBox(
        QMessageBox::Question, Q(settings_.texts.WordAttention),
        turkish
            ? QString::fromUtf8(
                  "%1 ham dosyası veri klasöründen alınıp yedek/silinen/ klasörüne taşınsın mı?")
                  .arg(Q(name))
            : QStringLiteral("Move the raw file %1 out of the data folder into yedek/silinen/?")
                  .arg(Q(name)),
        QMessageBox::Yes | QMessageBox::No, this);
    box->setObjectName(QStringLiteral("message"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this, box, name, row](int) {
        if (box->clickedButton() != box->button(QMessageBox::Yes)) return;
        RawFileRemoval removal = MoveRawFileToBackup(settings_.DataDirectory, name);
        if (!removal.error.empty()) {
            ShowMessage(this, Q(removal.error));
            return;
        }
        if (currentRawFile_ == name) {
            currentRawFile_.clear();
            setupPanel_->Clear();
        }
        const int top = rawFileList_->indexAt(QPoint(1, 1)).row();
        StationClicked();
        if (row < rawFileList_->count()) {
            if (top >= 0 && top < rawFileList_->count())
                rawFileList_->scrollToItem(rawFileList_->item(top),
                                           QAbstractItemView::PositionAtTop);
            rawFileList_->setCurrentRow(row);
        }
    });
    box->open();
}

// Delete in the rating-curve box: the raw file forgets its rating curve.
void FormSec::RatingPathDeleted() {
    ratingCurvePathBox_->clear();
    ratingCurvePath_.clear();
    readingsPage_->Clear();
    readingsPage_->setHeaderVisible(true);
    if (currentRawFile_.empty()) return;
    std::string error = WriteCurrentAdditionalInfo("AnahtarDirectory", "", currentRawFile_,
                                                   settings_.DataDirectory);
    if (!error.empty()) ShowMessage(this, Q(error));
}

void FormSec::SetRatingCurve(const QString& path) {
    ratingCurvePath_ = Std(path);
    ratingCurvePathBox_->setText(path);
    ratingCurvePathBox_->setVisible(!path.isEmpty() || settings_.language() == Language::Turkish);
    if (!path.isEmpty()) {
        readingsPage_->Clear();
        readingsPage_->setHeaderVisible(false);
    }
}

void FormSec::ShowControlForm() {
    controlForm_->ShowForm();
}

// Corrections reached the raw files: their converted years lose the mark.
void FormSec::RawFilesCorrected() {
    const std::string shown = currentRawFile_;
    FillYearList(ListedRawFiles());
    if (!shown.empty() && shown == setupPanel_->fileName())
        ShowRawFileProblems(setupPanel_->ShowRawFile(shown));
}

std::vector<std::string> FormSec::ListedRawFiles() const {
    std::vector<std::string> files;
    for (int row = 0; row < rawFileList_->count(); ++row)
        files.push_back(Std(rawFileList_->item(row)->text()));
    return files;
}

std::string FormSec::SelectedStation() const {
    QListWidgetItem* item = stationList_->currentItem();
    return item ? Std(item->text().trimmed()) : std::string();
}

QString FormSec::SelectedYearText() const {
    QListWidgetItem* item = yearList_->currentItem();
    return item ? item->text().trimmed() : QString();
}

void FormSec::Beep() {
    QApplication::beep();
    emit beeped();
}

bool FormSec::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == yearList_ && key == Qt::Key_Delete) {
            DeleteYear();
            return true;
        }
        if (watched == yearList_ && key == Qt::Key_Q) {
            ShowControlForm();
            return true;
        }
        if (watched == ratingCurvePathBox_ && key == Qt::Key_Delete) {
            RatingPathDeleted();
            return true;
        }
    }
    if (event->type() == QEvent::KeyRelease && watched == rawFileList_ &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteRawFile();
        return true;
    }
    return MdiForm::eventFilter(watched, event);
}

void FormSec::closeEvent(QCloseEvent* event) {
    // A run writes into the data folder: the window stays until it has ended.
    if (running()) {
        event->ignore();
        Beep();
        return;
    }
    closing_ = true;
    WriteDataDirectory();
    EnableMainMenus(true);
    emit closing();
    if (!closedByExit_ && !processedFilePath_.empty()) RequestNextWindow();
    MdiForm::closeEvent(event);
}

}  // namespace kovu3
