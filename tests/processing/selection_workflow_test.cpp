// The selection window's decisions without the window: the action button by purpose, the
// question before unsaved corrections go, nothing changing under a run, the programmer
// panel, and what a finished run leaves.

#include "processing/selection_workflow.h"

#include <gtest/gtest.h>

#include <functional>

#include "loggersim/raw_file_writer.h"
#include "processing/raw_data_corrections.h"
#include "processing/station_files.h"
#include "shell/profile_file.h"
#include "support/test_folder.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

class SelectionWorkflowTest : public ::testing::Test {
  protected:
    // The fixture builds one layout for every test. The program folder holds Kovu3.ini, whose
    // DataDirectory points at the veri folder. veri holds two raw files of station 12345678:
    // first_ runs from 1 to 4 October 2003 and second_ from 5 to 8 October 2003, and the tests
    // list both under water year 2004.
    SelectionWorkflowTest() : river_(sim::HydrographParams{}) {
        settings_.layout.root = folder_ / "root";
        fs::create_directories(settings_.layout.root);
        fs::create_directories(folder_ / "veri");
        // The trailing slash matters because IniPath is built by plain concatenation onto
        // ProgramFolder. AnotherDataFolderClearsThePage expects the same trailing slash on
        // DataDirectory.
        settings_.ProgramFolder = (folder_ / "program").string() + "/";
        fs::create_directories(settings_.ProgramFolder);
        settings_.IniPath = settings_.ProgramFolder + "Kovu3.ini";
        ProfileFile ini = ProfileFile::Load(settings_.IniPath);
        ini.Set("Genel", "DataDirectory", Data().string() + "/");
        // Save returns an error text that is empty on success; EXPECT_EQ only reports a failure
        // and lets the fixture go on.
        EXPECT_EQ(ini.Save(settings_.IniPath), "");
        settings_.SetLanguage(Language::Turkish);
        ApplyLanguage(settings_.texts, Language::Turkish);
        ApplyCalendar(settings_.calendar, Language::Turkish);
        settings_.SetExtremesPolicy(3);
        first_ = Raw(1, {1, 10, 2003}, {4, 10, 2003});
        second_ = Raw(2, {5, 10, 2003}, {8, 10, 2003});
    }

    fs::path Data() const { return folder_ / "veri"; }

    // Writes one simulated logger file into veri and returns the name its recipe gives it. Every
    // file draws its readings from the fixture's single river_ hydrograph. The station defaults to
    // 12345678, which the window lists as 123-45678.
    std::string Raw(int order, DateParts from, DateParts until, const char* station = "12345678") {
        sim::LoggerFileRecipe recipe;
        recipe.stationId = station;
        recipe.order = order;
        recipe.setup = {from, 0};
        recipe.readingsUntil = {until, 1440};
        const std::string name = sim::RawFileName(recipe);
        folder_.Write("veri/" + name, sim::MakeRawFile(recipe, river_));
        return name;
    }

    // A window of that purpose, loaded and activated, with station 123-45678 listed.
    SelectionWorkflow& Open(SelectionPurpose purpose = SelectionPurpose::ControlAndMerge) {
        // Each call replaces flow_ and so destroys the previous workflow, so a reference from an
        // earlier call must not outlive the next call. Loops over cases rely on this to start
        // every case from a fresh window. The run's file is List3.sil in the test folder.
        flow_ = std::make_unique<SelectionWorkflow>(
            settings_, purpose, SelectionWorkflow::RunFiles{(folder_ / "List3.sil").string(), {}});
        EXPECT_EQ(flow_->Load().message, "");
        flow_->Activate();
        EXPECT_EQ(flow_->stations(), std::vector<std::string>{"123-45678"});
        flow_->ChooseStation(0);
        return *flow_;
    }

    // Runs what an event started, as the worker thread would, and hands the result back.
    WorkflowEffects Finish(const WorkflowEffects& started) {
        // Runs on the test thread what a worker would run in the background. A conversion is
        // looked at before a single-file check. The result goes back through the matching
        // ...Finished call, which ends the workflow's run.
        if (started.conversion)
            return flow_->ConversionFinished(ConvertStationYear(*started.conversion, settings_));
        if (started.singleFileCheck)
            return flow_->SingleFileCheckFinished(
                CheckSingleFile(*started.singleFileCheck, folder_ / "List3.sil", {}, settings_));
        // Effects carrying neither request mean the event under test started nothing, so the test
        // fails here instead of waiting.
        ADD_FAILURE() << "nothing was started";
        return {};
    }

