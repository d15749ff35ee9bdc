// Decoder steps for the header and the setup-parameter block: version, counts, unit, the
// header's first-data time, the block of the file's layout and the station identifier.

#include <cstdio>

#include "rawfile/bcd.h"
#include "rawfile/correction_date.h"
#include "rawfile/raw_decoding.h"
#include "rawfile/raw_problems.h"
#include "shell/calendar.h"
#include "shell/text_codec.h"

namespace kovu3::detail {
namespace {

// Only ASCII a to z are raised; every other byte, CP1254 letters included, stays as it is. This is
// why the version test below accepts "ver4" as well as "VER4".
std::string Uppercase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// The date parts are joined by the given separator, followed by a blank and hh:mm. For example,
// 2023, 5, 7, 9, 3 with "/" gives "2023/05/07 09:03".
std::string Stamp(int year, int month, int day, int hour, int minute, const std::string& sep) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d%s%02d%s%02d %02d:%02d", year, sep.c_str(), month,
                  sep.c_str(), day, hour, minute);
    return text;
}

// Centimetres of a stored setup level, exact to the tenth the unit allows.
double SetupLevelOf(int units, int unitCode) {
    // Code 1 stores whole centimetres, code 2 tenths and code 3 steps of two tenths. So 617 units
    // give 617, 61.7 or 123.4, and any other code gives 0. The product units * 2 stays an int
    // before the division by 10.0.
    switch (unitCode) {
        case 1:
            return units;
        case 2:
            return units / 10.0;
        case 3:
            return units * 2 / 10.0;
        default:
            return 0;
    }
}

}  // namespace

// This passes the parameter's stored value through DecodeBcdValue. The setup date, time, stamp and
// logger-type fields go through this path, while counts, station numbers and levels use Parameter
// directly.
int Decoding::Bcd(int parameter) {
    return DecodeBcdValue(Parameter(parameter));
}

std::string Decoding::ShownDate(int day, int month, int year) const {
    // A date is converted only when the Persian calendar is active, the year is above 1900 and the
    // date is real. An impossible date such as 31/2, or one with zero fields, is shown as stored.
    std::string date = FormatDate(DateParts{day, month, year}, Sep());
    // Dates the logger kept in Gregorian years are shown in the active calendar.
    if (Persian() && year > 1900 && IsRealDate(DateParts{day, month, year}))
        return GregorianToPersian(date, Sep()).text;
    return date;
}

void Decoding::SetSetupDate(const std::string& date) {
    SetupParameters& setup = result_.setup;
    setup.SetupDate = date;
    // The text is always replaced. The numeric day, month and year change only when ParseDate
    // accepts the text; otherwise they keep their earlier values.
    if (auto parts = ParseDate(date)) {
        setup.SetupDay = parts->day;
        setup.SetupMonth = parts->month;
        setup.SetupYear = parts->year;
    }
}

