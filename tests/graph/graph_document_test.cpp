// The stations of a graph: reading them, the first view, the aquifer orientation, files that
// cannot be read; the plot list's file names and conversions.

#include "graph/graph_document.h"

#include <gtest/gtest.h>

#include "graph/graph_texts.h"
#include "graph/plot_entry.h"
#include "graph_fixture.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

// Two stations converted into water year 2004 load together. The first view must span the whole
// water year in plot time, where day d starts at 14.4 × d, and reach 10% above the highest level
// of any station.
TEST(GraphDocumentTest, FirstViewCoversTheWaterYearUpToItsHighestMaximum) {
    test::GraphFixture fixture;
    std::string a = fixture.Raw("12345678", {1, 10, 2003}, {20, 10, 2003});
    // This file's dates fall inside the first file's span, but it passes seed 7 to the simulated
    // river instead of the default 1.
    std::string b =
        fixture.Raw("12345679", {5, 10, 2003}, {9, 10, 2003}, sim::kOpticalEncoder, 1, 7);
    const std::string first = fixture.Convert("123-45678", 2004, {a});
    const std::string second = fixture.Convert("123-45679", 2004, {b});
    GraphDocument document =
        LoadGraphDocument({fixture.data / first, fixture.data / second}, fixture.settings);
    ASSERT_EQ(document.stations.size(), 2u);
    EXPECT_TRUE(document.problems.empty());
    // Both raw files use the optical encoder type, so the level axis keeps its usual direction.
    EXPECT_FALSE(document.aquifer);
    EXPECT_EQ(document.firstDay, "01/10/2003");
    long highest = 0;
    for (const GraphStation& station : document.stations) {
        long most = 0;
        for (int32_t level : station.series.levels) most = std::max<long>(most, level);
        EXPECT_EQ(station.yearMaximum, most);  // policy 3 takes the highest of all lines
        highest = std::max(highest, most);
    }
    const GraphView view = InitialView(document);
    EXPECT_DOUBLE_EQ(view.xStart, 14.4);
    EXPECT_DOUBLE_EQ(view.xEnd, 14.4 * 367);  // 30/09/2004 24:00, a leap water year
    EXPECT_DOUBLE_EQ(view.y0, 0);
    // y1 is 1.1 times the highest level, so a highest level of 300 cm gives 330, while y0 stays at
    // 0.
    EXPECT_DOUBLE_EQ(view.y1, 1.1 * static_cast<double>(highest));
}

// A raw file of the aquifer logger type marks the document as aquifer, and that reverses the
// initial view's level range.
TEST(GraphDocumentTest, AquiferLoggersTurnTheLevelAxisUpsideDown) {
    test::GraphFixture fixture;
    std::string raw = fixture.Raw("12345678", {1, 10, 2003}, {5, 10, 2003}, sim::kAquifer);
    const std::string name = fixture.Convert("123-45678", 2004, {raw});
    GraphDocument document = LoadGraphDocument({fixture.data / name}, fixture.settings);
    ASSERT_FALSE(document.empty());
    EXPECT_TRUE(document.aquifer);
    const GraphView view = InitialView(document);
    // Here y0 exceeds y1 and y1 is 0, the reverse of the 0 to 1.1 × maximum range in the first
    // test.
    EXPECT_GT(view.y0, view.y1);
    EXPECT_DOUBLE_EQ(view.y1, 0);
    // The type the caller knows wins over the files.
    EXPECT_FALSE(LoadGraphDocument({fixture.data / name}, fixture.settings, "Optik Kodlu").aquifer);
    // Without its raw file the orientation falls back to the usual one.
    fs::remove(fixture.data / raw);
    EXPECT_FALSE(LoadGraphDocument({fixture.data / name}, fixture.settings).aquifer);
}

