// The completeness report of hand-made station-years whose gaps are known, as the core
// gives it and as `kovu3-cli report` prints it.

#include "reports/completeness_report.h"

#include <gtest/gtest.h>

#include "loggersim/rating_curve_writer.h"
#include "loggersim/raw_file_writer.h"
#include "simulated_station_year.h"
#include "support/cli_run.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;
using test::HandSeries;

ProgramSettings Settings(const char* language) {
    ProgramSettings settings;
    const Language chosen = LanguageFromText(language).value();
    settings.SetLanguage(chosen);
    ApplyCalendar(settings.calendar, chosen);
    ApplyLanguage(settings.texts, chosen);
    return settings;
}

// A raw file of station 12345678 set up at 00:00 of `from` whose last reading is 24:00 of
// `until`, every `interval` minutes; returns its name.
std::string WriteRawFile(const test::TestFolder& folder, int order, int interval, DateParts from,
                         DateParts until) {
    sim::LoggerFileRecipe recipe;
    recipe.order = order;
    recipe.minutesBetweenSamples = interval;
    recipe.setup = {from, 0};
    recipe.readingsUntil = {until, sim::kMinutesPerDay};
    const std::string name = sim::RawFileName(recipe);
    folder.Write(name, sim::MakeRawFile(recipe, sim::Hydrograph(sim::HydrographParams{})));
    return name;
}

struct Gap {
    std::string from, to;
    long missing;
    int interval;
    bool operator==(const Gap&) const = default;
};

std::vector<Gap> GapsOf(const CompletenessReport& report) {
    std::vector<Gap> gaps;
    for (const ReadingGap& gap : report.gaps)
        gaps.push_back(
            {report.clock.Time(gap.from), report.clock.Time(gap.to), gap.missing, gap.interval});
    return gaps;
}

std::ostream& operator<<(std::ostream& out, const Gap& gap) {
    return out << gap.from << " - " << gap.to << " " << gap.missing << " @" << gap.interval;
}

// Water year 2004 (366 days) from two raw files: A every 10 minutes from 1 to 5 October 2003,
// B every 15 minutes on 8 and 9 October. The series misses the first two hours, all of
// 3 October, the days between the files and everything after B.
class KnownGapsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string a = WriteRawFile(folder_, 1, 10, {1, 10, 2003}, {5, 10, 2003});
        const std::string b = WriteRawFile(folder_, 2, 15, {8, 10, 2003}, {9, 10, 2003});
        HandSeries series(2004, settings_.calendar);
        series.Every(10, HandSeries::At(1, 1, 50), HandSeries::At(2, 24, 0))
            .Every(10, HandSeries::At(4, 0, 0), HandSeries::At(5, 24, 0))
            .Every(15, HandSeries::At(8, 0, 0), HandSeries::At(9, 24, 0))
            // Two high readings and the logger's extremes, which are no ordinary readings.
            .Add(HandSeries::At(1, 12, 0) + 5, "000130")
            .Add(HandSeries::At(4, 6, 0) + 5, "000120")
            .Add(HandSeries::At(1, 12, 1), "000140", kKindMaximum)
            .Add(HandSeries::At(1, 3, 2), "000040", kKindMinimum);
        processed_ = test::WriteProcessedFile(folder_, 2004, series.Lines(), settings_.calendar,
                                              "123-45678", {a, b});
        folder_.Write("E12345678.dat", sim::MakeRatingCurve({.highestLevelCm = 100}));
    }

    ProgramSettings settings_ = Settings("TURKCE");
    test::TestFolder folder_;
    fs::path processed_;
};

// The stretches each readings' interval leaves, by hand: 11 readings before 02:00 on the
// first day; 144 on 3 October (its 24:00 reading too); from A's last reading to B's first
// at B's 15 minutes, 2 x 96; from B's last to 24:00 of 30 September 2004, 357 x 96.
const std::vector<Gap> kKnownGaps = {
    {"2003-10-01T00:10", "2003-10-01T01:50", 11, 10},
    {"2003-10-03T00:10", "2003-10-04T00:00", 144, 10},
    {"2003-10-06T00:15", "2003-10-08T00:00", 192, 15},
    {"2003-10-10T00:15", "2004-10-01T00:00", 357 * 96, 15},
};

