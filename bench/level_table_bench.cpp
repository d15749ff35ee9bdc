// The products of converted station-years (water year 2003, three read-outs): the level
// table and the level-discharge table of a year of 1-minute readings (525,600) set against
// libxlsxwriter writing the same readings sheet alone in its constant-memory mode
// (xlsxwriter_readings), and against the tables of a year of 10-minute readings; the whole
// tables of the 10-minute year and its Flumo file. Run with bench/run; the README's
// performance table comes from its output.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sstream>

#include "loggersim/rating_curve_writer.h"
#include "loggersim/raw_file_writer.h"
#include "processing/conversion.h"
#include "reports/flumo_export.h"
#include "reports/level_table.h"
#include "support/test_folder.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

// Three read-outs covering the water year at `interval` minutes, converted once; the
// rating curve of the station.
class ConvertedYear final {
  public:
    explicit ConvertedYear(int interval) {
        settings_.DataDirectory = FolderText(folder_.path());
        settings_.ProgramFolder = FolderText(test::BinaryFolder());
        settings_.SetLanguage(Language::Turkish);
        ApplyCalendar(settings_.calendar, Language::Turkish);
        ApplyLanguage(settings_.texts, Language::Turkish);
        sim::Hydrograph river;
        const DateParts starts[] = {{1, 10, 2002}, {1, 2, 2003}, {1, 6, 2003}};
        const DateParts ends[] = {{31, 1, 2003}, {31, 5, 2003}, {30, 9, 2003}};
        ConversionRequest request;
        for (int k = 0; k < 3; ++k) {
            sim::LoggerFileRecipe recipe;
            recipe.order = k + 1;
            recipe.minutesBetweenSamples = interval;
            recipe.setup = {starts[k], 0};
            recipe.readingsUntil = {ends[k], 1440};
            request.rawFiles.push_back(sim::RawFileName(recipe));
            folder_.Write(request.rawFiles.back(), sim::MakeRawFile(recipe, river));
        }
        request.station = "123-45678";
        request.waterYear = 2003;
        request.readingsLog = folder_ / "List3.sil";
        ConversionResult result = ConvertStationYear(request, settings_);
        error_ = result.error;
        rating_ = folder_.Write("E12345678.dat", sim::MakeRatingCurve({}));
    }

    LevelTableRequest Request() const {
        LevelTableRequest request;
        request.processedFile = Processed();
        request.ratingCurve = rating_;
        return request;
    }
    fs::path Processed() const { return folder_ / "S2003123-45678.txt"; }
    const fs::path& RatingCurveFile() const { return rating_; }
    const fs::path& Folder() const { return folder_.path(); }
    const ProgramSettings& settings() const { return settings_; }
    const std::string& error() const { return error_; }

  private:
    test::TestFolder folder_;
    ProgramSettings settings_;
    fs::path rating_;
    std::string error_;
};

const ConvertedYear& TenMinuteYear() {
    static const ConvertedYear year(10);
    return year;
}

ReportResult MakeTable(const ConvertedYear& year, bool discharge) {
    return discharge ? MakeLevelDischargeTable(year.Request(), year.settings())
                     : MakeLevelTable(year.Request(), year.settings());
}

// Seconds of one whole table made in this process; negative when it failed.
double TableSeconds(const ConvertedYear& year, bool discharge) {
    auto start = std::chrono::steady_clock::now();
    ReportResult result = MakeTable(year, discharge);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result.error.empty() ? seconds : -1;
}

// A program run under peak_rss: what it printed before its peak, and the peak in MiB.
struct MeasuredRun {
    std::string output;
    double peakMiB = -1;
};

MeasuredRun RunMeasured(const std::string& program, const std::string& arguments) {
    fs::path peak = test::BinaryFolder() / "peak_rss";
    test::ProgramRun run =
        test::RunProgram(test::ShellQuote(peak.string()) + " " + test::ShellQuote(program) + " " +
                         arguments + " 2>/dev/null");
    MeasuredRun measured;
    if (run.status != 0) return measured;
    std::string text = run.output;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    size_t last = text.rfind('\n');
    measured.peakMiB = std::stod(text.substr(last == std::string::npos ? 0 : last + 1)) / 1024;
    measured.output = last == std::string::npos ? std::string() : text.substr(0, last);
    return measured;
}

// libxlsxwriter's readings sheet of the same year: its own seconds and its peak memory.
struct Yardstick {
    double seconds = -1;
    double peakMiB = -1;
};

Yardstick RunYardstick(const ConvertedYear& year, bool discharge) {
    std::string arguments = test::ShellQuote(year.Processed().string()) + " " +
                            test::ShellQuote((year.Folder() / "yardstick.xlsx").string());
    if (discharge) arguments += " " + test::ShellQuote(year.RatingCurveFile().string());
    MeasuredRun run =
        RunMeasured((test::BinaryFolder() / "xlsxwriter_readings").string(), arguments);
    Yardstick yardstick;
    if (run.peakMiB < 0) return yardstick;
    std::istringstream(run.output) >> yardstick.seconds;
    yardstick.peakMiB = run.peakMiB;
    return yardstick;
}

