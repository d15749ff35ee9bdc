/*
 * Checks the two number readers. ParseWholeNumber accepts only a whole text of an optional minus
 * and ASCII digits that fits the target type, with blanks around it allowed unless Refused.
 * LeadingNumber reads as much of a number as a text begins with and never fails.
 */
#include "shell/whole_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>

namespace kovu3 {
namespace {

// One text with its expected result under the default blank handling and under
// WholeNumberBlanks::Refused. A nullopt means the text is refused.
struct WholeCase {
    const char* text;
    std::optional<long> trimmed;  // blanks around the number passed over
    std::optional<long> bare;     // blanks refused
};

TEST(ParseWholeNumber, AcceptedAndRefusedTexts) {
    // A plus sign, inner blanks, decimal points, exponents and hex are all refused. The largest
    // long passes, and one past either end of its range is refused.
    const WholeCase cases[] = {
        {"0", 0, 0},
        {"123", 123, 123},
        {"007", 7, 7},
        {"-45", -45, -45},
        {"-0", 0, 0},
        {" 12", 12, std::nullopt},
        {"12 ", 12, std::nullopt},
        {"\t-3\t ", -3, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"   ", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"+5", std::nullopt, std::nullopt},
        {" +5", std::nullopt, std::nullopt},
        {"--5", std::nullopt, std::nullopt},
        {"- 5", std::nullopt, std::nullopt},
        {"1 2", std::nullopt, std::nullopt},
        {"12x", std::nullopt, std::nullopt},
        {"x12", std::nullopt, std::nullopt},
        {"1.5", std::nullopt, std::nullopt},
        {"1,5", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
        {"0x1F", std::nullopt, std::nullopt},
        {"٣", std::nullopt, std::nullopt},  // digits of other scripts are no digits here
        {"9223372036854775807", 9223372036854775807L, 9223372036854775807L},
        {"9223372036854775808", std::nullopt, std::nullopt},
        {"-9223372036854775809", std::nullopt, std::nullopt},
        {"99999999999999999999999", std::nullopt, std::nullopt},
    };
    for (const WholeCase& c : cases) {
        EXPECT_EQ(ParseWholeNumber(c.text), c.trimmed) << '"' << c.text << '"';
        EXPECT_EQ(ParseWholeNumber(c.text, WholeNumberBlanks::Refused), c.bare)
            << '"' << c.text << '"';
    }
}

TEST(ParseWholeNumber, RangeOfTheNumberType) {
    // The template argument picks the type whose range is checked: 2147483648 fails for int, and
    // 32768 fails for int16_t.
    EXPECT_EQ(ParseWholeNumber<int>("2147483647"), 2147483647);
    EXPECT_EQ(ParseWholeNumber<int>("-2147483648"), -2147483647 - 1);
    EXPECT_EQ(ParseWholeNumber<int>("2147483648"), std::nullopt);
    EXPECT_EQ(ParseWholeNumber<int>("-2147483649"), std::nullopt);
    EXPECT_EQ(ParseWholeNumber<std::int16_t>("32767"), 32767);
    EXPECT_EQ(ParseWholeNumber<std::int16_t>("32768"), std::nullopt);
    EXPECT_EQ(ParseWholeNumber<unsigned>("4294967295"), 4294967295u);
    EXPECT_EQ(ParseWholeNumber<unsigned>("-1"), std::nullopt);  // no sign for an unsigned type
    // Blanks around the smallest long long are passed over by default.
    EXPECT_EQ(ParseWholeNumber<long long>(" -9223372036854775808 "),
              std::numeric_limits<long long>::min());
}

TEST(LeadingNumber, ReadsTheNumberATextStartsWith) {
    // Leading blanks and a plus are accepted, reading stops at the first non-digit, and a text
    // with no digits gives 0.
    const std::pair<const char*, long> cases[] = {
        {"3", 3},
        {" 12 ", 12},
        {"12x", 12},
        {"12 34", 12},
        {"+7", 7},
        {"-7abc", -7},
        {"\t-0012", -12},
        {"", 0},
        {"x12", 0},
        {"-", 0},
        {"1.9", 1},
        {"123456789012345678", 123456789012345678L},
        {"1234567890123456789", 123456789012345678L},  // digits after the 18th are not read
    };
    // Since at most 18 digits are read, the result never exceeds 999999999999999999 and always
    // fits a 64-bit long.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(LeadingNumber(text), expected) << '"' << text << '"';
}

}  // namespace
}  // namespace kovu3
