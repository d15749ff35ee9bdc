// kovu3-cli level-table, discharge-table, flumo, report and export, run as an operator would
// run them.

#include <gtest/gtest.h>

#include "loggersim/rating_curve_writer.h"
#include "simulated_station_year.h"
#include "support/cli_run.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

// Each test starts from a processed 2004 file built from a read-out covering 1 to 3 October 2003,
// a program folder holding only three of the templates and no configuration, and a rating curve
// stored under a folder with a non-ASCII name.
class ReportCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        year_.AddReadOut({1, 10, 2003}, {3, 10, 2003});
        processed_ = year_.Convert(2004);
        ASSERT_FALSE(processed_.empty());
        // An installed program folder: some templates, no configuration file yet.
        for (const char* name : {"Sablon1.xlsx", "Sablon2.xlsx", "Sablon2_E.xlsx"})
            fs::copy_file(test::BinaryFolder() / name, program_ / name);
        year_.folder().Write("eğri/E12345678.dat", sim::MakeRatingCurve({}));
    }

    // Runs the command line with system_ and program_ as its folders; the installed-program test
    // builds its own places instead.
    test::ProgramRun Cli(const std::string& arguments) {
        return test::RunCli({system_.path(), program_.path(), {}, {}}, arguments);
    }
    std::string Processed() const { return test::ShellQuote(processed_.string()); }

    test::SimulatedStationYear year_;
    test::TestFolder program_;
    test::TestFolder system_;
    fs::path processed_;
};

// Every successful run prints exactly one line, the path of the product it wrote beside the
// processed file, and the product names carry the year and the dashed station code.
TEST_F(ReportCliTest, EachCommandPrintsThePathOfWhatItWrote) {
    test::ProgramRun level =
        Cli("level-table " + Processed() + " --from 02/10/2003 --to 02/10/2003");
    EXPECT_EQ(level.status, 0) << level.output;
    EXPECT_EQ(level.output, (year_.folder() / "S2004123-45678.xlsx").string() + "\n");
    auto book = test::OpenProduct(year_.folder() / "S2004123-45678.xlsx");
    ASSERT_TRUE(book && book->Sheet("Tamami"));
    // With --from and --to on the same day, the first data row of Tamami holds only that date.
    EXPECT_EQ(test::CellText(*book->Sheet("Tamami"), 3, 1), "02/10/2003");

    test::ProgramRun discharge =
        Cli("discharge-table " + Processed() + " --no-readings --language ENGLISH --rating " +
            test::ShellQuote((year_.folder() / "eğri/E12345678.dat").string()));
    EXPECT_EQ(discharge.status, 0) << discharge.output;
    EXPECT_EQ(discharge.output, (year_.folder() / "Q2004123-45678.xlsx").string() + "\n");
    book = test::OpenProduct(year_.folder() / "Q2004123-45678.xlsx");
    ASSERT_TRUE(book && book->Sheet("Daily"));
    // --no-readings leaves the All sheet empty below its headings.
    EXPECT_EQ(book->Sheet("All")->Get(3, 1).kind, CellKind::Empty);

    test::ProgramRun flumo = Cli("flumo " + Processed());
    EXPECT_EQ(flumo.status, 0) << flumo.output;
    EXPECT_EQ(flumo.output, (year_.folder() / "H04123-45678.DAT").string() + "\n");
    // The flumo file names its year with two digits and begins with the station code, a blank line
    // and the year, each line ending in CRLF.
    EXPECT_EQ(year_.folder().Read("H04123-45678.DAT").substr(0, 21), "123-45678\r\n\r\n 2004 \r\n");
}

