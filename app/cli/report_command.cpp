// kovu3-cli report: how complete a processed station-year is.

#include <ostream>

#include "cli/cli_command.h"
#include "cli/report_settings.h"
#include "reports/completeness_report.h"

namespace kovu3::cli {

// One of the commands main.cpp lists. Its usage text is printed on errors and for --help.
const Command kReportCommand{
    "report",
    "  kovu3-cli report PROCESSED [--rating FILE] [--json]\n"
    "      how complete the station-year is: first and last reading, readings present and\n"
    "      expected, missing periods, days without readings; with --rating, the readings\n"
    "      beyond the table of the rating curve FILE (E*.dat); --json prints one JSON object\n",
    RunReport};

int RunReport(const CliContext& context, Arguments args) {
    std::string processed, rating;
    bool json = false;
    // Only one bare word becomes PROCESSED. A second one, or any other --word, is refused as
    // unexpected.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--rating") {
            if (!TakeValue(args, i, rating))
                return UsageError(context, kReportCommand, "--rating needs a file");
        } else if (word == "--json") {
            json = true;
        } else if (!word.starts_with("--") && processed.empty()) {
            processed = word;
        } else {
            return UsageError(context, kReportCommand, "unexpected '" + word + "'");
        }
    }
    if (processed.empty()) return UsageError(context, kReportCommand, "PROCESSED is missing");
    // The language is empty, so the configured language or Turkish applies. The problem field can
    // only be set for an asked language, so it needs no check here.
    ReportSettings report = SettingsForReport(context, processed, "");
    // Without --rating, an empty rating name is passed on.
    CompletenessResult result = MakeCompletenessReport(processed, report.settings, rating);
    // Failure shows as an empty report, with the reason in error.
    if (!result.report) {
        context.err << "kovu3-cli report: " << result.error << "\n";
        return kExitFailed;
    }
    context.out << (json ? CompletenessJson(*result.report) : CompletenessText(*result.report));
    return kExitOk;
}

}  // namespace kovu3::cli
