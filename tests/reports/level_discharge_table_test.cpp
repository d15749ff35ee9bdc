/*
 * Tests the level-discharge workbook, which sets a discharge from a rating curve file beside each
 * level, daily mean and monthly extreme. The fixture builds on the October station year. SetUp
 * writes a simulated curve file into the station-year folder, and Make asks
 * MakeLevelDischargeTable for a workbook from that curve or from another one given. Discharge
 * turns a curve entry into the text a sheet cell shows. Each test opens the produced .xlsx and
 * compares its cells with the processed file's daily and monthly summaries, read through reader_.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "loggersim/rating_curve_writer.h"
#include "processing/processed_file_reader.h"
#include "reports/cell_value.h"
#include "reports/level_table.h"
#include "shell/file_io.h"
#include "simulated_station_year.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

// The rating curve gives no flow below 1 cm above the lowest level of October, so that
// level has none.
class LevelDischargeTableTest : public test::OctoberStationYearTest {
  protected:
    // The base SetUp creates year_, processed_ and reader_. The return keeps SetUp from reading
    // reader_ when that setup has already failed.
    void SetUp() override {
        test::OctoberStationYearTest::SetUp();
        if (HasFatalFailure()) return;
        // Monthly[1] is October's summary, and KNoMin is the record number of its lowest line;
        // curve_ keeps this level for Discharge below.
        curve_.zeroFlowLevelCm = Level(Line(reader_->Data().Monthly[1].KNoMin)) + 1;
        year_.folder().Write("E12345678.dat", sim::MakeRatingCurve(curve_));
    }

    // An empty rating path selects the curve written in SetUp. Readings are listed unless asked
    // otherwise.
    ReportResult Make(bool includeReadings = true, fs::path rating = {}) {
        LevelTableRequest request;
        request.processedFile = processed_;
        request.includeReadings = includeReadings;
        request.ratingCurve = rating.empty() ? year_.folder() / "E12345678.dat" : rating;
        return MakeLevelDischargeTable(request, year_.settings());
    }

    static int Level(const LevelLine& line) { return std::stoi(line.Level); }
    // The discharge cell of a level as the rating curve file holds it: a number, or "-".
    std::string Discharge(int level) const {
        // A blank entry stands for no flow. Any other entry is parsed and formatted again the way
        // the sheet shows numbers, so "1.50" and "1.5" compare equal.
        std::string text = sim::DischargeText(curve_, level);
        if (TrimBlanks(text).empty()) return "-";
        return FormatSheetNumber(*ParseSheetNumber(text));
    }

    // The nine cells of a day: date; time, level and discharge of the maximum and of the
    // minimum; the mean and its discharge.
    void ExpectDay(Worksheet& daily, int row, int group, int dayNo, const std::string& date) {
        // group is the first column of the day's cells: 1 for days 1 to 15 and 11 for days 16 to
        // 31.
        SCOPED_TRACE("day " + std::to_string(dayNo) + " at row " + std::to_string(row));
        LevelLine maximum = Line(Day(dayNo).KnoMax);
        LevelLine minimum = Line(Day(dayNo).KNoMin);
        EXPECT_EQ(test::CellText(daily, row, group), date);
        EXPECT_EQ(test::CellText(daily, row, group + 1), test::ShownTime(maximum));
        EXPECT_EQ(test::CellText(daily, row, group + 2), test::ShownLevel(maximum));
        EXPECT_EQ(test::CellText(daily, row, group + 3), Discharge(Level(maximum)));
        EXPECT_EQ(test::CellText(daily, row, group + 4), test::ShownTime(minimum));
        EXPECT_EQ(test::CellText(daily, row, group + 5), test::ShownLevel(minimum));
        EXPECT_EQ(test::CellText(daily, row, group + 6), Discharge(Level(minimum)));
        EXPECT_EQ(test::CellText(daily, row, group + 7), std::to_string(*Day(dayNo).Hort));
        EXPECT_EQ(test::CellText(daily, row, group + 8),
                  Discharge(static_cast<int>(*Day(dayNo).Hort)));
    }

    // SetUp and Discharge share this one recipe, so the file and the expected cells come from the
    // same curve.
    sim::RatingCurveRecipe curve_;
};

TEST_F(LevelDischargeTableTest, DischargeBesideEveryLevelInTenColumnGroups) {
    ReportResult result = Make(false);
    ASSERT_EQ(result.error, "");
    EXPECT_TRUE(result.problems.empty());
    // The product takes a Q prefix where the level table uses S; both are named for the year and
    // station.
    EXPECT_EQ(result.path, year_.folder() / "Q2004123-45678.xlsx");
    auto book = test::OpenProduct(result.path);
    ASSERT_TRUE(book);
    Worksheet* daily = book->Sheet("Gunluk");
    Worksheet* monthly = book->Sheet("Aylik");
    ASSERT_TRUE(daily && monthly);

    EXPECT_EQ(test::CellText(*daily, 1, 3), "123-45678");
    EXPECT_EQ(test::CellText(*daily, 1, 8), "Test Deresi");
    EXPECT_EQ(daily->Get(2, 20).Number(), 2004);
    EXPECT_EQ(test::CellText(*monthly, 3, 8), "Test Deresi");
    EXPECT_EQ(monthly->Get(4, 3).Number(), 2004);
    // Each month block shows its calendar year: column 12 of row 2 holds October's year, and row
    // 65, in the January block, holds the following one.
    EXPECT_EQ(daily->Get(2, 12).Number(), 2003);
    EXPECT_EQ(daily->Get(65, 12).Number(), 2004);

    // Rows run from 5 down, one day each; day 16 starts over at row 5 in the second group.
    ExpectDay(*daily, 5, 1, 1, "01/10/2003");
    ExpectDay(*daily, 19, 1, 15, "15/10/2003");
    ExpectDay(*daily, 5, 11, 16, "16/10/2003");
    ExpectDay(*daily, 20, 11, 31, "31/10/2003");

    // The month's mean discharge that Macro2 wrote, quoted in the summary line.
    std::optional<double> meanDischarge = daily->Get(22, 5).Number();
    ASSERT_TRUE(meanDischarge);
    const SummaryEntry& october = reader_->Data().Monthly[1];
    LevelLine maximum = Line(october.KnoMax);
    LevelLine minimum = Line(october.KNoMin);
    char mean[32];
    // The summary line quotes the monthly mean discharge with two decimals.
    std::snprintf(mean, sizeof mean, "%.2f", *meanDischarge);
    // The summary quotes the curve's entry as it stands; no flow reads "-".
    auto raw = [&](int level) {
        std::string text = sim::DischargeText(curve_, level);
        return TrimBlanks(text).empty() ? std::string("-") : text;
    };
    EXPECT_EQ(test::CellText(*daily, 21, 2),
              "Aylık Maks: H=" + maximum.Level + "cm Q=" + raw(Level(maximum)) + "m3/s " +
                  maximum.Date + "  " + test::ShownTime(maximum) +
                  " - Aylık Min: H=" + minimum.Level + "cm Q=" + raw(Level(minimum)) + "m3/s " +
                  minimum.Date + "  " + test::ShownTime(minimum) +
                  " - Aylık Ort: H= " + std::to_string(*october.Hort) + "cm Q=" + mean + "m3/s ");
    // November's summary row (its block starts at row 22, plus 20) is empty because the month has
    // no data.
    EXPECT_EQ(daily->Get(42, 2).kind, CellKind::Empty);

    // Row 8 is October in the monthly sheet. Columns 4 to 7 are the maximum's day, time, level and
    // discharge; columns 10 to 12 are the minimum's time, level and discharge.
    EXPECT_EQ(monthly->Get(8, 4).Number(), std::stoi(maximum.Date.substr(0, 2)));
    EXPECT_EQ(test::CellText(*monthly, 8, 5), test::ShownTime(maximum));
    EXPECT_EQ(test::CellText(*monthly, 8, 6), test::ShownLevel(maximum));
    EXPECT_EQ(test::CellText(*monthly, 8, 7), Discharge(Level(maximum)));
    EXPECT_EQ(test::CellText(*monthly, 8, 10), test::ShownTime(minimum));
    EXPECT_EQ(test::CellText(*monthly, 8, 11), test::ShownLevel(minimum));
    // No flow is written as the text "-", not as a zero number.
    EXPECT_EQ(monthly->Get(8, 12).kind, CellKind::Text);  // the month's lowest level: no flow
    EXPECT_EQ(test::CellText(*monthly, 8, 12), "-");
}

TEST_F(LevelDischargeTableTest, ReadingsFourToARowWithTheirDischarges) {
    ReportResult result = Make();
    ASSERT_EQ(result.error, "");
    // 18 days with data, each holding 144 ten-minute readings.
    EXPECT_EQ(result.readingsListed, 18 * 144);
    auto book = test::OpenProduct(result.path);
    ASSERT_TRUE(book);
    Worksheet* all = book->Sheet("Tamami");
    ASSERT_TRUE(all);
    EXPECT_EQ(test::CellText(*all, 1, 2), "cm");
    EXPECT_EQ(test::CellText(*all, 1, 7), "123-45678 - Test Deresi");
    EXPECT_EQ(test::CellText(*all, 2, 3), "01/10/2003 - 31/10/2003");
    EXPECT_EQ(all->Get(2, 10).Number(), 2004);

    // The heading of 1 October: maximum, minimum, mean, each with its discharge.
    LevelLine maximum = Line(Day(1).KnoMax);
    LevelLine minimum = Line(Day(1).KNoMin);
    EXPECT_EQ(test::CellText(*all, 3, 1), "01/10/2003");
    EXPECT_EQ(test::CellText(*all, 3, 5), test::ShownTime(maximum));
    EXPECT_EQ(test::CellText(*all, 3, 6), test::ShownLevel(maximum));
    EXPECT_EQ(test::CellText(*all, 3, 7), Discharge(Level(maximum)));
    EXPECT_EQ(test::CellText(*all, 3, 9), test::ShownTime(minimum));
    EXPECT_EQ(test::CellText(*all, 3, 10), test::ShownLevel(minimum));
    EXPECT_EQ(test::CellText(*all, 3, 11), Discharge(Level(minimum)));
    EXPECT_EQ(test::CellText(*all, 3, 13), std::to_string(*Day(1).Hort));
    EXPECT_EQ(test::CellText(*all, 3, 15), Discharge(static_cast<int>(*Day(1).Hort)));

    // 144 readings fill rows 5 to 40 exactly, four to a row in columns 1, 5, 9 and 13.
    std::vector<LevelLine> day1;
    // Character 15 is the kind and characters 16 to 25 the date. Only the ordinary readings of 1
    // October are listed.
    for (const std::string& text : reader_->ReadLevelTexts(1, 160))
        if (text.substr(16, 10) == "01/10/2003" && text[15] == ' ')
            day1.push_back(ParseLevelLine(text));
    ASSERT_EQ(day1.size(), 144u);
    for (int k = 0; k < 144; ++k) {
        // For example, k = 143 lands in row 5 + 35 = 40 and column 3*4 + 1 = 13, which holds the
        // 24:00 reading checked below.
        int row = 5 + k / 4;
        int column = k % 4 * 4 + 1;
        const LevelLine& line = day1[static_cast<size_t>(k)];
        EXPECT_EQ(test::CellText(*all, row, column), test::ShownTime(line)) << k;
        EXPECT_EQ(test::CellText(*all, row, column + 1), test::ShownLevel(line)) << k;
        EXPECT_EQ(test::CellText(*all, row, column + 2), Discharge(Level(line))) << k;
    }
    EXPECT_EQ(test::CellText(*all, 40, 13), "24:00");
    // 144 readings divide evenly by four, so the next day's heading follows on row 41.
    EXPECT_EQ(test::CellText(*all, 41, 1), "02/10/2003");
}

TEST_F(LevelDischargeTableTest, RatingCurveFaults) {
    // No curve chosen, or one that is not there: nothing is made.
    LevelTableRequest request;
    request.processedFile = processed_;
    ReportResult none = MakeLevelDischargeTable(request, year_.settings());
    EXPECT_EQ(none.error, "no rating curve chosen");
    ReportResult missing = Make(true, year_.folder() / "E99999999.dat");
    EXPECT_NE(missing.error.find("E99999999.dat"), std::string::npos) << missing.error;
    // Neither fault leaves a workbook behind.
    EXPECT_FALSE(fs::exists(year_.folder() / "Q2004123-45678.xlsx"));

    // A file shorter than its header, or with text where the numbers belong, answers "-".
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The 561 leading bytes cover the header. Each five-byte entry after them holds letters where
    // a number belongs.
    std::string letters(561, '#');
    for (int level = 0; level < 400; ++level) letters += "abcd ";
    for (const Case& c :
         {Case{"Eshort.dat", std::string(300, ' ')}, Case{"Eletters.dat", letters}}) {
        ReportResult result = Make(false, year_.folder().Write(c.name, c.bytes));
        ASSERT_EQ(result.error, "") << c.name;
        auto book = test::OpenProduct(result.path);
        ASSERT_TRUE(book);
        Worksheet* daily = book->Sheet("Gunluk");
        ASSERT_TRUE(daily);
        // Columns 4, 7 and 9 hold the discharges of the maximum, the minimum and the mean; all of
        // them fall back to "-".
        for (int column : {4, 7, 9})
            EXPECT_EQ(test::CellText(*daily, 5, column), "-") << c.name << column;
        // The levels are still written when the discharges cannot be read.
        EXPECT_EQ(test::CellText(*daily, 5, 3), test::ShownLevel(Line(Day(1).KnoMax))) << c.name;
        // No discharge to average: the month's mean discharge is empty, not an error.
        EXPECT_EQ(test::CellText(*daily, 22, 5), "") << c.name;
    }
}

TEST_F(LevelDischargeTableTest, FarsiHasNoLevelDischargeTemplate) {
    // The Farsi texts name no template for this table, so the request fails before any file is
    // made.
    ApplyLanguage(year_.settings().texts, Language::Farsi);
    ReportResult result = Make();
    EXPECT_NE(result.error.find("no level-discharge table template"), std::string::npos)
        << result.error;
    EXPECT_TRUE(result.path.empty());
}

}  // namespace
}  // namespace kovu3
