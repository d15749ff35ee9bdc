#pragma once
// Walking the data area of a decoded raw logger file, reading by reading, without copying:
// the readings of each day on the record-interval grid, and after each 24:00 reading the
// day's logged maximum and minimum. A year at one reading a minute is 525,600 steps, so a
// step is a few digit conversions and nothing else.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "rawfile/bcd.h"
#include "rawfile/raw_format.h"
#include "rawfile/setup_parameters.h"

namespace kovu3 {

struct RawFileResult;

enum class RawReadingKind { Ordinary, DayMaximum, DayMinimum };

struct RawReading {
    RawReadingKind kind = RawReadingKind::Ordinary;
    int dayOffset = 0;    // days after FirstRecordDate (its day number is FirstDayNo + this)
    int minuteOfDay = 0;  // ordinary: 0 to 1440, 1440 the reading that closes the day;
                          // extremes: the logged hour * 60 + minute
    int hour = 0;         // ordinary: 24 for the closing reading; extremes: as logged (BCD)
    int minute = 0;
    int value = 0;        // the 16-bit sensor value
    int level = 0;        // whole centimetres (the integer part of value * unit factor)
    size_t position = 0;  // 0-based offset of the reading's first character in the file
};

class RawReadingWalker final {
  public:
    // `image` is the whole file; the walk runs from DataStart to DataEnd on the time base.
    RawReadingWalker(std::string_view image, const SetupParameters& setup,
                     const RawTimeBase& timeBase);
    // The walker of a ReadRawFile result (its image must be held by the result).
    explicit RawReadingWalker(const RawFileResult& result);

    // The next reading; false at the end of the data. Inline: it is called for every
    // reading of a year.
    bool Next(RawReading& reading) {
        if (dayRecordHalf_ >= 0 || position_ + raw::kReadingLength > end_)
            return NextAtDayEnd(reading);
        clock_ += interval_;
        reading.kind = RawReadingKind::Ordinary;
        reading.dayOffset = day_;
        reading.minuteOfDay = clock_;
        reading.hour = clock_ / 60;
        reading.minute = clock_ % 60;
        reading.value = Value(position_);
        reading.level = LevelCentimetres(reading.value, unitCode_);
        reading.position = position_;
        position_ += raw::kReadingLength;
        if (clock_ >= raw::kMinutesPerDay) dayRecordHalf_ = 0;
        return true;
    }

    // The ordinary readings that follow in the day being walked before its closing 24:00
    // reading and lie whole in the data, for a caller that takes them at once: the clock
    // and position of the first (the others follow one interval and six characters apart)
    // and their number. Skip moves past them, so that Next goes on with the closing reading.
    struct Readings {
        int firstMinute = 0;
        size_t firstPosition = 0;
        int count = 0;
    };
    Readings RestOfDay() const {
        if (dayRecordHalf_ >= 0 || clock_ >= raw::kMinutesPerDay || position_ >= end_) return {};
        const int beforeClosing = (raw::kMinutesPerDay - clock_) / interval_ - 1;
        const size_t whole = (end_ - position_) / raw::kReadingLength;
        return {clock_ + interval_, position_,
                static_cast<int>(std::min(static_cast<size_t>(beforeClosing), whole))};
    }
    void Skip(const Readings& readings) {
        position_ += raw::kReadingLength * static_cast<size_t>(readings.count);
        clock_ += interval_ * readings.count;
    }
    int Interval() const { return interval_; }
    // The level of the reading at `position`, as Next gives it.
    int LevelAt(size_t position) const { return LevelCentimetres(Value(position), unitCode_); }

    // The next character to be read (the progress of the walk).
    size_t Position() const { return position_; }
    // True when the data ended inside a reading or a day record; the piece is not read.
    bool EndedInsideRecord() const { return endedInside_; }

  private:
    // Next at a day record or at the end of the data.
    bool NextAtDayEnd(RawReading& reading);
    bool ReadDayRecordHalf(RawReading& reading);
    // The 16-bit value of the six characters at `at`: at once when they are six digits, as
    // they nearly always are, else by the field rules.
    int Value(size_t at) const {
        const char* six = image_.data() + at;
        if constexpr (std::endian::native == std::endian::little) {
            // The six characters as the bytes of one number, tested and added up together.
            uint32_t first = 0;
            uint16_t last = 0;
            std::memcpy(&first, six, 4);
            std::memcpy(&last, six + 4, 2);
            const uint64_t text = first | uint64_t{last} << 32;
            constexpr uint64_t kHighNibbles = 0xF0F0F0F0F0F0;
            constexpr uint64_t kZeros = 0x303030303030;
            // Every byte a digit: its high nibble 3, and its low one still so after adding 6.
            if ((((text & kHighNibbles) ^ kZeros) |
                 (((text + 0x060606060606) & kHighNibbles) ^ kZeros)) == 0) {
                const uint64_t d = text - kZeros;         // byte i: the value of digit i
                const uint64_t tens = d * 10 + (d >> 8);  // byte i: 10 * digit i + digit i + 1
                const auto high = static_cast<int>((tens & 0xFF) * 10 + ((d >> 16) & 0xFF));
                const auto low = static_cast<int>(((tens >> 24) & 0xFF) * 10 + (d >> 40));
                return high * 256 + low;
            }
            return ReadingValue(std::string_view(six, raw::kReadingLength));
        }
        const auto* c = reinterpret_cast<const unsigned char*>(six);
        unsigned d[6];
        bool digits = true;
        for (int i = 0; i < 6; ++i) {
            d[i] = c[i] - unsigned{'0'};
            digits &= d[i] < 10;
        }
        if (!digits) return ReadingValue(std::string_view(six, raw::kReadingLength));
        return static_cast<int>((d[0] * 100 + d[1] * 10 + d[2]) * 256 + d[3] * 100 + d[4] * 10 +
                                d[5]);
    }

    std::string_view image_;
    size_t position_ = 0;
    size_t end_ = 0;
    int interval_ = 0;
    int unitCode_ = 0;
    int clock_ = 0;
    int day_ = 0;
    int dayRecordHalf_ = -1;  // 0 or 1 while handing out a day record's maximum and minimum
    bool endedInside_ = false;
};

}  // namespace kovu3
