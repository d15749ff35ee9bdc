// kovu3-cli correct: readings of a raw file corrected by date and time, through the path of
// the readings page.

#include <filesystem>
#include <ostream>

#include "cli/cli_command.h"
#include "processing/reading_corrections.h"
#include "shell/startup.h"

namespace kovu3::cli {

// The usage text is printed by UsageError whenever the words given to correct are wrong.
const Command kCorrectCommand{
    "correct",
    "  kovu3-cli correct RAWFILE --reading \"dd/mm/yyyy hh:mm\" --level CM\n"
    "                    [--reading ... --level ...]\n"
    "      corrects readings of a raw file as the readings page does (its unit factor, its\n"
    "      checks, the original kept in yedek/, the journal, the products deleted); the date\n"
    "      in the calendar of the configured language, \"24:00\" the reading closing the day;\n"
    "      nothing is written when any correction is refused\n",
    RunCorrect};

int RunCorrect(const CliContext& context, Arguments args) {
    std::string file;
    // The corrections are kept in the order their --reading words appear.
    std::vector<ReadingCorrection> corrections;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        std::string value;
        // Each --reading opens a new pair whose level is still empty.
        if (word == "--reading") {
            if (!TakeValue(args, i, value))
                return UsageError(context, kCorrectCommand, "--reading needs a date and time");
            corrections.push_back({value, {}});
        } else if (word == "--level") {
            if (!TakeValue(args, i, value))
                return UsageError(context, kCorrectCommand, "--level needs a level");
            // A --level must follow a --reading whose level is still empty. For example,
            // "--reading A --level 1 --level 2" refuses the second level.
            if (corrections.empty() || !corrections.back().level.empty())
                return UsageError(context, kCorrectCommand, "--level without its --reading");
            corrections.back().level = value;
        } else if (!word.starts_with("--") && file.empty()) {
            file = word;
        } else {
            return UsageError(context, kCorrectCommand, "unexpected '" + word + "'");
        }
    }
    if (file.empty()) return UsageError(context, kCorrectCommand, "RAWFILE is missing");
    if (corrections.empty())
        return UsageError(context, kCorrectCommand, "--reading and --level are missing");
    // A --reading left without a --level is a usage error, so no empty level reaches
    // CorrectReadings.
    for (const ReadingCorrection& correction : corrections)
        if (correction.level.empty())
            return UsageError(context, kCorrectCommand,
                              "--reading " + correction.when + " has no --level");
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(file, ec);
    if (!std::filesystem::is_regular_file(path, ec)) {
        context.err << "kovu3-cli correct: " << file << " is not a file\n";
        return kExitFailed;
    }
    ProgramSettings settings = RunStartup(context.environment).settings;
    // All corrections are handed over in one call. Any error from it ends the command with status
    // 1, and no count is printed.
    const ReadingCorrectionResult result = CorrectReadings(path, corrections, settings);
    if (!result.error.empty()) {
        context.err << "kovu3-cli correct: " << result.error << "\n";
        return kExitFailed;
    }
    context.out << path.string() << ": " << result.saved.changedFields
                << " field(s) written, the original kept in yedek/\n";
    for (const std::string& product : result.saved.deletedProducts)
        context.out << "deleted " << (path.parent_path() / product).string() << "\n";
    return kExitOk;
}

}  // namespace kovu3::cli
