/*
 * Maps a work command's menu caption to the purpose the selection window opens for, by comparing
 * it with five menu items' captions in the given language. It also tells whether a water year
 * belongs to the other calendar than the interface's.
 */
#include "processing/selection_purpose.h"

#include "shell/menu_texts.h"

namespace kovu3 {

SelectionPurpose PurposeOfOperation(std::string_view caption, std::optional<Language> language) {
    struct Entry {
        std::string_view item;
        SelectionPurpose purpose;
    };
    static constexpr Entry kEntries[] = {
        {"MnuKontrol", SelectionPurpose::ControlAndMerge},
        {"MnuExcel1", SelectionPurpose::LevelTable},
        {"MnuExcel2", SelectionPurpose::LevelDischargeTable},
        {"MnuGraf", SelectionPurpose::Graph},
        {"MnuFlumo", SelectionPurpose::Export},
    };
    // Entries are tried in table order, and the first caption that matches wins; an item
    // FindMenuItem does not find is skipped.
    for (const Entry& entry : kEntries) {
        const MenuItemText* item = FindMenuItem(entry.item);
        if (item && MenuCaption(*item, language) == caption) return entry.purpose;
    }
    return SelectionPurpose::ControlAndMerge;
}

bool CalendarMismatch(std::optional<Language> language, int waterYear) {
    // With Farsi, 2023 is above 1900 and mismatches; with English or no language, 1402 is below
    // 1900 and mismatches. 1900 itself mismatches neither.
    return language == Language::Farsi ? waterYear > 1900 : waterYear < 1900;
}

}  // namespace kovu3
