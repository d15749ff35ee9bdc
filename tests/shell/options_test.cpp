/*
 * Checks the option table and the typed accessors of ProgramSettings. The table ties each
 * OptionKey to its two-digit ini key, its Options entry number and its first-run default, and a
 * first start must write exactly the non-empty defaults in table order. Each accessor reads a raw
 * Options entry with its own fallback, and each setter writes stored text back. A bad stored value
 * therefore stays as text but reads as the default.
 */
#include "shell/options.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "shell/profile_file.h"
#include "shell/startup.h"
#include "support/test_folder.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

TEST(OptionKeys, NamesKeysEntriesAndDefaults) {
    struct Row {
        const OptionKey& option;
        std::string_view key;
        int entry;
        std::string_view firstRunDefault;
    };
    // Entries 10 and 14 to 20 have no key here; 08 and 09 have no first-run default.
    const Row rows[] = {
        {kDrawExtremes, "01", 1, "1"},
        {kBackgroundColour, "02", 2, "-2147483643"},
        {kStation1Colour, "03", 3, "16711680"},
        {kScaleColour, "04", 4, "0"},
        {kStation2Colour, "05", 5, "0"},
        {kStation3Colour, "06", 6, "16711680"},
        {kStation4Colour, "07", 7, "33023"},
        {kExtremesPolicy, "08", 8, ""},
        {kOption9, "09", 9, ""},
        {kOption11, "11", 11, "3"},
        {kOption12, "12", 12, "False"},
        {kOption13, "13", 13, "True"},
        {kLanguage, "21", 21, "TURKCE"},
    };
    ASSERT_EQ(std::size(kOptionKeys), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.key);
        EXPECT_EQ(row.option.key, row.key);
        EXPECT_EQ(row.option.entry, row.entry);
        EXPECT_EQ(row.option.firstRunDefault, row.firstRunDefault);
        EXPECT_EQ(kOptionKeys[i].key, row.key);  // the list keeps file order
        char spelled[8];
        // Every key must be its entry number padded to two digits, e.g. entry 9 is "09".
        std::snprintf(spelled, sizeof spelled, "%02d", row.entry);
        EXPECT_EQ(row.key, spelled);
    }
    // The six colour keys are entries 2 to 7, in that order.
    const OptionKey* colours[] = {&kBackgroundColour, &kStation1Colour, &kScaleColour,
                                  &kStation2Colour,   &kStation3Colour, &kStation4Colour};
    ASSERT_EQ(std::size(kColourKeys), std::size(colours));
    for (size_t i = 0; i < std::size(colours); ++i) EXPECT_EQ(kColourKeys[i].key, colours[i]->key);
}

TEST(OptionKeys, FirstStartWritesTheDefaultsOfTheTable) {
    test::TestFolder folder;
    Environment environment;
    environment.layout.root = folder / "root";
    environment.programFolder = folder / "program files";
    fs::create_directories(environment.layout.root);
    // An empty ilk.sil in the program folder marks the first start, which writes the defaults.
    folder.Write("program files/ilk.sil", "");
    const ProgramSettings settings = RunStartup(environment).settings;

    // Key by key in file order, as installations have always had them.
    const std::pair<std::string, std::string> written[] = {
        {"01", "1"},     {"02", "-2147483643"}, {"03", "16711680"}, {"04", "0"},
        {"05", "0"},     {"06", "16711680"},    {"07", "33023"},    {"11", "3"},
        {"12", "False"}, {"13", "True"},        {"21", "TURKCE"},
    };
    const ProfileFile ini = ProfileFile::Load(environment.programFolder / "Kovu3.ini");
    std::vector<std::string> keys;
    for (const auto& [key, value] : written) {
        keys.push_back(key);
        EXPECT_EQ(ini.Get("Options", key), value) << key;
    }
    // Keys() lists the section in file order, so this also proves nothing else, such as 08 or 09,
    // was written.
    EXPECT_EQ(ini.Keys("Options"), keys);

    std::vector<std::pair<std::string, std::string>> fromTable;
    for (const OptionKey& option : kOptionKeys) {
        // Empty defaults are skipped, matching the keys left out of the file.
        if (option.firstRunDefault.empty()) continue;
        fromTable.emplace_back(option.key, option.firstRunDefault);
        EXPECT_EQ(settings.option(option), option.firstRunDefault) << option.key;
    }
    EXPECT_EQ(fromTable, std::vector(std::begin(written), std::end(written)));
    EXPECT_EQ(settings.language(), Language::Turkish);
    // Entry 08 was never written, yet it reads as 3, the fallback for a missing policy.
    EXPECT_EQ(settings.extremesPolicy(), 3);
    EXPECT_TRUE(settings.drawExtremes());
    EXPECT_EQ(settings.colour(ColourRole::Background), kSystemWindowBackground);
    EXPECT_EQ(settings.colour(ColourRole::Station4), 33023u);
}