    // Checks the first raw file (the action button says "Data Kontrol" afterwards) and types
    // a correction on the readings page.
    void CheckAndCorrect() {
        // ASSERT inside this helper only returns from the helper, so a caller goes on after a
        // failure here and its own expectations then fail in turn.
        SelectionWorkflow& flow = Open();
        flow.ChooseRawFile(0);
        Finish(flow.PressAction());
        ASSERT_EQ(flow.actionCaption(), ActionCaption::DataControl);
        ASSERT_TRUE(flow.page().loaded());
        ASSERT_TRUE(flow.ChooseLine(0).editable);
        ASSERT_TRUE(flow.TypeValue("123"));
        ASSERT_TRUE(flow.page().hasUnsavedCorrections());
    }

    // settings_ is the one ProgramSettings that every workflow and every synchronous run in Finish
    // reads. A change made to it after Open, such as the language in
    // WhatAPressOfTheActionButtonLeadsTo, is seen by the open window.
    sim::Hydrograph river_;
    test::TestFolder folder_;
    ProgramSettings settings_;
    std::string first_, second_;
    // flow_ owns the window under test. Tests reach it through flow_ after helpers such as
    // CheckAndCorrect that open it themselves.
    std::unique_ptr<SelectionWorkflow> flow_;
};

TEST_F(SelectionWorkflowTest, ListsStationFilesAndYearsWithTheConvertedMark) {
    // The processed name is S, then the water year, then the station with its dash, then .txt.
    // Writing it before Open is what makes the listing add the converted mark to 2004.
    folder_.Write("veri/S2004123-45678.txt", "converted");
    SelectionWorkflow& flow = Open();
    EXPECT_EQ(flow.rawFiles(), (std::vector<std::string>{first_, second_}));
    EXPECT_EQ(flow.yearTexts(), std::vector<std::string>{"2004 Dönüşmüş"});
    EXPECT_EQ(flow.actionCaption(), ActionCaption::None);
    EXPECT_FALSE(flow.actionEnabled());
    flow.ChooseYear(0);
    EXPECT_EQ(flow.processedFileLabel(), "S2004123-45678.txt");
    // Choosing a year keeps the window collapsed. A raw-file choice is what switches it to the
    // RawFile layout, as TheSingleFileCheckTakesStationAndYearFromTheFile shows.
    EXPECT_EQ(flow.layout(), WindowLayout::Collapsed);
}

TEST_F(SelectionWorkflowTest, ActionButtonByPurpose) {
    struct Case {
        SelectionPurpose purpose;
        ActionCaption caption;
        bool rawFileList;  // usable in this purpose
    };
    const Case cases[] = {
        {SelectionPurpose::ControlAndMerge, ActionCaption::Convert, true},
        {SelectionPurpose::LevelTable, ActionCaption::Start, false},
        {SelectionPurpose::LevelDischargeTable, ActionCaption::Start, false},
        {SelectionPurpose::Graph, ActionCaption::Add, false},
        {SelectionPurpose::Export, ActionCaption::Start, false},
    };
    // Each case opens a fresh window of its purpose and chooses year 0, the only year listed,
    // 2004.
    for (const Case& c : cases) {
        SelectionWorkflow& flow = Open(c.purpose);
        flow.ChooseYear(0);
        // The purpose is streamed as a number so a failing case can be told apart from the others.
        EXPECT_EQ(flow.actionCaption(), c.caption) << int(c.purpose);
        EXPECT_TRUE(flow.actionEnabled()) << int(c.purpose);
        EXPECT_EQ(flow.rawFileListUsable(), c.rawFileList) << int(c.purpose);
    }
}

