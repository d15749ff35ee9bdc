/*
 * Drives the selection window without the window: the station, water-year and raw-file lists, the
 * action button, the rating-curve path and the readings page. Each user event returns a
 * WorkflowEffects that the shell acts on. An event that would drop the page's unsaved corrections
 * goes through Guarded, which runs the step at once or parks it in pending_ behind a question that
 * Answer settles. A conversion or single-file check is only requested here, by setting running_
 * and putting the request in the effects; ConversionFinished, SingleFileCheckFinished or
 * PlotListConversionFinished clear running_, reload the page and relist the years. While running_
 * is set, most events do nothing.
 */
#include "processing/selection_workflow.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "processing/station_files.h"
#include "processing/station_year_data.h"
#include "rawfile/additional_info.h"
#include "rawfile/raw_decoder.h"
#include "rawfile/setup_panel.h"
#include "shell/ini_values.h"
#include "shell/station_store.h"
#include "shell/whole_number.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

// An empty path is never looked up, and a filesystem error counts as absent rather than throwing.
bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

// The year of a year-list entry: the number of its first four characters.
int YearOf(const std::string& text) {
    // substr takes fewer characters when the entry is shorter than four, so an empty entry passes
    // an empty view.
    return static_cast<int>(LeadingNumber(std::string_view(text).substr(0, 4)));
}

}  // namespace

// The readings page takes its size from ListPageSize; ReadingsPageModel raises any size below 1 to
// 1.
SelectionWorkflow::SelectionWorkflow(ProgramSettings& settings, SelectionPurpose purpose,
                                     RunFiles files)
    : settings_(settings),
      purpose_(purpose),
      runFiles_(std::move(files)),
      page_(settings.ListPageSize) {}

// ---- the lists ---------------------------------------------------------------------------

WorkflowEffects SelectionWorkflow::Load() {
    WorkflowEffects effects;
    ClearPage();
    actionEnabled_ = false;
    rawDataButton_ = false;
    std::string writeError;
    // A problem reading the ini file comes back in writeError and goes out as the message; an
    // empty value falls back to what NormalizeFolder makes of an empty folder.
    settings_.DataDirectory =
        ReadIniValue(settings_.IniPath, "Genel", "DataDirectory", settings_.layout, &writeError);
    effects.message = writeError;
    if (settings_.DataDirectory.empty())
        settings_.DataDirectory = NormalizeFolder("", settings_.layout);
    // Load hides the programmer panel; Activate shows it again for programmer levels 1 and 2.
    programmerPanel_ = false;
    Collapse();
    // Discovery lists every station's raw files together, so the raw-file list is full before any
    // station is chosen.
    DiscoverStations();
    return effects;
}

WorkflowEffects SelectionWorkflow::Activate() {
    WorkflowEffects effects;
    const int level = settings_.ProgrammerLevel;
    programmerPanel_ = level == 1 || level == 2;
    // A data folder that has gone meanwhile falls back to the system root's.
    settings_.DataDirectory = NormalizeFolder(settings_.DataDirectory, settings_.layout);
    // Only the control-and-merge purpose keeps convertMode_ on, which ChooseRawFile and
    // StartSingleFileCheck both require.
    convertMode_ = true;
    switch (purpose_) {
        case SelectionPurpose::LevelTable:
        case SelectionPurpose::LevelDischargeTable:
        case SelectionPurpose::Export:
            convertMode_ = false;
            action_ = ActionCaption::Start;
            break;
        // Graph leaves the action caption as it was and asks the shell to show the plot list.
        case SelectionPurpose::Graph:
            convertMode_ = false;
            effects.plotListShown = true;
            break;
        case SelectionPurpose::ControlAndMerge:
            break;
    }
    return effects;
}

WorkflowEffects SelectionWorkflow::ChooseDataFolder(const std::string& folder) {
    if (running_) return {};
    // The folder is captured by value, so a step parked behind the discard question still has it
    // when Answer runs it.
    return Guarded([this, folder] {
        settings_.DataDirectory = NormalizeFolder(folder, settings_.layout);
        // The page belongs to the raw files of the folder it was walked in.
        ClearPage();
        // The page controls go off because the page was just cleared.
        pageControls_ = false;
        Collapse();
        DiscoverStations();
        return WorkflowEffects{};
    });
}

void SelectionWorkflow::DiscoverStations() {
    stations_ = ListStations(settings_.DataDirectory);
    rawFiles_.clear();
    for (const std::string& station : stations_)
        for (std::string& name : ListStationRawFiles(settings_.DataDirectory, station))
            rawFiles_.push_back(std::move(name));
    years_.clear();
    // All three selections go back to -1, since the lists were rebuilt and an old row could now
    // point at another entry.
    stationRow_ = yearRow_ = rawFileRow_ = -1;
    listedStation_.clear();
    currentStation_.clear();
    currentRawFile_.clear();
    stationTitle_.clear();
}

