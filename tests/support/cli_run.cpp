/*
 * Builds the shell command lines that start kovu3-cli with a test's own system root, program
 * folder and extra environment words, and runs them through RunProgram; RunCli puts a change of
 * folder in front.
 */
#include "support/cli_run.h"

namespace kovu3::test {

CliPlaces PlacesIn(const TestFolder& folder) {
    return {folder / "sys", folder / "prog", folder.path(), {}};
}

ProgramRun RunCli(const CliPlaces& places, const std::string& arguments) {
    std::string line;
    if (!places.workingFolder.empty())
        line += "cd " + ShellQuote(places.workingFolder.string()) + " && ";
    return RunProgram(line + CliCommand(places, arguments));
}

std::string CliCommand(const CliPlaces& places, const std::string& arguments) {
    std::string line = "KOVU3_SYSTEM_ROOT=" + ShellQuote(places.systemRoot.string());
    if (!places.programFolder.empty())
        line += " KOVU3_PROGRAM_FOLDER=" + ShellQuote(places.programFolder.string());
    if (!places.environment.empty()) line += " " + places.environment;
    // LC_ALL=C follows places.environment, so it wins over any LC_ALL given there.
    return line + " LC_ALL=C " + ShellQuote(fs::absolute(BinaryFolder() / "kovu3-cli").string()) +
           " " + arguments;
}

}  // namespace kovu3::test
