// The raw-file editor keeps every original and journals every change ahead of it: backups
// that can be trusted, a save cut off at any step, restoring and taking back.

#include "rawfile/raw_file_editor.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "rawfile/raw_image_builder.h"
#include "shell/data_folder_lock.h"
#include "support/folder_holder.h"
#include "support/test_folder.h"

namespace kovu3 {
namespace {

// What reached the disk, in order: a power cut keeps only what was flushed. While `flushes`
// is set, every fsync of this program is written down with what the file held then.
struct Flush {
    std::string path;      // "" for a step of the save
    std::string contents;  // of a file; a folder has none
    EditStep step{};
    int field = -1;
    bool backupNamed = false;  // whether yedek/NAME existed at the time
};
std::vector<Flush>* flushes = nullptr;
std::filesystem::path flushedBackup;  // yedek/NAME of the save written down

}  // namespace
}  // namespace kovu3

extern "C" int fsync(int fd) {
    using kovu3::flushes;
    if (flushes) {
        char path[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = readlink(link.c_str(), path, sizeof path - 1);
        kovu3::Flush flush;
        flush.path = n > 0 ? std::string(path, static_cast<size_t>(n)) : "?";
        if (std::filesystem::is_regular_file(flush.path)) {
            std::ifstream in(flush.path, std::ios::binary);
            flush.contents.assign(std::istreambuf_iterator<char>(in), {});
        }
        flush.backupNamed = std::filesystem::exists(kovu3::flushedBackup);
        flushes->push_back(std::move(flush));
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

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

TEST_F(RawFileEditorTest, EachStepIsOnTheDiskBeforeTheNextBegins) {
    std::vector<Flush> events;
    const fs::path raw = fs::canonical(folder_ / kName);
    const fs::path yedek = raw.parent_path() / "yedek";
    const fs::path journal = yedek / "Duzeltmeler.txt";
    flushedBackup = yedek / kName;
    RawFileEditOptions options;
    options.stepHook = [&](EditStep step, int field) {
        Flush mark;
        mark.step = step;
        mark.field = field;
        events.push_back(mark);
    };
    flushes = &events;
    RawFileEditOutcome outcome = ApplyRawFileEdits(
        folder_.path(), kName, {{at_, "000123"}, {at_ + 6, "000124"}}, "/", options);
    flushes = nullptr;
    ASSERT_EQ(outcome.error, "");
    const std::string corrected = folder_.Read(kName);
    std::vector<std::string> intent, done;
    for (const JournalLine& line : Journal())
        (line.kind == JournalLine::Kind::Change ? intent : done).push_back(JournalText(line));
    ASSERT_EQ(intent.size(), 3u);  // two readings and the version marker
    ASSERT_EQ(done.size(), 1u);

    auto stepAt = [&](EditStep step, int field = -1) {
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i].path.empty() && events[i].step == step && events[i].field == field)
                return i;
        ADD_FAILURE() << "no step " << static_cast<int>(step) << " " << field;
        return events.size();
    };
    auto holds = [](const Flush& flush, const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            if (flush.contents.find(line + "\r\n") == std::string::npos) return false;
        return true;
    };
    const size_t backupKept = stepAt(EditStep::BackupKept);
    const size_t intentJournalled = stepAt(EditStep::IntentJournalled);
    const size_t firstWrite = stepAt(EditStep::FieldWritten, 0);
    const size_t lastWrite = stepAt(EditStep::FieldWritten, 2);
    const size_t doneJournalled = stepAt(EditStep::DoneJournalled);
    ASSERT_LT(doneJournalled, events.size());

    // The original is flushed under another name and only then given the backup's name,
    // which is flushed with its folder before the journal hears of the save.
    size_t backupData = events.size(), backupFolder = events.size();
    for (size_t i = 0; i < backupKept; ++i) {
        const Flush& flush = events[i];
        if (backupData == events.size() && fs::path(flush.path).parent_path() == yedek &&
            flush.contents == original_) {
            backupData = i;
            EXPECT_NE(fs::path(flush.path), flushedBackup) << "the backup written in place";
            EXPECT_FALSE(flush.backupNamed) << "the backup named before it was flushed";
        }
        if (backupData < i && fs::path(flush.path) == yedek) backupFolder = i;
    }
    EXPECT_LT(backupData, backupKept) << "the original was not flushed before the save went on";
    EXPECT_LT(backupFolder, backupKept) << "the backup's name was not flushed with its folder";
    EXPECT_EQ(folder_.Read(std::string("yedek/") + kName), original_);
    for (const auto& entry : fs::directory_iterator(yedek))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

    // The whole intent is on the disk before the first byte of the raw file changes.
    EXPECT_LT(backupKept, intentJournalled);
    EXPECT_LT(intentJournalled, firstWrite);
    bool intentFlushed = false;
    for (size_t i = backupKept; i < intentJournalled; ++i)
        intentFlushed |= events[i].path == journal.string() && holds(events[i], intent) &&
                         !holds(events[i], done);
    EXPECT_TRUE(intentFlushed) << "the intent was not flushed before the raw file changed";

    // The raw file's new bytes are on the disk before the save is marked done.
    size_t rawFlushed = events.size(), doneFlushed = events.size();
    for (size_t i = lastWrite; i < doneJournalled; ++i) {
        if (events[i].path == raw.string() && events[i].contents == corrected)
            rawFlushed = std::min(rawFlushed, i);
        if (events[i].path == journal.string() && holds(events[i], done))
            doneFlushed = std::min(doneFlushed, i);
    }
    for (size_t i = 0; i < lastWrite; ++i)
        EXPECT_FALSE(events[i].path == journal.string() && holds(events[i], done))
            << "the save was marked done before its bytes were written";
    EXPECT_LT(rawFlushed, doneFlushed) << "the raw file was not flushed before the done line";
    EXPECT_LT(doneFlushed, events.size()) << "the done line was not flushed";
}

TEST_F(RawFileEditorTest, ALineCutOffByACrashIsPassedOverAndCutAway) {
    ASSERT_EQ(Edit("000123").error, "");
    // A crash while the next save's intent was written: its first line ends in its new bytes,
    // which would read as a whole line of an older journal.
    JournalLine cut;
    cut.time = "01/02/2026 10:00:00";
    cut.file = kName;
    cut.position = at_ + 6;
    cut.oldBytes = original_.substr(at_ + 6, 6);
    cut.newBytes = "000999";
    cut.save = 2;
    cut.backup = kName;
    const std::string text = JournalText(cut);
    {
        std::ofstream out(folder_ / "yedek" / "Duzeltmeler.txt", std::ios::binary | std::ios::app);
        out << text.substr(0, text.find(";000999") + 4);
    }
    EXPECT_EQ(ReadRawFileHistory(folder_.path(), kName).backup, kName);

    // The next save starts on a line of its own and is read whole.
    RawFileEditOutcome outcome = Edit("000125", 2);
    ASSERT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.backup, kName);
    const std::vector<JournalLine> journal = Journal();
    EXPECT_TRUE(SaveDone(journal, outcome.save));
    for (const JournalLine& line : journal) EXPECT_NE(line.save, 0) << JournalText(line);
    ASSERT_EQ(RestoreOriginal(folder_.path(), kName, "/").error, "");
    EXPECT_EQ(folder_.Read(kName), original_);
    EXPECT_FALSE(Exists(std::string("yedek/") + kName + ".1"));
}

TEST_F(RawFileEditorTest, ASaveWaitsForTheLockOfAnotherProcess) {
    test::FolderHolder other(folder_.path());
    ASSERT_TRUE(other.holds());
    std::atomic<bool> finished{false};
    RawFileEditOutcome outcome;
    std::thread save([&] {
        outcome = Edit("000123");
        finished = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The other process still holds the folder: nothing has changed yet.
    EXPECT_FALSE(finished);
    EXPECT_EQ(folder_.Read(kName), original_);
    EXPECT_FALSE(Exists("yedek"));
    other.Release();
    save.join();
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(folder_.Read(kName).substr(at_, 6), "000123");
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
