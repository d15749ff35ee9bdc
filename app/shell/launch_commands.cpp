/*
 * Turns the program and help-file entries of Kovu3.ini into LaunchCommand values for the help
 * items, the communication program, Flumo and report workbooks. Each public function reads its
 * configured text, either from the ini file through ConfiguredValue or from a ProgramSettings
 * field. LocalPath maps that text to a path on this machine, which is then checked with
 * ProgramProblem or exists. The result is either a filled command or one that only carries an
 * error, built by Failed. SpreadsheetCommand is the exception: it never fails and falls back to
 * the desktop opener. Nothing is started here.
 */
#include "shell/launch_commands.h"

#include <cctype>
#include <system_error>

#include "shell/ini_values.h"

namespace kovu3 {
namespace {

// A language that is not set compares unequal to Turkish, so the English section and key names are
// used then.
bool Turkish(const ProgramSettings& settings) {
    return settings.language() == Language::Turkish;
}

// The program stays empty, so callers can tell a failed command by its error text.
LaunchCommand Failed(std::string error) {
    LaunchCommand command;
    command.error = std::move(error);
    return command;
}

std::string ConfiguredValue(const ProgramSettings& settings, std::string_view section,
                            std::string_view key) {
    return ReadIniValue(settings.IniPath, section, key, settings.layout);
}

// A program file that exists and may be run, or the reason it cannot be.
[[nodiscard]] std::string ProgramProblem(const std::filesystem::path& program) {
    // The error_code overloads are used so that a missing or unreadable path gives false rather
    // than throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(program, ec))
        return program.string() + ": no such program file";
    auto permissions = std::filesystem::status(program, ec).permissions();
    using std::filesystem::perms;
    // Any one of the three execute bits is enough for the file to pass.
    if ((permissions & (perms::owner_exec | perms::group_exec | perms::others_exec)) == perms::none)
        return program.string() + ": the file is not a program that can be run here";
    return {};
}

}  // namespace

// xdg-open is looked up on PATH, and the path goes over as one argument, so blanks in it stay
// whole.
LaunchCommand OpenWithDesktop(std::string path) {
    LaunchCommand command;
    command.program = "xdg-open";
    command.arguments.push_back(std::move(path));
    return command;
}

// Example: "C:\Kovu3\Yardim.pdf" becomes "C:/Kovu3/Yardim.pdf", and the drive branch then returns
// layout.root / "Kovu3/Yardim.pdf". The leading slashes are stripped first because appending an
// absolute path would replace the root. That branch returns without lexical normalisation.
std::filesystem::path LocalPath(std::string_view configured, const ProgramSettings& settings) {
    std::string text(configured);
    for (char& c : text)
        if (c == '\\') c = '/';
    // The cast to unsigned char keeps isalpha defined for bytes above 127, and a drive letter may
    // be of either case.
    if (text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':') {
        std::string rest = text.substr(2);
        while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
        return settings.layout.root / rest;
    }
    std::filesystem::path path(text);
    // An absolute path such as "/opt/x" is kept as it is; a relative one is placed below the
    // fixed-files folder before normalising.
    if (path.is_relative()) path = std::filesystem::path(settings.FixedFiles()) / path;
    return path.lexically_normal();
}

LaunchCommand HelpCommand(const ProgramSettings& settings, std::string_view menuItem) {
    std::string_view section = Turkish(settings) ? "YARDIM DOSYALARI" : "HELP FILES";
    // Any item other than MnuHelp and MnuHelpRamKart, MnuHelpiletisim included, reads the
    // communication help key.
    std::string_view key = menuItem == "MnuHelp"          ? "KOVU3"
                           : menuItem == "MnuHelpRamKart" ? "Flashcard"
                           : Turkish(settings)            ? "iletisim"
                                                          : "Communication";
    std::string value = ConfiguredValue(settings, section, key);
    if (value.empty()) {
        // Only the main help has a fallback: with no value it opens the fixed-files folder itself.
        if (menuItem == "MnuHelp") return OpenWithDesktop(settings.FixedFiles());
        return Failed("No help file is set in " + settings.IniPath + " [" + std::string(section) +
                      "] " + std::string(key));
    }
    std::filesystem::path path = LocalPath(value, settings);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return Failed(path.string() + ": no such help file");
    return OpenWithDesktop(path.string());
}

LaunchCommand CommunicationCommand(const ProgramSettings& settings) {
    std::string_view section =
        Turkish(settings) ? "ILETISIM PROGRAMLARI" : "COMMUNICATION PROGRAMS";
    std::string value = ConfiguredValue(settings, section, "RS232");
    if (value.empty())
        return Failed("No communication program is set in " + settings.IniPath + " [" +
                      std::string(section) + "] RS232");
    std::filesystem::path program = LocalPath(value, settings);
    if (std::string problem = ProgramProblem(program); !problem.empty()) return Failed(problem);
    LaunchCommand command;
    command.program = program.string();
    // Because LocalPath puts a bare file name into the fixed-files folder, the parent is that
    // folder for such names.
    command.workingFolder = program.parent_path().string();
    return command;
}

LaunchCommand FlumoCommand(const ProgramSettings& settings) {
    // Only FlumoProg has to be set. An empty FlumoDir leaves the bare program name, which
    // LocalPath resolves.
    if (settings.FlumoProg.empty())
        return Failed("Flumo is not set in " + settings.IniPath +
                      " [Programlar] FlumoDir, FlumoProg");
    // The two parts are joined without a separator, so FlumoDir must end in one: "C:\Flumo\" +
    // "flumo.exe".
    std::filesystem::path program = LocalPath(settings.FlumoDir + settings.FlumoProg, settings);
    if (std::string problem = ProgramProblem(program); !problem.empty()) return Failed(problem);
    LaunchCommand command;
    command.program = program.string();
    return command;
}

LaunchCommand SpreadsheetCommand(const ProgramSettings& settings, const std::string& workbook) {
    std::string configured = settings.ExcelDir + settings.ExcelProg;
    // An unset or unrunnable spreadsheet program is passed over silently, and the workbook goes to
    // the desktop opener instead.
    if (!settings.ExcelProg.empty()) {
        std::filesystem::path program = LocalPath(configured, settings);
        if (ProgramProblem(program).empty()) {
            LaunchCommand command;
            command.program = program.string();
            command.arguments.push_back(workbook);
            return command;
        }
    }
    return OpenWithDesktop(workbook);
}

}  // namespace kovu3
