/*
 * Checks the readers of the three-character fields of raw logger files. FieldValue and
 * IsDigitField read blank-padded digits, and DecodeBcd and EncodeBcd convert clock bytes.
 * YearFromLogger and LoggerYearOf map between a logger year field and a calendar year. DecodeLevel
 * joins the two three-character halves of a six-character reading and scales the result by the
 * factor of the unit code.
 */
#include "rawfile/bcd.h"

#include <gtest/gtest.h>

namespace kovu3 {
namespace {

TEST(Bcd, FieldsReadByTheirDigitsAfterLeadingBlanks) {
    const std::pair<const char*, int> cases[] = {
        {"000", 0},
        {"037", 37},
        {"255", 255},
        {"999", 999},
        {"12x", 12},
        {"0A5", 0},
        {"x12", 0},
        {" 12", 12},
        {" 99", 99},
        {"  7", 7},
        {"   ", 0},
        {" 1 ", 1},
        {" -5", 0},
        {"", 0},
        {"7", 7},
        {"1\0"
         "2",
         1},
    };
    // Reading stops at the first non-digit after any leading blanks. So "12x" gives 12, while
    // "0A5", "x12" and " -5" give 0, and an empty field gives 0.
    for (const auto& [field, value] : cases) EXPECT_EQ(FieldValue(field), value) << field;
    EXPECT_TRUE(IsDigitField("037"));
    EXPECT_TRUE(IsDigitField(" 99"));
    EXPECT_TRUE(IsDigitField("  7"));
    EXPECT_FALSE(IsDigitField("   "));
    // A digit field needs exactly three characters with at least one digit, and blanks may only
    // come in front.
    EXPECT_FALSE(IsDigitField("03 "));
    EXPECT_FALSE(IsDigitField("03"));
    // A reading of 99 cm stored blank-padded is 99 cm, not 0.
    EXPECT_EQ(DecodeLevel("000 99", 1), "000099");
    // The halves read as 1 and 4, so the reading is 1 * 256 + 4 = 260.
    EXPECT_EQ(DecodeLevel("  1  4", 1), "000260");
    // Unit codes spelled whole only.
    EXPECT_EQ(UnitCodeOf("001"), 1);
    EXPECT_EQ(UnitCodeOf("  3"), 3);
    EXPECT_EQ(UnitCodeOf("01x"), 0);
    EXPECT_EQ(UnitCodeOf("004"), 0);
}

TEST(Bcd, DecodesAndEncodesClockBytes) {
    const std::pair<const char*, int> cases[] = {
        {"037", 25}, {"000", 0}, {"009", 9}, {"016", 10}, {"089", 59}, {"153", 99}, {"985", 619},
    };
    for (const auto& [field, value] : cases) {
        EXPECT_EQ(DecodeBcd(field), value) << field;
        EXPECT_EQ(EncodeBcd(value), field) << value;
    }
    EXPECT_EQ(EncodeBcd(627), "999");
    // 627 is the largest value these cases show fitting in three characters.
    EXPECT_EQ(EncodeBcd(628), "");  // would need four characters
    EXPECT_EQ(EncodeBcd(-1), "");
}

TEST(Bcd, YearRuleAndItsInverse) {
    const std::pair<int, int> cases[] = {{5, 2005},  {100, 2100}, {101, 863},
                                         {120, 882}, {619, 1381}, {0, 2000}};
    // Fields up to 100 give 2000 plus the field. Larger fields give the field plus 762, so 619 +
    // 762 = 1381 and 101 + 762 = 863.
    for (const auto& [field, year] : cases) {
        EXPECT_EQ(YearFromLogger(field), year) << field;
        EXPECT_EQ(LoggerYearOf(year), field) << year;
    }
    // These years would need a field from the other range (2101 needs 101, 862 needs 100) or a
    // field above 627 (1390 needs 628), so none has a field.
    for (int year : {1999, 1950, 2101, 862, 1390, 1900}) EXPECT_EQ(LoggerYearOf(year), -1) << year;
    for (int year = 1370; year <= 1389; ++year)  // every Persian year a logger can hold
        EXPECT_EQ(YearFromLogger(DecodeBcd(EncodeBcd(LoggerYearOf(year)))), year);
}

TEST(Bcd, LevelsInWholeCentimetres) {
    struct Case {
        const char* six;
        int unitCode;
        const char* level;
    } const cases[] = {
        {"000123", 1, "000123"}, {"002105", 1, "000617"}, {"002105", 3, "000123"},
        {"002105", 2, "000061"}, {"000003", 2, "000000"}, {"000005", 3, "000001"},
        {"004230", 1, "001254"}, {"255255", 1, "065535"}, {"001000", 4, "000000"},
        {"999999", 1, "256743"},
    };
    // A reading joins its halves as high * 256 + low. "002105" is 2 * 256 + 105 = 617, which is
    // 617 with unit 1, 61 with unit 2 and 123 with unit 3. "999999" gives 999 * 256 + 999 =
    // 256743, and unit 4 has factor 0.
    for (const auto& c : cases) EXPECT_EQ(DecodeLevel(c.six, c.unitCode), c.level) << c.six;
    // The integer part of value * factor, with no binary rounding below it.
    for (int value = 0; value < 70000; ++value) {
        ASSERT_EQ(LevelCentimetres(value, 2), value / 10);
        ASSERT_EQ(LevelCentimetres(value, 3), value * 2 / 10);
    }
    EXPECT_EQ(ReadingValue("002105"), 617);
}

TEST(Bcd, UnitCodes) {
    EXPECT_EQ(UnitCodeOf("001"), 1);
    EXPECT_EQ(UnitCodeOf("003"), 3);
    EXPECT_EQ(UnitCodeOf("004"), 0);
    EXPECT_STREQ(UnitTextOf(2), "1mm");
    EXPECT_STREQ(UnitTextOf(0), "");
    EXPECT_DOUBLE_EQ(UnitFactorOf(3), 0.2);
    EXPECT_DOUBLE_EQ(UnitFactorOf(0), 0.0);
}

}  // namespace
}  // namespace kovu3
