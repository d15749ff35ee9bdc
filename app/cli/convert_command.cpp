// kovu3-cli convert and check: station-year conversions and the single-file check.

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <ostream>
#include <set>
#include <thread>

#include "cli/cli_command.h"
#include "processing/conversion.h"
#include "processing/station_files.h"
#include "processing/station_year_data.h"
#include "processing/water_years.h"
#include "shell/ini_values.h"
#include "shell/startup.h"
#include "shell/station_store.h"
#include "shell/whole_number.h"

namespace kovu3::cli {

// Both the name and the usage text are read when the words are wrong, and RunConvert is called
// with only the words that follow "convert".
const Command kConvertCommand{
    "convert",
    "  kovu3-cli convert DATA_DIR [--station S] [--year Y] [--force] [--jobs N] [--log PATH]\n"
    "                    [--language TURKCE|ENGLISH|FARSCA] [--policy 1|2|3]\n"
    "      converts every station-year of DATA_DIR without a processed file (all with --force);\n"
    "      --log keeps the readings log: a file for one station-year, else a folder\n",
    RunConvert};

const Command kCheckCommand{
    "check",
    "  kovu3-cli check RAWFILE [--log FILE] [--language L]\n"
    "      walks one raw file and writes its readings log (List3.sil beside\n"
    "      the file unless --log is given)\n",
    RunCheck};

namespace {

namespace fs = std::filesystem;

// One unit of conversion work. rawFiles is the station's whole list of raw files, so every water
// year of a station carries the same list.
struct StationYear {
    std::string station;
    int year = 0;
    std::vector<std::string> rawFiles;
};

// Options shared by both commands.
struct CommonOptions {
    // An empty language keeps the configured one, a policy of 0 keeps the configured extremes
    // policy, and an empty log means no readings log.
    std::string language;
    int policy = 0;
    std::string log;
};

// Applies the language and policy options to the start-up settings.
[[nodiscard]] std::string ApplyOptions(ProgramSettings& settings, const CommonOptions& options) {
    // An empty return means success, and a non-empty one is a problem text that the callers hand
    // to UsageError. An unknown language returns before anything is changed, so the settings stay
    // as they were. A known one is applied to the texts, the setting and the calendar together.
    if (!options.language.empty()) {
        std::optional<Language> language = LanguageFromText(options.language);
        if (!language) return "unknown language " + options.language;
        ApplyLanguage(settings.texts, *language);
        settings.SetLanguage(*language);
        ApplyCalendar(settings.calendar, *language);
    }
    // Callers check the range 1 to 3 before this point, so 0 only means the option was not given.
    if (options.policy != 0) settings.SetExtremesPolicy(options.policy);
    return {};
}

// Gathers progress from many worker threads into one 25-cell bar on stderr. It stays off when
// stderr is not a terminal, so redirected output gets no carriage returns.
class ProgressBar final {
  public:
    explicit ProgressBar(std::ostream& err) : err_(err), enabled_(isatty(STDERR_FILENO)) {}
    // Takes increments, not running totals. The counters are atomic, so workers may call this at
    // the same time, and the mutex in Show keeps their drawing apart.
    void Add(uint64_t done, uint64_t expected) {
        done_ += done;
        expected_ += expected;
        Show();
    }
    void Show() {
        if (!enabled_) return;
        std::lock_guard lock(mutex_);
        uint64_t expected = expected_.load();
        // For example, done 30 of expected 120 gives 100*30/120 = 25%. Done is capped at expected,
        // so the figure never goes above 100, and nothing expected yet reads as 0%.
        int percent =
            expected == 0
                ? 0
                : static_cast<int>(100 * std::min<uint64_t>(done_.load(), expected) / expected);
        // The bar is redrawn only when the whole percentage changes, not on every callback.
        if (percent == shown_) return;
        shown_ = percent;
        // Each cell is 4%: at 25% that is 6 '#' cells and 19 blanks.
        int filled = percent / 4;
        err_ << "\r[" << std::string(static_cast<size_t>(filled), '#')
             << std::string(static_cast<size_t>(25 - filled), ' ') << "] " << percent << "%"
             << std::flush;
    }
    // Clears the line only when something was drawn. The 40 blanks cover the widest bar, which is
    // 32 characters: "[", 25 cells, "] " and "100%".
    void Finish() {
        if (enabled_ && shown_ >= 0) err_ << "\r" << std::string(40, ' ') << "\r" << std::flush;
    }
    std::mutex& Lock() { return mutex_; }