WorkflowEffects SelectionWorkflow::ChooseStation(int row) {
    if (running_ || row < 0 || row >= static_cast<int>(stations_.size())) return {};
    return Guarded([this, row] {
        // The press empties the raw-file list and collapses the window; the click lists.
        rawFiles_.clear();
        Collapse();
        ListStation(row);
        return WorkflowEffects{};
    });
}

void SelectionWorkflow::ListStation(int row) {
    rawFiles_.clear();
    years_.clear();
    if (stations_.empty()) return;
    // A row out of range falls back to the first station, so DeleteYear and DeleteRawFile can
    // relist with stationRow_ even while it is -1.
    stationRow_ = row < 0 || row >= static_cast<int>(stations_.size()) ? 0 : row;
    // listedStation_ remembers whose years are listed; currentStation_ may later be replaced by a
    // raw file's own station in PressAction.
    listedStation_ = currentStation_ = stations_[static_cast<size_t>(stationRow_)];
    currentRawFile_.clear();  // the raw files listed before are gone from the list
    const std::string name = StationName(settings_.StationDatabasePath, currentStation_);
    // A station with no name in the database shows its key alone; otherwise the key, a space and
    // the name.
    stationTitle_ = name.empty() ? currentStation_ : currentStation_ + " " + name;
    // The folder is normalized again in case it has gone since it was chosen.
    settings_.DataDirectory = NormalizeFolder(settings_.DataDirectory, settings_.layout);
    rawFiles_ = ListStationRawFiles(settings_.DataDirectory, currentStation_);
    rawFileRow_ = -1;
    DiscoverYears(rawFiles_);
}

void SelectionWorkflow::DiscoverYears(const std::vector<std::string>& rawFiles) {
    FillYearList(rawFiles);
    // A new year list means no year is chosen, so the action button loses its caption and is
    // disabled.
    action_ = ActionCaption::None;
    actionEnabled_ = false;
    rawDataButton_ = false;
    if (layout_ == WindowLayout::RawFile) layout_ = WindowLayout::Readings;  // the setup panel goes
    ratingButtonEnabled_ = false;
    ratingPathShown_ = false;
}

void SelectionWorkflow::FillYearList(const std::vector<std::string>& rawFiles) {
    WaterYearScan scan = DiscoverWaterYears(currentStation_, rawFiles, settings_);
    years_ = std::move(scan.years);
    yearRow_ = -1;
    // The rejected entries fill both the year problems and the problems list shown, and the list
    // is visible only when some were rejected.
    yearProblems_ = scan.rejected;
    problems_ = scan.rejected;
    problemsVisible_ = !problems_.empty();
}

std::vector<std::string> SelectionWorkflow::yearTexts() const {
    // One text per entry in years_ order, so a row number of the year list indexes years_
    // directly.
    std::vector<std::string> texts;
    texts.reserve(years_.size());
    for (const WaterYearEntry& entry : years_)
        texts.push_back(WaterYearListText(entry, settings_.texts));
    return texts;
}

WorkflowEffects SelectionWorkflow::ChooseYear(int row) {
    if (running_ || row < 0 || row >= static_cast<int>(years_.size())) return {};
    return Guarded([this, row] {
        yearRow_ = row;
        PrepareAction();
        // The click.
        rawFileRow_ = -1;
        if (layout_ == WindowLayout::RawFile) layout_ = WindowLayout::Readings;
        // The station whose years these are, even when the station list was moved since.
        currentStation_ = listedStation_;
        currentYear_ = years_[static_cast<size_t>(row)].year;
        // Year 2020 and station ABC give the label S2020ABC.txt.
        processedFileLabel_ = "S" + std::to_string(currentYear_) + currentStation_ + ".txt";
        // Only a positive year clears the rating-curve path; an entry whose year reads 0 keeps it.
        if (currentYear_ > 0) ratingCurvePath_.clear();
        // The release.
        Collapse();
        return WorkflowEffects{};
    });
}

// The action button by purpose, when a year is pressed.
void SelectionWorkflow::PrepareAction() {
    // Every flag the previous choice may have set is reset first, so a raw file's single-file mode
    // never survives a year click.
    singleFileMode_ = false;
    ratingButtonEnabled_ = false;
    ratingPathShown_ = false;
    rawDataButton_ = false;
    switch (purpose_) {
        case SelectionPurpose::LevelTable:
        case SelectionPurpose::LevelDischargeTable:
            convertMode_ = false;
            action_ = ActionCaption::Start;
            // Only the level-discharge table enables the rating-curve button; the plain level
            // table leaves it off.
            ratingButtonEnabled_ = purpose_ == SelectionPurpose::LevelDischargeTable;
            break;
        case SelectionPurpose::ControlAndMerge:
            action_ = ActionCaption::Convert;
            break;
        case SelectionPurpose::Graph:
            action_ = ActionCaption::Add;
            break;
        case SelectionPurpose::Export:
            action_ = ActionCaption::Start;
            break;
    }
    actionEnabled_ = true;
}

