/*
 * Finds where this machine keeps the system root, the program's own folder, its fixed files and
 * the locale's date separator. DetectEnvironment reads environment variables and the executable's
 * location, then passes that folder to ResolveProgramFolders, which picks either a self-contained
 * folder or an installed layout. It gets the separator from SystemDateSeparator. FolderText gives
 * each folder the single trailing "/" that the rest of the program appends names to.
 */
#include "shell/platform.h"

#include <langinfo.h>
#include <locale.h>
#include <time.h>

#include <cstdlib>
#include <system_error>

namespace kovu3 {

std::string FolderText(const fs::path& folder) {
    std::string text = folder.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

std::string SystemLayout::RootFolder() const {
    return FolderText(root);
}
std::string SystemLayout::LimdatFolder() const {
    return FolderText(Limdat());
}

std::string DateSeparatorOfPattern(const std::string& pattern) {
    // 2 January 1999, as the original formatted a day after 01/01/1999.
    struct tm date {};
    date.tm_mday = 2;
    date.tm_mon = 0;
    date.tm_year = 99;
    char buffer[128];
    // strftime returns 0 when the output does not fit or is empty; the text is then empty and the
    // separator falls back to "/". A pattern "%d.%m.%Y" gives "02.01.1999" and so ".".
    size_t length = strftime(buffer, sizeof buffer, pattern.c_str(), &date);
    std::string text(buffer, length);
    if (text.find('.') != std::string::npos) return ".";
    return "/";
}

std::string SystemDateSeparator() {
    locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return "/";
    // The pattern is copied into a std::string before freelocale, because the text nl_langinfo_l
    // returns belongs to the locale object being freed.
    std::string pattern = nl_langinfo_l(D_FMT, locale);
    freelocale(locale);
    return DateSeparatorOfPattern(pattern);
}

ProgramFolders ResolveProgramFolders(const fs::path& folder, std::string_view xdgConfigHome,
                                     std::string_view home) {
    // The version file tells a folder of fixed files: a build and setup put it beside the
    // executables, an installation into share/kovu3.
    std::error_code ec;
    const fs::path shared = (folder / ".." / "share" / "kovu3").lexically_normal();
    // A versionno.txt beside the executables keeps everything in that folder, and so does the lack
    // of one in share/kovu3; for example /usr/bin with no /usr/share/kovu3/versionno.txt stays
    // self-contained.
    if (fs::exists(folder / "versionno.txt", ec) || !fs::exists(shared / "versionno.txt", ec))
        return {folder, {}};
    fs::path config(xdgConfigHome);
    if (config.empty() || config.is_relative())
        config = fs::path(home.empty() ? std::string_view("/") : home) / ".config";
    return {config / "kovu3", shared};
}

Environment DetectEnvironment(const char* argv0) {
    Environment env;
    std::error_code ec;
    // The root falls back from KOVU3_SYSTEM_ROOT to HOME and then to the working folder; an empty
    // variable counts as unset.
    if (const char* root = std::getenv("KOVU3_SYSTEM_ROOT"); root && *root) {
        env.layout.root = fs::absolute(root, ec);
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        env.layout.root = home;
    } else {
        env.layout.root = fs::current_path(ec);
    }
    fs::path folder;
    if (const char* given = std::getenv("KOVU3_PROGRAM_FOLDER"); given && *given) {
        folder = fs::absolute(given, ec);
    } else {
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        // argv0 is used only when the /proc link cannot be read.
        if (ec && argv0) exe = fs::absolute(argv0, ec);
        folder = exe.parent_path();
    }
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    ProgramFolders folders = ResolveProgramFolders(folder, config ? config : "", home ? home : "");
    env.programFolder = std::move(folders.programFolder);
    env.fixedFilesFolder = std::move(folders.fixedFilesFolder);
    env.dateSeparator = SystemDateSeparator();
    return env;
}

}  // namespace kovu3