  private:
    std::ostream& err_;
    bool enabled_;
    std::atomic<uint64_t> done_{0};
    std::atomic<uint64_t> expected_{0};
    std::mutex mutex_;
    // -1 means nothing has been drawn yet, so the first Show draws even at 0%.
    int shown_ = -1;
};

// What a conversion tells the terminal.
struct Outcome {
    // Keeps what a worker found, so the report can be printed after all workers finish, in the
    // order of the work list rather than the order of completion.
    std::vector<std::string> problems;
    std::string fileNameMessage;
    std::string summary;
    bool failed = false;
};

// Runs work(0) to work(count - 1) on up to `jobs` threads, this one included.
void RunOnWorkers(int jobs, size_t count, const std::function<void(size_t)>& work) {
    // Each index is handed out once through the shared atomic counter, because next++ returns the
    // old value atomically. The work must tolerate different k running at the same time.
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t k = next++; k < count; k = next++) work(k);
    };
    std::vector<std::thread> threads;
    // The calling thread is one of the workers, and threads are capped by count. For example, jobs
    // 8 with count 3 starts 2 extra threads, and jobs 1 starts none.
    for (int t = 1; t < std::min<int>(jobs, static_cast<int>(count)); ++t)
        threads.emplace_back(worker);
    worker();
    for (std::thread& thread : threads) thread.join();
}

// An error takes precedence over the written flag. A result with no error and nothing written
// means the water year had no reading.
std::string Summary(const StationYear& job, const ConversionResult& result) {
    std::string name = ProcessedFileName(job.year, job.station);
    if (!result.error.empty()) return name + ": FAILED: " + result.error;
    if (!result.written)
        return name + ": no reading of water year " + std::to_string(job.year) +
               ", nothing written";
    return name + ": " + std::to_string(result.mergedFiles.size()) + " raw file(s), " +
           std::to_string(result.readingsTaken) + " readings, " + result.firstRecord + " - " +
           result.lastRecord;
}

}  // namespace

