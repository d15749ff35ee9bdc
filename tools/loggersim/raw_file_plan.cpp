/*
 * Derives a RawFilePlan from a recipe: the first and last readings on the interval grid, the
 * counts of readings and day records, the size of the data, the end pointer and the file length,
 * together with a problem text for plans the format cannot hold. Compute does all the work.
 * DescribeRawFile runs CheckRecipe first and throws on its problems, while PlanProblem returns
 * only Compute's text without running CheckRecipe.
 */
#include "loggersim/raw_file_plan.h"

#include <stdexcept>

#include "loggersim/raw_file_layout.h"

namespace kovu3::sim {
namespace {

// The first reading. A Normal logger set up at minute S of a day waits for the next point of
// its grid (S + A, A = (1440 - S) mod I) and records one interval later; a late start moves
// that by whole intervals. Ring and Blok files name their first record.
long long FirstRecordMinute(const LoggerFileRecipe& recipe, int interval) {
    if (recipe.kind != FileKind::Normal) return ToMinutes(*recipe.firstRecord);
    const long long setup = ToMinutes(recipe.setup);
    const int s = recipe.setup.minute;
    // For a setup at 10:07, s is 607 and, with a 10-minute interval, (1440 − 607) % 10 is 3. The
    // grid point is therefore 10:10 and the first reading 10:20, or 10:40 with a shift of 2.
    const int alignment = (kMinutesPerDay - s) % interval;
    return setup + alignment + interval +
           static_cast<long long>(recipe.firstRecordShift) * interval;
}

// Number of 24:00 readings in [first, last], all on the grid of `interval`.
long long MidnightsBetween(long long first, long long last) {
    // Uses first − 1 so that a first reading at midnight counts. With first 600 and last 2880, the
    // result is 2 − 0 = 2 (the next midnight and the one after); with first and last both 1440, it
    // is 1 − 0 = 1.
    return FloorDiv(last, kMinutesPerDay) - FloorDiv(first - 1, kMinutesPerDay);
}

struct Computed {
    RawFilePlan plan;
    std::string problem;
};

Computed Compute(const LoggerFileRecipe& recipe) {
    Computed result;
    RawFilePlan& plan = result.plan;
    plan.family = FormatFamily(recipe.parameterCount);
    plan.recordInterval = RecordInterval(recipe);
    plan.dataStart = DataStart(recipe.parameterCount);
    const int interval = plan.recordInterval;

    long long dataChars = 0;
    // With no interval, dataChars stays 0, so the end pointer is 0 and the file ends at the data
    // start, plus any leftover bytes.
    if (interval == 0) {
        // Nothing is recorded; the times only fill the header.
        plan.firstRecord = plan.lastRecord = plan.decoderLastRecord =
            ClockMoment(ToMinutes(recipe.setup));
        plan.headerFirstData = plan.firstRecord;
    } else {
        const long long first = FirstRecordMinute(recipe, interval);
        const long long until = ToMinutes(recipe.readingsUntil);
        // Starting one interval before first makes readingCount 0 when the read-out comes before
        // the first reading. Otherwise last is rounded down to the grid: first 620, interval 10
        // and until 705 give a last reading of 700 and 9 readings.
        long long last = first - interval;
        if (until >= first) last = first + (until - first) / interval * interval;
        plan.readingCount = static_cast<int>((last - first) / interval + 1);
        plan.firstRecord = ReadingMoment(first);
        plan.lastRecord = ReadingMoment(last);
        // The header names the time two intervals before the unshifted first reading, so a first
        // reading at 10:20 gives 10:00.
        plan.headerFirstData = ClockMoment(
            first - static_cast<long long>(recipe.firstRecordShift) * interval - 2 * interval);
        if (plan.readingCount > 0) {
            long long midnights = MidnightsBetween(first, last);
            bool endsOnMidnight = last % kMinutesPerDay == 0;
            // Without the last day record, a final midnight reading is not followed by its
            // 24-character record.
            if (endsOnMidnight && !recipe.dayRecordAfterLastReading) --midnights;
            plan.dayRecordCount = static_cast<int>(midnights);
            plan.decoderLastRecord = endsOnMidnight && recipe.dayRecordAfterLastReading
                                         ? ClockMoment(last)
                                         : plan.lastRecord;
        } else {
            // With no readings, the decoder's last record is one interval before the first
            // reading, on the same date.
            plan.decoderLastRecord =
                Moment{plan.firstRecord.date, plan.firstRecord.minute - interval};
        }
        // Each reading takes 6 characters and each day record 24. For example, 144 readings and 1
        // day record give 864 + 24 = 888 characters, which is an end pointer of 296 logger bytes.
        dataChars = static_cast<long long>(kReadingLength) * plan.readingCount +
                    static_cast<long long>(kDayRecordLength) * plan.dayRecordCount;
        // The number of calendar days from the first reading's date to the date of the decoder's
        // last record.
        plan.dayCount = static_cast<int>(DaysFromGregorian(plan.decoderLastRecord.date) -
                                         DaysFromGregorian(plan.firstRecord.date));
    }
    plan.endPointer = dataChars / 3;
    plan.dataEnd = plan.dataStart + static_cast<size_t>(dataChars);
    // Leftover logger bytes are three characters each and follow the data end.
    plan.fileLength = plan.dataEnd + 3 * static_cast<size_t>(recipe.leftoverBytes);

    // The largest pointer is 262143 logger bytes. If the header-year check below also fails, its
    // text replaces this one, so only one problem is reported.
    if (plan.family == 2 && plan.endPointer > kLargestEndPointer)
        result.problem =
            "the data (" + std::to_string(plan.endPointer) +
            " logger bytes) do not fit the end pointer of a 161 or 164 parameter file (" +
            std::to_string(kLargestEndPointer) + " at most)";
    const int headerYear = plan.headerFirstData.date.year;
    // The year check is skipped when the header's date is written as unknown.
    if (!recipe.headerDateUnknown && (headerYear < 2000 || headerYear > 2099))
        result.problem = "the header's first-data year lies outside 2000 to 2099";
    return result;
}

}  // namespace

// The plan is returned even when Compute finds a problem; only CheckRecipe's problems throw.
RawFilePlan DescribeRawFile(const LoggerFileRecipe& recipe) {
    if (std::string problem = CheckRecipe(recipe); !problem.empty())
        throw std::invalid_argument(problem);
    return Compute(recipe).plan;
}

std::string PlanProblem(const LoggerFileRecipe& recipe) {
    return Compute(recipe).problem;
}

}  // namespace kovu3::sim
