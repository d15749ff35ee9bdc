// Field data and products under crashes and a second writer, with the real programs: a
// conversion killed part-way, and conversions and corrections of one station-year at once.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "support/cli_run.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

class DataSafetyTest : public ::testing::Test {
  protected:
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
    fs::path Data() const { return folder_ / "veri klasörü"; }
    std::string Cli(const std::string& arguments) const {
        return test::CliCommand(test::PlacesIn(folder_), arguments);
    }
    std::string Convert() const {
        return Cli("convert " + test::ShellQuote(Data().string()) + " --station " + station_ +
                   " --year 2004 --force --jobs 1");
    }
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> left;
        for (const auto& entry : fs::recursive_directory_iterator(Data()))
            if (entry.path().filename().string().find(".tmp") != std::string::npos)
                left.push_back(entry.path().string());
        return left;
    }
    std::string Processed() const { return folder_.Read("veri klasörü/S2004" + station_ + ".txt"); }

    test::TestFolder folder_;
    std::vector<std::string> raws_;
    std::string station_;
};

TEST_F(DataSafetyTest, AKilledConversionLeavesTheOldProcessedFileWhole) {
    // A year of 1-minute readings: its processed file takes a while to write.
    MakeFolder("--stations 1 --years 2004-2004 --interval 1 --no-rating --readouts-per-year 3");
    const fs::path processed = Data() / ("S2004" + station_ + ".txt");
    bool killed = false;
    for (int attempt = 0; attempt < 8 && !killed; ++attempt) {
        std::ofstream(processed, std::ios::binary | std::ios::trunc) << "the old processed file";
        // Killed as soon as the new file's temporary name shows.
        test::ProgramRun run = test::RunProgram(
            "cd " + test::ShellQuote(folder_.path().string()) + " && (" + Convert() +
            " >/dev/null 2>&1 & pid=$!; while ! ls " + test::ShellQuote(processed.string()) +
            ".tmp* >/dev/null 2>&1; do kill -0 $pid 2>/dev/null || { echo finished; exit 0; }; "
            "sleep 0.001; done; kill -9 $pid; wait $pid; echo killed)");
        killed = run.output.find("killed") != std::string::npos;
        if (killed) {
            EXPECT_EQ(folder_.Read("veri klasörü/S2004" + station_ + ".txt"),
                      "the old processed file");
        }
    }
    if (!killed) GTEST_SKIP() << "the conversion always ended before it could be killed";
    // The next run replaces it whole and leaves no temporary file behind.
    test::ProgramRun again =
        test::RunProgram("cd " + test::ShellQuote(folder_.path().string()) + " && " + Convert());
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(Processed().substr(0, 7), "[Genel]");
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

TEST_F(DataSafetyTest, ConversionsAndCorrectionsAtOnceLoseNothing) {
    MakeFolder("--stations 1 --years 2004-2004 --interval 10 --no-rating --readouts-per-year 2");
    // Readings to correct, one per round, from the walk of a raw file of the year.
    const std::string raw = raws_[raws_.size() / 2];
    const fs::path rawPath = Data() / raw;
    ASSERT_EQ(test::RunProgram(Cli("check " + test::ShellQuote(rawPath.string()) + " --log " +
                                   test::ShellQuote((folder_ / "check.log").string())))
                  .status,
              0);
    std::vector<std::string> times;
    {
        std::ifstream log(folder_ / "check.log");
        std::string line;
        const std::regex reading(R"(^(\d\d/\d\d/\d{4} \d\d:\d\d) \d{6} )");
        std::smatch match;
        for (int n = 0; std::getline(log, line) && times.size() < 6; ++n)
            if (n % 97 == 10 && std::regex_search(line, match, reading)) times.push_back(match[1]);
    }
    ASSERT_EQ(times.size(), 6u);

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
        for (const char* which : {"1", "2", "3"})
            EXPECT_EQ(folder_.Read(std::string("status") + which), "0\n")
                << "round " << round << ", writer " << which;
    }

    // Every correction is in the raw file, each save done in the journal.
    ASSERT_EQ(test::RunProgram(Cli("check " + test::ShellQuote(rawPath.string()) + " --log " +
                                   test::ShellQuote((folder_ / "after.log").string())))
                  .status,
              0);
    const std::string after = folder_.Read("after.log");
    for (size_t round = 0; round < times.size(); ++round) {
        char level[24];
        std::snprintf(level, sizeof level, "%06zu", 500 + round);
        EXPECT_NE(after.find(times[round] + " " + level), std::string::npos) << times[round];
    }
    test::ProgramRun journal =
        test::RunProgram(Cli("restore " + test::ShellQuote(rawPath.string()) + " --list"));
    for (size_t save = 1; save <= times.size(); ++save)
        EXPECT_NE(journal.output.find("\t" + std::to_string(save) + "\tdone"), std::string::npos)
            << journal.output;

    // The processed file is that of the corrected raw files, and nothing temporary is left.
    ASSERT_EQ(
        test::RunProgram("cd " + test::ShellQuote(folder_.path().string()) + " && " + Convert())
            .status,
        0);
    test::TestFolder fresh;
    for (const std::string& name : raws_) fs::copy_file(Data() / name, fresh / name);
    ASSERT_EQ(test::RunProgram(Cli("convert " + test::ShellQuote(fresh.path().string()) +
                                   " --station " + station_ + " --year 2004"))
                  .status,
              0);
    EXPECT_TRUE(Processed() == fresh.Read("S2004" + station_ + ".txt"));
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kovu3