void SelectionWorkflow::Collapse() {
    // Order matters to callers: in ChooseYear this runs after PrepareAction and leaves the rating
    // button enabled, while in DeleteYear PrepareAction runs after it and decides.
    layout_ = WindowLayout::Collapsed;
    ratingButtonEnabled_ = true;
}

WorkflowEffects SelectionWorkflow::DeleteYear(int row) {
    if (running_ || row < 0 || row >= static_cast<int>(years_.size())) return {};
    return Guarded([this, row] {
        // Products are deleted for listedStation_, the station whose years are listed, not
        // currentStation_, which a raw file may have changed.
        DeleteStationYearProducts(settings_.DataDirectory, years_[static_cast<size_t>(row)].year,
                                  listedStation_);
        ListStation(stationRow_);
        Collapse();
        // The same row is chosen again only if the rebuilt list still has it: deleting row 4 keeps
        // row 4 chosen only while at least five entries remain.
        if (row < static_cast<int>(years_.size())) yearRow_ = row;
        PrepareAction();
        return WorkflowEffects{};
    });
}

// ---- raw files ---------------------------------------------------------------------------

WorkflowEffects SelectionWorkflow::ChooseRawFile(int row) {
    // Raw files can be chosen only in convert mode, which Activate turns off for every purpose but
    // control and merge.
    if (running_ || !convertMode_ || row < 0 || row >= static_cast<int>(rawFiles_.size()))
        return {};
    return Guarded([this, row] {
        // The press prepares the single-file check and shows the setup parameters.
        WorkflowEffects effects = PressRawFile(row);
        // The click opens the raw-file panel with an empty readings page.
        if (settings_.ProgrammerLevel == 1) programmerPanel_ = true;
        ClearPage();
        // The rating-curve path is read from the raw file's additional info under the
        // AnahtarDirectory key.
        ratingCurvePath_ = ReadRatingCurve(currentRawFile_);
        layout_ = WindowLayout::RawFile;
        processedFileLabel_.clear();
        // The path box shows here only with the Turkish interface.
        ratingPathShown_ = settings_.language() == Language::Turkish;
        return effects;
    });
}

WorkflowEffects SelectionWorkflow::PressRawFile(int row) {
    WorkflowEffects effects;
    // Choosing a raw file switches to single-file mode and the DataControl action, and drops the
    // year selection, so PressAction keeps currentYear_ and currentStation_ instead of reading a
    // listed year.
    rawFileRow_ = row;
    layout_ = WindowLayout::RawFile;
    if (settings_.ProgrammerLevel == 1 || settings_.ProgrammerLevel == 2) programmerPanel_ = true;
    ratingButtonEnabled_ = true;
    action_ = ActionCaption::DataControl;
    actionEnabled_ = true;
    singleFileMode_ = true;
    yearRow_ = -1;
    currentRawFile_ = rawFiles_[static_cast<size_t>(row)];
    effects.showRawFile = currentRawFile_;
    rawDataButton_ = true;
    return effects;
}

WorkflowEffects SelectionWorkflow::DoubleClickRawFile(int row) {
    if (running_ || row < 0 || row >= static_cast<int>(rawFiles_.size())) return {};
    // The row is only range-checked; the check starts on currentRawFile_, the file the first click
    // of the double click pressed.
    return Guarded([this] { return StartSingleFileCheck(); });
}

WorkflowEffects SelectionWorkflow::RawFileShown(const RawFileResult& decoding) {
    WorkflowEffects effects;
    const RawFilePresentation shown =
        PresentRawFile(decoding, settings_.texts, settings_.ProgrammerLevel);
    // The decoded file's important problems replace whatever list was shown before, such as the
    // rejected years.
    problems_ = decoding.ListOnemliHatalar;
    problemsVisible_ = shown.showImportantProblems;
    shownFile_ = decoding.fileName;
    // The years covered are kept only for a file decoded without error; otherwise they are 0,
    // which SetupSaved's range adder ignores.
    shownFirstYear_ = decoding.errorText.empty() ? decoding.timeBase.WaterYear : 0;
    shownLastYear_ = decoding.errorText.empty() ? decoding.timeBase.LastWaterYear : 0;
    programmerProblems_ = decoding.Listhata;
    lastRecords_ = decoding.ListSonTarih();
    if (!shown.criticalMessage.empty()) {
        effects.beep = shown.beep;
        effects.criticalMessage = shown.criticalMessage;
    }
    return effects;
}

