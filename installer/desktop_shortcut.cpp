/*
 * Builds and writes a freedesktop launcher for the installed program. FindDesktopFolder reads
 * XDG_DESKTOP_DIR from user-dirs.dirs and falls back to the Desktop folder under HOME.
 * DesktopEntryText escapes every value with StringValue, and the program path also goes through
 * ExecArgument. WriteDesktopShortcut joins these: it creates the folder, writes the text through
 * WriteFileReplacing, then adds the execute bits.
 */
#include "installer/desktop_shortcut.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "shell/file_io.h"
#include "shell/text_codec.h"

namespace kovu3 {
namespace {

// Escapes of the launcher format's string values.
std::string StringValue(std::string_view text) {
    // Only backslash, newline, carriage return and tab are escaped; every other byte, non-ASCII
    // included, passes unchanged, so "a<TAB>b" becomes "a\tb".
    std::string value;
    for (char c : text) {
        switch (c) {
            case '\\':
                value += "\\\\";
                break;
            case '\n':
                value += "\\n";
                break;
            case '\r':
                value += "\\r";
                break;
            case '\t':
                value += "\\t";
                break;
            default:
                value += c;
        }
    }
    return value;
}

// One quoted argument of the Exec key: quoted, with ", `, $ and \ escaped inside the
// quotes, then escaped once more as a string value; "%" is doubled as field codes use it.
std::string ExecArgument(std::string_view word) {
    // The shell quoting is applied first and the string-value escaping second, so each backslash
    // doubles: the word a$b becomes "a\$b" and then "a\\$b" in the file.
    std::string quoted = "\"";
    for (char c : word) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (char c : StringValue(quoted)) {
        // The "%" doubling runs last, on the fully escaped text, so 50% ends as "50%%".
        value += c;
        if (c == '%') value += '%';
    }
    return value;
}

// The value of XDG_DESKTOP_DIR in user-dirs.dirs: a shell word in double quotes, "$HOME/..."
// or an absolute path. Read here rather than through the xdg-user-dir script, which takes
// the file's path apart at blanks.
std::optional<fs::path> ConfiguredDesktop(const fs::path& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An empty XDG_CONFIG_HOME counts as unset and leads to ~/.config.
    fs::path file = (config && *config ? fs::path(config) : home / ".config") / "user-dirs.dirs";
    auto bytes = ReadWholeFile(file);
    // A missing or unreadable file gives nullopt, and the caller then uses HOME/Desktop.
    if (!bytes) return std::nullopt;
    std::optional<fs::path> desktop;
    for (std::string_view line : SplitLines(*bytes)) {
        line = TrimBlanks(line);
        if (!line.starts_with("XDG_DESKTOP_DIR=")) continue;
        // 16 is the length of "XDG_DESKTOP_DIR=".
        line.remove_prefix(16);
        // The quotes are stripped only when both ends carry one; the backslash handling below runs
        // in either case.
        if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
            line = line.substr(1, line.size() - 2);
        std::string value;
        for (size_t i = 0; i < line.size(); ++i) {
            // A backslash keeps the character after it literally; a lone backslash at the end is
            // kept.
            if (line[i] == '\\' && i + 1 < line.size()) ++i;
            value += line[i];
        }
        for (std::string_view prefix : {"$HOME", "${HOME}"}) {
            // With HOME=/home/u, "$HOME/Masa" becomes /home/u/Masa; "${HOME}" is matched
            // separately because it does not start with "$HOME".
            if (value.starts_with(prefix)) value = home.string() + value.substr(prefix.size());
        }
        // A value that is not absolute after expansion is ignored and leaves any earlier value in
        // place.
        if (!value.empty() && value.front() == '/')
            desktop = fs::path(value);  // the last one counts
    }
    return desktop;
}

}  // namespace

fs::path FindDesktopFolder() {
    const char* home = std::getenv("HOME");
    // An unset or empty HOME gives "/", so the fallback is /Desktop.
    const fs::path homeFolder = home && *home ? home : "/";
    return ConfiguredDesktop(homeFolder).value_or(homeFolder / "Desktop");
}

std::string DesktopEntryText(std::string_view name, const fs::path& program, const fs::path& icon) {
    // With no icon the Icon line is left out entirely.
    const std::string iconLine = icon.empty() ? "" : "Icon=" + StringValue(icon.string()) + "\n";
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.0\n"
           "Name=" +
           StringValue(name) +
           "\n"
           "Exec=" +
           ExecArgument(program.string()) +
           "\n"
           "Path=" +
           StringValue(program.parent_path().string()) + "\n" + iconLine + "Terminal=false\n";
}

ShortcutResult WriteDesktopShortcut(const fs::path& desktop, std::string_view name,
                                    const fs::path& program) {
    std::string fileName(name);
    for (char& c : fileName) {
        // Only "/" is replaced, so the name cannot reach into another folder; other characters
        // stay.
        if (c == '/') c = '-';
    }
    ShortcutResult result;
    result.file = desktop / (fileName + ".desktop");
    std::error_code ec;
    // The error code is ignored here; the is_directory check that follows decides.
    fs::create_directories(desktop, ec);
    if (!fs::is_directory(desktop, ec)) {
        result.error = "Cannot create the desktop folder " + desktop.string();
        return result;
    }
    const fs::path icon = program.parent_path() / kLauncherIcon;
    std::error_code iconError;
    // Any failure to stat the icon counts as no icon.
    const bool hasIcon = fs::is_regular_file(icon, iconError);
    result.error = WriteFileReplacing(result.file,
                                      DesktopEntryText(name, program, hasIcon ? icon : fs::path()));
    if (!result.error.empty()) return result;
    // perm_options::add keeps the existing bits; a failure here is ignored, and the result still
    // reports success.
    fs::permissions(result.file,
                    fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, ec);
    return result;
}

}  // namespace kovu3