// Peak memory of kovu3-cli making the table, in MiB.
double TablePeakMiB(const ConvertedYear& year, bool discharge) {
    std::string arguments = std::string(discharge ? "discharge-table " : "level-table ") +
                            test::ShellQuote(year.Processed().string());
    if (discharge) arguments += " --rating " + test::ShellQuote(year.RatingCurveFile().string());
    return RunMeasured((test::BinaryFolder() / "kovu3-cli").string(), arguments).peakMiB;
}

double Median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Each table of the 1-minute year against the yardstick, and the 10-minute year's table
// against the 1-minute one, measured in turns so that the machine's load falls on all
// alike. Each ratio is the median of the rounds' ratios; in a round the 10-minute year's
// table is made three times and its median taken.
void TablesAgainstTheYardstick(benchmark::State& state) {
    const ConvertedYear minute(1);
    const ConvertedYear& tenMinutes = TenMinuteYear();
    if (!minute.error().empty() || !tenMinutes.error().empty()) {
        state.SkipWithError("the station-years could not be converted");
        return;
    }
    constexpr int kRounds = 7;
    for (auto _ : state) {
        for (bool discharge : {false, true}) {
            const std::string name = discharge ? "discharge" : "level";
            std::vector<double> seconds, ratios, tenMinuteSeconds, shares, yardstickSeconds;
            double yardstickPeak = -1;
            for (int round = 0; round < kRounds; ++round) {
                double own = TableSeconds(minute, discharge);
                Yardstick yardstick = RunYardstick(minute, discharge);
                std::vector<double> ten;
                for (int k = 0; k < 3; ++k) ten.push_back(TableSeconds(tenMinutes, discharge));
                if (own < 0 || yardstick.seconds < 0 ||
                    *std::min_element(ten.begin(), ten.end()) < 0) {
                    state.SkipWithError("a table or the yardstick failed");
                    return;
                }
                seconds.push_back(own);
                yardstickSeconds.push_back(yardstick.seconds);
                yardstickPeak = std::max(yardstickPeak, yardstick.peakMiB);
                ratios.push_back(own / yardstick.seconds);
                tenMinuteSeconds.push_back(Median(ten));
                shares.push_back(Median(ten) / own);
            }
            state.counters[name + "_s"] = Median(seconds);
            state.counters[name + "_xlsxwriter_s"] = Median(yardstickSeconds);
            state.counters[name + "_ratio"] = Median(ratios);
            state.counters[name + "_10min_s"] = Median(tenMinuteSeconds);
            state.counters[name + "_10min_share"] = Median(shares);
            state.counters[name + "_peak_MiB"] = TablePeakMiB(minute, discharge);
            state.counters[name + "_MB"] =
                static_cast<double>(fs::file_size(
                    minute.Folder() / (discharge ? LevelDischargeTableFileName(2003, "123-45678")
                                                 : LevelTableFileName(2003, "123-45678")))) /
                1e6;
            state.counters[name + "_xlsxwriter_peak_MiB"] = yardstickPeak;
        }
    }
}
BENCHMARK(TablesAgainstTheYardstick)->Unit(benchmark::kMillisecond)->Iterations(1);

void Table(benchmark::State& state, bool discharge) {
    const ConvertedYear& year = TenMinuteYear();
    if (!year.error().empty()) {
        state.SkipWithError(year.error().c_str());
        return;
    }
    ReportResult result;
    for (auto _ : state) {
        result = MakeTable(year, discharge);
        if (!result.error.empty()) {
            state.SkipWithError(result.error.c_str());
            return;
        }
    }
    state.counters["readings"] = static_cast<double>(result.readingsListed);
    state.counters["MB"] = static_cast<double>(fs::file_size(result.path)) / 1e6;
}

void WholeLevelTable(benchmark::State& state) {
    Table(state, false);
}
BENCHMARK(WholeLevelTable)->Unit(benchmark::kMillisecond);

void WholeLevelDischargeTable(benchmark::State& state) {
    Table(state, true);
}
BENCHMARK(WholeLevelDischargeTable)->Unit(benchmark::kMillisecond);

void FlumoFile(benchmark::State& state) {
    const ConvertedYear& year = TenMinuteYear();
    for (auto _ : state) {
        FlumoResult result = ExportToFlumo(year.Request().processedFile, year.settings());
        if (!result.error.empty()) {
            state.SkipWithError(result.error.c_str());
            return;
        }
    }
}
BENCHMARK(FlumoFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kovu3

BENCHMARK_MAIN();
