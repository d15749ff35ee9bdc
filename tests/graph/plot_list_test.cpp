// The plot list's rules and the views the graph window's operator asks for, without windows:
// typed ranges and areas dragged over the picture.

#include "graph/plot_list.h"

#include <gtest/gtest.h>

#include <tuple>

#include "graph/view_requests.h"
#include "graph_fixture.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

TEST(PlotList, EachStationYearOnceAndFourAtMost) {
    PlotList list;
    using Added = PlotList::Added;
    EXPECT_EQ(list.Add("S2004123-45678.txt", 0, 1, "/veri/"), Added::Yes);
    EXPECT_EQ(list.Add("S2004123-45678.txt", 0, 1, "/veri/"), Added::AlreadyListed);
    EXPECT_EQ(list.entries().size(), 1u);
    EXPECT_EQ(list.processedFilePath(), "/veri/S2004123-45678.txt");
    for (const char* name : {"S2005123-45678.txt", "S2004123-45679.txt", "S2004123-45680.txt"})
        EXPECT_EQ(list.Add(name, 1, 0, "/veri/"), Added::Yes) << name;
    EXPECT_EQ(list.Add("S2006123-45678.txt", 0, 2, "/veri/"), Added::Full);
    EXPECT_EQ(list.processedFilePath(), "/veri/S2004123-45680.txt");  // a refused fifth keeps it
    // A name equal to a listed one on its first 800 characters is the same entry.
    PlotList longNames;
    const std::string name(900, 'a');
    EXPECT_EQ(longNames.Add(name, 0, 0, "/veri/"), Added::Yes);
    EXPECT_EQ(longNames.Add(name.substr(0, 800) + "b", 0, 0, "/veri/"), Added::AlreadyListed);
}

TEST(PlotList, RemovingClearingAndClosingWithoutADraw) {
    PlotList list;
    EXPECT_FALSE(list.buttonsEnabled());
    (void)list.Add("S2004123-45678.txt", 0, 0, "/veri/");  // added: the only entry
    EXPECT_TRUE(list.buttonsEnabled());
    list.Remove(0);
    EXPECT_FALSE(list.buttonsEnabled());
    (void)list.Add("S2004123-45678.txt", 0, 0, "/veri/");  // added again
    list.Clear();
    EXPECT_FALSE(list.buttonsEnabled());
    EXPECT_EQ(list.processedFilePath(), "");
    (void)list.Add("S2004123-45678.txt", 0, 0, "/veri/");
    list.Close();  // undrawn: no graph opens
    EXPECT_EQ(list.processedFilePath(), "");
}

TEST(PlotList, DrawingConvertsOnlyTheMissingRemainingEntries) {
    test::TestFolder data;
    data.Write("S2004123-45678.txt", "converted");
    PlotList list;
    const std::string folder = data.path().string() + "/";
    (void)list.Add("S2003123-45678.txt", 0, 0, folder);
    (void)list.Add("S2004123-45678.txt", 0, 1, folder);
    (void)list.Add("S2005123-45678.txt", 0, 2, folder);
    list.Remove(0);
    ASSERT_EQ(list.MissingEntries(folder).size(), 1u);
    EXPECT_EQ(list.MissingEntries(folder)[0].fileName, "S2005123-45678.txt");
    EXPECT_EQ(list.MissingEntries(folder)[0].yearRow, 2);
    EXPECT_EQ(list.Draw(folder),
              (std::vector<std::string>{"S2004123-45678.txt", "S2005123-45678.txt"}));
    list.Close();
    EXPECT_EQ(list.processedFilePath(), (data / "S2005123-45678.txt").string());
}

TEST(PlotList, ADrawConvertsOneAfterTheOtherAndTakesNoChangeMeanwhile) {
    test::TestFolder data;
    data.Write("S2004123-45678.txt", "converted");
    const std::string folder = data.path().string() + "/";
    PlotList list;
    EXPECT_FALSE(list.StartDraw(folder));  // nothing listed
    (void)list.Add("S2003123-45678.txt", 0, 0, folder);
    (void)list.Add("S2004123-45678.txt", 0, 1, folder);
    (void)list.Add("S2005123-45678.txt", 0, 2, folder);
    ASSERT_TRUE(list.StartDraw(folder));
    EXPECT_TRUE(list.drawing());
    EXPECT_FALSE(list.StartDraw(folder));  // one draw at a time
    EXPECT_EQ(list.plotFiles(),
              (std::vector<std::string>{"S2003123-45678.txt", "S2004123-45678.txt",
                                        "S2005123-45678.txt"}));
    // While it converts, the list keeps its rows and its buttons are off.
    using Added = PlotList::Added;
    EXPECT_EQ(list.Add("S2006123-45678.txt", 0, 3, folder), Added::Drawing);
    list.Remove(0);
    list.Clear();
    EXPECT_EQ(list.entries().size(), 3u);
    EXPECT_FALSE(list.buttonsEnabled());
    EXPECT_FALSE(list.rowsEnabled());
    std::vector<int> converted;
    while (std::optional<PlotList::Entry> next = list.NextToConvert())
        converted.push_back(next->yearRow);
    EXPECT_EQ(converted, (std::vector<int>{0, 2}));  // the station-years without a file
    EXPECT_FALSE(list.drawing());
    EXPECT_TRUE(list.buttonsEnabled());
    EXPECT_EQ(list.processedFilePath(), (data / "S2005123-45678.txt").string());
}

