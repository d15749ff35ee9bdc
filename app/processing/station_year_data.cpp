/*
 * Builds and parses the names of processed station-year files and formats numbers as they are
 * written into those files.
 */
#include "processing/station_year_data.h"

#include <algorithm>
#include <cstdio>

namespace kovu3 {

std::string ProcessedFileName(int waterYear, const std::string& station) {
    char year[16];
    // Zero-padded to four digits: 987 gives "0987".
    std::snprintf(year, sizeof year, "%04d", waterYear);
    return "S" + std::string(year) + station + ".txt";
}

std::optional<ProcessedFileNameParts> ParseProcessedFileName(std::string_view fileName) {
    // S 2004 123-45678 .txt
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // 18 is 1 + 4 + 9 + 4: letter, year, station, extension.
    if (fileName.size() != 18 || (fileName[0] != 'S' && fileName[0] != 's')) return std::nullopt;
    const std::string_view year = fileName.substr(1, 4);
    const std::string_view station = fileName.substr(5, 9);
    const std::string_view extension = fileName.substr(14);
    if (!std::all_of(year.begin(), year.end(), digit) || station[3] != '-') return std::nullopt;
    // Only an all-lower or all-upper extension passes, so ".Txt" fails; station characters other
    // than the hyphen are not checked.
    if (extension != ".txt" && extension != ".TXT") return std::nullopt;
    ProcessedFileNameParts parts;
    for (char c : year) parts.waterYear = parts.waterYear * 10 + (c - '0');
    parts.station = std::string(station);
    return parts;
}

std::string PrintForm(long value) {
    // A non-negative value gets a space where the minus sign would be, so 0 gives " 0 ".
    return (value < 0 ? "" : " ") + std::to_string(value) + " ";
}

}  // namespace kovu3
