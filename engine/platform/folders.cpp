/*
 * Finds the folders the program uses, creates missing ones, and words the messages for failures.
 * Paths are joined by plain concatenation, so a folder handed from one function to another has to
 * end in its separator. The failure texts read the system's last error at the moment they are
 * built, so they must follow the failed call before another system call replaces that error.
 */
#include "engine/platform/folders.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/platform/sys/files.h"
#include "engine/util/string.h"

bool GetModulePath(String* out) {
    char16_t buffer[261];
    // Room for 260 characters and a terminator.
    const u32 n = sys::ModuleFileName(buffer, 261);
    if (n == 0) return false;
    out->Assign(buffer, n);
    return true;
}

void GetProgramFolder(String* out) {
    String path;
    if (!GetModulePath(&path)) return;
    // With "C:\Games\a.exe" the last backslash is at 8, and the first 9 characters, "C:\Games\",
    // are kept.
    const i32 slash = path.FindLast(u'\\');
    if (slash < 0) return;
    *out = path.Left(static_cast<u32>(slash) + 1);
}

bool IsFolder(const char16_t* path) {
    const u32 a = sys::GetAttributes(path);
    return a != sys::kInvalidAttributes && (a & sys::ATTR_DIRECTORY) != 0;
}

bool IsFolder(const String& path) { return IsFolder(path.Chars()); }

bool CreateFolder(const char16_t* path) { return sys::CreateFolder(path); }

bool CreateFolder(const String& path) { return CreateFolder(path.Chars()); }

bool CreateFolders(const String& path) {
    std::u16string whole(path.Chars());
    while (whole.size() > 1 && (whole.back() == u'/' || whole.back() == u'\\')) whole.pop_back();
    // A lone "/" keeps its separator, because trimming stops at one character. An empty path
    // counts as success with nothing created.
    if (whole.empty() || IsFolder(whole.c_str())) return true;
    // Each folder from the top down; one that is there already is passed over. The last
    // failure is the one that tells why.
    for (std::size_t at = 1; at <= whole.size(); ++at) {
        // Stops only at a separator or at the end: "a/b/c" yields the prefixes "a", "a/b" and
        // "a/b/c". Starting at 1 keeps a leading "/" from giving an empty prefix.
        if (at < whole.size() && whole[at] != u'/' && whole[at] != u'\\') continue;
        const std::u16string part = whole.substr(0, at);
        if (IsFolder(part.c_str())) continue;
        if (sys::CreateFolder(part.c_str())) continue;
        // Made meanwhile by someone else, or the reason it could not be made.
        const u32 error = sys::LastError();
        // Both error values are saved before IsFolder, whose own system call may replace them, and
        // put back for SystemReason to read.
        const int number = sys::LastErrorNumber();
        if (IsFolder(part.c_str())) continue;
        sys::SetLastError(error, number);
        return false;
    }
    return true;
}

namespace {

bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

}  // namespace

std::string FolderFromHere(const std::string& path) {
    if (!path.empty() && path[0] != '/') {
        char here[4096];
        // With "/home/u" as the current folder, "data" becomes "/home/u/data/". If getcwd fails,
        // the path stays relative and only gains its slash.
        if (getcwd(here, sizeof here) != nullptr) return WithSlash(WithSlash(here) + path);
    }
    return WithSlash(path);
}

UserFolders FindUserFolders(const std::string& userDir, const EnvironmentReader& env) {
    std::string one = userDir;
    // The argument wins over the environment variable; an empty variable counts as unset.
    if (one.empty()) {
        const char* set = env("TARNWICK_USER_DIR");
        if (set != nullptr) one = set;
    }
    if (!one.empty()) {
        one = FolderFromHere(one);
        return UserFolders{one + "Save/", one};
    }
    const char* home = env("HOME");
    // Each folder falls back on its own, so one may come from its XDG variable and the other from
    // HOME. An empty result leaves the matching field of UserFolders empty.
    auto base = [&](const char* variable, const char* underHome) -> std::string {
        const char* set = env(variable);
        if (Absolute(set)) return WithSlash(set);
        if (home == nullptr || home[0] == 0) return std::string();
        return WithSlash(home) + underHome;
    };
    UserFolders out;
    const std::string data = base("XDG_DATA_HOME", ".local/share/");
    const std::string config = base("XDG_CONFIG_HOME", ".config/");
    if (!data.empty()) out.saves = data + "tarnwick/Save/";
    if (!config.empty()) out.settings = config + "tarnwick/";
    return out;
}

String NextScreenshotPath(const String& folder) {
    const String pattern = String::ConcatText(folder, u"screenshot*.bmp");
    u32 highest = 0;
    sys::FindData found;
    sys::FindHandle find = sys::FindFirst(pattern.Chars(), &found);
    for (bool more = find != nullptr; more; more = sys::FindNext(find, &found)) {
        // The fixed parts take 10 and 4 characters, so lengths 15 to 23 leave one to nine digits,
        // and the largest number, 999999999, fits in a u32.
        const std::u16string name(found.name);
        // "screenshot" + digits + ".bmp"; other names that match the pattern are not ours.
        if (name.size() < 15 || name.size() > 23) continue;
        const std::size_t digits = name.size() - 14;
        u32 n = 0;
        bool number = true;
        for (std::size_t i = 10; i < 10 + digits; ++i) {
            number = number && name[i] >= u'0' && name[i] <= u'9';
            // A character that is no digit may wrap this sum, which does no harm since number is
            // then false and n is ignored.
            n = n * 10 + static_cast<u32>(name[i] - u'0');
        }
        if (number && n > highest) highest = n;
    }
    if (find) sys::FindClose(find);
    String path = folder;
    // The padding is a minimum width: an empty folder gives 001, a highest of 7 gives 008, and 999
    // gives 1000.
    path.AppendFormat(u"screenshot%03u.bmp", highest + 1);
    return path;
}

String PathFromUtf8(const std::string& path) {
    // UTF-16 never needs more units than UTF-8 has bytes, so this is enough; the extra unit keeps
    // &wide[0] valid for an empty path.
    std::u16string wide(path.size() + 1, u'\0');
    const u32 n =
        sys::MultiByteToWide(path.c_str(), static_cast<i32>(path.size()), &wide[0], static_cast<u32>(wide.size()));
    wide.resize(n);
    return String(wide.c_str());
}

String SystemReason() { return PathFromUtf8(sys::LastErrorText()); }

String FolderFailureText(const String& folder) {
    const u32 n = folder.Length();
    // The length test leaves a lone "/" whole, which would otherwise be shown as an empty name.
    const bool trailing = n > 1 && (folder.Chars()[n - 1] == u'/' || folder.Chars()[n - 1] == u'\\');
    return String::Format(u"Unable to create '%s' folder: %s", trailing ? folder.Left(n - 1) : folder, SystemReason());
}

String SaveFailureText(const String& path) { return String::Format(u"Unable to save [%s]: %s", path, SystemReason()); }
