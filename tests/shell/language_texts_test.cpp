/*
 * Checks that ApplyLanguage fills a LanguageTexts with the caption, message and file-name tables
 * of the chosen language, replacing whatever an earlier call left. Also checks that the stored
 * language words map to Language and back exactly, with no tolerance for case or spacing.
 */
#include "shell/language_texts.h"

#include <gtest/gtest.h>

namespace kovu3 {
namespace {

TEST(LanguageTexts, TablesOfEachLanguage) {
    LanguageTexts texts;
    ApplyLanguage(texts, Language::English);
    EXPECT_EQ(texts.language, Language::English);
    EXPECT_EQ(texts.Captions[89], " Station Number..................:");
    EXPECT_EQ(texts.Captions[99], " Date of Last Record.............:");
    EXPECT_EQ(texts.Captions[67], "Area Code ");
    EXPECT_EQ(texts.Captions[73], "Time of First Record");
    EXPECT_EQ(texts.Captions[120],
              "You have chanced raw-data. But you will just cancel that.. Are yo sure ?");
    EXPECT_EQ(texts.Messages[1],
              "passing of the day numbers after last resetting logger should be;\r ");
    EXPECT_EQ(texts.LevelDischargeTemplate, "Sablon2_E.xlsx");
    EXPECT_EQ(texts.WordConverted, "Ok.");

    // The same object is reused, so the checks below also show that the Turkish tables overwrite
    // the English ones rather than merging with them.
    ApplyLanguage(texts, Language::Turkish);
    EXPECT_EQ(texts.language, Language::Turkish);
    EXPECT_EQ(texts.Captions[12], "    Tarih        Zaman        Seviye,cm");
    EXPECT_EQ(texts.Captions[73], "");
    // Some Turkish captions are copies of others, so these pairs must hold the same text.
    EXPECT_EQ(texts.Captions[18], texts.Captions[14]);
    EXPECT_EQ(texts.Captions[21], texts.Captions[17]);
    EXPECT_TRUE(texts.Messages[4].starts_with("  DOSYASININ  DOSYA İSMİ HATALI\ndosya"));
    EXPECT_EQ(texts.WordConverted, "Dönüşmüş");
    EXPECT_EQ(texts.WordNo, "Hayır");
    // Entries 121 to 150 have no Turkish text; they must read empty, not keep the English text
    // from before.
    for (int i = 121; i <= 150; ++i) EXPECT_EQ(texts.Captions[i], "");

    ApplyLanguage(texts, Language::Farsi);
    EXPECT_EQ(texts.language, Language::Farsi);
    EXPECT_EQ(texts.Captions[14], "Ok.");
    EXPECT_EQ(texts.LevelTableTemplate, "Sablon1_F.xlsx");
    // Farsi has no level-discharge template, so the English name must be cleared.
    EXPECT_EQ(texts.LevelDischargeTemplate, "");
    EXPECT_EQ(texts.LogoFile, "Logo.jpg");
}

TEST(LanguageTexts, NoneUntilALanguageIsApplied) {
    EXPECT_EQ(LanguageTexts().language, std::nullopt);
    EXPECT_EQ(LanguageTexts().Captions[14], "");
}

TEST(Language, StoredWordsBothWays) {
    const std::pair<Language, std::string_view> words[] = {
        {Language::Turkish, "TURKCE"}, {Language::English, "ENGLISH"}, {Language::Farsi, "FARSCA"}};
    for (const auto& [language, word] : words) {
        EXPECT_EQ(LanguageText(language), word);
        EXPECT_EQ(LanguageFromText(word), language) << word;
    }
    // Matching is exact: a different case, surrounding spaces or a bare prefix such as "FARS" all
    // yield no language.
    for (const char* word : {"", "DEUTSCH", "turkce", "Turkce", " TURKCE", "ENGLISH ", "FARS"})
        EXPECT_EQ(LanguageFromText(word), std::nullopt) << '"' << word << '"';
    // Ties the table above to every known language, three in all.
    EXPECT_EQ(std::size(kLanguages), std::size(words));
}

}  // namespace
}  // namespace kovu3