TEST_F(SelectionWorkflowTest, WhatAPressOfTheActionButtonLeadsTo) {
    enum class Leads { Beep, CalendarMessage, Conversion, Close, PlotList, Export };
    struct Case {
        const char* name;
        SelectionPurpose purpose;
        bool converted;  // the year's processed file exists
        Language language;
        Leads leads;
    };
    const Case cases[] = {
        {"convert a new year", SelectionPurpose::ControlAndMerge, false, Language::Turkish,
         Leads::Conversion},
        {"convert a converted year", SelectionPurpose::ControlAndMerge, true, Language::Turkish,
         Leads::Beep},
        {"convert whatever the calendar", SelectionPurpose::ControlAndMerge, false, Language::Farsi,
         Leads::Conversion},
        {"table converts first", SelectionPurpose::LevelTable, false, Language::Turkish,
         Leads::Conversion},
        {"table of a converted year", SelectionPurpose::LevelTable, true, Language::English,
         Leads::Close},
        {"table in the other calendar", SelectionPurpose::LevelTable, true, Language::Farsi,
         Leads::CalendarMessage},
        {"discharge table", SelectionPurpose::LevelDischargeTable, true, Language::Turkish,
         Leads::Close},
        {"graph adds", SelectionPurpose::Graph, false, Language::Turkish, Leads::PlotList},
        {"graph in the other calendar", SelectionPurpose::Graph, false, Language::Farsi,
         Leads::CalendarMessage},
        {"export", SelectionPurpose::Export, true, Language::Turkish, Leads::Export},
    };
    // Each case starts with the processed file removed, ignoring the error if it is absent, and
    // writes it again only for converted cases. A conversion case that runs Finish also writes the
    // file, which is why the removal comes first.
    for (const Case& c : cases) {
        std::error_code ec;
        fs::remove(Data() / "S2004123-45678.txt", ec);
        if (c.converted) folder_.Write("veri/S2004123-45678.txt", "converted");
        // Open runs under Turkish and the language is switched only afterwards, so the press sees
        // years of one calendar under another. Farsi then gives the calendar message for tables
        // and graphs but still converts for ControlAndMerge. English closes like Turkish.
        settings_.SetLanguage(Language::Turkish);  // the years are Gregorian
        SelectionWorkflow& flow = Open(c.purpose);
        settings_.SetLanguage(c.language);
        flow.ChooseYear(0);
        const WorkflowEffects effects = flow.PressAction();
        switch (c.leads) {
            case Leads::Beep:
                EXPECT_TRUE(effects.beep && !effects.conversion) << c.name;
                break;
            case Leads::CalendarMessage:
                // The calendar message is recognised by a word of its Turkish text, and neither a
                // close nor a plot-list entry may come with it.
                EXPECT_NE(effects.message.find("uyuşmuyor"), std::string::npos) << c.name;
                EXPECT_FALSE(effects.closeWindow || effects.plotListEntry) << c.name;
                break;
            case Leads::Conversion:
                ASSERT_TRUE(effects.conversion) << c.name;
                EXPECT_EQ(effects.conversion->waterYear, 2004) << c.name;
                // The conversion takes every raw file listed for the station, here first_ and
                // second_.
                EXPECT_EQ(effects.conversion->rawFiles, flow.rawFiles()) << c.name;
                EXPECT_TRUE(flow.running()) << c.name;
                // Finish ends the run; the processed file it writes is removed at the top of the
                // next case.
                Finish(effects);
                break;
            case Leads::Close:
                EXPECT_TRUE(effects.closeWindow) << c.name;
                EXPECT_TRUE(flow.opensNextWindow()) << c.name;
                break;
            case Leads::PlotList:
                ASSERT_TRUE(effects.plotListEntry) << c.name;
                EXPECT_EQ(effects.plotListEntry->processedFileName, "S2004123-45678.txt");
                EXPECT_EQ(effects.plotListEntry->stationRow, 0);
                EXPECT_EQ(effects.plotListEntry->yearRow, 0);
                break;
            case Leads::Export:
                EXPECT_EQ(effects.flumoExport, (Data() / "S2004123-45678.txt").string()) << c.name;
                EXPECT_FALSE(effects.closeWindow) << c.name;
                break;
        }
    }
}

// The purpose is LevelTable and 2004 has no processed file, so the press starts a conversion. Its
// end both closes the window and marks 2004 converted in the year list.
TEST_F(SelectionWorkflowTest, ATableConversionClosesTheWindowOnceWritten) {
    settings_.TargetWindow = "Form1";
    SelectionWorkflow& flow = Open(SelectionPurpose::LevelTable);
    flow.ChooseYear(0);
    const WorkflowEffects done = Finish(flow.PressAction());
    EXPECT_TRUE(done.closeWindow);
    EXPECT_FALSE(done.completenessReport);  // nothing stays open to show it
    EXPECT_TRUE(flow.opensNextWindow());
    EXPECT_EQ(flow.processedFilePath(), (Data() / "S2004123-45678.txt").string());
    EXPECT_EQ(flow.yearTexts(), std::vector<std::string>{"2004 Dönüşmüş"});
}

