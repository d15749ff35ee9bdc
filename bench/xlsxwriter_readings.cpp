// xlsxwriter_readings PROCESSED OUT.xlsx [RATING_CURVE]
// The yardstick of the level tables: the readings sheet of a station-year written by
// libxlsxwriter in its constant-memory mode at default settings, and nothing else. It writes
// the same cells as the readings sheet of the level table (with RATING_CURVE: of the
// level-discharge table), in the same places and of the same types: texts for dates and
// times, numbers for levels, discharges as numbers or "-". Prints the seconds it took, from
// opening the processed file to closing the workbook, and the number of cells.

#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "processing/level_line.h"
#include "processing/processed_file_reader.h"
#include "reports/cell_value.h"
#include "reports/rating_curve.h"
#include "reports/report_cells.h"
#include "reports/report_layout.h"
#include "shell/calendar.h"

namespace kovu3 {
namespace {

class ReadingsSheet final {
  public:
    ReadingsSheet(lxw_worksheet* sheet, const RatingCurve* curve) : sheet_(sheet), curve_(curve) {}

    // A cell as the level tables enter it: a number when the entry reads as one.
    void Entry(int row, int column, const std::string& entry) {
        if (entry.empty()) return;
        if (std::optional<double> number = ParseSheetNumber(entry)) {
            Number(row, column, *number);
        } else {
            Text(row, column, entry);
        }
    }
    void Text(int row, int column, const std::string& text) {
        worksheet_write_string(sheet_, Row(row), Column(column), text.c_str(), nullptr);
        ++cells_;
    }
    void Number(int row, int column, double value) {
        worksheet_write_number(sheet_, Row(row), Column(column), value, nullptr);
        ++cells_;
    }
    // A reading: its time, its level and, with a curve, its discharge.
    void Reading(int row, int column, const LevelLine& line) {
        std::string level = LevelEntry(line);
        if (level.empty()) return;
        Text(row, column, ClockText(line));
        Entry(row, column + 1, level);
        if (curve_) Entry(row, column + 2, curve_->DischargeForLevel(level));
    }
    long Cells() const { return cells_; }

  private:
    static lxw_row_t Row(int row) { return static_cast<lxw_row_t>(row - 1); }
    static lxw_col_t Column(int column) { return static_cast<lxw_col_t>(column - 1); }

    lxw_worksheet* sheet_;
    const RatingCurve* curve_;
    long cells_ = 0;
};

int Run(const char* processed, const char* output, const char* ratingCurve) {
    auto start = std::chrono::steady_clock::now();
    std::optional<RatingCurve> curve;
    if (ratingCurve) {
        LoadedRatingCurve loaded = RatingCurve::Load(ratingCurve);
        if (!loaded.curve) {
            std::fprintf(stderr, "%s\n", loaded.error.c_str());
            return 1;
        }
        curve = std::move(loaded.curve);
    }
    Calendar calendar;
    ApplyCalendar(calendar, Language::Turkish);
    std::string error;
    std::unique_ptr<ProcessedFileReader> reader =
        ProcessedFileReader::Open(processed, calendar, error);
    if (!reader) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const StationYearData& data = reader->Data();
    const ReportKind kind = curve ? ReportKind::LevelDischargeTable : ReportKind::LevelTable;
    const ReadingsSheetLayout layout = ReadingsLayout(kind);

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(output, &options);
    if (!workbook) {
        std::fprintf(stderr, "cannot create %s\n", output);
        return 1;
    }
    ReadingsSheet sheet(workbook_add_worksheet(workbook, nullptr), curve ? &*curve : nullptr);

    sheet.Text(1, 2, data.OlcumBirimi);
    sheet.Text(1, 7, StationCode(data.IstNo) + " - " + data.IstAdi);
    sheet.Text(2, curve ? 3 : 4, data.IlkKayitTarihi + " - " + data.SonKayitTarihi);
    sheet.Number(2, 10, data.SuYili);
    // The day headings: date, the day's minimum and maximum, its mean.
    const int minimumColumn = curve ? 9 : 7;
    const int maximumColumn = curve ? 5 : 10;
    int row = 3;
    int k = 0;
    std::string previousDate;
    const int count = reader->LevelCount();
    for (int first = 1; first <= count; first += 4096) {
        for (const std::string& text : reader->ReadLevelTexts(first, 4096)) {
            LevelLine line = ParseLevelLine(text);
            if (line.Kind != " ") continue;
            if (line.Date != previousDate) {
                if (k > 0) ++row;
                sheet.Text(row, 1, line.Date);
                if (line.DayNo >= 1 && line.DayNo <= 366) {
                    const SummaryEntry& day = data.Daily[static_cast<size_t>(line.DayNo)];
                    if (day.KNoMin > 0)
                        sheet.Reading(row, minimumColumn, reader->ReadLevelLine(day.KNoMin));
                    if (day.KnoMax > 0)
                        sheet.Reading(row, maximumColumn, reader->ReadLevelLine(day.KnoMax));
                    if (day.Hort) {
                        sheet.Number(row, 13, static_cast<double>(*day.Hort));
                        if (curve)
                            sheet.Entry(row, 15,
                                        curve->DischargeForLevel(static_cast<double>(*day.Hort)));
                    }
                }
                row += 2;
                k = 0;
                previousDate = line.Date;
            }
            ++k;
            sheet.Reading(row, (k - 1) * layout.readingColumns + 1, line);
            if (k == layout.readingsPerRow) {
                ++row;
                k = 0;
            }
        }
    }
    lxw_error closed = workbook_close(workbook);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (closed != LXW_NO_ERROR) {
        std::fprintf(stderr, "cannot write %s: %s\n", output, lxw_strerror(closed));
        return 1;
    }
    std::printf("%.6f %ld\n", seconds, sheet.Cells());
    std::fflush(stdout);
    return 0;
}

}  // namespace
}  // namespace kovu3

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: xlsxwriter_readings PROCESSED OUT.xlsx [RATING_CURVE]\n");
        return 2;
    }
    return kovu3::Run(argv[1], argv[2], argc == 4 ? argv[3] : nullptr);
}