TEST(OptionAccessors, ExtremesPolicyReadsOneToThreeElseThree) {
    // The leading number is read after any spaces, and trailing text is ignored, so " 2" and "2x"
    // give 2. Anything outside 1 to 3, including "12" and text with no number, gives 3.
    const std::pair<std::string, int> cases[] = {
        {"1", 1}, {"2", 2}, {"3", 3},  {" 2", 2}, {"2x", 2}, {"0", 3},
        {"7", 3}, {"", 3},  {"-1", 3}, {"x", 3},  {"12", 3},
    };
    for (const auto& [stored, policy] : cases) {
        ProgramSettings settings;
        settings.Options[8] = stored;
        EXPECT_EQ(settings.extremesPolicy(), policy) << '"' << stored << '"';
    }
    ProgramSettings settings;
    settings.SetExtremesPolicy(2);
    EXPECT_EQ(settings.Options[8], "2");
    EXPECT_EQ(settings.option(kExtremesPolicy), "2");
}

TEST(OptionAccessors, DrawExtremesUnlessZero) {
    const std::pair<std::string, bool> cases[] = {
        {"0", false}, {"1", true}, {"", true}, {"x", true}, {"00", true},
    };
    for (const auto& [stored, draw] : cases) {
        ProgramSettings settings;
        settings.Options[1] = stored;
        EXPECT_EQ(settings.drawExtremes(), draw) << '"' << stored << '"';
    }
    ProgramSettings settings;
    settings.SetDrawExtremes(false);
    EXPECT_EQ(settings.Options[1], "0");
    settings.SetDrawExtremes(true);
    EXPECT_EQ(settings.Options[1], "1");
}

TEST(OptionAccessors, LanguageOfTheStoredWord) {
    const std::pair<std::string, std::optional<Language>> cases[] = {
        {"TURKCE", Language::Turkish}, {"ENGLISH", Language::English},
        {"FARSCA", Language::Farsi},   {"", std::nullopt},
        {"KLINGON", std::nullopt},     {"turkce", std::nullopt},
    };
    for (const auto& [stored, language] : cases) {
        ProgramSettings settings;
        settings.Options[21] = stored;
        EXPECT_EQ(settings.language(), language) << '"' << stored << '"';
        // option() returns the stored word unchanged, whether or not it names a language.
        EXPECT_EQ(settings.option(kLanguage), stored);
    }
    ProgramSettings settings;
    settings.SetLanguage(Language::Farsi);
    EXPECT_EQ(settings.Options[21], "FARSCA");
    settings.SetLanguage(Language::English);
    EXPECT_EQ(settings.Options[21], "ENGLISH");
}

TEST(OptionAccessors, ColoursByRoleWithTheirDefaults) {
    ProgramSettings settings;
    // Each role reads its own entry: Background 2, Station1 3, Scale 4, Station2 5, Station3 6,
    // Station4 7.
    settings.Options[2] = "";
    settings.Options[3] = "255";
    // Unparsable text falls back to the role's default, which for Scale is 0.
    settings.Options[4] = "not a colour";
    settings.Options[5] = "8421376";
    // Too large to be a colour, so Station4 shows its default 33023.
    settings.Options[7] = "99999999999";
    EXPECT_EQ(settings.colour(ColourRole::Background), kSystemWindowBackground);
    EXPECT_EQ(settings.colour(ColourRole::Station1), 255u);
    EXPECT_EQ(settings.colour(ColourRole::Scale), 0u);
    EXPECT_EQ(settings.colour(ColourRole::Station2), 0x808000u);
    EXPECT_EQ(settings.colour(ColourRole::Station3), 16711680u);  // empty: the default
    EXPECT_EQ(settings.colour(ColourRole::Station4), 33023u);
    // Colours are stored as decimal text: 0x0080FF is 33023.
    settings.SetColour(ColourRole::Scale, 0x0080FF);
    EXPECT_EQ(settings.Options[4], "33023");
    settings.SetColour(ColourRole::Station3, kSystemWindowBackground);
    EXPECT_EQ(settings.Options[6], "-2147483643");
}

TEST(OptionAccessors, StoredOptionsListsEveryEntryUnderItsKey) {
    ProgramSettings settings;
    settings.Options[10] = "ten";
    settings.Options[21] = "ENGLISH";
    const auto stored = StoredOptions(settings);
    // One pair per entry 1 to 21, keyed by the two-digit number, so index 9 holds entry 10 even
    // though no OptionKey names it.
    ASSERT_EQ(stored.size(), 21u);
    EXPECT_EQ(stored.front(), (std::pair<std::string, std::string>{"01", ""}));
    EXPECT_EQ(stored[9], (std::pair<std::string, std::string>{"10", "ten"}));
    EXPECT_EQ(stored.back(), (std::pair<std::string, std::string>{"21", "ENGLISH"}));
}

}  // namespace
}  // namespace kovu3
