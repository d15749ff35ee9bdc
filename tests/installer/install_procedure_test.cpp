/*
 * Tests RunInstall end to end on a scratch machine, and also the parts it relies on: parsing setup
 * text, mapping the Windows installation folder onto the local root, writing desktop launchers and
 * checking for the database engine. Machine puts setup.txt, prog.dsk and veri.dsk on a medium and
 * builds a fresh system root and desktop; Run collects every InstallEvent that the procedure
 * reports. Tests then rewrite an archive or the setup text and run again. The stages run in the
 * order folders, program archive, data archive, shortcut and engine check, and a failure stops at
 * its stage while keeping what earlier stages made.
 */
#include "installer/install_procedure.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "archive_fixture.h"
#include "installer/desktop_shortcut.h"
#include "installer/engine_check.h"
#include "installer/setup_text.h"

namespace kovu3 {
namespace {

namespace fs = std::filesystem;
using test::ArchiveBytes;
using test::Member;

// A fresh machine (system root, desktop) and an installation medium in one test folder.
struct Machine {
    test::TestFolder folder;
    InstallRequest request;
    // Cleared on every Run, so a test only sees the reports from the last install.
    std::vector<InstallEvent> events;

    Machine() {
        request =
            test::ScratchInstall(folder, "kovu3\r\nKOVU3 İstasyon\r\nC:\\kovuprg\r\n", "Masaüstü");
        WriteProgram({Member("kovu3", "#!/bin/sh\n"), Member("ilk.sil", ""),
                      Member("versionno.txt", "3.8.0\r\n")});
        WriteData({Member("12345678.23M", "raw data"), Member("Istasyon.txt", "")});
    }
    void WriteProgram(const std::vector<test::MemberSource>& members) const {
        folder.Write("medium/prog.dsk", ArchiveBytes(members));
    }
    void WriteData(const std::vector<test::MemberSource>& members) const {
        // The data archive is written with a stored member list, which EntryStart needs; the
        // program archive is written without one.
        folder.Write("medium/veri.dsk", ArchiveBytes(members, true));
    }
    fs::path Install() const { return request.layout.root / "kovuprg"; }
    InstallResult Run() {
        events.clear();
        // Each event is copied into events as it is reported, so the order of stages and files can
        // be checked afterwards.
        return RunInstall(request, [this](const InstallEvent& event) { events.push_back(event); });
    }
};

TEST(Install, UnpacksBothArchivesMakesTheFoldersAndTheShortcut) {
    Machine machine;
    InstallResult result = machine.Run();
    ASSERT_TRUE(result.ok) << result.message << "\n" << result.detail;
    EXPECT_EQ(result.message, "Setup successfully complemented");
    const fs::path install = machine.Install();
    EXPECT_EQ(result.installFolder, install);
    EXPECT_EQ(test::FilesBelow(install),
              (std::vector<std::string>{"dat/12345678.23M", "dat/Istasyon.txt", "kovueng/ilk.sil",
                                        "kovueng/kovu3", "kovueng/versionno.txt"}));
    // No archive holds yedek; the Folders stage makes it empty.
    EXPECT_TRUE(fs::is_directory(install / "yedek"));
    // The archives carry no modes: the script is made a program, the text stays text.
    auto executable = [](const fs::path& file) {
        return (fs::status(file).permissions() & fs::perms::owner_exec) != fs::perms::none;
    };
    EXPECT_TRUE(executable(install / "kovueng" / "kovu3"));
    EXPECT_FALSE(executable(install / "kovueng" / "versionno.txt"));
    EXPECT_FALSE(executable(install / "dat" / "12345678.23M"));

    // The launcher file is named from the second line of setup.txt and placed in the request's
    // desktop folder.
    const fs::path shortcut = machine.folder / "Masaüstü" / "KOVU3 İstasyon.desktop";
    EXPECT_EQ(result.shortcut, shortcut);
    EXPECT_EQ(machine.folder.Read("Masaüstü/KOVU3 İstasyon.desktop"),
              DesktopEntryText("KOVU3 İstasyon", install / "kovueng" / "kovu3"));
    // The launcher itself gets the owner's execute bit.
    EXPECT_NE(fs::status(shortcut).permissions() & fs::perms::owner_exec, fs::perms::none);

    // The stages in their order; every file reported as it is extracted.
    std::vector<InstallStage> stages;
    std::vector<std::string> files;
    for (const InstallEvent& event : machine.events) {
        if (event.kind == InstallEventKind::StageStarted) stages.push_back(event.stage);
        if (event.kind == InstallEventKind::FileExtracted)
            files.push_back(fs::path(event.message).filename());
    }
    EXPECT_EQ(stages,
              (std::vector<InstallStage>{InstallStage::Folders, InstallStage::ProgramArchive,
                                         InstallStage::DataArchive, InstallStage::Shortcut,
                                         InstallStage::EngineCheck}));
    // Files are reported in member order, with the whole program archive before the data archive.
    EXPECT_EQ(files, (std::vector<std::string>{"kovu3", "ilk.sil", "versionno.txt", "12345678.23M",
                                               "Istasyon.txt"}));
}

TEST(Install, SecondRunReplacesTheArchivesFilesAndKeepsOthers) {
    Machine machine;
    ASSERT_TRUE(machine.Run().ok);
    const fs::path install = machine.Install();
    machine.folder.Write("root/kovuprg/kovueng/Kovu3.ini", "[Genel]\r\n");
    machine.folder.Write("root/kovuprg/dat/12345678.23M", "corrected by the operator");
    machine.folder.Write("root/kovuprg/dat/S202312345678.txt", "processed");
    // Removing ilk.sil stands for the first start having used it up; the rerun must bring it back.
    fs::remove(install / "kovueng" / "ilk.sil");  // the first start took it away
    machine.WriteProgram({Member("kovu3", "#!/bin/sh\n# 3.8.1\n"), Member("ilk.sil", ""),
                          Member("versionno.txt", "3.8.1\r\n")});

    // The rerun rewrites every archive member, including the one the operator edited, and leaves
    // files that no archive holds.
    ASSERT_TRUE(machine.Run().ok);
    EXPECT_EQ(machine.folder.Read("root/kovuprg/kovueng/versionno.txt"), "3.8.1\r\n");
    EXPECT_TRUE(fs::exists(install / "kovueng" / "ilk.sil"));
    EXPECT_EQ(machine.folder.Read("root/kovuprg/kovueng/Kovu3.ini"), "[Genel]\r\n");
    // The data member is back to the archive's content even though the operator had changed it.
    EXPECT_EQ(machine.folder.Read("root/kovuprg/dat/12345678.23M"), "raw data");
    EXPECT_EQ(machine.folder.Read("root/kovuprg/dat/S202312345678.txt"), "processed");
}

// A data archive whose member is damaged under a fitting checksum, over an installation
// that holds the member's file: the installed file stays whole and nothing else appears.
TEST(Install, DamagedMemberLeavesTheInstalledFileWhole) {
    // Each case names its damage and edits the data archive at the entry of member 1.
    struct Damage {
        const char* what;
        std::function<void(std::string& bytes, size_t entry)> apply;
    } damages[] = {
        {"data cut short",
         [](std::string& b, size_t e) {
             // Doubling the size field makes the member claim more bytes than its stream holds.
             test::SetLe32At(b, e + dsk::entry::kSize, test::Le32At(b, e + dsk::entry::kSize) * 2);
         }},
        {"stream damaged",
         [](std::string& b, size_t e) {
             const size_t offset = test::Le32At(b, e + dsk::entry::kOffset);
             // Zeroes 100 bytes inside the packed stream of the 9000 byte member.
             for (size_t i = 3000; i < 3100; ++i) b[offset + i] = 0;
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        Machine machine;
        ASSERT_TRUE(machine.Run().ok);
        const fs::path data = DataFolderOf(machine.Install());
        // Istasyon.txt is member 0, so it is written before member 1 fails; that is why it ends up
        // as "new names".
        std::string bytes = ArchiveBytes({Member("Istasyon.txt", "new names"),
                                          Member("12345678.23M", test::NoiseBytes(9000, 4))},
                                         true);
        damage.apply(bytes, test::EntryStart(bytes, 1));
        // Sealed after the edit, so the archive still opens and the damage is only found while
        // member 1 is extracted.
        dsk::SealArchive(bytes);
        machine.folder.Write("medium/veri.dsk", bytes);

        InstallResult result = machine.Run();
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, "File (1) is corrupt");
        const std::string member =
            (machine.request.medium / "veri.dsk").string() + ", member 1 \"12345678.23M\": ";
        // The detail begins with the archive path, the member's index and its quoted name; the
        // remainder depends on the damage.
        EXPECT_EQ(result.detail.substr(0, member.size()), member) << result.detail;
        EXPECT_EQ(machine.folder.Read("root/kovuprg/dat/12345678.23M"), "raw data");
        EXPECT_EQ(machine.folder.Read("root/kovuprg/dat/Istasyon.txt"), "new names");
        // No partial or temporary file is left beside the two members.
        EXPECT_EQ(test::FilesBelow(data),
                  (std::vector<std::string>{"12345678.23M", "Istasyon.txt"}));
    }
}

TEST(Install, FailuresStopTheStepAndKeepWhatWasDone) {
    {
        Machine machine;
        fs::remove(machine.request.medium / "setup.txt");
        InstallResult result = machine.Run();
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, "Cannot read " + (machine.request.medium / "setup.txt").string());
        // Without setup.txt the run stops before making any folder.
        EXPECT_FALSE(fs::exists(machine.Install()));
    }
    {
        Machine machine;
        // A third line of only blanks counts as empty, and the message names the line and what it
        // stands for.
        machine.folder.Write("medium/setup.txt", "kovu3\r\nKOVU3\r\n   \r\n");
        InstallResult result = machine.Run();
        EXPECT_EQ(result.message, (machine.request.medium / "setup.txt").string() +
                                      ": line 3 (the installation folder) is empty");
    }
    {
        Machine machine;
        // With prog.dsk missing, the Folders stage has already run when the program archive step
        // fails.
        fs::remove(machine.request.medium / "prog.dsk");
        InstallResult result = machine.Run();
        EXPECT_EQ(result.message, "Archive file not found");
        EXPECT_TRUE(fs::is_directory(machine.Install() / "yedek"));  // done before the failure
    }
    {
        Machine machine;
        std::string bytes = machine.folder.Read("medium/veri.dsk");
        // One flipped bit in the first byte of veri.dsk is caught when the archive is opened; the
        // detail names the file.
        bytes[0] ^= 1;
        machine.folder.Write("medium/veri.dsk", bytes);
        InstallResult result = machine.Run();
        EXPECT_EQ(result.message, "The archive file appears to be corrupted");
        EXPECT_NE(result.detail.find("veri.dsk"), std::string::npos) << result.detail;
        EXPECT_TRUE(fs::exists(machine.Install() / "kovueng" / "kovu3"));
        EXPECT_FALSE(fs::exists(machine.folder / "Masaüstü"));  // the shortcut comes after both
    }
    {
        Machine machine;
        // A plain file at the installation folder's place blocks the folders beneath it; the
        // message names kovueng, the first folder it cannot make.
        machine.folder.Write("root/kovuprg", "a file where the folder should be");
        InstallResult result = machine.Run();
        EXPECT_EQ(result.message,
                  "Cannot create the folder " + (machine.Install() / "kovueng").string());
    }
}

TEST(Install, TargetGivenReplacesTheFolderOfSetupText) {
    Machine machine;
    // A target in the request overrides the folder given in setup.txt.
    machine.request.target = machine.folder / "başka yer";
    ASSERT_TRUE(machine.Run().ok);
    EXPECT_TRUE(fs::exists(machine.folder / "başka yer" / "kovueng" / "kovu3"));
    // The folder from setup.txt is not created at all when a target is given.
    EXPECT_FALSE(fs::exists(machine.Install()));
}

TEST(SetupText, LinesAreCutTo72CharactersThenTrimmed) {
    const std::string seventy(70, 'x');
    struct Row {
        std::string line3;
        std::string folder;
    } rows[] = {
        {"C:\\kovuprg", "C:\\kovuprg"},
        {"   C:\\kovuprg  \t", "C:\\kovuprg"},
        {"C:\\" + seventy + "yz", "C:\\" + seventy.substr(0, 69)},  // 74 characters
        {seventy + "  tail", seventy},                              // the cut leaves blanks
        {"C:\\ğ" + std::string(67, 'a') + "BCD",
         "C:\\ğ" + std::string(67, 'a') + "B"},  // ğ counts as one
    };
    for (const Row& row : rows) {
        SetupText text = ParseSetupText("kovu3\r\nKOVU3\r\n" + row.line3 + "\r\n");
        EXPECT_EQ(text.klasad, row.folder) << row.line3;
        EXPECT_EQ(text.progad, "kovu3");
        // The same line in the Windows Turkish code page gives the same field.
        EXPECT_EQ(ParseSetupText("a\nb\n" + Utf8ToCp1254(row.line3)).klasad, row.folder)
            << row.line3;
    }
}

TEST(SetupText, InstallationFolderOnThisMachine) {
    SystemLayout layout{"/home/ayşe"};
    // A drive letter is dropped and the rest goes under the layout's root; either slash separates,
    // trailing separators and doubled separators are removed, a bare drive gives the root itself,
    // and an absolute POSIX path is kept as it is.
    const std::pair<const char*, const char*> rows[] = {
        {"C:\\kovuprg", "/home/ayşe/kovuprg"},      {"C:\\kovuprg\\", "/home/ayşe/kovuprg"},
        {"d:/Kovu 3/prg", "/home/ayşe/Kovu 3/prg"}, {"C:\\", "/home/ayşe"},
        {"kovuprg", "/home/ayşe/kovuprg"},          {"/opt/kovu3/", "/opt/kovu3"},
        {"C:\\a\\\\b", "/home/ayşe/a/b"},
    };
    for (const auto& [text, folder] : rows)
        EXPECT_EQ(InstallFolderOf(text, layout), fs::path(folder)) << text;
}

TEST(Shortcut, LauncherQuotesThePathAndFollowsTheUserDesktop) {
    // In Exec the path is quoted, a quote or dollar sign gets a doubled backslash in front and a
    // percent sign is doubled; Path holds the program's folder unescaped.
    EXPECT_EQ(DesktopEntryText("KOVU3", "/home/a b/say \"hi\" $5 100%/kovu3"),
              "[Desktop Entry]\nType=Application\nVersion=1.0\nName=KOVU3\n"
              "Exec=\"/home/a b/say \\\\\"hi\\\\\" \\\\$5 100%%/kovu3\"\n"
              "Path=/home/a b/say \"hi\" $5 100%\nTerminal=false\n");

    test::TestFolder home;
    // HOME and XDG_CONFIG_HOME point into the scratch folder for this scope only.
    test::ScopedEnvironment homeVariable("HOME", home.path().string());
    test::ScopedEnvironment config("XDG_CONFIG_HOME", (home / ".config").string());
    // Without user-dirs.dirs the desktop is Desktop under home.
    EXPECT_EQ(FindDesktopFolder(), home / "Desktop");
    // XDG_DESKTOP_DIR names the folder, with $HOME expanded.
    home.Write(".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Masaüstü\"\n");
    EXPECT_EQ(FindDesktopFolder(), home / "Masaüstü");

    ShortcutResult written = WriteDesktopShortcut(home / "Masaüstü", "a/b", "/x/kovu3");
    EXPECT_EQ(written.error, "");
    // A slash in the title becomes '-' in the launcher's file name.
    EXPECT_EQ(written.file, home / "Masaüstü" / "a-b.desktop");
}

TEST(Shortcut, LauncherShowsTheIconBesideTheProgram) {
    // The Icon line comes between Path and Terminal.
    EXPECT_EQ(DesktopEntryText("KOVU3", "/opt/k/kovu3", "/opt/k/kovu3.png"),
              "[Desktop Entry]\nType=Application\nVersion=1.0\nName=KOVU3\n"
              "Exec=\"/opt/k/kovu3\"\nPath=/opt/k\nIcon=/opt/k/kovu3.png\nTerminal=false\n");

    test::TestFolder folder;
    const fs::path program = folder / "kovueng" / "kovu3";
    folder.Write("kovueng/kovu3", "#!/bin/sh\n");
    // Without a picture next to the program, no Icon line is written.
    ShortcutResult plain = WriteDesktopShortcut(folder / "desk", "KOVU3", program);
    ASSERT_EQ(plain.error, "");
    EXPECT_EQ(folder.Read("desk/KOVU3.desktop"), DesktopEntryText("KOVU3", program));
    // A .png with the program's name beside it adds the Icon line when the launcher is written
    // again.
    folder.Write("kovueng/kovu3.png", "picture");
    ShortcutResult pictured = WriteDesktopShortcut(folder / "desk", "KOVU3", program);
    ASSERT_EQ(pictured.error, "");
    EXPECT_EQ(folder.Read("desk/KOVU3.desktop"),
              DesktopEntryText("KOVU3", program, folder / "kovueng" / "kovu3.png"));
    EXPECT_NE(folder.Read("desk/KOVU3.desktop").find("\nIcon=" + (folder / "kovueng").string()),
              std::string::npos);
}

// The engine's folder present, or missing with the medium's setup program in each state.
TEST(EngineCheck, StartsTheSetupProgramOnlyWhenNeededAndRunnable) {
    test::TestFolder folder;
    SystemLayout layout{folder / "root"};
    const fs::path medium = folder / "medium";
    const fs::path marker = folder / "started";
    // The script writes its working folder into the marker, which shows that it ran and where.
    const std::string script = "#!/bin/sh\necho \"$PWD\" > '" + marker.string() + "'\n";

    // The medium holds no setup program yet.
    EXPECT_EQ(CheckDatabaseEngine(layout, medium).outcome, EngineCheck::SetupMissing);

    folder.Write("medium/VT/setup.exe", script);  // names as a Windows medium may carry them
    // Present but not executable, so it is not started.
    EXPECT_EQ(CheckDatabaseEngine(layout, medium).outcome, EngineCheck::SetupNotRunnable);

    fs::permissions(folder / "medium/VT/setup.exe", fs::perms::owner_exec, fs::perm_options::add);
    fs::create_directories(DatabaseEngineFolder(layout));
    // With the engine's folder present nothing is started, even though the setup program could
    // run.
    EXPECT_EQ(CheckDatabaseEngine(layout, medium).outcome, EngineCheck::EnginePresent);
    // Removing Program Files under the root takes the engine's folder away again.
    fs::remove_all(layout.root / "Program Files");

    // The setup program is started without waiting for it, so the marker is polled for up to 400 ×
    // 50 ms = 20 s.
    EXPECT_EQ(CheckDatabaseEngine(layout, medium).outcome, EngineCheck::SetupStarted);
    for (int i = 0; i < 400 && folder.Read("started").empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(folder.Read("started"), medium.string() + "\n");  // run in the medium folder
}

}  // namespace
}  // namespace kovu3
