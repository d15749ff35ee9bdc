/*
 * Turns a processed station-year into CSV text. MakeCsv opens the file in its own calendar, builds
 * a StationYearClock from its water year and hands both to one of two builders. SeriesRows writes
 * one row per level line of the file. DailyRows writes one row per day of the water year, with the
 * mean and the lines the day's summary points to. Times go through the clock, and a field that
 * will not parse is written empty.
 */
#include "reports/csv_export.h"

#include "processing/level_line.h"
#include "reports/station_year_clock.h"
#include "shell/whole_number.h"

namespace kovu3 {
namespace {

// The level in whole centimetres; empty when the stored field is no number.
std::string Centimetres(std::string_view line) {
    std::optional<long> level = ParseWholeNumber(LineLevelText(line));
    return level ? std::to_string(*level) : std::string();
}

// LineMinute gives no value for a time the clock cannot show, such as a logger extreme kept as
// 25:70, so the time field stays empty.
std::string TimeOf(std::string_view line, const StationYearClock& clock) {
    std::optional<long> minute = StationYearClock::LineMinute(line);
    return minute ? clock.Time(*minute) : std::string();
}

// Only the two extreme marks are told apart; every other kind byte, unknown ones included, is
// written as an ordinary reading.
const char* KindWord(char kind) {
    switch (kind) {
        case kKindMaximum:
            return "max";
        case kKindMinimum:
            return "min";
        default:
            return "reading";
    }
}

CsvExport SeriesRows(const ProcessedFileReader& reader, const StationYearClock& clock) {
    CsvExport csv;
    csv.text = "time,level_cm,kind\n";
    // All lines from 1 to LevelCount come in one block. Each step takes kLevelLineLength bytes and
    // moves on by kLevelLineBytes, and the loop test drops a trailing piece shorter than a whole
    // line.
    const std::string block = reader.ReadLevelBlock(1, reader.LevelCount());
    for (size_t at = 0; at + kLevelLineLength <= block.size(); at += kLevelLineBytes) {
        const std::string_view line(block.data() + at, kLevelLineLength);
        csv.text +=
            TimeOf(line, clock) + "," + Centimetres(line) + "," + KindWord(LineKind(line)) + "\n";
        ++csv.rows;
    }
    return csv;
}

// The level and time of the line a summary points to; two empty fields for -1 or a record
// the file does not hold.
std::string PointedLine(const ProcessedFileReader& reader, int recordNo,
                        const StationYearClock& clock) {
    std::vector<std::string> texts = reader.ReadLevelTexts(recordNo, 1);
    // An empty read or a record number below 1 gives ",", two empty fields, so each row keeps its
    // six columns.
    if (recordNo < 1 || texts.empty()) return ",";
    return Centimetres(texts.front()) + "," + TimeOf(texts.front(), clock);
}

CsvExport DailyRows(const ProcessedFileReader& reader, const StationYearClock& clock) {
    CsvExport csv;
    csv.text = "date,mean_cm,min_cm,min_time,max_cm,max_time\n";
    for (int day = 1; day <= clock.Days(); ++day) {
        // Daily is indexed by water-year day from 1 to Days(), so slot 0 is never read.
        const SummaryEntry& entry = reader.Data().Daily[static_cast<size_t>(day)];
        // KNoMin comes before KnoMax to match the header's min_cm,min_time,max_cm,max_time order.
        csv.text += clock.Date(day) + "," + (entry.Hort ? std::to_string(*entry.Hort) : "") + "," +
                    PointedLine(reader, entry.KNoMin, clock) + "," +
                    PointedLine(reader, entry.KnoMax, clock) + "\n";
        ++csv.rows;
    }
    return csv;
}

}  // namespace

CsvExport MakeCsv(const std::filesystem::path& processedFile, CsvLayout layout) {
    std::string error;
    // The file's calendar decides its dates; the separator is not read here.
    std::unique_ptr<ProcessedFileReader> reader = OpenInItsCalendar(processedFile, "/", error);
    if (!reader) return {{}, 0, error};
    const StationYearClock clock(reader->Data().SuYili);
    return layout == CsvLayout::Series ? SeriesRows(*reader, clock) : DailyRows(*reader, clock);
}

}  // namespace kovu3
