/*
 * Tests two decisions. PurposeOfOperation picks the task from a menu caption read in the applied
 * language, falling back to control and merge. CalendarMismatch tells whether a water year is
 * written in a calendar other than the one the language uses.
 */
#include "processing/selection_purpose.h"

#include <gtest/gtest.h>

namespace kovu3 {
namespace {

TEST(SelectionPurpose, TheMenuCaptionDecides) {
    struct Case {
        const char* caption;
        std::optional<Language> language;
        SelectionPurpose purpose;
    };
    // A caption counts only among its own language's captions, given here with their '&' marks.
    // With no language the design captions apply. Anything unmatched, the empty caption included,
    // falls back to ControlAndMerge.
    const Case cases[] = {
        {"DATA K&ONTROL VE BİRLEŞTİRME", Language::Turkish, SelectionPurpose::ControlAndMerge},
        {"EXCEL  FORMATINDA  &SEVİYE  TABLOSU  OLUŞTUR", Language::Turkish,
         SelectionPurpose::LevelTable},
        {"EXCEL  FORMATINDA  SEVİYE-&DEBİ  TABLOSU  OLUŞTUR", Language::Turkish,
         SelectionPurpose::LevelDischargeTable},
        {"&GRAPHIC", Language::English, SelectionPurpose::Graph},
        {"&GRAPHIC", Language::Farsi, SelectionPurpose::Graph},
        {"SEVİYELERİ  &FLUMO'YA  AKTAR", Language::Turkish, SelectionPurpose::Export},
        {"WATER &LEVEL TABLE IN EXCEL FORMAT", Language::English, SelectionPurpose::LevelTable},
        // Design captions, when no language is applied.
        {"&GRAFİK  ÇİZİMİ", std::nullopt, SelectionPurpose::Graph},
        // The English caption is no Turkish command: control and merge, the default.
        {"&GRAPHIC", Language::Turkish, SelectionPurpose::ControlAndMerge},
        {"", Language::Turkish, SelectionPurpose::ControlAndMerge},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PurposeOfOperation(c.caption, c.language), c.purpose) << c.caption;
}

TEST(SelectionPurpose, CalendarOfTheYearMustMatchTheLanguage) {
    // Farsi takes Persian years such as 1383, while Turkish and English take Gregorian years such
    // as 2004. Year 0 is refused, and 1900 passes under both calendars.
    EXPECT_TRUE(CalendarMismatch(Language::Farsi, 2004));
    EXPECT_FALSE(CalendarMismatch(Language::Farsi, 1383));
    EXPECT_TRUE(CalendarMismatch(Language::Turkish, 1383));
    EXPECT_TRUE(CalendarMismatch(Language::English, 0));
    EXPECT_FALSE(CalendarMismatch(Language::English, 2004));
    EXPECT_FALSE(CalendarMismatch(Language::Turkish, 1900));
    EXPECT_FALSE(CalendarMismatch(Language::Farsi, 1900));
    // Without a language (empty or unknown) the years are Gregorian.
    EXPECT_TRUE(CalendarMismatch(std::nullopt, 1383));
    EXPECT_FALSE(CalendarMismatch(std::nullopt, 2004));
}

}  // namespace
}  // namespace kovu3
