// Redrawing the graph: four station-years of one-minute readings (over two million level
// lines) drawn whole and zoomed, as the graph window redraws a view. The target is under
// 150 ms a redraw, so that zooming feels immediate. Run with bench/run graph.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "graph/drawing/graph_painter.h"
#include "graph/graph_document.h"
#include "loggersim/raw_file_writer.h"
#include "processing/conversion.h"
#include "support/test_folder.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

// Four stations, each a water year (2003) of one-minute readings in three read-outs,
// converted once.
struct FourStations {
    test::TestFolder folder;
    ProgramSettings settings;
    std::vector<fs::path> processed;

    FourStations() {
        settings.DataDirectory = folder.path().string() + "/";
        settings.SetDrawExtremes(true);
        ApplyCalendar(settings.calendar, Language::Turkish);
        ApplyLanguage(settings.texts, Language::Turkish);
        const DateParts starts[] = {{1, 10, 2002}, {1, 2, 2003}, {1, 6, 2003}};
        const DateParts ends[] = {{31, 1, 2003}, {31, 5, 2003}, {30, 9, 2003}};
        // Seeds 1 to 4 give each station its own hydrograph; station s is named "123-4567s" and
        // its logger "1234567s", so s = 2 gives 123-45672.
        for (int s = 0; s < 4; ++s) {
            sim::HydrographParams params;
            params.seed = static_cast<std::uint64_t>(s + 1);
            sim::Hydrograph river(params);
            ConversionRequest request;
            request.station = "123-4567" + std::to_string(s);
            request.waterYear = 2003;
            for (int k = 0; k < 3; ++k) {
                sim::LoggerFileRecipe recipe;
                recipe.stationId = "1234567" + std::to_string(s);
                recipe.order = k + 1;
                recipe.minutesBetweenSamples = 1;
                recipe.setup = {starts[k], 0};
                recipe.readingsUntil = {ends[k], 1440};
                request.rawFiles.push_back(sim::RawFileName(recipe));
                folder.Write(request.rawFiles.back(), sim::MakeRawFile(recipe, river));
            }
            // All four conversions name the same readings log in the folder.
            request.readingsLog = folder / "List3.sil";
            ConversionResult result = ConvertStationYear(request, settings);
            // A throw here leaves Fixture's static unset, so the next call to Fixture tries the
            // conversions again.
            if (!result.written) throw std::runtime_error("conversion failed: " + result.error);
            processed.push_back(result.processedFile);
        }
    }
};

// Built on first use and shared by every benchmark, so the slow conversions happen once per run.
FourStations& Fixture() {
    static FourStations fixture;
    return fixture;
}

QGuiApplication& Qt() {
    // argc and argv are static because QGuiApplication keeps referring to them for its whole life.
    static int argc = 1;
    static char name[] = "graph_bench";
    static char* argv[] = {name, nullptr};
    // Set before the application is built, so that it needs no display; later calls set the
    // variable again, but the static app is built only once.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

const GraphDocument& Document() {
    // Loaded once from the fixture's processed files and shared by the redraw benchmarks, so
    // loading stays outside their timing.
    static GraphDocument document = LoadGraphDocument(Fixture().processed, Fixture().settings);
    return document;
}

void BM_LoadFourStationYears(benchmark::State& state) {
    const FourStations& fixture = Fixture();  // converted once, outside the timing
    size_t lines = 0;
    for (auto _ : state) {
        GraphDocument document = LoadGraphDocument(fixture.processed, fixture.settings);
        lines = 0;
        // lines keeps only the last pass's count; each pass loads the same files.
        for (const GraphStation& station : document.stations) lines += station.series.size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["level_lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_LoadFourStationYears)->Unit(benchmark::kMillisecond);

// A redraw of a view: the curves, scales and texts onto a 900 x 560 picture.
void Redraw(benchmark::State& state, const GraphView& view) {
    // A QGuiApplication must exist before painting, for fonts among other things.
    Qt();
    const GraphDocument& document = Document();
    // The picture is made once before timing, so the loop measures painting alone.
    const GraphPicture picture = MakeGraphPicture(document, view, Fixture().settings);
    QImage image(900, 560, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        PaintGraph(&painter, QRectF(0, 0, 900, 560), 1.0, picture);
        // Ending the painter each pass flushes its work into image; ClobberMemory then keeps those
        // writes from being optimised away.
        painter.end();
        benchmark::ClobberMemory();
    }
    size_t lines = 0;
    for (const GraphStation& station : document.stations) lines += station.series.size();
    state.counters["level_lines"] = static_cast<double>(lines);
}

void BM_RedrawWholeYear(benchmark::State& state) {
    Redraw(state, InitialView(Document()));
}
BENCHMARK(BM_RedrawWholeYear)->Unit(benchmark::kMillisecond);

void BM_RedrawStormWeek(benchmark::State& state) {
    GraphView week = InitialView(Document());
    // The view runs from 14.4 × 120 = 1728 to 14.4 × 127 = 1828.8, seven steps of 14.4.
    week.xStart = 14.4 * 120;
    week.xEnd = 14.4 * 127;
    Redraw(state, week);
}
BENCHMARK(BM_RedrawStormWeek)->Unit(benchmark::kMillisecond);

// The printer's resolution: about ten device columns a unit.
void BM_PaintOnA4At600Dpi(benchmark::State& state) {
    Qt();
    const GraphPicture picture =
        MakeGraphPicture(Document(), InitialView(Document()), Fixture().settings);
    // At four bytes a pixel, this page holds 7016 × 4960 × 4 = 139,197,440 bytes, about 133 MiB.
    QImage page(7016, 4960, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&page);
        PaintGraphOnPage(&painter, QRectF(0, 0, page.width(), page.height()), 900, 560, picture);
        painter.end();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaintOnA4At600Dpi)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kovu3

// Defines main, which runs every registered benchmark; the fixture, document and application are
// built on first use within them.
BENCHMARK_MAIN();
