/*
 * Maps a parameter count to its format family and block layout, maps a unit code to sensor units
 * per centimetre, and writes values as three-character decimal fields into the text of a file.
 * Counts and codes that are not recognised fall back to family 0, the continuous layout and, for
 * storage, 1 unit per cm.
 */
#include "loggersim/raw_file_layout.h"

#include <stdexcept>

namespace kovu3::sim {

int FormatFamily(int parameterCount) {
    if (parameterCount == 163 || parameterCount == 166) return 1;
    if (parameterCount == 161 || parameterCount == 164) return 2;
    return 0;
}

const BlockLayout& LayoutOf(int parameterCount) {
    return FormatFamily(parameterCount) == 2 ? kStoppedLayout : kContinuousLayout;
}

bool HasExtension(int parameterCount) {
    return parameterCount == 164 || parameterCount == 166;
}

int UnitsPerCm(std::string_view unitCode) {
    if (unitCode == "001") return 1;
    if (unitCode == "002") return 10;
    if (unitCode == "003") return 5;
    return 0;
}

int StorageUnitsPerCm(std::string_view unitCode) {
    int units = UnitsPerCm(unitCode);
    return units == 0 ? 1 : units;
}

std::string ThreeDigits(int value) {
    // For example, 7 becomes "007"; anything outside 0 to 999 throws instead of writing a wider
    // field.
    if (value < 0 || value > 999) throw std::out_of_range("a logger field holds 000 to 999");
    return {static_cast<char>('0' + value / 100), static_cast<char>('0' + value / 10 % 10),
            static_cast<char>('0' + value % 10)};
}

int Bcd(int number) {
    // The numbers 0 to 99 give at most 153 (99 → 9 × 16 + 9), which fits a three-character field.
    return number / 10 * 16 + number % 10;
}

int LoggerYear(int year) {
    // For example, 2004 is kept as 4.
    return year - 2000;
}

void PokeField(std::string& file, size_t offset, int value) {
    // The bounds test makes replace overwrite in place only, so a field past the end throws rather
    // than growing the file.
    if (offset + 3 > file.size()) throw std::out_of_range("field beyond the end of the file");
    file.replace(offset, 3, ThreeDigits(value));
}

void PokeParameter(std::string& file, int parameter, int value) {
    PokeField(file, ParameterOffset(parameter), value);
}

}  // namespace kovu3::sim
