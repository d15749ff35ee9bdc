// The raw-file editor keeps every original and journals every change ahead of it: backups
// that can be trusted, a save cut off at any step, restoring and taking back.

#include "rawfile/raw_file_editor.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "rawfile/raw_image_builder.h"
#include "support/test_folder.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;
using test::RawImageBuilder;

constexpr const char* kName = "12345678001.05M";

class RawFileEditorTest : public ::testing::Test {
  protected:
    RawFileEditorTest() : original_(RawImageBuilder(163).Walk(620, 10, 50).Bytes()) {
        folder_.Write(kName, original_);
        at_ = RawImageBuilder(163).DataStart();
    }

    RawFileEditOutcome Edit(const std::string& six, size_t reading = 0) {
        return ApplyRawFileEdits(folder_.path(), kName, {{at_ + 6 * reading, six}}, "/");
    }
    std::vector<JournalLine> Journal() const {
        return JournalOfFile(ReadJournal(folder_.path()), kName);
    }
    bool Exists(const std::string& name) const { return fs::exists(folder_ / name); }

    test::TestFolder folder_;
    std::string original_;
    size_t at_ = 0;
};

TEST_F(RawFileEditorTest, BackupsAreKeptOnceAndANewReadOutGetsItsOwn) {
    ASSERT_EQ(Edit("000123").error, "");
    ASSERT_EQ(Edit("000124", 1).error, "");
    EXPECT_EQ(folder_.Read(std::string("yedek/") + kName), original_);  // still the original
    EXPECT_FALSE(Exists(std::string("yedek/") + kName + ".1"));

    // Read out again under the same name: not the file its backup backs up.
    const std::string readAgain = RawImageBuilder(163).Walk(620, 10, 60, 300).Bytes();
    folder_.Write(kName, readAgain);
    RawFileEditOutcome outcome = Edit("000200");
    ASSERT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.backup, std::string(kName) + ".1");
    EXPECT_EQ(folder_.Read(std::string("yedek/") + kName + ".1"), readAgain);
    EXPECT_EQ(folder_.Read(std::string("yedek/") + kName), original_);  // never over it
    for (const JournalLine& line : Journal())
        EXPECT_EQ(line.backup, line.save <= 2 ? std::string(kName) : std::string(kName) + ".1");
    EXPECT_EQ(ReadRawFileHistory(folder_.path(), kName).backup, std::string(kName) + ".1");
}

TEST_F(RawFileEditorTest, LinesOfAnOlderJournalBelongToTheFirstBackup) {
    // A correction made before saves were numbered: its line has five columns.
    std::string corrected = original_;
    corrected.replace(at_, 6, "000111");
    folder_.Write(kName, corrected);
    folder_.Write(std::string("yedek/") + kName, original_);
    folder_.Write("yedek/Duzeltmeler.txt",
                  "Tarih Saat;Ham Dosya;Bayt (0'dan);Eski;Yeni\r\n01/02/2020 10:00:00;" +
                      std::string(kName) + ";" + std::to_string(at_) + ";" +
                      original_.substr(at_, 6) + ";000111\r\n");
    RawFileEditOutcome outcome = Edit("000112", 1);
    ASSERT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.backup, kName);
    EXPECT_FALSE(Exists(std::string("yedek/") + kName + ".1"));
    // Restoring brings back the original, the older change included.
    ASSERT_EQ(RestoreOriginal(folder_.path(), kName, "/").error, "");
    EXPECT_EQ(folder_.Read(kName), original_);
}

TEST_F(RawFileEditorTest, UndoTakesBackTheLastSaveAndRestoreTheWhole) {
    ASSERT_EQ(Edit("000123").error, "");
    const std::string afterFirst = folder_.Read(kName);
    ASSERT_EQ(Edit("000124", 1).error, "");
    RawFileEditOutcome undone = UndoLastSave(folder_.path(), kName, "/");
    ASSERT_EQ(undone.error, "");
    EXPECT_EQ(folder_.Read(kName), afterFirst);
    RawFileEditOutcome restored = RestoreOriginal(folder_.path(), kName, "/");
    ASSERT_EQ(restored.error, "");
    EXPECT_EQ(folder_.Read(kName), original_);
    EXPECT_EQ(restored.backup, kName);
    // Every step is a journalled save of its own; nothing is left to bring back.
    EXPECT_EQ(LastSaveNumber(Journal()), 4);
    EXPECT_EQ(RestoreOriginal(folder_.path(), kName, "/").changedFields, 0);
    EXPECT_FALSE(Exists(std::string("yedek/") + kName + ".1"));
    // A file never changed has no original to bring back.
    folder_.Write("12345678002.05M", original_);
    EXPECT_NE(RestoreOriginal(folder_.path(), "12345678002.05M", "/").error.find("no original"),
              std::string::npos);
}

