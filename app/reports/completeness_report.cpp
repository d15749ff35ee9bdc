/*
 * Measures how complete a processed station-year file is. It reads the level lines, splits them
 * into ordinary readings sorted by minute and extreme levels, and decodes each raw file the year
 * lists to learn its record interval and time span. Each reading takes the interval of the first
 * raw file covering it, or else the series' most common spacing. The grid points between
 * consecutive readings are counted as expected, and those inside a wider gap are counted as
 * missing. Days with no line and levels beyond an optional rating curve are added, and
 * CompletenessJson writes the result as indented JSON.
 */
#include "reports/completeness_report.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "processing/level_line.h"
#include "rawfile/raw_decoder.h"
#include "reports/rating_curve.h"
#include "shell/file_io.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

struct Reading {
    // Minutes counted on the station year's clock, from StationYearClock::LineMinute.
    long minute = 0;
    long level = 0;
};

struct Series {
    std::vector<Reading> ordinary;  // in time order
    std::vector<long> extremeLevels;
    // Sized 367 so that days 1 to 366 can be indexed directly.
    std::vector<bool> dayHasLine;  // by day number, 0 unused
};

Series ReadSeries(const ProcessedFileReader& reader) {
    Series series;
    series.dayHasLine.assign(367, false);
    const std::string block = reader.ReadLevelBlock(1, reader.LevelCount());
    for (size_t at = 0; at + kLevelLineLength <= block.size(); at += kLevelLineBytes) {
        const std::string_view line(block.data() + at, kLevelLineLength);
        const int day = LineDayNo(line);
        // A day number outside 1 to 366 still lets the line count as a reading but marks no day.
        if (day >= 1 && day <= 366) series.dayHasLine[static_cast<size_t>(day)] = true;
        const char kind = LineKind(line);
        // Maximum and minimum lines only feed the rating check; a line whose minute cannot be read
        // is dropped.
        if (kind == kKindMaximum || kind == kKindMinimum) {
            series.extremeLevels.push_back(LineLevel(line));
        } else if (std::optional<long> minute = StationYearClock::LineMinute(line)) {
            series.ordinary.push_back({*minute, LineLevel(line)});
        }
    }
    // stable_sort keeps readings with the same minute in file order.
    std::stable_sort(series.ordinary.begin(), series.ordinary.end(),
                     [](const Reading& a, const Reading& b) { return a.minute < b.minute; });
    return series;
}

// The spacing that occurs most often between consecutive readings (the shorter one of a
// tie); 0 when there is none.
int MostCommonSpacing(const std::vector<Reading>& readings) {
    // Zero spacings between duplicate minutes are skipped; after sorting no spacing is negative.
    std::map<long, long> counts;
    for (size_t i = 1; i < readings.size(); ++i) {
        long spacing = readings[i].minute - readings[i - 1].minute;
        if (spacing > 0) ++counts[spacing];
    }
    long best = 0, bestCount = 0;
    for (const auto& [spacing, count] : counts) {
        // The map runs in ascending spacing and a tie needs a strictly larger count, so the
        // shorter spacing wins: counts {10: 5, 60: 5} give 10.
        if (count > bestCount) best = spacing, bestCount = count;
    }
    // A spacing longer than a day is treated as no spacing at all.
    return best <= kMinutesPerDay ? static_cast<int>(best) : 0;
}

std::vector<MergedRawFile> ReadRawFiles(const StationYearData& data,
                                        const ProgramSettings& settings,
                                        const StationYearClock& clock) {
    // Every listed name gets an entry, even one with a problem, so the JSON lists them all.
    // Entries with a problem never get an interval, which IntervalAt and CompletenessJson go by.
    std::vector<MergedRawFile> files;
    for (const std::string& name : data.OrjinalDosya) {
        MergedRawFile& entry = files.emplace_back();
        entry.name = name;
        if (!FindIgnoringCase(settings.DataDirectory, name)) {
            entry.problem = "not found in " + settings.DataDirectory;
            continue;
        }
        const RawFileResult raw = ReadRawFile(name, settings);
        const RawTimeBase& base = raw.timeBase;
        if (!raw.errorText.empty()) {
            entry.problem = raw.errorText;
            continue;
        }
        // The interval must lie between 1 minute and a day, since GridCount divides the day by it.
        if (base.RecordInterval < 1 || base.RecordInterval > kMinutesPerDay) {
            entry.problem = "record interval " + std::to_string(base.RecordInterval);
            continue;
        }
        std::optional<long> first = clock.MinuteOf(base.FirstRecordDate, base.FirstRecordMinute);
        std::optional<long> last = clock.MinuteOf(base.LastRecordDate, base.LastRecordMinute);
        if (!first || !last) {
            entry.problem = "no first or last record";
            continue;
        }
        entry.interval = base.RecordInterval;
        entry.first = *first;
        entry.last = *last;
    }
    return files;
}

