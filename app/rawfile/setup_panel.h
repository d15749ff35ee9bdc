#pragma once
// The texts of the setup-parameter panel, TextSetup(0) to TextSetup(17), made from one
// decoding, and how the panel and the selection window show that decoding. The windows show
// them; the setup printout writes the texts.

#include <array>
#include <string>

#include "rawfile/raw_decoder.h"
#include "shell/language_texts.h"

namespace kovu3 {

using SetupPanelTexts = std::array<std::string, 18>;

SetupPanelTexts MakeSetupPanelTexts(const RawFileResult& result, const LanguageTexts& texts);

// How the setup panel and the selection window show a decoding besides the box texts.
struct RawFilePresentation {
    bool setupDateRed = false;        // TextSetup(4): Tarih0 replaced the setup date
    bool firstRecordRed = false;      // TextSetup(6): Tarih1 replaced the first record
    bool dayCountRed = false;         // TextSetup(8): Ngun replaced the day count
    bool showCorrectedNote = false;   // Text8: the version marker is "ver4"
    bool showVersionMessage = false;  // Text6 covers the panel
    std::string versionMessage;       // Text6's text (Messages entry 5), empty when hidden
    // A message box in the critical style; empty when none.
    std::string criticalMessage;
    bool beep = false;                    // the critical message comes with a beep
    bool showImportantProblems = false;   // ListOnemliHatalar has entries
    bool showProgrammerProblems = false;  // Listhata has entries at programmer level 1
};

RawFilePresentation PresentRawFile(const RawFileResult& result, const LanguageTexts& texts,
                                   int programmerLevel);

// A number as the panel shows it: no leading blanks, no needless decimals ("123.4", "617").
std::string PanelNumber(double value);

}  // namespace kovu3
