// Field data and products under crashes and a second writer, with the real programs: a
// conversion killed part-way, and conversions and corrections of one station-year at once.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

#include "support/cli_run.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

// Each test builds its own data folder with loggersim, then drives the command-line program
// against it through shell commands. Raw file names and the station code found here are shared by
// every helper below.
class DataSafetyTest : public ::testing::Test {
  protected:
    // Raw files are told apart by their name shape. For example, "12345678001.05M" has 15
    // characters with '.' at index 11; the station derived from it is "123-45678". Sorting first
    // makes raws_[0], and so the station, independent of directory order.
    void MakeFolder(const std::string& options) {
        test::ProgramRun made = test::RunProgram(
            test::ShellQuote(fs::absolute(test::BinaryFolder() / "loggersim").string()) +
            " folder " + test::ShellQuote(Data().string()) + " " + options);
        ASSERT_EQ(made.status, 0) << made.output;
        for (const auto& entry : fs::directory_iterator(Data())) {
            const std::string name = entry.path().filename().string();
            if (name.size() == 15 && name[11] == '.') raws_.push_back(name);
        }
        std::sort(raws_.begin(), raws_.end());
        ASSERT_FALSE(raws_.empty());
        station_ = raws_[0].substr(0, 3) + "-" + raws_[0].substr(3, 5);
    }
    // The folder name holds a space and a non-ASCII letter, so every command built from it must
    // pass through ShellQuote.
    fs::path Data() const { return folder_ / "veri klasörü"; }
    std::string Cli(const std::string& arguments) const {
        return test::CliCommand(test::PlacesIn(folder_), arguments);
    }
    // Only the command text is built here; callers run it themselves, alone or as a background
    // job.
    std::string Convert() const {
        return Cli("convert " + test::ShellQuote(Data().string()) + " --station " + station_ +
                   " --year 2004 --force --jobs 1");
    }
    // The walk is recursive, so temporary files left in subfolders such as yedek are found too.
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> left;
        for (const auto& entry : fs::recursive_directory_iterator(Data()))
            if (entry.path().filename().string().find(".tmp") != std::string::npos)
                left.push_back(entry.path().string());
        return left;
    }
    std::string Processed() const { return folder_.Read("veri klasörü/S2004" + station_ + ".txt"); }
    // Changing into the fixture folder first makes relative names in a command resolve there, such
    // as the files that holder.sh writes.
    test::ProgramRun Run(const std::string& arguments) const {
        return test::RunProgram("cd " + test::ShellQuote(folder_.path().string()) + " && " +
                                Cli(arguments));
    }
    // The "dd/mm/yyyy hh:mm" of every n-th ordinary reading of a raw file, as its check logs
    // them, with their levels.
    std::vector<std::pair<std::string, std::string>> Readings(const std::string& raw, int every,
                                                              size_t count) {
        // The log is written outside the data folder, so it never shows in folder listings or
        // among temporaries.
        const fs::path log = folder_ / ("readings of " + raw);
        EXPECT_EQ(Run("check " + test::ShellQuote((Data() / raw).string()) + " --log " +
                      test::ShellQuote(log.string()))
                      .status,
                  0);
        std::vector<std::pair<std::string, std::string>> found;
        std::ifstream in(log);
        std::string line;
        for (int n = 0; std::getline(in, line) && found.size() < count; ++n)
            if (n % every == every / 2 && IsReadingLine(line))
                found.emplace_back(line.substr(0, 16), line.substr(17, 6));
        return found;
    }
    // "dd/mm/yyyy hh:mm LLLLLL " opens the line of an ordinary reading.
    static bool IsReadingLine(const std::string& line) {
        // Each 'd' must be a digit and every other character must match exactly. For example,
        // "05/03/2004 10:20 000401 " passes.
        const std::string_view shape = "dd/dd/dddd dd:dd dddddd ";
        if (line.size() < shape.size()) return false;
        for (size_t i = 0; i < shape.size(); ++i)
            if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(line[i]))
                                : line[i] != shape[i])
                return false;
        return true;
    }
    // The processed file the raw files as they now are give, converted in a folder of their own.
    std::string FreshConversion() const {
        // Only the raw files are copied, without --force, so the products, journal and backup of
        // the real folder cannot affect the result.
        test::TestFolder fresh;
        for (const std::string& name : raws_) fs::copy_file(Data() / name, fresh / name);
        EXPECT_EQ(Run("convert " + test::ShellQuote(fresh.path().string()) + " --station " +
                      station_ + " --year 2004")
                      .status,
                  0);
        return fresh.Read("S2004" + station_ + ".txt");
    }

    test::TestFolder folder_;
    std::vector<std::string> raws_;
    std::string station_;
};

