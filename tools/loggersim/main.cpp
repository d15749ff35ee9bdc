// loggersim: writes simulated raw logger files, whole data folders and rating curves.

#include <charconv>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "loggersim/additional_info_writer.h"
#include "loggersim/data_folder.h"
#include "loggersim/rating_curve_writer.h"
#include "loggersim/raw_file_writer.h"
#include "shell/file_io.h"

namespace kovu3::sim {
namespace {

// Exit codes of main: 0 on success, 1 when writing a file fails after the options were accepted,
// and 2 for every UsageProblem, which main reports together with the usage text.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Printed whole by main for --help or -h given as the first word, and again after the message of
// every UsageProblem.
constexpr std::string_view kUsage = R"(usage:
  loggersim file OUT_DIR [options]      one raw logger file; prints its name
    --station ID            eight digits, the first three 255 or less (12345678)
    --order N               characters 9-11 of the name (1)
    --letter C              last character of the name (M, or R for ring files)
    --params N              161, 163, 164 or 166 (163); other counts get a block of filler
    --unit CODE             001 (1cm), 002 (1mm), 003 (2mm) or any other (001)
    --kind K                normal, ring or blok (normal)
    --blocks N              skipped blocks of a blok file (1)
    --type N                logger type of 164 and 166 files: 10, 20, 25, ... (10)
    --interval M            minutes between two readings (10)
    --samples N             samples per reading, taken M/N minutes apart (1)
    --from "DD/MM/YYYY HH:MM"   setup of a normal file, first reading of a ring or blok file
                            (05/10/2004 10:07)
    --setup "DD/MM/YYYY HH:MM"  setup of a ring or blok file (10 days before --from)
    --days N                read out N days after --from (7)
    --until "DD/MM/YYYY HH:MM"  read out at this moment instead
    --day-records MODE      agree, disagree or impossible (agree)
    --faulty-days LIST      days of the file (0 is the first) that get MODE, e.g. 1,3 (all)
    --no-last-day-record    end right after a last 24:00 reading
    --leftover N            logger bytes of old memory after the end pointer (161, 164)
    --pointer-flags         set the bits of the end pointer that are not part of it
    --shift K               the data start K intervals off the time the setup implies
    --version TEXT          version marker (VER4)
    --region CCC            region code (012)
    --setup-level CM        level at setup (the simulated stage at setup)
    --stored-setup "DD/MM/YYYY HH:MM"  the setup the block claims (a wrong logger clock)
    --header-unknown        000 for the header's first-data time and date
    --seed S  --base CM  --amplitude CM  --storms N  --peak CM  --noise CM   the river
    --tarih0 TEXT  --tarih1 TEXT  --ngun N  --extrem 0|1|2  --rating PATH
                            keys of the additional-information file, written when given
  loggersim folder OUT_DIR [options]    stations, water years and read-outs; prints a line a
                                        file: name, link, kind, parameters, first - last reading
    --stations N (3)  --years Y1-Y2 (2003-2004)  --interval M (15)  --samples N (1)
    --readouts-per-year K (6)  --seed S (1)  --links reset,continue,overlap,repeat,gap
    --faulty-share X (0.05)  --ring-last  --no-info  --no-rating  --rating-folder DIR
    --extrem 0|1|2
  loggersim rating OUT_FILE [options]   a rating curve file E*.dat
    --station ID (12345678)  --zero CM (40)  --coefficient A (8.5)  --exponent B (1.8)
    --max-level CM (3000)
)";

// Thrown by option parsing and by the range checks of the three commands, and caught only in main,
// which prints the text and the usage and returns kExitUsage.
struct UsageProblem {
    std::string text;
};

// The words after the command: one positional path and "--name [value]" options.
class Words final {
  public:
    // Walks the words once from left to right. A word that does not start with "--" is the output
    // path, and only one is allowed. A flag is stored with an empty value. A valued option takes
    // the next word whatever it is, so "--station --order" sets the station to "--order". A
    // repeated option keeps its last value, because the map entry is overwritten. The constructor
    // throws if no path was found.
    Words(const std::vector<std::string>& words, const std::set<std::string>& valued,
          const std::set<std::string>& flags) {
        for (size_t i = 0; i < words.size(); ++i) {
            const std::string& word = words[i];
            // rfind from position 0 is a prefix test, so a single-dash word such as "-x" counts as
            // a path.
            if (word.rfind("--", 0) != 0) {
                if (!path_.empty()) throw UsageProblem{"more than one output path: " + word};
                path_ = word;
            } else if (flags.count(word) != 0) {
                values_[word] = "";
            } else if (valued.count(word) != 0) {
                // Checked before the ++i so that reading the value never runs past the end of the
                // words.
                if (i + 1 >= words.size()) throw UsageProblem{word + " needs a value"};
                values_[word] = words[++i];
            } else {
                throw UsageProblem{"unknown option " + word};
            }
        }
        if (path_.empty()) throw UsageProblem{"the output path is missing"};
    }

