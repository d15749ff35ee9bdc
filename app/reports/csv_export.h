#pragma once
// A processed station-year as CSV for analysis programs (R's read.csv, pandas) without
// options: UTF-8, LF line ends, comma-separated, one header line; no field holds a comma or
// a quote, so none is quoted. Times are ISO 8601 local times in the Gregorian calendar
// whatever calendar the file was written in (station_year_clock.h); a time no clock shows,
// such as a logger's extreme kept as 25:70, is left empty.
//
//   series: time,level_cm,kind      one row per level line; kind reading, max or min
//   daily:  date,mean_cm,min_cm,min_time,max_cm,max_time
//           one row per day of the water year, empty fields where the day has no value

#include <filesystem>
#include <string>

namespace kovu3 {

enum class CsvLayout { Series, Daily };

struct CsvExport {
    std::string text;   // the whole file
    long rows = 0;      // below the header
    std::string error;  // why there is nothing, naming the file
};

[[nodiscard]] CsvExport MakeCsv(const std::filesystem::path& processedFile, CsvLayout layout);

}  // namespace kovu3
