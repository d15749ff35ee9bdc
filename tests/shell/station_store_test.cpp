/*
 * Checks the SQLite station store and the station import. Opening creates a missing database and
 * its folder, and Add, Change, Delete, SetName and DeleteNumber keep rows in table order across
 * reopening. Name and the free StationName look up the first record of a number. The import tests
 * feed ParseStationCsv with text and ImportStations with parsed rows, and run
 * ReadAccessStationTable against a shell script named mdb-export put first on PATH. Each test
 * works in its own TestFolder, and damaged, read-only or non-database files must be reported
 * without being rewritten.
 */
#include "shell/station_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include "shell/station_import.h"
#include "support/test_folder.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

// Opens or creates the store at path. A failed open is only a non-fatal expectation here, so the
// returned pointer can be null, which is why several tests ASSERT_TRUE on it before use.
std::unique_ptr<StationStore> OpenStore(const fs::path& path) {
    StationStore::Opened opened = StationStore::Open(path);
    EXPECT_EQ(opened.error, "");
    return std::move(opened.store);
}

// Flattens List() into (No, Ad) pairs in the order List returns them, so a whole table can be
// compared with one EXPECT_EQ.
std::vector<std::pair<std::string, std::string>> Contents(const StationStore& store) {
    std::vector<std::pair<std::string, std::string>> rows;
    StationList list = store.List();
    EXPECT_EQ(list.error, "");
    for (const StationRecord& record : list.records) rows.emplace_back(record.No, record.Ad);
    return rows;
}

TEST(StationStore, CreatesAMissingDatabaseWithItsFolder) {
    test::TestFolder folder;
    // The subfolder does not exist yet, so Open must create it as well as the file, with a space
    // in the folder name.
    fs::path path = folder / "Limdat yeni/Istasyon.db";
    auto store = OpenStore(path);
    ASSERT_TRUE(store);
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_TRUE(Contents(*store).empty());
    // An unknown number looks up as the empty string, the same as a record with no name.
    EXPECT_EQ(store->Name("123-45678"), "");
}

TEST(StationStore, AddChangeDeleteKeepTheTableOrderAndSurviveReopening) {
    test::TestFolder folder;
    fs::path path = folder / "Istasyon.db";
    {
        // The inner scope destroys this store before the file is opened again, so the checks below
        // read what was written to disk.
        auto store = OpenStore(path);
        StationAdded first = store->Add("123-45678", "Kızılırmak - Söğütlü");
        // An empty name is accepted as a record.
        StationAdded second = store->Add("200-00001", "");
        StationAdded third = store->Add("300-00002", "Çay");
        // Concatenating the three errors checks with one assertion that each is empty.
        ASSERT_EQ(first.error + second.error + third.error, "");
        EXPECT_EQ(store->Change(second.id, "200-00001", "Ağrı"), "");
        EXPECT_EQ(store->Delete(first.id), "");
    }
    auto store = OpenStore(path);
    using Rows = std::vector<std::pair<std::string, std::string>>;
    // The first record is gone and the second is renamed in its place instead of moving to the
    // end, so rows come back in insertion order.
    EXPECT_EQ(Contents(*store), (Rows{{"200-00001", "Ağrı"}, {"300-00002", "Çay"}}));
    // StationName opens the file by its path without the store object and must see the same data.
    EXPECT_EQ(StationName(path, "300-00002"), "Çay");
}

TEST(StationStore, LookupTakesTheFirstOfRepeatedNumbersAndEmptyForNullNames) {
    test::TestFolder folder;
    fs::path path = folder / "Istasyon.db";
    auto store = OpenStore(path);
    ASSERT_EQ(store->Add("123-45678", "Birinci").error, "");
    // A second record with the same number is allowed, and the lookups below return the name of
    // the first one added.
    ASSERT_EQ(store->Add("123-45678", "İkinci").error, "");
    ASSERT_EQ(store->Add("999-99999", "").error, "");
    EXPECT_EQ(store->Name("123-45678"), "Birinci");
    EXPECT_EQ(StationName(path, "123-45678"), "Birinci");
    EXPECT_EQ(StationName(path, "999-99999"), "");
    EXPECT_EQ(StationName(path, "000-00000"), "");
    // A missing file yields an empty name rather than an error.
    EXPECT_EQ(StationName(folder / "missing.db", "123-45678"), "");
    EXPECT_FALSE(fs::exists(folder / "missing.db"));  // a lookup never creates the file
}

TEST(StationStore, NullNamesOfAnOldTableReadAsEmpty) {
    test::TestFolder folder;
    fs::path path = folder / "Istasyon.db";
    auto store = OpenStore(path);
    // A record written by another program, with its name left null.
    ASSERT_EQ(store->SetName("111-11111", "x"), "");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE IstNoAd SET Ad = NULL", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(store->Name("111-11111"), "");
    // List reports the NULL name as an empty Ad too, and at(0) fails the test if no record came
    // back.
    EXPECT_EQ(store->List().records.at(0).Ad, "");
}

