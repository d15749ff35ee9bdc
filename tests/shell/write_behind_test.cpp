#include "shell/write_behind.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/test_folder.h"

namespace kovu3 {
namespace {

// Blocks of unlike bytes, many more than may wait at once, land in the order they were sent,
// each with the size it was sent with; the blocks handed back are reused.
TEST(WriteBehind, BlocksLandInOrder) {
    test::TestFolder folder;
    const std::filesystem::path path = folder / "log.txt";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ASSERT_GE(fd, 0);
    std::string expected;
    {
        WriteBehind writer(fd, path.string());
        std::string block;
        for (int k = 0; k < 64; ++k) {
            const size_t size = 100000 + static_cast<size_t>(k) * 997;
            block.assign(size + 50, static_cast<char>('A' + k % 26));  // 50 bytes not sent
            block[0] = static_cast<char>('0' + k % 10);
            expected.append(block, 0, size);
            block = writer.Send(std::move(block), size);
        }
        EXPECT_EQ(writer.Finish(), "");
        EXPECT_EQ(writer.Finish(), "") << "a second Finish only repeats the first";
    }
    ::close(fd);
    EXPECT_EQ(folder.Read("log.txt"), expected);
}

// A file that cannot take the bytes: Finish names it and says why.
TEST(WriteBehind, AFaultIsReportedByFinish) {
    const int fd = ::open("/dev/full", O_WRONLY);
    if (fd < 0) GTEST_SKIP() << "no /dev/full";
    WriteBehind writer(fd, "List3.sil");
    for (int k = 0; k < 3; ++k) (void)writer.Send(std::string(4096, 'x'), 4096);
    const std::string error = writer.Finish();
    ::close(fd);
    EXPECT_NE(error.find("List3.sil"), std::string::npos) << error;
    EXPECT_NE(error.find("No space left"), std::string::npos) << error;
}

}  // namespace
}  // namespace kovu3
