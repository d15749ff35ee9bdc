#include "processing/level_line.h"

#include <algorithm>

namespace kovu3 {
namespace {

void PutDigits(char* out, size_t width, long value) {
    for (size_t i = width; i-- > 0;) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

void PutText(char* out, size_t width, std::string_view text) {
    std::fill(out, out + width, ' ');
    std::copy_n(text.data(), std::min(width, text.size()), out);
}

}  // namespace

LevelLineText MakeLevelLine(int dayNo, int hour, int minute, std::string_view level, char kind,
                            std::string_view date) {
    using namespace level_line;
    LevelLineText line;
    PutDigits(&line[kDayNo.at], kDayNo.size, std::clamp(dayNo, 0, 999));
    line[kDayMark.at] = ' ';
    PutDigits(&line[kHour.at], kHour.size, std::clamp(hour, 0, 99));
    PutDigits(&line[kMinute.at], kMinute.size, std::clamp(minute, 0, 99));
    line[kMinute.at + kMinute.size] = '=';
    PutText(&line[kLevel.at], kLevel.size, level);
    line[kKind.at] = kind;
    PutText(&line[kDate.at], kDate.size, date);
    return line;
}

// Not the whole-number readers of the shell: a fixed field's number is its leading digits, with
// no blank or sign passed over, whatever follows them in the field.
long FieldNumber(std::string_view field) {
    long value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string LineDateTime(std::string_view line) {
    return std::string(LineDate(line)) + " " + std::string(LineHourText(line)) + ":" +
           std::string(LineMinuteText(line));
}

}  // namespace kovu3
