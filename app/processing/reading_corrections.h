#pragma once
// Readings of a raw file corrected by date and time, for scripted corrections of known
// sensor faults: the raw file is walked as the single-file check walks it, the readings are
// found in its readings log, their lines edited as the readings page edits them and saved
// through the very same path (the file's own unit factor, the same refusals, backup,
// journal, "ver4", the products of the years deleted). Nothing is written when any
// correction is refused.

#include <filesystem>
#include <string>
#include <vector>

#include "processing/raw_data_corrections.h"
#include "shell/program_settings.h"

namespace kovu3 {

struct ReadingCorrection {
    // "dd/mm/yyyy hh:mm" in the calendar of the configured language, "/" or "." between the
    // date's parts; "24:00" is the reading that closes the day.
    std::string when;
    std::string level;  // centimetres, as typed on the readings page
};

struct ReadingCorrectionResult {
    std::string error;  // names the file and the reading refused; nothing written when set
    PageCorrectionResult saved;
};

// `rawFile` is a path; its folder is the data folder.
[[nodiscard]] ReadingCorrectionResult CorrectReadings(
    const std::filesystem::path& rawFile, const std::vector<ReadingCorrection>& corrections,
    const ProgramSettings& settings);

}  // namespace kovu3
