#pragma once
// A station-year of the plot list, known by the name of its processed file
// ("S" + water year + station + ".txt"), and the conversion that writes that file when the
// list is drawn before the station-year was converted.

#include <string_view>

#include "processing/conversion.h"

namespace kovu3 {

// Converts the station-year of `fileName` from all raw files of its station in the data
// folder (ConversionForProcessedFile). `error` names the file when the name is no processed
// file name or no raw file exists.
[[nodiscard]] ConversionResult ConvertPlotEntry(std::string_view fileName,
                                                const ProgramSettings& settings);

}  // namespace kovu3
