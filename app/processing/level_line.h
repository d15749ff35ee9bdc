#pragma once
// The 26-character level line of the merged series and of the processed file's [Seviyeler]:
//   cols 1-3 DayNo, 4 day mark, 5-6 hour, 7-8 minute, 9 "=", 10-15 level, 16 kind, 17-26 date.
// Lines sort by their text in time order, since they start with the day number and the time.
// This is the one place that knows the columns; everything else uses the accessors below,
// and LevelSeries, the merged series of a conversion packed into eight bytes a line.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "shell/memory_pages.h"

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
// "00" to "99": lines and logs of half a million readings are made two digits at a time.
inline constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();
// Two digits of `value` (0 to 99).
inline void PutPair(char* out, uint32_t value) {
    std::memcpy(out, &kDigitPairs[2 * value], 2);
}
// Six digits of `value` (0 to 999999), in 32-bit steps.
inline void PutSixDigits(char* out, uint32_t value) {
    const uint32_t high = value / 10000;
    const uint32_t low = value - high * 10000;
    const uint32_t middle = low / 100;
    PutPair(out, high);
    PutPair(out + 2, middle);
    PutPair(out + 4, low - middle * 100);
}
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

// The merged series of a conversion: its level lines packed into eight bytes each, the
// dates they carry kept once. A year of one-minute readings is half a million lines, which
// as text took 26 bytes each. A line gives back its 26 characters unchanged.
class LevelSeries final {
  public:
    // The number under which the series keeps `date`, as the line's ten date columns hold
    // it (cut or filled with blanks): the same text, the same number. A water year has a
    // few hundred dates; more than 131,072 throw std::length_error.
    uint32_t DateNumber(std::string_view date);

    // A line as MakeLevelLine builds it, with a blank day mark: day numbers outside 0-999,
    // hours and minutes above 99 and levels outside 0-999999 are kept as the nearer bound.
    // `kind` is kKindOrdinary, kKindMaximum or kKindMinimum; `date` a DateNumber.
    void Append(int dayNo, int hour, int minute, long level, char kind, uint32_t date) {
        const Line line = Pack(dayNo, hour, minute, level, kind, date);
        if (!lines_.empty() && Less(line, lines_.back())) inOrder_ = false;
        lines_.push_back(line);
    }
    // The same line put after every line that sorts before it or equal to it (by a binary
    // search, which finds its place when the series is in text order).
    void Insert(int dayNo, int hour, int minute, long level, char kind, uint32_t date);
    // Whether every line was added after the lines that sort before it.
    bool InTextOrder() const { return inOrder_; }
    // Puts the lines in the order of their texts.
    void Sort();

    // Room for `lines` lines, made ready to be written.
    void Reserve(size_t lines) {
        lines_.reserve(lines);
        PrefaultForWriting(lines_.data(), lines * sizeof(Line));
    }
    size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }

    // Line `i` (0-based) as text.
    LevelLineText Text(size_t i) const {
        LevelLineText text;
        PutText(i, text.data());
        return text;
    }
    // The same put at `out`, which has room for kLevelLineLength characters.
    void PutText(size_t i, char* out) const {
        using namespace level_line;
        using namespace level_line_detail;
        const Line line = lines_[i];
        const uint64_t dayNo = line >> kDayNoShift;
        out[kDayNo.at] = static_cast<char>('0' + dayNo / 100);
        PutPair(out + kDayNo.at + 1, static_cast<uint32_t>(dayNo % 100));
        out[kDayMark.at] = (line >> kMarkShift) & 1 ? kDayMarkNewDay : ' ';
        PutPair(out + kHour.at, static_cast<uint32_t>((line >> kHourShift) & kTimeMask));
        PutPair(out + kMinute.at, static_cast<uint32_t>((line >> kMinuteShift) & kTimeMask));
        out[kMinute.at + kMinute.size] = '=';
        PutSixDigits(out + kLevel.at, static_cast<uint32_t>((line >> kLevelShift) & kLevelMask));
        out[kKind.at] = kKinds[(line >> kKindShift) & 3];
        std::memcpy(out + kDate.at, dates_[line & kDateMask].text.data(), kDate.size);
    }
    // The fields of line `i`, as the accessors of the text give them.
    int DayNo(size_t i) const { return static_cast<int>(lines_[i] >> kDayNoShift); }
    long Level(size_t i) const {
        return static_cast<long>((lines_[i] >> kLevelShift) & kLevelMask);
    }
    char Kind(size_t i) const { return kKinds[(lines_[i] >> kKindShift) & 3]; }
    // The month of its date (columns 20-21), as LineMonth reads it.
    int Month(size_t i) const { return dates_[Date(i)].month; }
    // The DateNumber of its date: lines of equal numbers have equal dates.
    uint32_t Date(size_t i) const {
        return static_cast<uint32_t>((lines_[i] >> kDateShift) & kDateMask);
    }
    void SetDayMark(size_t i, char mark) {
        const Line bit = Line{1} << kMarkShift;
        const Line marked = mark == kDayMarkNewDay ? lines_[i] | bit : lines_[i] & ~bit;
        if (marked != lines_[i]) lines_[i] = marked;  // most lines keep the blank they have
    }

  private:
    // From the highest bit: day number (10 bits), day mark (1), hour (7), minute (7), level
    // (20) and kind (2) in the order of the text, so that lines of one date sort as their
    // upper bits; then the date number (17).
    using Line = uint64_t;
    static constexpr int kDateShift = 0;
    static constexpr uint64_t kDateMask = (1u << 17) - 1;
    static constexpr int kKindShift = 17;
    static constexpr int kLevelShift = 19;
    static constexpr uint64_t kLevelMask = (1u << 20) - 1;
    static constexpr int kMinuteShift = 39;
    static constexpr uint64_t kTimeMask = (1u << 7) - 1;
    static constexpr int kHourShift = 46;
    static constexpr int kMarkShift = 53;
    static constexpr int kDayNoShift = 54;
    static constexpr char kKinds[4] = {kKindOrdinary, kKindMinimum, kKindMaximum, '?'};

    struct DateEntry {
        std::array<char, 10> text;
        int month;
    };

    static Line Pack(int dayNo, int hour, int minute, long level, char kind, uint32_t date) {
        const uint64_t kindCode = kind == kKindMaximum ? 2 : kind == kKindMinimum ? 1 : 0;
        return static_cast<uint64_t>(std::clamp(dayNo, 0, 999)) << kDayNoShift |
               static_cast<uint64_t>(std::clamp(hour, 0, 99)) << kHourShift |
               static_cast<uint64_t>(std::clamp(minute, 0, 99)) << kMinuteShift |
               static_cast<uint64_t>(std::clamp(level, 0L, 999999L)) << kLevelShift |
               kindCode << kKindShift | static_cast<uint64_t>(date) << kDateShift;
    }
    // Text order: the upper bits, then the dates' texts.
    bool Less(Line a, Line b) const {
        if ((a >> kKindShift) != (b >> kKindShift)) return (a >> kKindShift) < (b >> kKindShift);
        return DateLess(a, b);
    }
    bool DateLess(Line a, Line b) const;

    std::vector<Line> lines_;
    std::vector<DateEntry> dates_;
    std::map<std::array<char, 10>, uint32_t> numbers_;
    bool inOrder_ = true;
};

}  // namespace kovu3
