#include "reports/cell_value.h"

#include <charconv>
#include <cmath>

namespace kovu3 {

std::optional<double> CellValue::Number() const {
    if (kind != CellKind::Number) return std::nullopt;
    return number;
}

std::string FormatSheetNumber(double value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Not the whole-number reader of the shell: sheet numbers carry decimals and exponents.
std::optional<double> ParseSheetNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    // from_chars also reads "inf", "nan" and hexadecimal forms; a sheet number is none of these.
    for (char c : text) {
        bool allowed =
            (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!allowed) return std::nullopt;
    }
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace kovu3
