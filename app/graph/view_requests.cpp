/*
 * Turns the operator's view requests into graph views and keeps the state of the mouse-dragged
 * area. Typed day texts and selected corners both become a plot-time range from one day's 00:00 to
 * another day's 24:00. That range goes with two levels to OrientedView, together with the aquifer
 * flag. AreaSelection only yields an area between a left-button Press and the Release.
 */
#include "graph/view_requests.h"

#include <algorithm>
#include <cmath>

namespace kovu3 {

std::optional<GraphView> ViewOfTypedRange(const GraphDocument& document, const GraphView& current,
                                          std::string_view first, std::string_view last) {
    const std::optional<std::string> firstDay =
        TypedDayOfWaterYear(first, document.waterYear, document.calendar);
    const std::optional<std::string> lastDay =
        TypedDayOfWaterYear(last, document.waterYear, document.calendar);
    // The days are read before the emptiness check, but an empty document still gives nullopt.
    if (document.empty() || !firstDay || !lastDay) return std::nullopt;
    const std::optional<double> start = PlotTimeOf(*firstDay, "00:00", document.firstDay);
    const std::optional<double> end = PlotTimeOf(*lastDay, "24:00", document.firstDay);
    // One day typed twice, such as "5.3" and "5.3", passes as 00:00 to 24:00; only a last day
    // before the first fails.
    if (!start || !end || *end <= *start) return std::nullopt;
    return OrientedView(*start, *end, current.y0, current.y1, document.aquifer);
}

AreaCorner CornerAt(const GraphScale& scale, double x, double y, std::string_view firstDay,
                    std::string_view separator) {
    const DateTime moment = DateTimeOf(scale.TimeAt(x), firstDay, separator);
    // Floor rounds toward lower levels, so -2.3 gives -3, not -2.
    return {moment.date, moment.time, static_cast<long>(std::floor(scale.LevelAt(y)))};
}

std::optional<GraphView> ViewOfSelection(const GraphDocument& document, const AreaCorner& leftTop,
                                         const AreaCorner& rightBottom) {
    // Press clears both corners, so an empty date means no drag has spanned an area yet.
    if (leftTop.date.empty()) return std::nullopt;
    const std::optional<double> start = PlotTimeOf(leftTop.date, "00:00", document.firstDay);
    const std::optional<double> end = PlotTimeOf(rightBottom.date, "24:00", document.firstDay);
    if (!start || !end) return std::nullopt;
    return OrientedView(*start, *end, static_cast<double>(leftTop.level),
                        static_cast<double>(rightBottom.level), document.aquifer);
}

AreaSelection::Point KeptInPlotArea(AreaSelection::Point at, const GraphScale& scale) {
    const int left = static_cast<int>(std::lround(scale.L()));
    const int top = static_cast<int>(std::lround(scale.T()));
    const int right = left + static_cast<int>(std::lround(scale.W()));
    const int bottom = top + static_cast<int>(std::lround(scale.H()));
    // The max keeps clamp's upper bound at or above its lower one if the width or height is
    // negative. With L 50.4 and W -3, x is pinned to 50.
    return {std::clamp(at.x, left, std::max(left, right)),
            std::clamp(at.y, top, std::max(top, bottom))};
}

void AreaSelection::Press(Point at, bool leftButton, const GraphScale& scale) {
    anchor_ = KeptInPlotArea(at, scale);
    // A press of another button still anchors, but Drag then returns nullopt.
    dragging_ = leftButton;
    areaShown_ = false;
    area_ = {};
    leftTop_ = rightBottom_ = {};
    panelShown_ = true;
}

std::optional<AreaSelection::Point> AreaSelection::Drag(Point at, const GraphScale& scale,
                                                        std::string_view firstDay,
                                                        std::string_view separator) {
    if (!dragging_) return std::nullopt;
    const Point kept = KeptInPlotArea(at, scale);
    // The area is normalised whichever way the pointer goes: anchor (200,80) and pointer (120,150)
    // give 120,80,200,150.
    area_ = {std::min(anchor_.x, kept.x), std::min(anchor_.y, kept.y), std::max(anchor_.x, kept.x),
             std::max(anchor_.y, kept.y)};
    areaShown_ = true;
    leftTop_ = CornerAt(scale, area_.left, area_.top, firstDay, separator);
    rightBottom_ = CornerAt(scale, area_.right, area_.bottom, firstDay, separator);
    // The kept point lets the caller hold the pointer inside the plot area.
    return kept;
}

void AreaSelection::Hover() {
    panelShown_ = false;
}

void AreaSelection::Release() {
    dragging_ = false;
    drawEnabled_ = true;
    // A press released without any drag leaves no area, so its panel is hidden.
    if (!areaShown_) panelShown_ = false;
}

void AreaSelection::ViewDrawn() {
    areaShown_ = false;
    panelShown_ = false;
}

}  // namespace kovu3
