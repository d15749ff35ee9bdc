// kovu3-cli restore: a corrected raw file brought back to its original, or only its last
// save taken back; --list shows the file's journal.

#include <filesystem>
#include <ostream>

#include "cli/cli_command.h"
#include "processing/raw_file_restore.h"
#include "rawfile/raw_file_editor.h"
#include "shell/startup.h"

namespace kovu3::cli {

// The usage text names yedek/ as the folder of backups; List and the result report build these
// paths with kBackupFolderName.
const Command kRestoreCommand{
    "restore",
    "  kovu3-cli restore RAWFILE [--undo-last | --list]\n"
    "      brings a corrected raw file back to the original bytes of its backup in yedek/\n"
    "      (--undo-last: takes back the last save only), journalled, and deletes the\n"
    "      products of the water years it covered and covers; --list shows its journal\n",
    RunRestore};

namespace {

namespace fs = std::filesystem;

// The tag for journal lines that carry no byte fields. List prints Change lines with their bytes
// instead, so their empty text is never shown.
const char* KindText(const JournalLine& line) {
    switch (line.kind) {
        case JournalLine::Kind::Change:
            return "";
        case JournalLine::Kind::Done:
            return "done";
        case JournalLine::Kind::RolledBack:
            return "rolled back";
    }
    // Reached only for a kind value outside the three enumerators.
    return "";
}

// Prints the backup path, then a header and one tab-separated row per journal entry. List itself
// only reads the history and writes output.
int List(const CliContext& context, const fs::path& folder, const std::string& name) {
    const RawFileHistory history = ReadRawFileHistory(folder, name);
    if (!history.error.empty()) {
        context.err << "kovu3-cli restore: " << history.error << "\n";
        return kExitFailed;
    }
    context.out << "original: "
                << (history.backup.empty() ? std::string("none (not changed since read out)")
                                           : (folder / kBackupFolderName / history.backup).string())
                << "\n";
    context.out << "when\tsave\tbyte\told\tnew\tbackup\n";
    for (const JournalLine& line : history.journal) {
        // Save 0 prints as '-' and names the raw file itself, not a backup, in the last column.
        context.out << line.time << "\t" << (line.save == 0 ? "-" : std::to_string(line.save))
                    << "\t";
        if (line.kind == JournalLine::Kind::Change)
            context.out << line.position << "\t" << line.oldBytes << "\t" << line.newBytes;
        else
            context.out << KindText(line) << "\t\t";
        context.out << "\t" << (line.save == 0 ? name : line.backup) << "\n";
    }
    return kExitOk;
}

}  // namespace

int RunRestore(const CliContext& context, Arguments args) {
    std::string file;
    bool list = false, lastOnly = false;
    // Flags may come before or after the file, and repeating a flag changes nothing.
    for (const std::string& word : args) {
        if (word == "--list") {
            list = true;
        } else if (word == "--undo-last") {
            lastOnly = true;
        } else if (!word.starts_with("--") && file.empty()) {
            file = word;
        } else {
            return UsageError(context, kRestoreCommand, "unexpected '" + word + "'");
        }
    }
    if (file.empty()) return UsageError(context, kRestoreCommand, "RAWFILE is missing");
    // The history listing and a one-save undo are separate jobs, so asking for both is refused.
    if (list && lastOnly)
        return UsageError(context, kRestoreCommand, "--list and --undo-last go apart");
    std::error_code ec;
    const fs::path path = fs::absolute(file, ec);
    const fs::path folder = path.parent_path();
    const std::string name = path.filename().string();
    // --list returns before the start-up runs, so listing needs no program settings.
    if (list) return List(context, folder, name);

    ProgramSettings settings = RunStartup(context.environment).settings;
    // --undo-last takes back the last save only; otherwise the file goes back to its original
    // backup.
    const RawFileRestoreResult result = RestoreRawFile(
        folder, name, lastOnly ? RestoreScope::LastSave : RestoreScope::Original, settings);
    if (!result.error.empty()) {
        context.err << "kovu3-cli restore: " << result.error << "\n";
        return kExitFailed;
    }
    // Zero changed fields is a success with nothing taken back, and no products are listed.
    if (result.changedFields == 0) {
        context.out << path.string() << ": nothing to take back\n";
        return kExitOk;
    }
    context.out << path.string() << ": " << result.changedFields << " field(s) back as in "
                << (folder / kBackupFolderName / result.backup).string() << "\n";
    // Product names are relative to the raw file's folder.
    for (const std::string& product : result.deletedProducts)
        context.out << "deleted " << (folder / product).string() << "\n";
    return kExitOk;
}

}  // namespace kovu3::cli