// Each input that cannot be read adds one text to problems, naming its file, and the number of
// stations is capped.
TEST(GraphDocumentTest, FilesThatCannotBeReadAreLeftOutWithTheReason) {
    test::GraphFixture fixture;
    std::string raw = fixture.Raw("12345678", {1, 10, 2003}, {3, 10, 2003});
    const std::string name = fixture.Convert("123-45678", 2004, {raw});
    // This file has only its header section, so the path exists but gives no station.
    fixture.data.Write("S2004123-00000.txt", "[Genel]\r\nVersion,VER4\r\n");
    std::vector<fs::path> files{fixture.data / "S2004999-99999.txt", fixture.data / name,
                                fixture.data / "S2004123-00000.txt"};
    // Four more copies of the readable file make five readable entries, one more than the cap.
    for (int extra = 0; extra < 4; ++extra) files.push_back(fixture.data / name);
    GraphDocument document = LoadGraphDocument(files, fixture.settings);
    // Only four of the five readable entries become stations, and the third problem reports the
    // refused fifth.
    EXPECT_EQ(document.stations.size(), 4u);
    ASSERT_EQ(document.problems.size(), 3u);
    // Problems follow the order of the list: the absent file, then the header-only file, then the
    // cap.
    EXPECT_NE(document.problems[0].find("S2004999-99999.txt"), std::string::npos);
    EXPECT_NE(document.problems[1].find("S2004123-00000.txt"), std::string::npos);
    EXPECT_NE(document.problems[2].find("at most 4"), std::string::npos);
    EXPECT_TRUE(LoadGraphDocument({fixture.data / "S2004999-99999.txt"}, fixture.settings).empty());
}

// Under the Persian calendar, water year 1383 starts on 01/07/1382, while the raw readings are
// given by Gregorian dates.
TEST(GraphDocumentTest, PersianWaterYear) {
    test::GraphFixture fixture("FARSCA");
    std::string raw = fixture.Raw("12345678", {1, 10, 2003}, {5, 10, 2003});
    const std::string name = fixture.Convert("123-45678", 1383, {raw});
    GraphDocument document = LoadGraphDocument({fixture.data / name}, fixture.settings);
    ASSERT_FALSE(document.empty()) << (document.problems.empty() ? "" : document.problems[0]);
    EXPECT_EQ(document.firstDay, "01/07/1382");
    const GraphView view = InitialView(document);
    EXPECT_DOUBLE_EQ(view.xStart, 14.4);
    EXPECT_DOUBLE_EQ(view.xEnd, 14.4 * 366);  // month 12 of 1382 has 29 days
    // 01/10/2003 is 09/07/1382: the first line is on day 9.
    EXPECT_EQ(document.stations[0].series.minutes.front() / 1440, 9);
}

TEST(GraphTextsTest, TitleLegendAndReadout) {
    StationYearData data;
    data.IstNo = "123-45678";
    data.IstAdi = "Kızılırmak";
    data.SuYili = 2004;
    LanguageTexts texts;
    ApplyLanguage(texts, Language::English);
    EXPECT_EQ(GraphTitle(data, texts), "123-45678 Kızılırmak  - Water Year:2004");
    EXPECT_EQ(LegendLabel(data), "123-45678 Kızılırmak 2004");
    // The readout drops the fraction of 123.7, while LevelNumber turns -3.5 into -4.
    EXPECT_EQ(PointerReadout({"15/11/2003", "06:30"}, 123.7), "Mouse:15/11/2003  06:30   H= 123");
    EXPECT_EQ(LevelNumber(-3.5), "-4");
    EXPECT_EQ(RangeText({"01/10/2003", "00:00"}, {"01/10/2004", "00:00"}),
              "01/10/2003  00:00  -  01/10/2004  00:00");
}

// The processed name S2004123-45678.txt leads to the raw files of logger 12345678. Until one
// exists, the conversion fails.
TEST(PlotEntryTest, ConversionFromTheStationsRawFiles) {
    test::GraphFixture fixture;
    ConversionResult missing = ConvertPlotEntry("S2004123-45678.txt", fixture.settings);
    EXPECT_FALSE(missing.written);
    EXPECT_NE(missing.error.find("no raw logger file"), std::string::npos);
    fixture.Raw("12345678", {1, 10, 2003}, {3, 10, 2003});
    ConversionResult done = ConvertPlotEntry("S2004123-45678.txt", fixture.settings);
    EXPECT_TRUE(done.written) << done.error;
    EXPECT_TRUE(fs::exists(fixture.data / "S2004123-45678.txt"));
    // A name not of that S, year, station form ends with an error text.
    EXPECT_FALSE(ConvertPlotEntry("notes.txt", fixture.settings).error.empty());
}

}  // namespace
}  // namespace kovu3
