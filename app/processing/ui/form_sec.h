#pragma once
// The station and water-year selection window, where the operators spend their day: the
// stations of the data folder, the raw files of a station in merge order, the water years
// they cover (marked when converted), the setup panel of a raw file, the readings page of
// the last run, and the action button that turns the menu's work command into work:
// converting a station-year, making a table, adding to the plot list, exporting to Flumo,
// or checking one raw file. What the window does is decided by SelectionWorkflow; the window
// shows its state and forwards the operator's events. Windows of other subsystems (the rating-curve
// choice, the plot list, the report and graph windows) and the Flumo export are asked for by
// signals; the main window serves them.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "processing/selection_workflow.h"
#include "shell/program_settings.h"
#include "shell/ui/ui_support.h"

namespace kovu3 {

class BackgroundRun;
class FolderTree;
class Form6;
class ReadingsPage;
class SetupPanelFrame;

class FormSec final : public MdiForm {
    Q_OBJECT
  public:
    // `launcher` starts the viewers of the control form.
    FormSec(ProgramSettings& settings, const QString& title, Launcher launcher,
            QWidget* parent = nullptr);
    ~FormSec() override;

    void activated() override;

    // The decisions of this window; the window shows its state and forwards events to it.
    const SelectionWorkflow& workflow() const { return flow_; }
    SelectionPurpose purpose() const { return flow_.purpose(); }
    bool running() const;
    // The processed file chosen for the window that follows; empty when none.
    const std::string& processedFilePath() const { return flow_.processedFilePath(); }
    const std::string& ratingCurvePath() const { return flow_.ratingCurvePath(); }
    const std::string& currentRawFile() const { return flow_.currentRawFile(); }

    // What the operator's mouse does, for scripts and tests: each runs what a click (a
    // press and its release) or the keys run.
    void ChooseDataFolder(const QString& folder);  // a folder of Dir1
    void ChooseStation(int row);                   // ListIst
    void ChooseYear(int row);                      // ListSuYili
    void ChooseRawFile(int row);                   // ListOrjDos
    void CheckRawFile(int row);                    // double click on ListOrjDos
    void Act();                                    // CmdTamam

    // Answers to the requests below.
    void SetRatingCurve(const QString& path);  // the curve chosen for the current raw file
    void ShowExportResult(const QString& error, const QString& message);
    // The completeness report (or why there is none) under the control form's lists.
    void ShowCompletenessReport(const QString& text);
    void PlotListPathChanged(const QString& processedFile);
    void PlotListDrawn(const QStringList& processedFiles);
    void PlotListClosed();
    // The plot list converts a station-year it lacks with this window's run and progress
    // bars; `done` follows once the run has ended.
    void ConvertForPlotList(const QString& processedFileName, std::function<void()> done);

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
    // A conversion wrote this processed file; answered by ShowCompletenessReport.
    void completenessReportRequested(const QString& processedFile);
    // The processed file is to be exported to Flumo; answered by ShowExportResult.
    void flumoExportRequested(const QString& processedFile);
    // The window closes on a chosen station-year: the window of the work command (`target`,
    // the TargetWindow of the settings) is to open on it.
    void nextWindowRequested(const QString& target, const QString& processedFile,
                             const QString& ratingCurve, const QStringList& plotFiles,
                             const QString& loggerType);
    // Exit closes the report window the work command opened, too.
    void reportWindowCloseRequested();
    // The window closes; the plot list beside it closes too.
    void closing();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // form_sec_layout.cpp: the controls and how the state shows on them
    void BuildWindow(const QString& title);
    void ShowState();
    void ShowLists();
    void ShowLayout();
    void FitWindow();
    void EnableMainMenus(bool enabled);

    // form_sec.cpp: events and their effects
    void Apply(const WorkflowEffects& effects);
    void Ask(Question question, const std::string& subject);
    void ShowRawFile(const std::string& rawFile);
    void ChooseLine(int row);
    void TypeValue(const QString& text);
    std::vector<std::string> ListedRawFiles() const;
    void Beep();

    // form_sec_action.cpp: runs on the worker thread
    void RunConversion(ConversionRequest request, std::function<void()> plotListDone = {});
    void RunSingleFileCheck(const std::string& rawFile);
    void SetRunning(bool running, bool bothBars);
    void ShowProgress(uint64_t done, uint64_t expected);
    void RequestNextWindow();
    std::string ReadingsLogPath() const;
    std::string RawCopyPath() const;

    ProgramSettings& settings_;
    Launcher launcher_;
    SelectionWorkflow flow_;
    bool askingToClose_ = false;
    uint64_t fileStart_ = 0;   // where the raw file being walked starts in the run's count
    uint64_t fileLength_ = 0;  // and its length, for the second bar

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
    QPushButton* restoreOriginalButton_;       // CmdOrjinal: the raw file back to its original
    QPushButton* undoLastSaveButton_;          // CmdGeriAl: its last save taken back
    ReadingsPage* readingsPage_;               // Frame4
    Form6* controlForm_;
    BackgroundRun* run_;
};

}  // namespace kovu3