    const std::string& path() const { return path_; }
    // True for flags and valued options alike, and true whether the value is empty or not.
    bool Has(const std::string& name) const { return values_.count(name) != 0; }
    std::optional<std::string> Text(const std::string& name) const {
        auto found = values_.find(name);
        if (found == values_.end()) return std::nullopt;
        return found->second;
    }
    // from_chars must consume the whole text, so "12x", an empty value or a leading '+' or blank
    // is refused. An integer too large for Number gives an error code rather than wrapping, and is
    // refused the same way.
    template <typename Number>
    std::optional<Number> Get(const std::string& name) const {
        auto text = Text(name);
        if (!text) return std::nullopt;
        Number value{};
        auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
        if (ec != std::errc() || end != text->data() + text->size())
            throw UsageProblem{name + " needs a number, not '" + *text + "'"};
        return value;
    }
    // Refuses both a text that ParseMoment cannot read and a parsed moment whose minute equals
    // kMinutesPerDay, the end of the day, which is left to the day records of the file rather than
    // to an option.
    std::optional<Moment> GetMoment(const std::string& name) const {
        auto text = Text(name);
        if (!text) return std::nullopt;
        auto moment = ParseMoment(*text);
        if (!moment || moment->minute == kMinutesPerDay)
            throw UsageProblem{
                name + " needs a date DD/MM/YYYY with an optional time HH:MM, not '" + *text + "'"};
        return moment;
    }

  private:
    std::string path_;
    std::map<std::string, std::string> values_;
};

// Starts from the defaults of HydrographParams and replaces only the fields whose options were
// given.
HydrographParams RiverOf(const Words& words) {
    HydrographParams river;
    river.seed = words.Get<std::uint64_t>("--seed").value_or(river.seed);
    river.baseLevelCm = words.Get<double>("--base").value_or(river.baseLevelCm);
    river.seasonalAmplitudeCm =
        words.Get<double>("--amplitude").value_or(river.seasonalAmplitudeCm);
    river.stormsPerYear = words.Get<double>("--storms").value_or(river.stormsPerYear);
    river.stormPeakCm = words.Get<double>("--peak").value_or(river.stormPeakCm);
    river.noiseCm = words.Get<double>("--noise").value_or(river.noiseCm);
    return river;
}

// Splits the interval into samples: 10 minutes in 2 samples are 2 samples 5 minutes apart.
void SetInterval(LoggerFileRecipe& recipe, int interval, int samples) {
    // samples is tested before the modulo, so 0 samples never divides by zero. An interval of 0
    // passes with any sample count (0 % n is 0) and leaves 0 minutes between samples. For example,
    // 10 minutes in 3 samples fails because 10 % 3 is 1.
    if (samples < 1 || interval < 0 || interval % samples != 0)
        throw UsageProblem{"--samples must be at least 1 and divide --interval"};
    recipe.samplesPerRecord = samples;
    recipe.minutesBetweenSamples = interval / samples;
}

FileKind KindOf(const std::string& text) {
    if (text == "normal") return FileKind::Normal;
    if (text == "ring") return FileKind::Ring;
    if (text == "blok") return FileKind::Blok;
    throw UsageProblem{"--kind is normal, ring or blok"};
}

DayRecordMode DayRecordModeOf(const std::string& text) {
    if (text == "agree") return DayRecordMode::Agree;
    if (text == "disagree") return DayRecordMode::Disagree;
    if (text == "impossible") return DayRecordMode::ImpossibleTime;
    throw UsageProblem{"--day-records is agree, disagree or impossible"};
}

// Keeps empty parts: "1,,3" gives "1", "" and "3"; "" gives one empty part; and a trailing comma
// gives a trailing empty part. Callers refuse the empty ones.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(text.substr(start, comma - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Keeps the days in the order given, duplicates included. An empty part, a negative number or
// trailing characters fail from_chars or the range test.
std::vector<int> DaysOf(const std::string& text) {
    std::vector<int> days;
    for (const std::string& part : SplitCommas(text)) {
        int day = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), day);
        if (ec != std::errc() || end != part.data() + part.size() || day < 0)
            throw UsageProblem{"--faulty-days needs day numbers from 0, separated by commas"};
        days.push_back(day);
    }
    return days;
}

