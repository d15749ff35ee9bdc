/*
 * Writes corrections marked on a log page back into the raw logger files they came from, and moves
 * a raw file aside into a backup folder. SavePageCorrections holds the data-folder lock
 * throughout. It reads every marked line into a PlannedLine and groups the lines by raw file,
 * matching names without regard to case. PlanFile decodes each file, checks that it is still the
 * one the walk read, and encodes each level (plus a BCD time for extremes) into an edit while
 * collecting the water years it touches. Only when every line and file has passed are the edits
 * applied and the affected station-year products deleted.
 */
#include "processing/raw_data_corrections.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>
#include <system_error>

#include "processing/station_files.h"
#include "rawfile/bcd.h"
#include "rawfile/raw_decoder.h"
#include "rawfile/raw_file_editor.h"
#include "rawfile/raw_format.h"
#include "shell/calendar.h"
#include "shell/data_folder_lock.h"
#include "shell/file_io.h"
#include "shell/options.h"
#include "shell/whole_number.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

// EncodeRawLevel refuses anything larger, so both three-digit byte fields it prints stay within
// 0-255 (65535 gives "255255").
constexpr long kLargestSensorValue = 65535;  // two logger bytes
// The level typed after the blank of an extreme is cut to this many characters before it is
// formatted.
constexpr size_t kExtremeTypedLimit = 80;    // characters of a level typed after a time

// Every user-facing message in the file goes through this, except those of MoveRawFileToBackup,
// which are English only.
std::string Say(const ProgramSettings& settings, const std::string& turkish,
                const std::string& english) {
    // No language at all speaks Turkish; an unknown one speaks English.
    return settings.language() == Language::Turkish || settings.option(kLanguage).empty() ? turkish
                                                                                          : english;
}

// A typed number: optional sign, digits, a "." or "," before the decimals. Not a whole
// number: a typed level may carry decimals, which are rounded away.
[[nodiscard]] std::optional<double> TypedNumber(std::string_view text) {
    // The comma becomes a dot and a leading '+' is dropped because from_chars takes neither, so "
    // +12,5 " is parsed as "12.5".
    std::string number(TrimBlanks(text));
    std::replace(number.begin(), number.end(), ',', '.');
    if (!number.empty() && number.front() == '+') number.erase(0, 1);
    double value = 0;
    const char* last = number.data() + number.size();
    // The fixed format accepts no exponent, so "1e3" stops at 'e' and is refused by the end check;
    // the 1e12 bound keeps the later llround well inside long long.
    auto [end, ec] = std::from_chars(number.data(), last, value, std::chars_format::fixed);
    if (number.empty() || ec != std::errc() || end != last || std::fabs(value) > 1e12)
        return std::nullopt;
    return value;
}

// A typed value in a fixed number of digits ("000000", "00"); text that is no number stays
// as typed.
std::string Formatted(std::string_view typed, int digits) {
    // Example: "12,6" with 6 digits gives "000013". "-7" with 2 gives "-07", and "-0.4" gives
    // "000000" because no sign is shown on a zero; a number wider than `digits` keeps all its
    // digits.
    std::optional<double> number = TypedNumber(typed);
    if (!number) return std::string(typed);
    const long long rounded = std::llround(std::fabs(*number));
    char text[40];
    std::snprintf(text, sizeof text, "%s%0*lld", *number < 0 && rounded != 0 ? "-" : "", digits,
                  rounded);
    return text;
}

// The number a field of a log line holds: digits (a "-" may lead), no blanks, at most nine
// characters.
[[nodiscard]] std::optional<long> Digits(std::string_view text) {
    // Nine characters at most keeps any value, sign included, inside a 32-bit long.
    if (text.size() > 9) return std::nullopt;
    return ParseWholeNumber(text, WholeNumberBlanks::Refused);
}

