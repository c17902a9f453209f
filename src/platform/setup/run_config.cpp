/*
 * Turns configuration files into command-line arguments, so that parseRunOptions judges both by
 * the same rules. configArguments goes through a file line by line, puts the login name into
 * folder values and tries the resulting option alone on the parser. An accepted line adds its two
 * arguments; a refused one adds a message to problems, and the reading goes on.
 * argumentsWithConfig then joins the files' arguments and the command line.
 */
#include "platform/setup/run_config.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <system_error>

#include "platform/files/drives.h"
#include "platform/setup/run_options.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// A school's file is a few lines; anything larger is not one.
constexpr std::uintmax_t configLimit = 64 * 1024;

std::string trimmed(std::string_view s) {
    const size_t a = s.find_first_not_of(" \t\r");
    // A blank line has to leave here, as substr from npos throws. Cutting "\r" lets files with CR
    // LF line ends read like others.
    if (a == std::string_view::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

// "%u" the login name, "%%" a "%"; false for another "%".
bool expandLogin(std::string& value, const std::string& login) {
    // Built apart from value, so that after a refusal the caller can still quote the text as
    // written. With the login "pupil7", "/home/%u/50%%" becomes "/home/pupil7/50%"; a "%" at the
    // very end is refused.
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            out += value[i];
            continue;
        }
        const char next = i + 1 < value.size() ? value[i + 1] : '\0';
        if (next == 'u')
            out += login;
        else if (next == '%')
            out += '%';
        else
            return false;
        ++i;
    }
    value = out;
    return true;
}

}  // namespace

std::string loginName() {
    // $USER is asked only when the user id has no usable name in the database; the result may be
    // empty.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

std::vector<std::string> configArguments(const fs::path& file, const std::string& login,
                                         std::vector<std::string>& problems) {
    std::vector<std::string> args;
    std::error_code ec;
    // symlink_status does not follow a link, so a link to nothing counts as present and goes on to
    // readHostFile instead of passing for a missing file.
    if (file.empty() || !fs::exists(fs::symlink_status(file, ec))) return args;
    FileError readError;
    const auto bytes = readHostFile(file, file.string(), readError, configLimit);
    if (!bytes) {
        problems.push_back(readError.detail);
        return args;
    }
    const std::string text(bytes->begin(), bytes->end());
    int number = 0;
    for (size_t at = 0; at < text.size();) {
        // The last line may lack its newline: find then gives npos, and min makes that the end of
        // the text.
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = trimmed(std::string_view(text).substr(at, end - at));
        // Moved on before the first continue below, or a skipped line would be read forever.
        at = end + 1;
        ++number;
        const std::string where = file.string() + ":" + std::to_string(number) + ": ";
        if (line.empty() || line[0] == '#') continue;
        // The first "=" divides the line, so a folder's name may hold others.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            problems.push_back(where + "not a line of \"name = value\"");
            continue;
        }
        const std::string name = trimmed(line.substr(0, eq));
        std::string value = trimmed(line.substr(eq + 1));
        std::vector<std::string> option;
        const bool folder = name == "dir" || name == "settings" ||
                            (name.size() == 1 && std::toupper(static_cast<unsigned char>(name[0])) >= 'A' &&
                             std::toupper(static_cast<unsigned char>(name[0])) <= 'C');
        // Only folders give "%" a meaning; in a card or lpt value it stays as written.
        if (folder && !expandLogin(value, login)) {
            problems.push_back(where + "only %u (the login name) and %% may follow a % in \"" + value + "\"");
            continue;
        }
        if (name == "card" || name == "lpt" || name == "panel" || name == "dir" || name == "settings") {
            option = {"--" + name, value};
        } else if (folder) {
            option = {"--drive", std::string(1, char(std::toupper(static_cast<unsigned char>(name[0])))) + "=" + value};
        } else {
            problems.push_back(where + "unknown name \"" + name + "\" (card, lpt, panel, dir, A, B, C or settings)");
            continue;
        }
        // The value is what the command line would take.
        std::string error;
        // Only the verdict counts here, the parsed options are dropped. An empty value is refused
        // here too: "card =" fails as an option that needs a value.
        if (!parseRunOptions(option, error)) {
            problems.push_back(where + error);
            continue;
        }
        // The parser merely stores the text of --dir, so the folder is looked for here; a drive's
        // folder is not.
        if (name == "dir" && !fs::is_directory(value, ec)) {
            problems.push_back(where + "the start directory " + value + " does not exist");
            continue;
        }
        args.insert(args.end(), option.begin(), option.end());
    }
    return args;
}

std::vector<std::string> argumentsWithConfig(const std::vector<std::string>& commandLine, const fs::path& schoolFile,
                                             const fs::path& userFile, const std::string& login,
                                             std::vector<std::string>& problems) {
    // The order decides because the parser lets a later option replace an earlier one: "--panel
    // on" and then "--panel off" gives off. Drives are replaced letter by letter, so a school's A
    // stays beside a user's B.
    std::vector<std::string> args = configArguments(schoolFile, login, problems);
    const std::vector<std::string> user = configArguments(userFile, login, problems);
    args.insert(args.end(), user.begin(), user.end());
    args.insert(args.end(), commandLine.begin(), commandLine.end());
    return args;
}

}  // namespace platform