// The record interval in force at a reading: the one of the first raw file (in merge order,
// as the conversion took the readings) whose readings span it, else the series' spacing.
class IntervalAt final {
  public:
    IntervalAt(const std::vector<MergedRawFile>& files, int spacing)
        : files_(files), spacing_(spacing) {}
    // The first file in list order whose span holds the minute wins when spans overlap;
    // fromRawFile reports which source was used.
    int operator()(long minute, bool& fromRawFile) const {
        for (const MergedRawFile& file : files_) {
            if (file.interval > 0 && file.first <= minute && minute <= file.last) {
                fromRawFile = true;
                return file.interval;
            }
        }
        fromRawFile = false;
        return spacing_;
    }

  private:
    const std::vector<MergedRawFile>& files_;
    int spacing_;
};

// Readings fall on a grid anchored at every midnight: interval, 2 x interval, ... up to
// 24:00. Grid points after the year's start up to and including `minute`:
long GridCount(long minute, int interval) {
    // A non-positive minute is the year's start or earlier and holds no grid point.
    if (minute <= 0) return 0;
    const long perDay = kMinutesPerDay / interval;
    // Whole days contribute perDay points each, and the rest counts points within the day. With
    // interval 60, minute 1500 gives 24 + 1 = 25, and minute 1440 gives 24, so midnight counts as
    // the previous day's 24:00.
    return minute / kMinutesPerDay * perDay + minute % kMinutesPerDay / interval;
}

// The minute of grid point n (counted from 1).
long GridPoint(long n, int interval) {
    const long perDay = kMinutesPerDay / interval;
    // The inverse of GridCount: with interval 60, n = 25 gives 1440 + 60 = 1500, and n = 24 gives
    // 1440.
    return (n - 1) / perDay * kMinutesPerDay + ((n - 1) % perDay + 1) * interval;
}

// The readings expected in the stretch after `from` up to `to`, and the gap when the two
// readings lie further apart than the interval. At the year's end no reading closes the
// stretch: `to` is missing itself, and any grid point after the last reading is a gap.
void Stretch(CompletenessReport& report, long from, long to, int interval, bool toIsReading) {
    // With interval 60, from = 60 and to = 300: before = 1 and expected grows by 5 - 1 = 4.
    // lastMissing = GridCount(299) = 4, giving a gap from 120 to 240 with 3 missing.
    const long before = GridCount(from, interval);
    report.expected += std::max(0L, GridCount(to, interval) - before);
    const long lastMissing = GridCount(toIsReading ? to - 1 : to, interval);
    // At the year's end the closing point is no reading, so any grid point after the last reading
    // is missing, however close it is.
    const bool apart = !toIsReading || to - from > interval;
    if (!apart || lastMissing <= before) return;
    ReadingGap found{GridPoint(before + 1, interval), GridPoint(lastMissing, interval),
                     lastMissing - before, interval};
    report.missing += found.missing;
    report.gaps.push_back(found);
}

}  // namespace

