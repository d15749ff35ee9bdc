// kovu3-cli settings: the effective settings after the program's start-up.

#include <ostream>

#include "cli/cli_command.h"
#include "shell/options.h"
#include "shell/startup.h"

namespace kovu3::cli {

// Accepts no arguments, so its usage is the single line shown.
const Command kSettingsCommand{"settings", "  kovu3-cli settings\n", RunSettings};

int RunSettings(const CliContext& context, Arguments args) {
    if (!args.empty()) return UsageError(context, kSettingsCommand, "takes no arguments");
    StartupResult startup = RunStartup(context.environment);
    const ProgramSettings& s = startup.settings;
    std::ostream& out = context.out;
    // Writes one "key: value" line. The generic value type lets strings, numbers and any other
    // streamable value share this one helper.
    auto line = [&out](std::string_view key, const auto& value) {
        out << key << ": " << value << "\n";
    };

    line("SystemRoot", s.layout.RootFolder());
    line("ProgramFolder", s.ProgramFolder);
    // FixedFilesFolder is left out when empty; every other single setting is printed even when
    // empty.
    if (!s.FixedFilesFolder.empty()) line("FixedFilesFolder", s.FixedFilesFolder);
    line("IniPath", s.IniPath);
    line("CurrentFolder", s.CurrentFolder);
    line("DataDirectory", s.DataDirectory);
    line("StationDatabasePath", s.StationDatabasePath);
    line("Language", s.option(kLanguage));
    line("ProgrammerLevel", s.ProgrammerLevel);
    line("Edition", s.Edition);
    line("DefaultExtremesPolicy", s.extremesPolicy());
    line("DateSeparator", s.DateSeparator());
    line("CalendarKind", s.calendar.CalendarKind);
    line("WaterYearLastMonth", s.calendar.WaterYearLastMonth);
    line("WaterYearStartPrefix", s.calendar.WaterYearStartPrefix);
    line("WaterYearEndPrefix", s.calendar.WaterYearEndPrefix);
    std::string lengths;
    // Months are indexed 1 to 12, so element 0 is not printed. The values are joined by commas
    // with none in front, as in "31,28,31" for three months.
    for (int m = 1; m <= 12; ++m)
        lengths += (m > 1 ? "," : "") + std::to_string(s.calendar.MonthLengths[m]);
    line("MonthLengths", lengths);
    std::string months;
    for (int m = 1; m <= 12; ++m)
        months += (m > 1 ? "," : "") + std::to_string(s.calendar.WaterYearMonths[m]);
    line("WaterYearMonths", months);
    line("FlumoDir", s.FlumoDir);
    line("FlumoProg", s.FlumoProg);
    line("ExcelDir", s.ExcelDir);
    line("ExcelProg", s.ExcelProg);
    line("NotePadDir", s.NotePadDir);
    line("NotePadProg", s.NotePadProg);
    line("ListPageSize", s.ListPageSize);
    // Stored options print under an "Options." prefix, followed by the Programci entries 1 to 3.
    for (const auto& [key, text] : StoredOptions(s)) line("Options." + key, text);
    for (int i = 1; i <= 3; ++i) line("Programci." + std::to_string(i), s.Programci[i]);
    // Start-up problems go to standard error after all the settings, and the exit status stays
    // kExitOk.
    for (const std::string& problem : startup.problems)
        context.err << "problem: " << problem << "\n";
    return kExitOk;
}

}  // namespace kovu3::cli
