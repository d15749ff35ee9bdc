/*
 * Moves the settings window's values to and from ProgramSettings through its named-option
 * accessors. It also maps stored texts to the option buttons the windows show.
 */
#include "shell/settings_values.h"

#include <cctype>

#include "shell/file_io.h"
#include "shell/options.h"

namespace kovu3 {
namespace {

// IsProgrammerPassword compares the upper-cased entry against this text, so the text must stay in
// capitals.
constexpr std::string_view kProgrammerPassword = "80613LKPZN";

}  // namespace

// Index i describes policy i+1, the button that PolicyButton gives for that text.
const std::array<std::string_view, 3> kPolicyTexts = {
    "Cihazın kaydettiği anlık extremler aynen alınacak.",
    "Cihazın kaydettiği anlık extremler dikkate alınmayacak. Extremler; belirlenmiş zaman "
    "aralıkları için cihaz tarafından kaydetmiş olduğu seviye değerlerinin içerisinden seçilecek",
    "Extremler, cihazın kaydettiği  anlık extrem ve belirli aralıklardaki seviye değerlerinin  "
    "kombinasyonundan seçilecek.",
};

GeneralSettingsValues SettingsFromOptions(const ProgramSettings& settings) {
    GeneralSettingsValues values;
    values.drawExtremes = settings.drawExtremes();
    for (size_t i = 0; i < values.colours.size(); ++i)
        values.colours[i] = settings.colour(static_cast<ColourRole>(i));
    // This is the raw text rather than extremesPolicy(), so the field shows exactly what is
    // stored, even a bad entry.
    values.policyText = settings.option(kExtremesPolicy);
    return values;
}

void StoreSettings(const GeneralSettingsValues& values, ProgramSettings& settings) {
    settings.SetDrawExtremes(values.drawExtremes);
    for (size_t i = 0; i < values.colours.size(); ++i)
        settings.SetColour(static_cast<ColourRole>(i), values.colours[i]);
    settings.SetOption(kExtremesPolicy, values.policyText);
    settings.SetOption(kOption9, "");
}

std::optional<int> PolicyButton(std::string_view policyText) {
    policyText = TrimBlanks(policyText);
    if (policyText.size() != 1 || policyText[0] < '1' || policyText[0] > '3') return std::nullopt;
    // " 2 " gives button 1; "12", "0" or "" give nullopt.
    return policyText[0] - '1';
}

std::string SettingsWarningText() {
    return "DİKKKAT !!! BU SEÇENEKLERDE YAPACAĞINIZ DEĞİŞİKLİKLER "
           "SADECE BUNDAN SONRA DÖNÜŞTÜRECEĞİNİZ İSTASYONLAR İÇİN "
           "GEÇERLİ OLACAKTIR.\r\n"
           "DAHA ÖNCEDEN DÖNÜŞTÜRMÜŞ OLDUĞUNUZ İSTASYONLAR İÇİN "
           "DÖNÜŞÜM İŞLEMLERİNİ TEKRARLAMANIZ GEREKMEKTEDİR.";
}

std::optional<int> EditionButton(std::string_view editionCode) {
    // An exact match with no trimming, so " 1" gives nullopt.
    if (editionCode == "1") return 0;
    if (editionCode == "2") return 1;
    return std::nullopt;
}

bool IsProgrammerPassword(std::string_view entry) {
    std::string capitals(entry);
    for (char& c : capitals) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return capitals == kProgrammerPassword;
}

std::string ProgrammerConvertValue(std::string_view stored, bool checkedNow) {
    const bool shownChecked = stored == "1";
    // Example: a stored "x" shows unchecked; left unchecked it stays "x", and checked it becomes
    // "1".
    if (checkedNow == shownChecked) return std::string(stored);
    return checkedNow ? "1" : "0";
}

}  // namespace kovu3
