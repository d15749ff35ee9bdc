/*
 * Checks start-up and exit. RunStartup reads Kovu3.ini from the program folder, runs first-start
 * setup when a marker or a missing ini calls for it, resolves the data folder and language texts,
 * and collects problems. The helpers resolve program folders, normalise folders, read ini values
 * with write-back, and back up and clean up at exit. Each test builds a scratch Machine whose
 * environment points into its own test folder, so nothing outside that folder is touched.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>

#include "shell/ini_values.h"
#include "shell/options.h"
#include "shell/profile_file.h"
#include "shell/text_codec.h"
#include "support/test_folder.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;

// A scratch machine: system root and program folder inside one test folder.
struct Machine {
    // Declared first so the folder exists before the environment paths built from it.
    test::TestFolder folder;
    Environment environment;

    Machine() {
        environment.layout.root = folder / "root";
        environment.programFolder = folder / "program files";
        // The date separator shapes the calendar prefix, as in "01/10/".
        environment.dateSeparator = "/";
        fs::create_directories(environment.layout.root);
        fs::create_directories(environment.programFolder);
    }
    fs::path Ini() const { return environment.programFolder / "Kovu3.ini"; }
    void WriteIni(const std::string& text) const { folder.Write("program files/Kovu3.ini", text); }
    std::string IniValue(const char* section, const char* key) const {
        // "<missing>" tells an absent key apart from an empty value.
        return ProfileFile::Load(Ini()).Get(section, key).value_or("<missing>");
    }
};

TEST(Startup, FirstRunWritesDefaultsAndDeletesTheMarker) {
    Machine machine;
    machine.folder.Write("program files/ilk.sil", "");
    StartupResult result = RunStartup(machine.environment);
    const ProgramSettings& s = result.settings;

    // First start creates Limdat and points the data folder at it; AnahtarDirectory gets the root.
    EXPECT_TRUE(fs::is_directory(machine.environment.layout.Limdat()));
    EXPECT_FALSE(fs::exists(machine.environment.programFolder / "ilk.sil"));
    EXPECT_EQ(s.DataDirectory, machine.environment.layout.LimdatFolder());
    EXPECT_EQ(machine.IniValue("Genel", "DataDirectory"), s.DataDirectory);
    EXPECT_EQ(machine.IniValue("Genel", "AnahtarDirectory"),
              machine.environment.layout.RootFolder());
    EXPECT_EQ(s.Options[1], "1");
    EXPECT_EQ(s.Options[2], "-2147483643");
    EXPECT_EQ(s.Options[7], "33023");
    // Entry 8 is filled from the policy fallback, 3.
    EXPECT_EQ(s.Options[8], "3");
    EXPECT_EQ(s.Options[12], "False");
    EXPECT_EQ(s.Options[21], "TURKCE");
    EXPECT_EQ(machine.IniValue("Options", "08"), "<missing>");  // 8 is derived, not written
    // The Turkish texts are loaded, so caption 14 holds the Turkish word.
    EXPECT_EQ(s.texts.Captions[14], "Tamam");
    EXPECT_EQ(s.calendar.WaterYearStartPrefix, "01/10/");
    EXPECT_EQ(s.CurrentFolder, machine.environment.layout.LimdatFolder());
    EXPECT_EQ(s.IniPath, (machine.environment.programFolder / "Kovu3.ini").string());
}

TEST(Startup, NoDefaultsBesideAProjectFile) {
    Machine machine;
    machine.folder.Write("program files/ilk.sil", "");
    // A KOVU3.VBP beside the marker stops the first-start defaults: the marker stays and nothing
    // is written under Options.
    machine.folder.Write("program files/KOVU3.VBP", "");
    StartupResult result = RunStartup(machine.environment);
    EXPECT_TRUE(fs::exists(machine.environment.programFolder / "ilk.sil"));
    EXPECT_EQ(result.settings.Options[21], "");
    EXPECT_EQ(result.settings.texts.Captions[14], "");  // no language: no caption table
    EXPECT_EQ(result.settings.calendar.CalendarKind, 0);
    EXPECT_EQ(machine.IniValue("Options", "01"), "<missing>");
}

TEST(Startup, NoTextsAndTheDefaultCalendarWithoutAKnownLanguage) {
    for (const char* stored : {"", "KLINGON", "turkce"}) {
        Machine machine;
        // Each pass uses a fresh Machine, so no ini from an earlier word carries over.
        machine.WriteIni(std::string("[Options]\r\n21=") + stored + "\r\n");
        ProgramSettings settings = RunStartup(machine.environment).settings;
        SCOPED_TRACE(stored);
        EXPECT_EQ(settings.language(), std::nullopt);
        EXPECT_EQ(settings.option(kLanguage), stored);  // kept as stored
        EXPECT_EQ(settings.texts.language, std::nullopt);
        EXPECT_EQ(settings.texts.Captions[14], "");
        EXPECT_EQ(settings.calendar.CalendarKind, 0);
        EXPECT_EQ(settings.calendar.WaterYearStartPrefix, "01/10/");
    }
}

TEST(Startup, MissingOrGarbageIniReadsEmpty) {
    // The garbage literal is built with an explicit length of 18 because it begins with a zero
    // byte, which a plain C string would treat as its end.
    for (std::string content : {std::string(), std::string("\x00\xFF garbage [[[ ===\n", 18)}) {
        Machine machine;
        if (!content.empty()) machine.WriteIni(content);
        StartupResult result = RunStartup(machine.environment);
        // With no usable DataDirectory the root is used and written back to the ini.
        EXPECT_EQ(result.settings.DataDirectory, machine.environment.layout.RootFolder());
        EXPECT_EQ(machine.IniValue("Genel", "DataDirectory"),
                  machine.environment.layout.RootFolder());
        EXPECT_EQ(result.settings.Options[8], "3");
        EXPECT_EQ(result.settings.extremesPolicy(), 3);
    }
}

TEST(Startup, ProgrammerMarkerMustMatchExactly) {
    // The marker file's content must match exactly, including case and leading spaces; whatever
    // follows a comma or a line break is ignored.
    const std::pair<std::string, int> cases[] = {
        {"4KD7WQ28NM31HX85RB02F6T0A9", 1},
        {"4KD7WQ28NM31HX85RB02F6T0A9,anything\r\n", 1},
        {"4KD7WQ28NM31HX85RB02F6T0A9\r\nsecond line", 1},
        {"4kd7wq28nm31hx85rb02f6t0a9", 0},
        {" 4KD7WQ28NM31HX85RB02F6T0A9", 0},
        {"", 0},
    };
    for (const auto& [content, level] : cases) {
        Machine machine;
        machine.folder.Write("root/Mirtask.txt", content);
        EXPECT_EQ(RunStartup(machine.environment).settings.ProgrammerLevel, level) << content;
    }
    Machine noMarker;
    // Without Mirtask.txt the level is 0.
    EXPECT_EQ(RunStartup(noMarker.environment).settings.ProgrammerLevel, 0);
}

TEST(Startup, OptionsAndProgrammerValues) {
    Machine machine;
    const std::pair<std::string, std::string> policies[] = {{"", "3"},  {"0", "3"}, {"abc", "3"},
                                                            {"2", "2"}, {"1", "1"}, {"9", "3"}};
    for (const auto& [stored, expected] : policies) {
        // Each pass rewrites the whole ini, so only the current policy and FARSCA are present.
        machine.WriteIni("[Options]\r\n08=" + stored +
                         "\r\n21=FARSCA\r\n[Programci]\r\n02=" + "\r\n");
        ProgramSettings settings = RunStartup(machine.environment).settings;
        // The stored policy is normalised into entry 8 on start.
        EXPECT_EQ(settings.Options[8], expected) << stored;
        EXPECT_EQ(settings.extremesPolicy(), std::stoi(expected));
        // FARSCA selects calendar kind 1 and the Farsi templates.
        EXPECT_EQ(settings.calendar.CalendarKind, 1);
        EXPECT_EQ(settings.texts.LevelTableTemplate, "Sablon1_F.xlsx");
    }
    ProgramSettings settings = RunStartup(machine.environment).settings;
    settings.Programci[2] = "1";
    settings.Programci[3] = "kept";
    ASSERT_EQ(WriteProgrammerValues(settings), "");
    // The stored text differs from "1", yet the reread below gives "1" back.
    EXPECT_NE(machine.IniValue("Programci", "02"), "1");  // stored scrambled
    settings.Options[8] = "2";
    // Writing the options afterwards must leave the Programci section in place, as the reread
    // shows.
    ASSERT_EQ(WriteOptions(settings), "");
    ProgramSettings reread = RunStartup(machine.environment).settings;
    EXPECT_EQ(reread.Programci[2], "1");
    EXPECT_EQ(reread.Programci[3], "kept");
    EXPECT_EQ(reread.Edition, "ZEY");
    EXPECT_EQ(reread.Options[8], "2");
}

// A build and an installation made by setup keep the version file beside the executables;
// an installed program's bin/ holds none, and share/kovu3 beside it does.
TEST(ProgramFolders, AnInstalledProgramWritesUnderTheConfigurationFolder) {
    test::TestFolder folder;
    // The share folder holds the version file, and usr/bin holds none.
    folder.Write("usr/share/kovu3/versionno.txt", "3.8.0\r\n");
    fs::create_directories(folder / "usr/bin");
    folder.Write("build/bin/versionno.txt", "3.8.0\r\n");
    folder.Write("build/share/kovu3/versionno.txt", "3.8.0\r\n");
    fs::create_directories(folder / "opt/bin");
    fs::create_directories(folder / "opt/share/kovu3");  // no version file: not an installation
    const fs::path share = folder / "usr/share/kovu3";
    struct Case {
        fs::path executables;
        const char* xdgConfigHome;
        fs::path program;
        fs::path fixed;
    };
    for (const Case& c : {
             // Installed: the program folder is kovu3 under XDG_CONFIG_HOME when that value is
             // absolute, otherwise under .config in the home folder, and the fixed files are the
             // share folder. A build's own bin, or one whose share lacks the version file, gives
             // the executables folder itself and an empty fixed-files folder.
             Case{folder / "usr/bin", "/cfg", "/cfg/kovu3", share},
             Case{folder / "usr/bin/", "/cfg", "/cfg/kovu3", share},
             Case{folder / "usr/bin", "", "/home/ayşe/.config/kovu3", share},
             Case{folder / "usr/bin", "cfg", "/home/ayşe/.config/kovu3", share},  // not absolute
             Case{folder / "build/bin", "/cfg", folder / "build/bin", {}},
             Case{folder / "opt/bin", "/cfg", folder / "opt/bin", {}},
         }) {
        ProgramFolders folders =
            ResolveProgramFolders(c.executables, c.xdgConfigHome, "/home/ayşe");
        EXPECT_EQ(folders.programFolder, c.program) << c.executables << " " << c.xdgConfigHome;
        // Both sides are normalised, so different spellings of the same path compare equal.
        EXPECT_EQ(folders.fixedFilesFolder.lexically_normal(), c.fixed.lexically_normal())
            << c.executables;
    }
}

TEST(Startup, AnInstalledProgramsFirstStartIsTheOneWithoutItsKovu3Ini) {
    Machine machine;
    // The ini's folder does not exist yet and no ilk.sil is written, so the missing ini alone
    // makes this a first start.
    machine.environment.programFolder = machine.folder / "config/kovu3";  // not there yet
    machine.environment.fixedFilesFolder = machine.folder / "share/kovu3";
    machine.folder.Write("share/kovu3/Istasyon.db", "station database template");
    const fs::path ini = machine.folder / "config/kovu3/Kovu3.ini";

    StartupResult first = RunStartup(machine.environment);
    // gtest builds the message only on failure, so front() is read only when problems is not
    // empty.
    EXPECT_TRUE(first.problems.empty()) << first.problems.front();
    EXPECT_EQ(first.settings.ProgramFolder, FolderText(machine.folder / "config/kovu3"));
    EXPECT_EQ(first.settings.IniPath, ini.string());
    EXPECT_EQ(first.settings.FixedFiles(), FolderText(machine.folder / "share/kovu3"));
    EXPECT_EQ(first.settings.option(kLanguage), "TURKCE");
    EXPECT_EQ(first.settings.DataDirectory, machine.environment.layout.LimdatFolder());
    EXPECT_EQ(ProfileFile::Load(ini).Get("Options", "21"), "TURKCE");
    // The station database template is copied from the fixed files into the new Limdat.
    EXPECT_EQ(machine.folder.Read("root/Limdat/Istasyon.db"), "station database template");

    // Later starts keep what the operator chose.
    ASSERT_EQ(WriteIniValue(ini, "Options", "21", "ENGLISH"), "");
    // A later start reads the chosen language back instead of the default.
    EXPECT_EQ(RunStartup(machine.environment).settings.option(kLanguage), "ENGLISH");
    // Nothing is written among the fixed files.
    EXPECT_EQ(std::distance(fs::directory_iterator(machine.folder / "share/kovu3"),
                            fs::directory_iterator()),
              1);
}

TEST(NormalizeFolder, Cases) {
    test::TestFolder folder;
    SystemLayout layout{folder / "root"};
    fs::create_directories(folder / "Veri ğü");
    const std::string data = (folder / "Veri ğü").string();
    // Trailing slashes collapse to one and "/" stays; an empty, missing or Windows-style path
    // falls back to the root.
    const std::pair<std::string, std::string> cases[] = {
        {data, data + "/"},
        {data + "/", data + "/"},
        {data + "//", data + "/"},
        {data + "///", data + "/"},
        {"/", "/"},
        {"", layout.RootFolder()},
        {data + "/missing", layout.RootFolder()},
        {"C:\\Limdat\\", layout.RootFolder()},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(NormalizeFolder(input, layout), expected) << input;
}

TEST(ReadIniValue, DataDirectoryIsNormalisedAndWrittenBack) {
    Machine machine;
    fs::create_directories(machine.folder / "D ata");
    const std::string data = (machine.folder / "D ata").string();
    // The ini is written in the single-byte code page with a doubled trailing slash that must be
    // normalised.
    machine.WriteIni(Utf8ToCp1254("[Genel]\r\nDataDirectory=" + data + "//\r\nOther=(error)\r\n"));
    const SystemLayout& layout = machine.environment.layout;
    // Reading the data folder also writes the normalised value back, as the next check shows.
    EXPECT_EQ(ReadIniValue(machine.Ini(), "Genel", "DataDirectory", layout), data + "/");
    EXPECT_EQ(machine.IniValue("Genel", "DataDirectory"), data + "/");
    // A value of "(error)" reads as empty, like a missing key.
    EXPECT_EQ(ReadIniValue(machine.Ini(), "Genel", "Other", layout), "");
    EXPECT_EQ(ReadIniValue(machine.Ini(), "Genel", "Missing", layout), "");
}

// A Kovu3.ini that cannot be replaced: a folder of that name refuses the rename even to root.
TEST(ReadIniValue, AFailedWriteBackOfTheDataFolderIsReported) {
    Machine machine;
    const SystemLayout& layout = machine.environment.layout;
    machine.WriteIni("[Genel]\r\nDataDirectory=" + layout.LimdatFolder() + "\r\n");
    // Seeded so the check below proves that a successful read clears the error text.
    std::string error = "not touched";
    EXPECT_EQ(ReadIniValue(machine.Ini(), "Genel", "DataDirectory", layout, &error),
              layout.RootFolder());  // Limdat does not exist yet
    EXPECT_EQ(error, "");
    EXPECT_EQ(machine.IniValue("Genel", "DataDirectory"), layout.RootFolder());

    fs::remove(machine.Ini());
    // A folder with the ini's name makes the write-back fail.
    fs::create_directory(machine.Ini());
    EXPECT_EQ(ReadIniValue(machine.Ini(), "Genel", "DataDirectory", layout, &error),
              layout.RootFolder());
    EXPECT_NE(error.find(machine.Ini().string()), std::string::npos) << error;
    // The failed replacement leaves the folder in place.
    EXPECT_TRUE(fs::is_directory(machine.Ini()));
}

TEST(Startup, AFailedWriteBackOfTheDataFolderIsAStartupProblem) {
    Machine machine;
    // The same failing ini, now met inside RunStartup.
    fs::create_directory(machine.Ini());
    StartupResult result = RunStartup(machine.environment);
    EXPECT_EQ(result.settings.DataDirectory, machine.environment.layout.RootFolder());
    ASSERT_EQ(result.problems.size(), 1u);  // both reads fail alike; it is told once
    EXPECT_NE(result.problems[0].find(machine.Ini().string()), std::string::npos)
        << result.problems[0];
}

TEST(ExitProgram, BacksUpTheIniAndRemovesPrintouts) {
    Machine machine;
    machine.folder.Write("program files/ilk.sil", "");
    ProgramSettings settings = RunStartup(machine.environment).settings;
    // Printouts are the "#"-prefixed .txt files in Limdat; raw data files must stay.
    machine.folder.Write("root/Limdat/#12345678.01M.txt", "printout");
    machine.folder.Write("root/Limdat/12345678.01M", "raw data stays");
    machine.folder.Write("root/Kovu3ini.bak", "old backup");
    // Success returns no problems.
    EXPECT_TRUE(ExitProgramFiles(settings).empty());
    // The old backup in the root is overwritten with the current ini.
    EXPECT_EQ(machine.folder.Read("root/Kovu3ini.bak"),
              machine.folder.Read("program files/Kovu3.ini"));
    EXPECT_FALSE(fs::exists(machine.folder / "root/Limdat/#12345678.01M.txt"));
    EXPECT_TRUE(fs::exists(machine.folder / "root/Limdat/12345678.01M"));
}

}  // namespace
}  // namespace kovu3
