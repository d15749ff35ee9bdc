#include "graph/view_requests.h"

#include <cmath>

namespace kovu3 {

std::optional<GraphView> ViewOfTypedRange(const GraphDocument& document, const GraphView& current,
                                          std::string_view first, std::string_view last) {
    const std::optional<std::string> firstDay =
        TypedDayOfWaterYear(first, document.waterYear, document.calendar);
    const std::optional<std::string> lastDay =
        TypedDayOfWaterYear(last, document.waterYear, document.calendar);
    if (document.empty() || !firstDay || !lastDay) return std::nullopt;
    const std::optional<double> start = PlotTimeOf(*firstDay, "00:00", document.firstDay);
    const std::optional<double> end = PlotTimeOf(*lastDay, "24:00", document.firstDay);
    if (!start || !end || *end <= *start) return std::nullopt;
    return OrientedView(*start, *end, current.y0, current.y1, document.aquifer);
}

AreaCorner CornerAt(const GraphScale& scale, double x, double y, std::string_view firstDay,
                    std::string_view separator) {
    const DateTime moment = DateTimeOf(scale.TimeAt(x), firstDay, separator);
    return {moment.date, moment.time, static_cast<long>(std::floor(scale.LevelAt(y)))};
}

std::optional<GraphView> ViewOfSelection(const GraphDocument& document, const AreaCorner& leftTop,
                                         const AreaCorner& rightBottom) {
    if (leftTop.date.empty()) return std::nullopt;
    const std::optional<double> start = PlotTimeOf(leftTop.date, "00:00", document.firstDay);
    const std::optional<double> end = PlotTimeOf(rightBottom.date, "24:00", document.firstDay);
    if (!start || !end) return std::nullopt;
    return OrientedView(*start, *end, static_cast<double>(leftTop.level),
                        static_cast<double>(rightBottom.level), document.aquifer);
}

}  // namespace kovu3
