/*
 * Turns one decoding result into the eighteen texts of the setup panel and into the flags for how
 * the panel and the selection window show it. MakeSetupPanelTexts fills the box slots from the
 * setup parameters and the time base. PresentRawFile works out the red markings, the messages and
 * which problem lists to show from the corrected flags, the error text and the problem lists. Both
 * functions only read the result.
 */
#include "rawfile/setup_panel.h"

#include <charconv>
#include <cstdio>

#include "rawfile/raw_problems.h"

namespace kovu3 {
namespace {

// Appends a blank and a zero-padded hh:mm to the date text, so "07/05/2023" with 9 and 3 gives
// "07/05/2023 09:03".
std::string DateAndTime(const std::string& date, int hour, int minute) {
    char time[32];
    std::snprintf(time, sizeof time, " %02d:%02d", hour, minute);
    return date + time;
}

}  // namespace

std::string PanelNumber(double value) {
    char text[64];
    // std::to_chars without a format gives the shortest text that reads back to the same double,
    // so 123.4 gives "123.4" and 617.0 gives "617". If the conversion fails, the result is empty.
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string();
}

SetupPanelTexts MakeSetupPanelTexts(const RawFileResult& result, const LanguageTexts& texts) {
    const SetupParameters& setup = result.setup;
    const RawTimeBase& time = result.timeBase;
    SetupPanelTexts box;
    std::string version = setup.VersionMarker;
    for (char& c : version)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    box[0] = version;
    box[1] = setup.StationKey;
    box[2] = setup.RegionCode;
    char years[32];
    // A file whose last record falls in a later water year shows both years, as in "2022-2023".
    // Otherwise it shows the one year.
    if (time.LastWaterYear > time.WaterYear)
        std::snprintf(years, sizeof years, "%04d-%04d", time.WaterYear, time.LastWaterYear);
    else
        std::snprintf(years, sizeof years, "%04d", time.WaterYear);
    box[17] = years;
    box[3] = PanelNumber(setup.SetupLevel);
    box[4] = DateAndTime(setup.SetupDate, setup.SetupHour, setup.SetupMinute);
    box[6] = DateAndTime(time.FirstRecordDate, time.FirstRecordHour, time.FirstRecordMin);
    box[9] = DateAndTime(time.LastRecordDate, time.LastRecordHour, time.LastRecordMin);
    box[8] = std::to_string(time.DayCount);
    box[11] = "x" + PanelNumber(setup.UnitFactor) + " (" + setup.UnitText + ")";
    box[12] = std::to_string(setup.SampleCount);
    box[13] = std::to_string(setup.SampleInterval) + " " + texts.Captions[62];
    box[14] = std::to_string(setup.RecordInterval) + " " + texts.Captions[62];
    // The "Yes" here depends only on the file name ending in R or r. An empty name counts as not
    // ending in R.
    const char last = result.fileName.empty() ? '\0' : result.fileName.back();
    box[15] = last == 'R' || last == 'r' ? texts.WordYes : texts.WordNo;
    // A file refused before its header was read shows no counts rather than zeros.
    if (result.headerRead) {
        box[5] = std::to_string(setup.ParameterCount);
        box[7] = std::to_string(setup.BlockCount);
    }
    box[10] = setup.BatteryChanged;
    box[16] = setup.LoggerType;
    return box;
}

RawFilePresentation PresentRawFile(const RawFileResult& result, const LanguageTexts& texts,
                                   int programmerLevel) {
    RawFilePresentation shown;
    shown.setupDateRed = result.corrected.setupDate;
    shown.firstRecordRed = result.corrected.firstRecord;
    shown.dayCountRed = result.corrected.dayCount;
    // A raw file the program corrected carries the marker in small letters.
    shown.showCorrectedNote = result.setup.VersionMarker == "ver4";
    if (result.errorText == problem::kVersion) {
        shown.showVersionMessage = true;
        shown.versionMessage = texts.Messages[5];
    }
    // The message is the fixed head, the record kind as RecordKindText names it, and the fixed
    // tail.
    if (result.errorText == problem::kFirstRecordUnknown) {
        shown.criticalMessage = std::string(problem::kFirstRecordMessageHead) +
                                RecordKindText(result.setup.RecordKind) +
                                problem::kFirstRecordMessageTail;
        shown.beep = true;
    }
    shown.showImportantProblems = !result.ListOnemliHatalar.empty();
    // Programmer problems are shown only at programmer level 1, even when Listhata has entries.
    shown.showProgrammerProblems = !result.Listhata.empty() && programmerLevel == 1;
    return shown;
}

}  // namespace kovu3