TEST_F(SelectionWorkflowTest, AConversionThatWroteAFileAsksForItsCompletenessReport) {
    SelectionWorkflow& flow = Open();
    flow.ChooseYear(0);
    const WorkflowEffects done = Finish(flow.PressAction());
    // A ControlAndMerge run keeps the window open and names the written file for the completeness
    // report.
    EXPECT_FALSE(done.closeWindow);
    EXPECT_EQ(done.completenessReport, (Data() / "S2004123-45678.txt").string());

    // A run that wrote nothing asks for none: the lists of the control form stand alone.
    fs::remove(Data() / "S2004123-45678.txt");
    // Overwriting second_ with bytes that are not a raw file makes the whole station-year fail.
    // The run reports a message and writes no processed file, though first_ is still good.
    folder_.Write("veri/" + second_, "not a raw file");
    SelectionWorkflow& again = Open();
    again.ChooseYear(0);
    const WorkflowEffects failed = Finish(again.PressAction());
    EXPECT_FALSE(failed.message.empty());
    EXPECT_FALSE(failed.completenessReport);
    EXPECT_FALSE(fs::exists(Data() / "S2004123-45678.txt"));
}

TEST_F(SelectionWorkflowTest, TheSingleFileCheckTakesStationAndYearFromTheFile) {
    SelectionWorkflow& flow = Open();
    const WorkflowEffects chosen = flow.ChooseRawFile(1);
    EXPECT_EQ(chosen.showRawFile, second_);
    EXPECT_EQ(flow.actionCaption(), ActionCaption::DataControl);
    EXPECT_EQ(flow.layout(), WindowLayout::RawFile);
    // The raw-file choice clears the year choice, so the check must take the water year from the
    // file itself.
    EXPECT_EQ(flow.yearRow(), -1);
    const WorkflowEffects started = flow.PressAction();
    EXPECT_EQ(started.singleFileCheck, second_);
    // The check's end shows the same file again, and the processed path is that of the file's
    // water year, 2004, though no year was chosen. controlMonths holds this file alone.
    const WorkflowEffects done = Finish(started);
    EXPECT_EQ(done.showRawFile, second_);  // chosen again with its setup panel
    EXPECT_EQ(flow.rawFileRow(), 1);
    EXPECT_EQ(flow.processedFilePath(), (Data() / "S2004123-45678.txt").string());
    EXPECT_EQ(flow.controlMonths(), std::vector<std::string>{second_});
    EXPECT_TRUE(flow.page().loaded());
    EXPECT_FALSE(flow.page().walk().files.empty());
}

TEST_F(SelectionWorkflowTest, UnsavedCorrectionsAreNeverDroppedWithoutTheQuestion) {
    struct Case {
        const char* name;
        std::function<WorkflowEffects(SelectionWorkflow&)> event;
    };
    const Case cases[] = {
        {"another station", [](SelectionWorkflow& f) { return f.ChooseStation(0); }},
        {"another year", [](SelectionWorkflow& f) { return f.ChooseYear(0); }},
        {"another raw file", [](SelectionWorkflow& f) { return f.ChooseRawFile(0); }},
        {"another folder",
         [this](SelectionWorkflow& f) { return f.ChooseDataFolder(Data().string()); }},
        {"a single-file check", [](SelectionWorkflow& f) { return f.DoubleClickRawFile(0); }},
        {"the action button", [](SelectionWorkflow& f) { return f.PressAction(); }},
        {"Delete in the rating-curve box",
         [](SelectionWorkflow& f) { return f.DeleteRatingCurvePath(); }},
        {"the rating-curve choice", [](SelectionWorkflow& f) { return f.RequestRatingCurve(); }},
        {"Delete on a year", [](SelectionWorkflow& f) { return f.DeleteYear(0); }},
        {"Exit", [](SelectionWorkflow& f) { return f.Exit(); }},
        {"closing",
         [](SelectionWorkflow& f) {
             WorkflowEffects effects;
             // MayClose answers through its out-parameter; false means the window stays and the
             // question is in effects.
             EXPECT_FALSE(f.MayClose(effects));
             return effects;
         }},
    };
    // Each case rebuilds the checked-and-corrected window and fires one event that would lose the
    // page. It expects the discard question with a beep, and no run or close.
    for (const Case& c : cases) {
        CheckAndCorrect();
        SelectionWorkflow& flow = *flow_;
        const std::vector<std::string> page = flow.page().lines();
        const WindowLayout layout = flow.layout();
        // The page lines and layout are kept before the event so that the No answer can be
        // compared with them.
        const WorkflowEffects asked = c.event(flow);
        EXPECT_EQ(asked.question, Question::DiscardCorrections) << c.name;
        EXPECT_TRUE(asked.beep) << c.name;
        EXPECT_FALSE(asked.conversion || asked.singleFileCheck || asked.closeWindow) << c.name;
        // No: the page, its edits and the window stay as they were.
        EXPECT_FALSE(flow.Answer(false).closeWindow) << c.name;
        // No drops the pending event. The event is fired a second time below only so that
        // Answer(true) has something to carry on with.
        EXPECT_EQ(flow.page().lines(), page) << c.name;
        EXPECT_TRUE(flow.page().hasUnsavedCorrections()) << c.name;
        EXPECT_EQ(flow.layout(), layout) << c.name;
        // Yes: the event goes on without the corrections.
        c.event(flow);
        // Yes lets the event go on. The corrections are gone whichever event it was, Exit and
        // closing included.
        flow.Answer(true);
        EXPECT_FALSE(flow.page().hasUnsavedCorrections()) << c.name;
    }
}