bool Decoding::DecodeHeaderAndBlock() {
    SetupParameters& setup = result_.setup;
    const size_t length = image_.size();

    // Version.
    if (length < raw::kVersionLength) {
        // The first length test only covers the version marker, so a file too short even for the
        // marker is reported as too short rather than as a wrong version.
        SetError(problem::kHeaderTooShort, true, Detail(std::to_string(length) + " karakter"));
        return false;
    }
    std::string_view marker = image_.substr(raw::kVersionOffset, raw::kVersionLength);
    setup.VersionMarker = Cp1254ToUtf8(marker);
    if (Uppercase(marker) != "VER4") {
        SetError(problem::kVersion, true, Detail("bayt 0: \"" + setup.VersionMarker + "\""));
        return false;
    }
    if (length < raw::kHeaderLength) {
        SetError(problem::kHeaderTooShort, true, Detail(std::to_string(length) + " karakter"));
        return false;
    }

    // Header fields, plain decimal.
    setup.BlockCount = Field(raw::kBlockCountOffset);
    setup.ParameterCount = Field(raw::kParameterCountOffset);
    // headerRead is set only once the full header length has been checked. The setup panel relies
    // on it to show the parameter and block counts.
    result_.headerRead = true;
    setup.DataStart = raw::DataStartFor(setup.ParameterCount);
    // A nonzero block count makes the file a block file. Otherwise the kind keeps the value it
    // already has.
    if (setup.BlockCount > 0) setup.RecordKind = RecordKind::Blok;
    setup.UnitCode = UnitCodeOf(image_.substr(raw::kUnitCodeOffset, raw::kFieldLength));
    setup.UnitText = UnitTextOf(setup.UnitCode);
    setup.UnitFactor = UnitFactorOf(setup.UnitCode);
    setup.HeaderFirstHour = Field(raw::kFirstHourOffset);
    setup.HeaderFirstMinute = Field(raw::kFirstMinuteOffset);
    const int day = Field(raw::kFirstDayOffset);
    const int month = Field(raw::kFirstMonthOffset);
    const int year = YearFromLogger(Field(raw::kFirstYearOffset));

    // Block and ring files take their first record from the header.
    if (setup.RecordKind != RecordKind::Normal) {
        // The product catches any zero field before IsRealDate is asked. A block or ring file
        // without a real header date stops here, because its first record comes from that date.
        if (day * month * year == 0 || !IsRealDate(DateParts{day, month, year})) {
            return StopFirstRecordUnknown("bayt 19: başlık tarihi " + std::to_string(day) + "." +
                                          std::to_string(month) + "." + std::to_string(year));
        }
        // Kept for PlaceFirstRecord, which places the first record of block and ring files from
        // this minute.
        headerMinuteOfDay_ = setup.HeaderFirstHour * 60 + setup.HeaderFirstMinute;
        setup.HeaderFirstDate = ShownDate(day, month, year);
    }

    // Size and parameter count.
    if ((length - raw::kHeaderLength) / raw::kFieldLength ==
        static_cast<size_t>(setup.ParameterCount)) {
        SetError(problem::kOnlySetup, true, Detail(std::to_string(length) + " karakter"));
    }
    setup.FormatFamily = raw::FormatFamilyOf(setup.ParameterCount);
    const raw::BlockLayout* layout = raw::LayoutOf(setup.ParameterCount);
    // With no known layout the block fields cannot be located, so the count is reported to both
    // problem lists and decoding stops.
    if (layout == nullptr) {
        const std::string read = Detail("bayt 7: " + std::to_string(setup.ParameterCount));
        Programmer(problem::kParameterCountProgrammer, read);
        Important(problem::kParameterCountImportant, read);
        SetError(problem::kParameterCount, false);
        return false;
    }
    // A family-2 file is reported as a stopped logger but is still decoded.
    if (setup.FormatFamily == 2) Important(problem::kStoppedLogger);
    // A file that ends before the data area stops here, before any block field is read.
    if (length < setup.DataStart) {
        SetError(problem::kBlockTooShort, true,
                 Detail(std::to_string(length) + " karakter, " + std::to_string(setup.DataStart) +
                        " gerekli"));
        return false;
    }

    // Setup-parameter block of the file's layout.
    setup.RegionCode = Cp1254ToUtf8(image_.substr(raw::ParameterOffset(layout->regionCode), 3));
    setup.StationPrefix = Parameter(layout->stationPrefix);
    // Both 16-bit values are built as low + 256 * high. For example, low 57 and high 48 give
    // station 12345.
    setup.StationNumber = Parameter(layout->stationLow) + 256 * Parameter(layout->stationHigh);
    setup.SetupLevelUnits = Parameter(layout->levelLow) + 256 * Parameter(layout->levelHigh);
    setup.SetupLevel = SetupLevelOf(setup.SetupLevelUnits, setup.UnitCode);
    setup.SetupYear = YearFromLogger(Bcd(layout->setupYear));
    setup.SetupMonth = Bcd(layout->setupMonth);
    setup.SetupDay = Bcd(layout->setupDay);
    setup.SetupHour = Bcd(layout->setupHour);
    setup.SetupMinute = Bcd(layout->setupMinute);
    // The date goes through ShownDate, so in the Persian calendar SetSetupDate overwrites the BCD
    // day, month and year with the parsed Persian parts.
    SetSetupDate(ShownDate(setup.SetupDay, setup.SetupMonth, setup.SetupYear));
    setup.SampleCount = Parameter(layout->sampleCount);
    setup.SampleInterval = Parameter(layout->sampleInterval);
    // ComputeTimeBase later rejects a product that is not positive or that does not divide a day.
    setup.RecordInterval = setup.SampleCount * setup.SampleInterval;

    const LanguageTexts& texts = settings_.texts;
    // Family 1 shows "No"; any other family shows "Yes".
    setup.BatteryChanged = setup.FormatFamily == 1 ? texts.WordNo : texts.WordYes;
    const int typeParameter = raw::LoggerTypeParameter(setup.ParameterCount);
    // A layout without a type parameter gives type 0.
    const int type = typeParameter ? Bcd(typeParameter) : 0;
    setup.LoggerType = type == raw::kTypePressureSensor ? texts.Captions[97]
                       : type == raw::kTypeAquifer      ? texts.Captions[26]
                                                        : texts.Captions[96];

    // Last-record stamps are day first. Ring stamps are year first and are read only when the
    // layout has them.
    DecodeStamps(layout->lastRecordStamps, false, setup.LastRecordStamps);
    if (layout->ringStamps) DecodeStamps(layout->ringStamps, true, setup.RingStamps);
    DecodeDataEnd(*layout);
    // CheckStationInName always returns true, so a station missing from the file name is reported
    // but never stops the decoding.
    return CheckStationInName();
}

