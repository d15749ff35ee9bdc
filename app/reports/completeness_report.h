#pragma once
// How complete a processed station-year is: its first and last reading, the readings present
// and expected, every missing period, the days without any reading and, with a rating curve,
// the readings its table does not reach.
//
// Readings are expected on the record interval's grid from the first day's 00:00 plus the
// interval to the last day's 24:00. Two consecutive ordinary readings further apart than the
// interval leave a gap, and so do the stretches from the year's start to the first reading
// and from the last reading to the year's end. The interval is the one of the raw file
// holding the reading that ends the gap (the last reading's file for the year's end), found
// through the raw files the processed file lists, in its own folder; where none of them
// holds the reading, the most common spacing of the series stands for it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "reports/station_year_clock.h"
#include "shell/language.h"
#include "shell/program_settings.h"

namespace kovu3 {

// Minutes below are counted from 00:00 of the water year's first day (StationYearClock).
struct ReadingGap {
    long from = 0;  // the first missing reading
    long to = 0;    // the last missing reading
    long missing = 0;
    int interval = 0;
};

struct DaysWithoutReadings {
    int firstDay = 0;  // day numbers of the water year
    int lastDay = 0;
};

// A raw file the processed file was merged from.
struct MergedRawFile {
    std::string name;
    int interval = 0;  // 0: not usable, see problem
    long first = 0;    // its first and last reading
    long last = 0;
    std::string problem;
};

struct RatingCurveReach {
    std::filesystem::path file;
    long lastLevel = -1;  // the level of the table's last entry; -1 for a table without entries
    long beyond = 0;      // ordinary readings above it
    std::optional<long> highestBeyond;
    long extremesBeyond = 0;  // the logger's extremes above it
};

struct CompletenessReport {
    std::string station;
    std::string stationName;
    int waterYear = 0;
    StationYearClock clock{2000};
    int interval = 0;                  // the record interval of the most readings
    long readingsOnSeriesSpacing = 0;  // readings no raw file gave an interval for
    std::vector<MergedRawFile> rawFiles;
    long firstReading = 0;
    long lastReading = 0;
    long present = 0;  // ordinary readings, not the logger's extremes
    long expected = 0;
    long missing = 0;
    std::vector<ReadingGap> gaps;
    std::vector<DaysWithoutReadings> emptyDays;
    int emptyDayCount = 0;
    std::optional<RatingCurveReach> rating;
};

struct CompletenessResult {
    std::optional<CompletenessReport> report;
    std::string error;  // why there is none, naming the file
};

// `settings` gives the date separator and the texts the raw files are decoded with; the
// calendar is the processed file's own. `ratingCurve` empty: no rating check.
[[nodiscard]] CompletenessResult MakeCompletenessReport(
    const std::filesystem::path& processedFile, const ProgramSettings& settings,
    const std::filesystem::path& ratingCurve = {});

// A short table for a person to read, in Turkish for the Turkish interface and in English
// otherwise (the Farsi interface speaks English).
std::string CompletenessText(const CompletenessReport& report,
                             Language language = Language::English);
// One JSON object: station, name, year, calendar, interval_minutes, interval_from, raw_files,
// first_reading, last_reading, present, expected, missing, gaps [{from, to, missing,
// interval_minutes}], days_without_readings, days_without_readings_count and, with a rating
// curve, rating.
std::string CompletenessJson(const CompletenessReport& report);

}  // namespace kovu3