TEST_F(KnownGapsTest, GapsPresentAndExpectedReadingsAndEmptyDays) {
    CompletenessResult result = MakeCompletenessReport(processed_, settings_);
    ASSERT_TRUE(result.report) << result.error;
    const CompletenessReport& report = *result.report;
    EXPECT_EQ(GapsOf(report), kKnownGaps);
    // 1 October from 02:00 (133), 2, 4 and 5 October (144 each), the two high readings, 8
    // and 9 October (96 each).
    EXPECT_EQ(report.present, 133 + 3 * 144 + 2 + 2 * 96);
    // Five days at 10 minutes, then 361 days at 15 minutes; the two readings off the grid
    // add nothing.
    EXPECT_EQ(report.expected, 5 * 144 + 361 * 96);
    EXPECT_EQ(report.missing, 11 + 144 + 192 + 357 * 96);
    EXPECT_EQ(report.interval, 10);
    EXPECT_EQ(report.readingsOnSeriesSpacing, 0);
    EXPECT_EQ(report.clock.Time(report.firstReading), "2003-10-01T02:00");
    EXPECT_EQ(report.clock.Time(report.lastReading), "2003-10-10T00:00");
    ASSERT_EQ(report.rawFiles.size(), 2u);
    EXPECT_EQ(report.rawFiles[1].interval, 15);
    EXPECT_EQ(report.clock.Time(report.rawFiles[1].first), "2003-10-08T00:15");
    EXPECT_EQ(report.clock.Time(report.rawFiles[1].last), "2003-10-10T00:00");

    std::vector<std::pair<int, int>> empty;
    for (const DaysWithoutReadings& run : report.emptyDays)
        empty.emplace_back(run.firstDay, run.lastDay);
    EXPECT_EQ(empty, (std::vector<std::pair<int, int>>{{3, 3}, {6, 7}, {10, 366}}));
    EXPECT_EQ(report.emptyDayCount, 1 + 2 + 357);
    EXPECT_FALSE(report.rating);
}

TEST_F(KnownGapsTest, WithoutTheRawFilesTheCommonestSpacingStandsForTheInterval) {
    for (const char* name : {"12345678001.03M", "12345678002.03M"}) fs::remove(folder_ / name);
    CompletenessResult result = MakeCompletenessReport(processed_, settings_);
    ASSERT_TRUE(result.report) << result.error;
    const CompletenessReport& report = *result.report;
    EXPECT_EQ(report.interval, 10);
    EXPECT_EQ(report.readingsOnSeriesSpacing, report.present);
    ASSERT_EQ(report.rawFiles.size(), 2u);
    EXPECT_NE(report.rawFiles[0].problem.find("not found"), std::string::npos);
    // Every stretch now counts in 10 minutes, so each of B's 191 steps of 15 minutes
    // misses one reading.
    const std::vector<Gap> gaps = GapsOf(report);
    ASSERT_EQ(gaps.size(), 2 + 1 + 191 + 1u);
    EXPECT_EQ(gaps[1], kKnownGaps[1]);
    EXPECT_EQ(gaps[2], (Gap{"2003-10-06T00:10", "2003-10-08T00:10", 289, 10}));
    EXPECT_EQ(gaps[3], (Gap{"2003-10-08T00:20", "2003-10-08T00:20", 1, 10}));
    EXPECT_EQ(gaps.back(), (Gap{"2003-10-10T00:10", "2004-10-01T00:00", 357 * 144, 10}));
    EXPECT_EQ(report.expected, 366 * 144);
}

TEST_F(KnownGapsTest, RatingCurveCountsTheReadingsBeyondItsTable) {
    CompletenessResult result =
        MakeCompletenessReport(processed_, settings_, folder_ / "E12345678.dat");
    ASSERT_TRUE(result.report) << result.error;
    ASSERT_TRUE(result.report->rating);
    const RatingCurveReach& rating = *result.report->rating;
    EXPECT_EQ(rating.lastLevel, 100);
    EXPECT_EQ(rating.beyond, 2);
    EXPECT_EQ(rating.highestBeyond, 130);
    EXPECT_EQ(rating.extremesBeyond, 1);
    EXPECT_NE(CompletenessText(*result.report)
                  .find("E12345678.dat: table up to 100 cm, 2 readings beyond it (highest 130 cm)"),
              std::string::npos)
        << CompletenessText(*result.report);

    // A curve no reading goes beyond, and one that cannot be read.
    folder_.Write("E2.dat", sim::MakeRatingCurve({.highestLevelCm = 500}));
    result = MakeCompletenessReport(processed_, settings_, folder_ / "E2.dat");
    ASSERT_TRUE(result.report) << result.error;
    EXPECT_EQ(result.report->rating->beyond, 0);
    EXPECT_EQ(result.report->rating->highestBeyond, std::nullopt);
    result = MakeCompletenessReport(processed_, settings_, folder_ / "E3.dat");
    EXPECT_FALSE(result.report);
    EXPECT_NE(result.error.find("E3.dat"), std::string::npos) << result.error;
}

