/*
 * The lenient reading, as stored option values are read.
 */
#include "shell/whole_number.h"

namespace kovu3 {

long LeadingNumber(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = !text.empty() && text.front() == '-';
    if (negative || (!text.empty() && text.front() == '+')) text.remove_prefix(1);
    long value = 0;
    // Stopping at 18 digits keeps value below 10^18, within a 64-bit long; "  -7kg" reads as -7.
    for (size_t i = 0; i < text.size() && i < 18 && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

}  // namespace kovu3
