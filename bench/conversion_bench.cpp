// Conversion speed against the I/O floor of the same bytes, peak memory of a conversion,
// kovu3-cli convert on a folder of 50 station-years (1 against 2 jobs, and its peak memory
// against that of one station-year), and level lines fetched by record number. Run with
// bench/run; the README's performance table comes from its output.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>

#include "loggersim/raw_file_writer.h"
#include "processing/conversion.h"
#include "processing/processed_file_reader.h"
#include "processing/station_files.h"
#include "shell/file_io.h"
#include "support/test_folder.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

// Station-years of water year 2003, each in three read-outs at `interval` minutes, of
// stations 12345678, 12345679, ...
struct StationYearsFixture {
    test::TestFolder folder;
    ProgramSettings settings;
    std::vector<std::string> files;  // of the first station
    uint64_t rawBytes = 0;           // of the first station

    explicit StationYearsFixture(int interval, int stations = 1) {
        settings.DataDirectory = folder.path().string() + "/";
        ApplyCalendar(settings.calendar, Language::Turkish);
        ApplyLanguage(settings.texts, Language::Turkish);
        const DateParts starts[] = {{1, 10, 2002}, {1, 2, 2003}, {1, 6, 2003}};
        const DateParts ends[] = {{31, 1, 2003}, {31, 5, 2003}, {30, 9, 2003}};
        for (int station = 0; station < stations; ++station) {
            sim::HydrographParams river;
            river.seed = static_cast<std::uint64_t>(station + 1);
            sim::Hydrograph hydrograph(river);
            for (int k = 0; k < 3; ++k) {
                sim::LoggerFileRecipe recipe;
                recipe.stationId = std::to_string(12345678 + station);
                recipe.order = k + 1;
                recipe.minutesBetweenSamples = interval;
                recipe.setup = {starts[k], 0};
                recipe.readingsUntil = {ends[k], 1440};
                std::string bytes = sim::MakeRawFile(recipe, hydrograph);
                if (station == 0) {
                    rawBytes += bytes.size();
                    files.push_back(sim::RawFileName(recipe));
                }
                folder.Write(sim::RawFileName(recipe), bytes);
            }
        }
    }

    ConversionResult Convert() const {
        ConversionRequest request;
        request.station = "123-45678";
        request.waterYear = 2003;
        request.rawFiles = files;
        request.readingsLog = Log();
        return ConvertStationYear(request, settings);
    }

    fs::path Processed() const { return folder / "S2003123-45678.txt"; }
    fs::path Log() const { return folder / "List3.sil"; }
};

