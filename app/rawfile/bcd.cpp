/*
 * Out-of-line half of the three-digit field helpers: turning a number back into its stored BCD
 * field, inverting the year rule, and mapping the level sensor's unit codes to texts and factors,
 * with levels written as six digits.
 */
#include "rawfile/bcd.h"

#include <cstdio>

namespace kovu3 {

std::string EncodeBcd(int n) {
    if (n < 0) return {};
    // Tens times 16 plus units: 25 gives 2*16+5 = 37, written "037"; 627 gives 999, while 628
    // gives 1000 and is refused.
    int stored = n / 10 * 16 + n % 10;
    if (stored > 999) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%03d", stored);
    return text;
}

int LoggerYearOf(int year) {
    // Years 2000 to 2100 store 0 to 100, which the year rule reads back as 2000 + y.
    if (year >= 2000 && year <= 2100) return year - 2000;
    // Above 100 the rule adds 762; the field's BCD tops out at 627 (stored 999).
    if (year >= 863 && year <= 762 + 627) return year - 762;
    return -1;
}

int UnitCodeOf(std::string_view field) {
    // A code spelled whole ("001", "  2"); any other field is an unknown unit.
    if (!IsDigitField(field)) return 0;
    const int code = FieldValue(field);
    return code >= 1 && code <= 3 ? code : 0;
}

const char* UnitTextOf(int unitCode) {
    switch (unitCode) {
        case 1:
            return "1cm";
        case 2:
            return "1mm";
        case 3:
            return "2mm";
        default:
            return "";
    }
}

double UnitFactorOf(int unitCode) {
    switch (unitCode) {
        case 1:
            return 1.0;
        case 2:
            return 0.1;
        case 3:
            return 0.2;
        default:
            return 0.0;
    }
}

std::string FormatLevel(int centimetres) {
    char text[16];
    std::snprintf(text, sizeof text, "%06d", centimetres);
    return text;
}

std::string DecodeLevel(std::string_view six, int unitCode) {
    // For example "001044" in millimetres (code 2): 1*256+44 = 300, then 300/10 = 30, shown as
    // "000030".
    return FormatLevel(LevelCentimetres(ReadingValue(six), unitCode));
}

}  // namespace kovu3
