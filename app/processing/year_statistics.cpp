#include "processing/year_statistics.h"

#include <string_view>

namespace kovu3 {
namespace {

struct RunningMean {
    long sum = 0;
    long count = 0;
};

void TakeMaximum(SummaryRow& row, long level, int recordNo) {
    if (level > row.MaxValue) {
        row.MaxValue = level;
        row.KnoMax = recordNo;
    }
}

void TakeMinimum(SummaryRow& row, long level, int recordNo) {
    if (level < row.MinValue) {
        row.MinValue = level;
        row.KNoMin = recordNo;
    }
}

}  // namespace

YearStatistics ComputeYearStatistics(std::vector<LevelLineText>& series,
                                     const DayPolicies& dayPolicy) {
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
    const LevelLineText* previous = nullptr;
    int previousMonth = 0;

    for (size_t i = 0; i < series.size(); ++i) {
        LevelLineText& line = series[i];
        const int recordNo = static_cast<int>(i + 1);
        const int dayNo = LineDayNo(line);
        const long level = LineLevel(line);
        const char kind = LineKind(line);
        const int monthNo = LineMonth(View(line));
        const bool ordinary = kind == kKindOrdinary;
        const bool dayInRange = dayNo >= 1 && dayNo <= 366;
        const bool monthInRange = monthNo >= 1 && monthNo <= 12;

        const bool newDay = previous && LineDate(line) != LineDate(*previous);
        SetDayMark(line, (i == 0 || newDay) ? kDayMarkNewDay : ' ');
        if (newDay) settle(day, dayRow);
        if (!newDay && ordinary && dayInRange) {
            if (day.count > 0 && dayRow != &stats.Daily[dayNo]) settle(day, dayRow);
            dayRow = &stats.Daily[dayNo];
            day.sum += level;
            ++day.count;
        }

        const bool newMonth = previousMonth != 0 && monthNo != previousMonth;
        if (newMonth) settle(month, monthRow);
        if (!newMonth && ordinary && monthInRange) {
            monthRow = &stats.Monthly[monthNo];
            month.sum += level;
            ++month.count;
        }

        const int policy = dayInRange ? dayPolicy[dayNo] : kPolicyLoggerExtremes;
        if (!ordinary || policy != kPolicyLoggerExtremes) {
            if (kind == kKindMaximum || ordinary) {
                if (monthInRange) TakeMaximum(stats.Monthly[monthNo], level, recordNo);
                TakeMaximum(stats.Monthly[13], level, recordNo);
                if (dayInRange) TakeMaximum(stats.Daily[dayNo], level, recordNo);
            }
            if (kind == kKindMinimum || ordinary) {
                if (monthInRange) TakeMinimum(stats.Monthly[monthNo], level, recordNo);
                TakeMinimum(stats.Monthly[13], level, recordNo);
                if (dayInRange) TakeMinimum(stats.Daily[dayNo], level, recordNo);
            }
        }
        previous = &line;
        previousMonth = monthNo;
    }
    settle(day, dayRow);
    settle(month, monthRow);
    return stats;
}

}  // namespace kovu3
