#pragma once
// The 26-character level line of the merged series and of the processed file's [Seviyeler]:
//   cols 1-3 DayNo, 4 day mark, 5-6 hour, 7-8 minute, 9 "=", 10-15 level, 16 kind, 17-26 date.
// Lines sort by their text in time order, since they start with the day number and the time.
// This is the one place that knows the columns; everything else uses the accessors below.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace kovu3 {

inline constexpr size_t kLevelLineLength = 26;
// A stored line with its CR LF: the processed file's level lines lie this far apart.
inline constexpr size_t kLevelLineBytes = 28;

using LevelLineText = std::array<char, kLevelLineLength>;

inline constexpr char kKindOrdinary = ' ';
inline constexpr char kKindMaximum = 'x';
inline constexpr char kKindMinimum = 'm';
inline constexpr char kDayMarkNewDay = '>';

// Builds a line with a blank day mark; the writer sets the marks later. `level` is the six
// digits of the reading, `date` the ten characters dd/mm/yyyy. Hours and minutes above 99
// are written as 99, so the line keeps its 26 characters. Inline: a conversion makes one
// for each of half a million readings.
inline LevelLineText MakeLevelLine(int dayNo, int hour, int minute, std::string_view level,
                                   char kind, std::string_view date);

inline std::string_view View(const LevelLineText& line) {
    return {line.data(), line.size()};
}

// The fields of a line, by column. The text accessors give the stored characters; the
// number accessors the number their leading digits spell. A line shorter than 26
// characters gives empty texts and zeros.
namespace level_line {
struct Field {
    size_t at;
    size_t size;
};
inline constexpr Field kDayNo{0, 3};
inline constexpr Field kDayMark{3, 1};
inline constexpr Field kHour{4, 2};
inline constexpr Field kMinute{6, 2};
inline constexpr Field kTime{4, 4};  // hhmm
inline constexpr Field kLevel{9, 6};
inline constexpr Field kKind{15, 1};
inline constexpr Field kDate{16, 10};  // dd/mm/yyyy
inline constexpr Field kMonth{19, 2};  // mm of the date

inline std::string_view Text(std::string_view line, Field field) {
    return line.size() < kLevelLineLength ? std::string_view() : line.substr(field.at, field.size);
}
}  // namespace level_line

// The number the leading digits of a fixed field spell (0 when there are none). Not the
// whole-number readers of the shell: no blank or sign is passed over, whatever follows the
// digits in the field. Inline: the statistics read four fields of every line of a year.
inline long FieldNumber(std::string_view field) {
    long value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
    }
    return value;
}

inline std::string_view LineHourText(std::string_view line) {
    return level_line::Text(line, level_line::kHour);
}
inline std::string_view LineMinuteText(std::string_view line) {
    return level_line::Text(line, level_line::kMinute);
}
inline std::string_view LineTimeText(std::string_view line) {
    return level_line::Text(line, level_line::kTime);
}
inline std::string_view LineLevelText(std::string_view line) {
    return level_line::Text(line, level_line::kLevel);
}
inline std::string_view LineDate(std::string_view line) {
    return level_line::Text(line, level_line::kDate);
}
inline char LineKind(std::string_view line) {
    return line.size() < kLevelLineLength ? '\0' : line[level_line::kKind.at];
}
inline int LineDayNo(std::string_view line) {
    return static_cast<int>(FieldNumber(level_line::Text(line, level_line::kDayNo)));
}
inline int LineHour(std::string_view line) {
    return static_cast<int>(FieldNumber(LineHourText(line)));
}
inline int LineMinute(std::string_view line) {
    return static_cast<int>(FieldNumber(LineMinuteText(line)));
}
inline int LineMonth(std::string_view line) {
    return static_cast<int>(FieldNumber(level_line::Text(line, level_line::kMonth)));
}
inline long LineLevel(std::string_view line) {
    return FieldNumber(LineLevelText(line));
}

// "dd/mm/yyyy hh:mm" as the line stores them.
std::string LineDateTime(std::string_view line);

// Sets the day mark of column 4.
inline void SetDayMark(LevelLineText& line, char mark) {
    line[level_line::kDayMark.at] = mark;
}

// The same accessors for a line of the series.
inline char LineKind(const LevelLineText& line) {
    return LineKind(View(line));
}
inline int LineDayNo(const LevelLineText& line) {
    return LineDayNo(View(line));
}
inline int LineHour(const LevelLineText& line) {
    return LineHour(View(line));
}
inline int LineMinute(const LevelLineText& line) {
    return LineMinute(View(line));
}
inline long LineLevel(const LevelLineText& line) {
    return LineLevel(View(line));
}
inline std::string_view LineDate(const LevelLineText& line) {
    return LineDate(View(line));
}

namespace level_line_detail {
inline void PutDigits(char* out, size_t width, long value) {
    for (size_t i = width; i-- > 0;) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}
// A text in a field of `width`, cut or filled with blanks.
template <size_t width>
inline void PutText(char* out, std::string_view text) {
    if (text.size() == width) {
        std::memcpy(out, text.data(), width);  // the usual case, in one move
        return;
    }
    std::memset(out, ' ', width);
    std::memcpy(out, text.data(), std::min(width, text.size()));
}
}  // namespace level_line_detail

inline LevelLineText MakeLevelLine(int dayNo, int hour, int minute, std::string_view level,
                                   char kind, std::string_view date) {
    using namespace level_line;
    using namespace level_line_detail;
    LevelLineText line;
    PutDigits(&line[kDayNo.at], kDayNo.size, std::clamp(dayNo, 0, 999));
    line[kDayMark.at] = ' ';
    PutDigits(&line[kHour.at], kHour.size, std::clamp(hour, 0, 99));
    PutDigits(&line[kMinute.at], kMinute.size, std::clamp(minute, 0, 99));
    line[kMinute.at + kMinute.size] = '=';
    PutText<kLevel.size>(&line[kLevel.at], level);
    line[kKind.at] = kind;
    PutText<kDate.size>(&line[kDate.at], date);
    return line;
}

}  // namespace kovu3