// One marked line, checked and encoded for its raw file.
struct PlannedLine {
    // Zero-based index into the page's lines; LineNumber adds one for messages.
    size_t lineIndex = 0;
    LogLineSource source;
    LogLineKind kind = LogLineKind::Reading;
    long level = 0;
    std::optional<long> shownLevel;  // what the log line showed before the edit
    int hour = 0, minute = 0;
    std::string date;  // dd/mm/yyyy of a reading line, else empty
};

// Edits are gathered in line order by PlanFile; waterYears ends sorted and without duplicates and
// marks which station-year products go stale.
struct PlannedFile {
    std::string name;
    std::vector<RawFileEdit> edits;
    std::vector<int> waterYears;
};

std::string LineNumber(size_t index) {
    return std::to_string(index + 1);
}

// Reads the values of a marked line; an error names the line and what is wrong.
[[nodiscard]] std::optional<PlannedLine> ReadMarkedLine(const std::string& line, size_t index,
                                                        const ProgramSettings& settings,
                                                        std::string& error) {
    // A source and a six-digit level are required of every marked line; extremes also need a valid
    // time, and reading lines give a date only when columns 1-10 parse as one.
    PlannedLine planned;
    planned.lineIndex = index;
    planned.kind = KindOfLogLine(line);
    auto source = SourceOfLogLine(line);
    // At most the first 40 characters are quoted in an error.
    const std::string shown = line.substr(0, std::min<size_t>(line.size(), 40));
    if (!source) {
        error = Say(settings, "Satır " + LineNumber(index) + " ham dosyayı ve baytı söylemiyor: ",
                    "Line " + LineNumber(index) + " names no raw file and byte: ") +
                shown;
        return std::nullopt;
    }
    planned.source = *source;
    const std::string_view view(line);
    // The size check comes first and also makes the time fields at 11-15 and the ':' at 13 safe to
    // read below.
    auto level = view.size() >= 23 ? Digits(view.substr(17, 6)) : std::nullopt;
    if (!level) {
        error =
            Say(settings,
                "Satır " + LineNumber(index) + ": seviye altı rakam olmalı (sütun 18-23): ",
                "Line " + LineNumber(index) + ": the level must be six digits (columns 18-23): ") +
            shown;
        return std::nullopt;
    }
    planned.level = *level;
    if (planned.kind == LogLineKind::Maximum || planned.kind == LogLineKind::Minimum) {
        auto hour = Digits(view.substr(11, 2));
        auto minute = Digits(view.substr(14, 2));
        // 24:00 is allowed as the end of a day, but 24:01 and later are refused.
        const bool valid = hour && minute && view[13] == ':' && *hour <= 24 && *minute <= 59 &&
                           !(*hour == 24 && *minute > 0);
        if (!valid) {
            error = Say(settings,
                        "Satır " + LineNumber(index) +
                            ": zaman ss:dd biçiminde 00:00 ile 24:00 "
                            "arasında olmalı: ",
                        "Line " + LineNumber(index) +
                            ": the time must be hh:mm from 00:00 to 24:00: ") +
                    shown;
            return std::nullopt;
        }
        planned.hour = static_cast<int>(*hour);
        planned.minute = static_cast<int>(*minute);
    } else if (ParseDate(view.substr(0, 10))) {
        planned.date = std::string(view.substr(0, 10));
    }
    return planned;
}

// The walk's record of a raw file, found by name as the file system would.
const WalkedRawFile* WalkedFile(const WalkedRawFiles& walk, std::string_view name) {
    // The first name that matches without regard to case wins; null means the walk never read the
    // file.
    for (const WalkedRawFile& file : walk.files)
        if (EqualsIgnoringCase(file.name, name)) return &file;
    return nullptr;
}

