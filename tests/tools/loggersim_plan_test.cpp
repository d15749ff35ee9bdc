// Read-out planning, data folders, additional-information files and rating curves.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "loggersim/additional_info_writer.h"
#include "loggersim/data_folder.h"
#include "loggersim/rating_curve_writer.h"
#include "loggersim/raw_file_writer.h"
#include "loggersim_test_fields.h"
#include "shell/profile_file.h"
#include "support/test_folder.h"

namespace kovu3::sim {
namespace {

namespace fs = std::filesystem;

// The minute of the day is hour * 60 + minute, so 11:03 becomes 663.
Moment At(int day, int month, int year, int hour, int minute) {
    return {{day, month, year}, hour * 60 + minute};
}

// First and Last measure each planned file by describing its recipe, so the steps between
// consecutive files are compared in absolute minutes.
long long First(const PlannedFile& file) {
    return ToMinutes(DescribeRawFile(file.recipe).firstRecord);
}
long long Last(const PlannedFile& file) {
    return ToMinutes(DescribeRawFile(file.recipe).lastRecord);
}

// Every planning test uses the same station: seed 5, first setup 20/09/2003 11:03, and read-out
// dates up to 01/10/2005 from ReadoutDates.
ReadoutPlanInput Station(std::vector<ReadoutLink> links) {
    ReadoutPlanInput input;
    input.seed = 5;
    input.firstSetup = At(20, 9, 2003, 11, 3);
    input.readouts = ReadoutDates(input.firstSetup, At(1, 10, 2005, 0, 0), 6, 5);
    input.links = std::move(links);
    return input;
}

// Each link kind is planned on its own. The step runs from the previous file's last record to this
// file's first record, so it is negative when the files overlap. With the 15-minute interval,
// Continue must be exactly 15 and Reset must lie between one interval and two hours.
TEST(LoggerSimPlan, EachLinkRelatesConsecutiveFilesAsItSays) {
    const int interval = 15;
    for (ReadoutLink link : {ReadoutLink::Reset, ReadoutLink::Continue, ReadoutLink::Overlap,
                             ReadoutLink::Repeat, ReadoutLink::Gap}) {
        const std::vector<PlannedFile> files = PlanReadouts(Station({link}));
        // About two years of read-outs must yield at least a dozen files.
        ASSERT_GE(files.size(), 12u);
        for (size_t j = 1; j < files.size(); ++j) {
            const PlannedFile& previous = files[j - 1];
            const PlannedFile& file = files[j];
            SCOPED_TRACE(std::to_string(static_cast<int>(link)) + " file " + std::to_string(j));
            ASSERT_EQ(file.link, link);
            const long long step = First(file) - Last(previous);
            switch (link) {
                case ReadoutLink::Reset:
                    EXPECT_GT(step, interval);
                    EXPECT_LT(step, 2 * 60);
                    break;
                case ReadoutLink::Continue:
                    EXPECT_EQ(step, interval);
                    break;
                case ReadoutLink::Overlap:
                    // An Overlap file is a Blok file that starts 6 to 72 hours before the previous
                    // one ended and keeps the first file's setup time.
                    EXPECT_EQ(file.recipe.kind, FileKind::Blok);
                    EXPECT_GE(file.recipe.blockCount, 1);
                    EXPECT_LE(step, -6 * 60);
                    EXPECT_GE(step, -72 * 60);
                    EXPECT_EQ(ToMinutes(file.recipe.setup), ToMinutes(files[0].recipe.setup));
                    break;
                case ReadoutLink::Repeat:
                    EXPECT_EQ(First(file), First(files[0]));
                    break;
                case ReadoutLink::Gap:
                    // A Gap follows a 161-parameter file whose read-out comes at least two days
                    // after its last record, and the next file starts at least two days later.
                    EXPECT_EQ(previous.recipe.parameterCount, 161);
                    EXPECT_GE(step, 2 * kMinutesPerDay);
                    // The read-out is dereferenced, so the planner must set it on these files.
                    EXPECT_GE(ToMinutes(*previous.recipe.readout) - Last(previous),
                              2 * kMinutesPerDay);
                    break;
            }
        }
    }
}

// With an empty link list the plan draws the links from the seed, and ringAtEnd asks for a Ring
// file as the last one.
TEST(LoggerSimPlan, NamesSortInTimeOrderAndReadoutsAreSpread) {
    ReadoutPlanInput input = Station({});  // links drawn from the seed
    input.ringAtEnd = true;
    const std::vector<PlannedFile> files = PlanReadouts(input);
    std::set<ReadoutLink> links;
    std::vector<std::string> names;
    for (const PlannedFile& file : files) {
        links.insert(file.link);
        names.push_back(RawFileName(file.recipe));
    }
    // The seed must produce at least three different link kinds across the plan.
    EXPECT_GE(links.size(), 3u);
    EXPECT_EQ(files.back().recipe.kind, FileKind::Ring);
    EXPECT_EQ(names.back().back(), 'R');
    // Within the M files, the year and then the order sort the files by their read-out.
    std::vector<std::string> sorted(names.begin(), names.end() - 1);
    // The sort key is the two-digit year after the dot, then the three-digit order. For
    // "12345678001.03M" that key is "03" + "001".
    std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return a.substr(12, 2) + a.substr(8, 3) < b.substr(12, 2) + b.substr(8, 3);
    });
    // Sorting by that key must leave the planned order unchanged.
    EXPECT_EQ(sorted, std::vector<std::string>(names.begin(), names.end() - 1));
    EXPECT_EQ(names[0].substr(8, 3), "001");
    // Six read-outs a year, at least a day apart, during working hours.
    const std::vector<Moment>& readouts = input.readouts;
    EXPECT_GE(readouts.size(), 12u);
    EXPECT_LE(readouts.size(), 14u);
    // The working-hours check starts at the second read-out. Every gap must exceed 30 days, and
    // each time must fall between 08:00 and 16:59.
    for (size_t j = 1; j < readouts.size(); ++j) {
        EXPECT_GT(ToMinutes(readouts[j]) - ToMinutes(readouts[j - 1]), 30 * kMinutesPerDay);
        EXPECT_GE(readouts[j].minute, 8 * 60);
        EXPECT_LT(readouts[j].minute, 17 * 60);
    }
}

