/*
 * Checks a LoggerFileRecipe before the simulator writes it and returns the first problem as a
 * sentence, or empty. CheckRecipe runs the checks in a fixed order: identity and header fields,
 * the setup moments, the reading bounds, the setup level, the stamp lists, the reading grid,
 * faulty days, then the family-2 extras. It ends with PlanProblem, so a recipe can pass every
 * check here and still be refused there. RecordInterval, the minutes between records, is what the
 * grid checks rest on.
 */
#include "loggersim/logger_file_recipe.h"

#include <string_view>

#include "loggersim/raw_file_layout.h"
#include "loggersim/raw_file_plan.h"

namespace kovu3::sim {
namespace {

// Empty text counts as all digits, so callers check the length first.
bool AllDigits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The logger keeps years 2000 to 2099 as BCD of the last two digits.
std::string CheckClockMoment(const Moment& moment, std::string_view what, bool allow2400) {
    // Minute 1440 (24:00) passes only with allow2400, which stamps and the first record use;
    // setups must be 0 to 1439. The year is judged on the moment ClockMoment gives for the same
    // minutes, not on the date as written.
    if (!IsValidMoment(moment) || (!allow2400 && moment.minute == kMinutesPerDay))
        return std::string(what) + " is no valid date and time";
    Moment clock = ClockMoment(ToMinutes(moment));
    if (clock.date.year < 2000 || clock.date.year > 2099)
        return std::string(what) + " lies outside the years 2000 to 2099 the logger clock keeps";
    return "";
}

std::string CheckStamps(const std::optional<std::vector<Moment>>& stamps, std::string_view what) {
    // An unset list passes, and so does an empty one.
    if (!stamps) return "";
    if (stamps->size() > 5) return std::string(what) + " holds more than 5 entries";
    for (const Moment& stamp : *stamps)
        if (std::string error = CheckClockMoment(stamp, what, true); !error.empty()) return error;
    return "";
}

std::string CheckIdentity(const LoggerFileRecipe& recipe) {
    if (recipe.stationId.size() != 8 || !AllDigits(recipe.stationId))
        return "the station identifier must be eight digits";
    // std::stoi sees only digits here, because the eight-digit check came first. For example,
    // "25612345" fails on its prefix and "12365536" fails on its number.
    if (std::stoi(recipe.stationId.substr(0, 3)) > 255)
        return "the station prefix (first three digits) must be 255 or less: it is one logger byte";
    if (std::stoi(recipe.stationId.substr(3)) > 65535)
        return "the station number (last five digits) must be 65535 or less: it is a 16-bit value";
    if (recipe.order < 0 || recipe.order > 999) return "the order must be 0 to 999";
    if (recipe.versionMarker.size() != 4) return "the version marker must be four characters";
    if (recipe.unitCode.size() != 3) return "the unit code must be three characters";
    if (recipe.regionCode.size() != 3) return "the region code must be three characters";
    if (recipe.parameterCount < 1 || recipe.parameterCount > 999)
        return "the parameter count must be 1 to 999";
    // The block count is checked only for Blok files, the only kind it is written for.
    if (recipe.kind == FileKind::Blok && (recipe.blockCount < 1 || recipe.blockCount > 999))
        return "a Blok file needs a block count of 1 to 999";
    if (recipe.loggerType < 0 || recipe.loggerType > 99) return "the logger type must be 0 to 99";
    if (recipe.samplesPerRecord < 0 || recipe.samplesPerRecord > 255 ||
        recipe.minutesBetweenSamples < 0 || recipe.minutesBetweenSamples > 255)
        return "samples per record and minutes between samples are logger bytes, 0 to 255";
    return "";
}

std::string CheckReadings(const LoggerFileRecipe& recipe) {
    const int interval = RecordInterval(recipe);
    // The interval is 0 when either factor is 0.
    if (interval == 0) return "";  // such a logger records nothing: the file holds the block only
    // The interval must divide 1440 so every midnight lies on the grid; for example, 15 passes and
    // 7 fails.
    if (kMinutesPerDay % interval != 0)
        return "the record interval (" + std::to_string(interval) + " minutes) must divide 1440";
    if (recipe.kind == FileKind::Normal) {
        if (recipe.firstRecord) return "the first record of a Normal file follows from its setup";
        return "";
    }
    if (recipe.firstRecordShift != 0) return "a first-record shift applies to Normal files only";
    if (!recipe.firstRecord) return "Ring and Blok files need the time of their first record";
    if (std::string error = CheckClockMoment(*recipe.firstRecord, "the first record", true);
        !error.empty())
        return error;
    const long long first = ToMinutes(*recipe.firstRecord);
    // The grid counts from minute 0 of the absolute minute scale. With a 15-minute interval, a
    // first record at 10:07 fails.
    if (first % interval != 0) return "the first record must lie on the record interval's grid";
    // Among divisors of 1440, only 1440 itself is above 720, so this refuses daily intervals for
    // Ring and Blok files.
    if (2 * interval > kMinutesPerDay)
        return "the header of Ring and Blok files cannot point at a first record more than 12 "
               "hours "
               "after its first-data time";
    // The first record must be at least one interval after the setup. With setup 10:07 and a
    // 10-minute interval, 10:10 fails and 10:20 is the earliest that passes.
    if (first - interval < ToMinutes(recipe.setup)) return "the first record must follow the setup";
    return "";
}

}  // namespace

int RecordInterval(const LoggerFileRecipe& recipe) {
    return recipe.samplesPerRecord * recipe.minutesBetweenSamples;
}

std::string CheckRecipe(const LoggerFileRecipe& recipe) {
    if (std::string error = CheckIdentity(recipe); !error.empty()) return error;
    if (std::string error = CheckClockMoment(recipe.setup, "the setup", false); !error.empty())
        return error;
    if (recipe.storedSetup) {
        if (std::string error = CheckClockMoment(*recipe.storedSetup, "the stored setup", false);
            !error.empty())
            return error;
    }
    // The reading end and the read-out only need to be valid moments; they are not held to the
    // clock's years here.
    if (!IsValidMoment(recipe.readingsUntil))
        return "the end of the readings is no valid date and time";
    if (recipe.readout && !IsValidMoment(*recipe.readout))
        return "the read-out is no valid date and time";
    if (recipe.setupLevelCm) {
        // Up to 65535.49 units passes.
        double units = *recipe.setupLevelCm * StorageUnitsPerCm(recipe.unitCode);
        if (units < 0 || units > 65535.49)
            return "the setup level does not fit the 16-bit sensor value";
    }
    if (std::string error = CheckStamps(recipe.ringStamps, "the ring stamp list"); !error.empty())
        return error;
    if (std::string error = CheckStamps(recipe.lastRecordStamps, "the last-record stamp list");
        !error.empty())
        return error;
    if (std::string error = CheckReadings(recipe); !error.empty()) return error;
    // Only negative days are refused; days past the end of the file pass this check.
    for (int day : recipe.faultyDays)
        if (day < 0) return "faulty days are counted from 0";
    if (recipe.leftoverBytes < 0) return "left-over bytes cannot be negative";
    // Family 2 is the 161 and 164 parameter files named in these messages.
    if (recipe.leftoverBytes > 0 && FormatFamily(recipe.parameterCount) != 2)
        return "left-over bytes exist only after the end pointer of 161 and 164 parameter files";
    if (recipe.pointerFlagBits && FormatFamily(recipe.parameterCount) != 2)
        return "the end pointer exists only in 161 and 164 parameter files";
    // Runs only after every check above has passed.
    return PlanProblem(recipe);
}

}  // namespace kovu3::sim
