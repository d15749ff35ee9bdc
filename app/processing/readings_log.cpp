#include "processing/readings_log.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "processing/level_line.h"
#include "shell/file_io.h"
#include "shell/text_codec.h"
#include "shell/write_behind.h"

namespace kovu3 {
namespace {

// Room beyond a block for the line of a reading made in place (and the whole copy of a day's
// line with it); longer lines are made aside.
constexpr size_t kLineRoom = 256;
constexpr size_t kShownLineLength = 800;

// `width` digits of `value`, the last ones when it has more.
void PutDigits(char* out, size_t value, int width) {
    int i = width;
    while (i >= 2) {
        level_line_detail::PutPair(out + i - 2, static_cast<uint32_t>(value % 100));
        value /= 100;
        i -= 2;
    }
    if (i == 1) out[0] = static_cast<char>('0' + value % 10);
}

int PositionWidth(size_t position) {
    if (position < 1000000) return 6;  // larger positions keep all their digits
    int width = 7;
    for (size_t limit = 10000000; position >= limit && width < 20; limit *= 10) ++width;
    return width;
}

// Copies `text` to `out` and returns the end; the usual sizes of the fields in one move.
template <size_t usual>
char* Copy(char* out, std::string_view text) {
    if (text.size() == usual) {
        std::memcpy(out, text.data(), usual);
        return out + usual;
    }
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

}  // namespace

ReadingsLogWriter::ReadingsLogWriter(const std::filesystem::path& path) : path_(path) {
    if (path.empty()) return;
    // An old log that is a plain file of its own is removed and the log made anew rather
    // than cut to nothing: the file system pushes a file cut and written again out to the
    // disk as it closes (so an edited document survives a crash), which a scratch log the
    // next run replaces does not need, and the next run would wait for that before it could
    // cut the file. Anything else given as the log (a link, a device), and a log whose
    // folder forbids removing it, is cut and written through.
    struct stat old {};
    if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) && old.st_nlink == 1)
        (void)::unlink(path.c_str());
    file_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file_ < 0) {
        error_ = "Cannot write " + path.string() + ": " + std::strerror(errno);
        return;
    }
    static_assert(kLineRoom >= kDayLineRoom + 22, "a day's line copied whole, with its position");
    writer_ = std::make_unique<WriteBehind>(file_, path.string());
    block_.resize(kFlushSize + kLineRoom);
    buffer_ = block_.data();
}

ReadingsLogWriter::~ReadingsLogWriter() {
    // Whoever wants the log's fault calls Close first; a second Close only repeats it.
    (void)Close();
}

std::string ReadingsLogWriter::SourcePrefix(std::string_view rawFile) {
    return "          #D:" + std::string(rawFile) + "#B:";
}

void ReadingsLogWriter::Reading(std::string_view date, int hour, int minute, std::string_view level,
                                std::string_view discharge, const std::string& sourcePrefix,
                                size_t position) {
    if (!buffer_) return;
    // Written field by field into place: a year of one-minute readings is half a million lines.
    const int width = PositionWidth(position);
    const size_t length = date.size() + 8 + level.size() + discharge.size() + sourcePrefix.size() +
                          static_cast<size_t>(width) + 2;
    std::string aside;
    char* out = buffer_ + used_;
    if (length > kLineRoom) {
        aside.resize(length);  // a raw file of a very long name
        out = aside.data();
    }
    out = Copy<10>(out, date);
    *out++ = ' ';
    level_line_detail::PutPair(out, static_cast<uint32_t>(static_cast<size_t>(hour) % 100));
    out[2] = ':';
    level_line_detail::PutPair(out + 3, static_cast<uint32_t>(static_cast<size_t>(minute) % 100));
    out[5] = ' ';
    out = Copy<6>(out + 6, level);
    *out++ = ' ';
    out = Copy<4>(out, discharge);
    out = Copy<0>(out, sourcePrefix);
    PutDigits(out, position, width);
    out[width] = '\r';
    out[width + 1] = '\n';
    if (!aside.empty()) {
        Put(aside);
        return;
    }
    used_ += length;
    if (used_ >= kFlushSize) Flush();
}

void ReadingsLogWriter::StartDay(std::string_view date, const std::string& sourcePrefix,
                                 size_t dischargeWidth) {
    dayDate_ = date;
    daySource_ = sourcePrefix;
    dischargeWidth_ = dischargeWidth;
    timeAt_ = date.size() + 1;
    levelAt_ = timeAt_ + 6;
    dischargeAt_ = levelAt_ + 7;
    dayLineLength_ = dischargeAt_ + dischargeWidth + sourcePrefix.size();
    // Longer lines are written field by field.
    dayLineReady_ = buffer_ && dayLineLength_ <= kDayLineRoom;
    if (!dayLineReady_) return;
    char* out = dayLine_.data();
    std::memcpy(out, date.data(), date.size());
    std::memcpy(out + date.size(), " 00:00 ", 7);
    std::memset(out + levelAt_, '0', 6);
    out[levelAt_ + 6] = ' ';
    std::memset(out + dischargeAt_, ' ', dischargeWidth);
    std::memcpy(out + dischargeAt_ + dischargeWidth, sourcePrefix.data(), sourcePrefix.size());
}

