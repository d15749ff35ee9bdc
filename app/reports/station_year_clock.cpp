/*
 * Puts the times of a processed station-year on one minute scale and writes them as Gregorian
 * dates. The calendar comes from the water year alone, as chosen by CalendarOfWaterYear.
 * OpenInItsCalendar reads a file once to learn its year, then opens it in that year's calendar. A
 * StationYearClock stores the water year's first day as a day count since 1970, which is the same
 * count in both calendars, so Time and Date can turn any minute or day number back into Gregorian
 * text.
 */
#include "reports/station_year_clock.h"

#include <cstdio>

#include "processing/level_line.h"

namespace kovu3 {
namespace {

bool IsGregorianYear(int year) {
    return year > 1900;
}

// Days since 01/01/1970 of a date of either calendar.
long DaysOf(const DateParts& date, bool gregorian) {
    return gregorian ? DaysFromGregorian(date) : DaysFromPersian(date);
}

// The first day of a water year: day 1 of the month after the year's last month.
DateParts FirstDay(int waterYear, int lastMonth) {
    // Example: with last month 9 and water year 2005 the first day is 1/10/2004; a last month of
    // 12 gives month 1 of the year before.
    return {1, lastMonth % 12 + 1, waterYear - 1};
}

}  // namespace

Calendar CalendarOfWaterYear(int waterYear, std::string_view dateSeparator) {
    Calendar calendar;
    calendar.DateSeparator = std::string(dateSeparator);
    ApplyCalendar(calendar, IsGregorianYear(waterYear) ? Language::English : Language::Farsi);
    return calendar;
}

std::unique_ptr<ProcessedFileReader> OpenInItsCalendar(const std::filesystem::path& path,
                                                       std::string_view dateSeparator,
                                                       std::string& error) {
    // The year is in the header; the calendar only sets the start date the reader keeps.
    std::unique_ptr<ProcessedFileReader> reader =
        ProcessedFileReader::Open(path, CalendarOfWaterYear(2000, dateSeparator), error);
    // A year above 1900 keeps the first reader; otherwise that reader is dropped and the file
    // opened again, and `error` then holds the second open's outcome.
    if (!reader || IsGregorianYear(reader->Data().SuYili)) return reader;
    return ProcessedFileReader::Open(
        path, CalendarOfWaterYear(reader->Data().SuYili, dateSeparator), error);
}

StationYearClock::StationYearClock(int waterYear) : gregorian_(IsGregorianYear(waterYear)) {
    const int lastMonth = CalendarOfWaterYear(waterYear, "/").WaterYearLastMonth;
    firstDay_ = DaysOf(FirstDay(waterYear, lastMonth), gregorian_);
    // The year's length is the gap between this first day and the next water year's first day,
    // both in the same calendar.
    days_ = static_cast<int>(DaysOf(FirstDay(waterYear + 1, lastMonth), gregorian_) - firstDay_);
}

std::optional<long> StationYearClock::Minute(int dayNo, int hour, int minute) {
    if (dayNo < 1 || dayNo > 366 || hour < 0 || minute < 0 || minute > 59) return std::nullopt;
    if (hour > 24 || (hour == 24 && minute > 0)) return std::nullopt;
    // Example: day 2 at 10:20 is 1440 + 620 = 2060; 24:00 of day 1 is 1440, the same minute as
    // 00:00 of day 2.
    return (dayNo - 1) * kMinutesPerDay + hour * 60L + minute;
}

std::optional<long> StationYearClock::LineMinute(std::string_view line) {
    if (line.size() < kLevelLineLength) return std::nullopt;
    // Fields that are not all digits are no time at all.
    for (level_line::Field field : {level_line::kDayNo, level_line::kHour, level_line::kMinute})
        for (char c : level_line::Text(line, field))
            if (c < '0' || c > '9') return std::nullopt;
    // Qualified so that the free function reading the line's minute field is called, not this
    // member, whose name hides it inside the class.
    return Minute(LineDayNo(line), LineHour(line), kovu3::LineMinute(line));
}

std::optional<long> StationYearClock::MinuteOf(std::string_view date, int minuteOfDay) const {
    std::optional<DateParts> parts = ParseDate(date);
    if (!parts || minuteOfDay < 0 || minuteOfDay > kMinutesPerDay) return std::nullopt;
    // A date before the year's first day gives a negative minute; it is not refused.
    return (DaysOf(*parts, gregorian_) - firstDay_) * kMinutesPerDay + minuteOfDay;
}

std::string StationYearClock::Time(long minute) const {
    long day = minute / kMinutesPerDay;
    long rest = minute % kMinutesPerDay;
    // Floors toward the earlier day: minute -1 becomes day -1 at 23:59, the last minute before the
    // year's first day.
    if (rest < 0) rest += kMinutesPerDay, --day;
    DateParts date = GregorianFromDays(firstDay_ + day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02ld:%02ld", date.year, date.month, date.day,
                  rest / 60, rest % 60);
    return text;
}

std::string StationYearClock::Date(int dayNo) const {
    DateParts date = GregorianFromDays(firstDay_ + dayNo - 1);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

}  // namespace kovu3