TEST(StationStore, SetNameChangesTheFirstRecordOrAddsOne) {
    test::TestFolder folder;
    auto store = OpenStore(folder / "Istasyon.db");
    ASSERT_EQ(store->Add("123-45678", "Eski").error, "");
    ASSERT_EQ(store->Add("123-45678", "İkinci").error, "");
    // Of the two records with this number only the first, "Eski", is renamed, and the second keeps
    // "İkinci".
    EXPECT_EQ(store->SetName("123-45678", "Yeni"), "");
    // An unknown number gets a new record appended at the end.
    EXPECT_EQ(store->SetName("555-55555", "Beş"), "");
    using Rows = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(Contents(*store),
              (Rows{{"123-45678", "Yeni"}, {"123-45678", "İkinci"}, {"555-55555", "Beş"}}));
    // DeleteNumber removes every record of the number and counts them: 2 here, and 0 for a number
    // with none, which is not an error.
    StationsDeleted deleted = store->DeleteNumber("123-45678");
    EXPECT_EQ(deleted.error, "");
    EXPECT_EQ(deleted.count, 2);
    EXPECT_EQ(store->DeleteNumber("000-00000").count, 0);
}

TEST(StationStore, ChangingARecordDeletedElsewhereIsReported) {
    test::TestFolder folder;
    fs::path path = folder / "Istasyon.db";
    // Two stores on one file act as two windows. The second deletes the record behind the first's
    // back, and the first's Change must report the id as gone instead of returning success.
    auto window = OpenStore(path);
    auto other = OpenStore(path);
    StationAdded added = window->Add("123-45678", "A");
    ASSERT_EQ(other->Delete(added.id), "");
    EXPECT_NE(window->Change(added.id, "123-45678", "B").find("is gone"), std::string::npos);
}

TEST(StationStore, AFileThatIsNoDatabaseIsReportedAndKept) {
    test::TestFolder folder;
    fs::path path =
        folder.Write("Istasyon.db", "Standard Jet DB, not SQLite at all................");
    StationStore::Opened opened = StationStore::Open(path);
    EXPECT_FALSE(opened.store);
    // The error names the file's path, and the next line checks that Open left the bytes
    // untouched.
    EXPECT_NE(opened.error.find(path.string()), std::string::npos) << opened.error;
    EXPECT_EQ(folder.Read("Istasyon.db"), "Standard Jet DB, not SQLite at all................");
    EXPECT_EQ(StationName(path, "123-45678"), "");
}

TEST(StationStore, AReadOnlyDatabaseListsButReportsWrites) {
    // File permissions do not bind root, so under root the write would succeed, and the test is
    // skipped.
    if (geteuid() == 0) GTEST_SKIP() << "root may write anything";
    test::TestFolder folder;
    fs::path path = folder / "Istasyon.db";
    ASSERT_EQ(OpenStore(path)->Add("123-45678", "A").error, "");
    // Only the owner's read bit is left, so the second Open must still succeed for listing while
    // Add fails with an error.
    fs::permissions(path, fs::perms::owner_read);
    auto store = OpenStore(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(Contents(*store).size(), 1u);
    EXPECT_NE(store->Add("1", "x").error, "");
}

TEST(StationImport, ParsesMdbExportCsv) {
    // The header puts HavzaAdi first, so columns must be found by name. The rows hold doubled
    // quotes and a comma inside quotes, empty unquoted fields, and a newline inside quotes on a
    // line ending in CRLF.
    StationTable table = ParseStationCsv(
        "\"HavzaAdi\",\"No\",\"Ad\"\n"
        "\"Kızılırmak\",\"123-45678\",\"Söğütlü, \"\"yukarı\"\"\"\n"
        ",\"200-00001\",\n"
        "\"X\",\"300-00002\",\"iki\nsatır\"\r\n");
    ASSERT_EQ(table.error, "");
    ASSERT_EQ(table.stations.size(), 3u);
    EXPECT_EQ(table.stations[0].No, "123-45678");
    EXPECT_EQ(table.stations[0].Ad, "Söğütlü, \"yukarı\"");
    // The empty unquoted last field of the second line reads as an empty name.
    EXPECT_EQ(table.stations[1].Ad, "");
    EXPECT_EQ(table.stations[2].Ad, "iki\nsatır");
}

TEST(StationImport, RejectsBrokenCsvNamingTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "no header"},
        {"No,Name\n1,a\n", "line 1: the fields No and Ad are needed, found: No, Name"},
        {"No,Ad\n1,a\n2\n", "line 3: 1 fields where the header names 2"},
        {"No,Ad\n1,\"a\n", "line 2: a quoted field is not closed"},
    };
    for (const auto& [csv, message] : cases) {
        StationTable table = ParseStationCsv(csv);
        EXPECT_NE(table.error.find(message), std::string::npos) << csv << " -> " << table.error;
        // A broken input leaves no stations at all, not even the rows read before the fault.
        EXPECT_TRUE(table.stations.empty());
    }
}

