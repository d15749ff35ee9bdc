/*
 * Holds the main menu as constant tables and answers lookups on them by control name. kItems gives
 * each item's order, kind, three captions and hide flag. MenuCaption picks one caption column by
 * language, with Farsi reading the English column, and MenuVisible applies the hide flag.
 * kLanguageEntries links the three language items to their languages in both directions, and
 * kWorkCommands links each work item to the window it opens after the selection window. Each
 * lookup is a linear find over a small array: the first match wins, and an unknown name gives
 * nullptr, nullopt or an empty view.
 */
#include "shell/menu_texts.h"

#include <algorithm>

namespace kovu3 {
namespace {

using enum MenuKind;

// Captions as the menu shows them; the doubled blanks belong to the texts. Where the design
// caption equals the Turkish one, it is written again so the table reads column by column.
constexpr MenuItemText kItems[] = {
    {"Mnu1", TopLevel, "İLETİŞİM / DA&TA", "&COMMUNICATION / DATA", "&İLETİŞİM  / DATA"},
    {"MnuRS232", Command, "İLETİŞİM", "COMMUNICATION", "İLETİŞİM"},
    {"gev1", Separator, "", "", ""},
    {"MnuKontrol", Command, "DATA K&ONTROL VE BİRLEŞTİRME", "&CONTROL / MERGE DATA",
     "DATA &BİRLEŞTİRME / KONTROL"},
    {"q2", Separator, "", "", ""},
    {"MnuExit", Command, "ÇI&KIŞ", "E&XIT", "ÇI&KIŞ"},

    {"Mnu2", TopLevel, "TABLOLAR VE &GRAFİK", "&TABLES AND GRAPHIC", "&TABLO / GRAFİK"},
    {"MnuExcel1", Command, "EXCEL  FORMATINDA  &SEVİYE  TABLOSU  OLUŞTUR",
     "WATER &LEVEL TABLE IN EXCEL FORMAT", "EXCEL  FORMATINDA  &SEVİYE  TABLOSU  OLUŞTUR"},
    {"MnuExcel2", Command, "EXCEL  FORMATINDA  SEVİYE-&DEBİ  TABLOSU  OLUŞTUR",
     "WATER LEVEL AND &DISCARGE TABLE IN EXCEL FORMAT",
     "EXCEL  FORMATINDA  SEVİYE-&DEBİ   TABLOSU  OLUŞTUR", true},
    {"MnuExcAc", Command, "&EXCEL DOSYASINI AÇMAK", "&OPEN EXCEL FILES", "EXCEL  DOSYALARINI  &AÇ"},
    {"Q9", Separator, "", "", ""},
    {"MnuGraf", Command, "&GRAFİK", "&GRAPHIC", "&GRAFİK  ÇİZİMİ"},

    {"Mnu3", TopLevel, "&DİĞER", "&OTHERS", "&DİĞER"},
    {"MnuFlumo", Command, "SEVİYELERİ  &FLUMO'YA  AKTAR", "SEVİYELERİ  &FLUMO'YA  AKTAR",
     "SEVİYELERİ  &FLUMO'YA  AKTAR", true},
    {"MnuFlumoRun", Command, "FLUMO &PROGRAMINI ÇALIŞTIR", "FLUMO &PROGRAMINI ÇALIŞTIR",
     "FLUMO PROGRAMINI ÇALIŞTIR", true},
    {"MnuAra1", Separator, "", "", "", true},
    {"MnuIstAdiGir", Command, "İSTASYON İSİ&MLERİNİN GİRİŞİ", "&INPUT STATION NAMES",
     "İSTASYON  İSİMLERİNİN  &GİRİŞİ"},
    {"MnuGenelSetup", Command, "&SEÇENEKLER", "&OPTIONS", "&SEÇENEKLER"},
    {"Q10", Separator, "", "", ""},
    {"MnuWeb", Command, "&WEB SAYFASI", "CONNECT WEB &PAGE", "&WEB  SAYFASINA  BAĞLAN"},
    {"MnuLogo", Command, "&LOGO VE ADRES", "&LOGO AND ADDRESS", "PROGRAM  &LOGOSU"},
    {"qw", Separator, "", "", ""},
    {"MnuHelp", Command, "&KOVU3 YARDIM MENÜSÜ", "HELP-&KOVU3", "&KOVU3-YARDIM"},
    {"MnuHelpiletisim", Command, "İLETİŞİM PROGRAMI YARDIM MENÜSÜ", "HELP-COMMUNICATION",
     "İLETİŞİM PROGRAMI"},
    {"MnuHelpRamKart", Command, "FLASH CARD KULLANIMI YARDIM MENÜSÜ", "FLASH CARD USER GUIDE",
     "FLASH-CARD KULLANIMI"},

    {"Mnu4", TopLevel, "Dİ&L / LANGUAGE", "&LANGUAGE / DİL", "LANGUAGE"},
    {"Mnutrk", Command, "TÜRKÇE", "TÜRKÇE", "TÜRKÇE"},
    {"MnuIng", Command, "ENGLISH", "ENGLISH", "ENGLISH"},
    {"MnuFars", Command, "FARSI", "FARSI", "FARSI"},
};

// Links a work item's control name to the name of the window it hands over to.
struct WorkCommand {
    std::string_view name;
    std::string_view target;
};

// The export to Flumo runs inside the selection window; the logo window stands as its target.
constexpr WorkCommand kWorkCommands[] = {
    {"MnuKontrol", "FormSec"}, {"MnuExcel1", "Form1"},  {"MnuExcel2", "Form1b"},
    {"MnuGraf", "FormGraf"},   {"MnuFlumo", "FrmLogo"},
};

// One row per language item, read by name in LanguageOfEntry and by language in
// CheckedLanguageEntry.
struct LanguageEntry {
    std::string_view name;
    Language language;
};

// Each language appears once, so at most one entry can carry the check mark.
constexpr LanguageEntry kLanguageEntries[] = {
    {"Mnutrk", Language::Turkish}, {"MnuIng", Language::English}, {"MnuFars", Language::Farsi}};

// With no language set this is false, so design captions show and no item is hidden.
bool SpeaksEnglish(std::optional<Language> language) {
    return language == Language::English || language == Language::Farsi;
}

// Byte length of the first `count` UTF-8 characters of `text`.
size_t Utf8Prefix(std::string_view text, size_t count) {
    // Each step passes one lead byte and then every following continuation byte (bit pattern
    // 10xxxxxx), so multi-byte characters are never split. Example: "ÇIK" is C3 87 49 4B, and a
    // count of 2 gives 3. If count exceeds the characters present, the result is the text's size.
    size_t i = 0;
    for (size_t seen = 0; i < text.size() && seen < count; ++seen) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

}  // namespace

std::span<const MenuItemText> MainMenuItems() {
    // The span views a static array, so it stays valid for the whole run.
    return kItems;
}

const MenuItemText* FindMenuItem(std::string_view name) {
    // The projection compares each item's name, so equal names match whatever their other fields
    // hold.
    auto it = std::ranges::find(kItems, name, &MenuItemText::name);
    return it == std::end(kItems) ? nullptr : &*it;
}

std::string MenuCaption(const MenuItemText& item, std::optional<Language> language) {
    // Turkish takes the Turkish column, English and Farsi take the English one, and any other
    // case, including no language, takes the design column.
    std::string caption(language == Language::Turkish ? item.turkish
                        : SpeaksEnglish(language)     ? item.english
                                                      : item.design);
    // Example: the top-level "&DİĞER" comes back as "&DİĞER" followed by 15 blanks; commands and
    // separators get no padding.
    if (item.kind == TopLevel) caption += kTopLevelPadding;
    return caption;
}

bool MenuVisible(const MenuItemText& item, std::optional<Language> language) {
    // Example: MnuFlumo, MnuFlumoRun, MnuAra1 and MnuExcel2 are flagged, so English and Farsi hide
    // them while Turkish and the design view show them.
    return !(item.hiddenInEnglish && SpeaksEnglish(language));
}

std::string_view CheckedLanguageEntry(std::optional<Language> language) {
    // Without a language no entry is checked, and the empty view says so.
    if (!language) return {};
    auto it = std::ranges::find(kLanguageEntries, *language, &LanguageEntry::language);
    return it == std::end(kLanguageEntries) ? std::string_view() : it->name;
}

std::optional<Language> LanguageOfEntry(std::string_view name) {
    auto it = std::ranges::find(kLanguageEntries, name, &LanguageEntry::name);
    if (it == std::end(kLanguageEntries)) return std::nullopt;
    return it->language;
}

std::optional<std::string_view> WorkCommandTarget(std::string_view name) {
    auto it = std::ranges::find(kWorkCommands, name, &WorkCommand::name);
    if (it == std::end(kWorkCommands)) return std::nullopt;
    return it->target;
}

std::string TitleWithoutAccessKey(std::string_view caption) {
    size_t amp = caption.find('&');
    if (amp == std::string_view::npos) return std::string(caption);
    std::string_view rest = caption.substr(amp + 1);
    // Only the first "&" is removed; any later one stays. Example: "DATA K&ONTROL VE BİRLEŞTİRME"
    // gives "DATA KONTROL VE BİRLEŞTİRME". The 200 counts UTF-8 characters, not bytes, so a letter
    // like İ is never cut in half.
    return std::string(caption.substr(0, amp)) + std::string(rest.substr(0, Utf8Prefix(rest, 200)));
}

}  // namespace kovu3