// Whether the raw file in place is still the one the walk read, by its size.
[[nodiscard]] std::string CheckWalkedFile(const PlannedFile& file, const RawFileResult& decoded,
                                          const WalkedRawFiles& walk,
                                          const ProgramSettings& settings) {
    // Refuses a file the walk did not read, one that is gone, or one whose size differs. A
    // same-size change is caught per position by CheckShownLevel.
    const WalkedRawFile* walked = WalkedFile(walk, file.name);
    if (!walked) {
        return file.name + ": " +
               Say(settings, "bu ham dosya son çalışmada okunmadı, düzeltme yazılmadı",
                   "the last run did not read this raw file; no correction was written");
    }
    if (!decoded.image) {
        return file.name + ": " +
               Say(settings, walk.dataFolder.string() + " klasöründe artık yok",
                   "is no longer in " + walk.dataFolder.string()) +
               Say(settings, ", düzeltme yazılmadı", "; no correction was written");
    }
    if (decoded.image->size() != walked->size) {
        return file.name + ": " +
               Say(settings,
                   "ham dosya okunduğundan beri değişti (" + std::to_string(walked->size) +
                       " bayttı, şimdi " + std::to_string(decoded.image->size()) +
                       "), düzeltme yazılmadı",
                   "the raw file has changed since the run read it (" +
                       std::to_string(walked->size) + " bytes then, " +
                       std::to_string(decoded.image->size()) + " now); no correction was written");
    }
    return {};
}

// Whether a corrected position still holds the level its log line showed.
[[nodiscard]] std::string CheckShownLevel(const PlannedFile& file, const PlannedLine& line,
                                          const RawFileResult& decoded,
                                          const ProgramSettings& settings) {
    // Positions are 1-based. The check is skipped when the page kept no original level or the six
    // bytes would run past the image; otherwise the six bytes are decoded with the file's setup
    // and compared.
    const size_t offset = line.source.position - 1;
    if (!line.shownLevel || !decoded.image || offset + 6 > decoded.image->size()) return {};
    const std::string_view six(decoded.image->data() + offset, 6);
    const long now = LeadingNumber(DecodeLevel(six, decoded.setup));
    if (now == *line.shownLevel) return {};
    return file.name + ": " +
           Say(settings,
               "bayt " + std::to_string(line.source.position) + " artık satır " +
                   LineNumber(line.lineIndex) + "'in gösterdiği seviyeyi (" +
                   std::to_string(*line.shownLevel) + " cm) tutmuyor (şimdi " +
                   std::to_string(now) + " cm): okunan dosya bu değil, düzeltme yazılmadı",
               "byte " + std::to_string(line.source.position) + " no longer holds the level line " +
                   LineNumber(line.lineIndex) + " showed (" + std::to_string(*line.shownLevel) +
                   " cm, now " + std::to_string(now) +
                   " cm): this is not the file the run read; no correction was written");
}