WorkflowEffects SelectionWorkflow::DeleteRawFile() {
    // Only programmer level 1 may delete, and not while another question is open; this question is
    // asked even with unsaved corrections on the page.
    if (running_ || asked_ || settings_.ProgrammerLevel != 1 || rawFileRow_ < 0 ||
        rawFileRow_ >= static_cast<int>(rawFiles_.size()))
        return {};
    // The name and row are copied now because the lists may change before the question is
    // answered.
    const std::string name = rawFiles_[static_cast<size_t>(rawFileRow_)];
    const int row = rawFileRow_;
    WorkflowEffects effects;
    effects.question = Question::DeleteRawFile;
    effects.questionSubject = name;
    asked_ = Question::DeleteRawFile;
    // Nothing is removed yet: the removal runs only when Answer gets a yes.
    pending_ = [this, name, row] {
        WorkflowEffects done;
        RawFileRemoval removal = MoveRawFileToBackup(settings_.DataDirectory, name);
        // On an error, the message goes out and the lists stay as they were.
        if (!removal.error.empty()) {
            done.message = removal.error;
            return done;
        }
        // If the removed file is the one whose setup is shown, the shell is told to empty the
        // setup panel.
        if (currentRawFile_ == name) done.clearSetupPanel = true;
        ListStation(stationRow_);
        // The same row stays chosen if the relisted files still reach it; otherwise no raw file is
        // chosen.
        if (row < static_cast<int>(rawFiles_.size())) rawFileRow_ = row;
        return done;
    };
    return effects;
}

WorkflowEffects SelectionWorkflow::TakeBackRawFile(RestoreScope scope) {
    if (running_ || currentRawFile_.empty()) return {};
    // Two questions may come in a row: Guarded may first ask to discard corrections, and its step
    // then asks the restore question.
    return Guarded([this, scope] {
        WorkflowEffects effects;
        const Question question =
            scope == RestoreScope::Original ? Question::RestoreOriginal : Question::UndoLastSave;
        effects.question = question;
        effects.questionSubject = currentRawFile_;
        asked_ = question;
        const std::string rawFile = currentRawFile_;
        // The file name is copied so that a later change of currentRawFile_ cannot redirect the
        // restore.
        pending_ = [this, scope, rawFile] {
            WorkflowEffects done;
            const RawFileRestoreResult result =
                RestoreRawFile(settings_.DataDirectory, rawFile, scope, settings_);
            if (!result.error.empty()) {
                done.beep = true;
                done.message = result.error;
                return done;
            }
            // Nothing changed in the file, so the page and the year list are left alone and only a
            // message goes out.
            if (result.changedFields == 0) {
                done.message =
                    rawFile + ": " +
                    (settings_.language() == Language::Turkish ? "geri alınacak düzeltme yok"
                                                               : "nothing to take back");
                return done;
            }
            // The page read the file as it was; its years lose the converted mark.
            ClearPage();
            pageControls_ = false;
            FillYearList(rawFiles_);
            done.showRawFile = rawFile;
            return done;
        };
        return effects;
    });
}

std::string SelectionWorkflow::ReadRatingCurve(const std::string& rawFile) const {
    // No raw file gives an empty path without reading anything.
    if (rawFile.empty()) return {};
    return ReadCurrentAdditionalInfo("AnahtarDirectory", rawFile, settings_.DataDirectory);
}

WorkflowEffects SelectionWorkflow::DeleteRatingCurvePath() {
    if (running_) return {};
    return Guarded([this] {
        WorkflowEffects effects;
        ratingCurvePath_.clear();
        ClearPage();
        pageHeader_ = true;
        // With no raw file chosen, only the in-memory path is cleared; otherwise the empty path is
        // written into the file's additional info, and any error comes back as the message.
        if (currentRawFile_.empty()) return effects;
        effects.message = WriteCurrentAdditionalInfo("AnahtarDirectory", "", currentRawFile_,
                                                     settings_.DataDirectory);
        return effects;
    });
}

WorkflowEffects SelectionWorkflow::RequestRatingCurve() {
    if (running_ || !ratingButtonEnabled_) return {};
    // Choosing a curve clears the page, and the choice is written at once: ask first.
    return Guarded([this] {
        WorkflowEffects effects;
        // The choice opens for the current raw file, which may be empty when none is chosen.
        effects.openRatingCurveChoice = currentRawFile_;
        return effects;
    });
}

WorkflowEffects SelectionWorkflow::ChooseRatingCurve(const std::string& path) {
    // Neither guarded nor blocked by a run: an empty path keeps the page and hides the path box
    // outside the Turkish interface, while a chosen path clears the page.
    ratingCurvePath_ = path;
    ratingPathShown_ = !path.empty() || settings_.language() == Language::Turkish;
    if (!path.empty()) {
        ClearPage();
        pageHeader_ = false;
    }
    return {};
}

WorkflowEffects SelectionWorkflow::ShowControlForm() {
    WorkflowEffects effects;
    effects.showControlForm = true;
    return effects;
}

// ---- the action button -------------------------------------------------------------------