TEST_F(SelectionWorkflowTest, PagingAsksWithUnsavedCorrectionsOnly) {
    // A page size of 100 splits the single-file check's page over more than one page.
    settings_.ListPageSize = 100;
    CheckAndCorrect();
    SelectionWorkflow& flow = *flow_;
    ASSERT_GT(flow.page().pageCount(), 1);
    EXPECT_TRUE(flow.PreviousPage().beep);  // before the first page
    EXPECT_EQ(flow.NextPage().question, Question::DiscardCorrections);
    // The page stays at 1 while the question waits. Only Yes moves it to 2, and Answer then raises
    // no further question.
    EXPECT_EQ(flow.page().page(), 1);
    EXPECT_EQ(flow.Answer(true).question, std::nullopt);
    EXPECT_EQ(flow.page().page(), 2);
    EXPECT_EQ(flow.PreviousPage().question, std::nullopt);  // nothing typed on page 2
    EXPECT_EQ(flow.page().page(), 1);
}

TEST_F(SelectionWorkflowTest, NothingChangesUnderARunningConversion) {
    SelectionWorkflow& flow = Open();
    flow.ChooseYear(0);
    const WorkflowEffects started = flow.PressAction();
    ASSERT_TRUE(started.conversion);
    // While the conversion runs, every control that could change the station, the raw files or the
    // rating curve is disabled, and the matching events below do nothing.
    EXPECT_FALSE(flow.actionEnabled());
    EXPECT_FALSE(flow.listsEnabled());
    EXPECT_FALSE(flow.ratingButtonEnabled());
    EXPECT_FALSE(flow.ratingPathEnabled());
    EXPECT_FALSE(flow.rawFileListEnabled());
    EXPECT_FALSE(flow.ChooseStation(0).showRawFile);
    EXPECT_FALSE(flow.ChooseRawFile(0).showRawFile);
    EXPECT_FALSE(flow.RequestRatingCurve().openRatingCurveChoice);
    EXPECT_FALSE(flow.PressAction().conversion);
    flow.DeleteYear(0);
    EXPECT_EQ(flow.yearRow(), 0);
    // Exit asks; Yes closes the window as soon as the run has ended.
    EXPECT_EQ(flow.Exit().question, Question::CloseAfterRun);
    // Yes only records the promise to close. The window closes when Finish delivers the result,
    // with closeReportWindow set and no next window opened.
    EXPECT_FALSE(flow.Answer(true).closeWindow);
    EXPECT_TRUE(flow.closeAfterRun());
    const WorkflowEffects ended = Finish(started);
    EXPECT_TRUE(ended.closeWindow);
    EXPECT_TRUE(ended.closeReportWindow);  // Exit leaves the work command altogether
    EXPECT_FALSE(flow.opensNextWindow());
}

TEST_F(SelectionWorkflowTest, ClosingDuringARunAsksAndNoKeepsTheWindow) {
    SelectionWorkflow& flow = Open();
    flow.ChooseYear(0);
    const WorkflowEffects started = flow.PressAction();
    WorkflowEffects asked;
    EXPECT_FALSE(flow.MayClose(asked));
    EXPECT_EQ(asked.question, Question::CloseAfterRun);
    flow.Answer(false);
    // No drops the pending close, so the run's end leaves the window open and a later MayClose
    // succeeds without asking.
    EXPECT_FALSE(Finish(started).closeWindow);
    WorkflowEffects closing;
    EXPECT_TRUE(flow.MayClose(closing));
}

