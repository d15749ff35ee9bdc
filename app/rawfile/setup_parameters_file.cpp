/*
 * Carries out the setup panel's three file jobs. SaveSetupParameters checks the typed level and
 * date against the last decoding's unit factor and parameter count. It then re-reads the file
 * header to confirm that count still holds, and hands seven field edits to ApplyRawFileEdits: the
 * date and time parts as BCD, the level as two three-digit byte fields. PrintSetupParameters
 * decodes each listed file and writes its panel texts under their captions into one CP1254 file.
 * DumpRawFile lists a raw file's bytes under labels and numbers without decoding it.
 */
#include "rawfile/setup_parameters_file.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "rawfile/bcd.h"
#include "rawfile/correction_date.h"
#include "rawfile/raw_decoder.h"
#include "rawfile/raw_format.h"
#include "rawfile/setup_panel.h"
#include "shell/file_io.h"
#include "shell/options.h"
#include "shell/text_codec.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

// A level is split into a low and a high byte field, so the largest storable value is 255 + 255 x
// 256 = 65535 sensor units.
constexpr int kLargestSensorValue = 65535;  // two logger bytes

std::string Say(const ProgramSettings& settings, const std::string& turkish,
                const std::string& english) {
    // No language at all speaks Turkish; an unknown one speaks English.
    return settings.language() == Language::Turkish || settings.option(kLanguage).empty() ? turkish
                                                                                          : english;
}

// A level as the operator types it: digits with an optional "." or "," and decimals.
[[nodiscard]] std::optional<double> ParseLevel(std::string_view text) {
    // Blanks around the text are dropped and one leading '+' is allowed. A '-' falls to the
    // rejecting branch, so no negative level gets through.
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // scale stays 0 until the separator; after it, each digit is weighted by the next power of
    // ten. "12,5" gives 12, then scale 1, then 5 x 0.1, so 12.5.
    double value = 0, scale = 0;
    bool digits = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits = true;
            if (scale == 0)
                value = value * 10 + (c - '0');
            else
                value += (c - '0') * (scale /= 10);
        } else if ((c == '.' || c == ',') && scale == 0) {
            scale = 1;
        } else {
            // Any other character refuses the whole text, as does a second separator, because
            // scale is no longer 0: "1.2.3" gives nullopt.
            return std::nullopt;
        }
        // The running value is capped at a billion, so a long digit string is refused before it
        // grows without bound.
        if (value > 1e9) return std::nullopt;
    }
    // A text of blanks or of a lone separator has no digits and gives nullopt, not 0.
    return digits ? std::optional<double>(value) : std::nullopt;
}

// The printout's lines after the file name: a label, sometimes " :", then a panel box.
struct PrintedBox {
    // Index into the language's Captions array for the line's label.
    int caption;
    const char* between;
    // Index into the SetupPanelTexts built from the file's decoding; the rows do not follow box
    // order, so each names its box.
    int box;
};
constexpr PrintedBox kPrintedBoxes[] = {
    {88, "", 0},   {89, "", 1},   {90, "", 2},   {91, "", 17},  {92, "", 3},   {93, "", 4},
    {95, "", 6},   {74, " :", 8}, {98, "", 9},   {100, "", 11}, {101, "", 12}, {102, "", 13},
    {103, "", 14}, {104, "", 15}, {36, " :", 5}, {37, " :", 7},
};

// Writes a byte value as three zero-padded digits: 244 becomes "244", 1 becomes "001".
std::string ThreeDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", value);
    return text;
}

}  // namespace