std::string SelectionWorkflow::SelectedYearText() const {
    // Empty when no year row is chosen or the row is out of range; PressAction then reads the year
    // from an empty text.
    return yearRow_ >= 0 && yearRow_ < static_cast<int>(years_.size())
               ? WaterYearListText(years_[static_cast<size_t>(yearRow_)], settings_.texts)
               : std::string();
}

WorkflowEffects SelectionWorkflow::PressAction() {
    if (running_ || action_ == ActionCaption::None || !actionEnabled_) return {};
    WorkflowEffects effects;
    const LanguageTexts& texts = settings_.texts;
    // The entry chosen now, however it was reached (mouse or keys).
    const std::string yearText = SelectedYearText();
    int year = currentYear_;
    std::string station = currentStation_;
    // For every action but DataControl, the year comes from the chosen list entry and the station
    // from the listed one; DataControl keeps what the raw file set.
    if (action_ != ActionCaption::DataControl) {
        year = YearOf(yearText);
        station = listedStation_;
    }
    // Tables, graph and export refuse a year of the other calendar.
    if (action_ != ActionCaption::Convert && action_ != ActionCaption::DataControl &&
        CalendarMismatch(settings_.language(), year)) {
        effects.message =
            CaptionOr(texts, 119, "Seçtiğiniz dil ile dosya birbileri ile uyuşmuyor...");
        return effects;
    }
    // A year counts as converted when its list text contains the language's converted word; with
    // no such word, nothing counts as converted.
    const bool converted =
        !texts.WordConverted.empty() && yearText.find(texts.WordConverted) != std::string::npos;
    if (action_ == ActionCaption::Convert && converted) {
        effects.beep = true;  // a converted year is deleted first (Delete key)
        return effects;
    }
    // Everything below may wait behind the discard question, so the year, station and texts are
    // captured now.
    return Guarded([this, year, station, converted, yearText] {
        WorkflowEffects effects;
        currentYear_ = year;
        currentStation_ = station;
        pageControls_ = false;
        ClearPage();
        // The data folder is written to the ini file before any branch, and its error message is
        // carried into whichever effects come back.
        effects.message =
            WriteIniValue(settings_.IniPath, "Genel", "DataDirectory", settings_.DataDirectory);
        if (purpose_ == SelectionPurpose::Export) {
            processedFilePath_ = settings_.DataDirectory + ProcessedFileName(year, station);
            effects.flumoExport = processedFilePath_;
            return effects;
        }
        if (purpose_ == SelectionPurpose::Graph) {
            const auto listed = std::find(stations_.begin(), stations_.end(), station);
            // The graph gets the processed file name, the station's row in the station list or -1,
            // and the chosen year row.
            effects.plotListEntry = WorkflowEffects::PlotListEntry{
                ProcessedFileName(year, station),
                listed == stations_.end() ? -1 : static_cast<int>(listed - stations_.begin()),
                yearRow_};
            return effects;
        }
        if (action_ == ActionCaption::DataControl) {
            // The station and year of the single-file check are those of the raw file.
            RawFileResult file = ReadRawFile(currentRawFile_, settings_);
            if (!file.errorText.empty()) {
                effects.beep = true;
                return effects;
            }
            // The decoded file's water year and station key overwrite the current ones, so the
            // processed file path and any later action follow the raw file itself.
            currentYear_ = file.timeBase.WaterYear;
            currentStation_ = file.setup.StationKey;
            processedFilePath_ =
                settings_.DataDirectory + ProcessedFileName(currentYear_, currentStation_);
            WorkflowEffects check = StartSingleFileCheck();
            check.message = effects.message;
            return check;
        }
        processedFilePath_ = settings_.DataDirectory + ProcessedFileName(year, station);
        // An existing processed file, or a converted year for any purpose but control and merge,
        // needs no run.
        if ((purpose_ != SelectionPurpose::ControlAndMerge && converted) ||
            Exists(processedFilePath_)) {
            effects.closeWindow = true;  // the report window opens on the processed file
            return effects;
        }
        // Reached only when no processed file exists; an empty year text means no year is chosen,
        // so no conversion starts.
        if (yearText.empty()) {
            effects.beep = true;
            return effects;
        }
        WorkflowEffects run = StartConversion(year, station);
        run.message = effects.message;
        return run;
    });
}

WorkflowEffects SelectionWorkflow::StartConversion(int year, const std::string& station) {
    WorkflowEffects effects;
    ConversionRequest request;
    request.station = station;
    request.waterYear = year;
    // The request carries every raw file now listed, not only the chosen year's; running_ stays
    // set until ConversionFinished.
    request.rawFiles = rawFiles_;
    request.stationName = StationName(settings_.StationDatabasePath, station);
    request.readingsLog = runFiles_.readingsLog;
    request.rawCopy = runFiles_.rawCopy;
    runFileLabel_ = processedFilePath_;
    running_ = true;
    effects.conversion = std::move(request);
    return effects;
}

