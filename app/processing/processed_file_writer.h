#pragma once
// Writes the processed station-year file: [Genel], [Aylik Degerler], [Gunluk Degerler] and
// [Seviyeler], CP1254 with CR LF, numbers in print form (" 3 ", "-1 ", nothing when unset).

#include <filesystem>
#include <string>
#include <vector>

#include "processing/level_line.h"
#include "processing/station_year_data.h"
#include "processing/year_statistics.h"
#include "shell/calendar.h"

namespace kovu3 {

// The file image of `content`'s Version (the version marker of the last raw file decoded,
// as stored), IstNo, IstAdi, SuYili and OrjinalDosya; the first and last record and the
// summaries come from `series` (the level lines in time order with their day marks set)
// and `stats`. `calendar` gives the water-year month order and the date separator.
std::string FormatProcessedFile(const StationYearData& content, const YearStatistics& stats,
                                const std::vector<LevelLineText>& series, const Calendar& calendar);

// The same file of a conversion's packed series, written under a temporary name in blocks
// and renamed into place; returns an error message naming the file, empty on success.
[[nodiscard]] std::string WriteProcessedFile(const std::filesystem::path& path,
                                             const StationYearData& content,
                                             const YearStatistics& stats, const LevelSeries& series,
                                             const Calendar& calendar);

}  // namespace kovu3
