/*
 * Changes raw files in place, byte by byte, in a way that a crash can be recovered from. Each
 * change runs under the data-folder lock. The file is opened under its folder spelling, and its
 * unfinished saves in the journal are finished or rolled back. The unchanged original is kept once
 * in the backup folder, the intended changes are journalled with old and new bytes, and then they
 * are written, flushed and closed by a Done line. A backup counts as current only while replaying
 * its done saves reproduces the file; RestoreOriginal and UndoLastSave build plain edits from that
 * state and go through ApplyRawFileEdits again.
 */
#include "rawfile/raw_file_editor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <system_error>

#include "rawfile/raw_format.h"
#include "shell/data_folder_lock.h"
#include "shell/file_io.h"
#include "shell/whole_number.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

// Written over the version field when options.markCorrected is set; on its own it never counts as
// a change.
constexpr std::string_view kCorrectedMarker = "ver4";

// Closes the descriptor on every way out.
class FileDescriptor final {
  public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // The old descriptor is closed before the new one is taken; copying is barred so that each
    // descriptor is closed once.
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

  private:
    int fd_;
};

[[nodiscard]] bool ReadAt(int fd, size_t position, size_t count, std::string& out) {
    // A zero return means the file ended before count bytes were read, which is a failure.
    out.assign(count, '\0');
    size_t done = 0;
    while (done < count) {
        ssize_t n =
            ::pread(fd, out.data() + done, count - done, static_cast<off_t>(position + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

[[nodiscard]] bool WriteAt(int fd, size_t position, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                             static_cast<off_t>(position + done));
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes written is taken as failure rather than retried, so the loop cannot spin.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string Now(std::string_view sep) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    // The layout is dd<sep>mm<sep>yyyy hh:mm:ss in local time; %.*s prints the separator from a
    // view that need not end in a null.
    std::snprintf(text, sizeof text, "%02d%.*s%02d%.*s%04d %02d:%02d:%02d", local.tm_mday,
                  static_cast<int>(sep.size()), sep.data(), local.tm_mon + 1,
                  static_cast<int>(sep.size()), sep.data(), local.tm_year + 1900, local.tm_hour,
                  local.tm_min, local.tm_sec);
    return text;
}

// A raw file opened for a change, with its bytes as they are.
struct OpenedFile {
    fs::path path;
    std::string name;  // as the folder spells it
    FileDescriptor fd;
    // The whole file as read on opening, kept in step with every write and rollback made through
    // fd.
    std::string bytes;
};

// Returns an error text, empty on success; on success file holds the path, the folder's spelling
// of the name, the open descriptor and every byte.
[[nodiscard]] std::string Open(const fs::path& dataFolder, std::string_view fileName, int flags,
                               OpenedFile& file) {
    auto path = FindIgnoringCase(dataFolder, fileName);
    std::error_code ec;
    if (!path || !fs::is_regular_file(*path, ec))
        return "No raw file " + std::string(fileName) + " in " + dataFolder.string();
    file.path = *path;
    file.name = path->filename().string();
    // Journal lookups and backup names use file.name, so a name given in another case still finds
    // the same history.
    file.fd.reset(::open(path->c_str(), flags | O_CLOEXEC));
    if (file.fd.get() < 0) return "Cannot open " + path->string() + ": " + std::strerror(errno);
    struct stat info {};
    if (::fstat(file.fd.get(), &info) != 0 ||
        !ReadAt(file.fd.get(), 0, static_cast<size_t>(info.st_size), file.bytes))
        return "Cannot read " + path->string() + ": " + std::strerror(errno);
    return {};
}

// The backup names of a raw file in yedek/, by number: NAME is 0, NAME.1 is 1, ...
std::map<int, std::string> Backups(const fs::path& dataFolder, const std::string& name) {
    std::map<int, std::string> backups;
    std::error_code ec;
    // A folder that cannot be listed gives an empty map, and the callers then act as if there were
    // no backup.
    for (const fs::directory_entry& entry :
         fs::directory_iterator(dataFolder / kBackupFolderName, ec)) {
        const std::string file = entry.path().filename().string();
        // The first backup is NAME itself. NAME.n counts only for whole n from 1 to 99999, so
        // temporary names such as NAME.tmp... or NAME.1.tmp... are passed over.
        if (file == name) {
            backups[0] = file;
        } else if (file.size() > name.size() + 1 && file.compare(0, name.size(), name) == 0 &&
                   file[name.size()] == '.') {
            const std::optional<long> number = ParseWholeNumber(
                std::string_view(file).substr(name.size() + 1), WholeNumberBlanks::Refused);
            if (number && *number > 0 && *number < 100000)
                backups[static_cast<int>(*number)] = file;
        }
    }
    return backups;
}

// Whether a journal line changes the file against this backup: older lines belong to
// yedek/NAME.
bool Against(const JournalLine& line, const std::string& backup, const std::string& name) {
    // Lines of save 0 are matched by file alone and belong to the first backup, NAME.
    return line.save == 0 ? backup == name : line.backup == backup;
}

// The backup's bytes with the done saves against it applied.
std::string Replayed(std::string bytes, const std::vector<JournalLine>& journal,
                     const std::string& backup, const std::string& name) {
    for (const JournalLine& line : journal) {
        if (line.kind != JournalLine::Kind::Change || !Against(line, backup, name)) continue;
        // Saves that SaveDone does not report as done are passed over, leaving the backup's bytes
        // there as they were.
        if (line.save != 0 && !SaveDone(journal, line.save)) continue;
        // A change reaching past the end of the backup is skipped rather than growing it.
        if (line.position + line.newBytes.size() > bytes.size()) continue;
        bytes.replace(line.position, line.newBytes.size(), line.newBytes);
    }
    return bytes;
}

// The newest backup whose done saves give `bytes`; empty when none does.
std::string CurrentBackup(const fs::path& dataFolder, const std::string& name,
                          const std::string& bytes, const std::vector<JournalLine>& journal) {
    const std::map<int, std::string> backups = Backups(dataFolder, name);
    if (backups.empty()) return {};
    // Only the newest backup is tried. If its replay differs from the file, the file changed
    // outside the journal, and the empty name sends the caller to keep a fresh backup.
    const std::string& newest = backups.rbegin()->second;
    const std::optional<std::string> kept = ReadWholeFile(dataFolder / kBackupFolderName / newest);
    if (!kept || Replayed(*kept, journal, newest, name) != bytes) return {};
    return newest;
}

// Writes the original under a new backup name, never over an older one: a temporary name,
// flushed, then linked to the name (which fails rather than replace).
[[nodiscard]] std::string KeepBackup(const fs::path& dataFolder, const OpenedFile& file,
                                     std::string& backup) {
    const fs::path folder = dataFolder / kBackupFolderName;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "Cannot create " + folder.string() + ": " + ec.message();
    const std::map<int, std::string> backups = Backups(dataFolder, file.name);
    // Numbered one above the highest present: with none the name is NAME; with NAME and NAME.1 it
    // is NAME.2.
    const int number = backups.empty() ? 0 : backups.rbegin()->first + 1;
    backup = number == 0 ? file.name : file.name + "." + std::to_string(number);
    static std::atomic<unsigned> counter{0};
    const fs::path temporary =
        folder / (backup + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    const fs::path target = folder / backup;
    FileDescriptor out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (out.get() < 0) return "Cannot write " + temporary.string() + ": " + std::strerror(errno);
    // The data is flushed before the lasting name is linked to it.
    if (!WriteAt(out.get(), 0, file.bytes) || ::fsync(out.get()) != 0) {
        const std::string reason = std::strerror(errno);
        fs::remove(temporary, ec);
        return "Cannot write " + temporary.string() + ": " + reason;
    }
    // link fails when the target exists, so a backup made meanwhile under the same number is never
    // replaced.
    if (::link(temporary.c_str(), target.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        fs::remove(temporary, ec);
        return "Cannot keep the original of " + file.path.string() + " as " + target.string() +
               ": " + reason;
    }
    fs::remove(temporary, ec);
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0) (void)::fsync(directory.get());  // the name as lasting as the data
    return {};
}

// Finishes the saves of this file that a crash cut off (intent journalled, no ending): when
// every field holds its new bytes the writes were whole and the save is marked done;
// otherwise the old bytes go back and the save is marked rolled back.
[[nodiscard]] std::string Recover(const fs::path& dataFolder, OpenedFile& file,
                                  std::vector<JournalLine>& journal, std::string_view separator) {
    std::vector<int> open;
    // A save is open when it has lines and SaveEnded finds no ending for it; each number is listed
    // once.
    for (const JournalLine& line : journal)
        if (line.save != 0 && !SaveEnded(journal, line.save) &&
            std::find(open.begin(), open.end(), line.save) == open.end())
            open.push_back(line.save);
    for (int save : open) {
        std::vector<const JournalLine*> changes;
        for (const JournalLine& line : journal)
            if (line.save == save && line.kind == JournalLine::Kind::Change)
                changes.push_back(&line);
        bool whole = true;
        for (const JournalLine* line : changes)
            whole = whole &&
                    file.bytes.compare(line->position, line->newBytes.size(), line->newBytes) == 0;
        if (!whole) {
            for (const JournalLine* line : changes) {
                if (line->position + line->oldBytes.size() > file.bytes.size()) continue;
                if (!WriteAt(file.fd.get(), line->position, line->oldBytes))
                    return "Cannot roll back an unfinished change of " + file.path.string() + ": " +
                           std::strerror(errno);
                // The in-memory copy follows the rollback, so later comparisons see the restored
                // bytes.
                file.bytes.replace(line->position, line->oldBytes.size(), line->oldBytes);
            }
            if (::fsync(file.fd.get()) != 0)
                return "Cannot flush " + file.path.string() + ": " + std::strerror(errno);
        }
        JournalLine ending;
        ending.kind = whole ? JournalLine::Kind::Done : JournalLine::Kind::RolledBack;
        ending.time = Now(separator);
        ending.file = file.name;
        ending.save = save;
        // The ending carries the backup named by the save's first change, or stays empty when the
        // save had none.
        ending.backup = changes.empty() ? std::string() : changes.front()->backup;
        if (std::string error = AppendJournal(dataFolder, {ending}); !error.empty()) return error;
        // Also added to the local journal, so later steps of this call see the save as ended.
        journal.push_back(ending);
    }
    return {};
}

void Stop(const RawFileEditOptions& options, EditStep step, int field = -1) {
    // Lets a caller observe each step as it is reached; field is the index of the field just
    // written, or -1 for other steps.
    if (options.stepHook) options.stepHook(step, field);
}

}  // namespace

RawFileEditOutcome ApplyRawFileEdits(const fs::path& dataFolder, std::string_view fileName,
                                     const std::vector<RawFileEdit>& edits,
                                     std::string_view dateSeparator,
                                     const RawFileEditOptions& options) {
    RawFileEditOutcome outcome;
    std::string error;
    // The lock is held by this local pointer at least until the function returns.
    std::shared_ptr<DataFolderLock> lock = DataFolderLock::Take(dataFolder, error);
    if (!lock) {
        outcome.error = error;
        return outcome;
    }
    OpenedFile file;
    if (outcome.error = Open(dataFolder, fileName, O_RDWR, file); !outcome.error.empty())
        return outcome;
    std::vector<JournalLine> journal = JournalOfFile(ReadJournal(dataFolder), file.name);
    // Unfinished saves are settled first, so the old bytes taken below are the file's real state.
    if (outcome.error = Recover(dataFolder, file, journal, dateSeparator); !outcome.error.empty())
        return outcome;

    std::vector<RawFileEdit> all = edits;
    // The marker goes last, so that counted below can leave it out.
    if (options.markCorrected) all.push_back({raw::kVersionOffset, std::string(kCorrectedMarker)});
    // Old characters first, so nothing is written unless every edit fits.
    const size_t length = file.bytes.size();
    std::vector<std::string> old(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        // Written so the sum cannot overflow: with 100 bytes, position 98 and 3 new bytes, 3 > 100
        // - 98 is refused, and position 101 is refused by the first test.
        if (all[i].position > length || all[i].bytes.size() > length - all[i].position) {
            outcome.error = file.path.string() + ": byte " + std::to_string(all[i].position) +
                            " lies beyond the end of the file (" + std::to_string(length) +
                            " bytes); nothing was changed";
            return outcome;
        }
        old[i] = file.bytes.substr(all[i].position, all[i].bytes.size());
    }
    const size_t counted = options.markCorrected ? all.size() - 1 : all.size();
    bool anyChange = false;
    // When no byte differs, the outcome stays empty: no backup, no save number and no error.
    for (size_t i = 0; i < counted; ++i) anyChange |= old[i] != all[i].bytes;
    if (!anyChange) return outcome;  // the marker alone is no correction

    // An existing backup is reused while the journal still explains the file; otherwise the
    // unchanged bytes are kept under a new number before anything is written.
    outcome.backup = CurrentBackup(dataFolder, file.name, file.bytes, journal);
    if (outcome.backup.empty()) {
        if (std::string kept = KeepBackup(dataFolder, file, outcome.backup); !kept.empty()) {
            outcome.error = kept + "; nothing was changed";
            return outcome;
        }
    }
    Stop(options, EditStep::BackupKept);

    // The intent first: a crash from here on leaves the change recorded.
    outcome.save = LastSaveNumber(ReadJournal(dataFolder)) + 1;
    const std::string now = Now(dateSeparator);
    std::vector<JournalLine> intent;
    std::vector<size_t> changed;
    for (size_t i = 0; i < all.size(); ++i) {
        // Edits that already match are neither journalled nor written, so changed maps each intent
        // line to its edit.
        if (old[i] == all[i].bytes) continue;
        JournalLine line;
        line.time = now;
        line.file = file.name;
        line.position = all[i].position;
        line.oldBytes = old[i];
        line.newBytes = all[i].bytes;
        line.save = outcome.save;
        line.backup = outcome.backup;
        intent.push_back(line);
        changed.push_back(i);
    }
    if (std::string journalled = AppendJournal(dataFolder, intent); !journalled.empty()) {
        outcome.error = journalled + "; nothing was changed";
        return outcome;
    }
    Stop(options, EditStep::IntentJournalled);

    for (size_t k = 0; k < changed.size(); ++k) {
        const RawFileEdit& edit = all[changed[k]];
        if (!WriteAt(file.fd.get(), edit.position, edit.bytes)) {
            outcome.error = "Cannot write " + file.path.string() + " at byte " +
                            std::to_string(edit.position) + ": " + std::strerror(errno);
            // A failed write stops the loop; the fields before it are already in the file.
            break;
        }
        file.bytes.replace(edit.position, edit.bytes.size(), edit.bytes);
        ++outcome.changedFields;
        outcome.journalLines.push_back(JournalText(intent[k]));
        Stop(options, EditStep::FieldWritten, static_cast<int>(k));
    }
    if (outcome.error.empty() && ::fsync(file.fd.get()) != 0)
        outcome.error = "Cannot flush " + file.path.string() + ": " + std::strerror(errno);
    if (!outcome.error.empty()) {
        // Rolled back at once, and journalled so; the original stays in yedek/ in any case.
        journal.insert(journal.end(), intent.begin(), intent.end());
        if (std::string rolled = Recover(dataFolder, file, journal, dateSeparator); !rolled.empty())
            outcome.error += "; " + rolled;
        outcome.changedFields = 0;
        outcome.journalLines.clear();
        return outcome;
    }
    JournalLine done;
    done.kind = JournalLine::Kind::Done;
    done.time = now;
    done.file = file.name;
    done.save = outcome.save;
    done.backup = outcome.backup;
    if (std::string journalled = AppendJournal(dataFolder, {done}); !journalled.empty())
        outcome.error = journalled;
    Stop(options, EditStep::DoneJournalled);
    return outcome;
}

RawFileHistory ReadRawFileHistory(const fs::path& dataFolder, std::string_view fileName) {
    RawFileHistory history;
    OpenedFile file;
    if (history.error = Open(dataFolder, fileName, O_RDONLY, file); !history.error.empty())
        return history;
    history.journal = JournalOfFile(ReadJournal(dataFolder), file.name);
    // Read-only and without the lock or Recover: an unfinished save is reported as the journal
    // holds it, and the backup may come out empty.
    history.backup = CurrentBackup(dataFolder, file.name, file.bytes, history.journal);
    return history;
}

namespace {

// The edits that turn `from` into `to` (of the same length): each run of differing bytes.
std::vector<RawFileEdit> Differences(const std::string& from, const std::string& to) {
    std::vector<RawFileEdit> edits;
    // Compares up to the shorter length; "abcdef" to "aXYdeZ" gives the edits (1, "XY") and (5,
    // "Z").
    for (size_t i = 0; i < from.size() && i < to.size();) {
        if (from[i] == to[i]) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < from.size() && end < to.size() && from[end] != to[end]) ++end;
        edits.push_back({i, to.substr(i, end - i)});
        i = end;
    }
    return edits;
}

// The file in place after its unfinished saves, and its backup; an error when it has none.
[[nodiscard]] std::string Settled(const fs::path& dataFolder, std::string_view fileName,
                                  std::string_view separator, OpenedFile& file,
                                  std::vector<JournalLine>& journal, std::string& backup) {
    if (std::string error = Open(dataFolder, fileName, O_RDWR, file); !error.empty()) return error;
    journal = JournalOfFile(ReadJournal(dataFolder), file.name);
    if (std::string error = Recover(dataFolder, file, journal, separator); !error.empty())
        return error;
    backup = CurrentBackup(dataFolder, file.name, file.bytes, journal);
    // No backup whose replay matches the file means there is nothing journalled to go back to.
    if (backup.empty())
        return file.path.string() +
               " has not been changed since it was read out: there is no original to bring back";
    return {};
}

}  // namespace

RawFileEditOutcome RestoreOriginal(const fs::path& dataFolder, std::string_view fileName,
                                   std::string_view dateSeparator) {
    RawFileEditOutcome outcome;
    std::shared_ptr<DataFolderLock> lock = DataFolderLock::Take(dataFolder, outcome.error);
    if (!lock) return outcome;
    OpenedFile file;
    std::vector<JournalLine> journal;
    std::string backup;
    outcome.error = Settled(dataFolder, fileName, dateSeparator, file, journal, backup);
    if (!outcome.error.empty()) return outcome;
    const std::optional<std::string> original =
        ReadWholeFile(dataFolder / kBackupFolderName / backup);
    // A backup of another size cannot be reached by same-length edits, so it is refused.
    if (!original || original->size() != file.bytes.size()) {
        outcome.error = "Cannot read the original of " + file.path.string() + " in " +
                        (dataFolder / kBackupFolderName / backup).string();
        return outcome;
    }
    RawFileEditOptions options;
    options.markCorrected = false;
    // The restore is an ordinary save against the same backup, so it can itself be undone; no
    // version marker is written.
    return ApplyRawFileEdits(dataFolder, file.name, Differences(file.bytes, *original),
                             dateSeparator, options);
}

RawFileEditOutcome UndoLastSave(const fs::path& dataFolder, std::string_view fileName,
                                std::string_view dateSeparator) {
    RawFileEditOutcome outcome;
    std::shared_ptr<DataFolderLock> lock = DataFolderLock::Take(dataFolder, outcome.error);
    if (!lock) return outcome;
    OpenedFile file;
    std::vector<JournalLine> journal;
    std::string backup;
    outcome.error = Settled(dataFolder, fileName, dateSeparator, file, journal, backup);
    if (!outcome.error.empty()) return outcome;
    int last = 0;
    // The highest done save against the current backup; saves against older backups are out of
    // reach here.
    for (const JournalLine& line : journal)
        if (line.save != 0 && line.backup == backup && SaveDone(journal, line.save))
            last = std::max(last, line.save);
    std::vector<RawFileEdit> edits;
    for (const JournalLine& line : journal)
        if (line.save == last && line.kind == JournalLine::Kind::Change)
            edits.push_back({line.position, line.oldBytes});
    if (last == 0) {
        // Only lines of an older journal, which name no saves: everything goes back at once.
        return RestoreOriginal(dataFolder, fileName, dateSeparator);
    }
    RawFileEditOptions options;
    options.markCorrected = false;
    return ApplyRawFileEdits(dataFolder, file.name, edits, dateSeparator, options);
}

}  // namespace kovu3
