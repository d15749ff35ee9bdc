// kovu3-cli: the work of the desktop program from a terminal, for batch runs and scripts.

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_command.h"

namespace kovu3::cli {

int UsageError(const CliContext& context, const Command& command, std::string_view problem) {
    if (!problem.empty()) context.err << "kovu3-cli " << command.name << ": " << problem << "\n";
    context.err << "usage:\n" << command.usage;
    return kExitUsage;
}

namespace {

const Command* const kCommands[] = {
    &kSettingsCommand, &kDateCommand,   &kStationsCommand,   &kConvertCommand,
    &kCheckCommand,    &kDecodeCommand, &kLevelTableCommand, &kDischargeTableCommand,
    &kFlumoCommand,    &kReportCommand, &kExportCommand,     &kCorrectCommand,
    &kRestoreCommand,
#ifdef KOVU3_HAVE_GRAPH_DRAWING  // a build without Qt draws no graph
    &kGraphCommand,
#endif
};

void PrintOverview(std::ostream& out) {
    out << "kovu3-cli " KOVU3_VERSION " - hydrometric station data from a terminal\n\nusage:\n"
        << "  kovu3-cli --version\n"
        << "  kovu3-cli COMMAND --help\n";
    for (const Command* command : kCommands) out << command->usage;
}

const Command* FindCommand(std::string_view name) {
    for (const Command* command : kCommands)
        if (command->name == name) return command;
    return nullptr;
}

bool IsHelpWord(std::string_view word) {
    return word == "--help" || word == "-h";
}

// Help asked for is the output the caller wanted: standard output, status 0.
int PrintCommandHelp(const Command& command) {
    std::cout << "usage:\n" << command.usage;
    return kExitOk;
}

}  // namespace
}  // namespace kovu3::cli

int main(int argc, char** argv) {
    using namespace kovu3::cli;
    std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty()) {
        PrintOverview(std::cerr);
        return kExitUsage;
    }
    if (IsHelpWord(words[0]) || (words[0] == "help" && words.size() == 1)) {
        PrintOverview(std::cout);
        return kExitOk;
    }
    if (words[0] == "--version") {
        std::cout << "kovu3-cli " KOVU3_VERSION "\n";
        return kExitOk;
    }
    const bool helpCommand = words[0] == "help";
    const std::string& name = helpCommand ? words[1] : words[0];
    const Command* command = FindCommand(name);
    if (!command) {
        std::cerr << "kovu3-cli: unknown command '" << name << "'\n";
        PrintOverview(std::cerr);
        return kExitUsage;
    }
    // "help convert", "convert --help" and "convert DATA --help" all show the command's help;
    // no work is done when it is asked for.
    if (helpCommand || std::ranges::any_of(words, IsHelpWord)) return PrintCommandHelp(*command);
    CliContext context{kovu3::DetectEnvironment(argv[0]), std::cout, std::cerr};
    return command->run(context, Arguments(words).subspan(1));
}