// Decodes the raw file of a group of lines and turns each line into its edit.
[[nodiscard]] std::string PlanFile(PlannedFile& file, const std::vector<PlannedLine>& lines,
                                   const WalkedRawFiles& walk, const ProgramSettings& settings) {
    // `settings` here carries the walk's folder, so the file read is the one in the folder the run
    // used.
    RawFileResult decoded = ReadRawFile(file.name, settings);
    if (std::string error = CheckWalkedFile(file, decoded, walk, settings); !error.empty())
        return error;
    const SetupParameters& setup = decoded.setup;
    // A zero unit factor or data start means the setup was never decoded.
    if (setup.UnitFactor == 0 || setup.DataStart == 0) {
        return file.name + ": " +
               Say(settings, "ham dosya çözülemedi, düzeltme yazılmadı",
                   "the raw file cannot be decoded; no correction was written") +
               (decoded.errorText.empty() ? "" : " (" + decoded.errorText + ")");
    }
    // Clipping to the file length keeps every edit within bytes that exist on disk.
    const size_t dataEnd = std::min(setup.DataEnd, decoded.fileLength);
    for (const PlannedLine& line : lines) {
        std::string bytes = EncodeRawLevel(line.level, setup.UnitFactor);
        if (bytes.empty()) {
            return file.name + ": " +
                   Say(settings,
                       "satır " + LineNumber(line.lineIndex) + " seviyesi " +
                           std::to_string(line.level) + " cm cihaz biçiminde saklanamaz",
                       "the level " + std::to_string(line.level) + " cm of line " +
                           LineNumber(line.lineIndex) + " cannot be stored in the logger's format");
        }
        // Extremes carry their BCD hour and minute after the level bytes, and the range check
        // below covers the whole string.
        if (line.kind == LogLineKind::Maximum || line.kind == LogLineKind::Minimum)
            bytes += EncodeBcd(line.hour) + EncodeBcd(line.minute);
        const size_t offset = line.source.position - 1;
        // Position 0 is refused before the subtraction's wrapped offset could be used, here and in
        // CheckShownLevel.
        if (line.source.position == 0 || offset < setup.DataStart ||
            offset + bytes.size() > dataEnd) {
            return file.name + ": " +
                   Say(settings,
                       "satır " + LineNumber(line.lineIndex) + " baytı " +
                           std::to_string(line.source.position) + " veri bölümünde değil",
                       "byte " + std::to_string(line.source.position) + " of line " +
                           LineNumber(line.lineIndex) + " lies outside the data area");
        }
        if (std::string error = CheckShownLevel(file, line, decoded, settings); !error.empty())
            return error;
        file.edits.push_back({offset, std::move(bytes)});
        if (!line.date.empty())
            file.waterYears.push_back(WaterYearOf(line.date, settings.calendar));
    }
    // When decoding reported no error, every water year the file spans is added as well, capped at
    // 100 years after the first: WaterYear 2010 with LastWaterYear 2012 adds 2010, 2011 and 2012.
    if (decoded.errorText.empty()) {
        const int last = std::min(decoded.timeBase.LastWaterYear, decoded.timeBase.WaterYear + 100);
        for (int year = decoded.timeBase.WaterYear; year <= last; ++year)
            file.waterYears.push_back(year);
    }
    std::sort(file.waterYears.begin(), file.waterYears.end());
    file.waterYears.erase(std::unique(file.waterYears.begin(), file.waterYears.end()),
                          file.waterYears.end());
    return {};
}

}  // namespace

LogLineKind KindOfLogLine(std::string_view line) {
    // The order matters: a line holding both "---" and "Max" is a Separator, and "Max" is tested
    // before "Min". Each match is case-sensitive and may sit anywhere in the line.
    if (line.find("---") != std::string_view::npos) return LogLineKind::Separator;
    if (line.find("Max") != std::string_view::npos) return LogLineKind::Maximum;
    if (line.find("Min") != std::string_view::npos) return LogLineKind::Minimum;
    return LogLineKind::Reading;
}

// Zero-based start and width: a reading's level is columns 18-23. An extreme's "hh:mm LLLLLL" is
// 2+1+2+1+6 = 12 characters from column 12. A separator gets width 0, meaning it has no field.
LogLineField FieldOfLogLine(LogLineKind kind) {
    switch (kind) {
        case LogLineKind::Reading:
            return {17, 6};
        case LogLineKind::Maximum:
        case LogLineKind::Minimum:
            return {11, 12};
        case LogLineKind::Separator:
            break;
    }
    return {};
}

std::string EditableField(std::string_view line, LogLineKind kind) {
    const LogLineField field = FieldOfLogLine(kind);
    // Empty both for a separator and for a line too short to hold the whole field.
    if (field.width == 0 || line.size() < field.start + field.width) return {};
    return std::string(line.substr(field.start, field.width));
}

