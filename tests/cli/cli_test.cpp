// kovu3-cli run as a program, as a script or an operator would run it.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "support/cli_run.h"

namespace kovu3 {
namespace {

// Runs kovu3-cli in the C locale with a fresh system root and program folder.
test::ProgramRun RunCli(const test::TestFolder& folder, const std::string& arguments) {
    // The places handed to the program all come from the one test folder, so cases that share a
    // folder also share its system root and program folder.
    return test::RunCli(test::PlacesIn(folder), arguments);
}

// The expected outputs are exact, newline included. "date add 28/02/2004 2" must reach 01/03/2004
// because 2004 has a 29 February, and the two "between" cases both span a leap day, giving 366.
// "date add 29/12/1383 1" expects 30/12/1383, so the twelfth month of 1383 must have a 30th day.
TEST(Cli, DateOperations) {
    test::TestFolder folder;
    const std::pair<std::string, std::string> cases[] = {
        {"date to-persian 23/09/2002", "01/07/1381\n"},
        {"date to-persian 20/03/2025", "30/12/1403\n"},
        {"date add 29/12/1383 1", "30/12/1383\n"},
        {"date add 28/02/2004 2", "01/03/2004\n"},
        {"date between 01/07/1383 01/07/1384", "366\n"},
        {"date between 01/10/2003 01/10/2004", "366\n"},
        {"date water-year 01/10/2003", "2004 1\n"},
        {"date --calendar persian water-year 31/06/1384", "1384 366\n"},
        {"date --calendar gregorian water-year 30/09/2003", "2003 365\n"},
    };
    for (const auto& [arguments, expected] : cases) {
        test::ProgramRun run = RunCli(folder, arguments);
        // The arguments are streamed into each failure message, so a failing case names itself.
        EXPECT_EQ(run.status, 0) << arguments;
        EXPECT_EQ(run.output, expected) << arguments;
    }
}

// Each of these argument sets is wrong in its own way: no command, an unknown command, a missing
// count, a count that is not a number, an unknown calendar, a date that is not a date, or an extra
// word. Every one must exit with status 2 and print text containing "usage".
TEST(Cli, WrongWordsGiveUsageAndStatusTwo) {
    test::TestFolder folder;
    for (const char* arguments :
         {"", "nonsense", "date", "date add 01/01/2000", "date add 01/01/2000 x",
          "date --calendar julian add 01/01/2000 1", "date between x 01/01/2000",
          "settings extra"}) {
        test::ProgramRun run = RunCli(folder, arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.output.find("usage"), std::string::npos) << arguments;
    }
    // A known option outside any command is not a usage error.
    EXPECT_EQ(RunCli(folder, "--version").status, 0);
}

// What a command prints to standard output alone, and its status.
test::ProgramRun StandardOutputOf(const test::TestFolder& folder, const std::string& arguments) {
    // The redirection of standard error sits inside the braces with the command, so the captured
    // output holds standard output alone.
    return test::RunProgram("{ " + test::CliCommand(test::PlacesIn(folder), arguments) +
                            " 2>/dev/null; }");
}

// Command names are taken from the overview lines that read "  kovu3-cli NAME ...". For example, "
// kovu3-cli date ..." gives "date", while lines whose second word starts with "-" or is the
// placeholder COMMAND are skipped.
TEST(Cli, EveryCommandShowsItsHelpOnStandardOutput) {
    test::TestFolder folder;
    const test::ProgramRun overview = StandardOutputOf(folder, "--help");
    ASSERT_EQ(overview.status, 0);
    std::set<std::string> commands;
    std::istringstream lines(overview.output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string program, name;
        if (line.starts_with("  kovu3-cli ") && words >> program >> name &&
            !name.starts_with("-") && name != "COMMAND")
            commands.insert(name);
    }
    // Requiring at least 13 names keeps a parse that found nothing from passing the loop below
    // without checking anything.
    ASSERT_GE(commands.size(), 13u) << overview.output;
    for (const std::string& name : commands) {
        // DATA_DIR and the like need not exist: asking for help does no work.
        for (const std::string& arguments :
             {name + " --help", name + " -h", "help " + name, name + " /no/such/folder --help"}) {
            const test::ProgramRun help = StandardOutputOf(folder, arguments);
            EXPECT_EQ(help.status, 0) << arguments;
            EXPECT_TRUE(help.output.starts_with("usage:\n")) << arguments << "\n" << help.output;
            EXPECT_NE(help.output.find("  kovu3-cli " + name), std::string::npos) << arguments;
        }
    }
    // Unlike the settings command, asking for help must not create Limdat under the system root.
    EXPECT_FALSE(std::filesystem::exists(folder / "sys" / "Limdat"));
    // A wrong command stays a usage error, on standard error only.
    const test::ProgramRun unknown = StandardOutputOf(folder, "help nonsense");
    // The exact empty output shows that the usage text of an unknown command goes only to standard
    // error.
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.output, "");
}

// An empty prog/ilk.sil is written first. The reported data directory must end with a separator,
// as in "…/sys/Limdat/".
TEST(Cli, SettingsCreatesLimdatUnderTheSystemRoot) {
    test::TestFolder folder;
    std::filesystem::create_directories(folder / "prog");
    folder.Write("prog/ilk.sil", "");
    test::ProgramRun run = RunCli(folder, "settings");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::is_directory(folder / "sys/Limdat"));
    EXPECT_NE(run.output.find("DataDirectory: " + (folder / "sys/Limdat/").string() + "\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Language: TURKCE\n"), std::string::npos);
    EXPECT_NE(run.output.find("WaterYearStartPrefix: 01/10/\n"), std::string::npos);
}

TEST(Cli, UnknownLanguageIsRefusedWithStatusTwo) {
    test::TestFolder folder;
    // Only the decode and check cases name this file. The language option is checked both before
    // and after the positional arguments.
    folder.Write("data/12345678001.05M", "");
    for (const char* arguments :
         {"decode --language KLINGON data/12345678001.05M", "convert data --language KLINGON",
          "check data/12345678001.05M --language KLINGON",
          "level-table data/S2004123-45678.txt --language KLINGON",
          "flumo data/S2004123-45678.txt --language KLINGON",
          "decode --language turkce data/12345678001.05M"}) {
        test::ProgramRun run = RunCli(folder, arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        // The lowercase "turkce" must be refused by name, even though settings reports "TURKCE",
        // so language names are matched with case.
        const std::string word = std::string(arguments).find("turkce") != std::string::npos
                                     ? "unknown language turkce\n"
                                     : "unknown language KLINGON\n";
        EXPECT_NE(run.output.find(word), std::string::npos) << arguments << "\n" << run.output;
    }
}

TEST(Cli, SettingsShowTheStoredLanguageAndPolicyAsTheyAre) {
    test::TestFolder folder;
    // The file uses CRLF line ends. The stored KLINGON is expected back unchanged, unlike the
    // refusal of the same word on the command line. Option 08, stored as 7, is expected as 3, and
    // option 01, absent from the file, prints with an empty value.
    folder.Write("prog/Kovu3.ini", "[Options]\r\n08=7\r\n21=KLINGON\r\n");
    test::ProgramRun run = RunCli(folder, "settings");
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* line :
         {"Language: KLINGON\n", "DefaultExtremesPolicy: 3\n", "CalendarKind: 0\n",
          "Options.01: \n", "Options.08: 3\n", "Options.21: KLINGON\n"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << run.output;
}

}  // namespace
}  // namespace kovu3
