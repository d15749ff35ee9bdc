// The CSV export against the processed file it is made from: one row per level line, one
// row per day of the water year, Gregorian ISO times whatever the file's calendar.

#include "reports/csv_export.h"

#include <gtest/gtest.h>

#include "processing/level_line.h"
#include "simulated_station_year.h"
#include "support/cli_run.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;
using test::HandSeries;

std::vector<std::string> Rows(const std::string& text) {
    std::vector<std::string> rows;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        rows.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every row ends with LF, the last one too";
    return rows;
}

std::vector<std::string> Fields(const std::string& row) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t end; (end = row.find(',', start)) != std::string::npos; start = end + 1)
        fields.push_back(row.substr(start, end - start));
    fields.push_back(row.substr(start));
    return fields;
}

// The Gregorian ISO date of a stored date text, read in the calendar its year belongs to.
std::string IsoDate(std::string_view date) {
    const DateParts parts = ParseDate(date).value();
    const DateParts gregorian =
        parts.year > 1900 ? parts : GregorianFromDays(DaysFromPersian(parts));
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", gregorian.year, gregorian.month,
                  gregorian.day);
    return text;
}

// A level line's time by its date column (the export goes by the day number): 24:00 is
// 00:00 of the next date.
std::string IsoTime(std::string_view line) {
    std::string date(LineDate(line));
    std::string hour(LineHourText(line));
    if (hour == "24") date = AddDays(date, 1, "/"), hour = "00";
    return IsoDate(date) + "T" + hour + ":" + std::string(LineMinuteText(line));
}

std::string KindWord(char kind) {
    return kind == 'x' ? "max" : kind == 'm' ? "min" : "reading";
}

class CsvExportTest : public test::OctoberStationYearTest {
  protected:
    std::vector<std::string> LevelTexts() const {
        return reader_->ReadLevelTexts(1, reader_->LevelCount());
    }
    // Level and time of a pointed line, as the daily rows give them.
    std::string Pointed(int recordNo) const {
        if (recordNo < 1) return ",";
        const std::string line = reader_->ReadLevelTexts(recordNo, 1).at(0);
        return std::to_string(LineLevel(line)) + "," + IsoTime(line);
    }
};

TEST_F(CsvExportTest, SeriesRowsAreTheLevelLines) {
    CsvExport csv = MakeCsv(processed_, CsvLayout::Series);
    ASSERT_EQ(csv.error, "");
    const std::vector<std::string> rows = Rows(csv.text);
    const std::vector<std::string> lines = LevelTexts();
    ASSERT_EQ(rows.size(), lines.size() + 1);
    EXPECT_EQ(csv.rows, static_cast<long>(lines.size()));
    EXPECT_EQ(rows[0], "time,level_cm,kind");
    int extremes = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        extremes += LineKind(line) != ' ';
        EXPECT_EQ(rows[i + 1], IsoTime(line) + "," + std::to_string(LineLevel(line)) + "," +
                                   KindWord(LineKind(line)))
            << line;
    }
    EXPECT_GT(extremes, 0);  // the logger's extremes are there too
    EXPECT_EQ(rows[1].substr(0, 17), "2003-10-01T00:10,");
    // The 24:00 reading that closes 16 October is the last one of the first read-out.
    EXPECT_NE(csv.text.find("\n2003-10-17T00:00,"), std::string::npos);
    EXPECT_EQ(csv.text.find("\n2003-10-17T00:10,"), std::string::npos);
}

TEST_F(CsvExportTest, DailyRowsAreTheDailySummariesOfEveryDay) {
    CsvExport csv = MakeCsv(processed_, CsvLayout::Daily);
    ASSERT_EQ(csv.error, "");
    const std::vector<std::string> rows = Rows(csv.text);
    ASSERT_EQ(rows.size(), 366u + 1);  // water year 2004 holds 29 February
    EXPECT_EQ(rows[0], "date,mean_cm,min_cm,min_time,max_cm,max_time");
    int filled = 0;
    for (int day = 1; day <= 366; ++day) {
        const SummaryEntry& entry = Day(day);
        filled += entry.Hort.has_value();
        const std::string mean = entry.Hort ? std::to_string(*entry.Hort) : "";
        EXPECT_EQ(rows[static_cast<size_t>(day)], IsoDate(AddDays("01/10/2003", day - 1, "/")) +
                                                      "," + mean + "," + Pointed(entry.KNoMin) +
                                                      "," + Pointed(entry.KnoMax))
            << "day " << day;
    }
    EXPECT_EQ(filled, 16 + 2);
    EXPECT_EQ(rows[17], "2003-10-17,,,,,");
    EXPECT_EQ(rows[152].substr(0, 11), "2004-02-29,");
    EXPECT_EQ(rows[366], "2004-09-30,,,,,");
}

