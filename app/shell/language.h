#pragma once
// The three interface languages and the one place that knows the words Kovu3.ini stores for
// them ([Options] 21). Everything else passes the enum; a stored word that is empty or none
// of the three has no language, and each caller says what that means for it.

#include <optional>
#include <string_view>

namespace kovu3 {

enum class Language { Turkish, English, Farsi };

inline constexpr Language kLanguages[] = {Language::Turkish, Language::English, Language::Farsi};

// The stored word: "TURKCE", "ENGLISH" or "FARSCA".
constexpr std::string_view LanguageText(Language language) {
    switch (language) {
        case Language::Turkish:
            return "TURKCE";
        case Language::English:
            return "ENGLISH";
        case Language::Farsi:
            return "FARSCA";
    }
    return {};
}

// The language of a stored word, matched exactly (letter case and blanks count); nullopt
// for an empty word or any other.
constexpr std::optional<Language> LanguageFromText(std::string_view text) {
    for (Language language : kLanguages)
        if (LanguageText(language) == text) return language;
    return std::nullopt;
}

}  // namespace kovu3
