/*
 * Checks RawReadingWalker against images built with RawImageBuilder and decoded by ReadRawFile.
 * Each test steps Next until it returns false and compares kind, time, level, value and position.
 * WalkAll also asserts on every use that the walk stops exactly at the decoder's DataEnd. The
 * cases cover day records, blank-padded numbers, agreement with the decoder's last record time,
 * data cut mid-record, a stopped logger's pointer, units and an unusable time base.
 */
#include "rawfile/raw_reading.h"

#include <gtest/gtest.h>

#include "rawfile/bcd.h"
#include "rawfile/raw_decoder.h"
#include "rawfile/raw_format.h"
#include "rawfile/raw_image_builder.h"
#include "support/test_folder.h"

namespace kovu3 {
namespace {

using test::RawImageBuilder;

// Every call writes the same file name, so one folder can serve several decodings in turn.
RawFileResult Decode(const test::TestFolder& folder, const std::string& bytes) {
    folder.Write("12345678001.05M", bytes);
    return ReadRawFile("12345678001.05M", test::SettingsFor(folder.path()));
}

// When endedInside is given, it receives whether the walk stopped partway through a record.
std::vector<RawReading> WalkAll(const RawFileResult& file, bool* endedInside = nullptr) {
    RawReadingWalker walker(file);
    std::vector<RawReading> readings;
    RawReading reading;
    while (walker.Next(reading)) readings.push_back(reading);
    if (endedInside) *endedInside = walker.EndedInsideRecord();
    EXPECT_EQ(walker.Position(), file.setup.DataEnd);
    return readings;
}

TEST(RawReadingWalker, WalksTheWorkedExample) {
    test::TestFolder folder;
    // 620 is 10:20, and in 10-minute steps reading 82 falls on 1440. The data starts at 28 + 163*3
    // = 517.
    RawFileResult file = Decode(folder, RawImageBuilder(163).Walk(620, 10, 236).Bytes());
    bool endedInside = true;
    std::vector<RawReading> all = WalkAll(file, &endedInside);
    EXPECT_FALSE(endedInside);
    ASSERT_EQ(all.size(), 236u + 4u);  // two day records of two extremes each

    EXPECT_EQ(all[0].kind, RawReadingKind::Ordinary);
    EXPECT_EQ(all[0].dayOffset, 0);
    EXPECT_EQ(all[0].minuteOfDay, 620);
    EXPECT_EQ(all[0].hour, 10);
    EXPECT_EQ(all[0].minute, 20);
    EXPECT_EQ(all[0].level, 100);
    EXPECT_EQ(all[0].position, 517u);

    // The day record follows the 24:00 reading as two readings on day 0: the maximum at its start
    // and the minimum 12 characters on. The next reading lies 24 characters past the record's
    // start, on day 1.
    const RawReading& closing = all[82];
    EXPECT_EQ(closing.minuteOfDay, 1440);
    EXPECT_EQ(closing.hour, 24);
    EXPECT_EQ(closing.minute, 0);
    EXPECT_EQ(all[83].kind, RawReadingKind::DayMaximum);
    EXPECT_EQ(all[83].level, 100 + 82 + 50);
    EXPECT_EQ(all[83].minuteOfDay, 13 * 60 + 5);
    EXPECT_EQ(all[83].dayOffset, 0);
    EXPECT_EQ(all[83].position, 517u + 83 * 6);
    EXPECT_EQ(all[84].kind, RawReadingKind::DayMinimum);
    EXPECT_EQ(all[84].level, 100);
    EXPECT_EQ(all[84].hour, 2);
    EXPECT_EQ(all[84].minute, 30);
    EXPECT_EQ(all[84].position, 517u + 83 * 6 + 12);
    EXPECT_EQ(all[85].dayOffset, 1);
    EXPECT_EQ(all[85].minuteOfDay, 10);
    EXPECT_EQ(all[85].position, 517u + 83 * 6 + 24);

    // Reading 226 is the second at 1440, so reading 235 is at minute 90 of day 2, which the
    // decoder's DayCount and LastRecordMinute must match.
    const RawReading& last = all.back();
    EXPECT_EQ(last.dayOffset, file.timeBase.DayCount);
    EXPECT_EQ(last.minuteOfDay, file.timeBase.LastRecordMinute);
    EXPECT_EQ(last.level, 100 + 235);
}

TEST(RawReadingWalker, BlankPaddedFieldsReadAsTheirNumbers) {
    // Three readings, the second stored as "000 99" (a blank where a zero would be): 99 cm,
    // not a 0 that would stand as the month's minimum.
    test::TestFolder folder;
    // Single readings at 620 and 640 never reach 1440, so no day record lies among the three.
    RawImageBuilder image(163);
    image.Walk(620, 10, 1, 150).Raw("000 99").Walk(640, 10, 1, 152);
    bool endedInside = true;
    std::vector<RawReading> all = WalkAll(Decode(folder, image.Bytes()), &endedInside);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].level, 150);
    EXPECT_EQ(all[1].level, 99);
    EXPECT_EQ(all[2].level, 152);
}

