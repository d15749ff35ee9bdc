/*
 * Forks a child that takes a data folder's lock and then blocks reading a release pipe, while the
 * parent learns through a ready pipe whether the lock was taken. Release writes a byte and waits
 * for the child, and Kill sends SIGKILL instead. Both end in Wait, which reaps the child and sets
 * pid_ to -1, so later calls, including the destructor's Release, do nothing more.
 */
#include "support/folder_holder.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/data_folder_lock.h"

namespace kovu3::test {

FolderHolder::FolderHolder(const std::filesystem::path& folder,
                           std::function<void()> beforeLettingGo) {
    int ready[2], release[2];
    if (pipe(ready) != 0) return;
    if (pipe(release) != 0) {
        close(ready[0]);
        close(ready[1]);
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        close(ready[0]);
        close(release[1]);
        std::string error;
        auto lock = DataFolderLock::Take(folder, error);
        (void)!write(ready[1], lock ? "y" : "n", 1);
        char go = 0;
        (void)!read(release[0], &go, 1);
        // Runs only when the lock was taken, and while the lock object is still alive in the
        // child.
        if (lock && beforeLettingGo) beforeLettingGo();
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char byte = 0;
    // A child that exits without writing makes read return 0, and a failed fork leaves pid_ at -1;
    // either way holds_ is false.
    holds_ = pid_ > 0 && read(ready[0], &byte, 1) == 1 && byte == 'y';
    close(ready[0]);
}

FolderHolder::~FolderHolder() {
    Release();
}

void FolderHolder::Release() {
    if (release_ >= 0) {
        (void)!write(release_, "x", 1);
        close(release_);
        release_ = -1;
    }
    Wait();
}

void FolderHolder::Kill() {
    if (pid_ > 0) kill(pid_, SIGKILL);
    Wait();
    if (release_ >= 0) close(release_);
    release_ = -1;
}

void FolderHolder::Wait() {
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace kovu3::test
