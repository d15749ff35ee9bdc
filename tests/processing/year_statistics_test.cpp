#include "processing/year_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kovu3 {
namespace {

LevelLineText Line(int day, int hour, int minute, const char* level, char kind, const char* date) {
    return MakeLevelLine(day, hour, minute, level, kind, date);
}

DayPolicies AllDays(int policy) {
    DayPolicies policies;
    policies.fill(policy);
    return policies;
}

TEST(LevelLine, LayoutAndFields) {
    LevelLineText line = Line(1, 24, 0, "000123", 'x', "01/10/2003");
    EXPECT_EQ(View(line), "001 2400=000123x01/10/2003");
    EXPECT_EQ(LineDayNo(line), 1);
    EXPECT_EQ(LineHour(line), 24);
    EXPECT_EQ(LineLevel(line), 123);
    EXPECT_EQ(LineKind(line), 'x');
    EXPECT_EQ(LineDate(line), "01/10/2003");
    // Impossible logger times are clamped to two digits so the line keeps its width.
    EXPECT_EQ(View(Line(5, 165, 123, "000001", 'm', "05/10/2003")), "005 9999=000001m05/10/2003");
}

// A packed line gives back the text MakeLevelLine makes of the same fields.
TEST(LevelSeries, LinesGiveBackTheirText) {
    struct Case {
        int dayNo, hour, minute;
        long level;
        char kind;
        const char* date;
        const char* text;
    };
    const Case cases[] = {
        {1, 0, 10, 123, ' ', "01/10/2003", "001 0010=000123 01/10/2003"},
        {366, 24, 0, 256743, 'x', "30/09/2004", "366 2400=256743x30/09/2004"},
        {45, 7, 59, 0, 'm', "01.07.1382", "045 0759=000000m01.07.1382"},
        // Fields beyond their columns are kept at the nearest value that fits.
        {1234, 165, 123, 1234567, 'x', "05/10/2003", "999 9999=999999x05/10/2003"},
        {-3, -1, -2, -7, ' ', "05/10/2003", "000 0000=000000 05/10/2003"},
        // Dates are cut or filled with blanks to their ten columns.
        {2, 1, 0, 5, ' ', "2/10/2003", "002 0100=000005 2/10/2003 "},
        {2, 1, 0, 5, ' ', "02/10/2003 extra", "002 0100=000005 02/10/2003"},
    };
    LevelSeries series;
    for (const Case& c : cases)
        series.Append(c.dayNo, c.hour, c.minute, c.level, c.kind, series.DateNumber(c.date));
    ASSERT_EQ(series.size(), std::size(cases));
    for (size_t i = 0; i < series.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.text);
        EXPECT_EQ(View(series.Text(i)), c.text);
        EXPECT_EQ(series.DayNo(i), LineDayNo(series.Text(i)));
        EXPECT_EQ(series.Level(i), LineLevel(series.Text(i)));
        EXPECT_EQ(series.Kind(i), c.kind);
        EXPECT_EQ(series.Month(i), LineMonth(View(series.Text(i))));
    }
    EXPECT_EQ(series.Date(6), series.DateNumber("02/10/2003"));  // the same ten columns
    EXPECT_NE(series.Date(5), series.Date(6));
    series.SetDayMark(0, kDayMarkNewDay);
    EXPECT_EQ(View(series.Text(0)), "001>0010=000123 01/10/2003");
    series.SetDayMark(0, ' ');
    EXPECT_EQ(View(series.Text(0)), cases[0].text);
}

// The series keeps the order of the texts of its lines, whatever their dates' numbers.
TEST(LevelSeries, OrderOfTheTexts) {
    LevelSeries series;
    // Dates numbered against their text order.
    const uint32_t late = series.DateNumber("02/11/2003");
    const uint32_t early = series.DateNumber("01/11/2003");
    series.Append(33, 0, 10, 50, ' ', early);
    series.Append(33, 0, 20, 40, ' ', early);
    series.Append(33, 0, 20, 40, ' ', late);  // equal but for the date, which is later
    EXPECT_TRUE(series.InTextOrder());
    // The logger's extremes go among the lines at their time, after equal lines.
    series.Insert(33, 0, 15, 60, 'x', early);
    series.Insert(33, 0, 20, 40, ' ', early);
    EXPECT_TRUE(series.InTextOrder());
    std::vector<std::string> texts;
    for (size_t i = 0; i < series.size(); ++i) texts.emplace_back(View(series.Text(i)));
    EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end())) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[1], "033 0015=000060x01/11/2003");

    series.Append(32, 23, 50, 10, ' ', early);  // a read-out of earlier days listed later
    EXPECT_FALSE(series.InTextOrder());
    series.Append(33, 0, 20, 40, ' ', early);
    series.Sort();
    EXPECT_TRUE(series.InTextOrder());
    std::vector<std::string> sorted;
    for (size_t i = 0; i < series.size(); ++i) sorted.emplace_back(View(series.Text(i)));
    texts.push_back("032 2350=000010 01/11/2003");
    texts.push_back("033 0020=000040 01/11/2003");
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(sorted, texts);
}