TEST_F(DataSafetyTest, CorrectedThenRestoredByteForByteAndTheJournalTellsTheStory) {
    MakeFolder("--stations 1 --years 2004-2004 --interval 10 --no-rating --readouts-per-year 2");
    const std::string raw = raws_.back();
    const std::string rawPath = test::ShellQuote((Data() / raw).string());
    const std::string original = folder_.Read("veri klasörü/" + raw);
    // The three readings come from one raw file, 211 log lines apart.
    const auto readings = Readings(raw, 211, 3);
    ASSERT_EQ(readings.size(), 3u);
    folder_.Write("veri klasörü/S2004" + station_ + ".txt", "processed");
    folder_.Write("veri klasörü/Q2004" + station_ + ".xlsx", "level-discharge table");
    std::string dotted = readings[0].first;
    // The '/' at index 2 and 5 becomes '.', so "05/03/2004 10:20" becomes "05.03.2004 10:20".
    dotted[2] = dotted[5] = '.';

    // Two readings in one save: "." or "/" between the date's parts.
    test::ProgramRun corrected =
        Run("correct " + rawPath + " --reading '" + dotted + "' --level 401 --reading '" +
            readings[1].first + "' --level 402");
    ASSERT_EQ(corrected.status, 0) << corrected.output;
    EXPECT_NE(corrected.output.find("deleted"), std::string::npos) << corrected.output;
    EXPECT_FALSE(fs::exists(Data() / ("S2004" + station_ + ".txt")));
    EXPECT_FALSE(fs::exists(Data() / ("Q2004" + station_ + ".xlsx")));
    const std::string afterFirst = folder_.Read("veri klasörü/" + raw);
    EXPECT_EQ(afterFirst.substr(0, 4), "ver4");
    // The yedek subfolder keeps the file exactly as it was before its first correction.
    EXPECT_EQ(folder_.Read("veri klasörü/yedek/" + raw), original);
    const auto read = Readings(raw, 211, 3);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].second, "000401");
    EXPECT_EQ(read[1].second, "000402");
    // The uncorrected third reading must keep both its time and its level.
    EXPECT_EQ(read[2], readings[2]);

    // A second save, then taken back alone.
    ASSERT_EQ(
        Run("correct " + rawPath + " --reading '" + readings[2].first + "' --level 403").status, 0);
    // Only the second save is taken back, which returns the file to its state after the first.
    test::ProgramRun undone = Run("restore " + rawPath + " --undo-last");
    ASSERT_EQ(undone.status, 0) << undone.output;
    EXPECT_EQ(folder_.Read("veri klasörü/" + raw), afterFirst);

    // The whole file back, byte for byte; then there is nothing left to take back.
    test::ProgramRun restored = Run("restore " + rawPath);
    ASSERT_EQ(restored.status, 0) << restored.output;
    EXPECT_EQ(test::RunProgram("cmp " + rawPath + " " +
                               test::ShellQuote((Data() / "yedek" / raw).string()))
                  .status,
              0);
    EXPECT_EQ(folder_.Read("veri klasörü/" + raw), original);
    // A second full restore finds nothing to do, and that is not a failure.
    test::ProgramRun again = Run("restore " + rawPath);
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(again.output.find("nothing to take back"), std::string::npos) << again.output;

    // The journal: four saves, each done, each naming its bytes, old and new.
    test::ProgramRun list = Run("restore " + rawPath + " --list");
    ASSERT_EQ(list.status, 0) << list.output;
    // The four saves are the two corrections, the undo and the full restore, in that order.
    for (int save = 1; save <= 4; ++save)
        EXPECT_NE(list.output.find("\t" + std::to_string(save) + "\tdone"), std::string::npos)
            << list.output;
    EXPECT_NE(list.output.find("\t1\t0\tVER4\tver4\t" + raw + "\n"), std::string::npos)
        << list.output;
    EXPECT_NE(list.output.find("\t4\t0\tver\tVER\t" + raw + "\n"), std::string::npos)
        << list.output;
    // 401 and 402 cm at 1 cm a unit: high byte 1, low bytes 145 and 146.
    EXPECT_NE(list.output.find("\t001145\t" + raw + "\n"), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("\t001146\t" + raw + "\n"), std::string::npos) << list.output;
    // Backups and journal writes must also leave no temporary file behind.
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