double Seconds(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The I/O floor: read the raw files, then write as many bytes as the processed file and the
// readings log hold, in blocks of 1 MiB, into files of their own.
double IoFloorSeconds(const StationYearsFixture& fixture, uint64_t processedBytes,
                      uint64_t logBytes) {
    const std::string block(1 << 20, '0');
    return Seconds([&] {
        for (const std::string& name : fixture.files)
            benchmark::DoNotOptimize(ReadWholeFile(fixture.folder / name));
        for (auto [name, bytes] : {std::pair{"floor-processed.bin", processedBytes},
                                   std::pair{"floor-log.bin", logBytes}}) {
            std::ofstream out(fixture.folder / name, std::ios::binary);
            for (uint64_t written = 0; written < bytes; written += block.size()) {
                out.write(block.data(), static_cast<std::streamsize>(
                                            std::min<uint64_t>(block.size(), bytes - written)));
            }
        }
    });
}

// A program run under peak_rss (so that this large process's memory does not count): its
// peak resident memory in MiB, and its seconds.
struct ProgramMeasure {
    double peakMiB = -1;
    double seconds = -1;
};

ProgramMeasure RunCli(const std::string& arguments) {
    fs::path cli = test::BinaryFolder() / "kovu3-cli";
    fs::path peak = test::BinaryFolder() / "peak_rss";
    ProgramMeasure measure;
    if (!fs::exists(cli) || !fs::exists(peak)) return measure;
    std::string command = test::ShellQuote(peak.string()) + " " + test::ShellQuote(cli.string()) +
                          " " + arguments + " 2>/dev/null | tail -n 1";
    test::ProgramRun run;
    measure.seconds = Seconds([&] { run = test::RunProgram(command); });
    if (run.status != 0 || run.output.empty()) return {};
    measure.peakMiB = std::stod(run.output) / 1024.0;
    return measure;
}

ProgramMeasure ConvertFolder(const StationYearsFixture& fixture, int jobs) {
    return RunCli("convert " + test::ShellQuote(fixture.folder.path().string()) +
                  " --year 2003 --force --jobs " + std::to_string(jobs));
}

// The conversion and the floor measured in turns, so that the machine's load falls on both
// alike; the ratio is the median of each round's ratio.
void ConvertStationYear(benchmark::State& state) {
    StationYearsFixture fixture(static_cast<int>(state.range(0)));
    constexpr int kRounds = 7;
    for (auto _ : state) {
        std::vector<double> conversions, floors, ratios;
        for (int round = 0; round < kRounds; ++round) {
            ConversionResult result;
            double conversion = Seconds([&] { result = fixture.Convert(); });
            if (!result.written) {
                state.SkipWithError(result.error.c_str());
                return;
            }
            double floor = IoFloorSeconds(fixture, fs::file_size(fixture.Processed()),
                                          fs::file_size(fixture.Log()));
            conversions.push_back(conversion);
            floors.push_back(floor);
            ratios.push_back(conversion / floor);
        }
        state.counters["readings"] = static_cast<double>(fixture.Convert().readingsTaken);
        state.counters["conversion_ms"] = Median(conversions) * 1e3;
        state.counters["floor_ms"] = Median(floors) * 1e3;
        state.counters["ratio_to_floor"] = Median(ratios);
    }
    state.counters["raw_MB"] = static_cast<double>(fixture.rawBytes) / 1e6;
    state.counters["output_MB"] =
        static_cast<double>(fs::file_size(fixture.Processed()) + fs::file_size(fixture.Log())) /
        1e6;
    state.counters["peak_MiB"] = ConvertFolder(fixture, 1).peakMiB;
}
BENCHMARK(ConvertStationYear)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

// kovu3-cli convert on 50 station-years (of 50 stations) at `interval` minutes: the time with
// two jobs against one, and at each number of jobs the peak memory against that of a folder
// of one station-year. Medians of three runs each, in turns.
void ConvertFiftyStationYears(benchmark::State& state) {
    const int interval = static_cast<int>(state.range(0));
    StationYearsFixture one(interval);
    StationYearsFixture fifty(interval, 50);
    for (auto _ : state) {
        std::vector<double> seconds[3], peakOne[3], peakFifty[3];
        for (int round = 0; round < 3; ++round) {
            for (int jobs : {1, 2}) {
                ProgramMeasure all = ConvertFolder(fifty, jobs);
                ProgramMeasure single = ConvertFolder(one, jobs);
                if (all.peakMiB < 0 || single.peakMiB < 0) {
                    state.SkipWithError("kovu3-cli convert failed");
                    return;
                }
                seconds[jobs].push_back(all.seconds);
                peakFifty[jobs].push_back(all.peakMiB);
                peakOne[jobs].push_back(single.peakMiB);
            }
        }
        for (int jobs : {1, 2}) {
            const std::string name = "jobs" + std::to_string(jobs);
            state.counters[name + "_s"] = Median(seconds[jobs]);
            state.counters[name + "_peak_one_MiB"] = Median(peakOne[jobs]);
            state.counters[name + "_peak_fifty_MiB"] = Median(peakFifty[jobs]);
            state.counters[name + "_peak_ratio"] = Median(peakFifty[jobs]) / Median(peakOne[jobs]);
        }
        state.counters["speedup_2_jobs"] = Median(seconds[1]) / Median(seconds[2]);
    }
}
BENCHMARK(ConvertFiftyStationYears)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void FetchLevelLines(benchmark::State& state) {
    StationYearsFixture fixture(1);
    fixture.Convert();
    std::string error;
    auto reader = ProcessedFileReader::Open(fixture.Processed(), fixture.settings.calendar, error);
    if (!reader) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::mt19937 random(7);
    std::uniform_int_distribution<int> records(1, reader->LevelCount());
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            benchmark::DoNotOptimize(reader->ReadLevelLine(records(random)));
    }
    state.counters["lines"] = reader->LevelCount();
}
BENCHMARK(FetchLevelLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kovu3

BENCHMARK_MAIN();
