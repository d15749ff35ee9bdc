#pragma once
// The station and water-year selection as the operator works it, without the window: what
// the lists hold and which entries are chosen, what the action button says and does, which
// panels show, the readings page with its unsaved corrections, and the run in progress. The
// window shows this state and forwards the operator's events; each event answers with the
// effects the window is to carry out (a beep, a message, a question, a run to start, the
// window to close, a request for another window). Every decision lives here, where tests
// see it.
//
// Unsaved corrections are never dropped silently: an event that would clear or hide the
// readings page while it holds corrections asks the question of caption 120 first, and
// does nothing until Answer() says Yes. Nothing that changes raw files or lists is taken
// while a run works.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "processing/conversion.h"
#include "processing/raw_file_restore.h"
#include "processing/readings_page_model.h"
#include "processing/selection_purpose.h"
#include "processing/water_years.h"
#include "rawfile/raw_decoder.h"
#include "shell/program_settings.h"

namespace kovu3 {

// What the action button CmdTamam says, and so what it does.
enum class ActionCaption { None, Convert, DataControl, Start, Add };

// A question the window asks with Yes and No; the answer goes to Answer().
enum class Question {
    DiscardCorrections,  // caption 120: leave the page's unsaved corrections?
    CloseAfterRun,       // a run works: close the window as soon as it has ended?
    DeleteRawFile,       // move the raw file out of the data folder into yedek/silinen/?
    RestoreOriginal,     // bring the raw file back to its original?
    UndoLastSave,        // take back the last save of the raw file?
};

// What the window is to do after an event, besides showing the new state.
struct WorkflowEffects {
    bool beep = false;
    std::string message;          // an information box
    std::string criticalMessage;  // a critical box titled with the word for "attention"
    std::optional<Question> question;
    std::string questionSubject;  // the raw file of DeleteRawFile
    // A run to start on a worker thread; its result goes to ConversionFinished or
    // SingleFileCheckFinished.
    std::optional<ConversionRequest> conversion;
    // A station-year the plot list lacks, converted with this window's run; its result
    // goes to PlotListConversionFinished.
    std::optional<ConversionRequest> plotListConversion;
    std::optional<std::string> singleFileCheck;  // the raw file
    // The raw file to show in the setup panel (which decodes it); its decoding goes to
    // RawFileShown.
    std::optional<std::string> showRawFile;
    bool clearSetupPanel = false;
    bool showControlForm = false;
    bool plotListShown = false;  // show the plot list beside the window (graph purpose)
    struct PlotListEntry {
        std::string processedFileName;
        int stationRow = -1;
        int yearRow = -1;
    };
    std::optional<PlotListEntry> plotListEntry;
    std::optional<std::string> flumoExport;  // the processed file to export
    // The rating-curve choice is to open for this raw file (empty: none chosen); its answer
    // goes to ChooseRatingCurve.
    std::optional<std::string> openRatingCurveChoice;
    // The processed file a conversion has just written: its completeness report goes under
    // the control form's lists (made by the layer above, which has the reports).
    std::optional<std::string> completenessReport;
    bool closeWindow = false;        // close the selection window (the window that follows opens)
    bool closeReportWindow = false;  // Exit closes the report window the menu opened too
    // The question that closing the window asked was answered No: the window stays, and
    // whoever asked it to close (the program's end) gives up.
    bool closeDeclined = false;
    std::string readingsLogError;  // the readings log could not be opened
};

// Where the readings page and the setup panel are: the panels shown.
enum class WindowLayout {
    Collapsed,  // the lists only
    RawFile,    // the setup panel and the readings page beside the lists
    Readings,   // the readings page after a run, without the setup panel
};

class SelectionWorkflow final {
  public:
    // `settings` is the program's: the data folder chosen here is written into it. Files of
    // the run (the readings log, the raw copy) are named by the window.
    struct RunFiles {
        std::string readingsLog;
        std::string rawCopy;
    };
    SelectionWorkflow(ProgramSettings& settings, SelectionPurpose purpose, RunFiles files);