WorkflowEffects SelectionWorkflow::StartSingleFileCheck() {
    // The raw file pressed last, whose setup panel is shown.
    const std::string rawFile = currentRawFile_;
    // Checked again here because PressAction's parked step also calls this: the file must still be
    // listed and convert mode on.
    if (running_ || rawFile.empty() || !convertMode_ ||
        std::find(rawFiles_.begin(), rawFiles_.end(), rawFile) == rawFiles_.end())
        return {};
    WorkflowEffects effects;
    runFileLabel_ = rawFile;
    pageControls_ = false;
    ClearPage();
    running_ = true;
    // checkedRawFile_ lets SingleFileCheckFinished choose the same file again after the lists are
    // rebuilt.
    checkedRawFile_ = rawFile;
    effects.singleFileCheck = rawFile;
    return effects;
}

WorkflowEffects SelectionWorkflow::LoadPage(const WalkedRawFiles& walk, bool withDischarge) {
    WorkflowEffects effects;
    // A failed load leaves the page empty and the page controls off, and the error goes out in
    // readingsLogError.
    effects.readingsLogError = page_.Load(runFiles_.readingsLog, withDischarge, walk);
    pageHeader_ = true;
    pageControls_ = page_.loaded();
    return effects;
}

WorkflowEffects SelectionWorkflow::ConversionFinished(const ConversionResult& result) {
    running_ = false;
    WorkflowEffects effects;
    controlMonths_ = result.List2;
    controlDays_ = result.List5;
    problems_ = result.problems;
    // A file-name message takes precedence over the error; an error alone beeps and goes to the
    // top of the problems list.
    if (!result.fileNameMessage.empty()) {
        effects.criticalMessage = result.fileNameMessage;
    } else if (!result.error.empty()) {
        effects.beep = true;
        problems_.insert(problems_.begin(), result.error);
        effects.message = result.error;
    }
    problemsVisible_ = !problems_.empty();
    // The page is loaded on success, or when there was a file-name message even if an error came
    // with it.
    if (result.error.empty() || !result.fileNameMessage.empty()) {
        // The header follows the rating curve of the raw file chosen last.
        WorkflowEffects loaded = LoadPage(result.walked, !ReadRatingCurve(currentRawFile_).empty());
        effects.readingsLogError = loaded.readingsLogError;
    }
    layout_ = WindowLayout::Readings;
    ratingButtonEnabled_ = true;

    const int row = yearRow_;
    DiscoverYears(rawFiles_);
    // The chosen year row survives relisting only while in range: row 3 stays chosen if the new
    // list has at least four entries.
    if (row >= 0 && row < static_cast<int>(years_.size())) yearRow_ = row;
    if (purpose_ != SelectionPurpose::ControlAndMerge && result.written &&
        Exists(processedFilePath_))
        effects.closeWindow = true;  // the report window opens on the new processed file
    // A close promised during the run happens now; the report window closes too only after an
    // exit.
    if (closeAfterRun_) {
        effects.closeWindow = true;
        effects.closeReportWindow = exited_;
    }
    // The completeness report is asked for only when a file was written and the window stays open.
    if (result.written && !effects.closeWindow) effects.completenessReport = result.processedFile;
    return effects;
}

WorkflowEffects SelectionWorkflow::SingleFileCheckFinished(const SingleFileCheckResult& result) {
    running_ = false;
    WorkflowEffects effects;
    // The control list shows just the checked file's name.
    controlMonths_ = {checkedRawFile_};
    controlDays_.clear();
    if (!result.fileNameMessage.empty()) effects.criticalMessage = result.fileNameMessage;
    // An error without a file-name message only beeps; otherwise the page loads, with a discharge
    // column when a rating-curve path is set.
    if (!result.error.empty() && result.fileNameMessage.empty()) {
        effects.beep = true;
    } else {
        if (!result.processedFilePath.empty())
            processedFilePath_ = result.processedFilePath.string();
        WorkflowEffects loaded = LoadPage(result.walked, !ratingCurvePath_.empty());
        effects.readingsLogError = loaded.readingsLogError;
    }
    // The lists anew, the checked file chosen again with its setup panel beside the page.
    const auto listed = std::find(stations_.begin(), stations_.end(), listedStation_);
    if (listed != stations_.end()) ListStation(static_cast<int>(listed - stations_.begin()));
    const auto found = std::find(rawFiles_.begin(), rawFiles_.end(), checkedRawFile_);
    if (found != rawFiles_.end()) {
        WorkflowEffects pressed = PressRawFile(static_cast<int>(found - rawFiles_.begin()));
        effects.showRawFile = pressed.showRawFile;
        // The checked file is pressed again, so it shows with its setup panel beside the page, as
        // ChooseRawFile would leave it.
        ratingPathShown_ = settings_.language() == Language::Turkish;
        layout_ = WindowLayout::RawFile;
    }
    if (closeAfterRun_) {
        effects.closeWindow = true;
        effects.closeReportWindow = exited_;
    }
    return effects;
}