// Three stations over water years 2004 and 2005 with four read-outs a year, half the day records
// allowed to be faulty, and rating curves written to their own folder.
TEST(LoggerSimFolder, ARealisticFolderCoversTheWaterYears) {
    test::TestFolder folder;
    DataFolderScenario scenario;
    scenario.stations = 3;
    scenario.firstWaterYear = 2004;
    scenario.lastWaterYear = 2005;
    scenario.readoutsPerYear = 4;
    scenario.faultyDayRecordShare = 0.5;
    scenario.extremesPolicy = 1;
    scenario.ratingFolder = folder / "Anahtar eğrileri";
    const DataFolderResult result = MakeDataFolder(folder / "veri", scenario);
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.stations.size(), 3u);
    std::set<std::string> units;
    std::set<int> counts;
    std::map<std::string, std::vector<const FolderFile*>> byStation;
    bool faulty = false;
    for (const FolderFile& file : result.files) {
        byStation[file.recipe.stationId].push_back(&file);
        units.insert(file.recipe.unitCode);
        counts.insert(file.recipe.parameterCount);
        // The test only needs one file whose day records are not Agree.
        faulty = faulty || file.recipe.dayRecords != DayRecordMode::Agree;
        const fs::path raw = folder / "veri" / file.name;
        ASSERT_TRUE(fs::exists(raw)) << file.name;
        // The size on disk must equal the length the plan predicted.
        EXPECT_EQ(fs::file_size(raw), file.plan.fileLength);
        // The rating-curve path is read from the additional-information file and opened with
        // u8path, because the folder name is not ASCII.
        ProfileFile info = ProfileFile::Load(folder / "veri" / AdditionalInfoFileName(file.name));
        auto curve = info.Get("Ek_Bilgiler", "AnahtarDirectory");
        ASSERT_TRUE(curve.has_value()) << file.name;
        EXPECT_TRUE(fs::exists(fs::u8path(*curve))) << *curve;
        EXPECT_EQ(info.Get("Ek_Bilgiler", "ExtremDuzelt"), "1");
    }
    EXPECT_EQ(units, (std::set<std::string>{"001", "002", "003"}));
    EXPECT_TRUE(faulty);
    ASSERT_EQ(byStation.size(), 3u);
    for (const auto& [station, files] : byStation) {
        EXPECT_GE(files.size(), 8u) << station;
        // The first file must begin before 01/10/2003 and the last must end after 01/10/2005, so
        // both water years are covered.
        EXPECT_LT(ToMinutes(files.front()->plan.firstRecord), ToMinutes(At(1, 10, 2003, 0, 0)));
        EXPECT_GT(ToMinutes(files.back()->plan.lastRecord), ToMinutes(At(1, 10, 2005, 0, 0)));
        // No gap between files is longer than a stopped logger's 20 days and a day of visit.
        long long covered = ToMinutes(files.front()->plan.lastRecord);
        for (const FolderFile* file : files) {
            EXPECT_LT(ToMinutes(file->plan.firstRecord) - covered, 22 * kMinutesPerDay)
                << file->name;
            covered = std::max(covered, ToMinutes(file->plan.lastRecord));
        }
    }
    // The same scenario makes the same bytes.
    const DataFolderResult again = MakeDataFolder(folder / "again", scenario);
    ASSERT_EQ(again.files.size(), result.files.size());
    for (const FolderFile& file : result.files)
        EXPECT_EQ(folder.Read("again/" + file.name), folder.Read("veri/" + file.name)) << file.name;
}

TEST(LoggerSimFolder, AFolderThatCannotBeMadeIsReported) {
    test::TestFolder folder;
    folder.Write("a file", "x");
    // A folder under a regular file cannot be created, and a first water year after the last one
    // is refused; both cases return an error text.
    EXPECT_NE(MakeDataFolder(folder / "a file" / "veri", DataFolderScenario()).error, "");
    DataFolderScenario backwards;
    backwards.firstWaterYear = 2006;
    backwards.lastWaterYear = 2005;
    EXPECT_NE(MakeDataFolder(folder / "veri", backwards).error, "");
}

