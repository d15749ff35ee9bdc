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

// The area the operator drags over the picture, in picture positions. A press anchors a
// new area and shows the panel of its corners; each move with the left button held spans
// the area from the anchor to the pointer, which is kept inside the plot area; the release
// ends the drag and lets the area be drawn. A move with no button held hides the panel (the
// pointer read-out shows instead), and so does a view drawn.
class AreaSelection final {
  public:
    struct Point {
        int x = 0;
        int y = 0;
        bool operator==(const Point&) const = default;
    };
    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool operator==(const Rect&) const = default;
    };

    void Press(Point at, bool leftButton, const GraphScale& scale);
    // The pointer moved with the left button held: where the pointer is to stay, or
    // nullopt when no drag of the left button is going on.
    std::optional<Point> Drag(Point at, const GraphScale& scale, std::string_view firstDay,
                              std::string_view separator);
    void Hover();
    void Release();
    void ViewDrawn();

    bool areaShown() const { return areaShown_; }
    const Rect& area() const { return area_; }
    bool panelShown() const { return panelShown_; }
    bool drawEnabled() const { return drawEnabled_; }  // MnuSec
    const AreaCorner& leftTop() const { return leftTop_; }
    const AreaCorner& rightBottom() const { return rightBottom_; }

  private:
    Point anchor_;
    bool dragging_ = false;
    bool areaShown_ = false;
    bool panelShown_ = false;
    bool drawEnabled_ = false;
    Rect area_;
    AreaCorner leftTop_, rightBottom_;
};

// A picture position kept inside the plot area of `scale` (its edges included).
AreaSelection::Point KeptInPlotArea(AreaSelection::Point at, const GraphScale& scale);

}  // namespace kovu3