// A reading's six characters give the value the field rules give them, however near to a
// digit the characters are that stand in the way ('/' and ':' lie either side of the digits),
// and whether the walk takes the reading singly or with the rest of its day.
TEST(RawReadingWalker, EveryReadingTakesTheFieldRules) {
    // Each six-character text is one reading, appended exactly as written.
    const std::string texts[] = {"000000", "255255", "999999", "012345", "000 99",
                                 "  7  7", "0/0099", "00:099", "12x456", "0A5123",
                                 "1234:9", "12345/", "999:99", "/99999"};
    test::TestFolder folder;
    RawImageBuilder image(163);
    for (const std::string& text : texts) image.Raw(text);
    const RawFileResult file = Decode(folder, image.Bytes());
    RawReadingWalker walker(file);
    RawReading reading;
    for (const std::string& text : texts) {
        ASSERT_TRUE(walker.Next(reading)) << text;
        // ReadingValue is the reference for the field rules. Unit 1 matches the builder's default
        // unit field "001", and LevelAt must give the same level from the position alone.
        const int value = ReadingValue(text);
        EXPECT_EQ(reading.value, value) << text;
        EXPECT_EQ(reading.level, LevelCentimetres(value, 1)) << text;
        EXPECT_EQ(walker.LevelAt(reading.position), reading.level) << text;
    }
}

// Every three-character field from the header's block count on, written as a formatter
// pads numbers with blanks ("005" as "  5", "000" as "  0"); the region code is text and
// stays.
std::string BlankPadded(std::string bytes, size_t regionCode) {
    // Header fields start at 4 and the header is 28 characters long, so these three-character
    // steps line up with every parameter and data field; the marker at 0-3 is untouched. Only
    // leading zeros in the first two places become blanks: "050" -> " 50", while "100" stays.
    for (size_t at = 4; at + 3 <= bytes.size(); at += 3) {
        if (at == regionCode) continue;
        for (size_t i = at; i < at + 2 && bytes[i] == '0'; ++i) bytes[i] = ' ';
    }
    return bytes;
}

TEST(RawReadingWalker, BlankPaddedFilesReadAsTheirZeroPaddedTwins) {
    struct Case {
        int count, regionParameter;
    } const cases[] = {{163, 12}, {164, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        test::TestFolder folder;
        RawImageBuilder image(c.count);
        image.Unit("003").Setup(3, 10, 2, 9, 5).Level(250).Sampling(2, 5);
        // The first record minute comes from a data-less decoding, so Walk's 10-minute steps (2
        // samples times 5) hit 1440 where the decoder expects a day record.
        const int first = Decode(folder, image.Bytes()).timeBase.FirstRecordMinute;
        const std::string zeros = image.Walk(first, 10, 400, 3).Bytes();
        const std::string blanks = BlankPadded(zeros, raw::ParameterOffset(c.regionParameter));
        // Confirms that the padding changed something, such as a "005" field.
        ASSERT_NE(blanks.find("  5"), std::string::npos);
        const RawFileResult a = Decode(folder, zeros);
        const RawFileResult b = Decode(folder, blanks);
        ASSERT_EQ(a.errorText, "");
        EXPECT_EQ(b.errorText, "");
        EXPECT_EQ(b.ListOnemliHatalar, a.ListOnemliHatalar);
        EXPECT_EQ(b.setup.UnitCode, 3);
        EXPECT_EQ(b.setup.StationKey, a.setup.StationKey);
        EXPECT_EQ(b.setup.SetupLevelUnits, 250);
        EXPECT_EQ(b.setup.SetupDate, a.setup.SetupDate);
        EXPECT_EQ(b.setup.SetupHour * 60 + b.setup.SetupMinute, 9 * 60 + 5);
        EXPECT_EQ(b.setup.RecordInterval, 10);
        EXPECT_EQ(b.setup.DataEnd, a.setup.DataEnd);
        EXPECT_EQ(b.timeBase.FirstRecordDate, a.timeBase.FirstRecordDate);
        EXPECT_EQ(b.timeBase.LastRecordDate, a.timeBase.LastRecordDate);
        EXPECT_EQ(b.timeBase.LastRecordMinute, a.timeBase.LastRecordMinute);
        // WalkAll also checks that each file's walk ends at its own DataEnd.
        const std::vector<RawReading> expected = WalkAll(a);
        const std::vector<RawReading> read = WalkAll(b);
        ASSERT_EQ(read.size(), expected.size());
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].value, expected[i].value) << i;
            EXPECT_EQ(read[i].level, expected[i].level) << i;
            EXPECT_EQ(read[i].minuteOfDay, expected[i].minuteOfDay) << i;
            EXPECT_EQ(read[i].dayOffset, expected[i].dayOffset) << i;
        }
    }
}

