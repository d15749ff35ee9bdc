/*
 * Generates a whole simulated data folder from a scenario. Each station's logger, river and rating
 * curve are drawn deterministically from the scenario seed and the station index. Each station's
 * read-outs are then planned and written as raw files, with additional-information files beside
 * them when asked. MakeDataFolder checks the scenario, creates the folders, keeps station
 * identifiers unique and handles stations in index order. WriteStationFiles appends to
 * result.files as it goes, and that running count is the file index that selects faults. The first
 * failure stops the run and leaves its message in result.error, while everything already written
 * stays in the result and on disk.
 */
#include "loggersim/data_folder.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "loggersim/additional_info_writer.h"
#include "loggersim/rating_curve_writer.h"
#include "loggersim/raw_file_layout.h"
#include "loggersim/raw_file_writer.h"
#include "loggersim/sim_random.h"
#include "shell/file_io.h"

namespace kovu3::sim {
namespace {

// Salts start at 200, apart from the hydrograph's 1 to 6. Appending a new value keeps every
// existing draw. Inserting one in the middle renumbers the later salts and changes every folder
// drawn from a given seed.
enum Salt : std::uint64_t {
    kPrefix = 200,
    kNumber,
    kRegion,
    kBase,
    kAmplitude,
    kStorms,
    kPeak,
    kZeroFlow,
    kCoefficient,
    kExponent,
    kStartDays,
    kStartTime,
    kEndDays,
    kFaulty,
    kFaultyMode,
    kFaultyDay,
    kStationSeed,
};

// Every rating curve covers stages up to 4000 cm, whatever the station's river.
constexpr int kHighestRatingLevelCm = 4000;

// The prefix is drawn from 101 to 255 and the number from 10000 to 65535. Because of these ranges,
// "%03d%05d" always yields exactly eight digits, within the byte and 16-bit limits CheckRecipe
// enforces. `attempt` changes the draw so a collision can be redrawn.
std::string StationIdOf(const DataFolderScenario& scenario, int index, int attempt) {
    const auto i = static_cast<std::uint64_t>(index);
    const auto a = static_cast<std::uint64_t>(attempt);
    char id[16];
    std::snprintf(id, sizeof id, "%03d%05d",
                  static_cast<int>(Between(101, 255, scenario.seed, kPrefix, i, a)),
                  static_cast<int>(Between(10000, 65535, scenario.seed, kNumber, i, a)));
    return id;
}

// A few days of one file get day records that disagree or carry impossible times.
void PlantFaults(LoggerFileRecipe& recipe, const RawFilePlan& plan,
                 const DataFolderScenario& scenario, std::uint64_t fileIndex) {
    // A file without day records never gets faults. Otherwise it is faulty only when its draw for
    // this file index is below faultyDayRecordShare.
    if (plan.dayRecordCount == 0 ||
        Unit(scenario.seed, kFaulty, fileIndex) >= scenario.faultyDayRecordShare)
        return;
    recipe.dayRecords = Between(0, 1, scenario.seed, kFaultyMode, fileIndex) == 0
                            ? DayRecordMode::Disagree
                            : DayRecordMode::ImpossibleTime;
    // The three days are drawn independently, so the same day can appear more than once in
    // faultyDays.
    for (std::uint64_t k = 0; k < 3; ++k)
        recipe.faultyDays.push_back(static_cast<int>(
            Between(0, plan.dayRecordCount - 1, scenario.seed, kFaultyDay, fileIndex, k)));
}

std::string WriteStationFiles(const std::filesystem::path& folder,
                              const DataFolderScenario& scenario, const FolderStation& station,
                              DataFolderResult& result) {
    const Hydrograph hydrograph(station.hydrograph);
    const auto stationSeed = station.hydrograph.seed;
    // The first setup falls 3 to 25 days before 1 October of the year before the first water year.
    // Its time of day is between 09:00 and 15:00.
    const long long start = ToMinutes(Moment{{1, 10, scenario.firstWaterYear - 1}, 0}) -
                            Between(3, 25, stationSeed, kStartDays) * kMinutesPerDay +
                            Between(9 * 60, 15 * 60, stationSeed, kStartTime);
    // Readings run until noon on 30 September of the last water year, plus 5 to 30 days.
    const long long until = ToMinutes(Moment{{30, 9, scenario.lastWaterYear}, 12 * 60}) +
                            Between(5, 30, stationSeed, kEndDays) * kMinutesPerDay;
    ReadoutPlanInput input;
    input.logger = station.logger;
    input.seed = stationSeed;
    input.firstSetup = ClockMoment(start);
    input.readouts =
        ReadoutDates(input.firstSetup, ClockMoment(until), scenario.readoutsPerYear, stationSeed);
    input.links = scenario.links;
    input.ringAtEnd = scenario.ringAtEnd;
    for (PlannedFile& planned : PlanReadouts(input)) {
        FolderFile file{RawFileName(planned.recipe), planned.recipe, planned.link, {}};
        // Faults are planted before the check, so CheckRecipe also sees the faulty-day list. The
        // plan passed in only supplies the day-record count. The file index counts files across
        // all earlier stations, so one file's faults depend on every file planned before it.
        PlantFaults(file.recipe, DescribeRawFile(file.recipe), scenario, result.files.size());
        if (std::string problem = CheckRecipe(file.recipe); !problem.empty())
            return file.name + ": " + problem;
        // The plan is recomputed from the recipe as planted; that plan is the one the folder
        // reports.
        file.plan = DescribeRawFile(file.recipe);
        const std::filesystem::path path = folder / file.name;
        // When this or a later write fails, the file is not added to result.files. Its raw file
        // may already be on disk.
        if (std::string error = WriteFileReplacing(path, MakeRawFile(file.recipe, hydrograph));
            !error.empty())
            return error;
        AdditionalInfo info;
        if (!station.ratingCurve.empty()) info.ratingCurvePath = station.ratingCurve.string();
        // The policy is copied as it is, so an unset scenario value leaves ExtremDuzelt out of the
        // file.
        info.extremesPolicy = scenario.extremesPolicy;
        if (scenario.additionalInfo) {
            if (std::string error = WriteAdditionalInfo(path, info); !error.empty()) return error;
        }
        result.files.push_back(std::move(file));
    }
    return "";
}

}  // namespace

// Unit code and logger type cycle with period 3, and the extension flag alternates. For example,
// station 0 is an optical encoder with unit "001" and no extension, and station 1 is a pressure
// sensor with "002" and an extension. The identifier is the attempt-0 draw; MakeDataFolder
// resolves collisions.
FolderStation DrawStation(const DataFolderScenario& scenario, int index) {
    const auto i = static_cast<std::uint64_t>(index);
    const std::uint64_t seed = scenario.seed;
    FolderStation station;
    StationLogger& logger = station.logger;
    logger.stationId = StationIdOf(scenario, index, 0);
    logger.regionCode = ThreeDigits(static_cast<int>(Between(1, 25, seed, kRegion, i)));
    logger.unitCode = index % 3 == 0 ? "001" : index % 3 == 1 ? "002" : "003";
    logger.extension = index % 2 == 1;
    logger.loggerType = index % 3 == 0   ? kOpticalEncoder
                        : index % 3 == 1 ? kPressureSensor
                                         : kAquifer;
    logger.samplesPerRecord = scenario.samplesPerRecord;
    logger.minutesBetweenSamples = scenario.minutesBetweenSamples;

    HydrographParams& river = station.hydrograph;
    // The river gets its own hashed seed, so each station's storms and noise form separate
    // streams.
    river.seed = Hash(seed, kStationSeed, i);
    river.baseLevelCm = static_cast<double>(Between(80, 300, seed, kBase, i));
    // The amplitude is 25 to 50 percent of the base level, so a 200 cm base gives 50 to 100 cm.
    river.seasonalAmplitudeCm = river.baseLevelCm * (0.25 + 0.25 * Unit(seed, kAmplitude, i));
    river.stormsPerYear = static_cast<double>(Between(6, 14, seed, kStorms, i));
    river.stormPeakCm = static_cast<double>(Between(40, 200, seed, kPeak, i));
    return station;
}

DataFolderResult MakeDataFolder(const std::filesystem::path& folder,
                                const DataFolderScenario& scenario) {
    DataFolderResult result;
    // The year limits keep every moment inside the logger clock's 2000 to 2099. Files start at
    // most 25 days before 1 October of firstWaterYear - 1, which is no earlier than September
    // 2000. They end at most 30 days after 30 September of a last water year of 2098 or earlier.
    if (scenario.stations < 1 || scenario.firstWaterYear > scenario.lastWaterYear ||
        scenario.firstWaterYear < 2001 || scenario.lastWaterYear > 2098 ||
        scenario.readoutsPerYear < 1) {
        result.error =
            "a scenario needs at least one station and read-out a year, and water years "
            "from 2001 to 2098 in order";
        return result;
    }
    std::error_code error;
    const std::filesystem::path ratingFolder =
        scenario.ratingFolder.empty() ? folder : scenario.ratingFolder;
    std::filesystem::create_directories(folder, error);
    // The rating folder is created only when curves are written. Both calls share one error_code.
    if (!error && scenario.ratingCurves) std::filesystem::create_directories(ratingFolder, error);
    if (error) {
        result.error = "cannot create " + folder.string() + ": " + error.message();
        return result;
    }
    std::set<std::string> ids;
    for (int index = 0; index < scenario.stations; ++index) {
        FolderStation station = DrawStation(scenario, index);
        // Collisions redraw with attempt 1, 2 and so on until the identifier is not yet in `ids`,
        // which holds every identifier used so far.
        for (int attempt = 1; ids.count(station.logger.stationId) != 0; ++attempt)
            station.logger.stationId = StationIdOf(scenario, index, attempt);
        ids.insert(station.logger.stationId);
        if (scenario.ratingCurves) {
            RatingCurveRecipe curve;
            curve.stationId = station.logger.stationId;
            // The zero-flow level lies 10 to 40 cm below the lowest seasonal stage, but never
            // below 0. For example, base 200, amplitude 80 and a draw of 25 give 95 cm.
            curve.zeroFlowLevelCm = std::max(
                0.0, station.hydrograph.baseLevelCm - station.hydrograph.seasonalAmplitudeCm -
                         static_cast<double>(Between(10, 40, scenario.seed, kZeroFlow,
                                                     static_cast<std::uint64_t>(index))));
            // The coefficient lies from 3 to 23 and the exponent from 1.5 to 2.5.
            curve.coefficient =
                3 + 20 * Unit(scenario.seed, kCoefficient, static_cast<std::uint64_t>(index));
            curve.exponent =
                1.5 + Unit(scenario.seed, kExponent, static_cast<std::uint64_t>(index));
            curve.highestLevelCm = kHighestRatingLevelCm;
            // The path is kept on the station so WriteStationFiles can put it into every
            // AnahtarDirectory key.
            station.ratingCurve = ratingFolder / RatingCurveFileName(curve.stationId);
            if (std::string failure =
                    WriteFileReplacing(station.ratingCurve, MakeRatingCurve(curve));
                !failure.empty()) {
                result.error = failure;
                return result;
            }
        }
        // The station is recorded before its files are written, so a failure in its files still
        // leaves it in result.stations.
        result.stations.push_back(station);
        if (std::string failure = WriteStationFiles(folder, scenario, station, result);
            !failure.empty()) {
            result.error = failure;
            return result;
        }
    }
    return result;
}

}  // namespace kovu3::sim
