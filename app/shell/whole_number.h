#pragma once
// Whole numbers typed by the operator, given on a command line or stored in the system's
// files. Two readings: the strict one refuses anything but a whole number, the lenient one
// takes the number a text starts with, as stored option values are read.

#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>
#include <system_error>

#include "shell/file_io.h"

namespace kovu3 {

// Whether blanks and tabs may stand around a whole number. Command words and fixed fields
// refuse them.
enum class WholeNumberBlanks { Trimmed, Refused };

// The number `text` spells: an optional "-" and digits, nothing else, within the range of
// Number. nullopt for anything else: "", "12x", "1.5", "+5", "- 5", a number out of range.
template <std::integral Number = long>
[[nodiscard]] std::optional<Number> ParseWholeNumber(
    std::string_view text, WholeNumberBlanks blanks = WholeNumberBlanks::Trimmed) {
    if (blanks == WholeNumberBlanks::Trimmed) text = TrimBlanks(text);
    if (text.empty()) return std::nullopt;
    Number value{};
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(text.data(), last, value);
    if (error != std::errc() || end != last) return std::nullopt;
    return value;
}

// The leading number of a text as the original's Val() reads it (0 when there is none):
// blanks, an optional sign, then the digits that follow, at most 18. "12x" reads as 12.
long LeadingNumber(std::string_view text);

}  // namespace kovu3
