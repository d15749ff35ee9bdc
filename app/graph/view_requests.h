#pragma once
// The views the operator asks the graph window for: a range typed as day.month texts, or
// the area dragged with the mouse, whose corners the window shows as date, time and level.

#include <optional>
#include <string>
#include <string_view>

#include "graph/graph_document.h"
#include "graph/graph_view.h"
#include "graph/plot_time.h"

namespace kovu3 {

// The view from the first day's 00:00 to the last day's 24:00 of two "d.m" texts of the
// document's water year, with the level range of `current` (oriented for an aquifer).
// Nullopt, which the window answers with a beep, for a day that does not exist, an end
// before the start, or a document without stations.
[[nodiscard]] std::optional<GraphView> ViewOfTypedRange(const GraphDocument& document,
                                                        const GraphView& current,
                                                        std::string_view first,
                                                        std::string_view last);

// A corner of the dragged area as the window shows it: the date and time under it, and its
// level in whole centimetres.
struct AreaCorner {
    std::string date;  // empty while nothing is selected
    std::string time;
    long level = 0;
};
AreaCorner CornerAt(const GraphScale& scale, double x, double y, std::string_view firstDay,
                    std::string_view separator);

// The view of the selected area: whole days from the left corner's date to the right
// corner's, the levels of both corners ordered (and turned for an aquifer). Nullopt, a
// beep, when no area was selected or a date cannot be read.
[[nodiscard]] std::optional<GraphView> ViewOfSelection(const GraphDocument& document,
                                                       const AreaCorner& leftTop,
                                                       const AreaCorner& rightBottom);

}  // namespace kovu3
