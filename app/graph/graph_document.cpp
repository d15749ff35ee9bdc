/*
 * Turns a list of processed files into a GraphDocument and builds the first view over it.
 * LoadGraphDocument reads each file once, keeping its header, its level lines as a StationSeries
 * and its yearly maximum level. It then takes the calendar dates and the level-axis orientation
 * from the last station read. InitialView spans every station's water year and scales the level
 * axis to the highest yearly maximum. LastMergedLoggerType and IsAquiferType settle the
 * orientation when the caller passes no logger type.
 */
#include "graph/graph_document.h"

#include <algorithm>

#include "graph/plot_time.h"
#include "processing/processed_file_reader.h"
#include "rawfile/raw_decoder.h"
#include "shell/platform.h"

namespace kovu3 {
namespace {

// Row of the monthly table whose KnoMax points at the year's maximum level line.
constexpr int kYearRow = 13;

// The first and last PlotTime of a station's own water year.
std::pair<double, double> WaterYearSpan(const StationYearData& data, const Calendar& calendar) {
    const std::string first = WaterYearFirstDay(data.SuYili, calendar);
    const std::string last = WaterYearLastDay(data.SuYili, calendar);
    // Each station is measured from its own first day, so day 1 00:00 gives 14.4, and a 365-day
    // year ending at "24:00" gives (365×1440+1440)/100 = 5270.4. A day that cannot be read falls
    // back to a fixed multiple of kPlotTimePerDay.
    return {PlotTimeOf(first, "00:00", first).value_or(kPlotTimePerDay),
            PlotTimeOf(last, "24:00", first).value_or(366 * kPlotTimePerDay)};
}

}  // namespace

GraphDocument LoadGraphDocument(const std::vector<std::filesystem::path>& files,
                                const ProgramSettings& settings, std::string_view loggerType) {
    GraphDocument document;
    for (const std::filesystem::path& path : files) {
        // The cap is checked before opening, so a fifth file is never read, and each file after it
        // gets its own problem line.
        if (document.stations.size() == kMaxGraphStations) {
            document.problems.push_back(path.filename().string() + ": the graph draws at most " +
                                        std::to_string(kMaxGraphStations) +
                                        " station-years; left out");
            continue;
        }
        std::string error;
        std::unique_ptr<ProcessedFileReader> reader =
            ProcessedFileReader::Open(path, settings.calendar, error);
        // An unreadable file takes no slot, so a later file can still be one of the four.
        if (!reader) {
            document.problems.push_back(error);
            continue;
        }
        GraphStation station;
        station.path = path;
        station.data = reader->Data();
        station.series = LoadStationSeries(*reader);
        const LevelLine maximum = reader->ReadLevelLine(station.data.Monthly[kYearRow].KnoMax);
        // A missing or negative maximum counts as 0, so it never pulls InitialView's level axis
        // below zero.
        station.yearMaximum = std::max<long>(0, StoredLevel(maximum.Level));
        document.stations.push_back(std::move(station));
    }
    if (document.stations.empty()) return document;
    // Dates and orientation come from the last station only, even when the stations belong to
    // different water years.
    const GraphStation& last = document.stations.back();
    document.calendar = settings.calendar;
    document.waterYear = last.data.SuYili;
    document.firstDay = WaterYearFirstDay(last.data.SuYili, settings.calendar);
    // When no type is passed and none can be decoded, the type is empty, and IsAquiferType never
    // matches an empty type.
    const std::string type =
        loggerType.empty() ? LastMergedLoggerType(last.data, last.path.parent_path(), settings)
                           : std::string(loggerType);
    document.aquifer = IsAquiferType(type, settings.texts);
    return document;
}

GraphView InitialView(const GraphDocument& document) {
    GraphView view{};
    if (document.empty()) return DrawableView(view);
    // Edges start far outside any water year, so the first station sets both of them.
    view.xStart = 1e9;
    view.xEnd = -1e9;
    long highest = 0;
    for (const GraphStation& station : document.stations) {
        // Each station is drawn by the days of its own water year.
        auto [start, end] = WaterYearSpan(station.data, document.calendar);
        view.xStart = std::min(view.xStart, start);
        view.xEnd = std::max(view.xEnd, end);
        highest = std::max(highest, station.yearMaximum);
    }
    view.y0 = 0;
    // Ten percent headroom: a highest maximum of 250 cm gives y1 = 275.
    view.y1 = 1.1 * static_cast<double>(highest);
    view = DrawableView(view);
    // The swap comes after DrawableView, so an aquifer view is returned with y0 above y1.
    if (document.aquifer) std::swap(view.y0, view.y1);
    return view;
}

bool IsAquiferType(std::string_view loggerType, const LanguageTexts& texts) {
    const std::string& aquifer = texts.Captions[26];
    return !aquifer.empty() && loggerType == aquifer;
}

std::string LastMergedLoggerType(const StationYearData& data, const std::filesystem::path& folder,
                                 const ProgramSettings& settings) {
    if (data.OrjinalDosya.empty()) return {};
    // A copy with DataDirectory set to the processed file's folder, so the raw file is looked up
    // there while the caller's settings stay unchanged.
    ProgramSettings local = settings;
    local.DataDirectory = FolderText(folder);
    RawFileResult raw = ReadRawFile(data.OrjinalDosya.back(), local);
    // A decoded setup with no parameters is treated as an unreadable file.
    if (raw.setup.ParameterCount == 0) return {};
    return raw.setup.LoggerType;
}

}  // namespace kovu3
