#pragma once
// The [Options] and [Programci] sections of Kovu3.ini, and the one table of the [Options]
// entries the program knows by name.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/program_settings.h"

namespace kovu3 {

// An [Options] entry: its key in Kovu3.ini, its place in ProgramSettings::Options and what
// the first start after an installation writes (empty: nothing).
struct OptionKey {
    std::string_view key;
    int entry;
    std::string_view firstRunDefault;
};

inline constexpr OptionKey kDrawExtremes{"01", 1, "1"};
inline constexpr OptionKey kBackgroundColour{"02", 2, "-2147483643"};
inline constexpr OptionKey kStation1Colour{"03", 3, "16711680"};
inline constexpr OptionKey kScaleColour{"04", 4, "0"};
inline constexpr OptionKey kStation2Colour{"05", 5, "0"};
inline constexpr OptionKey kStation3Colour{"06", 6, "16711680"};
inline constexpr OptionKey kStation4Colour{"07", 7, "33023"};
// Not written at the first start: ReadOptions makes a missing policy "3".
inline constexpr OptionKey kExtremesPolicy{"08", 8, ""};
// Emptied whenever the settings window saves; nothing reads it.
inline constexpr OptionKey kOption9{"09", 9, ""};
// Written at the first start and kept as they are; nothing reads them.
inline constexpr OptionKey kOption11{"11", 11, "3"};
inline constexpr OptionKey kOption12{"12", 12, "False"};
inline constexpr OptionKey kOption13{"13", 13, "True"};
inline constexpr OptionKey kLanguage{"21", 21, LanguageText(Language::Turkish)};

// Every named entry in file order: the first start writes those with a default in this order.
inline constexpr OptionKey kOptionKeys[] = {
    kDrawExtremes,   kBackgroundColour, kStation1Colour, kScaleColour, kStation2Colour,
    kStation3Colour, kStation4Colour,   kExtremesPolicy, kOption9,     kOption11,
    kOption12,       kOption13,         kLanguage,
};

// The colour entries in ColourRole order.
inline constexpr OptionKey kColourKeys[] = {kBackgroundColour, kStation1Colour, kScaleColour,
                                            kStation2Colour,   kStation3Colour, kStation4Colour};

// Loads Options 1 to 21 and the unscrambled Programci 1 to 3, then derives Edition. An
// entry 8 that does not read as 1, 2 or 3 becomes "3".
void ReadOptions(ProgramSettings& settings);

// Writes Options 1 to 21 under keys "01" to "21"; returns an error message, empty on success.
[[nodiscard]] std::string WriteOptions(const ProgramSettings& settings);

// Options 1 to 21 as loaded, each with its key ("01", ...), in file order.
std::vector<std::pair<std::string, std::string>> StoredOptions(const ProgramSettings& settings);

// Writes Programci 1 to 3 scrambled; returns an error message, empty on success.
[[nodiscard]] std::string WriteProgrammerValues(const ProgramSettings& settings);

}  // namespace kovu3