int RunConvert(const CliContext& context, Arguments args) {
    std::string folder, station;
    int year = 0;
    // hardware_concurrency may return 0, so at least one job is kept.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool force = false;
    CommonOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // Advances the loop's own i past the value, so the value is not read again as a word.
        auto value = [&](std::string& out) { return TakeValue(args, i, out); };
        std::string text;
        // The option's value as a number: a "-" and digits, no blanks.
        auto number = [&]() -> std::optional<int> {
            if (!value(text)) return std::nullopt;
            // The value goes through ParseWholeNumber with blanks refused, so " 4" is rejected
            // rather than read as 4.
            return ParseWholeNumber<int>(text, WholeNumberBlanks::Refused);
        };
        if (word == "--station") {
            if (!value(station))
                return UsageError(context, kConvertCommand, "--station needs a value");
        } else if (word == "--year") {
            const std::optional<int> given = number();
            if (!given) return UsageError(context, kConvertCommand, "--year needs a year");
            year = *given;
        } else if (word == "--jobs") {
            const std::optional<int> given = number();
            if (!given || *given < 1)
                return UsageError(context, kConvertCommand, "--jobs needs a number of 1 or more");
            jobs = *given;
        } else if (word == "--log") {
            if (!value(options.log))
                return UsageError(context, kConvertCommand, "--log needs a path");
        } else if (word == "--language") {
            if (!value(options.language))
                return UsageError(context, kConvertCommand, "--language needs a value");
        } else if (word == "--policy") {
            const std::optional<int> given = number();
            if (!given || *given < 1 || *given > 3)
                return UsageError(context, kConvertCommand, "--policy takes 1, 2 or 3");
            options.policy = *given;
        } else if (word == "--force") {
            force = true;
        } else if (!word.starts_with("--") && folder.empty()) {
            folder = word;
        } else {
            return UsageError(context, kConvertCommand, "unexpected '" + word + "'");
        }
    }
    if (folder.empty()) return UsageError(context, kConvertCommand, "DATA_DIR is missing");
    std::error_code ec;
    // With an error code, a path that is missing or unreadable gives false instead of throwing.
    if (!fs::is_directory(folder, ec)) {
        context.err << "kovu3-cli convert: " << folder << " is not a folder\n";
        return kExitFailed;
    }

    // The data folder and the options are applied after start-up, so they override what is
    // configured.
    ProgramSettings settings = RunStartup(context.environment).settings;
    settings.DataDirectory = FolderText(fs::absolute(folder, ec));
    if (std::string problem = ApplyOptions(settings, options); !problem.empty())
        return UsageError(context, kConvertCommand, problem);

    // The station-years to convert. The stations' raw files are decoded for their water
    // years on every worker at once; what the scan says is told in station order.
    std::vector<std::string> stations =
        station.empty() ? ListStations(settings.DataDirectory) : std::vector<std::string>{station};
    // Each slot is written only by the worker given its index, so the scan needs no lock.
    struct StationScan {
        std::vector<std::string> files;
        WaterYearScan years;
    };
    std::vector<StationScan> scans(stations.size());
    RunOnWorkers(jobs, stations.size(), [&](size_t k) {
        scans[k].files = ListStationRawFiles(settings.DataDirectory, stations[k]);
        // A station without raw files keeps an empty scan and is reported below.
        if (!scans[k].files.empty())
            scans[k].years = DiscoverWaterYears(stations[k], scans[k].files, settings);
    });
    std::vector<StationYear> todo;
    int failures = 0;
    // The scan results are reported here, one thread in station order, so the messages do not
    // interleave.
    for (size_t k = 0; k < stations.size(); ++k) {
        const std::string& s = stations[k];
        std::vector<std::string>& files = scans[k].files;
        if (files.empty()) {
            context.err << "station " << s << ": no raw files in " << settings.DataDirectory
                        << "\n";
            ++failures;
            continue;
        }
        const WaterYearScan& scan = scans[k].years;
        for (const std::string& rejected : scan.rejected)
            context.err << "problem: " << rejected << "\n";
        bool found = false;
        for (const WaterYearEntry& entry : scan.years) {
            // A year of 0 means every water year found.
            if (year != 0 && entry.year != year) continue;
            found = true;
            // Station-years already converted are skipped unless --force is given. They are named
            // only when a single year was asked for, so a whole-folder run stays quiet about them.
            if (entry.converted && !force) {
                if (year != 0)
                    context.out << ProcessedFileName(entry.year, s)
                                << ": converted already (--force converts again)\n";
                continue;
            }
            todo.push_back({s, entry.year, files});
        }
        // Asking for a year that no raw file of the station covers counts as a failure.
        if (year != 0 && !found) {
            context.err << "station " << s << ": no raw file covers water year " << year << "\n";
            ++failures;
        }
    }
    // The scans are no longer needed once the work list holds its copies of the file lists.
    scans.clear();

    fs::path logFolder;
    // With more than one station-year, --log names a folder that is created here. With exactly
    // one, it is the log file itself.
    if (!options.log.empty() && todo.size() > 1) {
        logFolder = options.log;
        fs::create_directories(logFolder, ec);
    }
    const fs::path database = settings.layout.StationDatabase();

    ProgressBar bar(context.err);
    // Of each conversion only what is told: a folder of many station-years takes no more
    // memory than one.
    std::vector<Outcome> outcomes(todo.size());
    RunOnWorkers(jobs, todo.size(), [&](size_t k) {
        const StationYear& job = todo[k];
        ConversionRequest request;
        request.station = job.station;
        request.waterYear = job.year;
        request.rawFiles = job.rawFiles;
        request.stationName = StationName(database, job.station);
        // The readings log only where --log keeps it, and no copy of the raw characters: a
        // command-line run shows neither, and a year of one-minute readings makes 36 MB of
        // them.
        request.readingsLog = !options.log.empty() && todo.size() == 1 ? fs::path(options.log)
                              : !logFolder.empty()
                                  ? logFolder / (ProcessedFileName(job.year, job.station) + ".log")
                                  : fs::path();
        // These are per job and captured by reference, so the callback must not outlive
        // ConvertStationYear.
        uint64_t reported = 0, expectedSeen = 0;
        request.progress = [&](uint64_t done, uint64_t expected) {
            // The callback reports running totals, which are turned into increments here. For
            // example, (100,1000) followed by (250,1000) adds 100 and 1000, then 150 and 0. The
            // min calls keep a total that goes backwards from wrapping the unsigned difference.
            bar.Add(done - std::min(done, reported), expected - std::min(expected, expectedSeen));
            reported = std::max(reported, done);
            expectedSeen = std::max(expectedSeen, expected);
        };
        ConversionResult result = ConvertStationYear(request, settings);
        // Only the printed parts are kept, and the rest of the result is dropped with the worker.
        outcomes[k] = {std::move(result.problems), std::move(result.fileNameMessage),
                       Summary(job, result), !result.error.empty()};
    });
    // The bar line is cleared before the summaries, so the first summary does not land on it.
    bar.Finish();

    // Every station-year of a station decodes the same raw files, so a problem text is printed
    // once.
    std::set<std::string> shown;  // every station-year decodes all its station's files
    for (const Outcome& outcome : outcomes) {
        for (const std::string& problem : outcome.problems)
            if (shown.insert(problem).second) context.err << "problem: " << problem << "\n";
        if (!outcome.fileNameMessage.empty()) context.err << outcome.fileNameMessage << "\n";
        context.out << outcome.summary << "\n";
        if (outcome.failed) ++failures;
    }
    // The "nothing to convert" note appears only when nothing was queued and nothing failed.
    if (todo.empty() && failures == 0)
        context.out << "nothing to convert in " << settings.DataDirectory << "\n";
    // Any failed station or conversion turns the status into 1, after all output has been printed.
    return failures == 0 ? kExitOk : kExitFailed;
}