void Decoding::DecodeStamps(int firstParameter, bool yearFirst, std::vector<std::string>& list) {
    // Entries are walked from the last down to the first, so the list starts with the highest
    // entry. A slot whose first field equals kEmptySlot adds nothing.
    for (int entry = raw::kStampEntries; entry >= 1; --entry) {
        const int base = firstParameter + raw::kStampFields * (entry - 1);
        if (Parameter(base) == raw::kEmptySlot) continue;
        // The month is always the second field. Fields 4 and 5 give hour and minute, and field 3
        // of each entry is not read.
        const int first = Bcd(base), second = Bcd(base + 1), third = Bcd(base + 2);
        const int year = YearFromLogger(yearFirst ? first : third);
        const int day = yearFirst ? third : first;
        list.push_back(Stamp(year, second, day, Bcd(base + 4), Bcd(base + 5), Sep()));
    }
}

void Decoding::DecodeDataEnd(const raw::BlockLayout& layout) {
    SetupParameters& setup = result_.setup;
    setup.DataEnd = image_.size();
    // DataEnd stays at the file size unless the file is family 2, whose block holds a pointer to
    // the end of the data.
    if (setup.FormatFamily != 2) return;
    const size_t page = static_cast<size_t>(Parameter(layout.pointerPage) & 14) / 2;
    const size_t middle = static_cast<size_t>(Parameter(layout.pointerMiddle) & 127);
    const size_t low = static_cast<size_t>(Parameter(layout.pointerLow));
    // The page is bits 1 to 3 of pointerPage (0 to 7), and the middle part is the low 7 bits. For
    // example, page byte 6, middle 1 and low 16 give 3 * 32768 + 256 + 16 = 98576 fields after
    // DataStart.
    const size_t end = setup.DataStart + raw::kFieldLength * (page * 32768 + middle * 256 + low);
    if (end > image_.size()) {
        // Left-over memory may be cut off, but data the pointer promises must be there.
        Important(problem::kPointerBeyondEnd,
                  Detail("bayt " + std::to_string(raw::ParameterOffset(layout.pointerLow)) + ": " +
                         std::to_string(end) + " > " + std::to_string(image_.size())));
        // DataEnd keeps the file size, so the walk stops at the end of the file.
        return;
    }
    setup.DataEnd = end;
}

bool Decoding::CheckStationInName() {
    SetupParameters& setup = result_.setup;
    char identifier[32];
    // This is a zero-padded 3-digit prefix followed by a 5-digit number, so 7 and 12345 give
    // "00712345". The text may appear anywhere in the file name.
    std::snprintf(identifier, sizeof identifier, "%03d%05d", setup.StationPrefix,
                  setup.StationNumber);
    if (fileName_.find(identifier) == std::string_view::npos)
        SetError(problem::kFileName, true, Detail(std::string("istasyon ") + identifier));
    char key[32];
    std::snprintf(key, sizeof key, "%03d-%05d", setup.StationPrefix, setup.StationNumber);
    // The key is set whether or not the name matched.
    setup.StationKey = key;
    return true;
}

}  // namespace kovu3::detail