TEST(YearStatistics, DayMarksFollowWholeDates) {
    std::vector<LevelLineText> series = {
        Line(1, 12, 0, "000010", ' ', "01/10/2003"),
        Line(1, 24, 0, "000011", ' ', "01/10/2003"),  // 24:00 closes the day it belongs to
        Line(2, 0, 10, "000012", ' ', "02/10/2003"),
        Line(33, 0, 10, "000013", ' ', "02/11/2003"),  // same day of month, a month later
        Line(33, 0, 20, "000014", ' ', "02/11/2003"),
    };
    ComputeYearStatistics(series, AllDays(kPolicyCombined));
    std::string marks;
    for (const auto& line : series) marks += line[3];
    EXPECT_EQ(marks, "> >> ");
}

TEST(YearStatistics, MeansSkipTheFirstReadingOfEachDayAndMonth) {
    std::vector<LevelLineText> series = {
        Line(1, 23, 50, "000100", ' ', "01/10/2003"),  // the very first record counts
        Line(1, 24, 0, "000200", ' ', "01/10/2003"),
        Line(2, 0, 10, "000900", ' ', "02/10/2003"),  // first of its day: not in the mean
        Line(2, 0, 20, "000301", ' ', "02/10/2003"),
        Line(2, 0, 30, "000302", ' ', "02/10/2003"),
        Line(3, 0, 10, "000500", ' ', "03/10/2003"),   // a day whose only reading is its first
        Line(32, 0, 10, "000777", ' ', "01/11/2003"),  // first of November: not in its mean
        Line(32, 0, 20, "000050", ' ', "01/11/2003"),
    };
    YearStatistics stats = ComputeYearStatistics(series, AllDays(kPolicyCombined));
    EXPECT_EQ(stats.Daily[1].Hort, 150);
    EXPECT_EQ(stats.Daily[2].Hort, 301);  // (301 + 302) / 2, whole part
    EXPECT_EQ(stats.Daily[3].Hort, std::nullopt);
    EXPECT_EQ(stats.Daily[32].Hort, 50);
    EXPECT_EQ(stats.Monthly[10].Hort, (100 + 200 + 900 + 301 + 302 + 500) / 6);
    EXPECT_EQ(stats.Monthly[11].Hort, 50);
    EXPECT_EQ(stats.Monthly[13].Hort, std::nullopt);
    EXPECT_EQ(stats.Daily[4].KnoMax, -1);
    EXPECT_EQ(stats.Monthly[13].KnoMax, 3);
    EXPECT_EQ(stats.Monthly[13].KNoMin, 8);
}

TEST(YearStatistics, PoliciesChooseTheCandidates) {
    // One day: ordinary readings 50..70, a logger maximum of 90 and minimum of 40.
    auto day = [] {
        return std::vector<LevelLineText>{
            Line(1, 8, 0, "000050", ' ', "01/10/2003"),
            Line(1, 9, 0, "000070", ' ', "01/10/2003"),
            Line(1, 10, 0, "000090", 'x', "01/10/2003"),
            Line(1, 11, 0, "000040", 'm', "01/10/2003"),
            Line(1, 12, 0, "000060", ' ', "01/10/2003"),
        };
    };
    struct Case {
        int policy;
        int knoMax;
        int knoMin;
    };
    for (Case c : {Case{kPolicyLoggerExtremes, 3, 4}, Case{kPolicyOrdinaryReadings, 2, 1},
                   Case{kPolicyCombined, 3, 4}}) {
        auto series = day();
        if (c.policy == kPolicyOrdinaryReadings)
            series.erase(series.begin() + 2, series.begin() + 4);
        YearStatistics stats = ComputeYearStatistics(series, AllDays(c.policy));
        int expectedMax = c.policy == kPolicyOrdinaryReadings ? 2 : c.knoMax;
        EXPECT_EQ(stats.Daily[1].KnoMax, expectedMax) << c.policy;
        EXPECT_EQ(stats.Daily[1].KNoMin, c.knoMin) << c.policy;
        EXPECT_EQ(stats.Monthly[10].KnoMax, expectedMax) << c.policy;
        EXPECT_EQ(stats.Monthly[13].KNoMin, c.knoMin) << c.policy;
    }
}