// Gives nullopt when the line has no usable field, or when an extreme's typed text lacks the blank
// or the colon. Example: "7:5 123,4" becomes "07:05 000123".
std::optional<std::string> EditLogLine(std::string_view line, LogLineKind kind,
                                       std::string_view typed) {
    const LogLineField field = FieldOfLogLine(kind);
    if (field.width == 0 || line.size() < field.start + field.width) return std::nullopt;
    std::string replacement;
    if (kind == LogLineKind::Reading) {
        replacement = Formatted(typed, 6);
    } else {
        const size_t blank = typed.find(' ');
        if (blank == std::string_view::npos) return std::nullopt;
        const std::string_view time = typed.substr(0, blank);
        const size_t colon = time.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        replacement = Formatted(time.substr(0, colon), 2) + ":" +
                      Formatted(time.substr(colon + 1, 2), 2) + " " +
                      Formatted(typed.substr(blank + 1, kExtremeTypedLimit), 6);
    }
    // The mark is appended so that SavePageCorrections picks the line up; SourceOfLogLine cuts the
    // position digits at it.
    std::string edited = std::string(line) + std::string(kCorrectionMark);
    // The replacement is clipped to the field width. A shorter one overwrites only its own length,
    // and the rest of the field stays as it was.
    edited.replace(field.start, std::min(replacement.size(), field.width), replacement, 0,
                   std::min(replacement.size(), field.width));
    return edited;
}

// Example: "... #D: ABC.DAT #B: 1234" gives the name "ABC.DAT" (trimmed) and position 1234. An
// empty name or digits that are no number give nullopt; position 0 is let through here and refused
// by PlanFile.
std::optional<LogLineSource> SourceOfLogLine(std::string_view line) {
    const size_t name = line.find("#D:");
    if (name == std::string_view::npos) return std::nullopt;
    const size_t nameEnd = line.find("#B", name + 3);
    const size_t position = line.find("#B:", name + 3);
    if (nameEnd == std::string_view::npos || position == std::string_view::npos)
        return std::nullopt;
    LogLineSource source;
    source.rawFile = std::string(TrimBlanks(line.substr(name + 3, nameEnd - name - 3)));
    std::string_view digits = line.substr(position + 3);
    digits = digits.substr(0, std::min(digits.find(kCorrectionMark), digits.size()));
    auto value = Digits(TrimBlanks(digits));
    if (source.rawFile.empty() || !value) return std::nullopt;
    source.position = static_cast<size_t>(*value);
    return source;
}

// Example: 300 cm with a unit factor of 0.5 gives 600, printed as high byte 2 and low byte 88,
// "002088". Negative levels, non-positive factors and values over 65535 give an empty string.
std::string EncodeRawLevel(long centimetres, double unitFactor) {
    if (unitFactor <= 0 || centimetres < 0) return {};
    const long long value = std::llround(static_cast<double>(centimetres) / unitFactor);
    if (value > kLargestSensorValue) return {};
    char text[48];
    std::snprintf(text, sizeof text, "%03lld%03lld", value / 256, value % 256);
    return text;
}