    // ---- events -------------------------------------------------------------------------
    // The window is shown for the first time: the saved data folder and its stations.
    WorkflowEffects Load();
    // The window becomes active again.
    WorkflowEffects Activate();
    WorkflowEffects ChooseDataFolder(const std::string& folder);
    // A station, year or raw file chosen, by a click or by the keys: what a press and its
    // release do together. Choosing a raw file prepares its single-file check and shows
    // its setup parameters.
    WorkflowEffects ChooseStation(int row);
    WorkflowEffects ChooseYear(int row);
    WorkflowEffects ChooseRawFile(int row);
    WorkflowEffects DoubleClickRawFile(int row);  // the single-file check
    WorkflowEffects PressAction();                // CmdTamam, or a double click on a year
    WorkflowEffects DeleteYear(int row);          // Delete key on a year of the list
    WorkflowEffects DeleteRawFile();              // Delete key in the raw-file list
    WorkflowEffects DeleteRatingCurvePath();      // Delete key in Text7
    WorkflowEffects RequestRatingCurve();         // Command2
    WorkflowEffects ChooseRatingCurve(const std::string& path);  // the choice's answer
    void HideProgrammerPanel() { programmerPanel_ = false; }     // Command1
    // The programmer panel brings the current raw file back to its original, or takes back
    // its last save; asked first.
    WorkflowEffects TakeBackRawFile(RestoreScope scope);
    WorkflowEffects ShowControlForm();  // Command3, key "Q" in the year list
    WorkflowEffects Exit();             // CmdVazgec
    // The window is asked to close (its close button, the program's end); false: it stays.
    bool MayClose(WorkflowEffects& effects);
    WorkflowEffects Answer(bool yes);

    // The readings page.
    WorkflowEffects NextPage();      // Command10
    WorkflowEffects PreviousPage();  // Command9
    ReadingsPageModel::ChosenLine ChooseLine(int row);
    bool TypeValue(const std::string& text);  // the value box, after every key
    WorkflowEffects SaveCorrections();        // CmdDatDuzelt
    // The setup panel saved corrections into the raw file it shows.
    WorkflowEffects SetupSaved(const std::string& rawFile);

    // Results coming back.
    WorkflowEffects RawFileShown(const RawFileResult& decoding);
    WorkflowEffects ConversionFinished(const ConversionResult& result);
    WorkflowEffects SingleFileCheckFinished(const SingleFileCheckResult& result);
    WorkflowEffects PlotListClosed();
    void SetPlotListPath(const std::string& processedFile) { processedFilePath_ = processedFile; }
    void SetPlotFiles(std::vector<std::string> files) { plotFiles_ = std::move(files); }
    // The plot list converts a station-year it lacks ("S" + year + station + ".txt") as a
    // run of this window: nothing starts while another run works or for a name that is no
    // station-year of the data folder (said in a message); the result tells what went wrong.
    WorkflowEffects ConvertForPlotList(const std::string& processedFileName);
    WorkflowEffects PlotListConversionFinished(const ConversionResult& result);

    // ---- state the window shows ---------------------------------------------------------
    SelectionPurpose purpose() const { return purpose_; }
    const std::vector<std::string>& stations() const { return stations_; }
    const std::vector<std::string>& rawFiles() const { return rawFiles_; }
    std::vector<std::string> yearTexts() const;
    const std::vector<std::string>& yearProblems() const { return yearProblems_; }
    int stationRow() const { return stationRow_; }
    int yearRow() const { return yearRow_; }
    int rawFileRow() const { return rawFileRow_; }
    // Frame5's caption after the word for "station": the station and its name.
    const std::string& stationTitle() const { return stationTitle_; }
    const std::string& processedFileLabel() const { return processedFileLabel_; }  // Label7

    ActionCaption actionCaption() const { return action_; }
    bool actionEnabled() const { return actionEnabled_ && !running_; }
    bool exitEnabled() const { return true; }  // Exit asks during a run
    bool listsEnabled() const { return !running_; }
    bool rawFileListEnabled() const { return convertMode_ && !running_; }
    bool rawFileListUsable() const { return convertMode_; }  // its colour
    bool setupPanelEnabled() const { return !running_; }
    bool ratingButtonVisible() const;
    bool ratingButtonEnabled() const { return ratingButtonEnabled_ && !running_; }
    bool ratingPathVisible() const;
    bool ratingPathEnabled() const { return !running_; }
    const std::string& ratingCurvePath() const { return ratingCurvePath_; }
    // Frame3, with the decoder's programmer problems and the last-record stamps: shown with
    // the setup panel.
    bool programmerPanelVisible() const {
        return programmerPanel_ && layout_ == WindowLayout::RawFile;
    }
    const std::vector<std::string>& programmerProblems() const { return programmerProblems_; }
    const std::vector<std::string>& lastRecords() const { return lastRecords_; }
    bool lastRecordListVisible() const { return settings_.ProgrammerLevel == 1; }
    bool rawDataButtonVisible() const;
    bool takeBackEnabled() const { return !currentRawFile_.empty() && !running_; }
    bool rawDataButtonEnabled() const { return rawDataButton_ && !running_; }
    WindowLayout layout() const { return layout_; }
    bool running() const { return running_; }
    bool closeAfterRun() const { return closeAfterRun_; }

