// Simulated files of every layout, unit and kind, decoded by the program's decoder: what it
// reports must be what the simulator was told to write.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "loggersim/additional_info_writer.h"
#include "loggersim/raw_file_writer.h"
#include "rawfile/raw_decoder.h"
#include "rawfile/raw_reading.h"
#include "shell/language_texts.h"
#include "support/test_folder.h"

namespace kovu3::sim {
namespace {

// The time of day is minutes since midnight, so 23:30 becomes 1410.
Moment At(int day, int month, int year, int hour, int minute) {
    return {{day, month, year}, hour * 60 + minute};
}

// The decoder runs with Turkish texts and calendar, so the error texts and setup texts checked
// below are the Turkish ones; the data folder gets a trailing slash.
ProgramSettings TurkishSettings(const std::filesystem::path& dataFolder) {
    ProgramSettings settings;
    settings.DataDirectory = dataFolder.string() + "/";
    settings.SetLanguage(Language::Turkish);
    ApplyCalendar(settings.calendar, Language::Turkish);
    ApplyLanguage(settings.texts, Language::Turkish);
    return settings;
}

std::string Stamp(const Moment& moment) {
    // Goes through a minute count and ClockMoment before formatting, and prints year first, as in
    // 2004/09/27 23:30.
    const Moment clock = ClockMoment(ToMinutes(moment));
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", clock.date.year, clock.date.month,
                  clock.date.day, clock.minute / 60, clock.minute % 60);
    return text;
}

// Writes the file and decodes it; the name is the simulator's.
RawFileResult Decode(const test::TestFolder& folder, const LoggerFileRecipe& recipe,
                     const Hydrograph& river) {
    // Written under the simulator's name inside the folder, then read by that same name with the
    // folder as data directory.
    folder.Write(RawFileName(recipe), MakeRawFile(recipe, river));
    return ReadRawFile(RawFileName(recipe), TurkishSettings(folder.path()));
}

void ExpectTimeBase(const RawFileResult& decoded, const RawFilePlan& plan) {
    const RawTimeBase& time = decoded.timeBase;
    EXPECT_EQ(time.RecordInterval, plan.recordInterval);
    EXPECT_EQ(time.FirstRecordDate, FormatDateOnly(plan.firstRecord.date));
    EXPECT_EQ(time.FirstRecordMinute, plan.firstRecord.minute);
    // The decoder's last record is checked against decoderLastRecord, which the plan keeps beside
    // lastRecord.
    EXPECT_EQ(time.LastRecordDate, FormatDateOnly(plan.decoderLastRecord.date));
    EXPECT_EQ(time.LastRecordMinute, plan.decoderLastRecord.minute);
    EXPECT_EQ(time.DayCount, plan.dayCount);
    EXPECT_EQ(decoded.setup.DataStart, plan.dataStart);
    EXPECT_EQ(decoded.setup.DataEnd, plan.dataEnd);
}

// Every ordinary reading the decoder's walk hands out is the river's stage at its time; a
// day record follows every closing 24:00 reading.
void ExpectReadings(const RawFileResult& decoded, const LoggerFileRecipe& recipe,
                    const RawFilePlan& plan, const Hydrograph& river) {
    RawReadingWalker walker(decoded);
    RawReading reading;
    // A reading gives a day offset from the first record's date and a minute of day; the absolute
    // minute is (firstDay + dayOffset) * kMinutesPerDay + minuteOfDay.
    const long long firstDay = DaysFromGregorian(plan.firstRecord.date);
    int ordinary = 0;
    int maxima = 0;
    int dayMax = -1;
    while (walker.Next(reading)) {
        if (reading.kind == RawReadingKind::Ordinary) {
            const long long minute =
                (firstDay + reading.dayOffset) * kMinutesPerDay + reading.minuteOfDay;
            const int expected = SensorValue(river.LevelCm(minute), recipe.unitCode);
            // ASSERT stops at the first wrong value rather than reporting every later one.
            ASSERT_EQ(reading.value, expected) << "reading " << ordinary;
            EXPECT_EQ(reading.level, DecodedLevelCm(expected, recipe.unitCode));
            dayMax = std::max(dayMax, reading.value);
            ++ordinary;
        } else if (reading.kind == RawReadingKind::DayMaximum) {
            // A day maximum must be at least every ordinary value since the last day record;
            // resetting dayMax to -1 starts the next day afresh.
            EXPECT_GE(reading.value, dayMax);
            EXPECT_LT(reading.minuteOfDay, kMinutesPerDay);
            dayMax = -1;
            ++maxima;
        }
    }
    // The walk must not stop partway through a record.
    EXPECT_FALSE(walker.EndedInsideRecord());
    EXPECT_EQ(ordinary, plan.readingCount);
    EXPECT_EQ(maxima, plan.dayRecordCount);
}

// A unit code for the recipe with the unit text and factor the decoder must report; the last row's
// code expects empty text and factor 0.
struct UnitRow {
    const char* code;
    const char* text;
    double factor;
};
const UnitRow kUnits[] = {
    {"001", "1cm", 1}, {"002", "1mm", 0.1}, {"003", "2mm", 0.2}, {"999", "", 0}};

TEST(LoggerSimRoundTrip, EveryLayoutUnitAndKindDecodesAsGenerated) {
    test::TestFolder folder;
    HydrographParams params;
    params.seed = 11;
    const Hydrograph river(params);
    // Samples per record and minutes between samples, chosen by variant % 4.
    const std::pair<int, int> intervals[] = {{1, 10}, {2, 5}, {3, 5}, {1, 30}};
    const std::map<int, std::string> loggerTypes{{kOpticalEncoder, "Optik Kodlu"},
                                                 {kPressureSensor, "Basınç Sensörlü"},
                                                 {kAquifer, "Akifer"}};
    int variant = 0;
    // 4 counts, 4 units and 3 kinds give 48 variants; variant numbers them from 1 and is also the
    // file's order, so each variant gets a different order.
    for (int count : {161, 163, 164, 166}) {
        for (const UnitRow& unit : kUnits) {
            for (FileKind kind : {FileKind::Normal, FileKind::Ring, FileKind::Blok}) {
                ++variant;
                LoggerFileRecipe recipe;
                recipe.stationId = "10400321";
                recipe.order = variant;
                recipe.parameterCount = count;
                recipe.unitCode = unit.code;
                recipe.kind = kind;
                recipe.blockCount = 3;
                recipe.regionCode = "017";
                // Logger type follows variant % 3, layout variant % 4 and setup hour variant % 5,
                // so the choices shift against each other; variant 1 is a pressure sensor, 2
                // samples 5 minutes apart, set up 25/09/2004 09:07.
                recipe.loggerType = variant % 3 == 0   ? kOpticalEncoder
                                    : variant % 3 == 1 ? kPressureSensor
                                                       : kAquifer;
                recipe.samplesPerRecord = intervals[variant % 4].first;
                recipe.minutesBetweenSamples = intervals[variant % 4].second;
                recipe.setup = At(25, 9, 2004, 8 + variant % 5, 7 * variant % 60);
                recipe.setupLevelCm = 87.6;
                // Only ring and blok files get this first record, which the header date check
                // further down expects.
                if (kind != FileKind::Normal) recipe.firstRecord = At(27, 9, 2004, 23, 30);
                recipe.readingsUntil = At(4, 10, 2004, 9, 41);
                // Leftover bytes only for counts 161 and 164, with pointer flag bits on even
                // variants.
                if (count == 161 || count == 164) {
                    recipe.leftoverBytes = 100 + variant;
                    recipe.pointerFlagBits = variant % 2 == 0;
                }
                SCOPED_TRACE(RawFileName(recipe) + " " + std::to_string(count) + " " + unit.code);
                const RawFilePlan plan = DescribeRawFile(recipe);
                const RawFileResult decoded = Decode(folder, recipe, river);
                ASSERT_EQ(decoded.errorText, "");
                const SetupParameters& setup = decoded.setup;
                EXPECT_EQ(setup.VersionMarker, "VER4");
                EXPECT_EQ(setup.ParameterCount, count);
                EXPECT_EQ(setup.FormatFamily, plan.family);
                EXPECT_EQ(setup.BlockCount, kind == FileKind::Blok ? 3 : 0);
                EXPECT_EQ(setup.RecordKind, kind == FileKind::Normal ? RecordKind::Normal
                                            : kind == FileKind::Ring ? RecordKind::Ring
                                                                     : RecordKind::Blok);
                EXPECT_EQ(setup.UnitText, unit.text);
                EXPECT_DOUBLE_EQ(setup.UnitFactor, unit.factor);
                EXPECT_EQ(setup.RegionCode, "017");
                // Station 10400321 must come back split after its third digit.
                EXPECT_EQ(setup.StationKey, "104-00321");
                // Compared in sensor units, as SensorValue turns 87.6 cm into that unit's value.
                EXPECT_EQ(setup.SetupLevelUnits, SensorValue(87.6, unit.code));
                EXPECT_EQ(setup.SetupDate, FormatDateOnly(recipe.setup.date));
                EXPECT_EQ(setup.SetupHour * 60 + setup.SetupMinute, recipe.setup.minute);
                EXPECT_EQ(setup.SampleCount, recipe.samplesPerRecord);
                EXPECT_EQ(setup.SampleInterval, recipe.minutesBetweenSamples);
                // The expected text depends only on whether the plan's format family is 2.
                EXPECT_EQ(setup.BatteryChanged, plan.family == 2 ? "Evet" : "Hayır");
                // Counts 164 and 166 must report the recipe's logger type; 161 and 163 always
                // report the kOpticalEncoder text.
                EXPECT_EQ(setup.LoggerType, count == 164 || count == 166
                                                ? loggerTypes.at(recipe.loggerType)
                                                : "Optik Kodlu");
                EXPECT_EQ(setup.LastRecordStamps, std::vector<std::string>{Stamp(plan.lastRecord)});
                // A ring stamp list, holding the first record's stamp, is expected only for ring
                // files of family 1.
                const bool ringList = kind == FileKind::Ring && plan.family == 1;
                EXPECT_EQ(setup.RingStamps, ringList
                                                ? std::vector<std::string>{Stamp(plan.firstRecord)}
                                                : std::vector<std::string>{});
                if (kind != FileKind::Normal) {
                    EXPECT_EQ(setup.HeaderFirstDate, "27/09/2004");
                }
                ExpectTimeBase(decoded, plan);
                // Readings run from late September 2004 past the start of October, and the decoder
                // must report water years 2004 and 2005.
                EXPECT_EQ(decoded.timeBase.WaterYear, 2004);
                EXPECT_EQ(decoded.timeBase.LastWaterYear, 2005);
                ExpectReadings(decoded, recipe, plan, river);
            }
        }
    }
}

TEST(LoggerSimRoundTrip, FileEndsAndDayBoundaries) {
    test::TestFolder folder;
    const Hydrograph river;
    struct Row {
        Moment setup;
        int minutes;
        Moment until;
        bool dayRecordAfterLast;
    };
    const Row rows[] = {
        {At(1, 1, 2010, 23, 50), 10, At(3, 1, 2010, 4, 0), true},  // first record 24:00
        {At(1, 1, 2010, 23, 55), 15, At(3, 1, 2010, 4, 0), true},  // first record 00:15 next day
        {At(1, 1, 2010, 10, 0), 10, At(2, 1, 2010, 0, 0), true},   // ends after a day record
        {At(1, 1, 2010, 10, 0), 10, At(2, 1, 2010, 0, 0), false},  // ends on the 24:00 reading
        {At(1, 1, 2010, 10, 0), 10, At(1, 1, 2010, 17, 3), true},  // ends on its first day
        {At(30, 9, 2010, 22, 0), 1, At(1, 10, 2010, 1, 0), true},  // across a water year
    };
    int order = 0;
    for (const Row& row : rows) {
        LoggerFileRecipe recipe;
        recipe.order = ++order;
        recipe.minutesBetweenSamples = row.minutes;
        recipe.setup = row.setup;
        recipe.readingsUntil = row.until;
        // The third and fourth rows differ only in this flag.
        recipe.dayRecordAfterLastReading = row.dayRecordAfterLast;
        SCOPED_TRACE(order);
        const RawFileResult decoded = Decode(folder, recipe, river);
        ASSERT_EQ(decoded.errorText, "");
        // DescribeRawFile is called again with the same recipe for the readings check.
        ExpectTimeBase(decoded, DescribeRawFile(recipe));
        ExpectReadings(decoded, recipe, DescribeRawFile(recipe), river);
    }
}

TEST(LoggerSimRoundTrip, FaultsAndTheirCorrections) {
    test::TestFolder folder;
    const Hydrograph river;
    // Each call writes the file again before decoding, so a recipe may be decoded twice.
    auto decode = [&](const LoggerFileRecipe& recipe) { return Decode(folder, recipe, river); };
    LoggerFileRecipe recipe;

    // Only the setup block.
    recipe.readingsUntil = At(5, 10, 2004, 10, 15);
    EXPECT_EQ(decode(recipe).errorText, "Dosyada Sadece SETUP PAR. var");
    // Even a file with only the setup block must give the plan's time base.
    ExpectTimeBase(decode(recipe), DescribeRawFile(recipe));

    // Each case starts from a default recipe, so only the named field differs.
    recipe = LoggerFileRecipe();
    recipe.versionMarker = "VER3";
    EXPECT_EQ(decode(recipe).errorText, "Version Hatasi");

    recipe = LoggerFileRecipe();
    recipe.parameterCount = 150;
    EXPECT_EQ(decode(recipe).errorText, "Parametre Sayısı Hatalı");

    recipe = LoggerFileRecipe();
    recipe.kind = FileKind::Blok;
    recipe.firstRecord = At(7, 10, 2004, 6, 0);
    recipe.headerDateUnknown = true;
    EXPECT_EQ(decode(recipe).errorText, "İlk verinin zamanı ve tarihi belirsiz.");

    // A wrong logger clock, put right by Tarih0 with the true setup date and time.
    recipe = LoggerFileRecipe();
    recipe.order = 7;
    // The clock's wrong setup moment goes into the file, while recipe.setup keeps the true one
    // that the correction carries.
    recipe.storedSetup = At(1, 1, 2004, 0, 0);
    const std::filesystem::path raw = folder / RawFileName(recipe);
    // Written directly, not through decode, because the additional-info file has to be in place
    // before the read.
    folder.Write(RawFileName(recipe), MakeRawFile(recipe, river));
    AdditionalInfo info;
    info.setupCorrection = FormatMoment(recipe.setup);
    ASSERT_EQ(WriteAdditionalInfo(raw, info), "");
    RawFileResult decoded = ReadRawFile(RawFileName(recipe), TurkishSettings(folder.path()));
    // The decoder must mark the setup date as corrected, and its time base must follow the plan of
    // the true setup.
    EXPECT_TRUE(decoded.corrected.setupDate);
    ExpectTimeBase(decoded, DescribeRawFile(recipe));

    // A late start, put right by a line of OzelDosyalar.txt.
    recipe = LoggerFileRecipe();
    recipe.order = 8;
    recipe.firstRecordShift = -1;
    // The file is written shifted by -1 and the shift list names it with the same -1, so after
    // correction time base and readings must match the plan.
    ASSERT_EQ(WriteShiftList(folder.path(), {{RawFileName(recipe), -1}}), "");
    decoded = decode(recipe);
    ExpectTimeBase(decoded, DescribeRawFile(recipe));
    ExpectReadings(decoded, recipe, DescribeRawFile(recipe), river);

    // Ngun replaces the day count; ExtremDuzelt the policy.
    recipe = LoggerFileRecipe();
    recipe.order = 9;
    folder.Write(RawFileName(recipe), MakeRawFile(recipe, river));
    info = AdditionalInfo();
    // A day count of 40 and policy 0 are written beside the file; the decoder must use both and
    // mark the day count as corrected.
    info.dayCount = 40;
    info.extremesPolicy = 0;
    ASSERT_EQ(WriteAdditionalInfo(folder / RawFileName(recipe), info), "");
    decoded = ReadRawFile(RawFileName(recipe), TurkishSettings(folder.path()));
    EXPECT_EQ(decoded.timeBase.DayCount, 40);
    EXPECT_TRUE(decoded.corrected.dayCount);
    EXPECT_EQ(decoded.timeBase.ExtremesPolicy, 0);

    // A file name without the station identifier.
    recipe = LoggerFileRecipe();
    // Contents from a default recipe, saved under a name of the test's own choosing, which the
    // decoder must reject.
    folder.Write("99999999001.04M", MakeRawFile(recipe, river));
    EXPECT_EQ(ReadRawFile("99999999001.04M", TurkishSettings(folder.path())).errorText,
              "Hatali Dosya Adi");
}

}  // namespace
}  // namespace kovu3::sim
