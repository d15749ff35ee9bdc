/*
 * Splits the special-files list into fields and sums the record-interval shifts it gives for one
 * raw file. ShiftListFields turns the CP1254 image into UTF-8 fields, and ShiftForFile walks them
 * as name and number pairs. ReadSpecialFileShift finds the list in the data folder, ignoring case,
 * and returns an empty entry when the list is absent or unreadable.
 */
#include "rawfile/shift_list.h"

#include <algorithm>

#include "shell/file_io.h"
#include "shell/text_codec.h"
#include "shell/whole_number.h"

namespace kovu3 {
namespace {

constexpr long kLimit = 1'000'000'000'000L;

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace

std::vector<std::string> ShiftListFields(std::string_view bytes) {
    std::string text = Cp1254ToUtf8(bytes);
    std::vector<std::string> fields;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        // A line end only separates, so "a,\n" yields just "a", while "a,,b" yields an empty
        // middle field.
        if (i < text.size() && IsLineEnd(text[i])) {  // a line end after a field or a blank line
            ++i;
            continue;
        }
        if (i >= text.size()) break;
        std::string field;
        if (text[i] == '"') {
            // There are no escaped quotes: the field ends at the next quote, or at the end of the
            // text when no quote closes it.
            size_t close = text.find('"', i + 1);
            if (close == std::string::npos) close = text.size();
            field = text.substr(i + 1, close - i - 1);
            i = close + 1;
            // Whatever follows the closing quote up to the separator is not part of the field.
            while (i < text.size() && text[i] != ',' && !IsLineEnd(text[i])) ++i;
        } else {
            size_t end = i;
            while (end < text.size() && text[end] != ',' && !IsLineEnd(text[end])) ++end;
            // Only unquoted fields are trimmed; blanks inside quotes are kept.
            field = std::string(TrimBlanks(std::string_view(text).substr(i, end - i)));
            i = end;
        }
        fields.push_back(std::move(field));
        if (i < text.size() && text[i] == ',') ++i;
    }
    return fields;
}

ShiftListEntry ShiftForFile(std::string_view bytes, std::string_view fileName) {
    std::vector<std::string> fields = ShiftListFields(bytes);
    ShiftListEntry shift;
    // Fields are paired from the start, so a name always sits at an even index and a last odd
    // field is ignored. The sum is clamped after each addition, so it stays within ±kLimit.
    for (size_t i = 0; i + 1 < fields.size(); i += 2) {
        if (fields[i] != fileName) continue;
        // Kept far below overflow; any shift beyond a few days is refused by the decoder.
        shift.intervals =
            std::clamp(shift.intervals + LeadingNumber(fields[i + 1]), -kLimit, kLimit);
        ++shift.pairs;
    }
    return shift;
}

ShiftListEntry ReadSpecialFileShift(const std::filesystem::path& dataFolder,
                                    std::string_view fileName) {
    auto path = FindIgnoringCase(dataFolder, kSpecialFilesName);
    if (!path) return {};
    auto bytes = ReadWholeFile(*path);
    if (!bytes) return {};
    return ShiftForFile(*bytes, fileName);
}

}  // namespace kovu3