size_t ReadingsLogWriter::PutLongPosition(char* out, size_t position) {
    const int width = PositionWidth(position);
    PutDigits(out, position, width);
    return static_cast<size_t>(width);
}

void ReadingsLogWriter::Extreme(bool maximum, int code, std::string_view timeText,
                                std::string_view level, std::string_view rawFile, size_t position) {
    static constexpr const char* kLabels[2][3] = {{"Min:       ", "Min:Sv.Ht  ", "Min:Zm.Ht"},
                                                  {"Max:       ", "Max:Sv.Ht  ", "Max:Zm.Ht"}};
    std::string line = kLabels[maximum ? 1 : 0][code];
    line += timeText;
    line += ' ';
    line += level;
    line += code != 0 ? "!!!!!" : " ";
    line += SourcePrefix(rawFile);
    const int width = PositionWidth(position);
    const size_t start = line.size();
    line.resize(start + static_cast<size_t>(width));
    PutDigits(line.data() + start, position, width);
    line += "\r\n";
    Put(line);
}

void ReadingsLogWriter::Separator() {
    Put(std::string(61, '-') + "\r\n");
}

void ReadingsLogWriter::Put(std::string_view bytes) {
    if (!buffer_) return;
    while (!bytes.empty()) {
        const size_t take = std::min(bytes.size(), kFlushSize - used_);
        std::memcpy(buffer_ + used_, bytes.data(), take);
        used_ += take;
        bytes.remove_prefix(take);
        if (used_ >= kFlushSize) Flush();
    }
}

void ReadingsLogWriter::Flush() {
    // Every field of the log is ASCII: dates, digits and raw file names. A fault of the
    // writer's thread is reported by Close.
    if (!writer_ || used_ == 0) return;
    block_ = writer_->Send(std::move(block_), used_);
    if (block_.size() < kFlushSize + kLineRoom) block_.resize(kFlushSize + kLineRoom);
    buffer_ = block_.data();
    used_ = 0;
}

std::string ReadingsLogWriter::Close() {
    if (file_ >= 0) {
        Flush();
        error_ = writer_->Finish();
        writer_.reset();
        buffer_ = nullptr;  // the run goes on without it
        block_ = std::string();
        dayLineReady_ = false;
        if (::close(file_) != 0 && error_.empty())
            error_ = "Cannot write " + path_.string() + ": " + std::strerror(errno);
        file_ = -1;
    }
    return error_;
}

std::unique_ptr<ReadingsLog> ReadingsLog::Open(const std::filesystem::path& path,
                                               std::string& error) {
    auto bytes = ReadWholeFile(path);
    if (!bytes) {
        error = "Cannot read " + path.string();
        return nullptr;
    }
    auto log = std::make_unique<ReadingsLog>();
    log->text_ = std::move(*bytes);
    const std::string& text = log->text_;
    for (size_t start = 0; start < text.size();) {
        log->lineStarts_.push_back(start);
        size_t end = text.find('\n', start);
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return log;
}

int ReadingsLog::PageCount(int pageSize) const {
    if (pageSize <= 0) return 1;
    int lines = LineCount();
    return lines == 0 ? 1 : (lines + pageSize - 1) / pageSize;
}

std::string ReadingsLog::Line(int index) const {
    if (index < 0 || index >= LineCount()) return {};
    size_t start = lineStarts_[static_cast<size_t>(index)];
    size_t end = static_cast<size_t>(index) + 1 < lineStarts_.size()
                     ? lineStarts_[static_cast<size_t>(index) + 1]
                     : text_.size();
    while (end > start && (text_[end - 1] == '\n' || text_[end - 1] == '\r')) --end;
    return Cp1254ToUtf8(std::string_view(text_).substr(start, end - start));
}

std::vector<std::string> ReadingsLog::Page(int page, int pageSize) const {
    std::vector<std::string> lines;
    if (page < 1 || pageSize <= 0) return lines;
    int first = (page - 1) * pageSize;
    int last = std::min(LineCount(), first + pageSize);
    for (int i = first; i < last; ++i) {
        std::string line = Line(i);
        if (line.size() > kShownLineLength) line.resize(kShownLineLength);
        lines.push_back(std::move(line));
    }
    return lines;
}

RatingCurveText RatingCurveEntry(std::string_view ratingCurve, long level) {
    RatingCurveText entry;
    entry.fill(' ');
    if (level < 0) return entry;
    size_t start = 561 + 5 * static_cast<size_t>(level);
    for (size_t i = 0; i < 4 && start + i < ratingCurve.size(); ++i)
        entry[i] = ratingCurve[start + i];
    return entry;
}

}  // namespace kovu3