TEST_F(RawFileEditorTest, ASaveStoppedAtAnyStepLeavesTheFileRestorable) {
    struct Stop {
        EditStep step;
        int field;
        const char* name;
    };
    // Two readings and the version marker: three fields.
    const Stop stops[] = {{EditStep::BackupKept, -1, "after the backup"},
                          {EditStep::IntentJournalled, -1, "after the intent"},
                          {EditStep::FieldWritten, 0, "after the first write"},
                          {EditStep::FieldWritten, 1, "after the second write"},
                          {EditStep::FieldWritten, 2, "after the last write"},
                          {EditStep::DoneJournalled, -1, "after the done line"}};
    for (const Stop& stop : stops) {
        test::TestFolder folder;
        folder.Write(kName, original_);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RawFileEditOptions options;
            options.stepHook = [&](EditStep step, int field) {
                if (step == stop.step && field == stop.field) _exit(0);  // as a crash would
            };
            (void)ApplyRawFileEdits(folder.path(), kName, {{at_, "000123"}, {at_ + 6, "000124"}},
                                    "/", options);
            _exit(1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << stop.name;

        // The file is unchanged, or every change in it is journalled.
        const std::string now = folder.Read(kName);
        const std::vector<JournalLine> journal = JournalOfFile(ReadJournal(folder.path()), kName);
        for (size_t i = 0; i < now.size(); ++i) {
            if (now[i] == original_[i]) continue;
            bool recorded = false;
            for (const JournalLine& line : journal)
                recorded =
                    recorded || (line.kind == JournalLine::Kind::Change && i >= line.position &&
                                 i < line.position + line.newBytes.size());
            EXPECT_TRUE(recorded) << stop.name << ": byte " << i << " changed unrecorded";
        }
        // The original comes back byte for byte, and the backup stays the one original.
        RawFileEditOutcome restored = RestoreOriginal(folder.path(), kName, "/");
        if (now == original_ && stop.step == EditStep::BackupKept) {
            EXPECT_EQ(restored.changedFields, 0) << stop.name;
        } else {
            EXPECT_EQ(restored.error, "") << stop.name;
        }
        EXPECT_EQ(folder.Read(kName), original_) << stop.name;
        EXPECT_EQ(folder.Read(std::string("yedek/") + kName), original_) << stop.name;
        EXPECT_FALSE(fs::exists(folder / "yedek" / (std::string(kName) + ".1"))) << stop.name;
        // No save is left open in the journal.
        const std::vector<JournalLine> after = JournalOfFile(ReadJournal(folder.path()), kName);
        for (const JournalLine& line : after)
            EXPECT_TRUE(line.save == 0 || SaveEnded(after, line.save)) << stop.name;
    }
}

TEST(RawFileJournal, AnyBytesSurviveTheirLine) {
    test::TestFolder folder;
    JournalLine line;
    line.time = "01/02/2026 10:00:00";
    line.file = kName;
    line.position = 42;
    line.oldBytes = std::string("1;\r\n%\xFD", 6);
    line.newBytes = "000123";
    line.save = 7;
    line.backup = std::string(kName) + ".2";
    ASSERT_EQ(AppendJournal(folder.path(), {line}), "");
    const std::vector<JournalLine> read = ReadJournal(folder.path());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].oldBytes, line.oldBytes);
    EXPECT_EQ(read[0].position, 42u);
    EXPECT_EQ(read[0].save, 7);
    EXPECT_EQ(read[0].backup, line.backup);
}

}  // namespace
}  // namespace kovu3
