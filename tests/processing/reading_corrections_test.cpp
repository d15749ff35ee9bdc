// Readings corrected by date and time, through the path of the readings page, and taken back.

#include "processing/reading_corrections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "loggersim/raw_file_writer.h"
#include "processing/raw_file_restore.h"
#include "rawfile/raw_file_editor.h"
#include "rawfile/raw_format.h"
#include "support/folder_holder.h"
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

TEST_F(ReadingCorrectionsTest, RestoringDeletesTheProductsOfTheYearsCoveredBeforeAndAfter) {
    // The setup year corrected from 2003 to 2004: the file moves from water year 2004 to 2005.
    ASSERT_EQ(ApplyRawFileEdits(data_.path(), name_, {{raw::ParameterOffset(5), "004"}}, "/").error,
              "");
    for (const char* product : {"S2004123-45678.txt", "Q2004123-45678.xlsx", "S2005123-45678.txt",
                                "Q2005123-45678.xlsx", "S2006123-45678.txt"})
        data_.Write(product, "product");
    RawFileRestoreResult restored =
        RestoreRawFile(data_.path(), name_, RestoreScope::Original, settings_);
    ASSERT_EQ(restored.error, "");
    EXPECT_EQ(data_.Read(name_), original_);
    std::vector<std::string> deleted = restored.deletedProducts;
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, (std::vector<std::string>{"Q2004123-45678.xlsx", "Q2005123-45678.xlsx",
                                                 "S2004123-45678.txt", "S2005123-45678.txt"}));
    EXPECT_TRUE(fs::exists(data_ / "S2006123-45678.txt"));
}

TEST_F(ReadingCorrectionsTest, TheFileWalkedIsTheFileCorrected) {
    // Another program holds the data folder and reads the logger out again under the same
    // name before it lets go: the correction waits, then walks and corrects the new file.
    sim::HydrographParams higher;
    higher.baseLevelCm = 400;
    sim::Hydrograph other(higher);
    sim::LoggerFileRecipe recipe;
    recipe.unitCode = "003";
    recipe.setup = {{1, 10, 2003}, 0};
    recipe.readingsUntil = {{3, 10, 2003}, 1440};
    const std::string readAgain = sim::MakeRawFile(recipe, other);
    ASSERT_EQ(readAgain.size(), original_.size());
    test::FolderHolder otherProgram(data_.path(), [&] { data_.Write(name_, readAgain); });
    ASSERT_TRUE(otherProgram.holds());
    ReadingCorrectionResult result;
    std::thread correct([&] { result = Correct({{"01/10/2003 00:10", "123"}}); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    otherProgram.Release();
    correct.join();
    ASSERT_EQ(result.error, "");
    std::string expected = readAgain;
    expected.replace(0, 4, "ver4");
    expected.replace(raw::DataStartFor(163), 6, "002103");
    EXPECT_EQ(data_.Read(name_), expected);
    EXPECT_EQ(data_.Read("yedek/" + name_), readAgain);
}

TEST_F(ReadingCorrectionsTest, DatesAreThoseOfTheConfiguredLanguagesCalendar) {
    // With the Farsi interface the log speaks the Persian calendar: 1 October 2003 is
    // 9 Mehr 1382, and the Gregorian date names no reading.
    ApplyCalendar(settings_.calendar, Language::Farsi);
    ApplyLanguage(settings_.texts, Language::Farsi);
    settings_.SetLanguage(Language::Farsi);
    ReadingCorrectionResult refused = Correct({{"01/10/2003 00:10", "123"}});
    EXPECT_NE(refused.error.find("no reading at"), std::string::npos) << refused.error;
    EXPECT_EQ(data_.Read(name_), original_);
    ReadingCorrectionResult result = Correct({{"09/07/1382 00:10", "123"}});
    ASSERT_EQ(result.error, "");
    // The first reading, 00:10, opens the data area: 123 cm in 2 mm units.
    EXPECT_EQ(data_.Read(name_).substr(raw::DataStartFor(163), 6), "002103");
}

}  // namespace
}  // namespace kovu3
