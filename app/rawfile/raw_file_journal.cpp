/*
 * Reads, writes and queries the corrections journal. JournalText turns a JournalLine into one
 * semicolon-separated text line with its old and new bytes %XX-escaped, and ReadJournal splits
 * stored lines back into columns and unescapes them. AppendJournal first cuts away a partial last
 * line left by a crash, writes the heading when the journal is empty, then appends the lines
 * converted to CP1254 and flushes them with fsync. SaveDone, SaveEnded and LastSaveNumber scan an
 * already parsed journal by save number, usually after JournalOfFile has kept one file's lines.
 */
#include "rawfile/raw_file_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "shell/file_io.h"
#include "shell/text_codec.h"
#include "shell/whole_number.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHeading = "Tarih Saat;Ham Dosya;Bayt (0'dan);Eski;Yeni;Kayıt;Yedek";
constexpr std::string_view kDoneWord = "TAMAM";
constexpr std::string_view kRolledBackWord = "GERI ALINDI";

// Replaces ';' (the column separator), '%' (the escape sign itself) and every byte below 0x20 or
// from 0x7F up with '%' and two uppercase hex digits, so a value can never split a column or a
// line; for example ";" becomes "%3B".
std::string Escaped(std::string_view bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        if (c < 0x20 || c >= 0x7F || c == ';' || c == '%') {
            char hex[4];
            // Four characters hold '%', the two digits and the terminating zero.
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            text += hex;
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reverses Escaped; a '%' that is not followed by two hex digits is kept as a literal character.
std::string Unescaped(std::string_view text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        // The test needs two characters after the '%', so "%3B" at the very end of the text still
        // decodes.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                bytes += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        bytes += text[i];
    }
    return bytes;
}

// Splits at every ';' with no limit: an empty line gives one empty column and a trailing ';' gives
// a last empty column. Escaped values never contain ';', so column counts stay fixed.
std::vector<std::string_view> Columns(std::string_view line) {
    std::vector<std::string_view> columns;
    size_t start = 0;
    while (true) {
        const size_t end = line.find(';', start);
        columns.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return columns;
        start = end + 1;
    }
}

// Where the journal's last whole line ends: a crash while a line was written leaves its
// beginning without a line end, and the next line would run on from it. The writer holds the
// data folder's lock, so nobody else is writing that line. -1 when it cannot be read.
off_t WholeLinesEnd(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return -1;
    off_t end = info.st_size;
    // Scans backwards in 4096-byte blocks and returns the offset just past the last '\n'; a short
    // read counts as a failure. For a file "A\nB" of size 3 the result is 2, and 0 when no '\n'
    // exists.
    char block[4096];
    while (end > 0) {
        const off_t start =
            end > static_cast<off_t>(sizeof block) ? end - static_cast<off_t>(sizeof block) : 0;
        const ssize_t n = ::pread(fd, block, static_cast<size_t>(end - start), start);
        if (n != end - start) return -1;
        for (ssize_t i = n; i > 0; --i)
            if (block[i - 1] == '\n') return start + i;
        end = start;
    }
    return 0;
}

}  // namespace

// The third column holds the byte position of a change, or the done or rolled-back word. The time,
// file and backup columns are written without escaping.
std::string JournalText(const JournalLine& line) {
    std::string position;
    switch (line.kind) {
        case JournalLine::Kind::Change:
            position = std::to_string(line.position);
            break;
        case JournalLine::Kind::Done:
            position = kDoneWord;
            break;
        case JournalLine::Kind::RolledBack:
            position = kRolledBackWord;
            break;
    }
    std::string text = line.time + ";" + line.file + ";" + position + ";" + Escaped(line.oldBytes) +
                       ";" + Escaped(line.newBytes);
    // The save and backup columns are added only when save > 0, so a line with save 0 takes the
    // five-column form of older journals.
    if (line.save > 0) text += ";" + std::to_string(line.save) + ";" + line.backup;
    return text;
}