TEST(ViewRequests, AreaSelectionFollowsThePointer) {
    test::GraphFixture fixture;
    std::string raw = fixture.Raw("12345678", {1, 10, 2003}, {30, 11, 2003});
    std::string file = fixture.Convert("123-45678", 2004, {raw});
    GraphDocument document = LoadGraphDocument({fixture.data / file}, fixture.settings);
    ASSERT_FALSE(document.empty());
    const GraphScale scale(InitialView(document), 665, 415);  // plot area 45..645 x 20..320
    using Point = AreaSelection::Point;
    using Rect = AreaSelection::Rect;
    EXPECT_EQ(KeptInPlotArea({10, 400}, scale), (Point{45, 320}));
    EXPECT_EQ(KeptInPlotArea({700, 5}, scale), (Point{645, 20}));
    EXPECT_EQ(KeptInPlotArea({300, 200}, scale), (Point{300, 200}));

    AreaSelection area;
    EXPECT_FALSE(area.drawEnabled());  // until an area has been dragged
    EXPECT_FALSE(area.panelShown());
    // Dragged up and to the left, beyond the plot area: the corners come ordered, the
    // pointer is held at the edge.
    area.Press({400, 250}, true, scale);
    EXPECT_TRUE(area.panelShown());
    EXPECT_FALSE(area.areaShown());
    EXPECT_EQ(area.Drag({20, 100}, scale, document.firstDay, "/"), (Point{45, 100}));
    EXPECT_TRUE(area.areaShown());
    EXPECT_EQ(area.area(), (Rect{45, 100, 400, 250}));
    for (const auto& [corner, x, y] :
         {std::tuple{area.leftTop(), 45, 100}, std::tuple{area.rightBottom(), 400, 250}}) {
        const AreaCorner expected = CornerAt(scale, x, y, document.firstDay, "/");
        EXPECT_EQ(corner.date, expected.date) << x;
        EXPECT_EQ(corner.time, expected.time) << x;
        EXPECT_EQ(corner.level, expected.level) << x;
    }
    EXPECT_GT(area.leftTop().level, area.rightBottom().level);
    area.Release();
    EXPECT_TRUE(area.drawEnabled());
    EXPECT_TRUE(area.panelShown());
    EXPECT_TRUE(ViewOfSelection(document, area.leftTop(), area.rightBottom()));
    // Moving without a button hides the panel; a drawn view hides the area.
    area.Hover();
    EXPECT_FALSE(area.panelShown());
    area.ViewDrawn();
    EXPECT_FALSE(area.areaShown());

    // A click without a drag leaves no area: the view of it is refused (a beep).
    area.Press({300, 200}, true, scale);
    area.Release();
    EXPECT_FALSE(area.panelShown());
    EXPECT_FALSE(ViewOfSelection(document, area.leftTop(), area.rightBottom()));
    // The right button anchors nothing to drag.
    area.Press({300, 200}, false, scale);
    EXPECT_FALSE(area.Drag({350, 250}, scale, document.firstDay, "/"));
    EXPECT_FALSE(area.areaShown());
}

TEST(ViewRequests, TypedRangesAndSelectedAreas) {
    test::GraphFixture fixture;
    std::string raw = fixture.Raw("12345678", {1, 10, 2003}, {30, 11, 2003});
    std::string file = fixture.Convert("123-45678", 2004, {raw});
    GraphDocument document = LoadGraphDocument({fixture.data / file}, fixture.settings);
    ASSERT_FALSE(document.empty());
    const GraphView current{0, 100, 50, 250};
    struct Case {
        const char* first;
        const char* last;
        std::optional<GraphView> view;
    };
    const double nov15 = *PlotTimeOf("15/11/2003", "00:00", document.firstDay);
    const double nov20 = *PlotTimeOf("20/11/2003", "24:00", document.firstDay);
    const Case cases[] = {
        {"15/11", "20.11", GraphView{nov15, nov20, 50, 250}},
        {"20.11", "15.11", std::nullopt},  // the end before the start
        {"31.11", "1.12", std::nullopt},   // no such day
        {"", "1.12", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ViewOfTypedRange(document, current, c.first, c.last), c.view)
            << c.first << " " << c.last;
    EXPECT_FALSE(ViewOfTypedRange(GraphDocument{}, current, "15.11", "20.11"));

    // An area: whole days, the levels ordered whatever the corners say.
    EXPECT_FALSE(ViewOfSelection(document, {}, {"20/11/2003", "06:00", 80}));
    const std::optional<GraphView> area =
        ViewOfSelection(document, {"15/11/2003", "13:20", 200}, {"20/11/2003", "06:00", 80});
    EXPECT_EQ(area, (GraphView{nov15, nov20, 80, 200}));
    document.aquifer = true;  // the level axis runs downwards
    EXPECT_EQ(ViewOfSelection(document, {"15/11/2003", "13:20", 200}, {"20/11/2003", "06:00", 80}),
              (GraphView{nov15, nov20, 200, 80}));
}

}  // namespace
}  // namespace kovu3
