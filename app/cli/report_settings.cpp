/*
 * Builds the settings that the commands making products from a processed station-year use. It runs
 * the program's start-up, points the data folder at the processed file's folder and picks one
 * language. It then applies that language's texts and calendar, so tables, reports and graphs come
 * out in the same language.
 */
#include "cli/report_settings.h"

#include "shell/startup.h"

namespace kovu3::cli {

ReportSettings SettingsForReport(const CliContext& context,
                                 const std::filesystem::path& processedFile,
                                 const std::string& language) {
    ReportSettings result{RunStartup(context.environment).settings, {}};
    ProgramSettings& settings = result.settings;
    std::error_code ec;
    settings.DataDirectory = FolderText(std::filesystem::absolute(processedFile, ec).parent_path());
    // The start-up applied the configured language's texts only when it knows the language.
    Language chosen = settings.texts.language.value_or(Language::Turkish);
    // An unknown --language returns at once with problem set, leaving the start-up texts, language
    // and calendar as they were.
    if (!language.empty()) {
        std::optional<Language> asked = LanguageFromText(language);
        if (!asked) {
            result.problem = "unknown language " + language;
            return result;
        }
        chosen = *asked;
    }
    ApplyLanguage(settings.texts, chosen);
    settings.SetLanguage(chosen);
    ApplyCalendar(settings.calendar, chosen);
    return result;
}

}  // namespace kovu3::cli
