#include "processing/station_year_data.h"

#include <cstdio>

namespace kovu3 {

std::string ProcessedFileName(int waterYear, const std::string& station) {
    char year[16];
    std::snprintf(year, sizeof year, "%04d", waterYear);
    return "S" + std::string(year) + station + ".txt";
}

std::string PrintForm(long value) {
    return (value < 0 ? "" : " ") + std::to_string(value) + " ";
}

}  // namespace kovu3
