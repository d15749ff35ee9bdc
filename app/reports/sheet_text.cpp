/*
 * Converts texts between UTF-8 and the form cells keep them in, where a character a cell cannot
 * hold is written as the escape _xHHHH_ of its UTF-16 unit. EncodeSheetText decodes the input code
 * point by code point with DecodeUtf8At, escapes what must be escaped with AppendEscape,
 * re-encodes the rest with AppendUtf8, and stops at kMaxCellTextLength UTF-16 units.
 * DecodeSheetText finds escapes with IsEscapeAt, reads them with EscapedUnit, joins surrogate
 * pairs and writes UTF-8.
 */
#include "reports/sheet_text.h"

#include <cstdint>
#include <cstdio>

namespace kovu3 {
namespace {

// Example: 0xE9 is below 0x800, so it becomes the two bytes 0xC3 (0xC0 | 3) and 0xA9 (0x80 |
// 0x29).
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The code point starting at text[i] and its length in bytes; length 0 for broken UTF-8.
struct CodePoint {
    uint32_t code = 0;
    size_t length = 0;
};

CodePoint DecodeUtf8At(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) return {lead, 1};
    // Leads 0xC0 and 0xC1 could only start overlong two-byte forms and get length 0, as do
    // continuation bytes 0x80 to 0xBF. Leads above 0xF4 fall into the three-byte branch here and
    // are refused by the next line.
    size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || i + length > text.size() || lead > 0xF4) return {};
    // The lead keeps only its payload bits: 0x1F for two bytes, 0x0F for three and 0x07 for four.
    uint32_t code = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return {};
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, values above 0x10FFFF and surrogate halves are refused as broken UTF-8.
    bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    return {code, length};
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// True when text[i] starts an escape "_xHHHH_".
bool IsEscapeAt(std::string_view text, size_t i) {
    if (i + 7 > text.size() || text[i] != '_' || text[i + 1] != 'x' || text[i + 6] != '_') {
        return false;
    }
    for (size_t k = 2; k < 6; ++k) {
        if (!IsHexDigit(text[i + k])) return false;
    }
    return true;
}

// The UTF-16 unit of the escape at text[i].
uint32_t EscapedUnit(std::string_view text, size_t i) {
    uint32_t unit = 0;
    for (size_t k = 2; k < 6; ++k) {
        char c = text[i + k];
        // (c | 0x20) lowers an upper-case hex letter, so "_x00aF_" and "_x00AF_" give the same
        // unit.
        unit = unit * 16 + static_cast<uint32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return unit;
}

void AppendEscape(std::string& out, uint32_t code) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "_x%04X_", static_cast<unsigned>(code));
    out += buffer;
}

}  // namespace

std::string EncodeSheetText(std::string_view utf8) {
    // Plain ASCII without underscores (the dates, times and numbers of the tables) stays as
    // it is.
    bool plain = utf8.size() <= kMaxCellTextLength;
    for (size_t i = 0; plain && i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        plain = c >= 0x20 && c < 0x80 && c != '_';
    }
    if (plain) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    // Counted in UTF-16 units, so a code point from 0x10000 on counts as two.
    size_t units = 0;
    for (size_t i = 0; i < utf8.size();) {
        CodePoint point = DecodeUtf8At(utf8, i);
        if (point.length == 0) point = {0xFFFD, 1};  // one broken byte, one replacement
        units += point.code >= 0x10000 ? 2 : 1;
        if (units > kMaxCellTextLength) break;
        // An underscore that would read back as an escape is itself escaped as _x005F_, so
        // DecodeSheetText gives back the literal text.
        if (point.code == '_' && IsEscapeAt(utf8, i)) {
            AppendEscape(out, '_');
        } else if ((point.code < 0x20 && point.code != '\t' && point.code != '\n') ||
                   point.code == 0xFFFE || point.code == 0xFFFF) {
            // Control characters other than tab and line feed (carriage return included), and the
            // noncharacters 0xFFFE and 0xFFFF, go in as escapes.
            AppendEscape(out, point.code);
        } else {
            AppendUtf8(out, point.code);
        }
        i += point.length == 0 ? 1 : point.length;
    }
    return out;
}

std::string DecodeSheetText(std::string_view stored) {
    // Without "_x" there can be no escape, so the text is returned unchanged.
    if (stored.find("_x") == std::string_view::npos) return std::string(stored);
    std::string out;
    out.reserve(stored.size());
    for (size_t i = 0; i < stored.size();) {
        if (IsEscapeAt(stored, i)) {
            uint32_t code = EscapedUnit(stored, i);
            i += 7;
            // A high surrogate followed by a low one is joined: _xD83D__xDE00_ gives 0x10000 +
            // (0x3D << 10) + 0x200 = 0x1F600.
            if (code >= 0xD800 && code <= 0xDBFF && IsEscapeAt(stored, i) &&
                EscapedUnit(stored, i) >= 0xDC00 && EscapedUnit(stored, i) <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (EscapedUnit(stored, i) - 0xDC00);
                i += 7;
            } else if (code >= 0xD800 && code <= 0xDFFF) {
                code = 0xFFFD;  // half of a pair cannot stand alone in UTF-8
            }
            AppendUtf8(out, code);
        } else {
            out += stored[i++];
        }
    }
    return out;
}

}  // namespace kovu3
