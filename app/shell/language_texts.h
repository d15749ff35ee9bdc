#pragma once
// The program's own texts in its three interface languages: the numbered caption and
// message tables every window takes its texts from, and the language's words and file
// names. Farsi uses the English texts with its own template and logo. No text is read
// from a file.

#include <array>
#include <optional>
#include <string>

#include "shell/language.h"

namespace kovu3 {

struct LanguageTexts {
    std::optional<Language> language;       // none until a language is applied
    std::array<std::string, 151> Captions;  // entries 1 to 120 are filled
    std::array<std::string, 8> Messages;    // entries 1 to 7 are filled
    std::string LevelTableTemplate;
    std::string LevelDischargeTemplate;  // empty in Farsi: there is no such template
    std::string LogoFile;
    std::string WordDaily, WordMonthly, WordAll;
    std::string WordYes, WordNo;
    std::string WordConvert;
    std::string WordDataControl;
    std::string WordAdd;
    std::string WordConverted;
    std::string WordAttention;
};

// Rewrites all texts for the language.
void ApplyLanguage(LanguageTexts& texts, Language language);

// A caption of the table, or the design text while no language is applied.
std::string CaptionOr(const LanguageTexts& texts, int entry, const char* design);

}  // namespace kovu3
