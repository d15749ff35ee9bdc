#pragma once
// Writes the blocks of a large file to it on a thread of its own, in the order they were
// made, so that the kernel's copying of one block goes on while the next is being made. A
// conversion of a year of one-minute readings writes 33 MB of readings log.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kovu3 {

class WriteBehind final {
  public:
    // `fd` stays the caller's to close after Finish. `name` names the file in errors.
    WriteBehind(int fd, std::string name);
    ~WriteBehind();  // finishes
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // Queues the first `size` bytes of `block` and returns a block written earlier, with its
    // bytes and its capacity, to fill next (an empty one at first). Waits while 4 MiB wait
    // to be written, so little memory is held however fast blocks are made.
    std::string Send(std::string block, size_t size);
    // Waits until every block is written. Empty on success, otherwise the first fault, naming
    // the file; after a fault the rest is not written.
    [[nodiscard]] std::string Finish();

  private:
    struct Pending {
        std::string bytes;
        size_t size = 0;
    };
    static constexpr size_t kMostQueuedBytes = 4 << 20;
    void Run();
    void WriteAll(const char* data, size_t size);

    const int fd_;
    const std::string name_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Pending> queue_;
    size_t queued_ = 0;                 // bytes in queue_ and being written
    std::vector<std::string> written_;  // blocks to hand back
    bool finishing_ = false;
    std::string error_;  // set by the thread; read once it has ended
    std::thread thread_;
};

}  // namespace kovu3
