/*
 * Builds raw logger images in memory for tests: a 28-character header, a block of three-character
 * parameter fields, then data text appended in order. The constructor sets every parameter to
 * "000", marks the five time-stamp entries empty and, for 161 or more parameters, writes a default
 * station, setup, sampling and level. The fluent setters overwrite single fields through
 * Parameter. Positions depend on family_, which is 2 for 161 or 164 parameters and 1 otherwise.
 * Bytes works on a copy and can be called at any point and more than once.
 */
#include "rawfile/raw_image_builder.h"

#include <cstdio>
#include <stdexcept>

namespace kovu3::test {
namespace {

// Bytes skips its pointer fill only on this value; a non-negative pointer_ is used as given, and
// any other negative value makes Bytes count the data's three-character fields.
constexpr long kPointerAsWritten = -2;  // the test wrote parameters 97 to 99 itself

}  // namespace

// The folder path is stored with a trailing "/". The language text must be known, since its result
// is taken with value(). The same choice then sets the calendar and the texts.
ProgramSettings SettingsFor(const std::filesystem::path& dataFolder, std::string_view language) {
    ProgramSettings settings;
    settings.DataDirectory = dataFolder.string() + "/";
    const Language chosen = LanguageFromText(language).value();
    settings.SetLanguage(chosen);
    ApplyCalendar(settings.calendar, chosen);
    ApplyLanguage(settings.texts, chosen);
    return settings;
}

// Zero-pads to at least three digits, for example 7 -> "007"; values above 999 give more than
// three characters.
std::string Three(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", value);
    return text;
}

// Tens go to the high nibble and units to the low one, and the byte is written in decimal: 23 ->
// 2*16+3 = 35 -> "035".
std::string Bcd(int value) {
    return Three(value / 10 * 16 + value % 10);
}

// The header has "VER4" at 0-3, the block count at 4-6, the parameter count at 7-9, the unit at
// 10-12 and a time field at 13-27. Parameter n therefore starts at 28 + 3*(n-1), and for 163
// parameters the data starts at 517. A negative count gives an empty block.
RawImageBuilder::RawImageBuilder(int parameterCount)
    : header_("VER4000" + Three(parameterCount) + "001" + std::string(15, '0')),
      block_(static_cast<size_t>(parameterCount > 0 ? parameterCount : 0), "000"),
      family_(parameterCount == 161 || parameterCount == 164 ? 2 : 1) {
    // Empty time-stamp slots unless a test fills them.
    for (int entry = 1; entry <= 5; ++entry) {
        // Sets the first field of each six-parameter entry to 255. For family 1 these are
        // parameters 28..52 and 58..82; for family 2 they are 61..85. The count checks keep every
        // index inside the block.
        if (family_ == 1 && parameterCount >= 88) {
            block_[27 + 6 * (entry - 1)] = "255";
            block_[57 + 6 * (entry - 1)] = "255";
        } else if (family_ == 2 && parameterCount >= 91) {
            block_[60 + 6 * (entry - 1)] = "255";
        }
    }
    // These defaults go through the family-aware setters, which works because family_ is already
    // set in the member list. A test's later calls overwrite them.
    if (parameterCount >= 161) {
        Station(123, 45678);
        Setup(5, 10, 1, 10, 7);
        Sampling(2, 5);
        Level(500);
    }
}

// Only the first four characters of marker are used; a shorter marker shortens the header and
// shifts every later field.
RawImageBuilder& RawImageBuilder::Version(std::string_view marker) {
    header_.replace(0, 4, std::string(marker).substr(0, 4));
    return *this;
}

RawImageBuilder& RawImageBuilder::BlockCount(int count) {
    header_.replace(4, 3, Three(count));
    return *this;
}

RawImageBuilder& RawImageBuilder::Unit(std::string_view code) {
    header_.replace(10, 3, std::string(code));
    return *this;
}

// The five fields are written as plain decimal, not BCD, in the order hour, minute, day, month,
// year.
RawImageBuilder& RawImageBuilder::HeaderFirst(int hour, int minute, int day, int month,
                                              int yearField) {
    header_.replace(13, 15,
                    Three(hour) + Three(minute) + Three(day) + Three(month) + Three(yearField));
    return *this;
}

// On a family-2 image, writing any of parameters 97 to 99 makes Bytes keep them as written. Any n
// outside 1..block size is ignored without error.
RawImageBuilder& RawImageBuilder::Parameter(int n, std::string_view three) {
    if (family_ == 2 && n >= 97 && n <= 99) pointer_ = kPointerAsWritten;
    if (n >= 1 && static_cast<size_t>(n) <= block_.size()) block_[n - 1] = std::string(three);
    return *this;
}

// Family 1 uses parameters 5, 6, 7, 9 and 10; family 2 uses 8, 9, 10, 12 and 13. The parameter
// between day and hour is left untouched.
RawImageBuilder& RawImageBuilder::Setup(int yearField, int month, int day, int hour, int minute) {
    const bool stopped = family_ == 2;
    Parameter(stopped ? 8 : 5, Bcd(yearField));
    Parameter(stopped ? 9 : 6, Bcd(month));
    Parameter(stopped ? 10 : 7, Bcd(day));
    Parameter(stopped ? 12 : 9, Bcd(hour));
    return Parameter(stopped ? 13 : 10, Bcd(minute));
}

// The number is split into a low byte and a high byte: 45678 gives "110" at 14 and "178" at 15 for
// family 1. Family 2 moves all three fields up by three.
RawImageBuilder& RawImageBuilder::Station(int prefix, int number) {
    const int shift = family_ == 2 ? 3 : 0;
    Parameter(13 + shift, Three(prefix));
    Parameter(14 + shift, Three(number % 256));
    return Parameter(15 + shift, Three(number / 256));
}

RawImageBuilder& RawImageBuilder::Level(int sensorUnits) {
    const int shift = family_ == 2 ? 3 : 0;
    Parameter(16 + shift, Three(sensorUnits % 256));
    return Parameter(17 + shift, Three(sensorUnits / 256));
}

RawImageBuilder& RawImageBuilder::Sampling(int samples, int minutesBetween) {
    const int shift = family_ == 2 ? 3 : 0;
    Parameter(18 + shift, Three(samples));
    return Parameter(19 + shift, Three(minutesBetween));
}

// The type always goes in the last parameter; with an empty block n is 0 and nothing is written.
RawImageBuilder& RawImageBuilder::LoggerType(int value) {
    return Parameter(static_cast<int>(block_.size()), Bcd(value));
}

// Entries start at 28, 34, ... for both families, holding year, month and day, then hour and
// minute after a skipped field at base+3.
RawImageBuilder& RawImageBuilder::RingStamp(int entry, int yearField, int month, int day, int hour,
                                            int minute) {
    const int base = 28 + 6 * (entry - 1);
    Parameter(base, Bcd(yearField)).Parameter(base + 1, Bcd(month)).Parameter(base + 2, Bcd(day));
    return Parameter(base + 4, Bcd(hour)).Parameter(base + 5, Bcd(minute));
}

// Entries start at 58 or, for family 2, at 61. They hold day, month and year first, the reverse of
// RingStamp.
RawImageBuilder& RawImageBuilder::LastRecordStamp(int entry, int day, int month, int yearField,
                                                  int hour, int minute) {
    const int base = (family_ == 2 ? 61 : 58) + 6 * (entry - 1);
    Parameter(base, Bcd(day)).Parameter(base + 1, Bcd(month)).Parameter(base + 2, Bcd(yearField));
    return Parameter(base + 4, Bcd(hour)).Parameter(base + 5, Bcd(minute));
}

// Counts three-character fields, so five readings are 10.
RawImageBuilder& RawImageBuilder::Pointer(long loggerBytes) {
    pointer_ = loggerBytes;
    return *this;
}

// High field, then low field: 617 gives "002" and "105". The %1000 keeps the high field to three
// digits.
RawImageBuilder& RawImageBuilder::Reading(int value) {
    data_ += Three(value / 256 % 1000) + Three(value % 256);
    return *this;
}

// The record is 24 characters long, with the minimum starting 12 characters in.
RawImageBuilder& RawImageBuilder::DayRecord(int maximum, int maxHour, int maxMinute, int minimum,
                                            int minHour, int minMinute) {
    Reading(maximum);
    data_ += Bcd(maxHour) + Bcd(maxMinute);
    Reading(minimum);
    data_ += Bcd(minHour) + Bcd(minMinute);
    return *this;
}

// A day record follows the reading whose clock is exactly 1440, and then the clock restarts at 0.
// From 620 in 10-minute steps, reading 82 lands on 1440 and reading 83 is at minute 10. A start
// that never hits 1440 exactly writes no day records.
RawImageBuilder& RawImageBuilder::Walk(int firstMinute, int interval, int count, int level) {
    int clock = firstMinute;
    for (int i = 0; i < count; ++i) {
        Reading(level + i);
        if (clock == 1440) {
            DayRecord(level + i + 50, 13, 5, level, 2, 30);
            clock = 0;
        }
        clock += interval;
    }
    return *this;
}

RawImageBuilder& RawImageBuilder::Raw(std::string_view bytes) {
    data_ += bytes;
    return *this;
}

// Because block_ is copied, later setters are unaffected by this call. For example, 40000 fields
// gives 40000%256 = 64, 40000/256%128 = 28 and 40000/32768%8*2 = 2.
std::string RawImageBuilder::Bytes() const {
    std::vector<std::string> block = block_;
    if (family_ == 2 && block.size() >= 99 && pointer_ != kPointerAsWritten) {
        long bytes = pointer_ >= 0 ? pointer_ : static_cast<long>(data_.size() / 3);
        block[96] = Three(static_cast<int>(bytes % 256));
        block[97] = Three(static_cast<int>(bytes / 256 % 128));
        block[98] = Three(static_cast<int>(bytes / 32768 % 8 * 2));
    }
    std::string image = header_;
    for (const std::string& field : block) image += field;
    return image + data_;
}

}  // namespace kovu3::test
