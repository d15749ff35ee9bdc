// kovu3-cli export: a processed station-year as CSV for analysis programs.

#include <ostream>

#include "cli/cli_command.h"
#include "reports/csv_export.h"
#include "shell/file_io.h"

namespace kovu3::cli {

// Name, usage text and entry point. UsageError prints the usage text after a problem, and --help
// prints it too.
const Command kExportCommand{
    "export",
    "  kovu3-cli export PROCESSED --csv FILE [--daily]\n"
    "      writes the readings as CSV (time,level_cm,kind) or, with --daily, one row per day\n"
    "      (date,mean_cm,min_cm,min_time,max_cm,max_time); times are ISO 8601 local times in\n"
    "      the Gregorian calendar; FILE - is standard output\n",
    RunExport};

int RunExport(const CliContext& context, Arguments args) {
    std::string processed, target;
    CsvLayout layout = CsvLayout::Series;
    // Each word is an option or the one PROCESSED path. A second bare word, or any unknown --word,
    // falls to the last branch and is refused.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--csv") {
            // An empty value after --csv is refused just like no value at all.
            if (!TakeValue(args, i, target) || target.empty())
                return UsageError(context, kExportCommand, "--csv needs a file");
        } else if (word == "--daily") {
            layout = CsvLayout::Daily;
        } else if (!word.starts_with("--") && processed.empty()) {
            processed = word;
        } else {
            return UsageError(context, kExportCommand, "unexpected '" + word + "'");
        }
    }
    if (processed.empty()) return UsageError(context, kExportCommand, "PROCESSED is missing");
    if (target.empty()) return UsageError(context, kExportCommand, "--csv FILE is missing");
    // MakeCsv reports failure through a non-empty error, and then nothing is written.
    CsvExport csv = MakeCsv(processed, layout);
    if (!csv.error.empty()) {
        context.err << "kovu3-cli export: " << csv.error << "\n";
        return kExitFailed;
    }
    // '-' sends the CSV to standard output with no confirmation line, so the output can be piped.
    if (target == "-") {
        context.out << csv.text;
        return kExitOk;
    }
    // WriteFileReplacing returns an empty string on success. Only then is the target path printed
    // on standard output.
    if (std::string error = WriteFileReplacing(target, csv.text); !error.empty()) {
        context.err << "kovu3-cli export: " << error << "\n";
        return kExitFailed;
    }
    context.out << target << "\n";
    return kExitOk;
}

}  // namespace kovu3::cli