// The table a person reads: the Turkish interface gets it in Turkish, the others in English,
// with the values in the same columns whatever the labels' letters.
TEST_F(KnownGapsTest, TheTextSpeaksTheInterfacesLanguageInColumns) {
    CompletenessResult result =
        MakeCompletenessReport(processed_, settings_, folder_ / "E12345678.dat");
    ASSERT_TRUE(result.report) << result.error;
    struct Case {
        Language language;
        std::vector<std::string> lines;  // each begins a line of the text
    };
    const Case cases[] = {
        {Language::English,
         {"Water year      2004  (2003-10-01 to 2004-09-30)",
          "Interval        10 min (from the raw files)",
          "Readings        759 of 35376 expected (2.1 %)",
          "Missing         34619 readings in 4 periods",
          "  from              to                 missing  interval",
          "  2003-10-03T00:10  2003-10-04T00:00       144  10 min",
          "Empty days      360 days without any reading",
          "Rating curve    E12345678.dat: table up to 100 cm, 2 readings beyond it (highest 130 "
          "cm), and 1 of the logger's extremes"}},
        {Language::Turkish,
         {"Su yılı         2004  (2003-10-01 - 2004-09-30)",
          "Kayıt aralığı   10 dk (ham dosyalardan)", "Okumalar        759 / 35376 beklenen (2.1 %)",
          "Eksik           34619 okuma, 4 dönemde",
          "  başlangıç         bitiş                eksik  aralık",
          "  2003-10-03T00:10  2003-10-04T00:00       144  10 dk",
          "Boş günler      360 gün hiç okuma yok",
          "Anahtar eğrisi  E12345678.dat: tablo 100 cm'ye kadar, ötesinde 2 okuma (en yüksek "
          "130 cm), cihazın ekstremlerinden 1 tanesi de"}},
    };
    for (const Case& c : cases) {
        const std::string text = CompletenessText(*result.report, c.language);
        for (const std::string& line : c.lines)
            EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos)
                << LanguageText(c.language) << ": " << line << "\n"
                << text;
    }
    // The Farsi interface speaks English.
    EXPECT_EQ(CompletenessText(*result.report, Language::Farsi),
              CompletenessText(*result.report, Language::English));
}

// The JSON object's lines between "key": [ and the closing bracket.
std::string JsonArray(const std::string& json, const std::string& key) {
    size_t start = json.find("\"" + key + "\": [");
    if (start == std::string::npos) return "<no " + key + ">";
    start = json.find('[', start);
    return json.substr(start, json.find(']', start) - start + 1);
}

TEST_F(KnownGapsTest, CliPrintsTheGapsAsJsonAndATableForPeople) {
    test::TestFolder places;
    test::ProgramRun run = test::RunCli(
        test::PlacesIn(places), "report " + test::ShellQuote(processed_.string()) + " --json");
    ASSERT_EQ(run.status, 0) << run.output;
    std::string gaps = "[\n";
    for (const Gap& gap : kKnownGaps) {
        gaps += "    {\"from\": \"" + gap.from + "\", \"to\": \"" + gap.to +
                "\", \"missing\": " + std::to_string(gap.missing) +
                ", \"interval_minutes\": " + std::to_string(gap.interval) + "},\n";
    }
    gaps.replace(gaps.size() - 2, 1, "");
    EXPECT_EQ(JsonArray(run.output, "gaps"), gaps + "  ]");
    for (const char* member :
         {"\"station\": \"123-45678\"", "\"year\": 2004", "\"interval_minutes\": 10",
          "\"present\": 759", "\"expected\": 35376", "\"days_without_readings_count\": 360",
          "{\"from\": \"2003-10-06\", \"to\": \"2003-10-07\", \"days\": 2}"}) {
        EXPECT_NE(run.output.find(member), std::string::npos) << member << "\n" << run.output;
    }
    // A strict reader takes the object, where one is at hand.
    if (test::RunProgram("command -v python3").status == 0) {
        test::TestFolder scratch;
        fs::path json = scratch.Write("report.json", run.output);
        test::ProgramRun parsed = test::RunProgram(
            "python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); "
            "print(len(d[\"gaps\"]), d[\"gaps\"][2][\"missing\"], d[\"name\"] == \"Dere\")' " +
            test::ShellQuote(json.string()));
        EXPECT_EQ(parsed.output, "4 192 True\n");
    }

    run = test::RunCli(test::PlacesIn(places),
                       "report " + test::ShellQuote(processed_.string()) + " --rating " +
                           test::ShellQuote((folder_ / "E12345678.dat").string()));
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* row : {"Readings        759 of 35376 expected (2.1 %)",
                            "  2003-10-06T00:15  2003-10-08T00:00       192  15 min",
                            "  2003-10-10  2004-09-30   357", "First reading   2003-10-01T02:00"}) {
        EXPECT_NE(run.output.find(row), std::string::npos) << row << "\n" << run.output;
    }
}

