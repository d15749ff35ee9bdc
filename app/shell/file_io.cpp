/*
 * Reads whole files and writes products through a temporary file that is renamed over the target,
 * so a failed write leaves the previous file in place. ReplacingFile gathers pieces in a block of
 * one mebibyte and writes each full block out with WriteOut. It keeps the first error, and Commit
 * reports it; Commit is the only step that renames. The destructor deletes the temporary file
 * whenever Commit was not reached. RemoveLeftTemporaries deletes files that follow the
 * constructor's temporary naming pattern.
 */
#include "shell/file_io.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace kovu3 {

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    char buffer[1 << 16];
    // On the last partial chunk, read fails but gcount still holds the bytes it got, so the loop
    // appends them once more before it stops; a 100000-byte file gives one pass of 65536 bytes and
    // one of 34464.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        bytes.append(buffer, static_cast<size_t>(in.gcount()));
    // bad() tells a real read error apart from the eof and fail state that normally ends the loop.
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Write stores any failure instead of returning it, so the text from Commit covers the open, the
// writes, the close and the rename together.
std::string WriteFileReplacing(const fs::path& path, std::string_view bytes) {
    ReplacingFile file(path);
    file.Write(bytes);
    return file.Commit();
}

namespace {

// Pieces are gathered into writes of about this size.
constexpr size_t kBlockSize = 1 << 20;

}  // namespace

ReplacingFile::ReplacingFile(const fs::path& path) : path_(path) {
    // Unique per process and call, so parallel runs never share a temporary file.
    static std::atomic<unsigned> counter{0};
    temporary_ = path;
    // Path "a.dat", process 412 and the third call of the process give "a.dat.tmp412-2", the
    // pattern RemoveLeftTemporaries looks for.
    temporary_ += ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    // A failed open leaves fd_ at -1; Write then only fills block_, and Commit returns this
    // message.
    if (fd_ < 0) error_ = "Cannot write " + temporary_.string() + ": " + std::strerror(errno);
}

ReplacingFile::~ReplacingFile() {
    // Commit sets fd_ to -1, so a committed file is left alone; only an abandoned temporary file
    // is closed and deleted.
    if (fd_ < 0) return;
    ::close(fd_);
    std::error_code ignored;
    fs::remove(temporary_, ignored);
}

void ReplacingFile::WriteOut() {
    std::string_view bytes = block_;
    // Stops at the first error so no later bytes reach the file; the block is still counted and
    // cleared below so that Size stays right and memory does not grow.
    while (!bytes.empty() && error_.empty() && fd_ >= 0) {
        ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        // A write of zero bytes is reported as a full disk.
        if (written <= 0) {
            error_ = "Cannot write " + temporary_.string() + ": " +
                     std::strerror(written < 0 ? errno : ENOSPC);
            break;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    sent_ += block_.size();
    block_.clear();
}

void ReplacingFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        // The min keeps room at 0 when a writer has made block_ longer than kBlockSize through
        // Block(); take is then 0 and BlockWritten writes the block out before more is taken.
        const size_t room = kBlockSize - std::min(block_.size(), kBlockSize);
        const size_t take = std::min(bytes.size(), room);
        block_.append(bytes.data(), take);
        bytes.remove_prefix(take);
        BlockWritten();
    }
}

void ReplacingFile::BlockWritten() {
    // A partial block waits for the next piece or for Commit.
    if (block_.size() >= kBlockSize) WriteOut();
}

std::string ReplacingFile::Commit() {
    if (fd_ < 0) return error_;
    // Writes out the last partial block before the close.
    WriteOut();
    // Close can report a write error that the file system put off, so a failure here also cancels
    // the rename.
    if (::close(fd_) != 0 && error_.empty())
        error_ = "Cannot write " + temporary_.string() + ": " + std::strerror(errno);
    fd_ = -1;
    std::error_code ignored;
    if (!error_.empty()) {
        fs::remove(temporary_, ignored);
        return error_;
    }
    std::error_code ec;
    // Rename replaces the product in one step within one file system, which is why the temporary
    // file lies beside path_.
    fs::rename(temporary_, path_, ec);
    if (ec) {
        fs::remove(temporary_, ignored);
        return "Cannot replace " + path_.string() + ": " + ec.message();
    }
    return {};
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        // Only ASCII bytes are folded; bytes 128 and above, such as the parts of UTF-8 letters,
        // must match exactly.
        if (x < 128) x = static_cast<unsigned char>(std::tolower(x));
        if (y < 128) y = static_cast<unsigned char>(std::tolower(y));
        if (x != y) return false;
    }
    return true;
}

std::optional<fs::path> FindIgnoringCase(const fs::path& folder, std::string_view name) {
    std::error_code ec;
    fs::path exact = folder / fs::path(std::string(name));
    // An exact name wins and needs no scan of the folder; otherwise the first entry in directory
    // order that matches wins.
    if (fs::exists(exact, ec)) return exact;
    fs::directory_iterator it(folder, ec);
    // A folder that cannot be listed gives nullopt, the same as no match.
    if (ec) return std::nullopt;
    for (const auto& entry : it) {
        if (EqualsIgnoringCase(entry.path().filename().string(), name)) return entry.path();
    }
    return std::nullopt;
}

// Only spaces and tabs are trimmed; line ends stay.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

int RemoveLeftTemporaries(const fs::path& product) {
    const std::string prefix = product.filename().string() + ".tmp";
    std::error_code ec;
    int removed = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(product.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        // The name must be longer than "name.tmp" and start with it.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        const size_t dash = rest.find('-');
        auto digits = [](std::string_view text) {
            return !text.empty() && std::all_of(text.begin(), text.end(),
                                                [](char c) { return c >= '0' && c <= '9'; });
        };
        // Both sides of the first dash must be runs of digits that are not empty: "a.dat.tmp412-2"
        // goes, "a.dat.tmp-old" and "a.dat.tmpx" stay.
        if (dash == std::string_view::npos || !digits(rest.substr(0, dash)) ||
            !digits(rest.substr(dash + 1)))
            continue;
        std::error_code ignored;
        // A file that cannot be removed is skipped and not counted.
        if (fs::remove(entry.path(), ignored)) ++removed;
    }
    return removed;
}

}  // namespace kovu3
