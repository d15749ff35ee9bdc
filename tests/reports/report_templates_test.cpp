// The default templates made by the build: each holds the three sheets of its language,
// with the headings at the places the filling and the macros rely on.

#include <gtest/gtest.h>

#include "reports/report_layout.h"
#include "reports/workbook.h"
#include "shell/language_texts.h"
#include "support/test_folder.h"
#include "xlsx_fixture.h"

namespace kovu3 {
namespace {

// One template per case: the language word, which table it is, and the texts expected for the
// first month name, the date heading and the mean label.
struct TemplateCase {
    const char* language;
    ReportKind kind;
    const char* firstMonth;
    const char* dateHeading;
    const char* meanLabel;
};

// Lets gtest print a case as its language and first month instead of as raw bytes.
void PrintTo(const TemplateCase& c, std::ostream* out) {
    *out << c.language << " " << c.firstMonth;
}

class ReportTemplate : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(ReportTemplate, HoldsTheSheetsAndHeadingsOfItsLanguage) {
    const TemplateCase& c = GetParam();
    LanguageTexts texts;
    ApplyLanguage(texts, LanguageFromText(c.language).value());
    const std::string& name =
        c.kind == ReportKind::LevelTable ? texts.LevelTableTemplate : texts.LevelDischargeTemplate;
    test::TestFolder folder;
    // Opens the build's default template through a copy in a temporary folder, so the test reads
    // the template without writing to it.
    Workbook::Opened opened =
        Workbook::OpenTemplateCopy(test::DefaultTemplate(name), folder / "copy.xlsx");
    ASSERT_TRUE(opened.workbook) << opened.error;
    Workbook& workbook = *opened.workbook;
    ASSERT_EQ(workbook.SheetCount(), 3);
    EXPECT_EQ(workbook.SheetName(1), texts.WordDaily);
    EXPECT_EQ(workbook.SheetName(2), texts.WordMonthly);
    EXPECT_EQ(workbook.SheetName(3), texts.WordAll);

    Worksheet* daily = workbook.Sheet(1);
    DailySheetLayout layout = DailyLayout(c.kind);
    // The second column group of the daily sheet starts right after the first, groupWidth columns
    // to the right of column 1.
    int secondGroup = 1 + layout.groupWidth;
    // Months 1 and 12 are the first and last blocks; each has the date heading three rows into the
    // block in both groups and the mean label at kMeanRowOffset.
    for (int month : {1, 12}) {
        int x = MonthBlockRow(month);
        EXPECT_EQ(daily->Get(x + 3, 1).text, c.dateHeading);
        EXPECT_EQ(daily->Get(x + 3, secondGroup).text, c.dateHeading);
        EXPECT_EQ(daily->Get(x + kMeanRowOffset, 1).text, c.meanLabel);
        // The cells the filling writes hold no heading.
        EXPECT_EQ(daily->Get(x + 1, secondGroup + 1).kind, CellKind::Empty);
        EXPECT_EQ(daily->Get(x + kSummaryRowOffset, kSummaryColumn).kind, CellKind::Empty);
        EXPECT_EQ(daily->Get(x + kMeanRowOffset, kMeanLevelColumn).kind, CellKind::Empty);
    }
    // Block 1 is named October in the Turkish and English templates and MEHR in the FARSCA one, on
    // both the daily and the monthly sheet.
    EXPECT_EQ(daily->Get(MonthBlockRow(1) + 1, secondGroup).text, c.firstMonth);
    EXPECT_EQ(daily->Get(2, layout.lastColumn).kind, CellKind::Empty);
    EXPECT_EQ(workbook.Sheet(2)->Get(kFirstMonthRow, 2).text, c.firstMonth);
    EXPECT_EQ(workbook.Sheet(3)->UsedRange()->last.row, 2);  // headings only
}

INSTANTIATE_TEST_SUITE_P(
    AllTemplates, ReportTemplate,
    ::testing::Values(
        TemplateCase{"TURKCE", ReportKind::LevelTable, "EKİM", "Tarih", "Ort. (cm):"},
        TemplateCase{"TURKCE", ReportKind::LevelDischargeTable, "EKİM", "Tarih", "Ort. (cm):"},
        TemplateCase{"ENGLISH", ReportKind::LevelTable, "OCTOBER", "Date", "Mean (cm):"},
        TemplateCase{"ENGLISH", ReportKind::LevelDischargeTable, "OCTOBER", "Date", "Mean (cm):"},
        TemplateCase{"FARSCA", ReportKind::LevelTable, "MEHR", "Date", "Mean (cm):"}),
    [](const ::testing::TestParamInfo<TemplateCase>& info) {
        // Test names join the language and the table kind, a pair no two cases share.
        return std::string(info.param.language) +
               (info.param.kind == ReportKind::LevelTable ? "_LevelTable" : "_LevelDischarge");
    });

}  // namespace
}  // namespace kovu3