// Water year 1383 of the Persian calendar runs from 1 Mehr 1382 (23 September 2003) to
// 31 Shahrivar 1383 (21 September 2004): 365 days, all given in Gregorian times.
TEST(CompletenessReportPersian, TimesAreGregorianWhateverTheFilesCalendar) {
    test::TestFolder folder;
    ProgramSettings farsi = Settings("FARSCA");
    HandSeries series(1383, farsi.calendar);
    series.Every(10, HandSeries::At(1, 0, 0), HandSeries::At(1, 24, 0))
        .Every(10, HandSeries::At(3, 1, 50), HandSeries::At(3, 3, 0));
    fs::path processed = test::WriteProcessedFile(folder, 1383, series.Lines(), farsi.calendar);
    // The report reads the file in its own calendar whatever the program uses.
    for (const char* language : {"FARSCA", "TURKCE"}) {
        CompletenessResult result = MakeCompletenessReport(processed, Settings(language));
        ASSERT_TRUE(result.report) << result.error;
        const CompletenessReport& report = *result.report;
        EXPECT_EQ(report.clock.Days(), 365);
        EXPECT_EQ(report.clock.Date(1), "2003-09-23");
        EXPECT_EQ(report.clock.Date(365), "2004-09-21");
        EXPECT_EQ(GapsOf(report), (std::vector<Gap>{
                                      {"2003-09-24T00:10", "2003-09-25T01:50", 144 + 11, 10},
                                      {"2003-09-25T03:10", "2004-09-22T00:00", 126 + 362 * 144, 10},
                                  }))
            << language;
        EXPECT_EQ(report.present, 144 + 7);
        EXPECT_EQ(report.expected, 365 * 144);
        EXPECT_EQ(report.readingsOnSeriesSpacing, report.present);
        EXPECT_NE(CompletenessJson(report).find("\"calendar\": \"Persian\""), std::string::npos);
    }
}

// The raw files of a Persian year are read in its calendar too: water year 1384 starts on
// 1 Mehr 1383, 22 September 2004.
TEST(CompletenessReportPersian, RawFilesGiveTheirIntervalsInTheYearsCalendar) {
    test::SimulatedStationYear year("FARSCA");
    year.AddReadOut({19, 3, 2005}, {21, 3, 2005});
    fs::path processed = year.Convert(1384);
    ASSERT_FALSE(processed.empty());
    CompletenessResult result = MakeCompletenessReport(processed, Settings("TURKCE"));
    ASSERT_TRUE(result.report) << result.error;
    const CompletenessReport& report = *result.report;
    ASSERT_EQ(report.rawFiles.size(), 1u);
    EXPECT_EQ(report.rawFiles[0].problem, "");
    EXPECT_EQ(report.rawFiles[0].interval, 10);
    EXPECT_EQ(report.clock.Time(report.rawFiles[0].first), "2005-03-19T00:10");
    EXPECT_EQ(report.clock.Time(report.rawFiles[0].last), "2005-03-22T00:00");
    EXPECT_EQ(report.readingsOnSeriesSpacing, 0);
    EXPECT_EQ(report.present, 3 * 144);
    EXPECT_EQ(report.expected, 366 * 144);
    ASSERT_EQ(report.gaps.size(), 2u);
    // 22 September 2004 to 18 March 2005 are 178 days.
    EXPECT_EQ(GapsOf(report)[0], (Gap{"2004-09-22T00:10", "2005-03-19T00:00", 178 * 144, 10}));
    EXPECT_EQ(GapsOf(report)[1].to, "2005-09-23T00:00");
}

TEST(CompletenessReport, RefusesWhatItCannotReport) {
    test::TestFolder folder;
    ProgramSettings settings = Settings("TURKCE");
    struct Case {
        const char* what;
        std::vector<LevelLineText> lines;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"only the logger's extremes",
         {MakeLevelLine(1, 12, 0, "000070", kKindMaximum, "01/10/2003")},
         "no ordinary reading"},
        {"one reading and no raw file",
         {MakeLevelLine(1, 12, 0, "000070", ' ', "01/10/2003")},
         "record interval is unknown"},
    };
    for (const Case& c : cases) {
        fs::path processed = test::WriteProcessedFile(folder, 2004, c.lines, settings.calendar);
        CompletenessResult result = MakeCompletenessReport(processed, settings);
        EXPECT_FALSE(result.report) << c.what;
        EXPECT_NE(result.error.find(c.says), std::string::npos) << c.what << ": " << result.error;
    }
    CompletenessResult missing = MakeCompletenessReport(folder / "S2010123-45678.txt", settings);
    EXPECT_NE(missing.error.find("S2010123-45678.txt"), std::string::npos) << missing.error;
}

}  // namespace
}  // namespace kovu3
