#pragma once
// The program's configuration and shared settings: made once at start-up, then passed by
// reference to whatever needs it. Names follow the configuration file's keys.

#include <array>
#include <optional>
#include <string>

#include "shell/calendar.h"
#include "shell/colour_palette.h"
#include "shell/language.h"
#include "shell/language_texts.h"
#include "shell/platform.h"

namespace kovu3 {

struct OptionKey;

struct ProgramSettings {
    SystemLayout layout;
    std::string ProgramFolder;  // ends in "/"; what the program writes of its own goes here
    // The templates, logos, versionno.txt and station database template of an installed
    // program (share/kovu3), ending in "/"; empty: they lie in the program folder.
    std::string FixedFilesFolder;
    std::string IniPath;        // ProgramFolder + "Kovu3.ini"
    std::string CurrentFolder;  // where scratch files of the current folder go (Limdat)
    std::string DataDirectory;  // ends in "/" after normalisation

    std::string FlumoDir, FlumoProg;
    std::string ExcelDir, ExcelProg;
    std::string NotePadDir, NotePadProg;

    // Entries 1 to 21 from [Options] "01" to "21"; the program reads and writes them only
    // through the accessors below.
    std::array<std::string, 31> Options;
    std::array<std::string, 6> Programci;  // entries 1 to 3 from [Programci], unscrambled
    std::string Edition;                   // "ZEY", "Kovu Elektronik" or empty
    int ProgrammerLevel = 0;

    std::string StationDatabasePath;
    std::string WebPageAddress = "https://www.example.org/kovu3/";
    std::array<std::string, 4> RawFileMasks{"", "??M", "??N", "??R"};
    int ListPageSize = 32700;

    // Hand-over from the main menu to the selection window.
    std::string SelectedOperation;
    std::string TargetWindow;

    Calendar calendar;  // holds DateSeparator too
    LanguageTexts texts;

    const std::string& DateSeparator() const { return calendar.DateSeparator; }
    // The folder of the fixed files.
    const std::string& FixedFiles() const {
        return FixedFilesFolder.empty() ? ProgramFolder : FixedFilesFolder;
    }

    // The Options entries by name (the keys and their first-run defaults are in options.h,
    // the rules in options.cpp).
    const std::string& option(const OptionKey& key) const;  // the stored text
    void SetOption(const OptionKey& key, std::string text);
    std::optional<Language> language() const;  // nullopt: empty or an unknown word
    void SetLanguage(Language language);
    int extremesPolicy() const;  // 1, 2 or 3; an entry that reads as anything else is 3
    void SetExtremesPolicy(int policy);
    bool drawExtremes() const;  // every entry but "0" draws the logger's extremes
    void SetDrawExtremes(bool draw);
    WindowsColour colour(ColourRole role) const;  // the first-run default for a bad entry
    void SetColour(ColourRole role, WindowsColour colour);
};

}  // namespace kovu3
