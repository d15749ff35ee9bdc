#pragma once
// One writer at a time in a data folder. Converting a station-year and every change to a
// raw file take an advisory lock (flock) on the folder's lock file, which names its holder:
// host, program and process id. A process holds the lock once, however many of its threads
// work in the folder (the jobs of one conversion share it); another process waits for it a
// few seconds, then is refused with the holder's name. Reading takes no lock. The lock
// works where flock works: local folders and network shares that pass it on.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace kovu3 {

inline constexpr const char* kDataFolderLockName = ".kovu3-kilit";

class DataFolderLock final {
  public:
    // Takes the lock of `folder` for as long as the returned object lives, waiting up to
    // `wait` for another process to let go of it. nullptr, with `error` naming the folder and
    // who holds it, when it stays taken or the lock file cannot be made.
    [[nodiscard]] static std::shared_ptr<DataFolderLock> Take(
        const std::filesystem::path& folder, std::string& error,
        std::chrono::milliseconds wait = std::chrono::seconds(5));

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

  private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace kovu3