// Each check returns at its first failure with outcome.edit left as constructed, so a refused save
// never reaches ApplyRawFileEdits.
SetupSaveOutcome SaveSetupParameters(std::string_view fileName, std::string_view levelText,
                                     std::string_view dateTimeText,
                                     const SetupParameters& lastDecoding,
                                     const ProgramSettings& settings) {
    SetupSaveOutcome outcome;
    const std::string name(fileName);
    auto refuse = [&](const std::string& turkish, const std::string& english) {
        outcome.message = name + ": " + Say(settings, turkish, english);
        return outcome;
    };
    // LayoutOf gives the parameter positions for the decoded parameter count; a count it does not
    // know leaves nowhere to write.
    const raw::BlockLayout* layout = raw::LayoutOf(lastDecoding.ParameterCount);
    if (layout == nullptr)
        return refuse(
            "Parametre sayısı 161, 163, 164 veya 166 değil; setup değerleri kaydedilmedi.",
            "The parameter count is not 161, 163, 164 or 166; nothing was saved.");
    // A zero factor would make the division below meaningless, so it is refused before the level
    // is parsed.
    if (lastDecoding.UnitFactor == 0)
        return refuse(
            "Ölçüm birimi tanınmıyor (birim dönüşüm faktörü 0); setup değerleri kaydedilmedi.",
            "Unknown unit (conversion factor 0); the setup parameters were not saved.");

    auto level = ParseLevel(levelText);
    // The level in cm becomes whole sensor units: 250 cm with a factor of 0.5 gives 500. The -1 of
    // a failed parse is never used, because the check below refuses it through !level.
    const double units = level ? std::round(*level / lastDecoding.UnitFactor) : -1;
    if (!level || units > kLargestSensorValue)
        return refuse("Setup seviyesi 0 ile " +
                          PanelNumber(kLargestSensorValue * lastDecoding.UnitFactor) +
                          " cm arasında bir sayı olmalı: \"" + std::string(levelText) + "\"",
                      "The setup level must be a number from 0 to " +
                          PanelNumber(kLargestSensorValue * lastDecoding.UnitFactor) + " cm: \"" +
                          std::string(levelText) + "\"");
    auto when = ParseCorrectionDate(dateTimeText);
    if (!when || !when->hasTime || when->minuteOfDay >= raw::kMinutesPerDay)
        return refuse("Setup tarihi/zamanı gg/aa/yyyy ss:dd biçiminde gerçek bir tarih olmalı: \"" +
                          std::string(dateTimeText) + "\"",
                      "The setup date/time must be a real date as dd/mm/yyyy hh:mm: \"" +
                          std::string(dateTimeText) + "\"");
    const int year = when->date.year;
    // Years 1901 to 1999 get their own message; every other year goes to LoggerYearOf, whose
    // negative result marks a year it cannot store.
    if (year > 1900 && year < 2000)
        return refuse(
            "2000 yılından önceki setup tarihi cihaz biçiminde saklanamaz: " + std::to_string(year),
            "A setup date before 2000 cannot be stored in the logger's format: " +
                std::to_string(year));
    const int storedYear = LoggerYearOf(year);
    if (storedYear < 0)
        return refuse("Bu yıl cihaz biçiminde saklanamaz: " + std::to_string(year),
                      "This year cannot be stored in the logger's format: " + std::to_string(year));

    // The file may have been replaced since it was shown.
    auto path = FindIgnoringCase(settings.DataDirectory, fileName);
    // The header is read again from disk, and its parameter count is compared with the decoded
    // one, so the edits are only placed by a layout that still matches the file.
    auto header = path ? ReadWholeFile(*path) : std::nullopt;
    if (!header || header->size() < raw::kHeaderLength ||
        FieldValue(std::string_view(*header).substr(raw::kParameterCountOffset, 3)) !=
            lastDecoding.ParameterCount)
        return refuse("Dosya gösterildiğinden beri değişmiş ya da okunamıyor; tekrar seçiniz.",
                      "The file changed since it was shown or cannot be read; select it again.");

    // units is rounded, non-negative and at most 65535 here, so the cast loses nothing.
    const int sensorUnits = static_cast<int>(units);
    auto field = [](int parameter, std::string bytes) {
        return RawFileEdit{raw::ParameterOffset(parameter), std::move(bytes)};
    };
    // For 500 units the low field gets 500 % 256 = 244 and the high field 500 / 256 = 1.
    const std::vector<RawFileEdit> edits{
        field(layout->setupYear, EncodeBcd(storedYear)),
        field(layout->setupMonth, EncodeBcd(when->date.month)),
        field(layout->setupDay, EncodeBcd(when->date.day)),
        field(layout->setupHour, EncodeBcd(when->minuteOfDay / 60)),
        field(layout->setupMinute, EncodeBcd(when->minuteOfDay % 60)),
        field(layout->levelLow, ThreeDigits(sensorUnits % 256)),
        field(layout->levelHigh, ThreeDigits(sensorUnits / 256)),
    };
    outcome.edit =
        ApplyRawFileEdits(settings.DataDirectory, fileName, edits, settings.DateSeparator());
    // An empty edit error leaves the message empty, and that is how a caller tells the save
    // succeeded.
    outcome.message = outcome.edit.error;
    return outcome;
}

