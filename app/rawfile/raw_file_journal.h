#pragma once
// The journal of raw-file changes, yedek/Duzeltmeler.txt: CP1254 text, CR LF, one line per
// changed field, "time;file;byte (from 0);old;new;save;backup". A save writes its lines
// (its intent) and flushes them before the raw file changes, then a line marking the save
// done; only done saves count as applied. Lines of older journals have no save number and no
// backup: each was written after its change, so it counts as done, against yedek/NAME.
// Bytes that would break a line (";", "%", control and non-ASCII characters) are written as
// %XX.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kovu3 {

inline constexpr const char* kBackupFolderName = "yedek";
inline constexpr const char* kCorrectionsJournalName = "Duzeltmeler.txt";

struct JournalLine {
    enum class Kind { Change, Done, RolledBack };
    Kind kind = Kind::Change;
    std::string time;
    std::string file;
    size_t position = 0;  // of a change
    std::string oldBytes;
    std::string newBytes;
    int save = 0;        // 0: a line of an older journal, done when written
    std::string backup;  // the name in yedek/ of the original it applies to
};

// Every line of the journal in the data folder, in order; a missing journal has none. Lines
// that cannot be read (the heading among them) are passed over, and so is a last line
// without its line end: a crash cut it off while it was written.
std::vector<JournalLine> ReadJournal(const std::filesystem::path& dataFolder);

// The lines of one raw file (its name compared ignoring letter case).
std::vector<JournalLine> JournalOfFile(const std::vector<JournalLine>& journal,
                                       std::string_view fileName);

// Appends lines and flushes them to the disk before it returns; an error names the journal.
// A last line that a crash cut off is cut away first, so the new lines start on their own.
// The caller holds the data folder's lock.
[[nodiscard]] std::string AppendJournal(const std::filesystem::path& dataFolder,
                                        const std::vector<JournalLine>& lines);

// A line as the journal stores it (UTF-8, before the conversion to CP1254), for showing.
std::string JournalText(const JournalLine& line);

// Whether a save (a save number of a file) has its done line, or was rolled back.
bool SaveDone(const std::vector<JournalLine>& fileJournal, int save);
bool SaveEnded(const std::vector<JournalLine>& fileJournal, int save);

// The highest save number in the journal, 0 when none.
int LastSaveNumber(const std::vector<JournalLine>& journal);

}  // namespace kovu3
