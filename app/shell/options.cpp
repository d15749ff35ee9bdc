/*
 * Reads and writes the [Options] and [Programci] sections of Kovu3.ini in the program folder, and
 * gives ProgramSettings its typed accessors over the option texts. Options are held as text
 * indexed by entry number, and each is stored under a two-digit key. The accessors parse on every
 * call and fall back to defaults. Each writer loads the whole file, sets only its own keys and
 * saves, so other sections and keys survive. Each returns whatever string ProfileFile::Save
 * returns.
 */
#include "shell/options.h"

#include <cstdio>

#include "shell/ini_values.h"
#include "shell/profile_file.h"
#include "shell/scramble.h"
#include "shell/whole_number.h"

namespace kovu3 {
namespace {

// Options entries run from 1 to 21; index 0 is never read or written here.
constexpr int kLastOption = 21;

// The policies the conversion knows; any other stored policy counts as 3.
bool KnownPolicy(long policy) {
    return policy >= 1 && policy <= 3;
}

// Example: entry 7 gives key "07" and entry 21 gives "21"; two digits and the terminator fit the
// buffer.
std::string KeyOf(int entry) {
    char key[8];
    std::snprintf(key, sizeof key, "%02d", entry);
    return key;
}

std::filesystem::path OptionsFile(const ProgramSettings& settings) {
    return std::filesystem::path(settings.ProgramFolder) / "Kovu3.ini";
}

}  // namespace

void ReadOptions(ProgramSettings& settings) {
    // One load for all 24 values: the file does not change in between.
    ProfileFile profile = ProfileFile::Load(OptionsFile(settings));
    // A missing key reads as empty, and so does a stored "(error)".
    auto read = [&profile](std::string_view section, int entry) {
        std::string value = profile.Get(section, KeyOf(entry)).value_or("");
        return value == "(error)" ? std::string() : value;
    };
    for (int i = 1; i <= kLastOption; ++i) settings.Options[i] = read("Options", i);
    // Programci values are kept scrambled in the file and held unscrambled in memory;
    // WriteProgrammerValues scrambles them again.
    for (int i = 1; i <= 3; ++i) settings.Programci[i] = Unscramble(read("Programci", i));
    // A policy that is not 1, 2 or 3 would leave the conversion without extremes rules.
    if (!KnownPolicy(LeadingNumber(settings.option(kExtremesPolicy))))
        settings.SetOption(kExtremesPolicy, "3");
    // Only "1" and "2" choose an edition; any other value leaves Edition as it was.
    if (settings.Programci[2] == "1")
        settings.Edition = "ZEY";
    else if (settings.Programci[2] == "2")
        settings.Edition = "Kovu Elektronik";
}

std::string WriteOptions(const ProgramSettings& settings) {
    // The file is loaded first so that its other sections and keys are written back unchanged.
    ProfileFile profile = ProfileFile::Load(OptionsFile(settings));
    for (int i = 1; i <= kLastOption; ++i) profile.Set("Options", KeyOf(i), settings.Options[i]);
    return profile.Save(OptionsFile(settings));
}

std::vector<std::pair<std::string, std::string>> StoredOptions(const ProgramSettings& settings) {
    std::vector<std::pair<std::string, std::string>> entries;
    // The pairs come in key order "01" to "21", the same keys WriteOptions writes, and the file is
    // not touched.
    for (int i = 1; i <= kLastOption; ++i) entries.emplace_back(KeyOf(i), settings.Options[i]);
    return entries;
}

std::string WriteProgrammerValues(const ProgramSettings& settings) {
    ProfileFile profile = ProfileFile::Load(OptionsFile(settings));
    for (int i = 1; i <= 3; ++i)
        profile.Set("Programci", KeyOf(i), Scramble(settings.Programci[i]));
    return profile.Save(OptionsFile(settings));
}

const std::string& ProgramSettings::option(const OptionKey& key) const {
    // The key's entry number is the Options index itself, matching the keys "01" to "21".
    return Options[static_cast<size_t>(key.entry)];
}

void ProgramSettings::SetOption(const OptionKey& key, std::string text) {
    Options[static_cast<size_t>(key.entry)] = std::move(text);
}

std::optional<Language> ProgramSettings::language() const {
    return LanguageFromText(option(kLanguage));
}

void ProgramSettings::SetLanguage(Language language) {
    SetOption(kLanguage, std::string(LanguageText(language)));
}

int ProgramSettings::extremesPolicy() const {
    // A stored value outside 1 to 3 reads as 3 here without the option text being rewritten.
    const long policy = LeadingNumber(option(kExtremesPolicy));
    return KnownPolicy(policy) ? static_cast<int>(policy) : 3;
}

void ProgramSettings::SetExtremesPolicy(int policy) {
    SetOption(kExtremesPolicy, std::to_string(policy));
}

bool ProgramSettings::drawExtremes() const {
    // Any text except exactly "0", empty included, means the extremes are drawn.
    return option(kDrawExtremes) != "0";
}

void ProgramSettings::SetDrawExtremes(bool draw) {
    SetOption(kDrawExtremes, draw ? "1" : "0");
}

WindowsColour ProgramSettings::colour(ColourRole role) const {
    const OptionKey& key = kColourKeys[static_cast<size_t>(role)];
    // The value falls back in order: the stored text, then the key's first-run default, then 0 if
    // neither parses.
    return ParseColour(option(key)).value_or(ParseColour(key.firstRunDefault).value_or(0));
}

void ProgramSettings::SetColour(ColourRole role, WindowsColour colour) {
    SetOption(kColourKeys[static_cast<size_t>(role)], ColourText(colour));
}

}  // namespace kovu3