// Builds the recipe from the options, validates it before touching the disk, writes the raw file
// and then the optional additional-information file, and prints the file name. Any refused option
// throws before a file is written.
int RunFile(const std::vector<std::string>& arguments) {
    const Words words(
        arguments,
        {"--station",   "--order",  "--letter",      "--params",       "--unit",     "--kind",
         "--blocks",    "--type",   "--interval",    "--samples",      "--from",     "--setup",
         "--days",      "--until",  "--day-records", "--faulty-days",  "--leftover", "--shift",
         "--version",   "--region", "--setup-level", "--stored-setup", "--seed",     "--base",
         "--amplitude", "--storms", "--peak",        "--noise",        "--tarih0",   "--tarih1",
         "--ngun",      "--extrem", "--rating"},
        {"--no-last-day-record", "--pointer-flags", "--header-unknown"});
    LoggerFileRecipe recipe;
    // Each option left out keeps the default of LoggerFileRecipe.
    recipe.stationId = words.Text("--station").value_or(recipe.stationId);
    recipe.order = words.Get<int>("--order").value_or(recipe.order);
    if (auto letter = words.Text("--letter")) {
        if (letter->size() != 1) throw UsageProblem{"--letter needs one character"};
        recipe.kindLetter = (*letter)[0];
    }
    recipe.parameterCount = words.Get<int>("--params").value_or(recipe.parameterCount);
    recipe.unitCode = words.Text("--unit").value_or(recipe.unitCode);
    // The kind is read before --from, because it decides whether --from is the setup or the first
    // record.
    recipe.kind = KindOf(words.Text("--kind").value_or("normal"));
    recipe.blockCount = words.Get<int>("--blocks").value_or(recipe.blockCount);
    recipe.loggerType = words.Get<int>("--type").value_or(recipe.loggerType);
    SetInterval(recipe, words.Get<int>("--interval").value_or(10),
                words.Get<int>("--samples").value_or(1));
    const Moment from = words.GetMoment("--from").value_or(recipe.setup);
    // For a normal file --from is the setup, and --setup is refused. For ring and blok files
    // --from is the first record, and the setup defaults to ten days earlier, so 05/10/2004 10:07
    // gives a setup of 25/09/2004 10:07.
    if (recipe.kind == FileKind::Normal) {
        if (words.Has("--setup"))
            throw UsageProblem{"--setup is for ring and blok files; use --from"};
        recipe.setup = from;
    } else {
        recipe.firstRecord = from;
        recipe.setup =
            words.GetMoment("--setup").value_or(ClockMoment(ToMinutes(from) - 10 * kMinutesPerDay));
    }
    // Refusing both keeps --days from being ignored, since value_or would otherwise prefer --until
    // silently.
    if (words.Has("--until") && words.Has("--days"))
        throw UsageProblem{"give --until or --days, not both"};
    // With neither option the readings run 7 days, that is 7 × 1440 = 10080 minutes, past --from.
    recipe.readingsUntil = words.GetMoment("--until").value_or(
        ClockMoment(ToMinutes(from) + words.Get<long long>("--days").value_or(7) * kMinutesPerDay));
    recipe.dayRecords = DayRecordModeOf(words.Text("--day-records").value_or("agree"));
    // Without --faulty-days the recipe keeps its own default list of faulty days.
    if (auto days = words.Text("--faulty-days")) recipe.faultyDays = DaysOf(*days);
    recipe.dayRecordAfterLastReading = !words.Has("--no-last-day-record");
    recipe.leftoverBytes = words.Get<int>("--leftover").value_or(0);
    recipe.pointerFlagBits = words.Has("--pointer-flags");
    recipe.firstRecordShift = words.Get<int>("--shift").value_or(0);
    recipe.versionMarker = words.Text("--version").value_or(recipe.versionMarker);
    recipe.regionCode = words.Text("--region").value_or(recipe.regionCode);
    // Both fields stay empty optionals when the option is absent, so the simulator falls back to
    // its own choices.
    recipe.setupLevelCm = words.Get<double>("--setup-level");
    recipe.storedSetup = words.GetMoment("--stored-setup");
    recipe.headerDateUnknown = words.Has("--header-unknown");
    // CheckRecipe returns an empty text for a usable recipe. Any other text becomes a usage error
    // with exit code 2, before the folder is created.
    if (std::string problem = CheckRecipe(recipe); !problem.empty()) throw UsageProblem{problem};

    const Hydrograph river(RiverOf(words));
    const std::filesystem::path folder = words.path();
    std::error_code error;
    // The error_code overload keeps create_directories from throwing, and its result is not
    // checked here.
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path path = folder / RawFileName(recipe);
    // WriteFileReplacing reports success with an empty text. The name comes from RawFileName, so
    // the same recipe always writes to the same name.
    if (std::string failure = WriteFileReplacing(path, MakeRawFile(recipe, river));
        !failure.empty()) {
        std::cerr << "loggersim: " << failure << "\n";
        return kExitFailed;
    }
    // If the raw file was written but this step fails, the raw file stays on disk and the exit
    // code is still 1.
    AdditionalInfo info;
    info.setupCorrection = words.Text("--tarih0");
    info.firstRecordCorrection = words.Text("--tarih1");
    info.dayCount = words.Get<int>("--ngun");
    info.extremesPolicy = words.Get<int>("--extrem");
    info.ratingCurvePath = words.Text("--rating");
    // Each optional counts as given when it has a value, so --ngun 0 or --extrem 0 still causes
    // the file to be written.
    if (info.setupCorrection || info.firstRecordCorrection || info.dayCount ||
        info.extremesPolicy || info.ratingCurvePath) {
        if (std::string failure = WriteAdditionalInfo(path, info); !failure.empty()) {
            std::cerr << "loggersim: " << failure << "\n";
            return kExitFailed;
        }
    }
    // Only the bare file name is printed, without OUT_DIR.
    std::cout << RawFileName(recipe) << "\n";
    return kExitOk;
}