CompletenessResult MakeCompletenessReport(const fs::path& processedFile,
                                          const ProgramSettings& settings,
                                          const fs::path& ratingCurve) {
    CompletenessResult result;
    std::string error;
    // OpenInItsCalendar reports a failure only through error and a null reader.
    std::unique_ptr<ProcessedFileReader> reader =
        OpenInItsCalendar(processedFile, settings.DateSeparator(), error);
    if (!reader) {
        result.error = error;
        return result;
    }
    const StationYearData& data = reader->Data();
    CompletenessReport report;
    report.station = data.IstNo;
    report.stationName = data.IstAdi;
    report.waterYear = data.SuYili;
    report.clock = StationYearClock(data.SuYili);

    // An empty path means no rating check; a path that fails to load stops the whole report.
    std::optional<RatingCurve> curve;
    if (!ratingCurve.empty()) {
        LoadedRatingCurve loaded = RatingCurve::Load(ratingCurve);
        if (!loaded.curve) {
            result.error = loaded.error;
            return result;
        }
        curve = std::move(loaded.curve);
    }

    const Series series = ReadSeries(*reader);
    if (series.ordinary.empty()) {
        result.error = processedFile.string() + ": the station-year has no ordinary reading";
        return result;
    }

    // The raw files are decoded as the conversion decoded them: from the processed file's
    // folder, in its calendar.
    ProgramSettings rawSettings = settings;
    std::error_code ec;
    // Raw files are looked up beside the processed file. A failure of absolute is left to ec and
    // gives an empty folder.
    rawSettings.DataDirectory = FolderText(fs::absolute(processedFile, ec).parent_path());
    rawSettings.calendar = CalendarOfWaterYear(data.SuYili, settings.DateSeparator());
    report.rawFiles = ReadRawFiles(data, rawSettings, report.clock);
    // The series spacing is only the fallback when no raw file covers a reading.
    const IntervalAt intervalAt(report.rawFiles, MostCommonSpacing(series.ordinary));

    std::map<int, long> readingsByInterval;
    // Starting at 0 lets the first stretch count the grid points from the year's start up to the
    // first reading as expected or missing.
    long previous = 0;  // the year's start stands for a reading before the first
    for (const Reading& reading : series.ordinary) {
        bool fromRawFile = false;
        const int interval = intervalAt(reading.minute, fromRawFile);
        // 0 means no raw file covers the reading and the series has no usable spacing, so no grid
        // can be laid.
        if (interval == 0) {
            result.error = processedFile.string() +
                           ": the record interval is unknown: no raw file it lists is in its "
                           "folder, and its readings have no spacing to go by";
            return result;
        }
        if (!fromRawFile) ++report.readingsOnSeriesSpacing;
        ++readingsByInterval[interval];
        Stretch(report, previous, reading.minute, interval, true);
        previous = reading.minute;
    }
    bool lastFromRawFile = false;
    // The last stretch runs to the year's final minute with the interval in force at the last
    // reading.
    Stretch(report, previous, report.clock.Days() * kMinutesPerDay,
            intervalAt(previous, lastFromRawFile), false);

    report.present = static_cast<long>(series.ordinary.size());
    report.firstReading = series.ordinary.front().minute;
    report.lastReading = series.ordinary.back().minute;
    long mostReadings = 0;
    for (const auto& [interval, count] : readingsByInterval) {
        // The most frequent interval becomes the report's interval; a tie goes to the shorter
        // interval, since the map is ascending.
        if (count > mostReadings) report.interval = interval, mostReadings = count;
    }

    for (int day = 1; day <= report.clock.Days(); ++day) {
        if (series.dayHasLine[static_cast<size_t>(day)]) continue;
        ++report.emptyDayCount;
        // Adjacent empty days extend the last run: days 5, 6 and 7 give one run from 5 to 7.
        if (!report.emptyDays.empty() && report.emptyDays.back().lastDay == day - 1)
            report.emptyDays.back().lastDay = day;
        else
            report.emptyDays.push_back({day, day});
    }

    if (curve) {
        RatingCurveReach reach;
        reach.file = ratingCurve;
        // Levels from 0 to EntryCount - 1 cm count as covered. A curve of 501 entries reaches 500,
        // and an empty one gives -1, which the JSON writes as null.
        reach.lastLevel = static_cast<long>(curve->EntryCount()) - 1;
        for (const Reading& reading : series.ordinary) {
            if (reading.level <= reach.lastLevel) continue;
            ++reach.beyond;
            // value_or seeds the first level beyond the curve; after that the maximum is kept.
            reach.highestBeyond =
                std::max(reach.highestBeyond.value_or(reading.level), reading.level);
        }
        for (long level : series.extremeLevels)
            if (level > reach.lastLevel) ++reach.extremesBeyond;
        report.rating = reach;
    }
    result.report = std::move(report);
    return result;
}