TEST_F(DataSafetyTest, RefusedCorrectionsWriteNothingAndWrongWordsAreUsageErrors) {
    MakeFolder("--stations 1 --years 2004-2004 --interval 10 --no-rating --readouts-per-year 2");
    const std::string raw = raws_.back();
    const std::string rawPath = test::ShellQuote((Data() / raw).string());
    const std::string original = folder_.Read("veri klasörü/" + raw);
    const auto readings = Readings(raw, 211, 1);
    ASSERT_EQ(readings.size(), 1u);
    const std::string good = " --reading '" + readings[0].first + "' --level 401";
    // Status 1 marks a correction the program refuses: an impossible date, a time that falls
    // between the 10-minute readings, a level that is not a number, or one of 70000. Status 2
    // marks wrong words: a reading without a level, a level without a reading, --force, or no
    // correction at all.
    const std::pair<std::string, int> cases[] = {
        // One refused correction refuses the others with it.
        {good + " --reading '31/02/2004 10:00' --level 5", 1},
        {good + " --reading '" + readings[0].first.substr(0, 11) + "10:05' --level 5", 1},
        {good + " --reading '" + readings[0].first + "' --level 12x", 1},
        {good + " --reading '" + readings[0].first + "' --level 70000", 1},
        {good + " --reading '" + readings[0].first + "'", 2},
        {" --level 5", 2},
        {good + " --force", 2},
        {"", 2},
    };
    for (const auto& [words, status] : cases) {
        test::ProgramRun run = Run("correct " + rawPath + words);
        EXPECT_EQ(run.status, status) << words << "\n" << run.output;
        EXPECT_EQ(folder_.Read("veri klasörü/" + raw), original) << words;
        // Nothing is written, not even the backup folder, so every check happens before the first
        // write.
        EXPECT_FALSE(fs::exists(Data() / "yedek")) << words;
    }
    EXPECT_EQ(Run("correct").status, 2);
    // Listing the journal and undoing the last save cannot be asked for together.
    EXPECT_EQ(Run("restore " + rawPath + " --list --undo-last").status, 2);
    // A file never corrected has no original to bring back.
    EXPECT_EQ(Run("restore " + rawPath).status, 1);
    EXPECT_EQ(folder_.Read("veri klasörü/" + raw), original);
}

