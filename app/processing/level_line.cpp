/*
 * Gives a level line's date and time as text and keeps the packed series. Dates get numbers in the
 * order they are first seen, and lines are placed or sorted by their upper bits first and their
 * date texts last.
 */
#include "processing/level_line.h"

#include <stdexcept>

namespace kovu3 {
std::string LineDateTime(std::string_view line) {
    return std::string(LineDate(line)) + " " + std::string(LineHourText(line)) + ":" +
           std::string(LineMinuteText(line));
}

uint32_t LevelSeries::DateNumber(std::string_view date) {
    std::array<char, 10> text;
    level_line_detail::PutText<10>(text.data(), date);
    // A new date takes the next number, dates_.size(): the first date gets 0, the second 1; a date
    // seen before keeps its own.
    auto [found, added] = numbers_.try_emplace(text, static_cast<uint32_t>(dates_.size()));
    if (added) {
        // Numbers must fit 17 bits, so with 131,072 dates already kept the new one is removed from
        // the map again before the throw.
        if (dates_.size() > kDateMask) {
            numbers_.erase(found);
            throw std::length_error("a level series takes no more than 131072 dates");
        }
        const int month = static_cast<int>(FieldNumber(
            std::string_view(text.data(), text.size())
                .substr(level_line::kMonth.at - level_line::kDate.at, level_line::kMonth.size)));
        dates_.push_back({text, month});
    }
    return found->second;
}

bool LevelSeries::DateLess(Line a, Line b) const {
    const std::array<char, 10>& x = dates_[a & kDateMask].text;
    const std::array<char, 10>& y = dates_[b & kDateMask].text;
    return std::memcmp(x.data(), y.data(), x.size()) < 0;
}

void LevelSeries::Insert(int dayNo, int hour, int minute, long level, char kind, uint32_t date) {
    const Line line = Pack(dayNo, hour, minute, level, kind, date);
    lines_.insert(std::upper_bound(lines_.begin(), lines_.end(), line,
                                   [this](Line x, Line y) { return Less(x, y); }),
                  line);
}

void LevelSeries::Sort() {
    std::sort(lines_.begin(), lines_.end(), [this](Line x, Line y) { return Less(x, y); });
    inOrder_ = true;
}

}  // namespace kovu3
