/*
 * Checks that ReplacingFile gathers written pieces away from the target and puts them in place
 * only on Commit. Without Commit, the old file stays untouched and nothing else is left behind. A
 * failed Commit returns an error that names the target. Each test counts the folder's entries to
 * catch any stray temporary file.
 */
#include "shell/file_io.h"

#include <gtest/gtest.h>

#include "support/test_folder.h"

namespace kovu3 {
namespace {

// Counts only the entries directly inside the folder, not recursively, so a leftover temporary
// file beside the target raises the count.
size_t EntriesIn(const fs::path& folder) {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(ReplacingFile, PiecesLandInPlaceOnlyOnCommit) {
    test::TestFolder folder;
    folder.Write("S.xlsx", "older product");
    // Small pieces, and one of several blocks, each block unlike the others.
    std::string large;
    // Appends "0,1,2,..." until the text holds at least 3 MiB plus 12345 bytes (3145728 + 12345),
    // so the data spans several blocks and ends partway through one.
    for (int i = 0; large.size() < (3u << 20) + 12345; ++i) large += std::to_string(i) + ",";
    {
        ReplacingFile file(folder / "S.xlsx");
        file.Write("head,");
        file.Write(large);
        file.Write(",tail");
        // "head," and ",tail" add five bytes each, hence the extra 10.
        EXPECT_EQ(file.Size(), large.size() + 10);
        EXPECT_EQ(folder.Read("S.xlsx"), "older product") << "nothing is replaced before Commit";
        EXPECT_EQ(file.Commit(), "");
    }
    EXPECT_EQ(folder.Read("S.xlsx"), "head," + large + ",tail");
    EXPECT_EQ(EntriesIn(folder.path()), 1u) << "no temporary file stays behind";
}

TEST(ReplacingFile, WithoutCommitTheOldFileStaysAndNothingElse) {
    test::TestFolder folder;
    folder.Write("S.xlsx", "older product");
    {
        ReplacingFile file(folder / "S.xlsx");
        file.Write(std::string(2u << 20, 'y'));
    }
    EXPECT_EQ(folder.Read("S.xlsx"), "older product");
    EXPECT_EQ(EntriesIn(folder.path()), 1u);
}

TEST(ReplacingFile, AFileThatCannotBeWrittenIsNamed) {
    test::TestFolder folder;
    const fs::path target = folder / "no such folder" / "S.xlsx";
    ReplacingFile file(target);
    file.Write("bytes");
    std::string error = file.Commit();
    EXPECT_NE(error.find("Cannot write " + target.string()), std::string::npos) << error;
    // Zero entries: the failed write leaves nothing at all in the test folder, not even a
    // temporary file.
    EXPECT_EQ(EntriesIn(folder.path()), 0u);
}

}  // namespace
}  // namespace kovu3
