/*
 * Builds the three report macros that ReportMacros hands to a Workbook: Macro1 finishes the
 * readings sheet, Macro2 writes the monthly means on the daily sheet, and Macro3 sets print areas
 * and selections on the daily and monthly sheets and activates the first tab. Each finds its
 * sheets by the language's sheet names and returns an error text naming any sheet it cannot find.
 */
#include "reports/workbook_macros.h"

#include <algorithm>

#include "shell/language_texts.h"

namespace kovu3 {
namespace {

std::string MissingSheet(const Workbook& workbook, const std::string& name) {
    return "The workbook " + workbook.Path().string() + " has no sheet \"" + name + "\"";
}

// AVERAGE over the day rows of one column in both half-month groups, and the value the
// spreadsheet will compute for it: the mean of the numbers there (texts such as "-" and
// empty cells do not count). A month without numbers gives an empty text, not #DIV/0!.
void WriteMonthMean(Worksheet& daily, int blockRow, int firstColumn, int secondColumn,
                    int targetColumn) {
    // Example: with columns 2 and 8 and the day rows 5 to 20, the formula reads
    // IFERROR(AVERAGE(B5:B20,H5:H20),"") and the stored result is the mean of the numbers among
    // those 32 cells.
    int firstRow = blockRow + kFirstDayRowOffset;
    int lastRow = blockRow + kLastDayRowOffset;
    double sum = 0;
    int count = 0;
    for (int column : {firstColumn, secondColumn}) {
        for (int row = firstRow; row <= lastRow; ++row) {
            if (std::optional<double> value = daily.Get(row, column).Number()) {
                sum += *value;
                ++count;
            }
        }
    }
    auto range = [&](int column) {
        return CellReference(firstRow, column) + ":" + CellReference(lastRow, column);
    };
    std::string formula =
        "IFERROR(AVERAGE(" + range(firstColumn) + "," + range(secondColumn) + "),\"\")";
    int row = blockRow + kMeanRowOffset;
    // A cell of the twelve month blocks, always on the sheet.
    if (count > 0) {
        (void)daily.SetFormula(row, targetColumn, formula, sum / count);
    } else {
        (void)daily.SetFormulaWithText(row, targetColumn, formula, "");
    }
}

[[nodiscard]] std::string MonthMeans(Workbook& workbook, ReportKind kind,
                                     const ReportSheetNames& names) {
    Worksheet* daily = workbook.Sheet(names.daily);
    if (!daily) return MissingSheet(workbook, names.daily);
    DailySheetLayout layout = DailyLayout(kind);
    for (int month = 1; month <= kWaterYearMonths; ++month) {
        int blockRow = MonthBlockRow(month);
        // Columns count from 1, so an offset of 0 means column A; the second half-month group lies
        // groupWidth columns further right.
        int level = 1 + layout.meanLevelOffset;
        WriteMonthMean(*daily, blockRow, level, level + layout.groupWidth, kMeanLevelColumn);
        // A layout with a negative discharge offset has no discharge columns, and only the level
        // mean is written.
        if (layout.meanDischargeOffset >= 0) {
            int discharge = 1 + layout.meanDischargeOffset;
            WriteMonthMean(*daily, blockRow, discharge, discharge + layout.groupWidth,
                           kMeanDischargeColumn);
        }
    }
    return {};
}

// The print area runs from A1 to the last used row and at least to the layout's last column.
void PrintWholeSheet(Workbook& workbook, Worksheet& sheet, int lastColumn) {
    std::optional<Worksheet::Range> used = sheet.UsedRange();
    // A sheet with no cells gets A1 to row 1 of lastColumn. Example: used cells up to row 40 and
    // column 5 with lastColumn 8 give A1 to row 40, column 8.
    int lastRow = used ? used->last.row : 1;
    if (used) lastColumn = std::max(lastColumn, used->last.column);
    workbook.SetPrintArea(sheet, {1, 1}, {lastRow, lastColumn});
}

[[nodiscard]] std::string FinishReadings(Workbook& workbook, ReportKind kind,
                                         const ReportSheetNames& names) {
    Worksheet* readings = workbook.Sheet(names.readings);
    if (!readings) return MissingSheet(workbook, names.readings);
    PrintWholeSheet(workbook, *readings, ReadingsLayout(kind).lastColumn);
    // Rows 1 and 2 repeat atop every printed page of the readings sheet.
    workbook.SetPrintTitleRows(*readings, 1, 2);
    readings->Select(1, 1);
    return {};
}

[[nodiscard]] std::string FinishWorkbook(Workbook& workbook, ReportKind kind,
                                         const ReportSheetNames& names) {
    std::string problems;
    int dailyLastColumn = DailyLayout(kind).lastColumn;
    // A missing sheet is added to the problems, joined with "; ", and the other sheet is still
    // finished.
    for (const std::string* name : {&names.daily, &names.monthly}) {
        Worksheet* sheet = workbook.Sheet(*name);
        if (!sheet) {
            problems += (problems.empty() ? "" : "; ") + MissingSheet(workbook, *name);
            continue;
        }
        // The monthly sheet passes column 1, so only its used cells set the width of its print
        // area.
        PrintWholeSheet(workbook, *sheet, name == &names.daily ? dailyLastColumn : 1);
        sheet->Select(1, 1);
    }
    // Runs even when a sheet was missing, so the first tab is active either way.
    workbook.ActivateSheet(1);
    return problems;
}

}  // namespace

ReportSheetNames SheetNamesOf(const LanguageTexts& texts) {
    return {texts.WordDaily, texts.WordMonthly, texts.WordAll};
}

MacroSet ReportMacros(ReportKind kind, ReportSheetNames names) {
    // Each lambda copies kind and names, so the macros stay usable after the caller's names are
    // gone.
    return {
        {"Macro1", [=](Workbook& workbook) { return FinishReadings(workbook, kind, names); }},
        {"Macro2", [=](Workbook& workbook) { return MonthMeans(workbook, kind, names); }},
        {"Macro3", [=](Workbook& workbook) { return FinishWorkbook(workbook, kind, names); }},
    };
}

}  // namespace kovu3
