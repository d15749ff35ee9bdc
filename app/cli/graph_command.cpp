// kovu3-cli graph: the graph of one to four processed station-years as a PNG picture and a
// PDF page, drawn exactly as the graph window draws it, without a display.

#include <QGuiApplication>
#include <QPdfWriter>
#include <QSaveFile>
#include <memory>
#include <ostream>

#include "cli/cli_command.h"
#include "cli/report_settings.h"
#include "graph/drawing/graph_painter.h"
#include "graph/graph_document.h"
#include "graph/graph_texts.h"
#include "graph/plot_time.h"
#include "shell/whole_number.h"

namespace kovu3::cli {

// Listed in main.cpp's command table only in builds that have graph drawing.
const Command kGraphCommand{
    "graph",
    "  kovu3-cli graph PROCESSED... --png FILE [--pdf FILE] [--from D.M --to D.M] [--size WxH]\n"
    "                  [--language L] [--aquifer]\n"
    "      draws up to four processed station-years as the graph window does: the whole water\n"
    "      year, or the days --from to --to of it (day.month); 900x560 units unless --size;\n"
    "      --aquifer turns the level axis downwards whatever the raw files say\n",
    RunGraph};

namespace {

namespace fs = std::filesystem;

// Everything ParseWords gathers from the command line. Width and height start at the 900x560 of
// the usage text and are the units PaintGraphOnPage fits onto the PDF page.
struct GraphOptions {
    std::vector<std::string> files;
    std::string png, pdf, from, to, language;
    int width = 900, height = 560;
    bool aquifer = false;
};

// Splits at the first x or X, so "1200x800" gives 1200 and 800. "1200" alone, blanks, or a side
// outside 200..20000 give false. Both sides are written before the range check, but a false result
// stops the run with a usage error.
[[nodiscard]] bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const std::string_view size(text);
    const auto w = ParseWholeNumber<int>(size.substr(0, x), WholeNumberBlanks::Refused);
    const auto h = ParseWholeNumber<int>(size.substr(x + 1), WholeNumberBlanks::Refused);
    if (!w || !h) return false;
    width = *w;
    height = *h;
    return width >= 200 && height >= 200 && width <= 20000 && height <= 20000;
}

// Empty when the words are right, else what is wrong.
[[nodiscard]] std::string ParseWords(Arguments args, GraphOptions& options) {
    // Options may come in any order with file names between them. Each bare word is one more
    // PROCESSED file, kept in command-line order, and the first file decides the settings in
    // RunGraph.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // The lambda captures the loop index by reference and hands it to TakeValue together with
        // the arguments.
        auto value = [&](std::string& out) { return TakeValue(args, i, out); };
        std::string size;
        if (word == "--png") {
            if (!value(options.png)) return "--png needs a file";
        } else if (word == "--pdf") {
            if (!value(options.pdf)) return "--pdf needs a file";
        } else if (word == "--from") {
            if (!value(options.from)) return "--from needs a day.month";
        } else if (word == "--to") {
            if (!value(options.to)) return "--to needs a day.month";
        } else if (word == "--language") {
            if (!value(options.language)) return "--language needs a value";
        } else if (word == "--size") {
            if (!value(size) || !ParseSize(size, options.width, options.height))
                return "--size needs WIDTHxHEIGHT, each 200 to 20000";
        } else if (word == "--aquifer") {
            options.aquifer = true;
        } else if (word.starts_with("--")) {
            return "unknown option " + word;
        } else {
            options.files.push_back(word);
        }
    }
    // Both checks come after the loop, so a run with no file at all reports that before it reports
    // the lack of an output.
    if (options.files.empty()) return "PROCESSED is missing";
    if (options.png.empty() && options.pdf.empty()) return "--png or --pdf is needed";
    return {};
}

// The view of --from and --to within the water year of the axis; the first view without them.
[[nodiscard]] std::string ChooseView(const GraphOptions& options, const GraphDocument& document,
                                     GraphView& view) {
    // Set first, so view holds the initial view even when an error is returned.
    view = InitialView(document);
    if (options.from.empty() && options.to.empty()) return {};
    const Calendar& calendar = document.calendar;
    // A lone bound is completed by TypedFirstDay or TypedLastDay of the calendar. For example,
    // --to alone runs from the water year's first day up to that day.
    const std::string from = options.from.empty() ? TypedFirstDay(calendar) : options.from;
    const std::string to = options.to.empty() ? TypedLastDay(calendar) : options.to;
    std::optional<std::string> start = TypedDayOfWaterYear(from, document.waterYear, calendar);
    std::optional<std::string> end = TypedDayOfWaterYear(to, document.waterYear, calendar);
    if (!start)
        return "--from " + from + " is no day.month of water year " +
               std::to_string(document.waterYear);
    if (!end)
        return "--to " + to + " is no day.month of water year " +
               std::to_string(document.waterYear);
    // The start is taken at 00:00 and the end at 24:00, so --from 1.3 --to 1.3 covers that whole
    // day and still gives xEnd above xStart. A time that cannot be placed becomes 0.
    const double xStart = PlotTimeOf(*start, "00:00", document.firstDay).value_or(0);
    const double xEnd = PlotTimeOf(*end, "24:00", document.firstDay).value_or(0);
    // An equal day for both bounds therefore passes; only an end before the start is refused.
    if (xEnd <= xStart) return "--to " + to + " lies before --from " + from;
    // Only the time span changes. The level range stays that of the initial view and is oriented
    // by the document's aquifer flag.
    view = OrientedView(xStart, xEnd, view.y0, view.y1, document.aquifer);
    return {};
}