    const ReadingsPageModel& page() const { return page_; }
    bool pageControlsVisible() const { return pageControls_; }
    bool pageHeaderVisible() const { return pageHeader_; }
    bool pageEnabled() const { return !running_; }

    const std::string& currentStation() const { return currentStation_; }
    int currentYear() const { return currentYear_; }
    const std::string& currentRawFile() const { return currentRawFile_; }
    const std::string& processedFilePath() const { return processedFilePath_; }
    const std::vector<std::string>& plotFiles() const { return plotFiles_; }
    const std::string& runFileLabel() const { return runFileLabel_; }       // Text_LdatAdi
    const std::vector<std::string>& problems() const { return problems_; }  // ListOnemliHatalar
    bool problemsVisible() const { return problemsVisible_; }
    // Form6's lists: List2, the raw files the last run opened and the monthly extremes;
    // List5, the daily extremes.
    const std::vector<std::string>& controlMonths() const { return controlMonths_; }
    const std::vector<std::string>& controlDays() const { return controlDays_; }
    // Whether the window that follows (settings.TargetWindow) opens when the window closes.
    bool opensNextWindow() const;

  private:
    using Step = std::function<WorkflowEffects()>;
    // Runs `step` now, or asks first when it would drop unsaved corrections.
    WorkflowEffects Guarded(Step step);
    void DiscoverStations();
    void ListStation(int row);
    void DiscoverYears(const std::vector<std::string>& rawFiles);
    void FillYearList(const std::vector<std::string>& rawFiles);
    void PrepareAction();
    void Collapse();
    void ClearPage();
    WorkflowEffects PressRawFile(int row);
    std::string SelectedYearText() const;
    WorkflowEffects StartSingleFileCheck();
    WorkflowEffects StartConversion(int year, const std::string& station);
    WorkflowEffects DoExit();
    WorkflowEffects LoadPage(const WalkedRawFiles& walk, bool withDischarge);
    std::string ReadRatingCurve(const std::string& rawFile) const;

    ProgramSettings& settings_;
    SelectionPurpose purpose_;
    RunFiles runFiles_;
    ReadingsPageModel page_;

    std::vector<std::string> stations_;
    std::vector<std::string> rawFiles_;
    std::vector<WaterYearEntry> years_;
    std::vector<std::string> yearProblems_;
    int stationRow_ = -1;
    int yearRow_ = -1;
    int rawFileRow_ = -1;
    std::string stationTitle_;
    std::string processedFileLabel_;

    ActionCaption action_ = ActionCaption::None;
    bool actionEnabled_ = false;
    bool convertMode_ = true;
    bool singleFileMode_ = false;
    bool ratingButtonEnabled_ = false;
    bool ratingPathShown_ = false;
    bool programmerPanel_ = false;
    bool rawDataButton_ = false;
    bool pageControls_ = false;
    bool pageHeader_ = true;
    WindowLayout layout_ = WindowLayout::Collapsed;
    bool running_ = false;
    bool closeAfterRun_ = false;
    bool closing_ = false;
    bool exited_ = false;
    bool mayClose_ = false;    // the questions of closing are answered
    bool closeAsked_ = false;  // the question open was asked by closing

    std::string listedStation_;  // whose raw files and years the lists show
    std::string currentStation_;
    int currentYear_ = 0;
    std::string currentRawFile_;
    std::string checkedRawFile_;  // of the single-file check running or run last
    std::string processedFilePath_;
    std::string ratingCurvePath_;
    std::vector<std::string> plotFiles_;
    std::string runFileLabel_;
    std::vector<std::string> problems_;
    bool problemsVisible_ = false;
    // The raw file shown last and the water years its decoding covered.
    std::string shownFile_;
    int shownFirstYear_ = 0;
    int shownLastYear_ = 0;
    std::vector<std::string> programmerProblems_;
    std::vector<std::string> lastRecords_;
    std::vector<std::string> controlMonths_;
    std::vector<std::string> controlDays_;

    Step pending_;  // what a Yes to the question goes on with
    std::optional<Question> asked_;
};

}  // namespace kovu3
