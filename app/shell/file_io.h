#pragma once
// Whole-file reads and safe replacement of products. Products are written to a temporary
// name beside their final place and renamed over it, so a failure leaves the old file whole.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kovu3 {

namespace fs = std::filesystem;

// The file's bytes; nullopt when it is missing or cannot be read.
[[nodiscard]] std::optional<std::string> ReadWholeFile(const fs::path& path);

// Writes `bytes` to `path` through a temporary file and a rename. Returns an empty text on
// success, otherwise a message that names the file and the reason.
[[nodiscard]] std::string WriteFileReplacing(const fs::path& path, std::string_view bytes);

// A product written piece by piece, for one too large to build in memory first: the pieces
// go to a temporary file beside `path`, which Commit renames over it. Without Commit the
// temporary file is removed and the old product stays whole.
class ReplacingFile final {
  public:
    explicit ReplacingFile(const fs::path& path);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // After a failure the rest is not written; Commit reports it.
    void Write(std::string_view bytes);
    // A writer that makes its bytes in place appends them to Block() and then calls
    // BlockWritten, which writes a full block out.
    std::string& Block() { return block_; }
    void BlockWritten();
    // Bytes written so far.
    uint64_t Size() const { return sent_ + block_.size(); }
    // Empty when the file was written and renamed into place, otherwise a message that
    // names the file and the reason.
    [[nodiscard]] std::string Commit();

  private:
    fs::path path_;
    fs::path temporary_;
    void WriteOut();

    int fd_ = -1;
    std::string block_;
    uint64_t sent_ = 0;
    std::string error_;
};

// The entry of `folder` whose name equals `name` ignoring ASCII letter case (the names of
// the system's files come from a file system that ignores case). Exact matches win.
[[nodiscard]] std::optional<fs::path> FindIgnoringCase(const fs::path& folder,
                                                       std::string_view name);

// True when `a` and `b` are equal ignoring ASCII letter case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// The text without leading and trailing blanks and tabs.
std::string_view TrimBlanks(std::string_view text);

// Removes what a writer of `product` killed part-way left beside it: its temporary files
// (the name, ".tmp", a process id, "-" and a number). Call it only while no one else writes
// that product (under the data folder's lock); returns how many were removed.
int RemoveLeftTemporaries(const fs::path& product);

}  // namespace kovu3
