/*
 * Loads a station-year's level lines into three parallel arrays and draws from them the curve of
 * one view. TraceCurve selects the lines inside the view and splits them into runs at gaps. It
 * stops at a negative level or past the view, and feeds every point through ColumnThinner, which
 * reduces each pixel column to at most four points. Logger extremes are also collected as separate
 * dot lists.
 */
#include "graph/station_series.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "processing/level_line.h"

namespace kovu3 {
namespace {

// Keeps the points of one pixel column and hands on only those that shape the line.
class ColumnThinner final {
  public:
    // Appends to the caller's vector, which must outlive the thinner. Flush must be called at the
    // end, or the last column is lost.
    explicit ColumnThinner(std::vector<PlotPoint>& out) : out_(&out) {}

    void Add(const PlotPoint& point, long column) {
        // Points are grouped only while consecutive points share a column; a column reached again
        // later starts a new group.
        if (count_ > 0 && column != column_) Flush();
        if (count_ == 0) {
            column_ = column;
            first_ = last_ = low_ = high_ = point;
            lowAt_ = highAt_ = 0;
            count_ = 1;
            return;
        }
        last_ = point;
        // Strict comparisons keep the earliest of equal lows or highs.
        if (point.y < low_.y) low_ = point, lowAt_ = count_;
        if (point.y > high_.y) high_ = point, highAt_ = count_;
        ++count_;
    }

    void Flush() {
        if (count_ == 0) return;
        // For y values 3,1,4,1,5,9,2 in one column, the output is 3 (first), 1 (low at 1), 9 (high
        // at 5) and 2 (last). An extreme that is itself the first or last point is not repeated.
        out_->push_back(first_);
        const int lastAt = count_ - 1;
        // The column's extremes in the order they were read.
        const bool lowFirst = lowAt_ <= highAt_;
        const PlotPoint& a = lowFirst ? low_ : high_;
        const PlotPoint& b = lowFirst ? high_ : low_;
        const int aAt = lowFirst ? lowAt_ : highAt_;
        const int bAt = lowFirst ? highAt_ : lowAt_;
        if (aAt != 0 && aAt != lastAt) out_->push_back(a);
        if (bAt != 0 && bAt != lastAt && bAt != aAt) out_->push_back(b);
        if (lastAt > 0) out_->push_back(last_);
        // Resets the group, so the next Add starts a new column.
        count_ = 0;
    }

  private:
    std::vector<PlotPoint>* out_;
    long column_ = 0;
    PlotPoint first_, last_, low_, high_;
    int lowAt_ = 0, highAt_ = 0;
    int count_ = 0;
};

}  // namespace

std::int32_t StoredLevel(std::string_view six) {
    while (!six.empty() && six.front() == ' ') six.remove_prefix(1);
    const bool negative = !six.empty() && six.front() == '-';
    if (negative) six.remove_prefix(1);
    // FieldNumber reads the digits left after the blanks and the sign are removed.
    const long value = FieldNumber(six);
    return static_cast<std::int32_t>(negative ? -value : value);
}

StationSeries LoadStationSeries(const ProcessedFileReader& reader) {
    StationSeries series;
    const int count = reader.LevelCount();
    // A file without level lines gives an empty series, still marked in time order.
    if (count <= 0) return series;
    // The whole [Seviyeler] section in one read.
    const std::string block = reader.ReadLevelBlock(1, count);
    series.minutes.reserve(static_cast<size_t>(count));
    series.levels.reserve(static_cast<size_t>(count));
    series.kinds.reserve(static_cast<size_t>(count));
    // Lines lie kLevelLineBytes apart, but only kLevelLineLength characters of each are read. A
    // trailing partial line is skipped, so the series can be shorter than count.
    for (size_t offset = 0; offset + kLevelLineLength <= block.size(); offset += kLevelLineBytes) {
        const std::string_view line(block.data() + offset, kLevelLineLength);
        const long day = LineDayNo(line);
        const long hour = LineHour(line);
        const long minute = LineMinute(line);
        // For example, day 1 at 06:30 is stored as 1830, which is PlotTime 18.3 × 100.
        series.minutes.push_back(static_cast<std::int32_t>(day * 1440 + hour * 60 + minute));
        series.levels.push_back(StoredLevel(LineLevelText(line)));
        series.kinds.push_back(LineKind(line));
    }
    // Decides whether TraceCurve may binary-search the view's edges.
    series.inTimeOrder = std::is_sorted(series.minutes.begin(), series.minutes.end());
    return series;
}

CurveTrace TraceCurve(const StationSeries& series, const GraphScale& scale, bool drawExtremes,
                      double columnsPerUnit) {
    CurveTrace trace;
    const GraphView& view = scale.view();
    // The view's edges in whole minutes; a line on an edge belongs to the view.
    const double startMinute = std::ceil(view.xStart * 100 - 1e-6);
    const double endMinute = std::floor(view.xEnd * 100 + 1e-6);
    size_t begin = 0, end = series.size();
    if (series.inTimeOrder) {
        // The search only narrows the range; the loop below still checks every bound.
        begin = static_cast<size_t>(
            std::lower_bound(series.minutes.begin(), series.minutes.end(), startMinute,
                             [](std::int32_t m, double limit) { return m < limit; }) -
            series.minutes.begin());
        end = static_cast<size_t>(
            std::upper_bound(series.minutes.begin() + static_cast<long>(begin),
                             series.minutes.end(), endMinute,
                             [](double limit, std::int32_t m) { return limit < m; }) -
            series.minutes.begin());
    }

    std::vector<PlotPoint> run;
    ColumnThinner thinner(run);
    double previous = -1000 * 100.0;  // far enough back that the first point starts a run
    const double gapMinutes = kCurveGap * 100;
    for (size_t i = begin; i < end; ++i) {
        const double minute = series.minutes[i];
        if (minute < startMinute) continue;  // only in files out of time order
        // The first line past the view ends the curve, even in files out of time order.
        if (minute > endMinute) break;
        const char kind = series.kinds[i];
        const bool extreme = kind == 'x' || kind == 'm';
        // Skipped extremes leave previous unchanged, so they never bridge a gap.
        if (extreme && !drawExtremes) continue;
        // A negative level ends the whole curve, not only the current run.
        if (series.levels[i] < 0) break;
        if (minute - previous > gapMinutes) {
            // The thinner is flushed first, so no column mixes points of two runs.
            thinner.Flush();
            if (!run.empty()) trace.runs.push_back(std::move(run));
            run.clear();
        }
        previous = minute;
        const PlotPoint point{scale.X(minute / 100.0), scale.Y(series.levels[i])};
        // The column is picture x times columnsPerUnit, floored: with 2 columns a unit, x = 10.7
        // falls in column 21.
        thinner.Add(point, static_cast<long>(std::floor(point.x * columnsPerUnit)));
        // Extremes also pass through the thinner, so when drawn they are part of the line as well
        // as dots.
        if (kind == 'x') trace.maxima.push_back(point);
        if (kind == 'm') trace.minima.push_back(point);
    }
    // Flushes the last column and keeps the last run.
    thinner.Flush();
    if (!run.empty()) trace.runs.push_back(std::move(run));
    return trace;
}

}  // namespace kovu3
