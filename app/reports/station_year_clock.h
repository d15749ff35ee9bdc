#pragma once
// Times of a processed station-year for other programs: ISO 8601 local times in the
// Gregorian calendar whatever calendar the file was written in ("2004-11-03T10:20"). Times
// are counted in minutes from 00:00 of the water year's first day, so the 24:00 reading that
// closes a day and 00:00 of the next day are the same minute.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "processing/processed_file_reader.h"
#include "shell/calendar.h"

namespace kovu3 {

inline constexpr long kMinutesPerDay = 1440;

// The calendar a water year is named in: a year above 1900 is Gregorian, any other Persian.
Calendar CalendarOfWaterYear(int waterYear, std::string_view dateSeparator);

// Opens a processed file with the calendar of its own water year, whatever calendar the
// program uses: the file says which one it was written in.
[[nodiscard]] std::unique_ptr<ProcessedFileReader> OpenInItsCalendar(
    const std::filesystem::path& path, std::string_view dateSeparator, std::string& error);

class StationYearClock final {
  public:
    explicit StationYearClock(int waterYear);

    int Days() const { return days_; }  // 365 or 366

    // The minute of a time of day on day `dayNo` of the water year; nullopt for a time no
    // clock shows (a logger's extreme kept as 25:70) and for a day outside 1 to 366.
    static std::optional<long> Minute(int dayNo, int hour, int minute);
    // The same for a stored 26-character level line.
    static std::optional<long> LineMinute(std::string_view line);
    // The minute of minute `minuteOfDay` (0 to 1440) of a date text of the water year's
    // calendar.
    std::optional<long> MinuteOf(std::string_view date, int minuteOfDay) const;

    std::string Time(long minute) const;  // "2004-11-03T10:20"
    std::string Date(int dayNo) const;    // "2004-11-03"

  private:
    bool gregorian_ = true;
    long firstDay_ = 0;  // days since 01/01/1970 of day 1
    int days_ = 365;
};

}  // namespace kovu3
