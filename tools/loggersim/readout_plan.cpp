/*
 * Plans one logger-file recipe per read-out of a station and produces the read-out dates
 * themselves. PlanReadouts builds each file from BaseSpec, then for every read-out after the first
 * either makes it a ring file or applies a link to the file before, falling back to Reset when the
 * link fails. A link may also change the previous file (Gap stops its logger), so that file is
 * edited in place before the new one is added. Every random value hashes the seed, its own salt
 * and the file index, and after planning the files are numbered within the year of their read-out.
 */
#include "loggersim/readout_plan.h"

#include <algorithm>
#include <map>

#include "loggersim/raw_file_plan.h"
#include "loggersim/sim_random.h"

namespace kovu3::sim {
namespace {

// Each random quantity hashes with its own salt and the file index, so its draws do not depend on
// any other quantity's.
enum Salt : std::uint64_t {
    kSetupDelay = 100,
    kStopDays,
    kStopMinutes,
    kLeftover,
    kPointerFlags,
    kOverlapHours,
    kRingDays,
    kReadoutJitter,
    kReadoutTime,
    kLink,
};

constexpr double kMinutesPerYear = 365.2425 * kMinutesPerDay;

// Rounds down to a multiple of `interval`, also for negative minutes: for -5 and 15, r is -5, so
// the result is -5 - 10 = -15.
long long AlignDown(long long minute, int interval) {
    long long r = minute % interval;
    return minute - (r < 0 ? r + interval : r);
}

LoggerFileRecipe BaseSpec(const StationLogger& logger) {
    LoggerFileRecipe recipe;
    recipe.stationId = logger.stationId;
    recipe.regionCode = logger.regionCode;
    recipe.unitCode = logger.unitCode;
    // StopLogger switches these counts to 164 and 161 for a stopped logger.
    recipe.parameterCount = logger.extension ? 166 : 163;
    recipe.loggerType = logger.loggerType;
    recipe.samplesPerRecord = logger.samplesPerRecord;
    recipe.minutesBetweenSamples = logger.minutesBetweenSamples;
    return recipe;
}

// Each call runs DescribeRawFile on the whole recipe, so kind, setup and first record all shape
// the result.
long long FirstReading(const LoggerFileRecipe& recipe) {
    return ToMinutes(DescribeRawFile(recipe).firstRecord);
}
long long LastReading(const LoggerFileRecipe& recipe) {
    return ToMinutes(DescribeRawFile(recipe).lastRecord);
}

// The first reading of the logger's current run: that of a Normal file with its setup.
long long RunStart(const LoggerFileRecipe& previous) {
    // Drops the first-record settings so the readings start from the setup, as in a Normal file.
    LoggerFileRecipe normal = previous;
    normal.kind = FileKind::Normal;
    normal.firstRecord.reset();
    normal.firstRecordShift = 0;
    return FirstReading(normal);
}

// The previous file's logger stops some days before its read-out. False when that would
// leave it less than a day of readings or overflow its end pointer.
bool StopLogger(PlannedFile& previous, const StationLogger& logger, const Moment& readout,
                std::uint64_t seed, std::uint64_t j) {
    LoggerFileRecipe stopped = previous.recipe;
    const long long stop = ToMinutes(readout) -
                           Between(2, 20, seed, kStopDays, j) * kMinutesPerDay -
                           Between(0, kMinutesPerDay - 1, seed, kStopMinutes, j);
    // A stop less than a day after the first reading is rejected before the recipe is touched.
    if (stop < FirstReading(stopped) + kMinutesPerDay) return false;
    stopped.parameterCount = logger.extension ? 164 : 161;
    stopped.readingsUntil = ClockMoment(stop);
    stopped.readout = readout;
    stopped.leftoverBytes = static_cast<int>(Between(0, 900, seed, kLeftover, j));
    stopped.pointerFlagBits = Between(0, 1, seed, kPointerFlags, j) == 1;
    // `previous` is replaced only when the stopped recipe passes CheckRecipe; on failure it stays
    // as it was.
    if (!CheckRecipe(stopped).empty()) return false;
    previous.recipe = stopped;
    return true;
}

// Applies `link` to `file`, the file after `previous`; false when the link cannot be made.
bool ApplyLink(PlannedFile& file, ReadoutLink link, PlannedFile& previous,
               const ReadoutPlanInput& input, const Moment& previousReadout, std::uint64_t j) {
    LoggerFileRecipe& recipe = file.recipe;
    // Minutes between records, e.g. 1 sample every 15 minutes gives 15.
    const int interval = recipe.samplesPerRecord * recipe.minutesBetweenSamples;
    switch (link) {
        case ReadoutLink::Reset:
            // Reset: the setup falls 3 to 40 minutes after the previous read-out.
            recipe.setup = ClockMoment(ToMinutes(previousReadout) +
                                       Between(3, 40, input.seed, kSetupDelay, j));
            break;
        case ReadoutLink::Continue:
            recipe.setup = ClockMoment(LastReading(previous.recipe));
            break;
        case ReadoutLink::Gap:
            // A successful stop stays on `previous` even when the new recipe later fails its check
            // and the caller falls back to Reset.
            if (!StopLogger(previous, input.logger, previousReadout, input.seed, j)) return false;
            recipe.setup = ClockMoment(ToMinutes(previousReadout) +
                                       Between(3, 40, input.seed, kSetupDelay, j));
            break;
        case ReadoutLink::Repeat:
            recipe.setup = previous.recipe.setup;
            break;
        case ReadoutLink::Overlap: {
            // Worked case: with interval 15 and `first` two days after the run start, 192 readings
            // give 384 bytes plus 16 for two day records, 400 bytes, so (400 + 255) / 256 = 2
            // blocks, clamped to 1..255.
            const long long runStart = RunStart(previous.recipe);
            const long long back = Between(6, 72, input.seed, kOverlapHours, j) * 60;
            const long long first =
                std::max(runStart, AlignDown(LastReading(previous.recipe) - back, interval));
            // Blocks of 256 logger bytes; a day holds its readings (2 bytes) and a day record (8).
            const long long skipped =
                (first - runStart) / interval * 2 + (first - runStart) / kMinutesPerDay * 8;
            recipe.kind = FileKind::Blok;
            recipe.blockCount =
                static_cast<int>(std::clamp<long long>((skipped + 255) / 256, 1, 255));
            recipe.setup = previous.recipe.setup;
            recipe.firstRecord = ReadingMoment(first);
            break;
        }
    }
    file.link = link;
    // The link is recorded even on failure; the caller then rebuilds the file.
    return CheckRecipe(recipe).empty();
}

// The last file of a logger whose memory wrapped: its oldest readings are overwritten, the
// first one left lies a few days before the previous file's end.
bool MakeRing(PlannedFile& file, const PlannedFile& previous, std::uint64_t seed, std::uint64_t j) {
    LoggerFileRecipe ring = file.recipe;
    const int interval = ring.samplesPerRecord * ring.minutesBetweenSamples;
    // The ring starts 1 to 4 days before the previous file's last reading, but never before its
    // run start.
    const long long back = Between(1, 4, seed, kRingDays, j) * kMinutesPerDay;
    ring.kind = FileKind::Ring;
    ring.setup = previous.recipe.setup;
    ring.firstRecord = ReadingMoment(std::max(
        RunStart(previous.recipe), AlignDown(LastReading(previous.recipe) - back, interval)));
    if (!CheckRecipe(ring).empty()) return false;
    file.recipe = ring;
    // Ring files are recorded as Overlap links.
    file.link = ReadoutLink::Overlap;
    return true;
}

}  // namespace

// Shares of the links: Reset 55%, Continue 10%, Overlap 15%, Repeat 10%, Gap 10%.
ReadoutLink DrawLink(std::uint64_t seed, std::uint64_t index) {
    const double u = Unit(seed, kLink, index);
    if (u < 0.55) return ReadoutLink::Reset;
    if (u < 0.65) return ReadoutLink::Continue;
    if (u < 0.80) return ReadoutLink::Overlap;
    if (u < 0.90) return ReadoutLink::Repeat;
    return ReadoutLink::Gap;
}

std::vector<PlannedFile> PlanReadouts(const ReadoutPlanInput& input) {
    std::vector<PlannedFile> files;
    for (size_t j = 0; j < input.readouts.size(); ++j) {
        PlannedFile file{BaseSpec(input.logger), ReadoutLink::Reset};
        file.recipe.readingsUntil = input.readouts[j];
        if (j == 0) {
            file.recipe.setup = input.firstSetup;
        } else {
            const std::uint64_t n = j;
            // Given links cycle from the second file on: file 1 takes links[0].
            ReadoutLink link = input.links.empty() ? DrawLink(input.seed, n)
                                                   : input.links[(j - 1) % input.links.size()];
            PlannedFile& previous = files.back();
            // MakeRing is tried only for the last file when `ringAtEnd` is set; when it fails, the
            // drawn link applies instead.
            const bool ring = input.ringAtEnd && j + 1 == input.readouts.size() &&
                              MakeRing(file, previous, input.seed, n);
            if (!ring && !ApplyLink(file, link, previous, input, input.readouts[j - 1], n)) {
                // The file is rebuilt from scratch because the failed link may have set kind,
                // block count or first record; the result of the Reset is not checked.
                file = PlannedFile{BaseSpec(input.logger), ReadoutLink::Reset};
                file.recipe.readingsUntil = input.readouts[j];
                ApplyLink(file, ReadoutLink::Reset, previous, input, input.readouts[j - 1], n);
            }
        }
        files.push_back(file);
    }
    std::map<int, int> filesOfYear;
    for (PlannedFile& file : files) {
        const int year =
            ClockMoment(ToMinutes(file.recipe.readout.value_or(file.recipe.readingsUntil)))
                .date.year;
        // Numbers start at 1 in each year, in planning order, using the read-out or else the end
        // of readings.
        file.recipe.order = ++filesOfYear[year];
    }
    return files;
}

std::vector<Moment> ReadoutDates(const Moment& from, const Moment& until, int perYear,
                                 std::uint64_t seed) {
    std::vector<Moment> dates;
    // Spacing in minutes; a `perYear` below 1 counts as 1.
    const double spacing = kMinutesPerYear / std::max(1, perYear);
    const long long start = ToMinutes(from);
    long long previousDay = start / kMinutesPerDay;
    for (std::uint64_t k = 1;; ++k) {
        // Jitter lies in [-0.2, 0.2) of the spacing.
        const double jitter = (Unit(seed, kReadoutJitter, k) - 0.5) * 0.4 * spacing;
        long long day = static_cast<long long>(start + static_cast<double>(k) * spacing + jitter) /
                        kMinutesPerDay;
        // Each read-out falls at least one day after the one before.
        day = std::max(day, previousDay + 1);
        const long long minute =
            day * kMinutesPerDay + Between(8 * 60, 16 * 60 + 59, seed, kReadoutTime, k);
        dates.push_back(ClockMoment(minute));
        previousDay = day;
        // The loop ends after the first date at or after `until`, so the result always holds at
        // least one date.
        if (minute >= ToMinutes(until)) return dates;
    }
}

}  // namespace kovu3::sim
