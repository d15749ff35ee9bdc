/*
 * Passes blocks from the caller's thread to one writer thread through a queue guarded by mutex_,
 * and passes written buffers back for reuse. Send adds a block and waits on changed_ while too
 * many bytes are queued. Run writes blocks in order outside the lock. Finish wakes the thread and
 * joins it, after which error_ is read.
 */
#include "shell/write_behind.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kovu3 {

WriteBehind::WriteBehind(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
    thread_ = std::thread([this] { Run(); });
}

WriteBehind::~WriteBehind() {
    (void)Finish();
}

std::string WriteBehind::Send(std::string block, size_t size) {
    std::unique_lock lock(mutex_);
    // A block is admitted whenever queued_ is under the cap, so one large block can take it past 4
    // MiB.
    changed_.wait(lock, [this] { return queued_ < kMostQueuedBytes; });
    queued_ += size;
    queue_.push_back({std::move(block), size});
    std::string next;
    if (!written_.empty()) {
        next = std::move(written_.back());
        written_.pop_back();
    }
    lock.unlock();
    changed_.notify_all();
    return next;
}

std::string WriteBehind::Finish() {
    {
        std::lock_guard lock(mutex_);
        finishing_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    return error_;
}

void WriteBehind::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !queue_.empty() || finishing_; });
        if (queue_.empty()) return;  // finishing, and everything written
        Pending block = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        // After a fault, blocks are still dequeued and handed back, so Send never waits forever
        // and Finish reaches the end.
        if (error_.empty()) WriteAll(block.bytes.data(), block.size);
        lock.lock();
        queued_ -= block.size;
        written_.push_back(std::move(block.bytes));
        changed_.notify_all();
    }
}

void WriteBehind::WriteAll(const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error_ = "Cannot write " + name_ + ": " + std::strerror(written < 0 ? errno : ENOSPC);
            return;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
}

}  // namespace kovu3