// ---- the readings page -------------------------------------------------------------------

void SelectionWorkflow::ClearPage() {
    page_.Clear();
}

WorkflowEffects SelectionWorkflow::NextPage() {
    WorkflowEffects effects;
    const int next = page_.NextPageNumber();
    if (next == 0) {
        // There is no page to move to; the beep sounds only when a log is loaded, so an empty page
        // stays silent.
        effects.beep = page_.loaded();
        return effects;
    }
    return Guarded([this, next] {
        // ShowPage drops the page's typed lines, which is why the move goes through the discard
        // question.
        page_.ShowPage(next);
        return WorkflowEffects{};
    });
}

WorkflowEffects SelectionWorkflow::PreviousPage() {
    WorkflowEffects effects;
    const int previous = page_.PreviousPageNumber();
    if (previous == 0) {
        effects.beep = page_.loaded();
        return effects;
    }
    return Guarded([this, previous] {
        page_.ShowPage(previous);
        return WorkflowEffects{};
    });
}

ReadingsPageModel::ChosenLine SelectionWorkflow::ChooseLine(int row) {
    return page_.ChooseLine(row);
}

bool SelectionWorkflow::TypeValue(const std::string& text) {
    // Typing is refused while a run is on.
    if (running_) return false;
    return page_.Type(text);
}

WorkflowEffects SelectionWorkflow::SaveCorrections() {
    WorkflowEffects effects;
    if (running_ || !page_.hasUnsavedCorrections()) return effects;
    PageCorrectionResult result = page_.Save(settings_);
    // Any file written, even with an error for others, refreshes the year list and shows the
    // current raw file again.
    if (!result.correctedFiles.empty()) {
        // Corrections reached the raw files: their converted years lose the mark.
        FillYearList(rawFiles_);
        if (!currentRawFile_.empty()) effects.showRawFile = currentRawFile_;
    }
    if (!result.error.empty()) {
        effects.beep = true;
        effects.message = result.error;
    }
    return effects;
}

WorkflowEffects SelectionWorkflow::SetupSaved(const std::string& rawFile) {
    // A new setup date moves the readings in time: the products of every year the file
    // covered before and covers now are stale.
    const int waterYearBefore = shownFile_ == rawFile ? shownFirstYear_ : 0;
    const int lastWaterYearBefore = shownFile_ == rawFile ? shownLastYear_ : 0;
    RawFileResult now = ReadRawFile(rawFile, settings_);
    std::set<int> years;
    auto add = [&years](int first, int last) {
        if (first <= 0 || last < first) return;
        // At most 101 years per range are deleted: 2019 to 2021 deletes 2019, 2020 and 2021, and a
        // range starting at 0 adds nothing.
        for (int year = first; year <= std::min(last, first + 100); ++year) years.insert(year);
    };
    add(waterYearBefore, lastWaterYearBefore);
    if (now.errorText.empty()) add(now.timeBase.WaterYear, now.timeBase.LastWaterYear);
    // The set merges both ranges, so each year's products are deleted once.
    for (int year : years)
        DeleteStationYearProducts(settings_.DataDirectory, year, StationOfRawFile(rawFile));
    FillYearList(rawFiles_);
    // The newly read file is presented as it would be when shown, so the kept years match the
    // saved setup for the next save.
    return RawFileShown(now);
}

// ---- questions, exit and closing ---------------------------------------------------------

WorkflowEffects SelectionWorkflow::Guarded(Step step) {
    // Events queued behind a question (the second click of a double click) wait for no
    // second question: the first one's answer decides.
    if (asked_) return {};
    // With no unsaved corrections the step runs at once and its effects come back; otherwise it
    // waits in pending_ for Answer.
    if (!page_.hasUnsavedCorrections()) return step();
    WorkflowEffects effects;
    effects.beep = true;
    effects.question = Question::DiscardCorrections;
    asked_ = Question::DiscardCorrections;
    pending_ = std::move(step);
    return effects;
}

WorkflowEffects SelectionWorkflow::Answer(bool yes) {
    // pending_ and asked_ are taken and cleared before the step runs, so a step may ask a new
    // question of its own.
    Step step = std::move(pending_);
    pending_ = nullptr;
    const std::optional<Question> asked = asked_;
    asked_.reset();
    const bool closing = closeAsked_;
    closeAsked_ = false;
    // A no, or a yes with nothing pending, keeps everything and tells a close that was asked for
    // that it was declined.
    if (!yes || !step) {
        WorkflowEffects kept;
        kept.closeDeclined = closing;
        return kept;
    }
    // Only the discard question drops the typed lines before the step, which then runs with the
    // page as the log holds it.
    if (asked == Question::DiscardCorrections) page_.DiscardCorrections();
    return step();
}

