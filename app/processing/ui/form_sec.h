#pragma once
// The station and water-year selection window, where the operators spend their day: the
// stations of the data folder, the raw files of a station in merge order, the water years
// they cover (marked when converted), the setup panel of a raw file, the readings page of
// the last run, and the action button that turns the menu's work command into work:
// converting a station-year, making a table, adding to the plot list, exporting to Flumo,
// or checking one raw file. Windows of other subsystems (the rating-curve choice, the plot
// list, the report and graph windows) and the Flumo export are asked for by signals; the
// main window serves them.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "processing/selection_purpose.h"
#include "processing/water_years.h"
#include "shell/program_settings.h"
#include "shell/ui/ui_support.h"

namespace kovu3 {

class BackgroundRun;
class FolderTree;
class Form6;
class ReadingsPage;
class SetupPanelFrame;
struct ConversionResult;
struct RawFileResult;
struct SingleFileCheckResult;

class FormSec final : public MdiForm {
    Q_OBJECT
  public:
    // `launcher` starts the viewers of the control form.
    FormSec(ProgramSettings& settings, const QString& title, Launcher launcher,
            QWidget* parent = nullptr);
    ~FormSec() override;

    void activated() override;

    SelectionPurpose purpose() const { return purpose_; }
    bool running() const;
    // The processed file chosen for the window that follows; empty when none.
    const std::string& processedFilePath() const { return processedFilePath_; }
    const std::string& ratingCurvePath() const { return ratingCurvePath_; }
    const std::string& currentRawFile() const { return currentRawFile_; }

    // What the operator's mouse does, for scripts and tests: each runs the handlers a
    // press, a click and a release run, in that order.
    void ChooseDataFolder(const QString& folder);  // a folder of Dir1
    void ChooseStation(int row);                   // ListIst
    void ChooseYear(int row);                      // ListSuYili
    void ChooseRawFile(int row);                   // ListOrjDos
    void CheckRawFile(int row);                    // double click on ListOrjDos
    void Act();                                    // CmdTamam

    // Answers to the requests below.
    void SetRatingCurve(const QString& path);  // the curve chosen for the current raw file
    void ShowExportResult(const QString& error, const QString& message);
    void PlotListPathChanged(const QString& processedFile);
    void PlotListDrawn(const QStringList& processedFiles);
    void PlotListClosed();

  signals:
    void beeped();
    // A conversion or a single-file check has ended and its result is shown.
    void runFinished();

    // Requests for what is not this window's to do.
    // The rating curve of the raw file is to be chosen; answered by SetRatingCurve.
    void ratingCurveRequested(const QString& rawFile);
    // The plot list is to be shown beside this window (opened when missing); its changes
    // come back by the PlotList* calls.
    void plotListRequested();
    // The station-year goes to the plot list, opened when missing.
    void plotListEntryRequested(const QString& processedFileName, int stationRow, int yearRow);
    // The processed file is to be exported to Flumo; answered by ShowExportResult.
    void flumoExportRequested(const QString& processedFile);
    // The window closes on a chosen station-year: the window of the work command (`target`,
    // the TargetWindow of the settings) is to open on it.
    void nextWindowRequested(const QString& target, const QString& processedFile,
                             const QString& ratingCurve, const QStringList& plotFiles,
                             const QString& loggerType);
    // The window closes; the plot list beside it closes too.
    void closing();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // form_sec_layout.cpp
    void BuildWindow(const QString& title);
    void Collapse();
    void Expand();
    void ReadingsLayout();
    void FitWindow();
    void RefreshColours();
    void ShowTurkishOnlyControls();
    void EnableMainMenus(bool enabled);

    // form_sec.cpp: the lists
    void DiscoverStations();
    void StationPressed();
    void StationClicked();
    void DiscoverYears(const std::vector<std::string>& rawFiles);
    void FillYearList(const std::vector<std::string>& rawFiles);
    void YearClicked();
    void PrepareAction();
    void DeleteYear();
    void RawFilePressed();
    void RawFileClicked();
    void DeleteRawFile();
    void ShowRawFileProblems(const RawFileResult& result);
    void RatingPathDeleted();
    void ShowControlForm();
    void RawFilesCorrected();
    std::vector<std::string> ListedRawFiles() const;
    std::string SelectedStation() const;
    QString SelectedYearText() const;
    void Beep();

    // form_sec_action.cpp: the action button and its runs
    enum class Action { None, Convert, DataControl, Start, Add };
    void SetAction(Action action);
    void RunConversion(int waterYear, const std::string& station);
    void ConversionDone(ConversionResult result);
    void RunSingleFileCheck();
    void SingleFileCheckDone(SingleFileCheckResult result, int stationRow,
                             const std::string& rawFile);
    void SetRunning(bool running);
    void ShowProgress(uint64_t done, uint64_t expected, const std::vector<uint64_t>& files);
    void ExportChosenYear();
    void AddToPlotList();
    void RequestNextWindow();
    void WriteDataDirectory();
    std::string ReadingsLogPath() const;
    std::string RawCopyPath() const;

    ProgramSettings& settings_;
    Launcher launcher_;
    SelectionPurpose purpose_;
    Action action_ = Action::None;
    bool convertMode_ = true;
    bool singleFileMode_ = false;
    bool closedByExit_ = false;
    bool closing_ = false;
    bool yearNeedsConversion_ = false;
    std::string listedStation_;  // whose raw files and years the lists show
    std::string currentStation_;
    int currentYear_ = 0;
    std::string currentRawFile_;
    std::string processedFilePath_;
    std::string ratingCurvePath_;
    std::vector<std::string> plotFiles_;  // handed over by the plot list's drawing

    // The controls; the names after them are their objectNames.
    QWidget* leftColumn_;                      // the selection lists and buttons
    QGroupBox* folderPanel_;                   // Frame1
    FolderTree* folderTree_;                   // Dir1
    QGroupBox* stationPanel_;                  // Frame5
    QListWidget* stationList_;                 // ListIst
    QLabel* stationCountLabel_;                // Label1
    QLineEdit* stationCountBox_;               // Text1
    QGroupBox* yearPanel_;                     // Frame7
    QListWidget* yearList_;                    // ListSuYili
    QLabel* processedFileLabel_;               // Label7: the chosen year's file
    QGroupBox* rawFilePanel_;                  // Frame8
    QListWidget* rawFileList_;                 // ListOrjDos
    QLabel* rawFileCountLabel_;                // Label2
    QLineEdit* rawFileCountBox_;               // Text2
    QPushButton* ratingCurveButton_;           // Command2
    QLineEdit* ratingCurvePathBox_;            // Text7
    QPushButton* actionButton_;                // CmdTamam
    QPushButton* resultsButton_;               // Command3: the control form
    QPushButton* exitButton_;                  // CmdVazgec
    QProgressBar* runProgress_;                // ProgressBar1
    QProgressBar* fileProgress_;               // ProgressBar2
    QLabel* runFileLabel_;                     // Text_LdatAdi: the file being run
    QListWidget* importantProblemList_;        // ListOnemliHatalar
    SetupPanelFrame* setupPanel_;              // Frame2
    QGroupBox* programmerPanel_;               // Frame3
    QListWidget* programmerProblemList_;       // Listhata
    QListWidget* lastRecordList_;              // ListSonTarih
    QPushButton* closeProgrammerPanelButton_;  // Command1
    ReadingsPage* readingsPage_;               // Frame4
    Form6* controlForm_;
    BackgroundRun* run_;
};

}  // namespace kovu3