// Usage mistakes end with status 2 and failures while running end with status 1; each message
// names the word or file at fault.
TEST_F(ReportCliTest, WrongWordsAndFailures) {
    struct Case {
        std::string arguments;
        int status;
        const char* says;
    };
    const std::string missing = test::ShellQuote((year_.folder() / "S2010123-45678.txt").string());
    // The English level table fails because SetUp copied no Sablon1_E.xlsx, and the missing
    // processed file and the unreachable paths must appear in the message.
    for (const Case& c :
         {Case{"level-table", 2, "PROCESSED is missing"},
          Case{"level-table " + Processed() + " --from", 2, "--from needs a date"},
          Case{"discharge-table " + Processed(), 2, "--rating FILE is missing"},
          Case{"flumo " + Processed() + " --language KLINGON", 2, "unknown language"},
          Case{"flumo " + missing, 1, "S2010123-45678.txt"},
          Case{"level-table " + Processed() + " --from 5/10/2003 --to 4/10/2003", 1, "lies after"},
          Case{"discharge-table " + Processed() + " --rating /nowhere/E1.dat", 1,
               "/nowhere/E1.dat"},
          Case{"level-table " + Processed() + " --language ENGLISH", 1, "Sablon1_E.xlsx"},
          Case{"level-table " + Processed() + " --language FARSCA", 1, "wrong calendar"},
          Case{"report", 2, "PROCESSED is missing"},
          Case{"report " + Processed() + " --rating", 2, "--rating needs a file"},
          Case{"report " + Processed() + " --csv x", 2, "unexpected '--csv'"},
          Case{"report " + missing + " --json", 1, "S2010123-45678.txt"},
          Case{"report " + Processed() + " --rating /nowhere/E1.dat", 1, "/nowhere/E1.dat"},
          Case{"export " + Processed(), 2, "--csv FILE is missing"},
          Case{"export " + Processed() + " --csv", 2, "--csv needs a file"},
          Case{"export " + Processed() + " --csv x.csv --tsv", 2, "unexpected '--tsv'"},
          Case{"export " + missing + " --csv x.csv", 1, "S2010123-45678.txt"},
          Case{"export " + Processed() + " --csv /nowhere/x.csv", 1, "/nowhere/x.csv"}}) {
        test::ProgramRun run = Cli(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << "\n" << run.output;
    }
    // None of the failing runs leaves a level or discharge workbook behind.
    EXPECT_FALSE(fs::exists(year_.folder() / "S2004123-45678.xlsx"));
    EXPECT_FALSE(fs::exists(year_.folder() / "Q2004123-45678.xlsx"));
}

// An installed program: bin/ holds the executables alone, share/kovu3 beside it the fixed
// files. It takes the templates from there and writes its settings under
// $XDG_CONFIG_HOME/kovu3, where its first start finds no Kovu3.ini.
TEST_F(ReportCliTest, AnInstalledProgramReadsShareAndWritesUnderTheConfigurationFolder) {
    // A prefix folder laid out like an installation, with bin left empty here so that any file the
    // program writes there shows up, and share/kovu3 holding one template, the version file and
    // the station database.
    test::TestFolder usr;
    fs::create_directories(usr / "bin");
    fs::create_directories(usr / "share/kovu3");
    for (const char* name : {"Sablon1.xlsx", "versionno.txt", "Istasyon.db"})
        fs::copy_file(test::BinaryFolder() / name, usr / "share/kovu3" / name);
    test::TestFolder config;
    // The program folder is usr/bin and XDG_CONFIG_HOME points at an empty folder, so the settings
    // have to be created under config/kovu3.
    const test::CliPlaces installed{system_.path(),
                                    usr / "bin",
                                    {},
                                    "XDG_CONFIG_HOME=" + test::ShellQuote(config.path().string())};

    test::ProgramRun level = test::RunCli(installed, "level-table " + Processed());
    EXPECT_EQ(level.status, 0) << level.output;
    EXPECT_TRUE(fs::exists(year_.folder() / "S2004123-45678.xlsx"));
    // The settings command reports where the program looked: its own folder and ini under the
    // configuration folder, the fixed files under share, and the default language TURKCE.
    test::ProgramRun settings = test::RunCli(installed, "settings");
    EXPECT_EQ(settings.status, 0) << settings.output;
    for (const std::string& line :
         {"ProgramFolder: " + (config / "kovu3/").string(),
          "FixedFilesFolder: " + (usr / "share/kovu3/").string(),
          "IniPath: " + (config / "kovu3/Kovu3.ini").string(), std::string("Language: TURKCE")}) {
        EXPECT_NE(settings.output.find(line + "\n"), std::string::npos) << line << "\n"
                                                                        << settings.output;
    }
    // The station database is copied out of share into the system folder's Limdat, while bin stays
    // empty and share keeps exactly its three files, so nothing is written beside the executables.
    EXPECT_TRUE(fs::exists(system_ / "Limdat/Istasyon.db"));
    EXPECT_TRUE(fs::is_empty(usr / "bin"));
    EXPECT_EQ(std::distance(fs::directory_iterator(usr / "share/kovu3"), fs::directory_iterator()),
              3);
}

}  // namespace
}  // namespace kovu3