TEST(StationImport, AddsNewNumbersAndKeepsKnownOnes) {
    test::TestFolder folder;
    auto store = OpenStore(folder / "Istasyon.db");
    ASSERT_EQ(store->Add("123-45678", "Bizim ad").error, "");
    // Of the four rows, 123-45678 is already in the store and is skipped. Both 200-00001 rows and
    // 300-00002 are added, giving 3, so repeats within one import are not merged.
    ImportSummary summary = ImportStations(
        *store,
        {{"123-45678", "Eski ad"}, {"200-00001", "A"}, {"200-00001", "B"}, {"300-00002", "C"}});
    EXPECT_EQ(summary.error, "");
    EXPECT_EQ(summary.added, 3);
    EXPECT_EQ(summary.skipped, std::vector<std::string>{"123-45678"});
    // The known number keeps the store's name, and the repeated new number looks up as its first
    // import row, "A".
    EXPECT_EQ(store->Name("123-45678"), "Bizim ad");
    EXPECT_EQ(store->Name("200-00001"), "A");
}

// mdb-export stands in as a script that prints what the real one prints for IstNoAd.
TEST(StationImport, ReadsTheTableThroughMdbExport) {
    test::TestFolder folder;
    fs::path mdb = folder.Write("eski dosya/Istasyon.mdb", "old");
    // The script fails unless it is called with an existing file first and IstNoAd second. It
    // echoes MDB_JET3_CHARSET as the name, so the test sees which character set the reader passes
    // to the tool.
    fs::path tool = folder.Write("bin/mdb-export",
                                 "#!/bin/sh\n"
                                 "[ \"$2\" = IstNoAd ] || exit 3\n"
                                 "[ -f \"$1\" ] || exit 4\n"
                                 "echo \"No,Ad,HavzaAdi\"\n"
                                 "echo \"\\\"123-45678\\\",\\\"$MDB_JET3_CHARSET\\\",\"\n");
    fs::permissions(tool, fs::perms::owner_all);
    // PATH holds the script's folder plus the system folders the shell needs, so this script is
    // the mdb-export that runs.
    test::ScopedEnvironment path("PATH", (folder / "bin").string() + ":/usr/bin:/bin");
    StationTable table = ReadAccessStationTable(mdb);
    ASSERT_EQ(table.error, "");
    ASSERT_EQ(table.stations.size(), 1u);
    EXPECT_EQ(table.stations[0].No, "123-45678");
    EXPECT_EQ(table.stations[0].Ad, "CP1254");  // Turkish text of an Access 97 file

    // Replacing the script with one that writes to stderr and exits 1 checks that a failing tool's
    // message reaches the returned error.
    folder.Write("bin/mdb-export", "#!/bin/sh\necho 'File not in JET format' >&2\nexit 1\n");
    table = ReadAccessStationTable(mdb);
    EXPECT_NE(table.error.find("File not in JET format"), std::string::npos) << table.error;
}

TEST(StationImport, MissingMdbtoolsIsExplained) {
    test::TestFolder folder;
    fs::path mdb = folder.Write("Istasyon.mdb", "old");
    // PATH points at a folder that does not exist, so no mdb-export is found and the error must
    // mention mdbtools.
    test::ScopedEnvironment path("PATH", (folder / "empty").string());
    StationTable table = ReadAccessStationTable(mdb);
    EXPECT_NE(table.error.find("mdbtools"), std::string::npos) << table.error;
    // A missing input file gets its own message.
    EXPECT_NE(ReadAccessStationTable(folder / "none.mdb").error.find("no such file"),
              std::string::npos);
}

}  // namespace
}  // namespace kovu3

namespace kovu3 {
namespace {

// The program folder of a build carries an empty template that start-up copies to Limdat.
TEST(StationStore, TheBuildsTemplateIsAnEmptyStore) {
    test::TestFolder folder;
    // The build's binary folder must hold an Istasyon.db. Copying it leaves that file unchanged
    // while Open checks it is a valid, empty store.
    std::filesystem::copy_file(test::BinaryFolder() / "Istasyon.db", folder / "Istasyon.db");
    auto store = OpenStore(folder / "Istasyon.db");
    ASSERT_TRUE(store);
    EXPECT_TRUE(Contents(*store).empty());
}

}  // namespace
}  // namespace kovu3