// The raw name "12345678001.03M" maps to "12345678_01.03M.xxx". The file uses CRLF lines, and the
// ğ of the UTF-8 path is stored as the single byte 0xF0.
TEST(LoggerSimAdditionalInfo, KeysInTheSectionBesideTheRawFile) {
    test::TestFolder folder;
    EXPECT_EQ(AdditionalInfoFileName("12345678001.03M"), "12345678_01.03M.xxx");
    const fs::path raw = folder.Write("12345678001.03M", "");
    AdditionalInfo info;
    info.ratingCurvePath = "/eğri/E12345678.dat";
    info.extremesPolicy = 0;
    info.setupCorrection = "05/10/2005";
    info.firstRecordCorrection = "06/10/2005 14:30";
    info.dayCount = 12;
    // setupCorrection, firstRecordCorrection and dayCount appear as Tarih0, Tarih1 and Ngun.
    ASSERT_EQ(WriteAdditionalInfo(raw, info), "");
    EXPECT_EQ(folder.Read("12345678_01.03M.xxx"),
              "[Ek_Bilgiler]\r\nAnahtarDirectory=/e\xF0ri/E12345678.dat\r\nExtremDuzelt=0\r\n"
              "Tarih0=05/10/2005\r\nTarih1=06/10/2005 14:30\r\nNgun=12\r\n");
    // A second write changes its keys and keeps the others.
    AdditionalInfo change;
    change.dayCount = 3;
    // The second recipe sets only dayCount, and afterwards only Ngun has changed.
    ASSERT_EQ(WriteAdditionalInfo(raw, change), "");
    EXPECT_EQ(folder.Read("12345678_01.03M.xxx"),
              "[Ek_Bilgiler]\r\nAnahtarDirectory=/e\xF0ri/E12345678.dat\r\nExtremDuzelt=0\r\n"
              "Tarih0=05/10/2005\r\nTarih1=06/10/2005 14:30\r\nNgun=3\r\n");
    // Writing beside a raw file in a missing folder returns an error text.
    EXPECT_NE(WriteAdditionalInfo(folder / "missing" / "12345678001.03M", change), "");

    // The shift list goes to OzelDosyalar.txt: each line holds the quoted file name, a comma and
    // the signed shift, ending in CRLF.
    ASSERT_EQ(WriteShiftList(folder.path(), {{"12345678001.03M", -1}, {"12345678002.03M", 2}}), "");
    EXPECT_EQ(folder.Read("OzelDosyalar.txt"),
              "\"12345678001.03M\",-1\r\n\"12345678002.03M\",2\r\n");
}

// Discharge is coefficient * (metres above zero flow)^exponent. At 60 cm that is 10 * 0.1^2 =
// 0.10; at 149 cm it is 10 * 0.99^2 = 9.801, shown as "9.80"; at 367 cm it is 100.49, shown as "
// 100". Levels below 50 cm are blank, and 3500 cm gives 11902, shown as "9999".
TEST(LoggerSimRatingCurve, EntriesByCentimetre) {
    RatingCurveRecipe recipe;
    recipe.zeroFlowLevelCm = 50;
    recipe.coefficient = 10;
    recipe.exponent = 2;
    recipe.highestLevelCm = 3500;
    const std::string file = MakeRatingCurve(recipe);
    // The file is a 561-byte head followed by 5 bytes for each centimetre from 0 to 3500, which is
    // 3501 entries.
    EXPECT_EQ(file.size(), 561u + 5 * 3501);
    EXPECT_EQ(RatingCurveFileName("12345678"), "E12345678.dat");
    // Level h at 1-based bytes 562 + 5h to 565 + 5h; the fifth byte of an entry is a blank.
    auto entry = [&](int level) { return file.substr(561 + 5 * static_cast<size_t>(level), 4); };
    const std::pair<int, const char*> rows[] = {
        {0, "    "},   {49, "    "},  {50, "0.00"},  {60, "0.10"},   {149, "9.80"},
        {150, "10.0"}, {366, "99.9"}, {367, " 100"}, {1050, "1000"}, {3500, "9999"},
    };
    for (const auto& [level, text] : rows) EXPECT_EQ(entry(level), text) << level;
    // The format follows the rounded value: 9.996 is "10.0", 99.96 is " 100".
    RatingCurveRecipe linear;
    linear.zeroFlowLevelCm = 0;
    linear.exponent = 1;
    linear.coefficient = 9.996;
    // 9.996 with two decimals would round to the five characters "10.00", so the text must be
    // formatted from the rounded value.
    EXPECT_EQ(DischargeText(linear, 100), "10.0");
    linear.coefficient = 99.96;
    EXPECT_EQ(DischargeText(linear, 100), " 100");
    for (int level = 0; level <= 3500; ++level)
        ASSERT_EQ(file[561 + 5 * static_cast<size_t>(level) + 4], ' ');
    // The head ends in CRLF just before the first entry.
    EXPECT_EQ(file.substr(559, 2), "\r\n");
}

}  // namespace
}  // namespace kovu3::sim
