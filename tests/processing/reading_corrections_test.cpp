// Readings corrected by date and time, through the path of the readings page, and taken back.

#include "processing/reading_corrections.h"

#include <gtest/gtest.h>

#include "loggersim/raw_file_writer.h"
#include "processing/raw_file_restore.h"
#include "rawfile/raw_file_editor.h"
#include "support/test_folder.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

class ReadingCorrectionsTest : public ::testing::Test {
  protected:
    ReadingCorrectionsTest() : river_(sim::HydrographParams{}) {
        settings_.DataDirectory = data_.path().string() + "/";
        ApplyCalendar(settings_.calendar, Language::English);
        ApplyLanguage(settings_.texts, Language::English);
        settings_.SetLanguage(Language::English);
        // Two millimetre units: 123 cm are 615 sensor units, "002103".
        sim::LoggerFileRecipe recipe;
        recipe.unitCode = "003";
        recipe.setup = {{1, 10, 2003}, 0};
        recipe.readingsUntil = {{3, 10, 2003}, 1440};
        name_ = sim::RawFileName(recipe);
        original_ = sim::MakeRawFile(recipe, river_);
        data_.Write(name_, original_);
    }

    ReadingCorrectionResult Correct(std::vector<ReadingCorrection> corrections) {
        return CorrectReadings(data_ / name_, corrections, settings_);
    }

    sim::Hydrograph river_;
    test::TestFolder data_;
    ProgramSettings settings_;
    std::string name_, original_;
};

TEST_F(ReadingCorrectionsTest, RefusedCorrectionsWriteNothing) {
    struct Case {
        std::vector<ReadingCorrection> corrections;
        const char* says;
    };
    const Case cases[] = {
        {{{"01/10/2003 00:10", "123"}, {"01/10/2003 00:15", "120"}},
         "no reading at 01/10/2003 00:15"},
        {{{"32/10/2003 00:10", "123"}}, "is no date and time"},
        {{{"01/10/2003 0:10", "123"}}, "is no date and time"},
        {{{"01/10/2003 00:10", "12x"}}, "the level must be six digits"},
        {{{"01/10/2003 00:10", "70000"}}, "cannot be stored"},
        {{{"05/10/2003 00:10", "123"}}, "no reading at"},  // after the read-out
    };
    for (const Case& c : cases) {
        ReadingCorrectionResult result = Correct(c.corrections);
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
        EXPECT_EQ(data_.Read(name_), original_) << c.says;
        EXPECT_FALSE(fs::exists(data_ / "yedek")) << c.says;
    }
}

TEST_F(ReadingCorrectionsTest, CorrectedWithTheFilesUnitFactorThenTakenBack) {
    data_.Write("S2004123-45678.txt", "processed");
    data_.Write("Q2004123-45678.xlsx", "discharge table");
    // "." or "/" between the date's parts; 24:00 is the reading that closes the day.
    ReadingCorrectionResult result =
        Correct({{"01.10.2003 00:10", "123"}, {"02/10/2003 24:00", "99"}});
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.saved.changedFields, 3);  // two readings and the version marker
    EXPECT_FALSE(fs::exists(data_ / "S2004123-45678.txt"));
    EXPECT_FALSE(fs::exists(data_ / "Q2004123-45678.xlsx"));
    const std::string corrected = data_.Read(name_);
    EXPECT_EQ(corrected.substr(0, 4), "ver4");
    EXPECT_NE(corrected.find("002103"), std::string::npos);  // 123 cm in 2 mm units
    EXPECT_NE(corrected.find("001239"), std::string::npos);  // 99 cm: 495 units

    RawFileRestoreResult undone =
        RestoreRawFile(data_.path(), name_, RestoreScope::LastSave, settings_);
    ASSERT_EQ(undone.error, "");
    EXPECT_EQ(data_.Read(name_), original_);
    // The journal tells the story: the correction, then its taking back, both done.
    const std::vector<JournalLine> journal = JournalOfFile(ReadJournal(data_.path()), name_);
    ASSERT_EQ(LastSaveNumber(journal), 2);
    EXPECT_TRUE(SaveDone(journal, 1));
    EXPECT_TRUE(SaveDone(journal, 2));
}

}  // namespace
}  // namespace kovu3