// Every listed file is decoded afresh and printed; its decoding result is not checked here.
PrintOutcome PrintSetupParameters(const std::vector<std::string>& fileNames,
                                  const ProgramSettings& settings) {
    const std::array<std::string, 151>& caption = settings.texts.Captions;
    std::vector<std::string> lines;
    std::string stationKey;
    for (const std::string& name : fileNames) {
        RawFileResult result = ReadRawFile(name, settings);
        // The first non-empty station key names the output file; later files do not change it.
        if (stationKey.empty()) stationKey = result.setup.StationKey;
        SetupPanelTexts box = MakeSetupPanelTexts(result, settings.texts);
        // Each file's block is its name line, one line per kPrintedBoxes row, a closing caption
        // and a dashed separator.
        lines.push_back(caption[87] + name);
        for (const PrintedBox& row : kPrintedBoxes)
            lines.push_back(caption[row.caption] + row.between + box[row.box]);
        lines.push_back(caption[105]);
        lines.push_back(" -----------------------------------------------");
    }
    PrintOutcome outcome;
    outcome.output = fs::path(settings.DataDirectory) / (stationKey + "_setupPar.txt");
    outcome.error = WriteFileReplacing(outcome.output, ToCp1254Lines(lines));
    return outcome;
}

// Works on the raw bytes only, so the file needs to be readable but not decodable.
PrintOutcome DumpRawFile(std::string_view fileName, const ProgramSettings& settings) {
    PrintOutcome outcome;
    outcome.output = fs::path(settings.DataDirectory) / ("#" + std::string(fileName) + ".txt");
    auto path = FindIgnoringCase(settings.DataDirectory, fileName);
    auto bytes = path ? ReadWholeFile(*path) : std::nullopt;
    if (!bytes) {
        outcome.error = "Cannot read " + (fs::path(settings.DataDirectory) / fileName).string();
        return outcome;
    }
    std::string_view rest = *bytes;
    // take removes up to count bytes from the front. Near the end it returns a shorter piece, so a
    // truncated file lists a short last field.
    auto take = [&rest](size_t count) {
        std::string_view piece = rest.substr(0, count);
        rest.remove_prefix(piece.size());
        return piece;
    };
    // Nine header fields of 4 + 8 x 3 = 28 bytes, in file order; the third holds the parameter
    // count that places the separator.
    static constexpr std::pair<const char*, size_t> kHeaderFields[] = {
        {"Version No.         : ", 4}, {"Blok No.            : ", 3}, {"Setup Param. Bytes  : ", 3},
        {"Ölçüm Birimi        :", 3},  {"İlk Verinin Saati   :", 3},  {"İlk Verinin Dakikası: ", 3},
        {"İlk Verinin Günü    : ", 3}, {"İlk Verinin Ayı     : ", 3}, {"İlk Verinin Yılı    : ", 3},
    };
    // Labels are UTF-8 here; the file's own characters go out as they are.
    std::string out;
    // Each 3-byte field becomes about 27 output characters: 17 blanks, three digits, ": ", the
    // field and CR LF. The 512 covers the header lines.
    out.reserve(bytes->size() / 3 * 27 + 512);
    int parameterCount = 0;
    for (const auto& [label, count] : kHeaderFields) {
        std::string_view value = take(count);
        if (std::string_view(label).starts_with("Setup Param.")) parameterCount = FieldValue(value);
        out += Utf8ToCp1254(label);
        out += value;
        out += "\r\n";
    }
    char number[32];
    // Fields are numbered from 001 while bytes remain; %03d widens past 999, and the count stops
    // at 999999.
    for (int i = 1; i <= 999999 && !rest.empty(); ++i) {
        std::snprintf(number, sizeof number, "%17s%03d: ", "", i);
        out += number;
        out += take(raw::kFieldLength);
        out += "\r\n";
        // The separator follows the field whose number equals the header's parameter count; a
        // count of 0 writes none.
        if (i == parameterCount) out += " ----------------------------------\r\n";
    }
    outcome.error = WriteFileReplacing(outcome.output, out);
    return outcome;
}

}  // namespace kovu3
