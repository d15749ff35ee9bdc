/*
 * Reads a processed station-year file. The [Genel] header and the monthly and daily summaries are
 * parsed once into data_, while the level lines stay on disk and are fetched by byte position.
 * Open pulls the front of the file into memory until [Seviyeler] appears. Parse then walks it line
 * by line in a fixed order and records where the monthly, daily and level sections begin. The
 * level readers use pread at 28-byte strides from levelsPos_, so they rely on every stored level
 * line being 26 characters plus CR LF; the descriptor stays open until the destructor.
 */
#include "processing/processed_file_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "processing/level_line.h"
#include "shell/file_io.h"
#include "shell/text_codec.h"
#include "shell/whole_number.h"

namespace kovu3 {
namespace {

constexpr std::string_view kLevelsHeader = "[Seviyeler]";

// Walks the file line by line, tracking the 1-based position after each line.
class LineCursor {
  public:
    explicit LineCursor(std::string_view text) : text_(text) {}

    bool Next(std::string_view& line) {
        // At the end of the text there is no further line, so a text that ends in a line end gives
        // no empty last line.
        if (offset_ >= text_.size()) return false;
        size_t end = text_.find_first_of("\r\n", offset_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(offset_, end - offset_);
        // Exactly one line end is passed over: CR LF, a lone CR or a lone LF. For "a\r\nb" the
        // first line is "a", and Position then gives 4, the 1-based byte where "b" starts.
        offset_ = end;
        if (offset_ < text_.size() && text_[offset_] == '\r') ++offset_;
        if (offset_ < text_.size() && text_[offset_] == '\n') ++offset_;
        ++lineNo_;
        return true;
    }
    int LineNo() const { return lineNo_; }
    int64_t Position() const { return static_cast<int64_t>(offset_) + 1; }

  private:
    std::string_view text_;
    size_t offset_ = 0;
    int lineNo_ = 0;
};

// Blanks go first, then one enclosing pair of quotes, then the blanks inside them. A lone quote
// character stays as it is.
std::string_view StripQuotesAndBlanks(std::string_view value) {
    value = TrimBlanks(value);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = TrimBlanks(value.substr(1, value.size() - 2));
    return value;
}

}  // namespace

LevelLine ParseLevelLine(std::string_view text) {
    LevelLine line;
    // A text shorter than a level line yields only Level "-99"; every other field keeps
    // LevelLine's default.
    if (text.size() < kLevelLineLength) {
        line.Level = "-99";
        return line;
    }
    line.DayNo = LineDayNo(text);
    line.Hour = std::string(LineHourText(text));
    line.Minute = std::string(LineMinuteText(text));
    std::string_view level = LineLevelText(text);
    const std::optional<long> value = ParseWholeNumber(level);
    // A positive level becomes a blank and its number, so "000123" gives " 123" when
    // ParseWholeNumber reads 123. Zero, or a field it does not accept, keeps the six stored
    // characters.
    if (value && *value > 0)
        line.Level = " " + std::to_string(*value);
    else
        line.Level = std::string(level);
    line.Kind = std::string(1, LineKind(text));
    line.Date = std::string(LineDate(text));
    // A day spans 14.4 units, an hour 0.6 and a minute 0.01. For example, day 10 at 12:30 gives
    // 144 + 7.2 + 0.3 = 151.5.
    line.PlotTime = line.DayNo * 14.4 + LineHour(text) * 0.6 + LineMinute(text) * 0.01;
    return line;
}

std::unique_ptr<ProcessedFileReader> ProcessedFileReader::Open(const std::filesystem::path& path,
                                                               const Calendar& calendar,
                                                               std::string& error) {
    std::unique_ptr<ProcessedFileReader> reader(new ProcessedFileReader());
    reader->path_ = path;
    reader->fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (reader->fd_ < 0) {
        error = "Cannot open " + path.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    // The size fixes how many level lines LevelCount finds. Every read here uses pread with an
    // explicit offset, so the file position left at the end is never used.
    reader->fileSize_ = ::lseek(reader->fd_, 0, SEEK_END);
    // The header and the summaries come first and are small; read until [Seviyeler] shows.
    std::string front;
    const size_t step = 1 << 16;
    while (true) {
        size_t old = front.size();
        front.resize(old + step);
        ssize_t got = ::pread(reader->fd_, front.data() + old, step, static_cast<off_t>(old));
        front.resize(old + static_cast<size_t>(got > 0 ? got : 0));
        // The search covers everything read so far, so a header split across two 64 KiB steps is
        // still found. A failed read or the end of the file also stops the loop, and Parse then
        // reports what is missing.
        if (got <= 0 || front.find(kLevelsHeader) != std::string::npos) break;
    }
    error = reader->Parse(front, calendar);
    // Returning null destroys the reader, and its destructor closes the descriptor.
    if (!error.empty()) return nullptr;
    return reader;
}

ProcessedFileReader::~ProcessedFileReader() {
    if (fd_ >= 0) ::close(fd_);
}

std::string ProcessedFileReader::Parse(std::string_view text, const Calendar& calendar) {
    LineCursor cursor(text);
    std::string_view line;
    const std::string name = path_.string();
    auto fault = [&](const std::string& what) {
        return name + ", line " + std::to_string(cursor.LineNo()) + ": " + what;
    };
    auto next = [&]() -> bool {
        if (cursor.Next(line)) return true;
        line = {};
        return false;
    };
    // "key,value": the value with blanks and quotes removed.
    auto value = [&](const char* key, std::string& out) -> std::string {
        // The key is never compared with the line: fields are taken by position, so these calls
        // must follow the file's order. Only the text after the first comma counts, converted from
        // code page 1254 to UTF-8.
        if (!next()) return name + ": ends before " + key;
        size_t comma = line.find(',');
        if (comma == std::string_view::npos) return fault(std::string("no value for ") + key);
        out = Cp1254ToUtf8(StripQuotesAndBlanks(line.substr(comma + 1)));
        return {};
    };
    auto number = [&](const char* key, long& out) -> std::string {
        std::string text;
        if (std::string problem = value(key, text); !problem.empty()) return problem;
        const std::optional<long> read = ParseWholeNumber(text);
        if (!read) return fault(std::string(key) + " is not a number: \"" + text + "\"");
        out = *read;
        return {};
    };

    if (!next() || TrimBlanks(line) != "[Genel]")
        return fault("not a processed station-year file (no [Genel])");
    std::string problem;
    long suYili = 0, count = 0;
    if (!(problem = value("Version", data_.Version)).empty()) return problem;
    // Compared without regard to case, so "ver4" passes.
    if (!EqualsIgnoringCase(data_.Version, "VER4"))
        return fault("version \"" + data_.Version +
                     "\" is not VER4; convert the station-year again");
    if (!(problem = value("IstNo", data_.IstNo)).empty()) return problem;
    if (!(problem = value("IstAdi", data_.IstAdi)).empty()) return problem;
    if (!(problem = number("SuYili", suYili)).empty()) return problem;
    data_.SuYili = static_cast<int>(suYili);
    if (!(problem = value("IlkKayitTarihi", data_.IlkKayitTarihi)).empty()) return problem;
    if (!(problem = value("IlkKayitZamani", data_.IlkKayitZamani)).empty()) return problem;
    if (!(problem = value("SonKayitTarihi", data_.SonKayitTarihi)).empty()) return problem;
    if (!(problem = value("SonKayitZamani", data_.SonKayitZamani)).empty()) return problem;
    if (!(problem = value("OlcumBirimi", data_.OlcumBirimi)).empty()) return problem;
    if (!(problem = number("nOrjDosya", count)).empty()) return problem;
    // At most 50 file names follow, one line each; a count of 0 leaves the list empty.
    if (count < 0 || count > 50)
        return fault("nOrjDosya " + std::to_string(count) + " is out of range");
    data_.nOrjDosya = static_cast<int>(count);
    for (long i = 0; i < count; ++i) {
        std::string file;
        if (!(problem = value("OrjinalDosya", file)).empty()) return problem;
        data_.OrjinalDosya.push_back(file);
    }
    data_.WaterYearStartDate = WaterYearFirstDay(data_.SuYili, calendar);

    // One line after the file list is passed over unchecked, and the line after it must be the
    // monthly header.
    next();
    if (!next() || TrimBlanks(line) != "[Aylik Degerler]")
        return fault("[Aylik Degerler] expected");
    monthlyPos_ = cursor.Position();

    // Each summary takes three lines. An empty Hort means no mean (nullopt), but any other text
    // must be a number.
    auto summary = [&](SummaryEntry& entry) -> std::string {
        long knoMin = 0, knoMax = 0;
        if (!(problem = number("KNoMin", knoMin)).empty()) return problem;
        if (!(problem = number("KnoMax", knoMax)).empty()) return problem;
        std::string hort;
        if (!(problem = value("Hort", hort)).empty()) return problem;
        const std::optional<long> mean = hort.empty() ? std::nullopt : ParseWholeNumber(hort);
        if (!hort.empty() && !mean) return fault("Hort is not a number: \"" + hort + "\"");
        entry.KNoMin = static_cast<int>(knoMin);
        entry.KnoMax = static_cast<int>(knoMax);
        entry.Hort = mean;
        return {};
    };
    // Entries 1 to 13 are filled, and each is followed by one line that is passed over unchecked.
    for (int m = 1; m <= 13; ++m) {
        if (!(problem = summary(data_.Monthly[m])).empty()) return problem;
        next();
    }
    // Any lines up to the header are skipped. At the end of the text `line` is empty, so the check
    // that follows fails.
    while (next() && TrimBlanks(line) != "[Gunluk Degerler]") {
    }
    if (TrimBlanks(line) != "[Gunluk Degerler]") return name + ": [Gunluk Degerler] is missing";
    dailyPos_ = cursor.Position();
    // The 366 daily entries follow one another with no line between them, unlike the monthly ones.
    for (int d = 1; d <= 366; ++d)
        if (!(problem = summary(data_.Daily[d])).empty()) return problem;
    while (next() && TrimBlanks(line) != kLevelsHeader) {
    }
    if (TrimBlanks(line) != kLevelsHeader) return name + ": [Seviyeler] is missing";
    // The 1-based start of the first level line, from which every level read counts.
    levelsPos_ = cursor.Position();
    return {};
}

int ProcessedFileReader::LevelCount() const {
    if (levelsPos_ <= 0) return 0;
    // For example, 28 + 28 + 26 = 82 bytes give (82 + 2) / 28 = 3 lines, the same as a full 84
    // bytes.
    int64_t bytes = fileSize_ - (levelsPos_ - 1);
    // The last line may lack its line end.
    return static_cast<int>((bytes + 2) / kLevelLineBytes);
}

LevelLine ProcessedFileReader::ReadLevelLine(int recordNo) const {
    LevelLine line;
    // A record of 0 or below gives a default LevelLine, whereas a record past the end gives Level
    // "-99".
    if (recordNo <= 0) return line;
    // With levelsPos_ 5001, record 3 starts at offset 5000 + 2 × 28 = 5056.
    int64_t offset = (levelsPos_ - 1) + static_cast<int64_t>(recordNo - 1) * kLevelLineBytes;
    char buffer[kLevelLineLength];
    ssize_t got =
        offset < fileSize_ ? ::pread(fd_, buffer, sizeof buffer, static_cast<off_t>(offset)) : 0;
    if (got < static_cast<ssize_t>(sizeof buffer)) {
        line.Level = "-99";
        return line;
    }
    return ParseLevelLine(std::string_view(buffer, sizeof buffer));
}

std::string ProcessedFileReader::ReadLevelBlock(int first, int count) const {
    if (first < 1 || count <= 0) return {};
    // The request is clipped to the lines the file has. With 10 lines, first 9 and count 5 give 2
    // lines, and first 11 gives an empty block.
    count = std::min(count, LevelCount() - (first - 1));
    if (count <= 0) return {};
    // Each line keeps its CR LF. A last line without one, or a short read, leaves the block
    // shorter after the resize.
    std::string block(static_cast<size_t>(count) * kLevelLineBytes, '\0');
    int64_t offset = (levelsPos_ - 1) + static_cast<int64_t>(first - 1) * kLevelLineBytes;
    ssize_t got = ::pread(fd_, block.data(), block.size(), static_cast<off_t>(offset));
    block.resize(static_cast<size_t>(std::max<ssize_t>(got, 0)));
    return block;
}

std::vector<std::string> ProcessedFileReader::ReadLevelTexts(int first, int count) const {
    const std::string block = ReadLevelBlock(first, count);
    std::vector<std::string> texts;
    // This leaves room for one more than the whole 28-byte lines, to take a last line that lacks
    // its line end.
    texts.reserve(block.size() / kLevelLineBytes + 1);
    // The 26 characters of a line are taken every 28 bytes, and a tail shorter than 26 is left
    // out.
    for (size_t pos = 0; pos + kLevelLineLength <= block.size(); pos += kLevelLineBytes)
        texts.emplace_back(block.substr(pos, kLevelLineLength));
    return texts;
}

}  // namespace kovu3
