/*
 * Writes a processed station-year as a fixed-layout day-level file that ToCp1254Lines encodes.
 * ExportToFlumo first checks that the file exists, opens it in the settings' calendar and refuses
 * a calendar mismatch. It then picks the output path with ProductFile in the processed file's
 * folder, under the name FlumoFileName gives. FlumoLines lays out the station, a blank line and
 * the year, then four lines for each monthly maximum and minimum, five blank lines, and twelve
 * groups of 31 day slots of four lines each.
 */
#include "reports/flumo_export.h"

#include <algorithm>
#include <vector>

#include "processing/processed_file_reader.h"
#include "processing/processed_file_writer.h"
#include "reports/report_cells.h"
#include "shell/file_io.h"
#include "shell/text_codec.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

// Each month fills 31 slots whatever its length, so each month's block has the same size; days
// past the month's end are written as "---".
constexpr int kDaysPerMonthGroup = 31;

// Day, level, an empty line and the mark of one monthly extreme. A record that is missing
// (-1) or lies past the end of the file gives empty lines.
void AddExtreme(std::vector<std::string>& lines, const ProcessedFileReader& reader, int recordNo) {
    LevelLine line = reader.ReadLevelLine(recordNo);
    std::string level = LevelEntry(line);
    // When the record gives no level, the day and the "L" mark are left empty too, so an absent
    // extreme still takes four lines.
    lines.push_back(level.empty() ? std::string() : DayOfMonth(line));
    lines.push_back(level);
    lines.emplace_back();
    lines.push_back(level.empty() ? "" : "L");
}

// Days the export gives a month. The Gregorian table keeps February at 28 days, so 29
// February is never exported; a Persian month 12 has the length of its own year.
int ExportedMonthLength(int month, int year, const Calendar& calendar) {
    // Calendar kind 0 reads the fixed table; any other kind asks MonthLength for the given month
    // and year.
    if (calendar.CalendarKind == 0) return calendar.MonthLengths[static_cast<size_t>(month)];
    return MonthLength(month, year);
}

std::vector<std::string> FlumoLines(const ProcessedFileReader& reader, const Calendar& calendar) {
    const StationYearData& data = reader.Data();
    std::vector<std::string> lines;
    // 1592 is the exact count: 3 heading lines, plus 12 months × 2 extremes × 4 = 96, plus 5
    // blanks, plus 12 × 31 × 4 = 1488.
    lines.reserve(1592);
    lines.push_back(data.IstNo);
    lines.emplace_back();
    lines.push_back(PrintForm(data.SuYili));
    for (int m = 1; m <= 12; ++m) {
        const SummaryEntry& month = data.Monthly[static_cast<size_t>(m)];
        AddExtreme(lines, reader, month.KnoMax);
        AddExtreme(lines, reader, month.KNoMin);
    }
    for (int i = 0; i < 5; ++i) lines.emplace_back();
    for (int m = 1; m <= 12; ++m) {
        // WaterYearMonths gives the calendar month for each position of the water year. A month
        // numbered above WaterYearLastMonth lies in the year before SuYili: with a last month of
        // 9, month 10 gets SuYili - 1.
        int month = calendar.WaterYearMonths[static_cast<size_t>(m)];
        int year = month > calendar.WaterYearLastMonth ? data.SuYili - 1 : data.SuYili;
        int length = ExportedMonthLength(month, year, calendar);
        for (int day = 1; day <= kDaysPerMonthGroup; ++day) {
            std::string level = "---";
            if (day <= length) {
                std::string date = FormatDate({day, month, year}, calendar.DateSeparator);
                // The day number is one more than the days from the water-year start. A result
                // outside 1..366 leaves the mean empty instead of indexing Daily.
                long dayNo = DaysBetween(data.WaterYearStartDate, date) + 1;
                std::optional<long> mean;
                if (dayNo >= 1 && dayNo <= 366) mean = data.Daily[static_cast<size_t>(dayNo)].Hort;
                level = mean ? std::to_string(*mean) : std::string();
            }
            // Only a real mean earns the "L" mark; filler "---" and days without a mean get an
            // empty mark.
            bool present = !level.empty() && level != "---";
            lines.push_back(level);
            lines.emplace_back();
            lines.push_back(present ? "L" : "");
            lines.emplace_back();
        }
    }
    return lines;
}

}  // namespace

// The name is "H", then the year's last two digits, then the station number left-padded with zeros
// to five when it is all digits. For example, 2023 and "123" give H2300123.DAT. A station with any
// other character is used as it stands.
std::string FlumoFileName(int waterYear, const std::string& station) {
    std::string year = std::to_string(waterYear);
    if (year.size() > 2) year = year.substr(year.size() - 2);
    std::string number = station;
    bool digits = !number.empty() && std::all_of(number.begin(), number.end(),
                                                 [](char c) { return c >= '0' && c <= '9'; });
    if (digits && number.size() < 5) number.insert(0, 5 - number.size(), '0');
    return "H" + year + number + ".DAT";
}

FlumoResult ExportToFlumo(const fs::path& processedFile, const ProgramSettings& settings) {
    FlumoResult result;
    // An empty path returns a result with neither an error nor a path.
    if (processedFile.empty()) return result;
    std::error_code ec;
    if (!fs::is_regular_file(processedFile, ec)) {
        result.error = "There is no processed file " + processedFile.string() +
                       "; convert the station-year before the export";
        return result;
    }
    std::string error;
    std::unique_ptr<ProcessedFileReader> reader =
        ProcessedFileReader::Open(processedFile, settings.calendar, error);
    if (!reader) {
        result.error = error;
        return result;
    }
    const StationYearData& data = reader->Data();
    if (std::string mismatch = CalendarMismatch(data, processedFile, settings); !mismatch.empty()) {
        result.error = mismatch;
        return result;
    }
    // The error code is not checked here; a failed absolute path shows up through the ProductFile
    // error.
    ProductPath product = ProductFile(fs::absolute(processedFile, ec).parent_path(),
                                      FlumoFileName(data.SuYili, data.IstNo));
    if (!product.error.empty()) {
        result.error = product.error;
        return result;
    }
    std::string image = ToCp1254Lines(FlumoLines(*reader, settings.calendar));
    if (std::string failed = WriteFileReplacing(product.path, image); !failed.empty()) {
        result.error = failed;
        return result;
    }
    result.path = product.path;
    // The success message is a fixed Turkish sentence, whatever the interface language.
    result.message = "Seviyeler " + product.path.string() + " Dosyasına yazıldı..";
    return result;
}

}  // namespace kovu3
