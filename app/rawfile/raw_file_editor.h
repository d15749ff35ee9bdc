#pragma once
// The one way the program changes a raw logger file: in place, field by field. Raw files
// are field data that cannot be read out again, so:
//   - before the first change the original is written to the data folder's yedek/ folder
//     (under a temporary name, flushed, renamed); a file in place that is not the one its
//     backup backs up (a new read-out under the same name) gets a backup of its own beside
//     the old one (NAME.1, NAME.2, ...), never over it;
//   - each save writes its intent into the journal (raw_file_journal.h) and flushes it
//     before the file changes, then the bytes, then a line marking the save done; a save cut
//     off by a crash is finished or rolled back, and journalled so, before the next change;
//   - every change takes the data folder's lock (data_folder_lock.h).
// A crash at any point leaves the file unchanged, or changed and recorded, and the original
// can always be brought back.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rawfile/raw_file_journal.h"

namespace kovu3 {

struct RawFileEdit {
    size_t position = 0;  // 0-based byte offset of the first character to replace
    std::string bytes;    // the new characters
};

// The steps of a save, for tests that stop it as a crash would.
enum class EditStep { BackupKept, IntentJournalled, FieldWritten, DoneJournalled };
using EditStepHook = std::function<void(EditStep step, int field)>;

struct RawFileEditOptions {
    bool markCorrected = true;  // the version marker becomes "ver4"
    EditStepHook stepHook;
};

struct RawFileEditOutcome {
    std::string error;      // empty on success; nothing was changed when set before writing
    int changedFields = 0;  // edits whose bytes differed, the version marker included
    std::vector<std::string> journalLines;  // the change lines of this save (UTF-8)
    std::string backup;                     // the backup of the original, a name in yedek/
    int save = 0;                           // the save's number in the journal
};

// Applies the edits to `fileName` in `dataFolder`. All edits must lie inside the file;
// otherwise nothing is written. `dateSeparator` formats the journal's date.
[[nodiscard]] RawFileEditOutcome ApplyRawFileEdits(const std::filesystem::path& dataFolder,
                                                   std::string_view fileName,
                                                   const std::vector<RawFileEdit>& edits,
                                                   std::string_view dateSeparator,
                                                   const RawFileEditOptions& options = {});

// The state of a raw file against its backups: the backup that holds its original (the
// newest one whose done saves give the file's bytes), empty when the file was never
// changed since it was read out; and the file's lines of the journal.
struct RawFileHistory {
    std::string error;
    std::string backup;                // a name in yedek/, empty when none applies
    std::vector<JournalLine> journal;  // the file's lines, all backups
};
[[nodiscard]] RawFileHistory ReadRawFileHistory(const std::filesystem::path& dataFolder,
                                                std::string_view fileName);

// Brings the file back to the original bytes of its backup, as one journalled save.
[[nodiscard]] RawFileEditOutcome RestoreOriginal(const std::filesystem::path& dataFolder,
                                                 std::string_view fileName,
                                                 std::string_view dateSeparator);

// Takes back the last done save of the file against its backup, as one journalled save.
[[nodiscard]] RawFileEditOutcome UndoLastSave(const std::filesystem::path& dataFolder,
                                              std::string_view fileName,
                                              std::string_view dateSeparator);

}  // namespace kovu3
