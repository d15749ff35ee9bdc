// How the setup panel and the selection window show a decoding, from decodings made by hand.

#include "rawfile/setup_panel.h"

#include <gtest/gtest.h>

#include <functional>

#include "rawfile/raw_problems.h"

namespace kovu3 {
namespace {

// value() needs the language name to be one LanguageFromText knows.
LanguageTexts TextsOf(std::string_view language) {
    LanguageTexts texts;
    ApplyLanguage(texts, LanguageFromText(language).value());
    return texts;
}

// A whole, readable "VER4" decoding with no problem.
RawFileResult Clean() {
    // Correction flags and problem lists stay as constructed; headerRead is true, so counts and
    // setup values count as read.
    RawFileResult result;
    result.fileName = "12345678001.05M";
    result.setup.VersionMarker = "VER4";
    result.setup.ParameterCount = 163;
    result.headerRead = true;
    return result;
}

// This is the expected text after the record kind in the critical message; every case below is
// presented with the Turkish texts.
const std::string kFirstRecordMessageTail =
    "  ve İlk verinin zaman ve tarihi belirsiz.. İŞLEM YAPILAMAYACAK...";

// Each case changes a clean decoding, presents it at its programmer level, and compares ten fields
// with a default presentation adjusted by its expect function. Any field a case does not set must
// therefore stay at its default.
TEST(PresentRawFile, FromTheFactsOfTheDecoding) {
    using Change = std::function<void(RawFileResult&)>;
    using Expect = std::function<void(RawFilePresentation&)>;
    // This one generic lambda converts to both a no-op Change and a no-op Expect.
    const auto nothing = [](auto&) {};
    const Change programmerProblem = [](RawFileResult& r) {
        r.Listhata = {problem::kParameterCountProgrammer};
    };
    auto firstRecordUnknown = [](RecordKind kind) {
        return Change([kind](RawFileResult& r) {
            r.setup.RecordKind = kind;
            r.errorText = problem::kFirstRecordUnknown;
        });
    };
    // The critical message always comes with a beep and names the kind with the spelling
    // RecordKindText gives.
    auto criticalMessage = [](std::string kind) {
        return Expect([kind](RawFilePresentation& p) {
            p.criticalMessage = "Kayıt Tipi:" + kind + kFirstRecordMessageTail;
            p.beep = true;
        });
    };
    struct Case {
        const char* what;
        Change change;  // from a clean decoding
        int programmerLevel;
        Expect expect;  // from a presentation that shows nothing
    };
    // Of levels 0, 1 and 2, programmer problems show only at level 1 and only when Listhata has
    // entries, while important problems show at level 2 too. A lower-case "ver4" alone gives the
    // corrected note, and kRecordInterval as errorText shows nothing.
    const Case cases[] = {
        {"nothing to show", nothing, 0, nothing},
        {"Tarih0 applied", [](RawFileResult& r) { r.corrected.setupDate = true; }, 0,
         [](RawFilePresentation& p) { p.setupDateRed = true; }},
        {"Tarih1 applied", [](RawFileResult& r) { r.corrected.firstRecord = true; }, 0,
         [](RawFilePresentation& p) { p.firstRecordRed = true; }},
        {"Ngun applied", [](RawFileResult& r) { r.corrected.dayCount = true; }, 0,
         [](RawFilePresentation& p) { p.dayCountRed = true; }},
        {"all three applied",
         [](RawFileResult& r) {
             r.corrected.setupDate = r.corrected.firstRecord = r.corrected.dayCount = true;
         },
         1,
         [](RawFilePresentation& p) { p.setupDateRed = p.firstRecordRed = p.dayCountRed = true; }},
        {"corrected before", [](RawFileResult& r) { r.setup.VersionMarker = "ver4"; }, 0,
         [](RawFilePresentation& p) { p.showCorrectedNote = true; }},
        {"marker in mixed letters", [](RawFileResult& r) { r.setup.VersionMarker = "Ver4"; }, 0,
         nothing},
        {"version error",
         [](RawFileResult& r) {
             r.setup.VersionMarker = "VER3";
             r.headerRead = false;
             r.errorText = problem::kVersion;
             r.ListOnemliHatalar = {problem::kVersion};
         },
         0,
         [](RawFilePresentation& p) {
             p.showVersionMessage = true;
             p.versionMessage =
                 "VER4'DEN FARKLI VERSİYONLU DATA DOSYALARINI BU PROGRAMLA OKUTAMAZSINIZ..";
             p.showImportantProblems = true;
         }},
        {"header too short",
         [](RawFileResult& r) {
             r.headerRead = false;
             r.errorText = problem::kHeaderTooShort;
             r.ListOnemliHatalar = {problem::kHeaderTooShort};
         },
         0, [](RawFilePresentation& p) { p.showImportantProblems = true; }},
        {"unknown first record of a normal file", firstRecordUnknown(RecordKind::Normal), 0,
         criticalMessage("Normal")},
        {"unknown first record of a ring file", firstRecordUnknown(RecordKind::Ring), 1,
         criticalMessage("Ring")},
        {"unknown first record of a block file", firstRecordUnknown(RecordKind::Blok), 0,
         criticalMessage("Blok")},
        {"another stop", [](RawFileResult& r) { r.errorText = problem::kRecordInterval; }, 0,
         nothing},
        {"programmer problems at level 0", programmerProblem, 0, nothing},
        {"programmer problems at level 1", programmerProblem, 1,
         [](RawFilePresentation& p) { p.showProgrammerProblems = true; }},
        {"programmer problems at level 2", programmerProblem, 2, nothing},
        {"no programmer problems at level 1", nothing, 1, nothing},
        {"important problems at every level",
         [](RawFileResult& r) { r.ListOnemliHatalar = {problem::kStoppedLogger}; }, 2,
         [](RawFilePresentation& p) { p.showImportantProblems = true; }},
    };
    const LanguageTexts texts = TextsOf("TURKCE");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawFileResult result = Clean();
        c.change(result);
        const RawFilePresentation shown = PresentRawFile(result, texts, c.programmerLevel);
        RawFilePresentation want;
        c.expect(want);
        EXPECT_EQ(shown.setupDateRed, want.setupDateRed);
        EXPECT_EQ(shown.firstRecordRed, want.firstRecordRed);
        EXPECT_EQ(shown.dayCountRed, want.dayCountRed);
        EXPECT_EQ(shown.showCorrectedNote, want.showCorrectedNote);
        EXPECT_EQ(shown.showVersionMessage, want.showVersionMessage);
        EXPECT_EQ(shown.versionMessage, want.versionMessage);
        EXPECT_EQ(shown.criticalMessage, want.criticalMessage);
        EXPECT_EQ(shown.beep, want.beep);
        EXPECT_EQ(shown.showImportantProblems, want.showImportantProblems);
        EXPECT_EQ(shown.showProgrammerProblems, want.showProgrammerProblems);
    }
}

TEST(PresentRawFile, VersionMessageInTheLanguageOfTheTexts) {
    RawFileResult result = Clean();
    result.errorText = problem::kVersion;
    for (const char* language : {"TURKCE", "ENGLISH", "FARSCA"}) {
        const LanguageTexts texts = TextsOf(language);
        // Asserting that the message is non-empty keeps the equality below from passing with two
        // empty strings.
        ASSERT_FALSE(texts.Messages[5].empty()) << language;
        EXPECT_EQ(PresentRawFile(result, texts, 0).versionMessage, texts.Messages[5]) << language;
    }
    // The English message is also fixed word for word.
    EXPECT_EQ(PresentRawFile(result, TextsOf("ENGLISH"), 0).versionMessage,
              "This file has different format from version-4. It can not be used.");
}

// The shown texts keep the spellings Normal, Ring and Blok.
TEST(RecordKindText, AsShown) {
    EXPECT_STREQ(RecordKindText(RecordKind::Normal), "Normal");
    EXPECT_STREQ(RecordKindText(RecordKind::Ring), "Ring");
    EXPECT_STREQ(RecordKindText(RecordKind::Blok), "Blok");
}

// Box 0 is the version marker, 5 the parameter count, 7 the block count, 10 the battery answer and
// 16 the logger type.
TEST(MakeSetupPanelTexts, CountsOnlyOnceTheHeaderWasRead) {
    const LanguageTexts texts = TextsOf("TURKCE");
    RawFileResult result = Clean();
    result.setup.BlockCount = 2;
    result.setup.BatteryChanged = texts.WordNo;
    result.setup.LoggerType = texts.Captions[96];
    SetupPanelTexts box = MakeSetupPanelTexts(result, texts);
    EXPECT_EQ(box[5], "163");
    EXPECT_EQ(box[7], "2");
    EXPECT_EQ(box[10], "Hayır");
    EXPECT_EQ(box[16], "Optik Kodlu");

    RawFileResult refused;  // stopped at the version: the counts were never read
    refused.setup.VersionMarker = "VER3";
    // Unlike Clean(), refused never sets headerRead, so box 0 still shows the marker while boxes
    // 5, 7, 10 and 16 stay empty.
    box = MakeSetupPanelTexts(refused, texts);
    EXPECT_EQ(box[0], "VER3");
    EXPECT_EQ(box[5], "");
    EXPECT_EQ(box[7], "");
    EXPECT_EQ(box[10], "");
    EXPECT_EQ(box[16], "");
}

}  // namespace
}  // namespace kovu3