// The lookup is exact and case-sensitive, so "Reset" is refused.
ReadoutLink LinkOf(const std::string& text) {
    static const std::map<std::string, ReadoutLink> kLinks{{"reset", ReadoutLink::Reset},
                                                           {"continue", ReadoutLink::Continue},
                                                           {"overlap", ReadoutLink::Overlap},
                                                           {"repeat", ReadoutLink::Repeat},
                                                           {"gap", ReadoutLink::Gap}};
    auto found = kLinks.find(text);
    if (found == kLinks.end())
        throw UsageProblem{"--links takes reset, continue, overlap, repeat and gap"};
    return found->second;
}

// The switch covers the five links; the final return serves an enum value outside them.
std::string_view LinkName(ReadoutLink link) {
    switch (link) {
        case ReadoutLink::Reset:
            return "reset";
        case ReadoutLink::Continue:
            return "continue";
        case ReadoutLink::Overlap:
            return "overlap";
        case ReadoutLink::Repeat:
            return "repeat";
        case ReadoutLink::Gap:
            return "gap";
    }
    return "";
}

// Any kind other than Normal or Ring is reported as "blok".
std::string_view KindName(FileKind kind) {
    return kind == FileKind::Normal ? "normal" : kind == FileKind::Ring ? "ring" : "blok";
}

