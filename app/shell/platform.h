#pragma once
// Where the system's fixed files live on this machine. The program was made for a drive
// root with fixed paths under it (C:\Limdat, C:\Mirtask.txt, ...); here one system root
// stands for that drive: $KOVU3_SYSTEM_ROOT when set, else the user's home folder.

#include <filesystem>
#include <string>
#include <string_view>

namespace kovu3 {

namespace fs = std::filesystem;

struct SystemLayout {
    fs::path root;  // stands for C:\ (always an absolute path)

    fs::path Limdat() const { return root / "Limdat"; }
    fs::path ProgrammerMarker() const { return root / "Mirtask.txt"; }
    fs::path StationList() const { return root / "Kovu_ist.Txt"; }
    fs::path IniBackup() const { return root / "Kovu3ini.bak"; }
    fs::path StationDatabase() const { return Limdat() / "Istasyon.db"; }
    // "C:\" and "C:\Limdat\" as folder texts ending in the separator.
    std::string RootFolder() const;
    std::string LimdatFolder() const;
};

// What the program finds about the machine it runs on.
struct Environment {
    SystemLayout layout;
    // Where the program writes its own files (Kovu3.ini, List3.sil): the executable's folder,
    // or $KOVU3_PROGRAM_FOLDER; for an installed program, its folder under the user's
    // configuration folder.
    fs::path programFolder;
    // Where its fixed files lie (templates, logos, versionno.txt, the station database
    // template); empty: the program folder.
    fs::path fixedFilesFolder;
    std::string dateSeparator;  // "/" or "."
};

// The environment of this process; `argv0` helps only when /proc/self/exe is unreadable.
Environment DetectEnvironment(const char* argv0);

struct ProgramFolders {
    fs::path programFolder;
    fs::path fixedFilesFolder;  // empty: the program folder
};

// The folders of a program whose executable lies in `folder`. A build or an installation
// made by setup keeps everything there. An installed program (cmake --install, the Debian
// package) has only the executables in bin/, which is not its own to write, and its fixed
// files in share/kovu3 beside it: it writes under `configHome`/kovu3 instead, `configHome`
// being $XDG_CONFIG_HOME when that is an absolute path, else `home`/.config.
ProgramFolders ResolveProgramFolders(const fs::path& folder, std::string_view xdgConfigHome,
                                     std::string_view home);

// The separator of a short date written with a strftime pattern: the "." wins over "/"
// when both occur; a pattern with neither gives "/" (dates must stay readable).
std::string DateSeparatorOfPattern(const std::string& pattern);
// The separator of the user's locale (LC_TIME), read without changing the process locale.
std::string SystemDateSeparator();

// A folder path as text, ending in exactly one "/".
std::string FolderText(const fs::path& folder);

}  // namespace kovu3
