#include "shell/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

// The locks this process holds, by folder.
std::mutex registryMutex;
std::map<std::string, std::weak_ptr<DataFolderLock>>& Registry() {
    static std::map<std::string, std::weak_ptr<DataFolderLock>> registry;
    return registry;
}

std::string ThisHolder() {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) std::strcpy(host, "?");
    std::string program = "?";
    if (FILE* comm = std::fopen("/proc/self/comm", "r")) {
        char name[64] = {};
        if (std::fgets(name, sizeof name, comm)) {
            program = name;
            while (!program.empty() && (program.back() == '\n' || program.back() == '\r'))
                program.pop_back();
        }
        std::fclose(comm);
    }
    return std::string(host) + ";" + program + ";" + std::to_string(::getpid());
}

// "host;program;pid" as the holder wrote it, for the refusal.
std::string HolderText(int fd) {
    char text[512] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    std::string holder(text, n > 0 ? static_cast<size_t>(n) : 0);
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\r')) holder.pop_back();
    const size_t first = holder.find(';');
    const size_t second = first == std::string::npos ? first : holder.find(';', first + 1);
    if (second == std::string::npos) return "another program";
    return holder.substr(first + 1, second - first - 1) + " (process " + holder.substr(second + 1) +
           ") on " + holder.substr(0, first);
}

}  // namespace

std::shared_ptr<DataFolderLock> DataFolderLock::Take(const fs::path& folder, std::string& error,
                                                     std::chrono::milliseconds wait) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(folder, ec);
    if (ec) canonical = folder;
    const std::string key = canonical.string();
    std::lock_guard guard(registryMutex);
    if (std::shared_ptr<DataFolderLock> held = Registry()[key].lock()) return held;

    const fs::path file = canonical / kDataFolderLockName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = "Cannot make the lock file " + file.string() + ": " + std::strerror(errno) +
                "; nothing was changed in " + folder.string();
        return nullptr;
    }
    const auto until = std::chrono::steady_clock::now() + wait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            // A share that cannot lock at all (no lock service): nobody holds the folder, and
            // saying so would send the operator looking for a program that is not there.
            error = "Cannot lock the data folder " + folder.string() + ": " + std::strerror(errno) +
                    "; nothing was changed.";
            ::close(fd);
            return nullptr;
        }
        if (std::chrono::steady_clock::now() >= until) {
            error = "The data folder " + folder.string() + " is in use by " + HolderText(fd) +
                    "; nothing was changed. Try again when it has finished.";
            ::close(fd);
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Who holds it, for whoever waits next.
    const std::string holder = ThisHolder() + "\n";
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, holder.data(), holder.size(), 0) != static_cast<ssize_t>(holder.size())) {
        // The lock holds all the same; only its holder's name is missing.
    }
    std::shared_ptr<DataFolderLock> lock(new DataFolderLock(fd));
    Registry()[key] = lock;
    return lock;
}

DataFolderLock::~DataFolderLock() {
    // The name goes with the lock: a program of another kind that takes it next is not
    // taken for this one.
    (void)!::ftruncate(fd_, 0);
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

}  // namespace kovu3