// `lines` and `originals` are parallel by index; an original gives the level its line showed
// before editing.
PageCorrectionResult SavePageCorrections(const std::vector<std::string>& lines,
                                         const std::vector<std::string>& originals,
                                         const WalkedRawFiles& walk,
                                         const ProgramSettings& settings) {
    PageCorrectionResult result;
    // Checked, written and their products deleted with no other writer in between: what is
    // checked is what is written over.
    std::shared_ptr<DataFolderLock> lock = DataFolderLock::Take(walk.dataFolder, result.error);
    // Take has put its message into result.error.
    if (!lock) return result;
    // The raw files are those of the folder the run read them from, whatever folder the
    // window shows now.
    ProgramSettings walked = settings;
    walked.DataDirectory = FolderText(walk.dataFolder);
    // Every marked line is read and checked before any file is touched.
    std::vector<PlannedLine> planned;
    // Empty, unmarked and separator lines are passed over.
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line.find(kCorrectionMark) == std::string::npos ||
            KindOfLogLine(line) == LogLineKind::Separator)
            continue;
        auto read = ReadMarkedLine(line, i, settings, result.error);
        // The first faulty line ends the save with nothing written.
        if (!read) return result;
        // An original that is too short or not a number leaves shownLevel unset, which skips the
        // position check for that line.
        if (i < originals.size() && originals[i].size() >= 23)
            read->shownLevel = Digits(std::string_view(originals[i]).substr(17, 6));
        planned.push_back(std::move(*read));
    }
    std::vector<PlannedFile> files;
    // Distinct raw files are kept in the order they are first seen, matched without regard to
    // case.
    for (const PlannedLine& line : planned) {
        auto same = [&](const PlannedFile& file) {
            return EqualsIgnoringCase(file.name, line.source.rawFile);
        };
        if (std::none_of(files.begin(), files.end(), same))
            files.push_back({line.source.rawFile, {}, {}});
    }
    for (PlannedFile& file : files) {
        std::vector<PlannedLine> own;
        for (const PlannedLine& line : planned)
            if (EqualsIgnoringCase(line.source.rawFile, file.name)) own.push_back(line);
        // Any file that fails planning stops the save before any file is written.
        if (std::string error = PlanFile(file, own, walk, walked); !error.empty()) {
            result.error = error;
            return result;
        }
    }

    const fs::path folder = walk.dataFolder;
    std::set<std::pair<int, std::string>> stale;
    for (const PlannedFile& file : files) {
        // Files are edited one after another. A failing file stops the files after it, but the
        // edits already made stay, and their products are still deleted below.
        RawFileEditOutcome outcome =
            ApplyRawFileEdits(folder, file.name, file.edits, settings.DateSeparator());
        result.changedFields += outcome.changedFields;
        // Only files where a field really changed make their years stale; the set keeps each
        // (year, station) once.
        if (outcome.changedFields > 0) {
            result.correctedFiles.push_back(file.name);
            for (int year : file.waterYears) stale.insert({year, StationOfRawFile(file.name)});
        }
        if (!outcome.error.empty()) {
            result.error = outcome.error;
            break;
        }
    }
    // Deleted product names are gathered for the caller.
    for (const auto& [year, station] : stale)
        for (std::string& name : DeleteStationYearProducts(folder, year, station))
            result.deletedProducts.push_back(std::move(name));
    return result;
}

// Under the data-folder lock, it moves the raw file, found without regard to case, into the backup
// folder's "silinen" subfolder.
RawFileRemoval MoveRawFileToBackup(const fs::path& dataFolder, std::string_view rawFile) {
    RawFileRemoval removal;
    std::shared_ptr<DataFolderLock> lock = DataFolderLock::Take(dataFolder, removal.error);
    if (!lock) return removal;
    auto path = FindIgnoringCase(dataFolder, rawFile);
    std::error_code ec;
    if (!path || !fs::is_regular_file(*path, ec)) {
        removal.error = "No raw file " + std::string(rawFile) + " in " + dataFolder.string();
        return removal;
    }
    const fs::path target = dataFolder / kBackupFolderName / "silinen";
    fs::create_directories(target, ec);
    if (ec) {
        removal.error = "Cannot create " + target.string() + ": " + ec.message();
        return removal;
    }
    const std::string name = path->filename().string();
    fs::path destination = target / name;
    // A taken name gets ".1", ".2" and so on; is_symlink also catches a dangling link, which
    // exists reports as absent.
    for (int n = 1; fs::exists(destination, ec) || fs::is_symlink(destination, ec); ++n)
        destination = target / (name + "." + std::to_string(n));
    // On failure the file stays in the data folder and movedTo stays unset.
    fs::rename(*path, destination, ec);
    if (ec) {
        removal.error = "Cannot move " + path->string() + " to " + destination.string() + ": " +
                        ec.message() + "; the file stays where it was";
        return removal;
    }
    removal.movedTo = destination;
    return removal;
}

}  // namespace kovu3