TEST_F(SelectionWorkflowTest, ClosingToldToStaySaysSoAndAPromisedCloseAsksNoMore) {
    struct Case {
        const char* name;
        bool running;  // else: unsaved corrections
        bool yes;
    };
    const Case cases[] = {
        {"corrections, No", false, false},
        {"corrections, Yes", false, true},
        {"run, No", true, false},
        {"run, Yes", true, true},
    };
    // The corrections cases come first. Each running case removes the processed file the previous
    // running case wrote, so that its press starts a conversion instead of only beeping.
    for (const Case& c : cases) {
        WorkflowEffects started;
        if (c.running) {
            std::error_code ec;
            fs::remove(Data() / "S2004123-45678.txt", ec);  // written by the case before
            SelectionWorkflow& flow = Open();
            flow.ChooseYear(0);
            started = flow.PressAction();
            ASSERT_TRUE(started.conversion) << c.name;
        } else {
            CheckAndCorrect();
        }
        SelectionWorkflow& flow = *flow_;
        WorkflowEffects asked;
        EXPECT_FALSE(flow.MayClose(asked)) << c.name;
        EXPECT_TRUE(asked.question) << c.name;
        const WorkflowEffects answered = flow.Answer(c.yes);
        EXPECT_EQ(answered.closeDeclined, !c.yes) << c.name;
        // Yes closes at once only for unsaved corrections, which are simply dropped; under a run
        // the close waits for the run's end.
        EXPECT_EQ(answered.closeWindow, c.yes && !c.running) << c.name;
        if (c.running) {
            // Closing promised after the run asks nothing more meanwhile.
            WorkflowEffects again;
            // After Yes a later close asks nothing and still refuses. After No it asks again, and
            // that second question is answered No, so the run's end must not close the window.
            EXPECT_FALSE(flow.MayClose(again)) << c.name;
            EXPECT_EQ(again.question.has_value(), !c.yes) << c.name;
            if (again.question) flow.Answer(false);
            EXPECT_EQ(Finish(started).closeWindow, c.yes) << c.name;
            WorkflowEffects closing;  // the run has ended: nothing holds the window
            EXPECT_TRUE(flow.MayClose(closing)) << c.name;
        }
    }
}

TEST_F(SelectionWorkflowTest, AQuestionWaitingTakesNoOtherEvent) {
    CheckAndCorrect();
    SelectionWorkflow& flow = *flow_;
    // A double click on another raw file: its first click asks, its second waits.
    EXPECT_EQ(flow.ChooseRawFile(1).question, Question::DiscardCorrections);
    // The braced list calls all four events in order before the loop looks at any result. Each
    // event is swallowed while the first question waits.
    for (const WorkflowEffects& later :
         {flow.DoubleClickRawFile(1), flow.ChooseStation(0), flow.Exit(), flow.PressAction()}) {
        EXPECT_FALSE(later.question);
        EXPECT_FALSE(later.singleFileCheck || later.closeWindow || later.showRawFile);
    }
    WorkflowEffects closing;
    // Even closing neither asks nor succeeds while a question is pending.
    EXPECT_FALSE(flow.MayClose(closing));
    EXPECT_FALSE(closing.question);
    // The first question's answer decides: the raw file is chosen, nothing is checked.
    const WorkflowEffects answered = flow.Answer(true);
    EXPECT_EQ(answered.showRawFile, second_);
    EXPECT_FALSE(answered.singleFileCheck);
    EXPECT_FALSE(flow.running());
}