TEST(YearStatistics, ZeroNeverMaximumAndTiesKeepTheFirst) {
    std::vector<LevelLineText> series = {
        Line(1, 1, 0, "000000", ' ', "01/10/2003"),
        Line(1, 2, 0, "000000", ' ', "01/10/2003"),
        Line(2, 1, 0, "000020", ' ', "02/10/2003"),
        Line(2, 2, 0, "000020", ' ', "02/10/2003"),
    };
    YearStatistics stats = ComputeYearStatistics(series, AllDays(kPolicyCombined));
    EXPECT_EQ(stats.Daily[1].KnoMax, -1);
    EXPECT_EQ(stats.Daily[1].KNoMin, 1);
    EXPECT_EQ(stats.Daily[2].KnoMax, 3);
    EXPECT_EQ(stats.Daily[2].KNoMin, 3);
}

// Ties among the days of a month: the month keeps the first record of its extreme level,
// whichever day reaches it again.
TEST(YearStatistics, MonthsKeepTheFirstRecordOfTheirExtremes) {
    std::vector<LevelLineText> series = {
        Line(1, 1, 0, "000030", ' ', "01/10/2003"), Line(1, 2, 0, "000050", ' ', "01/10/2003"),
        Line(2, 1, 0, "000050", ' ', "02/10/2003"), Line(2, 2, 0, "000030", ' ', "02/10/2003"),
        Line(2, 3, 0, "000060", 'x', "02/10/2003"), Line(3, 1, 0, "000060", ' ', "03/10/2003"),
    };
    YearStatistics stats = ComputeYearStatistics(series, AllDays(kPolicyCombined));
    EXPECT_EQ(stats.Monthly[10].KnoMax, 5);
    EXPECT_EQ(stats.Monthly[10].KNoMin, 1);
    EXPECT_EQ(stats.Monthly[13].KnoMax, 5);
    EXPECT_EQ(stats.Daily[2].KnoMax, 5);
    EXPECT_EQ(stats.Daily[2].KNoMin, 4);
    EXPECT_EQ(stats.Daily[3].KnoMax, 6);
}

// The packed series of a conversion gives the statistics and day marks of its text.
TEST(YearStatistics, PackedSeriesAsItsText) {
    struct Entry {
        int dayNo, hour, minute;
        long level;
        char kind;
        const char* date;
    };
    // Days of one and of several readings, extremes, a month's turn, a day number beyond
    // the year and a day number that changes within a date.
    const Entry entries[] = {
        {1, 23, 0, 40, ' ', "01/10/2003"},  {1, 24, 0, 45, ' ', "01/10/2003"},
        {1, 12, 0, 70, 'x', "01/10/2003"},  {1, 3, 0, 20, 'm', "01/10/2003"},
        {2, 0, 10, 44, ' ', "02/10/2003"},  {31, 0, 10, 38, ' ', "31/10/2003"},
        {31, 5, 0, 90, ' ', "31/10/2003"},  {32, 0, 10, 91, ' ', "01/11/2003"},
        {32, 0, 20, 12, ' ', "01/11/2003"}, {33, 0, 10, 12, ' ', "01/11/2003"},
        {400, 1, 0, 99, ' ', "02/11/2003"}, {400, 2, 0, 7, 'm', "02/11/2003"},
        {0, 1, 0, 5, ' ', "03/11/2003"},
    };
    for (int policy : {kPolicyLoggerExtremes, kPolicyOrdinaryReadings, kPolicyCombined}) {
        SCOPED_TRACE(policy);
        LevelSeries packed;
        std::vector<LevelLineText> text;
        for (const Entry& e : entries) {
            packed.Append(e.dayNo, e.hour, e.minute, e.level, e.kind, packed.DateNumber(e.date));
            text.push_back(packed.Text(packed.size() - 1));
        }
        DayPolicies policies = AllDays(policy);
        policies[2] = kPolicyOrdinaryReadings;
        YearStatistics fromPacked = ComputeYearStatistics(packed, policies);
        YearStatistics fromText = ComputeYearStatistics(text, policies);
        auto same = [](const SummaryRow& a, const SummaryRow& b) {
            return a.KNoMin == b.KNoMin && a.KnoMax == b.KnoMax && a.Hort == b.Hort;
        };
        for (size_t m = 1; m < fromText.Monthly.size(); ++m)
            EXPECT_TRUE(same(fromPacked.Monthly[m], fromText.Monthly[m])) << "month " << m;
        for (size_t d = 1; d < fromText.Daily.size(); ++d)
            EXPECT_TRUE(same(fromPacked.Daily[d], fromText.Daily[d])) << "day " << d;
        for (size_t i = 0; i < text.size(); ++i) EXPECT_EQ(View(packed.Text(i)), View(text[i]));
        EXPECT_EQ(fromText.Daily[1].Hort, 42);
    }
}

}  // namespace
}  // namespace kovu3
