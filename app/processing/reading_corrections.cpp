/*
 * Corrects the levels of readings named by date and time in one raw file. Under the data-folder
 * lock, the file is walked into a readings log in a scratch folder. Each reading line of that log
 * is indexed by its "dd/mm/yyyy hh:mm", and every requested line is edited. The edited lines and
 * their originals then go to SavePageCorrections. The first correction that cannot be found or
 * edited ends the call before anything is saved.
 */
#include "processing/reading_corrections.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "processing/conversion.h"
#include "processing/readings_log.h"
#include "shell/calendar.h"
#include "shell/data_folder_lock.h"
#include "shell/platform.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

// A scratch folder for the walk's readings log, gone with the object.
class ScratchFolder final {
  public:
    // mkdtemp fills in the XXXXXX in place. On failure path_ stays empty, which CorrectReadings
    // checks before it writes the log there.
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "kovu3-correct-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    // Removes the scratch log along with its folder. A failure is ignored, since a destructor has
    // nowhere to report it.
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// The reading's "dd/mm/yyyy hh:mm" as the log writes it, with the log's date separator;
// empty when the text is no date and time.
std::string LogTime(const std::string& when, const std::string& separator) {
    // The text must be exactly 16 characters, with a blank at index 10 and a colon at index 13.
    if (when.size() != 16 || when[10] != ' ' || when[13] != ':') return {};
    std::string date = when.substr(0, 10);
    // Either "/" or "." is accepted at indexes 2 and 5, and each is replaced by the log's
    // separator. So "dd.mm.yyyy" matches a log written with "/".
    for (size_t at : {size_t{2}, size_t{5}}) {
        if (date[at] != '/' && date[at] != '.') return {};
        date.replace(at, 1, separator);
    }
    const std::optional<DateParts> parts = ParseDate(date);
    if (!parts || parts->month < 1 || parts->month > 12 || parts->day < 1 ||
        parts->day > MonthLength(parts->month, parts->year))
        return {};
    const std::string time = when.substr(11);
    for (size_t at : {size_t{0}, size_t{1}, size_t{3}, size_t{4}})
        if (time[at] < '0' || time[at] > '9') return {};
    const int hour = (time[0] - '0') * 10 + (time[1] - '0');
    const int minute = (time[3] - '0') * 10 + (time[4] - '0');
    // Hour 24 is kept only as 24:00, the reading that closes the day; 24:30 and 25:00 are refused.
    if (hour > 24 || minute > 59 || (hour == 24 && minute != 0)) return {};
    return date + " " + time;
}

}  // namespace

ReadingCorrectionResult CorrectReadings(const fs::path& rawFile,
                                        const std::vector<ReadingCorrection>& corrections,
                                        const ProgramSettings& settings) {
    ReadingCorrectionResult result;
    ProgramSettings local = settings;
    // A bare file name has an empty parent path, so the current folder becomes the data folder.
    local.DataDirectory =
        FolderText(rawFile.parent_path().empty() ? fs::path(".") : rawFile.parent_path());
    const std::string name = rawFile.filename().string();
    const std::string& separator = local.DateSeparator();
    // The file walked is the file corrected: no other writer in between.
    std::shared_ptr<DataFolderLock> lock = DataFolderLock::Take(local.DataDirectory, result.error);
    if (!lock) return result;

    // The readings as the single-file check walks them.
    ScratchFolder scratch;
    if (scratch.path().empty()) {
        result.error = "Cannot make a scratch folder for the readings log";
        return result;
    }
    const fs::path logPath = scratch.path() / "List3.sil";
    // The walk's list of files and sizes is passed to the save later, which refuses any file not
    // walked or changed since.
    SingleFileCheckResult walked = CheckSingleFile(name, logPath, {}, local);
    if (!walked.error.empty()) {
        result.error = walked.error;
        return result;
    }
    std::string error;
    std::unique_ptr<ReadingsLog> log = ReadingsLog::Open(logPath, error);
    if (!log) {
        result.error = error;
        return result;
    }
    std::map<std::string, int> lineOf;  // "dd/mm/yyyy hh:mm" -> the reading's line
    for (int i = 0; i < log->LineCount(); ++i) {
        const std::string line = log->Line(i);
        // Only reading lines longer than the 16-character timestamp are indexed. emplace keeps the
        // first line when a timestamp repeats.
        if (KindOfLogLine(line) == LogLineKind::Reading && line.size() > 16)
            lineOf.emplace(line.substr(0, 16), i);
    }

    std::vector<std::string> originals, edited;
    for (const ReadingCorrection& correction : corrections) {
        const std::string when = LogTime(correction.when, separator);
        if (when.empty()) {
            result.error = name + ": \"" + correction.when +
                           "\" is no date and time dd/mm/yyyy hh:mm; nothing was written";
            return result;
        }
        const auto found = lineOf.find(when);
        if (found == lineOf.end()) {
            result.error = name + ": no reading at " + correction.when + "; nothing was written";
            return result;
        }
        const std::string original = log->Line(found->second);
        // A level that is no number is still put into the line as typed, so it is the save that
        // refuses it.
        std::optional<std::string> line =
            EditLogLine(original, LogLineKind::Reading, correction.level);
        if (!line) {
            result.error = name + ": the reading at " + correction.when +
                           " cannot be edited; nothing was written";
            return result;
        }
        originals.push_back(original);
        edited.push_back(*line);
    }
    // The save checks every line before writing anything, so a refusal there also leaves the raw
    // files untouched.
    result.saved = SavePageCorrections(edited, originals, walked.walked, local);
    result.error = result.saved.error;
    return result;
}

}  // namespace kovu3