TEST(RawReadingWalker, AgreesWithTheDecodersLastRecord) {
    struct Case {
        int samples, between, hour, minute;  // setup time; first record near midnight
    } const cases[] = {{2, 5, 23, 35}, {1, 60, 22, 0}, {2, 720, 0, 0}, {3, 5, 0, 0}};
    for (const auto& c : cases) {
        // The intervals are 10, 60, 1440 and 15 minutes. Counts run up to three days' worth plus
        // three, in steps of 7 when the interval is under 60.
        const int interval = c.samples * c.between;
        for (int count = 1; count <= 3 * 1440 / interval + 3; count += interval < 60 ? 7 : 1) {
            test::TestFolder folder;
            RawImageBuilder image(163);
            image.Setup(5, 10, 1, c.hour, c.minute).Sampling(c.samples, c.between);
            const int first = Decode(folder, image.Bytes()).timeBase.FirstRecordMinute;
            RawFileResult file = Decode(folder, image.Walk(first, interval, count).Bytes());
            SCOPED_TRACE(std::to_string(interval) + " min from " + std::to_string(first) + ", " +
                         std::to_string(count) + " readings");
            ASSERT_EQ(file.errorText, "");
            int ordinary = 0;
            RawReading last;
            for (const RawReading& r : WalkAll(file)) {
                if (r.kind != RawReadingKind::Ordinary) continue;
                ++ordinary;
                last = r;
            }
            ASSERT_EQ(ordinary, count);
            // Data ending after a day record: 24:00 of one day is 00:00 of the next.
            EXPECT_EQ(last.dayOffset * 1440 + last.minuteOfDay,
                      file.timeBase.DayCount * 1440 + file.timeBase.LastRecordMinute);
        }
    }
}

TEST(RawReadingWalker, StopsAtAPieceOfARecord) {
    test::TestFolder folder;
    // 90 readings from 10:20: reading 82 is at 24:00 and is followed by the 24-character day
    // record, then 7 readings of 42 characters.
    const std::string whole = RawImageBuilder(163).Walk(620, 10, 90).Bytes();
    struct Case {
        size_t cut;  // characters removed from the end
        size_t ordinary;
        size_t extremes;
        bool endedInside;
    } const cases[] = {
        {0, 90, 2, false},          {3, 89, 2, true},  // half a reading
        {7 * 6, 83, 2, false},                         // right after the day record
        {7 * 6 + 10, 83, 0, true},                     // inside the day record
        {7 * 6 + 24, 83, 0, false},                    // right after the 24:00 reading
    };
    // Cutting 52 leaves 14 characters of the day record, the whole maximum included, yet no
    // extreme is returned. Cutting 66 removes the record exactly, so the walk ends cleanly.
    for (const auto& c : cases) {
        RawFileResult file = Decode(folder, whole.substr(0, whole.size() - c.cut));
        bool endedInside = false;
        std::vector<RawReading> all = WalkAll(file, &endedInside);
        size_t ordinary = 0;
        for (const RawReading& r : all) ordinary += r.kind == RawReadingKind::Ordinary;
        EXPECT_EQ(ordinary, c.ordinary) << c.cut;
        EXPECT_EQ(all.size() - ordinary, c.extremes) << c.cut;
        EXPECT_EQ(endedInside, c.endedInside) << c.cut;
    }
}

TEST(RawReadingWalker, StoppedLoggerEndsAtItsPointer) {
    test::TestFolder folder;
    // A 161-parameter image is family 2. Its pointer of 10 fields covers 5 readings, so the walk
    // stops there even though more characters follow.
    RawFileResult file = Decode(
        folder,
        RawImageBuilder(161).Walk(620, 10, 10).Pointer(5 * 2).Raw(std::string(300, '1')).Bytes());
    EXPECT_EQ(WalkAll(file).size(), 5u);
}

TEST(RawReadingWalker, UnitsAndAnUnusableTimeBase) {
    test::TestFolder folder;
    // Walk with count 0 appends nothing; 617 is stored as "002105", and unit code 3 gives level
    // 123.
    RawFileResult file =
        Decode(folder, RawImageBuilder(163).Unit("003").Walk(620, 10, 0).Reading(617).Bytes());
    std::vector<RawReading> all = WalkAll(file);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].value, 617);
    EXPECT_EQ(all[0].level, 123);

    // Zero samples per record leaves no interval, and the walker returns nothing from its first
    // call.
    RawFileResult stopped =
        Decode(folder, RawImageBuilder(163).Sampling(0, 5).Walk(620, 10, 5).Bytes());
    RawReadingWalker walker(stopped);
    RawReading reading;
    EXPECT_FALSE(walker.Next(reading));
}

}  // namespace
}  // namespace kovu3
