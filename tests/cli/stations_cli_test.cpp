// kovu3-cli stations, run as an operator would run it.

#include <gtest/gtest.h>

#include "shell/station_store.h"
#include "support/cli_run.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

// Stations runs "stations" plus the given arguments through the command-line program in the
// folder's places. It sets PATH to the given value, quoted for the shell. The default holds only
// system folders, so a tool the test wrote under the folder is found only when a test passes a
// PATH that includes it.
test::ProgramRun Stations(const test::TestFolder& folder, const std::string& arguments,
                          const std::string& path = "/usr/bin:/bin") {
    test::CliPlaces places = test::PlacesIn(folder);
    places.environment = "PATH=" + test::ShellQuote(path);
    return test::RunCli(places, "stations " + arguments);
}

// Setting a number that is already stored replaces its name, so the final list has two records and
// not three. An empty name is stored and listed with nothing after the tab.
TEST(StationsCli, SetListDeleteInTheStoreUnderTheSystemRoot) {
    test::TestFolder folder;
    fs::create_directories(folder / "prog");
    EXPECT_EQ(Stations(folder, "list").output, "");
    EXPECT_EQ(Stations(folder, "set 123-45678 'Söğütlü Köprüsü'").status, 0);
    EXPECT_EQ(Stations(folder, "set 200-00001 ''").status, 0);
    EXPECT_EQ(Stations(folder, "set 123-45678 'Yeni ad'").status, 0);
    test::ProgramRun list = Stations(folder, "list");
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.output, "123-45678\tYeni ad\n200-00001\t\n");
    // Reading the database file directly with StationName shows that the command wrote the store
    // under sys/Limdat of the system root, not just printed what was expected.
    fs::path database = folder / "sys/Limdat/Istasyon.db";
    EXPECT_EQ(StationName(database, "123-45678"), "Yeni ad");

    EXPECT_EQ(Stations(folder, "delete 200-00001").output, "deleted 1 record of 200-00001\n");
    // Deleting the same number a second time finds no record, so the command exits with status 1
    // and names the station.
    test::ProgramRun missing = Stations(folder, "delete 200-00001");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("no station 200-00001"), std::string::npos);
    EXPECT_EQ(Stations(folder, "list").output, "123-45678\tYeni ad\n");
}

TEST(StationsCli, WrongWordsAndBrokenDatabase) {
    test::TestFolder folder;
    fs::create_directories(folder / "prog");
    // Each argument list is malformed in a different way: no word, an unknown word, a missing
    // name, a missing number, an extra word and an empty number. Every one must give status 2 and
    // a usage text.
    for (const char* arguments :
         {"", "rename 1 2", "set 1", "delete", "list extra", "set '' name"}) {
        test::ProgramRun run = Stations(folder, arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.output.find("usage"), std::string::npos) << arguments;
    }
    // Plain text at the store's path stands for a broken database. "list" must fail with status 1,
    // name the file, and leave its bytes exactly as they were.
    folder.Write("sys/Limdat/Istasyon.db",
                 "this is no database, just text.............................");
    test::ProgramRun run = Stations(folder, "list");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("Istasyon.db"), std::string::npos) << run.output;
    EXPECT_EQ(folder.Read("sys/Limdat/Istasyon.db"),
              "this is no database, just text.............................");
}

TEST(StationsCli, ImportThroughMdbExportOrAClearMessage) {
    test::TestFolder folder;
    fs::create_directories(folder / "prog");
    folder.Write("eski veri/Istasyon.mdb", "old");
    const std::string mdb = test::ShellQuote((folder / "eski veri/Istasyon.mdb").string());

    // A PATH that points at a folder that does not exist means mdb-export cannot be found. Import
    // then fails with status 1 and mentions mdbtools.
    test::ProgramRun missing = Stations(folder, "import " + mdb, (folder / "nothing").string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("mdbtools"), std::string::npos) << missing.output;

    // The script prints a header and two rows in the shape mdb-export gives: number, name, and a
    // third column that is empty in the second row.
    fs::path tool = folder.Write("bin/mdb-export",
                                 "#!/bin/sh\n"
                                 "printf 'No,Ad,HavzaAdi\\n\"123-45678\",\"Söğütlü\",\"Sakarya\"\\n"
                                 "\"300-00002\",\"Çay\",\\n'\n");
    // owner_all includes execute permission, which the shell needs to run the script as
    // mdb-export.
    fs::permissions(tool, fs::perms::owner_all);
    // A name stored before the import competes with the imported row for 300-00002. The stored
    // name wins, so only 1 of the 2 rows counts as imported.
    Stations(folder, "set 300-00002 'Bizim'");
    test::ProgramRun run =
        Stations(folder, "import " + mdb, (folder / "bin").string() + ":/usr/bin:/bin");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("imported 1 of 2"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("kept the name already stored for 300-00002"), std::string::npos);
    // The record stored before the import is listed ahead of the imported one.
    EXPECT_EQ(Stations(folder, "list").output, "300-00002\tBizim\n123-45678\tSöğütlü\n");
}

}  // namespace
}  // namespace kovu3
