/*
 * Takes back corrections of one raw file under the data-folder lock, either to its original backup
 * or by undoing the last save. The file is decoded before and after the raw-file editor's change,
 * and the products of every water year found in either decoding are deleted. When the editor
 * changed nothing, the second decoding and the deletion are skipped.
 */
#include "processing/raw_file_restore.h"

#include <set>

#include "processing/station_files.h"
#include "rawfile/raw_decoder.h"
#include "rawfile/raw_file_editor.h"
#include "shell/data_folder_lock.h"
#include "shell/platform.h"

namespace kovu3 {
namespace {

// The water years a raw file's readings fall in, by its decoding.
void AddYears(const RawFileResult& decoded, std::set<int>& years) {
    if (!decoded.errorText.empty()) return;
    // The year range is capped at 100 years past the first: WaterYear 2000 with LastWaterYear 2300
    // adds 2000 to 2100 only. Years of 0 or below are never added, and a file that failed to
    // decode adds none.
    const int last = std::min(decoded.timeBase.LastWaterYear, decoded.timeBase.WaterYear + 100);
    for (int year = decoded.timeBase.WaterYear; year > 0 && year <= last; ++year)
        years.insert(year);
}

}  // namespace

RawFileRestoreResult RestoreRawFile(const std::filesystem::path& dataFolder,
                                    std::string_view rawFile, RestoreScope scope,
                                    const ProgramSettings& settings) {
    RawFileRestoreResult result;
    // The years read before and after are those of the change made in between.
    std::shared_ptr<DataFolderLock> lock = DataFolderLock::Take(dataFolder, result.error);
    if (!lock) return result;
    // The decoding gets the folder that was passed in as its data directory, not the configured
    // one.
    ProgramSettings local = settings;
    local.DataDirectory = FolderText(dataFolder);
    std::set<int> years;
    AddYears(ReadRawFile(rawFile, local), years);
    const RawFileEditOutcome outcome =
        scope == RestoreScope::Original
            ? RestoreOriginal(dataFolder, rawFile, settings.DateSeparator())
            : UndoLastSave(dataFolder, rawFile, settings.DateSeparator());
    result.error = outcome.error;
    result.changedFields = outcome.changedFields;
    result.backup = outcome.backup;
    // Nothing was taken back, so the years covered did not change and no product is deleted.
    if (outcome.changedFields == 0) return result;
    AddYears(ReadRawFile(rawFile, local), years);
    for (int year : years)
        for (std::string& name :
             DeleteStationYearProducts(dataFolder, year, StationOfRawFile(rawFile)))
            result.deletedProducts.push_back(std::move(name));
    return result;
}

}  // namespace kovu3
