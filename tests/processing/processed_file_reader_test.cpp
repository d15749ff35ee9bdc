/*
 * Tests build a small processed file with the writer's functions (MakeLevelLine,
 * ComputeYearStatistics, FormatProcessedFile), write it into a test folder and open it with
 * ProcessedFileReader::Open. The same English calendar goes to both the writer and the reader. One
 * test checks the header, the monthly and daily tables and the level lines read back. The other
 * cuts or alters that sample and expects Open to return null, with an error naming both the file
 * and the part that failed.
 */
#include "processing/processed_file_reader.h"

#include <gtest/gtest.h>

#include "processing/processed_file_writer.h"
#include "support/test_folder.h"

namespace kovu3 {
namespace {

Calendar Gregorian() {
    Calendar calendar;
    ApplyCalendar(calendar, Language::English);
    return calendar;
}

// A small processed file: two days, three raw files.
std::string SampleFile(const std::string& version = "ver4") {
    // Two days of series: 06:30 and the closing 24:00 on day 1, then an "x" line at 00:10 on day
    // 2.
    std::vector<LevelLineText> series = {
        MakeLevelLine(1, 6, 30, "000123", ' ', "01/10/2003"),
        MakeLevelLine(1, 24, 0, "000000", ' ', "01/10/2003"),
        MakeLevelLine(2, 0, 10, "000150", 'x', "02/10/2003"),
    };
    DayPolicies policies;
    // Every day gets kPolicyCombined before the statistics are computed.
    policies.fill(kPolicyCombined);
    YearStatistics stats = ComputeYearStatistics(series, policies);
    // The default version is lower-case "ver4", and the first test passes "VER4", so the reader
    // accepts either case.
    return FormatProcessedFile({version, "123-45678", "Dere", 2004, {"a.03M", "b.03M", "c.03M"}},
                               stats, series, Gregorian());
}

TEST(ProcessedFileReader, ReadsHeaderTablesAndLines) {
    test::TestFolder folder;
    auto path = folder.Write("S2004123-45678.txt", SampleFile("VER4"));
    std::string error;
    auto reader = ProcessedFileReader::Open(path, Gregorian(), error);
    ASSERT_TRUE(reader) << error;
    const StationYearData& data = reader->Data();
    EXPECT_EQ(data.IstNo, "123-45678");
    EXPECT_EQ(data.IstAdi, "Dere");
    EXPECT_EQ(data.SuYili, 2004);
    EXPECT_EQ(data.IlkKayitTarihi, "01/10/2003");
    EXPECT_EQ(data.IlkKayitZamani, "0630");
    EXPECT_EQ(data.SonKayitZamani, "0010");
    EXPECT_EQ(data.OlcumBirimi, "cm");
    ASSERT_EQ(data.OrjinalDosya.size(), 3u);
    EXPECT_EQ(data.OrjinalDosya[2], "c.03M");
    EXPECT_EQ(data.WaterYearStartDate, "01/10/2003");
    EXPECT_EQ(data.Monthly[1].KnoMax, 3);  // row 1 is October
    EXPECT_EQ(data.Monthly[1].Hort, 61);
    EXPECT_EQ(data.Monthly[13].Hort, std::nullopt);
    EXPECT_EQ(data.Daily[1].KNoMin, 2);
    // Day 2 holds only the "x" line, and its KNoMin reads -1.
    EXPECT_EQ(data.Daily[2].KNoMin, -1);
    EXPECT_EQ(data.Daily[366].KnoMax, -1);
    EXPECT_EQ(reader->LevelCount(), 3);

    LevelLine first = reader->ReadLevelLine(1);
    EXPECT_EQ(first.Level, " 123");
    EXPECT_EQ(first.Hour, "06");
    EXPECT_EQ(first.Minute, "30");
    EXPECT_EQ(first.Kind, " ");
    EXPECT_EQ(first.Date, "01/10/2003");
    EXPECT_DOUBLE_EQ(first.PlotTime, 18.3);
    EXPECT_EQ(reader->ReadLevelLine(2).Level, "000000");
    EXPECT_EQ(reader->ReadLevelLine(3).Kind, "x");
    // An index past the count gives "-99", while 0 and negative indexes give an empty level.
    EXPECT_EQ(reader->ReadLevelLine(4).Level, "-99");
    EXPECT_EQ(reader->ReadLevelLine(0).Level, "");
    EXPECT_EQ(reader->ReadLevelLine(-1).Level, "");
    // The range 2..10 stops at the last of the three lines, so two texts come back.
    auto texts = reader->ReadLevelTexts(2, 10);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], "002>0010=000150x02/10/2003");
}

TEST(ProcessedFileReader, RefusesDamagedFilesWithTheFileAndLine) {
    test::TestFolder folder;
    const std::string good = SampleFile();
    // Keeps the text before the marker's first occurrence, so the file ends just before that part.
    auto cut = [&](const std::string& marker) { return good.substr(0, good.find(marker)); };
    std::string textForNumber = good;
    // Both texts are 18 characters, so only the number turns into text and the line layout stays.
    textForNumber.replace(textForNumber.find("KnoMax_Gun_003,-1 "), 18, "KnoMax_Gun_003,abc");
    std::string otherVersion = good;
    otherVersion.replace(otherVersion.find("ver4"), 4, "VER3");
    const std::pair<std::string, std::string> cases[] = {
        {"", "no [Genel]"},
        {"garbage\r\n", "no [Genel]"},
        {otherVersion, "VER3"},
        {cut("SuYili"), "ends before SuYili"},
        {cut("[Aylik"), "[Aylik Degerler] expected"},
        {cut("KNoMin_Ay_12"), "ends before KNoMin"},
        {cut("[Gunluk"), "[Gunluk Degerler] is missing"},
        {cut("[Seviyeler]"), "[Seviyeler] is missing"},
        {textForNumber, "line "},
    };
    for (const auto& [content, expected] : cases) {
        auto path = folder.Write("S2004123-45678.txt", content);
        std::string error;
        EXPECT_EQ(ProcessedFileReader::Open(path, Gregorian(), error), nullptr) << expected;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        EXPECT_NE(error.find("S2004123-45678.txt"), std::string::npos) << error;
    }
    std::string error;
    // A file that does not exist fails the same way, naming the file.
    EXPECT_EQ(ProcessedFileReader::Open(folder / "missing.txt", Gregorian(), error), nullptr);
    EXPECT_NE(error.find("missing.txt"), std::string::npos);
}

}  // namespace
}  // namespace kovu3