TEST_F(SelectionWorkflowTest, ASecondSaveOfThePageWritesWhatWasTypedSince) {
    CheckAndCorrect();  // line 0 of the first raw file typed as 123
    SelectionWorkflow& flow = *flow_;
    // SourceOfLogLine gives the raw file and the 1-based byte position of a page line's value,
    // hence the minus one. Six bytes are read because the value is stored zero-padded, so typed
    // 123 becomes 000123.
    auto valueAt = [this](const std::string& line) {
        const std::optional<LogLineSource> source = SourceOfLogLine(line);
        const std::string bytes = folder_.Read("veri/" + source->rawFile);
        return bytes.substr(source->position - 1, 6);
    };
    EXPECT_EQ(flow.SaveCorrections().message, "");
    EXPECT_FALSE(flow.page().hasUnsavedCorrections());
    const std::string first = flow.page().lines()[0];
    EXPECT_EQ(valueAt(first), "000123");
    // Another line, then the first one once more: each save checks against the file as
    // the last save left it.
    struct Case {
        int row;
        const char* typed;
        const char* stored;
    };
    // Row 1 comes first, then row 0 again. The second edit of row 0 must be compared with the
    // 000123 that the first save wrote, not with the value the page was loaded with.
    for (const Case& c : {Case{1, "124", "000124"}, Case{0, "125", "000125"}}) {
        ASSERT_TRUE(flow.ChooseLine(c.row).editable) << c.typed;
        ASSERT_TRUE(flow.TypeValue(c.typed)) << c.typed;
        EXPECT_EQ(flow.SaveCorrections().message, "") << c.typed;
        EXPECT_EQ(valueAt(flow.page().lines()[static_cast<size_t>(c.row)]), c.stored) << c.typed;
    }
    // Row 1 keeps 000124 after row 0's later save, so a save writes only what was typed since the
    // last one.
    EXPECT_EQ(valueAt(flow.page().lines()[1]), "000124");
    // A file that changed under the page is still refused, by name, and keeps its bytes.
    const std::string third = flow.page().lines()[2];
    const size_t position = SourceOfLogLine(third)->position - 1;
    std::string bytes = folder_.Read("veri/" + first_);
    // Changing the stored value behind the page makes the file differ from what the page last saw,
    // so the next save must be refused.
    bytes.replace(position, 6, "003000");
    folder_.Write("veri/" + first_, bytes);
    ASSERT_TRUE(flow.ChooseLine(2).editable);
    ASSERT_TRUE(flow.TypeValue("126"));
    const WorkflowEffects refused = flow.SaveCorrections();
    // The refusal names the raw file, leaves its bytes as the test wrote them, and keeps the typed
    // correction unsaved.
    EXPECT_NE(refused.message.find(first_), std::string::npos) << refused.message;
    EXPECT_EQ(folder_.Read("veri/" + first_), bytes);
    EXPECT_TRUE(flow.page().hasUnsavedCorrections());
}

TEST_F(SelectionWorkflowTest, ThePlotListConvertsAStationYearItLacksAsARunOfTheWindow) {
    SelectionWorkflow& flow = Open(SelectionPurpose::Graph);
    // A name that is not a processed-file name is rejected with a message and starts no run.
    EXPECT_NE(flow.ConvertForPlotList("not a processed file").message, "");
    EXPECT_FALSE(flow.running());

    const WorkflowEffects started = flow.ConvertForPlotList("S2004123-45678.txt");
    ASSERT_TRUE(started.plotListConversion);
    EXPECT_EQ(started.plotListConversion->waterYear, 2004);
    // The water year and the station are both read from the name S2004123-45678.txt.
    EXPECT_EQ(started.plotListConversion->station, "123-45678");
    EXPECT_TRUE(flow.running());
    EXPECT_FALSE(flow.listsEnabled());
    EXPECT_FALSE(flow.ConvertForPlotList("S2004123-45678.txt").plotListConversion);  // one run

    // ConvertStationYear runs here directly, because a plot-list run ends through
    // PlotListConversionFinished rather than through Finish.
    const ConversionResult written = ConvertStationYear(*started.plotListConversion, settings_);
    ASSERT_TRUE(written.written);
    EXPECT_EQ(flow.PlotListConversionFinished(written).message, "");
    EXPECT_FALSE(flow.running());

    // A run that writes nothing says so: the graph will miss that station-year.
    struct Case {
        const char* name;
        ConversionResult result;
        const char* said;
    };
    // A result with a processedFile but neither a written flag nor an error stands for a run that
    // found no readings. The failed case adds one raw file's error text.
    ConversionResult empty;
    empty.processedFile = Data() / "S2005123-45678.txt";
    ConversionResult failed = empty;
    failed.error = "12345678002.03M: Hatali Dosya";
    for (const Case& c : {Case{"no reading", empty, "S2005123-45678.txt: su yılının"},
                          Case{"a raw file failed", failed, "12345678002.03M: Hatali"}}) {
        // Each case starts a run of its own; the previous finish ended the last run, so
        // ConvertForPlotList accepts this one without a message.
        ASSERT_TRUE(flow.ConvertForPlotList("S2005123-45678.txt").message.empty()) << c.name;
        // rfind(said, 0) == 0 checks that the message begins with said. That is the file name for
        // an empty run and the raw file's error for a failed one.
        EXPECT_EQ(flow.PlotListConversionFinished(c.result).message.rfind(c.said, 0), 0u) << c.name;
        EXPECT_FALSE(flow.running()) << c.name;
    }
}

