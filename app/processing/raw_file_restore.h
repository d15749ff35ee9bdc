#pragma once
// Corrections of a raw file taken back as the operator asks: the whole file back to the
// original bytes of its backup, or only the last save. Either is one journalled save of the
// raw-file editor, and deletes the products of the water years the file covered before and
// covers after, as a correction does.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "shell/program_settings.h"

namespace kovu3 {

struct RawFileRestoreResult {
    std::string error;      // names the file and what is wrong; nothing changed when set
    int changedFields = 0;  // 0: nothing was left to take back
    std::string backup;     // the backup the file went back to, a name in yedek/
    std::vector<std::string> deletedProducts;
};

enum class RestoreScope { Original, LastSave };

[[nodiscard]] RawFileRestoreResult RestoreRawFile(const std::filesystem::path& dataFolder,
                                                  std::string_view rawFile, RestoreScope scope,
                                                  const ProgramSettings& settings);

}  // namespace kovu3
