#include "processing/year_statistics.h"

#include <climits>
#include <string_view>

namespace kovu3 {
namespace {

struct RunningMean {
    long sum = 0;
    long count = 0;
};

// The extremes of a run of lines of one day number and month, taken into their rows when
// the run ends. The rows see the same candidates in the same order as line by line: the
// first line of a strictly higher (lower) level wins.
struct RunExtremes {
    long maxValue = LONG_MIN;
    int maxRecord = -1;
    long minValue = LONG_MAX;
    int minRecord = -1;

    void TakeInto(SummaryRow& row) const {
        if (maxValue > row.MaxValue) {
            row.MaxValue = maxValue;
            row.KnoMax = maxRecord;
        }
        if (minValue < row.MinValue) {
            row.MinValue = minValue;
            row.KNoMin = minRecord;
        }
    }
};

// The text lines seen as the pass reads them.
class TextLines final {
  public:
    explicit TextLines(std::vector<LevelLineText>& lines) : lines_(lines) {}
    size_t size() const { return lines_.size(); }
    int DayNo(size_t i) const { return LineDayNo(lines_[i]); }
    long Level(size_t i) const { return LineLevel(lines_[i]); }
    char Kind(size_t i) const { return LineKind(lines_[i]); }
    int Month(size_t i) const { return LineMonth(View(lines_[i])); }
    std::string_view Date(size_t i) const { return LineDate(lines_[i]); }
    void SetDayMark(size_t i, char mark) { kovu3::SetDayMark(lines_[i], mark); }

  private:
    std::vector<LevelLineText>& lines_;
};

// The pass over the lines of either form of the series (LevelSeries, TextLines).
template <class Lines>
YearStatistics Compute(Lines& series, const DayPolicies& dayPolicy) {
    YearStatistics stats;
    // The running means of the current day and month. The first record of a new day or
    // month restarts them without counting; the last value of a run is its mean.
    RunningMean day;
    RunningMean month;
    SummaryRow* dayRow = nullptr;
    SummaryRow* monthRow = nullptr;
    auto settle = [](RunningMean& mean, SummaryRow* row) {
        if (row && mean.count > 0) row->Hort = mean.sum / mean.count;
        mean = {};
    };
    int previousMonth = 0;
    // The run of lines whose extremes are being gathered, and the policy of its day.
    RunExtremes run;
    int runDay = -1;
    int runMonth = -1;
    int runPolicy = kPolicyLoggerExtremes;
    auto endRun = [&] {
        if (runMonth >= 1 && runMonth <= 12) run.TakeInto(stats.Monthly[runMonth]);
        if (runDay >= 0) run.TakeInto(stats.Monthly[13]);
        if (runDay >= 1 && runDay <= 366) run.TakeInto(stats.Daily[runDay]);
        run = {};
    };

    for (size_t i = 0; i < series.size();) {
        const int dayNo = series.DayNo(i);
        const int monthNo = series.Month(i);
        const bool dayInRange = dayNo >= 1 && dayNo <= 366;
        const bool monthInRange = monthNo >= 1 && monthNo <= 12;
        const bool newDay = i > 0 && series.Date(i) != series.Date(i - 1);
        const bool newMonth = previousMonth != 0 && monthNo != previousMonth;
        if (newDay) settle(day, dayRow);
        if (newMonth) settle(month, monthRow);
        if (dayNo != runDay || monthNo != runMonth) {
            endRun();
            runDay = dayNo;
            runMonth = monthNo;
            runPolicy = dayInRange ? dayPolicy[dayNo] : kPolicyLoggerExtremes;
        }
        // Line i and the lines after it of the same date and day number, which start no new
        // day, month or run.
        size_t end = i + 1;
        while (end < series.size() && series.Date(end) == series.Date(i) &&
               series.DayNo(end) == dayNo)
            ++end;
        // A line of the block; the first one may start a day or month, which then leaves it
        // out of that day's or month's mean.
        auto take = [&](size_t k, bool first) {
            const int recordNo = static_cast<int>(k + 1);
            const long level = series.Level(k);
            const char kind = series.Kind(k);
            const bool ordinary = kind == kKindOrdinary;
            series.SetDayMark(k, (k == 0 || (first && newDay)) ? kDayMarkNewDay : ' ');
            if (ordinary && dayInRange && !(first && newDay)) {
                if (day.count > 0 && dayRow != &stats.Daily[dayNo]) settle(day, dayRow);
                dayRow = &stats.Daily[dayNo];
                day.sum += level;
                ++day.count;
            }
            if (ordinary && monthInRange && !(first && newMonth)) {
                monthRow = &stats.Monthly[monthNo];
                month.sum += level;
                ++month.count;
            }
            if (!ordinary || runPolicy != kPolicyLoggerExtremes) {
                if ((kind == kKindMaximum || ordinary) && level > run.maxValue) {
                    run.maxValue = level;
                    run.maxRecord = recordNo;
                }
                if ((kind == kKindMinimum || ordinary) && level < run.minValue) {
                    run.minValue = level;
                    run.minRecord = recordNo;
                }
            }
        };
        take(i, true);
        for (size_t k = i + 1; k < end; ++k) take(k, false);
        previousMonth = monthNo;
        i = end;
    }
    endRun();
    settle(day, dayRow);
    settle(month, monthRow);
    return stats;
}

}  // namespace

YearStatistics ComputeYearStatistics(std::vector<LevelLineText>& series,
                                     const DayPolicies& dayPolicy) {
    TextLines lines(series);
    return Compute(lines, dayPolicy);
}

YearStatistics ComputeYearStatistics(LevelSeries& series, const DayPolicies& dayPolicy) {
    return Compute(series, dayPolicy);
}

}  // namespace kovu3
