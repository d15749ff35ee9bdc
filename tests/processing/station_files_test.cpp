/*
 * Checks how raw-file names are recognised and read for their station and two-digit year, how a
 * folder's stations and one station's merge order are listed, and that deleting a station-year
 * removes only that year's products. Each test writes throwaway files into its own TestFolder and
 * calls the free functions directly.
 */
#include "processing/station_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/test_folder.h"

namespace kovu3 {
namespace {

// A raw name is eight digits, three free order characters, a dot, two year digits and a kind
// letter in either case. A wrong length, a letter in the station or year, an unknown kind or a
// processed-file name all fail.
TEST(StationFiles, NamesYearsAndStations) {
    EXPECT_TRUE(IsRawFileName("12345678001.03M"));
    EXPECT_TRUE(IsRawFileName("12345678a01.03r"));  // order characters are free, kinds ignore case
    for (const char* name : {"12345678001.03X", "1234567800103M", "12345678001.03MM",
                             "1234567a001.03M", "12345678001.0aM", "S2004123-45678.txt"})
        EXPECT_FALSE(IsRawFileName(name)) << name;
    // The station is the first eight digits with a dash after the third.
    EXPECT_EQ(StationOfRawFile("12345678001.03M"), "123-45678");
    // The two-digit year gets its century by a pivot: 35 reads as 2035 and 36 as 1936.
    EXPECT_EQ(RawFileYear("12345678001.35M"), 2035);
    EXPECT_EQ(RawFileYear("12345678001.36M"), 1936);
}

TEST(StationFiles, StationListAndMergeOrder) {
    test::TestFolder folder;
    for (const char* name : {"12345678001.04N", "12345678001.04M", "12345678002.03M",
                             "12345678001.99M", "12345678001.03r", "00012345001.03M",
                             "22200001001.03M", "12345678001.03M.bak", "notes.txt"})
        folder.Write(name, "x");
    // Only raw-file names count, and a station whose first three digits are 000 is left out.
    // Stations come sorted and each appears once, however many files it has.
    EXPECT_EQ(ListStations(folder.path()), (std::vector<std::string>{"123-45678", "222-00001"}));
    // M before N before R; within a kind, 1999 before 2003 before 2004.
    EXPECT_EQ(ListStationRawFiles(folder.path(), "123-45678"),
              (std::vector<std::string>{"12345678001.99M", "12345678002.03M", "12345678001.04M",
                                        "12345678001.04N", "12345678001.03r"}));
    // An unknown station has no files.
    EXPECT_TRUE(ListStationRawFiles(folder.path(), "999-99999").empty());
}

TEST(StationFiles, DeletingAYearTouchesOnlyItsProducts) {
    test::TestFolder folder;
    for (const char* name : {"S2004123-45678.txt", "S2004123-45678.xlsx", "Q2004123-45678.xls",
                             "S2005123-45678.txt", "12345678001.04M"})
        folder.Write(name, "x");
    // The removed names come back in no fixed order, hence the sort.
    auto deleted = DeleteStationYearProducts(folder.path(), 2004, "123-45678");
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, (std::vector<std::string>{"Q2004123-45678.xls", "S2004123-45678.txt",
                                                 "S2004123-45678.xlsx"}));
    // Other years of the station and its raw files stay.
    EXPECT_TRUE(std::filesystem::exists(folder / "S2005123-45678.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder / "12345678001.04M"));
    // A second deletion finds nothing and returns an empty list.
    EXPECT_TRUE(DeleteStationYearProducts(folder.path(), 2004, "123-45678").empty());
}

}  // namespace
}  // namespace kovu3
