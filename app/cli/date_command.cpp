// kovu3-cli date: the calendar helpers from a terminal.

#include <ostream>

#include "cli/cli_command.h"
#include "shell/calendar.h"
#include "shell/whole_number.h"

namespace kovu3::cli {

const Command kDateCommand{
    "date",
    "  kovu3-cli date [--calendar gregorian|persian] to-persian DATE\n"
    "  kovu3-cli date [--calendar gregorian|persian] add DATE N\n"
    "  kovu3-cli date [--calendar gregorian|persian] between DATE1 DATE2\n"
    "  kovu3-cli date [--calendar gregorian|persian] water-year DATE\n"
    "      DATE is day first, dd/mm/yyyy; water-year prints the water year and the day number\n",
    RunDate};

int RunDate(const CliContext& context, Arguments args) {
    Calendar calendar;
    // The separator comes from the environment, and "/" is used when it is empty.
    calendar.DateSeparator =
        context.environment.dateSeparator.empty() ? "/" : context.environment.dateSeparator;
    Language language = Language::Turkish;
    // --calendar is recognised only as the first two words. Persian is chosen through the Farsi
    // language, and gregorian through the Turkish one.
    if (args.size() >= 2 && args[0] == "--calendar") {
        if (args[1] == "persian")
            language = Language::Farsi;
        else if (args[1] != "gregorian")
            return UsageError(context, kDateCommand, "unknown calendar '" + args[1] + "'");
        // The two option words are dropped, so args[0] is the operation.
        args = args.subspan(2);
    }
    ApplyCalendar(calendar, language);
    if (args.empty()) return UsageError(context, kDateCommand, "missing operation");

    const std::string& operation = args[0];
    const std::string& sep = calendar.DateSeparator;
    // Each operation needs an exact number of words. Any other count falls through to the final
    // usage error.
    if (operation == "to-persian" && args.size() == 2) {
        context.out << GregorianToPersian(args[1], sep).text << "\n";
    } else if (operation == "add" && args.size() == 3) {
        // N is parsed as a long, so it may be negative and counts days backwards.
        const std::optional<long> n = ParseWholeNumber(args[2], WholeNumberBlanks::Refused);
        if (!n) return UsageError(context, kDateCommand, "N must be a whole number");
        // The date is checked with ParseDate before AddDays is called.
        if (!ParseDate(args[1])) return UsageError(context, kDateCommand, "not a date: " + args[1]);
        context.out << AddDays(args[1], *n, sep) << "\n";
    } else if (operation == "between" && args.size() == 3) {
        for (const std::string& date : {args[1], args[2]})
            if (!ParseDate(date)) return UsageError(context, kDateCommand, "not a date: " + date);
        context.out << DaysBetween(args[1], args[2]) << "\n";
    } else if (operation == "water-year" && args.size() == 2) {
        if (!ParseDate(args[1])) return UsageError(context, kDateCommand, "not a date: " + args[1]);
        // Prints the water year and the day number within it, separated by one blank.
        context.out << WaterYearOf(args[1], calendar) << " " << DayNoInWaterYear(args[1], calendar)
                    << "\n";
    } else {
        return UsageError(context, kDateCommand, "unknown operation or wrong number of arguments");
    }
    return kExitOk;
}

}  // namespace kovu3::cli