TEST_F(DataSafetyTest, AKilledConversionLeavesTheOldProcessedFileWhole) {
    // A year of 1-minute readings: its processed file takes a while to write.
    MakeFolder("--stations 1 --years 2004-2004 --interval 1 --no-rating --readouts-per-year 3");
    // This is the byte-exact result that any completed conversion must leave.
    const std::string complete = FreshConversion();
    ASSERT_EQ(complete.substr(0, 7), "[Genel]");
    const fs::path processed = Data() / ("S2004" + station_ + ".txt");
    const std::string old = "the old processed file";
    // The copy named "old" lets cmp notice the moment the processed file stops being the old one.
    folder_.Write("old", old);
    const std::string q = test::ShellQuote(processed.string());
    bool killedWhileWriting = false;
    // The shell runs the conversion in the background and polls. If a temporary file appears, it
    // kills the conversion with SIGKILL and reports "killed while writing". If the conversion
    // exits first, it reports "finished". If the processed file changes with no temporary file
    // seen, it kills and reports "killed". Up to eight attempts are made to land a kill while
    // writing.
    for (int attempt = 0; attempt < 8 && !killedWhileWriting; ++attempt) {
        folder_.Write("veri klasörü/S2004" + station_ + ".txt", old);
        // Killed as soon as the new file shows, under a temporary name or in place.
        test::ProgramRun run = test::RunProgram(
            "cd " + test::ShellQuote(folder_.path().string()) + " && (" + Convert() +
            " >/dev/null 2>&1 & pid=$!; while ls " + q + ".tmp* >/dev/null 2>&1 || cmp -s " + q +
            " old; do if ls " + q +
            ".tmp* >/dev/null 2>&1; then kill -9 $pid; wait $pid; "
            "echo killed while writing; exit 0; fi; kill -0 $pid 2>/dev/null || "
            "{ echo finished; exit 0; }; sleep 0.001; done; kill -9 $pid; wait $pid; echo killed)");
        killedWhileWriting = run.output.find("killed while writing") != std::string::npos;
        // The old file whole, or the new one whole: never a piece of either.
        const std::string left = Processed();
        EXPECT_TRUE(left == old || left == complete)
            << run.output << "left " << left.size() << " bytes: " << left.substr(0, 60);
        if (killedWhileWriting) {
            // A conversion killed mid-write must not have touched the file in place, so replacing
            // it can only happen by a final rename.
            EXPECT_EQ(left, old);
        }
    }
    if (!killedWhileWriting) GTEST_SKIP() << "the conversion always ended before it was killed";
    // The next run replaces it whole and leaves no temporary file behind.
    test::ProgramRun again =
        test::RunProgram("cd " + test::ShellQuote(folder_.path().string()) + " && " + Convert());
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_TRUE(Processed() == complete);
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

TEST_F(DataSafetyTest, ConversionsAndCorrectionsAtOnceLoseNothing) {
    MakeFolder("--stations 1 --years 2004-2004 --interval 10 --no-rating --readouts-per-year 2");
    // Readings to correct, one per round, from the walk of a raw file of the year.
    const std::string raw = raws_[raws_.size() / 2];
    const fs::path rawPath = Data() / raw;
    std::vector<std::string> times;
    for (const auto& [when, level] : Readings(raw, 97, 6)) times.push_back(when);
    ASSERT_EQ(times.size(), 6u);

    // Each round runs two conversions and one correction at once, as background subshells. Each
    // writes its exit status to status1, status2 or status3. Round r sets the level 500 + r.
    for (size_t round = 0; round < times.size(); ++round) {
        const std::string correct =
            Cli("correct " + test::ShellQuote(rawPath.string()) + " --reading '" + times[round] +
                "' --level " + std::to_string(500 + round));
        const fs::path status = folder_ / "status";
        test::ProgramRun run = test::RunProgram(
            "cd " + test::ShellQuote(folder_.path().string()) + " && ( (" + Convert() +
            " >/dev/null 2>&1; echo $? > " + test::ShellQuote(status.string() + "1") + ") & (" +
            Convert() + " >/dev/null 2>&1; echo $? > " + test::ShellQuote(status.string() + "2") +
            ") & (" + correct + " >/dev/null 2>&1; echo $? > " +
            test::ShellQuote(status.string() + "3") + ") & wait )");
        // None of the three may fail, so concurrent writers must wait for each other instead of
        // being refused.
        for (const char* which : {"1", "2", "3"})
            EXPECT_EQ(folder_.Read(std::string("status") + which), "0\n")
                << "round " << round << ", writer " << which;
        // Whoever came last, a processed file left is that of the raw files as they are.
        if (fs::exists(Data() / ("S2004" + station_ + ".txt"))) {
            EXPECT_TRUE(Processed() == FreshConversion()) << "round " << round;
        }
    }

    // Every correction is in the raw file, each save done in the journal.
    ASSERT_EQ(test::RunProgram(Cli("check " + test::ShellQuote(rawPath.string()) + " --log " +
                                   test::ShellQuote((folder_ / "after.log").string())))
                  .status,
              0);
    const std::string after = folder_.Read("after.log");
    for (size_t round = 0; round < times.size(); ++round) {
        char level[24];
        // The level is padded to six digits, so round 3 gives "000503", the shape of the log's
        // level field.
        std::snprintf(level, sizeof level, "%06zu", 500 + round);
        EXPECT_NE(after.find(times[round] + " " + level), std::string::npos) << times[round];
    }
    test::ProgramRun journal =
        test::RunProgram(Cli("restore " + test::ShellQuote(rawPath.string()) + " --list"));
    // One journal save per round, each marked done.
    for (size_t save = 1; save <= times.size(); ++save)
        EXPECT_NE(journal.output.find("\t" + std::to_string(save) + "\tdone"), std::string::npos)
            << journal.output;

    // The processed file is that of the corrected raw files, and nothing temporary is left.
    ASSERT_EQ(
        test::RunProgram("cd " + test::ShellQuote(folder_.path().string()) + " && " + Convert())
            .status,
        0);
    EXPECT_TRUE(Processed() == FreshConversion());
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

TEST_F(DataSafetyTest, WritersWaitWhileAnotherProgramHoldsTheFolder) {
    MakeFolder("--stations 1 --years 2004-2004 --interval 10 --no-rating --readouts-per-year 2");
    const std::string raw = raws_.back();
    const auto readings = Readings(raw, 211, 1);
    ASSERT_EQ(readings.size(), 1u);
    folder_.Write("original", folder_.Read("veri klasörü/" + raw));
    auto listing = [this] {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(Data()))
            names.push_back(fs::relative(entry.path(), Data()).string());
        std::sort(names.begin(), names.end());
        std::string text;
        for (const std::string& name : names) text += name + "\n";
        return text;
    };
    // Another program holds the lock for two seconds and looks at the folder as it lets go.
    std::ofstream(Data() / ".kovu3-kilit").close();
    const std::string before = listing();
    const std::string q = test::ShellQuote(folder_.path().string());
    const std::string data = test::ShellQuote(Data().string());
    // The script runs under flock and works in the fixture folder. It writes "held", waits two
    // seconds, and then, still holding the lock, lists the data folder into ../during. It writes
    // ../same only if the raw file still equals "original". The listing is sorted with LC_ALL=C to
    // match the byte order of std::sort in listing().
    folder_.Write("holder.sh",
                  "touch held; sleep 2; cd \"$1\" && find . | sed s,^./,, | grep -v '^\\.$' | "
                  "LC_ALL=C sort > ../during; cmp -s \"$2\" ../original && echo same > ../same\n");
    // Waiting for "held" makes sure both writers start only after the lock is taken.
    test::ProgramRun run = test::RunProgram(
        "cd " + q + " && { flock " + test::ShellQuote((Data() / ".kovu3-kilit").string()) +
        " sh holder.sh " + data + " " + test::ShellQuote(raw) +
        " & while [ ! -e held ]; do sleep 0.01; done; (" + Convert() +
        " > convert.out 2>&1; echo $? > status1) & (" +
        Cli("correct " + test::ShellQuote((Data() / raw).string()) + " --reading '" +
            readings[0].first + "' --level 401") +
        " > correct.out 2>&1; echo $? > status2) & wait; }");
    EXPECT_EQ(run.status, 0) << run.output;
    // An unchanged listing and raw file at the moment the lock is released show that neither
    // writer wrote anything while another program held it.
    EXPECT_EQ(folder_.Read("during"), before);
    EXPECT_EQ(folder_.Read("same"), "same\n");
    // After waiting, both writers must still succeed, and the correction must be in the raw file.
    EXPECT_EQ(folder_.Read("status1"), "0\n") << folder_.Read("convert.out");
    EXPECT_EQ(folder_.Read("status2"), "0\n") << folder_.Read("correct.out");
    EXPECT_EQ(Readings(raw, 211, 1)[0].second, "000401");
    // A processed file is left only when the conversion finished after the correction.
    if (fs::exists(Data() / ("S2004" + station_ + ".txt"))) {
        EXPECT_TRUE(Processed() == FreshConversion());
    }
}

}  // namespace
}  // namespace kovu3