namespace {

// Where the interval came from, as the JSON object names it.
std::string IntervalSource(const CompletenessReport& report) {
    // "raw files" when no reading used the series spacing, "series" when every reading did, and
    // the mixed label otherwise.
    if (report.readingsOnSeriesSpacing == 0) return "raw files";
    if (report.readingsOnSeriesSpacing == report.present) return "series";
    return "raw files and series";
}

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// Objects of one array, one a line.
template <typename Item, typename Write>
std::string JsonList(const std::vector<Item>& items, Write write) {
    // An empty array stays on one line. Otherwise each item is indented four spaces and the
    // closing bracket two, matching the member indentation below.
    if (items.empty()) return "[]";
    std::string out = "[\n";
    for (size_t i = 0; i < items.size(); ++i)
        out += "    {" + write(items[i]) + "}" + (i + 1 < items.size() ? ",\n" : "\n");
    return out + "  ]";
}

}  // namespace

std::string CompletenessJson(const CompletenessReport& report) {
    const StationYearClock& clock = report.clock;
    std::vector<std::pair<std::string, std::string>> members = {
        {"station", JsonString(report.station)},
        {"name", JsonString(report.stationName)},
        {"year", std::to_string(report.waterYear)},
        {"calendar", JsonString(report.waterYear > 1900 ? "Gregorian" : "Persian")},
        {"first_day", JsonString(clock.Date(1))},
        {"last_day", JsonString(clock.Date(clock.Days()))},
        {"interval_minutes", std::to_string(report.interval)},
        {"interval_from", JsonString(IntervalSource(report))},
        {"raw_files", JsonList(report.rawFiles,
                               [&clock](const MergedRawFile& file) {
                                   std::string out = "\"name\": " + JsonString(file.name);
                                   // A file with no interval is one that had a problem, so it
                                   // shows that problem instead of a time span.
                                   if (file.interval == 0)
                                       return out + ", \"interval_minutes\": null, \"problem\": " +
                                              JsonString(file.problem);
                                   return out + ", \"interval_minutes\": " +
                                          std::to_string(file.interval) +
                                          ", \"first\": " + JsonString(clock.Time(file.first)) +
                                          ", \"last\": " + JsonString(clock.Time(file.last));
                               })},
        {"first_reading", JsonString(clock.Time(report.firstReading))},
        {"last_reading", JsonString(clock.Time(report.lastReading))},
        {"present", std::to_string(report.present)},
        {"expected", std::to_string(report.expected)},
        {"missing", std::to_string(report.missing)},
        {"gaps", JsonList(report.gaps,
                          [&clock](const ReadingGap& gap) {
                              return "\"from\": " + JsonString(clock.Time(gap.from)) +
                                     ", \"to\": " + JsonString(clock.Time(gap.to)) +
                                     ", \"missing\": " + std::to_string(gap.missing) +
                                     ", \"interval_minutes\": " + std::to_string(gap.interval);
                          })},
        {"days_without_readings_count", std::to_string(report.emptyDayCount)},
        {"days_without_readings",
         JsonList(report.emptyDays,
                  [&clock](const DaysWithoutReadings& run) {
                      return "\"from\": " + JsonString(clock.Date(run.firstDay)) +
                             ", \"to\": " + JsonString(clock.Date(run.lastDay)) +
                             ", \"days\": " + std::to_string(run.lastDay - run.firstDay + 1);
                  })},
    };
    if (report.rating) {
        const RatingCurveReach& rating = *report.rating;
        members.emplace_back(
            "rating", "{\"file\": " + JsonString(rating.file.string()) + ", \"last_level_cm\": " +
                          (rating.lastLevel >= 0 ? std::to_string(rating.lastLevel) : "null") +
                          ", \"beyond\": " + std::to_string(rating.beyond) +
                          ", \"highest_level_cm\": " +
                          (rating.highestBeyond ? std::to_string(*rating.highestBeyond) : "null") +
                          ", \"extremes_beyond\": " + std::to_string(rating.extremesBeyond) + "}");
    }
    // Members keep their insertion order, and "rating" comes last only when a curve was given.
    std::string out = "{\n";
    for (size_t i = 0; i < members.size(); ++i) {
        out += "  " + JsonString(members[i].first) + ": " + members[i].second +
               (i + 1 < members.size() ? ",\n" : "\n");
    }
    return out + "}\n";
}

}  // namespace kovu3