std::vector<JournalLine> ReadJournal(const fs::path& dataFolder) {
    std::vector<JournalLine> lines;
    const std::optional<std::string> bytes =
        ReadWholeFile(dataFolder / kBackupFolderName / kCorrectionsJournalName);
    if (!bytes) return lines;
    // Columns are compared and parsed after the whole journal is converted to UTF-8, the form
    // JournalText produces.
    const std::string text = Cp1254ToUtf8(*bytes);
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        // A line without its end was cut off while it was written: it never happened.
        if (end == std::string::npos) break;
        std::string_view row(text.data() + start, end - start);
        start = end + 1;
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        const std::vector<std::string_view> columns = Columns(row);
        // Only five- or seven-column rows can be lines; any other count is skipped.
        if (columns.size() != 5 && columns.size() != 7) continue;
        JournalLine line;
        line.time = std::string(columns[0]);
        line.file = std::string(columns[1]);
        line.oldBytes = Unescaped(columns[3]);
        line.newBytes = Unescaped(columns[4]);
        if (columns[2] == kDoneWord) {
            line.kind = JournalLine::Kind::Done;
        } else if (columns[2] == kRolledBackWord) {
            line.kind = JournalLine::Kind::RolledBack;
        } else {
            const std::optional<long> position =
                ParseWholeNumber(columns[2], WholeNumberBlanks::Refused);
            if (!position || *position < 0) continue;  // the heading, or a damaged line
            line.position = static_cast<size_t>(*position);
        }
        if (columns.size() == 7) {
            const std::optional<long> save =
                ParseWholeNumber(columns[5], WholeNumberBlanks::Refused);
            // A seven-column line whose save is not a positive number is dropped.
            if (!save || *save <= 0) continue;
            line.save = static_cast<int>(*save);
            line.backup = std::string(columns[6]);
        } else if (line.kind != JournalLine::Kind::Change) {
            continue;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<JournalLine> JournalOfFile(const std::vector<JournalLine>& journal,
                                       std::string_view fileName) {
    std::vector<JournalLine> own;
    for (const JournalLine& line : journal)
        if (EqualsIgnoringCase(line.file, fileName)) own.push_back(line);
    return own;
}

std::string AppendJournal(const fs::path& dataFolder, const std::vector<JournalLine>& lines) {
    const fs::path folder = dataFolder / kBackupFolderName;
    const fs::path journal = folder / kCorrectionsJournalName;
    std::error_code ec;
    // An error here is not reported on its own; it shows up as the failed open below.
    fs::create_directories(folder, ec);
    // O_APPEND makes every write go to the current end, which is the trimmed end after the
    // ftruncate below.
    const int fd = ::open(journal.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return "Cannot write the corrections journal " + journal.string() + ": " +
               std::strerror(errno);
    const off_t kept = WholeLinesEnd(fd);
    if (kept < 0 || ::ftruncate(fd, kept) != 0) {
        const std::string reason = std::strerror(errno);
        ::close(fd);
        return "Cannot write the corrections journal " + journal.string() + ": " + reason;
    }
    std::vector<std::string> texts;
    // The heading is written only when nothing, or only a cut-off line, was there before.
    if (kept == 0) texts.emplace_back(kHeading);
    for (const JournalLine& line : lines) texts.push_back(JournalText(line));
    const std::string bytes = ToCp1254Lines(texts);
    size_t done = 0;
    // Retries on EINTR and stops on an error or a zero-byte write; a short total is caught below.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    const bool written = done == bytes.size() && ::fsync(fd) == 0;
    // The reason is taken before close can change errno.
    const std::string reason = std::strerror(errno);
    ::close(fd);
    if (!written) return "Cannot write the corrections journal " + journal.string() + ": " + reason;
    return {};
}

bool SaveDone(const std::vector<JournalLine>& fileJournal, int save) {
    return std::any_of(fileJournal.begin(), fileJournal.end(), [save](const JournalLine& line) {
        return line.save == save && line.kind == JournalLine::Kind::Done;
    });
}

// Any line of the save other than a change, done or rolled back, means the save has ended.
bool SaveEnded(const std::vector<JournalLine>& fileJournal, int save) {
    return std::any_of(fileJournal.begin(), fileJournal.end(), [save](const JournalLine& line) {
        return line.save == save && line.kind != JournalLine::Kind::Change;
    });
}

int LastSaveNumber(const std::vector<JournalLine>& journal) {
    int last = 0;
    // Lines of older journals carry save 0 and never raise the result.
    for (const JournalLine& line : journal) last = std::max(last, line.save);
    return last;
}

}  // namespace kovu3
