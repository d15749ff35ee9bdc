#pragma once
// The readings log of a conversion: one line per reading taken and three per day record,
// each naming the raw file and the byte position the value came from, so the raw-data page
// can correct it there. Written in large blocks; read back page by page from a line index.

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "processing/level_line.h"

namespace kovu3 {

class WriteBehind;

class ReadingsLogWriter final {
  public:
    // An empty path: a run that keeps no log, whose lines go nowhere.
    explicit ReadingsLogWriter(const std::filesystem::path& path);
    ~ReadingsLogWriter();
    ReadingsLogWriter(const ReadingsLogWriter&) = delete;
    ReadingsLogWriter& operator=(const ReadingsLogWriter&) = delete;

    // "dd/mm/yyyy hh:mm LLLLLL [QQQQ]          #D:<raw file>#B:<position>"; `position` is
    // 1-based. The discharge is empty without a rating curve. `sourcePrefix` is the
    // SourcePrefix of the raw file, made once for all its lines.
    void Reading(std::string_view date, int hour, int minute, std::string_view level,
                 std::string_view discharge, const std::string& sourcePrefix, size_t position);
    // "          #D:<raw file>#B:", what every line of a raw file carries before its position.
    static std::string SourcePrefix(std::string_view rawFile);
    // The lines of one day's readings of one raw file share all but their time, level,
    // discharge and position: StartDay makes that part once, DayReading fills in the rest of
    // each line, which is the line Reading writes. `dischargeWidth` is 0 without a rating
    // curve, else the width of its entries.
    void StartDay(std::string_view date, const std::string& sourcePrefix, size_t dischargeWidth);
    void DayReading(int hour, int minute, std::string_view level, std::string_view discharge,
                    size_t position) {
        if (!dayLineReady_ || level.size() != 6 || discharge.size() != dischargeWidth_ ||
            hour < 0 || hour > 99 || minute < 0 || minute > 99) {
            Reading(dayDate_, hour, minute, level, discharge, daySource_, position);
            return;
        }
        // Inline, a copy of the day's line in whole blocks, then its fields: a year of
        // one-minute readings is half a million lines. The buffer has the room.
        char* out = buffer_ + used_;
        if (dayLineLength_ <= kDayLineRoom / 2)
            std::memcpy(out, dayLine_.data(), kDayLineRoom / 2);
        else
            std::memcpy(out, dayLine_.data(), kDayLineRoom);
        level_line_detail::PutPair(out + timeAt_, static_cast<uint32_t>(hour));
        level_line_detail::PutPair(out + timeAt_ + 3, static_cast<uint32_t>(minute));
        std::memcpy(out + levelAt_, level.data(), 6);
        if (dischargeWidth_ > 0) std::memcpy(out + dischargeAt_, discharge.data(), dischargeWidth_);
        out += dayLineLength_;
        size_t width = 6;
        if (position < kSixDigitPositions)
            level_line_detail::PutSixDigits(out, static_cast<uint32_t>(position));
        else
            width = PutLongPosition(out, position);
        out[width] = '\r';
        out[width + 1] = '\n';
        used_ += dayLineLength_ + width + 2;
        if (used_ >= kFlushSize) Flush();
    }
    // A logged maximum or minimum: label, time, level, marker, raw file, position. `code` 0
    // plain, 1 beyond the ordinary readings, 2 impossible time (three-digit fields).
    void Extreme(bool maximum, int code, std::string_view timeText, std::string_view level,
                 std::string_view rawFile, size_t position);
    void Separator();

    // Flushes and closes; returns an error message naming the file, empty on success.
    [[nodiscard]] std::string Close();
    const std::string& Error() const { return error_; }

  private:
    static constexpr size_t kFlushSize = 1 << 18;
    // Positions of six digits are written as such; PutLongPosition writes a larger one
    // with all its digits and returns their number.
    static constexpr size_t kSixDigitPositions = 1000000;
    static size_t PutLongPosition(char* out, size_t position);
    // Appends bytes to the buffer, writing it out whenever it is full.
    void Put(std::string_view bytes);
    void Flush();

    std::filesystem::path path_;
    int file_ = -1;
    // Lines are made in place in the block; once it is full the writer's thread writes it
    // out while the next is filled.
    std::unique_ptr<WriteBehind> writer_;
    std::string block_;
    char* buffer_ = nullptr;  // block_'s bytes while the log is open
    size_t used_ = 0;
    std::string error_;
    // The day's line up to its position, with the places of the fields DayReading fills.
    static constexpr size_t kDayLineRoom = 128;
    std::array<char, kDayLineRoom> dayLine_{};
    size_t dayLineLength_ = 0;
    size_t timeAt_ = 0;
    size_t levelAt_ = 0;
    size_t dischargeAt_ = 0;
    size_t dischargeWidth_ = 0;
    bool dayLineReady_ = false;  // DayReading can copy it
    // The day's date and source, for the lines that do not fit the prepared one.
    std::string dayDate_;
    std::string daySource_;
};

// The log read back: lines by number without rescanning the file.
class ReadingsLog final {
  public:
    [[nodiscard]] static std::unique_ptr<ReadingsLog> Open(const std::filesystem::path& path,
                                                           std::string& error);

    int LineCount() const { return static_cast<int>(lineStarts_.size()); }
    // Pages of `pageSize` lines; at least one page.
    int PageCount(int pageSize) const;
    // The lines of page `page` (1-based), each cut to 800 characters.
    std::vector<std::string> Page(int page, int pageSize) const;
    std::string Line(int index) const;  // 0-based, without its line end

  private:
    std::string text_;
    std::vector<size_t> lineStarts_;
};

// The text of the 4 discharge characters a rating curve file holds for a level: bytes
// 562 + 5 * level to 565 + 5 * level (1-based), padded with blanks where the file ends.
using RatingCurveText = std::array<char, 4>;
RatingCurveText RatingCurveEntry(std::string_view ratingCurve, long level);

}  // namespace kovu3
