/*
 * Assembles the graph's texts from a station-year header and from DateTime values. Each function
 * only concatenates strings and keeps no state.
 */
#include "graph/graph_texts.h"

#include <cmath>

namespace kovu3 {

std::string GraphTitle(const StationYearData& data, const LanguageTexts& texts) {
    std::string year = std::to_string(data.SuYili);
    while (year.size() < 4) year.insert(0, "0");
    return data.IstNo + " " + data.IstAdi + " " + " - " + CaptionOr(texts, 68, "SU YILI") + ":" +
           year;
}

std::string LegendLabel(const StationYearData& data) {
    std::string label = data.IstNo;
    // Without a name, the number and year are joined by a single blank.
    if (!data.IstAdi.empty()) label += " " + data.IstAdi;
    return label + " " + std::to_string(data.SuYili);
}

std::string BoundText(const DateTime& moment) {
    return moment.date + "  " + moment.time;
}

std::string RangeText(const DateTime& start, const DateTime& end) {
    return BoundText(start) + "  -  " + BoundText(end);
}

std::string LevelNumber(double level) {
    // Floors the level, so -0.5 gives "-1" and 12.9 gives " 12". The blank sits where a minus
    // would be, so numbers line up.
    const long whole = static_cast<long>(std::floor(level));
    return whole < 0 ? std::to_string(whole) : " " + std::to_string(whole);
}

std::string PointerReadout(const DateTime& moment, double level) {
    return "Mouse:" + moment.date + "  " + moment.time + "   H=" + LevelNumber(level);
}

}  // namespace kovu3
