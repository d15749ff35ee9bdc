/*
 * Converts the station-year named by a processed file name. The name is first turned into a
 * conversion request, and only a valid request reaches ConvertStationYear.
 */
#include "graph/plot_entry.h"

namespace kovu3 {

ConversionResult ConvertPlotEntry(std::string_view fileName, const ProgramSettings& settings) {
    ProcessedFileConversion conversion = ConversionForProcessedFile(fileName, settings);
    if (!conversion.request) {
        ConversionResult result;
        // Without a request, the result carries only the error.
        result.error = conversion.error;
        return result;
    }
    return ConvertStationYear(*conversion.request, settings);
}

}  // namespace kovu3