int RunCheck(const CliContext& context, Arguments args) {
    std::string file;
    CommonOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        // Only --log and --language are accepted. Either one given as the last word falls through
        // to the error branch, and policy stays 0.
        if ((args[i] == "--log" || args[i] == "--language") && i + 1 < args.size()) {
            (args[i] == "--log" ? options.log : options.language) = args[i + 1];
            ++i;
        } else if (!args[i].starts_with("--") && file.empty()) {
            file = args[i];
        } else {
            return UsageError(context, kCheckCommand, "unexpected '" + args[i] + "'");
        }
    }
    if (file.empty()) return UsageError(context, kCheckCommand, "RAWFILE is missing");
    std::error_code ec;
    // Making the path absolute first means parent_path gives the folder even for a bare file name.
    fs::path path = fs::absolute(file, ec);
    if (!fs::is_regular_file(path, ec)) {
        context.err << "kovu3-cli check: " << file << " is not a file\n";
        return kExitFailed;
    }
    ProgramSettings settings = RunStartup(context.environment).settings;
    // The file's own folder becomes the data folder, so CheckSingleFile is given only the file
    // name.
    settings.DataDirectory = FolderText(path.parent_path());
    if (std::string problem = ApplyOptions(settings, options); !problem.empty())
        return UsageError(context, kCheckCommand, problem);
    // Without --log, the log is List3.sil in the raw file's folder.
    fs::path log = options.log.empty() ? path.parent_path() / "List3.sil" : fs::path(options.log);
    SingleFileCheckResult result = CheckSingleFile(path.filename().string(), log, {}, settings);
    // Problems and the file-name message are printed even when the check fails.
    for (const std::string& problem : result.problems)
        context.err << "problem: " << problem << "\n";
    if (!result.fileNameMessage.empty()) context.err << result.fileNameMessage << "\n";
    if (!result.error.empty()) {
        context.err << "kovu3-cli check: " << result.error << "\n";
        return kExitFailed;
    }
    // Success prints the log path and the count of readings written to it.
    context.out << log.string() << ": " << result.readingsLogged << " readings logged\n";
    return kExitOk;
}

}  // namespace kovu3::cli
