#pragma once
// Another program holding a data folder, as a second desk or a script on a shared folder
// would: a child process that takes the folder's lock as it starts and lets go when told.

#include <sys/types.h>

#include <filesystem>
#include <functional>

namespace kovu3::test {

class FolderHolder final {
  public:
    // Returns once the child holds the lock (or has failed to take it: holds() is false).
    // `beforeLettingGo` runs in the child when Release is called, before it lets go: a raw
    // file changed by the other program, say.
    explicit FolderHolder(const std::filesystem::path& folder,
                          std::function<void()> beforeLettingGo = {});
    ~FolderHolder();  // releases
    FolderHolder(const FolderHolder&) = delete;
    FolderHolder& operator=(const FolderHolder&) = delete;

    bool holds() const { return holds_; }
    pid_t pid() const { return pid_; }
    // Lets the child go and waits until it has ended.
    void Release();
    // Ends the child at once, as a crash would.
    void Kill();

  private:
    void Wait();

    pid_t pid_ = -1;
    bool holds_ = false;
    int release_ = -1;  // the child reads a byte from this pipe, then lets go
};

}  // namespace kovu3::test