WorkflowEffects SelectionWorkflow::Exit() {
    return Guarded([this] {
        // Not running, the window exits at once; during a run, the user is asked whether to close
        // after it.
        if (!running_) return DoExit();
        WorkflowEffects effects;
        effects.question = Question::CloseAfterRun;
        asked_ = Question::CloseAfterRun;
        pending_ = [this] {
            // On yes, the processed file is forgotten so no next window opens; if the run ended
            // meanwhile the exit happens now, or else the finishing handler closes.
            exited_ = true;
            processedFilePath_.clear();
            if (!running_) return DoExit();
            closeAfterRun_ = true;
            return WorkflowEffects{};
        };
        return effects;
    });
}

WorkflowEffects SelectionWorkflow::DoExit() {
    WorkflowEffects effects;
    // The data folder is written back, and both this window and the report window are asked to
    // close; mayClose_ lets the following close request through MayClose.
    effects.message =
        WriteIniValue(settings_.IniPath, "Genel", "DataDirectory", settings_.DataDirectory);
    processedFilePath_.clear();
    exited_ = true;
    mayClose_ = true;
    effects.closeWindow = true;
    effects.closeReportWindow = true;
    return effects;
}

bool SelectionWorkflow::MayClose(WorkflowEffects& effects) {
    // With mayClose_ set, closing was already agreed and every question is skipped.
    if (!mayClose_) {
        // The question open is answered first; a close promised after the run waits for it.
        if (asked_ || (closeAfterRun_ && running_)) return false;
        if (running_) {
            // During a run the close is refused and a question asked; yes closes at once if the
            // run has ended meanwhile, or else after it.
            effects.question = Question::CloseAfterRun;
            asked_ = Question::CloseAfterRun;
            closeAsked_ = true;
            pending_ = [this] {
                if (!running_) {
                    mayClose_ = true;
                    WorkflowEffects close;
                    close.closeWindow = true;
                    return close;
                }
                closeAfterRun_ = true;
                return WorkflowEffects{};
            };
            return false;
        }
        if (page_.hasUnsavedCorrections()) {
            // With unsaved corrections, the discard question is asked, and closeAsked_ makes a no
            // reply report closeDeclined.
            effects = Guarded([this] {
                mayClose_ = true;
                WorkflowEffects close;
                close.closeWindow = true;
                return close;
            });
            closeAsked_ = true;
            return false;
        }
    }
    // closing_ keeps PlotListClosed from asking to close the window a second time.
    closing_ = true;
    effects.message =
        WriteIniValue(settings_.IniPath, "Genel", "DataDirectory", settings_.DataDirectory);
    return true;
}

WorkflowEffects SelectionWorkflow::ConvertForPlotList(const std::string& processedFileName) {
    WorkflowEffects effects;
    if (running_) return effects;
    ProcessedFileConversion conversion = ConversionForProcessedFile(processedFileName, settings_);
    effects.message = conversion.error;
    // No request means no run; only the conversion's message, possibly empty, goes out.
    if (!conversion.request) return effects;
    runFileLabel_ = settings_.DataDirectory + processedFileName;
    running_ = true;
    effects.plotListConversion = std::move(conversion.request);
    return effects;
}

WorkflowEffects SelectionWorkflow::PlotListConversionFinished(const ConversionResult& result) {
    running_ = false;
    WorkflowEffects effects;
    effects.message = result.error;
    // A run without error that wrote nothing still gets a message naming the file.
    if (effects.message.empty() && !result.written) {
        // The list goes on with its next entry; the graph misses this one.
        const std::string name = result.processedFile.filename().string();
        effects.message = name + (settings_.language() == Language::Turkish
                                      ? ": su yılının hiç okuması yok, bir şey yazılmadı"
                                      : ": no reading of the water year, nothing written");
    }
    return effects;
}

WorkflowEffects SelectionWorkflow::PlotListClosed() {
    WorkflowEffects effects;
    // Closing the plot list closes the window too, unless a run is on or the window is already
    // closing.
    if (!running_ && !closing_) effects.closeWindow = true;
    return effects;
}

bool SelectionWorkflow::opensNextWindow() const {
    if (exited_ || processedFilePath_.empty()) return false;
    // Only a drawn plot list opens the graph; its closing without drawing opens none.
    return settings_.TargetWindow != "FormGraf" || !plotFiles_.empty();
}

bool SelectionWorkflow::ratingButtonVisible() const {
    // Shown only with the Turkish interface, whatever ratingButtonEnabled_ says.
    return settings_.language() == Language::Turkish;
}

bool SelectionWorkflow::ratingPathVisible() const {
    return ratingPathShown_;
}

bool SelectionWorkflow::rawDataButtonVisible() const {
    // Visible for programmer levels 1 and 2 only.
    return settings_.ProgrammerLevel == 1 || settings_.ProgrammerLevel == 2;
}

}  // namespace kovu3