// Qt draws text only with an application object; the offscreen platform needs no display.
std::unique_ptr<QGuiApplication> StartQt() {
    // When an application object already exists, none is made, and the returned null pointer owns
    // nothing.
    if (QCoreApplication::instance()) return nullptr;
    // Set before the object is built, because Qt chooses its platform plugin at construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, because QGuiApplication keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "kovu3-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

// Written under a temporary name and renamed into place, so a failure keeps an old file whole.
[[nodiscard]] std::string SavePng(const QImage& image, const std::string& path) {
    QSaveFile file(QString::fromStdString(path));
    // The three steps stop at the first failure. An uncommitted QSaveFile drops its temporary
    // file, so the old file stays.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        return "cannot write " + path + ": " + file.errorString().toStdString();
    return {};
}

[[nodiscard]] std::string SavePdf(const GraphPicture& picture, const GraphOptions& options) {
    QSaveFile file(QString::fromStdString(options.pdf));
    if (!file.open(QIODevice::WriteOnly))
        return "cannot write " + options.pdf + ": " + file.errorString().toStdString();
    {
        // The writer and painter live in this inner block, so painting ends and the PDF is
        // finished into the file before commit.
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("KOVU3"));
        // A wide graph such as the default 900x560 gets a landscape page, and so does a square one
        // because of the >= test.
        writer.setPageOrientation(options.width >= options.height ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait);
        QPainter painter(&writer);
        // The graph is drawn into the whole page rectangle, scaled from its own width and height
        // units.
        PaintGraphOnPage(&painter, QRectF(0, 0, writer.width(), writer.height()), options.width,
                         options.height, picture);
    }
    if (!file.commit())
        return "cannot write " + options.pdf + ": " + file.errorString().toStdString();
    return {};
}

}  // namespace

int RunGraph(const CliContext& context, Arguments args) {
    GraphOptions options;
    if (std::string problem = ParseWords(args, options); !problem.empty())
        return UsageError(context, kGraphCommand, problem);
    // The first file alone gives the data folder and language settings for all the files.
    ReportSettings report = SettingsForReport(context, options.files.front(), options.language);
    if (!report.problem.empty()) return UsageError(context, kGraphCommand, report.problem);
    const ProgramSettings& settings = report.settings;

    std::vector<fs::path> files;
    std::error_code ec;
    for (const std::string& file : options.files) files.push_back(fs::absolute(file, ec));
    GraphDocument document = LoadGraphDocument(
        files, settings, options.aquifer ? settings.texts.Captions[26] : std::string());
    // Problems of single files are printed and do not stop the run; only a document with nothing
    // to draw does.
    for (const std::string& problem : document.problems)
        context.err << "problem: " << problem << "\n";
    if (document.empty()) {
        context.err << "kovu3-cli graph: no station-year to draw\n";
        return kExitFailed;
    }
    GraphView view;
    if (std::string problem = ChooseView(options, document, view); !problem.empty())
        return UsageError(context, kGraphCommand, problem);

    // Started only after every check has passed. It is held in qt until RunGraph returns, so both
    // renderings have an application object.
    std::unique_ptr<QGuiApplication> qt = StartQt();
    const GraphPicture picture = MakeGraphPicture(document, view, settings);
    std::string failure;
    // The PDF is tried only when the PNG was written or not asked for, so the first failure ends
    // the run with kExitFailed.
    if (!options.png.empty())
        failure = SavePng(RenderGraph(picture, options.width, options.height), options.png);
    if (failure.empty() && !options.pdf.empty()) failure = SavePdf(picture, options);
    if (!failure.empty()) {
        context.err << "kovu3-cli graph: " << failure << "\n";
        return kExitFailed;
    }
    // The summary reports the span of picture.view, the view the picture was made with.
    const DateTime start =
        DateTimeOf(picture.view.xStart, document.firstDay, settings.DateSeparator());
    const DateTime end = DateTimeOf(picture.view.xEnd, document.firstDay, settings.DateSeparator());
    context.out << document.stations.size() << " station-year(s), " << RangeText(start, end)
                << ", levels " << LevelNumber(picture.view.y0) << " to"
                << LevelNumber(picture.view.y1) << " cm"
                << (document.aquifer ? " (aquifer: downwards)" : "") << "\n";
    // Each output path that was asked for goes to standard output, the PNG first.
    for (const std::string& path : {options.png, options.pdf})
        if (!path.empty()) context.out << path << "\n";
    return kExitOk;
}

}  // namespace kovu3::cli
