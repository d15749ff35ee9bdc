/*
 * Tests DataFolderLock, which guards a data folder with a lock on a file inside it; a flock taken
 * by another program also blocks it. Within one process, Take hands out one shared holder per
 * folder. Take waits up to the given time for another process to let go. When it refuses, the
 * error names the folder and, if the lock file names a holder, that holder's process. The lock is
 * free again once every holder is released or the holding process dies.
 */
#include "shell/data_folder_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>

#include "support/folder_holder.h"
#include "support/test_folder.h"

namespace kovu3 {
namespace {

using namespace std::chrono_literals;

TEST(DataFolderLock, OneHolderPerProcessSharedByItsThreads) {
    test::TestFolder folder;
    std::string error;
    std::shared_ptr<DataFolderLock> first = DataFolderLock::Take(folder.path(), error);
    ASSERT_TRUE(first) << error;
    // "folder/." names the same folder. Because the holder is in this process, a wait of zero is
    // enough.
    std::shared_ptr<DataFolderLock> second = DataFolderLock::Take(folder.path() / ".", error, 0ms);
    EXPECT_EQ(first, second);  // the same folder, taken once
    first.reset();
    second.reset();
    // Releasing both pointers lets go of the lock, so it can be taken again at once, and the lock
    // file stays in the folder.
    EXPECT_TRUE(DataFolderLock::Take(folder.path(), error, 0ms)) << error;
    EXPECT_TRUE(std::filesystem::exists(folder / kDataFolderLockName));
}

TEST(DataFolderLock, AnotherProcessIsRefusedWithTheHoldersName) {
    test::TestFolder folder;
    // FolderHolder takes the lock from a child process, whose pid the error must then name.
    test::FolderHolder other(folder.path());
    ASSERT_TRUE(other.holds());
    const pid_t child = other.pid();
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(DataFolderLock::Take(folder.path(), error, 300ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);  // it waited before refusing
    EXPECT_NE(error.find("is in use by"), std::string::npos) << error;
    EXPECT_NE(error.find("process " + std::to_string(child)), std::string::npos) << error;
    EXPECT_NE(error.find(folder.path().string()), std::string::npos) << error;
    other.Kill();
    // The holder died: the lock is free again, whatever its file still says.
    EXPECT_TRUE(DataFolderLock::Take(folder.path(), error, 1s)) << error;
}

TEST(DataFolderLock, AHolderThatLetGoIsNotNamedForTheNext) {
    test::TestFolder folder;
    std::string error;
    ASSERT_TRUE(DataFolderLock::Take(folder.path(), error)) << error;  // taken and let go
    // Another kind of program takes the lock and writes no name into it.
    const int other = open((folder / kDataFolderLockName).c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    // The lock is now held by a program that wrote no name, so the error must not give this
    // process's pid, which the earlier holder from this process may have left in the file.
    EXPECT_FALSE(DataFolderLock::Take(folder.path(), error, 0ms));
    EXPECT_NE(error.find("in use by another program"), std::string::npos) << error;
    EXPECT_EQ(error.find(std::to_string(getpid())), std::string::npos) << error;
    close(other);
}

}  // namespace
}  // namespace kovu3
