/*
 * Converts between calendar dates and PlotTime. A date becomes an absolute day index through
 * DaysFromGregorian or DaysFromPersian, chosen by its year, and the difference from the first day
 * gives DayNumber. PlotTimeOf adds the time of day in whole minutes, and DateTimeOf reverses this
 * through AddDays from the first day. Typed "d.m" texts are resolved to full dates of a given
 * water year.
 */
#include "graph/plot_time.h"

#include <cmath>

#include "shell/whole_number.h"

namespace kovu3 {
namespace {

bool IsGregorian(const DateParts& date) {
    // Years above 1900 use the Gregorian count, and all other years use DaysFromPersian.
    return date.year > 1900;
}

[[nodiscard]] std::optional<long> DayIndex(std::string_view date) {
    std::optional<DateParts> parts = ParseDate(date);
    // Only the month is range-checked here.
    if (!parts || parts->month < 1 || parts->month > 12) return std::nullopt;
    return IsGregorian(*parts) ? DaysFromGregorian(*parts) : DaysFromPersian(*parts);
}

std::string TwoDigits(long value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

std::string DayMonthOf(const std::string& prefix) {
    // A year is appended so a day-month prefix parses as a full date, and only its day and month
    // are kept, without leading zeros.
    std::optional<DateParts> parts = ParseDate(prefix + "2000");
    if (!parts) return {};
    return std::to_string(parts->day) + "." + std::to_string(parts->month);
}

}  // namespace

std::optional<long> DayNumber(std::string_view date, std::string_view firstDay) {
    std::optional<long> day = DayIndex(date);
    std::optional<long> first = DayIndex(firstDay);
    if (!day || !first) return std::nullopt;
    // The first day itself gives 1, and the day before it gives 0.
    return *day - *first + 1;
}

std::optional<double> PlotTimeOf(std::string_view date, std::string_view time,
                                 std::string_view firstDay) {
    std::optional<long> dayNo = DayNumber(date, firstDay);
    if (!dayNo) return std::nullopt;
    const size_t colon = time.find(':');
    // Without a colon the whole text is hours. On day 1, "06:30" gives (1440+390)/100 = 18.3, and
    // "24:00" gives 28.8, the same as 00:00 of day 2.
    const long hours = LeadingNumber(time.substr(0, colon));
    const long minutes =
        colon == std::string_view::npos ? 0 : LeadingNumber(time.substr(colon + 1));
    // Whole minutes first, so that values on the minute are exact multiples of 0.01.
    return static_cast<double>(*dayNo * 1440 + hours * 60 + minutes) / 100.0;
}

DateTime DateTimeOf(double plotTime, std::string_view firstDay, std::string_view separator) {
    // The tiny allowance keeps 18.3 (06:30 of day 1) from reading as 06:29.
    const long total = static_cast<long>(std::floor(plotTime * 100 + 1e-6));
    long days = total / 1440;
    long minutes = total % 1440;
    // Integer division truncates toward zero, so a total of -30 gives day 0 and minute -30. The
    // code corrects this to day -1, minute 1410 (23:30).
    if (minutes < 0) {
        minutes += 1440;
        --days;
    }
    DateTime result;
    // Day 1 is firstDay itself, hence days - 1.
    result.date = AddDays(firstDay, days - 1, separator);
    result.time = TwoDigits(minutes / 60) + ":" + TwoDigits(minutes % 60);
    return result;
}

std::optional<std::string> TypedDayOfWaterYear(std::string_view text, int waterYear,
                                               const Calendar& calendar) {
    // The first separator of any kind splits the day from the month.
    const size_t cut = text.find_first_of("\\/.:");
    if (cut == std::string_view::npos) return std::nullopt;
    // Each field a whole number, blanks around it allowed.
    const std::optional<int> dayField = ParseWholeNumber<int>(text.substr(0, cut));
    const std::optional<int> monthField = ParseWholeNumber<int>(text.substr(cut + 1));
    if (!dayField || !monthField) return std::nullopt;
    const int day = *dayField, month = *monthField;
    if (month < 1 || month > 12) return std::nullopt;
    // With WaterYearLastMonth 9 and water year 2020, "1.10" falls in 2019 and "30.9" in 2020.
    const int year = month > calendar.WaterYearLastMonth ? waterYear - 1 : waterYear;
    // The day is checked against that year's month, so whether "29.2" is accepted depends on the
    // year.
    if (day < 1 || day > MonthLength(month, year)) return std::nullopt;
    return FormatDate({day, month, year}, calendar.DateSeparator);
}

std::string TypedFirstDay(const Calendar& calendar) {
    return DayMonthOf(calendar.WaterYearStartPrefix);
}

std::string TypedLastDay(const Calendar& calendar) {
    return DayMonthOf(calendar.WaterYearEndPrefix);
}

}  // namespace kovu3