// Every row has the header's fields, nothing is quoted, lines end in LF alone, and the text
// is plain ASCII (so UTF-8 too). python3's csv module reads it strictly where it is at hand.
TEST_F(CsvExportTest, StrictCsvReadersTakeBothLayouts) {
    for (CsvLayout layout : {CsvLayout::Series, CsvLayout::Daily}) {
        CsvExport csv = MakeCsv(processed_, layout);
        ASSERT_EQ(csv.error, "");
        for (char c : csv.text) {
            ASSERT_TRUE(c == '\n' || (c >= ' ' && c <= '~')) << static_cast<int>(c);
            ASSERT_NE(c, '"');
        }
        const std::vector<std::string> rows = Rows(csv.text);
        const size_t width = Fields(rows.at(0)).size();
        for (const std::string& row : rows) ASSERT_EQ(Fields(row).size(), width) << row;

        if (test::RunProgram("command -v python3").status != 0) continue;
        test::TestFolder scratch;
        fs::path file = scratch.Write("out.csv", csv.text);
        test::ProgramRun read = test::RunProgram(
            "python3 -c 'import csv,sys\n"
            "rows = list(csv.DictReader(open(sys.argv[1], newline=\"\", encoding=\"utf-8\"),"
            " strict=True))\n"
            "print(len(rows), all(None not in r and None not in r.values() for r in rows))' " +
            test::ShellQuote(file.string()));
        EXPECT_EQ(read.output, std::to_string(rows.size() - 1) + " True\n");
    }
}

TEST_F(CsvExportTest, CliWritesTheFileOrStandardOutput) {
    test::TestFolder places;
    const std::string processed = test::ShellQuote(processed_.string());
    const fs::path target = places / "günlük değerler.csv";
    test::ProgramRun run =
        test::RunCli(test::PlacesIn(places),
                     "export " + processed + " --daily --csv " + test::ShellQuote(target.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, target.string() + "\n");
    EXPECT_EQ(places.Read("günlük değerler.csv"), MakeCsv(processed_, CsvLayout::Daily).text);

    run = test::RunCli(test::PlacesIn(places), "export " + processed + " --csv -");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, MakeCsv(processed_, CsvLayout::Series).text);
}

// Water year 1383 starts on 1 Mehr 1382, 23 September 2003, and has 365 days; a logger's
// extreme kept at an impossible time has no time to give.
TEST(CsvExportPersian, GregorianTimesAndAnEmptyTimeForAnImpossibleOne) {
    test::TestFolder folder;
    Calendar farsi;
    ApplyCalendar(farsi, Language::Farsi);
    HandSeries series(1383, farsi);
    series.Add(HandSeries::At(1, 0, 10), "000070")
        .Add(HandSeries::At(1, 24, 0), "000080")
        .Add(HandSeries::At(365, 23, 50), "000060");
    std::vector<LevelLineText> lines = series.Lines();
    lines.insert(lines.begin() + 1, MakeLevelLine(1, 25, 70, "000140", 'x', "01/07/1382"));
    fs::path processed = test::WriteProcessedFile(folder, 1383, lines, farsi);

    CsvExport csv = MakeCsv(processed, CsvLayout::Series);
    ASSERT_EQ(csv.error, "");
    EXPECT_EQ(csv.text,
              "time,level_cm,kind\n"
              "2003-09-23T00:10,70,reading\n"
              ",140,max\n"
              "2003-09-24T00:00,80,reading\n"
              "2004-09-21T23:50,60,reading\n");

    csv = MakeCsv(processed, CsvLayout::Daily);
    ASSERT_EQ(csv.error, "");
    const std::vector<std::string> rows = Rows(csv.text);
    ASSERT_EQ(rows.size(), 365u + 1);
    EXPECT_EQ(rows[1].substr(0, 11), "2003-09-23,");
    EXPECT_EQ(Fields(rows[1])[4], "140");  // the day's maximum is the extreme
    EXPECT_EQ(Fields(rows[1])[5], "");
    EXPECT_EQ(rows[2], "2003-09-24,,,,,");
    // A day's first reading never enters its mean: the last day has extremes but no mean.
    EXPECT_EQ(rows[365], "2004-09-21,,60,2004-09-21T23:50,60,2004-09-21T23:50");
}

TEST(CsvExport, AFileThatCannotBeReadIsNamed) {
    test::TestFolder folder;
    CsvExport csv = MakeCsv(folder / "S2004123-45678.txt", CsvLayout::Series);
    EXPECT_NE(csv.error.find("S2004123-45678.txt"), std::string::npos) << csv.error;
    EXPECT_EQ(csv.text, "");
}

}  // namespace
}  // namespace kovu3