// Parses the scenario options, checks them, lets MakeDataFolder write the whole tree, and prints
// one line for each file it reports.
int RunFolder(const std::vector<std::string>& arguments) {
    const Words words(arguments,
                      {"--stations", "--years", "--interval", "--samples", "--readouts-per-year",
                       "--seed", "--links", "--faulty-share", "--rating-folder", "--extrem"},
                      {"--ring-last", "--no-info", "--no-rating"});
    DataFolderScenario scenario;
    scenario.seed = words.Get<std::uint64_t>("--seed").value_or(scenario.seed);
    scenario.stations = words.Get<int>("--stations").value_or(scenario.stations);
    // Splits at the first '-', and each side must be a whole number that ends exactly at its
    // boundary. So "2003-2005" passes, while "2003-", "-2004" and "2003-2004-2005" are refused,
    // the last because the second number stops at the second dash.
    if (auto years = words.Text("--years")) {
        size_t dash = years->find('-');
        int first = 0;
        int last = 0;
        auto [end1, ec1] = std::from_chars(years->data(), years->data() + dash, first);
        auto [end2, ec2] =
            dash == std::string::npos
                ? std::from_chars_result{nullptr, std::errc::invalid_argument}
                : std::from_chars(years->data() + dash + 1, years->data() + years->size(), last);
        if (dash == std::string::npos || ec1 != std::errc() || ec2 != std::errc() ||
            end1 != years->data() + dash || end2 != years->data() + years->size())
            throw UsageProblem{"--years needs two water years joined by '-', e.g. 2003-2005"};
        scenario.firstWaterYear = first;
        scenario.lastWaterYear = last;
    }
    // A throwaway recipe, used only so that SetInterval and RecordInterval apply the same rules as
    // the file command.
    LoggerFileRecipe interval;
    SetInterval(interval, words.Get<int>("--interval").value_or(15),
                words.Get<int>("--samples").value_or(1));
    scenario.samplesPerRecord = interval.samplesPerRecord;
    scenario.minutesBetweenSamples = interval.minutesBetweenSamples;
    // The zero test comes first so that the modulo never divides by zero. With 15 minutes, 1440 %
    // 15 is 0 and the interval passes; with 7 minutes, 1440 % 7 is 5 and it fails.
    if (RecordInterval(interval) == 0 || kMinutesPerDay % RecordInterval(interval) != 0)
        throw UsageProblem{"--interval must divide 1440"};
    scenario.readoutsPerYear =
        words.Get<int>("--readouts-per-year").value_or(scenario.readoutsPerYear);
    // Links keep the order given and may repeat. One unknown name aborts the whole command.
    if (auto links = words.Text("--links"))
        for (const std::string& link : SplitCommas(*links)) scenario.links.push_back(LinkOf(link));
    scenario.faultyDayRecordShare =
        words.Get<double>("--faulty-share").value_or(scenario.faultyDayRecordShare);
    scenario.ringAtEnd = words.Has("--ring-last");
    scenario.additionalInfo = !words.Has("--no-info");
    scenario.ratingCurves = !words.Has("--no-rating");
    if (auto folder = words.Text("--rating-folder")) scenario.ratingFolder = *folder;
    scenario.extremesPolicy = words.Get<int>("--extrem");
    // These checks run after all options are parsed, so a malformed number is reported first.
    // Equal first and last years are allowed.
    if (scenario.stations < 1 || scenario.readoutsPerYear < 1 ||
        scenario.firstWaterYear > scenario.lastWaterYear)
        throw UsageProblem{
            "--stations and --readouts-per-year must be at least 1, --years in order"};

    // The files are listed even when an error is set, so the output shows what was written before
    // the failure and exit code 1.
    const DataFolderResult result = MakeDataFolder(words.path(), scenario);
    for (const FolderFile& file : result.files)
        std::cout << file.name << " " << LinkName(file.link) << " " << KindName(file.recipe.kind)
                  << " " << file.recipe.parameterCount << " " << FormatMoment(file.plan.firstRecord)
                  << " - " << FormatMoment(file.plan.lastRecord) << "\n";
    if (!result.error.empty()) {
        std::cerr << "loggersim: " << result.error << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

// The rating command has no flags. The path is used as the file name as given, so
// RatingCurveFileName plays no part here.
int RunRating(const std::vector<std::string>& arguments) {
    const Words words(arguments,
                      {"--station", "--zero", "--coefficient", "--exponent", "--max-level"}, {});
    RatingCurveRecipe recipe;
    recipe.stationId = words.Text("--station").value_or(recipe.stationId);
    recipe.zeroFlowLevelCm = words.Get<double>("--zero").value_or(recipe.zeroFlowLevelCm);
    recipe.coefficient = words.Get<double>("--coefficient").value_or(recipe.coefficient);
    recipe.exponent = words.Get<double>("--exponent").value_or(recipe.exponent);
    recipe.highestLevelCm = words.Get<int>("--max-level").value_or(recipe.highestLevelCm);
    // The upper bound on the level also limits the number of entries that MakeRatingCurve reserves
    // and writes.
    if (recipe.highestLevelCm < 0 || recipe.highestLevelCm > 100000 || recipe.coefficient < 0)
        throw UsageProblem{"--max-level must be 0 to 100000 and --coefficient not negative"};
    if (std::string failure = WriteFileReplacing(words.path(), MakeRatingCurve(recipe));
        !failure.empty()) {
        std::cerr << "loggersim: " << failure << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace
}  // namespace kovu3::sim

// Dispatches on the first word to one of the three commands and turns every UsageProblem into exit
// code 2. Help is recognised only as the first word.
int main(int argc, char** argv) {
    using namespace kovu3::sim;
    // argv[0], the program name, is dropped.
    std::vector<std::string> words(argv + 1, argv + argc);
    if (!words.empty() && (words[0] == "--help" || words[0] == "-h")) {
        std::cout << kUsage;
        return kExitOk;
    }
    try {
        if (words.empty()) throw UsageProblem{"a command is missing"};
        const std::vector<std::string> rest(words.begin() + 1, words.end());
        if (words[0] == "file") return RunFile(rest);
        if (words[0] == "folder") return RunFolder(rest);
        if (words[0] == "rating") return RunRating(rest);
        throw UsageProblem{"unknown command '" + words[0] + "'"};
    } catch (const UsageProblem& problem) {
        std::cerr << "loggersim: " << problem.text << "\n" << kUsage;
        return kExitUsage;
    }
}