TEST_F(SelectionWorkflowTest, TheProgrammerPanelFollowsTheLevel) {
    struct Case {
        int level;
        bool onRawFile;       // shown once a raw file is chosen
        bool rawDataButton;   // Command8
        bool lastRecordList;  // ListSonTarih
    };
    // Level 0 shows nothing. Level 1 shows the panel with both the raw-data button and the
    // last-record list. Level 2 shows the panel and the button but not the list.
    for (const Case& c :
         {Case{0, false, false, false}, Case{1, true, true, true}, Case{2, true, true, false}}) {
        settings_.ProgrammerLevel = c.level;
        SelectionWorkflow& flow = Open();
        EXPECT_FALSE(flow.programmerPanelVisible()) << c.level;  // collapsed
        flow.ChooseRawFile(0);
        EXPECT_EQ(flow.programmerPanelVisible(), c.onRawFile) << c.level;
        EXPECT_EQ(flow.rawDataButtonVisible(), c.rawDataButton) << c.level;
        EXPECT_EQ(flow.lastRecordListVisible(), c.lastRecordList) << c.level;
        flow.HideProgrammerPanel();
        EXPECT_FALSE(flow.programmerPanelVisible()) << c.level;
    }
}

TEST_F(SelectionWorkflowTest, TheReadingsHeaderFollowsTheCurrentRawFilesRatingCurve) {
    // E12345678.dat, 600 spaces long, is the file later chosen as the raw file's rating curve.
    folder_.Write("veri/E12345678.dat", std::string(600, ' '));
    SelectionWorkflow& flow = Open();
    flow.ChooseYear(0);
    Finish(flow.PressAction());
    EXPECT_FALSE(flow.page().withDischarge());  // no raw file chosen: no curve
    flow.ChooseRawFile(0);
    // Choosing a curve with no unsaved corrections asks nothing. The page header then stays hidden
    // until the page is rebuilt.
    EXPECT_EQ(flow.ChooseRatingCurve((Data() / "E12345678.dat").string()).question, std::nullopt);
    EXPECT_FALSE(flow.pageHeaderVisible());
    Finish(flow.PressAction());  // the single-file check of that raw file
    // The rebuilt page carries discharge because the current raw file now has a curve.
    EXPECT_TRUE(flow.page().withDischarge());
}

TEST_F(SelectionWorkflowTest, ASavedSetupCorrectionDeletesTheProductsOfOldAndNewYears) {
    for (const char* name : {"veri/S2003123-45678.txt", "veri/S2004123-45678.txt",
                             "veri/Q2004123-45678.xlsx", "veri/S2005123-45678.txt"})
        folder_.Write(name, "product");
    SelectionWorkflow& flow = Open();
    // The file covered 2003 when it was shown, and covers 2004 after the save.
    RawFileResult shown = ReadRawFile(first_, settings_);
    // Forcing both water-year fields to 2003 makes the workflow remember the file as covering 2003
    // when it was shown, while the file on disk covers 2004.
    shown.timeBase.WaterYear = shown.timeBase.LastWaterYear = 2003;
    flow.RawFileShown(shown);
    // Saving the setup deletes the products of both years, S and Q alike, and leaves 2005, which
    // neither year covers.
    flow.SetupSaved(first_);
    EXPECT_FALSE(fs::exists(Data() / "S2003123-45678.txt"));
    EXPECT_FALSE(fs::exists(Data() / "S2004123-45678.txt"));
    EXPECT_FALSE(fs::exists(Data() / "Q2004123-45678.xlsx"));
    EXPECT_TRUE(fs::exists(Data() / "S2005123-45678.txt"));
}

TEST_F(SelectionWorkflowTest, AnotherDataFolderClearsThePage) {
    SelectionWorkflow& flow = Open();
    flow.ChooseYear(0);
    Finish(flow.PressAction());
    ASSERT_TRUE(flow.page().loaded());
    test::TestFolder other;
    // A folder with no raw files empties the station list and unloads the page. The new folder is
    // written to settings_ with a trailing slash.
    flow.ChooseDataFolder(other.path().string());
    EXPECT_FALSE(flow.page().loaded());
    EXPECT_TRUE(flow.stations().empty());
    EXPECT_EQ(settings_.DataDirectory, other.path().string() + "/");
}

}  // namespace
}  // namespace kovu3
