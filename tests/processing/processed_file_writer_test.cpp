/*
 * Checks the processed-file writer byte for byte. FormatProcessedFile builds CRLF text in sections
 * from station data, year statistics and a level series under a calendar. WriteProcessedFile must
 * put on disk, for a packed series, the same bytes that the text series formats to. Statistics
 * come from ComputeYearStatistics with kPolicyCombined on every day. PrintForm's number layout and
 * the round trip of processed-file names are checked too.
 */
#include "processing/processed_file_writer.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "shell/text_codec.h"
#include "support/test_folder.h"

namespace kovu3 {
namespace {

// Named Gregorian but built through Language::Turkish; the expectations below show dd/mm/yyyy
// dates and a year that opens with month 10.
Calendar GregorianCalendar() {
    Calendar calendar;
    ApplyCalendar(calendar, Language::Turkish);
    return calendar;
}

TEST(ProcessedFileWriter, ExactBytes) {
    std::vector<LevelLineText> series = {
        MakeLevelLine(1, 0, 10, "000100", ' ', "01/10/2003"),
        MakeLevelLine(1, 0, 20, "000200", ' ', "01/10/2003"),
    };
    DayPolicies policies;
    policies.fill(kPolicyCombined);
    YearStatistics stats = ComputeYearStatistics(series, policies);
    StationYearData content{
        .Version = "ver4",
        .IstNo = "123-45678",
        .IstAdi = "Çay Köprüsü",
        .SuYili = 2004,
        .OrjinalDosya = {"12345678001.03M", "12345678002.04M", "12345678003.04M"}};
    std::string bytes = FormatProcessedFile(content, stats, series, GregorianCalendar());

    std::string expectedStart =
        "[Genel]\r\nVersion,ver4\r\nIstNo,123-45678\r\nIstAdi,\xC7"
        "ay K\xF6pr\xFCs\xFC\r\nSuYili, 2004 \r\n"
        "IlkKayitTarihi,01/10/2003\r\nIlkKayitZamani,0010\r\nSonKayitTarihi,01/10/2003\r\n"
        "SonKayitZamani,0020\r\nOlcumBirimi,cm\r\nnOrjDosya, 3 \r\n"
        "OrjinalDosya_01,12345678001.03M\r\nOrjinalDosya_02,12345678002.04M\r\n"
        "OrjinalDosya_03,12345678003.04M\r\n\r\n"
        "[Aylik Degerler]\r\nKNoMin_Ay_10, 1 \r\nKnoMax_Ay_10, 2 \r\nHort_Ay_10, 150 \r\n\r\n"
        "KNoMin_Ay_11,-1 \r\nKnoMax_Ay_11,-1 \r\nHort_Ay_11,\r\n\r\n";
    EXPECT_EQ(bytes.substr(0, expectedStart.size()), expectedStart);
    // Months run from 10 to 09, then comes month 13 with the year's extremes; day 001 is
    // 01/10/2003.
    EXPECT_NE(bytes.find(
                  "KNoMin_Ay_09,-1 \r\nKnoMax_Ay_09,-1 \r\nHort_Ay_09,\r\n\r\n"
                  "KNoMin_Ay_13, 1 \r\nKnoMax_Ay_13, 2 \r\nHort_Ay_13,\r\n\r\n[Gunluk Degerler]\r\n"
                  "KNoMin_Gun_001, 1 \r\nKnoMax_Gun_001, 2 \r\nHort_Gun_001, 150 \r\n"
                  "KNoMin_Gun_002,-1 \r\n"),
              std::string::npos);
    // The first level line shows '>' after its day number and the second shows a blank, though
    // both were made with ' '.
    std::string expectedEnd =
        "Hort_Gun_366,\r\n\r\n[Seviyeler]\r\n001>0010=000100 01/10/2003\r\n001 0020=000200 "
        "01/10/2003\r\n";
    // Keeps the substr below from being given a start past the end of the string.
    ASSERT_GE(bytes.size(), expectedEnd.size());
    EXPECT_EQ(bytes.substr(bytes.size() - expectedEnd.size()), expectedEnd);
}

TEST(ProcessedFileWriter, PersianMonthOrderAndSeparator) {
    Calendar calendar;
    // Set before ApplyCalendar, and the written date below still uses it.
    calendar.DateSeparator = ".";
    ApplyCalendar(calendar, Language::Farsi);
    std::vector<LevelLineText> series = {MakeLevelLine(1, 0, 10, "000100", ' ', "01.07.1382")};
    DayPolicies policies;
    policies.fill(kPolicyCombined);
    YearStatistics stats = ComputeYearStatistics(series, policies);
    // With no source files, nOrjDosya is 0, and the months start at 07, not 10.
    std::string bytes = FormatProcessedFile(
        {.Version = "VER4", .IstNo = "123-45678", .SuYili = 1383}, stats, series, calendar);
    EXPECT_NE(bytes.find("nOrjDosya, 0 \r\n\r\n[Aylik Degerler]\r\nKNoMin_Ay_07, 1 \r\n"),
              std::string::npos);
    EXPECT_NE(bytes.find("IlkKayitTarihi,01.07.1382\r\n"), std::string::npos);
}

// The file of a conversion's packed series, written in blocks, is the file of its text:
// a series longer than a block, and lines whose short dates leave blanks to trim.
TEST(ProcessedFileWriter, PackedSeriesWrittenInBlocksAsItsText) {
    LevelSeries packed;
    std::vector<LevelLineText> text;
    for (int i = 0; i < 60000; ++i) {
        // i = 1439 gives minute 1440, that is hour 24 minute 0, which closes day 1; i = 1440
        // starts day 2 at 00:01.
        const int dayNo = 1 + i / 1440;
        const int minute = 1 + i % 1440;
        char date[16];
        // Only day 1 gets the short, unpadded date.
        std::snprintf(date, sizeof date, dayNo == 1 ? "%d/10/2003" : "%02d/10/2003", dayNo);
        // Levels step by 7 modulo 500 (000000, 000007, ...); i % 1440 == 700 makes one maximum a
        // day.
        packed.Append(dayNo, minute / 60, minute % 60, (i * 7) % 500,
                      i % 1440 == 700 ? kKindMaximum : kKindOrdinary, packed.DateNumber(date));
        text.push_back(packed.Text(packed.size() - 1));
    }
    DayPolicies policies;
    policies.fill(kPolicyCombined);
    YearStatistics fromText = ComputeYearStatistics(text, policies);
    YearStatistics fromPacked = ComputeYearStatistics(packed, policies);
    const StationYearData content{.Version = "VER4", .IstNo = "123-45678", .SuYili = 2004};
    test::TestFolder folder;
    ASSERT_EQ(WriteProcessedFile(folder / "S2004123-45678.txt", content, fromPacked, packed,
                                 GregorianCalendar()),
              "");
    const std::string written = folder.Read("S2004123-45678.txt");
    // The packed series with its own statistics must give exactly the bytes of the text series.
    EXPECT_EQ(written, FormatProcessedFile(content, fromText, text, GregorianCalendar()));
    EXPECT_NE(written.find("\r\n001>0001=000000 1/10/2003\r\n001 0002=000007 1/10/2003\r\n"),
              std::string::npos);
}

TEST(PrintForm, SignsAndBlanks) {
    // A blank stands where a minus sign would go, and one blank trails every value.
    EXPECT_EQ(PrintForm(3), " 3 ");
    EXPECT_EQ(PrintForm(0), " 0 ");
    EXPECT_EQ(PrintForm(-1), "-1 ");
}

TEST(ProcessedFileName, ReadBackIntoYearAndStation) {
    std::optional<ProcessedFileNameParts> name = ParseProcessedFileName("S2004123-45678.txt");
    ASSERT_TRUE(name);
    EXPECT_EQ(ProcessedFileName(name->waterYear, name->station), "S2004123-45678.txt");
    EXPECT_EQ(name->waterYear, 2004);
    EXPECT_EQ(name->station, "123-45678");
    // Refused names: empty, wrong extension, wrong first letter, a letter in the year, and a
    // station without its '-'.
    for (const char* bad : {"", "S2004123-45678.xls", "Q2004123-45678.txt", "S20x4123-45678.txt",
                            "S200412345678.txt"})
        EXPECT_FALSE(ParseProcessedFileName(bad)) << bad;
}

}  // namespace
}  // namespace kovu3
