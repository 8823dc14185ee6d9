// Files, folders and text files on POSIX.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/sys/files.h"
#include "engine/platform/sys/headless/headless.h"

namespace sys {

namespace {

// The failure state behind LastError and its companions. Successful calls leave both numbers
// alone, so they are worth reading only right after a call has reported failure.
u32 g_last_error = ERR_NONE;
int g_last_errno = 0;  // the system's own number behind g_last_error, for its own words

// Many system numbers fold into one code here: EACCES, EPERM and EROFS all become
// ERR_ACCESS_DENIED. Numbers without a case, such as EISDIR, end as ERR_OTHER, and g_last_errno
// then still tells them apart.
u32 ErrorFromErrno(int e) {
    switch (e) {
        case 0: return ERR_NONE;
        case ENOENT: return ERR_FILE_NOT_FOUND;
        case ENOTDIR: return ERR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EROFS: return ERR_ACCESS_DENIED;
        case EBADF: return ERR_INVALID_HANDLE;
        case ENOSPC:
        case EDQUOT: return ERR_DISK_FULL;
        case EEXIST: return ERR_ALREADY_EXISTS;
        default: return ERR_OTHER;
    }
}

// Must run straight after the failing call, before another library call such as close can change
// errno.
void FailFromErrno() {
    g_last_errno = errno;
    g_last_error = ErrorFromErrno(errno);
}

// The system's number for a failure of ours that had none (an injected fault, a bad handle).
int ErrnoOf(u32 error) {
    // Not an exact inverse of ErrorFromErrno: ERR_PATH_NOT_FOUND gives ENOENT, which would map
    // back to ERR_FILE_NOT_FOUND. That is why the code and the number are stored side by side and
    // not derived from each other later.
    switch (error) {
        case ERR_NONE: return 0;
        case ERR_FILE_NOT_FOUND:
        case ERR_PATH_NOT_FOUND:
        case ERR_NO_MORE_FILES: return ENOENT;
        case ERR_ACCESS_DENIED: return EACCES;
        case ERR_INVALID_HANDLE: return EBADF;
        case ERR_DISK_FULL: return ENOSPC;
        case ERR_ALREADY_EXISTS: return EEXIST;
        default: return EIO;
    }
}

void Fail(u32 error) {
    g_last_error = error;
    g_last_errno = ErrnoOf(error);
}

std::u16string ToUtf16(const std::string& s) {
    // One unit per input byte is enough: sequences of one to three bytes give one unit, four bytes
    // give two, and a bad byte gives one U+FFFD. The extra unit keeps the buffer non-empty for an
    // empty string.
    std::u16string out(s.size() + 1, u'\0');
    const u32 n = MultiByteToWide(s.data(), static_cast<i32>(s.size()), &out[0], static_cast<u32>(out.size()));
    out.resize(n);
    return out;
}

bool ToUtf8(const char16_t* in, std::string* out) {
    u32 len = 0;
    while (in[len]) ++len;
    // A single unit needs at most three bytes, and a surrogate pair needs four for its two units,
    // so three per unit covers the worst case.
    out->assign(static_cast<std::size_t>(len) * 3 + 1, '\0');
    const u32 n = WideToMultiByte(in, static_cast<i32>(len), &(*out)[0], static_cast<u32>(out->size()));
    // The converter returns 0 both for failure and for empty input, so the length decides which
    // one it was.
    if (n == 0 && len != 0) return false;
    out->resize(n);
    return true;
}

// Folds ASCII letters only. Bytes of a multi-byte UTF-8 character pass through unchanged, so
// accented letters must match exactly.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    return i == a.size() && b[i] == 0;
}

bool Exists(const std::string& path) {
    struct stat st;
    // lstat looks at the link itself, so a symbolic link whose target is gone still counts as an
    // existing name.
    return lstat(path.c_str(), &st) == 0;
}

// Resolves each part of a slash path against the disk: exact spelling first, then without
// regard to case; parts that do not exist keep their spelling.
std::string Resolve(const std::string& path) {
    std::string out;
    std::size_t i = 0;
    if (!path.empty() && path[0] == '/') {
        out = "/";
        i = 1;
    }
    // Turns false at the first part with no match on disk. Nothing below a missing folder can
    // exist, so the remaining parts are copied as given without more lookups.
    bool resolving = true;
    while (i <= path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        std::string part = path.substr(i, j - i);
        const bool last = j >= path.size();
        if (!part.empty()) {
            std::string candidate = out + part;
            // An exact match skips the folder scan, so when both "Data" and "data" exist, the
            // spelling asked for wins.
            if (resolving && part != "." && part != ".." && !Exists(candidate)) {
                DIR* dir = opendir(out.empty() ? "." : out.c_str());
                bool found = false;
                if (dir) {
                    std::vector<std::string> matches;
                    while (dirent* e = readdir(dir))
                        if (EqualNoCase(part, e->d_name)) matches.push_back(e->d_name);
                    closedir(dir);
                    if (!matches.empty()) {
                        std::sort(matches.begin(), matches.end());  // the same choice every run
                        candidate = out + matches[0];
                        found = true;
                    }
                }
                if (!found) resolving = false;
            }
            out = candidate;
            // The slash is put back after each part but the last. Repeated slashes give empty
            // parts and collapse, so "a//b" becomes "a/b", while a trailing slash survives: "a/"
            // stays "a/".
            if (!last) out += '/';
        } else if (!last && !out.empty() && out.back() != '/') {
            out += '/';
        }
        i = j + 1;
    }
    return out;
}

// The common entry for paths from callers: converts to UTF-8, turns backslashes into slashes and
// matches the spelling to the disk. On failure it has already set the last error, so callers just
// return.
bool Native(const char16_t* path, std::string* out) {
    if (!path) {
        Fail(ERR_PATH_NOT_FOUND);
        return false;
    }
    std::string utf8;
    if (!ToUtf8(path, &utf8)) {
        Fail(ERR_PATH_NOT_FOUND);
        return false;
    }
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    *out = Resolve(utf8);
    return true;
}

int Fd(FileHandle f) { return static_cast<int>(f); }

// '*' any run, '?' one character; without regard to case. "*.*" matches every name.
bool WildMatch(const char* pattern, const char* name) {
    // Without this case the dot in the pattern would have to match, and a name such as "readme"
    // would be left out.
    if (std::strcmp(pattern, "*.*") == 0) return true;
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            // Remembers the star and lets it match nothing at first. On a later mismatch the star
            // takes one more character and matching starts again behind it. With "*.dat" and
            // "a.b.dat", the first dot fails at "b", the star grows to "a.b", and the rest
            // matches. Only the latest star needs retrying.
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern && FoldCase(*pattern) == FoldCase(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    // Stars left at the end may match nothing; anything else left in the pattern means the name
    // was too short.
    return *pattern == 0;
}

// Follows symbolic links, so a link to a folder counts as a folder. The read-only flag comes from
// whether this process may write, and the hidden flag from a leading dot in the name. ATTR_NORMAL
// appears only when no other flag is set.
u32 AttributesOf(const std::string& path, const char* name) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return kInvalidAttributes;
    u32 a = S_ISDIR(st.st_mode) ? static_cast<u32>(ATTR_DIRECTORY) : 0u;
    if (access(path.c_str(), W_OK) != 0) a |= ATTR_READONLY;
    if (name && name[0] == '.') a |= ATTR_HIDDEN;
    return a == 0 ? ATTR_NORMAL : a;
}

// A search in progress: the full, sorted list of matches and the index of the next one to hand
// out. FindFirst allocates it, and the caller owns it as an opaque handle until FindClose.
struct FindState {
    struct Entry {
        std::string name;
        u32 attributes;
        u64 size;
    };
    std::vector<Entry> entries;
    std::size_t next = 0;
};

bool Fill(FindState* state, FindData* out) {
    if (state->next >= state->entries.size()) {
        Fail(ERR_NO_MORE_FILES);
        return false;
    }
    const FindState::Entry& e = state->entries[state->next++];
    std::u16string name = ToUtf16(e.name);
    // Longer names are cut to 259 units, which leaves index 259 for the terminator.
    const std::size_t n = std::min<std::size_t>(name.size(), 259);
    std::memcpy(out->name, name.data(), n * sizeof(char16_t));
    out->name[n] = 0;
    out->attributes = e.attributes;
    out->size = e.size;
    return true;
}

}  // namespace

u32 LastError() { return g_last_error; }
void SetLastError(u32 error) { Fail(error); }
int LastErrorNumber() { return g_last_errno; }
// Stores both numbers as given, so a pair saved earlier can be put back exactly. The one-argument
// form would turn a saved EPERM into EACCES.
void SetLastError(u32 error, int number) {
    g_last_error = error;
    g_last_errno = number;
}
const char* LastErrorText() { return g_last_errno != 0 ? std::strerror(g_last_errno) : ""; }

bool NativePath(const char16_t* path, char* out, u32 capacity) {
    std::string native;
    // The capacity counts the terminating zero: a path of 10 bytes needs room for 11.
    if (!Native(path, &native) || !out || native.size() + 1 > capacity) return false;
    std::memcpy(out, native.c_str(), native.size() + 1);
    return true;
}

FileHandle OpenRead(const char16_t* path) {
    std::string native;
    if (!Native(path, &native)) return kInvalidFile;
    // Without O_NONBLOCK opening a pipe waits for a writer; only a regular file is one to read
    // (a folder, a pipe or a device is refused at once).
    int fd = open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        FailFromErrno();
        return kInvalidFile;
    }
    struct stat st;
    // Checks the open descriptor and not the path, so the answer is about the very file that will
    // be read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        Fail(ERR_ACCESS_DENIED);
        return kInvalidFile;
    }
    // O_NONBLOCK was needed only for the open itself; the descriptor handed out goes back to
    // ordinary blocking reads.
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

FileHandle CreateWrite(const char16_t* path) {
    std::string native;
    if (!Native(path, &native)) return kInvalidFile;
    // Because the path is matched without regard to case, asking for "save.dat" when only
    // "Save.dat" exists empties and reuses that file and makes no second one.
    int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        FailFromErrno();
        return kInvalidFile;
    }
    return fd;
}

FileHandle CreateNew(const char16_t* path) {
    std::string native;
    if (!Native(path, &native)) return kInvalidFile;
    // O_EXCL makes the check and the creation one step, and an existing name gives
    // ERR_ALREADY_EXISTS. A name that differs only in case counts as existing too, since the path
    // has been resolved to it.
    int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        FailFromErrno();
        return kInvalidFile;
    }
    return fd;
}

u32 Read(FileHandle file, void* buffer, u32 n) {
    if (file == kInvalidFile || !buffer) {
        Fail(ERR_INVALID_HANDLE);
        return 0;
    }
    u32 done = 0;
    // read may deliver less than asked, so it repeats until the count is full, the file ends or an
    // error stops it. The end of the file gives a short count without touching the last error.
    while (done < n) {
        ssize_t r = read(Fd(file), static_cast<char*>(buffer) + done, n - done);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            FailFromErrno();
            break;
        }
        if (r == 0) break;
        done += static_cast<u32>(r);
    }
    return done;
}

u32 Write(FileHandle file, const void* buffer, u32 n) {
    if (file == kInvalidFile || !buffer) {
        Fail(ERR_INVALID_HANDLE);
        return 0;
    }
    u32 injected = ERR_NONE;
    // The fault layer may cut the count before anything is written. With 100 bytes of pretend disk
    // left, a write of 300 puts 100 in the file, returns 100 and reports ERR_DISK_FULL.
    const u32 allowed = headless::detail::AllowWrite(n, &injected);
    u32 done = 0;
    while (done < allowed) {
        ssize_t r = write(Fd(file), static_cast<const char*>(buffer) + done, allowed - done);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            FailFromErrno();
            break;
        }
        done += static_cast<u32>(r);
    }
    // Set after the loop so that the injected error is the one the caller finds.
    if (injected != ERR_NONE) Fail(injected);
    return done;
}

i64 Seek(FileHandle file, i64 offset, int origin) {
    // An origin that is neither of the two named values counts from the start of the file.
    const int whence = origin == SEEK_FROM_CURRENT ? SEEK_CUR : origin == SEEK_FROM_END ? SEEK_END : SEEK_SET;
    off_t r = lseek(Fd(file), static_cast<off_t>(offset), whence);
    if (r < 0) {
        FailFromErrno();
        return -1;
    }
    return static_cast<i64>(r);
}

i64 FileSize(FileHandle file) {
    struct stat st;
    if (fstat(Fd(file), &st) != 0) {
        FailFromErrno();
        return -1;
    }
    return static_cast<i64>(st.st_size);
}

bool Flush(FileHandle file) {
    if (headless::detail::FlushFails()) {
        Fail(ERR_DISK_FULL);
        return false;
    }
    // EINVAL and EROFS mean that this kind of file or file system cannot be synced, which is not a
    // loss of data, so they count as success.
    if (fsync(Fd(file)) != 0 && errno != EINVAL && errno != EROFS) {
        FailFromErrno();
        return false;
    }
    return true;
}

bool Close(FileHandle file) {
    if (file == kInvalidFile) return false;
    // After EINTR the descriptor must not be closed again: on Linux it is already released, and
    // its number may belong to another file by then.
    if (close(Fd(file)) != 0 && errno != EINTR) {
        FailFromErrno();
        return false;
    }
    // The injected failure comes after the real close, so a test that asks for it does not leak
    // the descriptor.
    if (headless::detail::CloseFails()) {
        Fail(ERR_OTHER);
        return false;
    }
    return true;
}

u32 GetAttributes(const char16_t* path) {
    std::string native;
    if (!Native(path, &native)) return kInvalidAttributes;
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    const std::size_t slash = native.rfind('/');
    const char* name = native.c_str() + (slash == std::string::npos ? 0 : slash + 1);
    u32 a = AttributesOf(native, name);
    if (a == kInvalidAttributes) FailFromErrno();
    return a;
}

bool CreateFolder(const char16_t* path) {
    std::string native;
    if (!Native(path, &native)) return false;
    // Makes one level only, so the parent must exist. A folder that is already there fails with
    // ERR_ALREADY_EXISTS.
    if (mkdir(native.c_str(), 0755) != 0) {
        FailFromErrno();
        return false;
    }
    return true;
}

bool Rename(const char16_t* from, const char16_t* to) {
    std::string a, b;
    if (!Native(from, &a) || !Native(to, &b)) return false;
    // Tested before the real rename, so an injected failure leaves both files as they were.
    if (headless::detail::RenameFails()) {
        Fail(ERR_ACCESS_DENIED);
        return false;
    }
    if (rename(a.c_str(), b.c_str()) != 0) {
        FailFromErrno();
        return false;
    }
    return true;
}

bool Remove(const char16_t* path) {
    std::string native;
    if (!Native(path, &native)) return false;
    if (unlink(native.c_str()) != 0) {
        FailFromErrno();
        return false;
    }
    return true;
}

// Makes changes to the folder's entries durable, such as a new or renamed file; syncing the file
// alone need not cover its name.
bool SyncFolder(const char16_t* path) {
    std::string native;
    if (!Native(path, &native)) return false;
    if (native.empty()) native = ".";
    const int fd = open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        FailFromErrno();
        return false;
    }
    const bool ok = fsync(fd) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP;
    // The error is recorded before close, which could overwrite errno.
    if (!ok) FailFromErrno();
    close(fd);
    return ok;
}

i64 SecondsSinceWritten(const char16_t* path) {
    std::string native;
    if (!Native(path, &native)) return -1;
    struct stat st;
    if (stat(native.c_str(), &st) != 0) {
        FailFromErrno();
        return -1;
    }
    const i64 age = static_cast<i64>(time(nullptr)) - static_cast<i64>(st.st_mtime);
    // A file stamped in the future, for instance after the clock was set back, counts as just
    // written. That also keeps -1 for failure alone.
    return age < 0 ? 0 : age;
}

u32 ProcessId() { return static_cast<u32>(getpid()); }

// Reads the whole folder at once, so files made later do not show up in FindNext. The handle
// returned must go to FindClose; a null result needs no closing.
FindHandle FindFirst(const char16_t* pattern, FindData* out) {
    std::string utf8;
    if (!pattern || !out || !ToUtf8(pattern, &utf8)) {
        Fail(ERR_FILE_NOT_FOUND);
        return nullptr;
    }
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    const std::size_t slash = utf8.rfind('/');
    // Only the folder part is resolved on disk, and it keeps its slash so that names can be
    // appended directly. "Data\*.pak" splits into the folder "Data/" and the pattern "*.pak".
    std::string folder = slash == std::string::npos ? std::string() : Resolve(utf8.substr(0, slash + 1));
    const std::string name_pattern = slash == std::string::npos ? utf8 : utf8.substr(slash + 1);
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) {
        FailFromErrno();
        return nullptr;
    }
    FindState* state = new FindState;
    while (dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        if (!WildMatch(name_pattern.c_str(), e->d_name)) continue;
        const std::string full = folder + e->d_name;
        struct stat st;
        // Entries that cannot be examined, such as links to nothing or files deleted meanwhile,
        // are left out.
        if (stat(full.c_str(), &st) != 0) continue;
        state->entries.push_back(
            {e->d_name, AttributesOf(full, e->d_name), S_ISDIR(st.st_mode) ? 0 : static_cast<u64>(st.st_size)});
    }
    closedir(dir);
    // readdir gives no particular order; sorting by bytes makes the results repeatable.
    std::sort(state->entries.begin(), state->entries.end(),
              [](const FindState::Entry& a, const FindState::Entry& b) { return a.name < b.name; });
    if (!Fill(state, out)) {
        delete state;
        // Replaces the ERR_NO_MORE_FILES that Fill has just set: a first search without a match is
        // reported as a missing file.
        Fail(ERR_FILE_NOT_FOUND);
        return nullptr;
    }
    return state;
}

bool FindNext(FindHandle find, FindData* out) {
    if (!find || !out) {
        Fail(ERR_INVALID_HANDLE);
        return false;
    }
    return Fill(static_cast<FindState*>(find), out);
}

void FindClose(FindHandle find) { delete static_cast<FindState*>(find); }

u32 ModuleFileName(char16_t* out, u32 capacity) {
    if (!out || capacity == 0) return 0;
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) {
        FailFromErrno();
        return 0;
    }
    // readlink does not terminate its result; the byte held back in the call above makes room for
    // it.
    buffer[n] = 0;
    std::u16string wide = ToUtf16(buffer);
    std::replace(wide.begin(), wide.end(), u'/', u'\\');
    if (wide.size() + 1 > capacity) {
        Fail(ERR_OTHER);
        return 0;
    }
    std::memcpy(out, wide.data(), wide.size() * sizeof(char16_t));
    out[wide.size()] = 0;
    return static_cast<u32>(wide.size());
}

TextFile OpenText(const char16_t* path) {
    std::string native;
    if (!Native(path, &native)) return nullptr;
    std::FILE* f = std::fopen(native.c_str(), "rb");
    if (!f) FailFromErrno();
    return f;
}

bool ReadLine(TextFile file, char* out, u32 capacity) {
    // With room for one byte fgets could store only the terminator, and a caller's loop would
    // never advance. A line longer than the buffer arrives over several calls, and the newline is
    // kept where it fits.
    if (!file || !out || capacity < 2) return false;
    return std::fgets(out, static_cast<int>(capacity), static_cast<std::FILE*>(file)) != nullptr;
}

void CloseText(TextFile file) {
    if (file) std::fclose(static_cast<std::FILE*>(file));
}

// Decodes UTF-8 into UTF-16. A negative n means a terminated string, and the terminator is then
// converted and counted too. Returns the units written, or 0 if they do not fit, in which case the
// buffer may already be partly filled.
u32 MultiByteToWide(const char* in, i32 n, char16_t* out, u32 capacity) {
    if (!in || !out) return 0;
    const std::size_t len = n < 0 ? std::strlen(in) + 1 : static_cast<std::size_t>(n);
    const u8* s = reinterpret_cast<const u8*>(in);
    u32 w = 0;
    auto put = [&](char16_t c) {
        if (w >= capacity) return false;
        out[w++] = c;
        return true;
    };
    for (std::size_t i = 0; i < len;) {
        u32 c = s[i];
        u32 extra = 0;
        if (c < 0x80)
            extra = 0;
        else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            c &= 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            c &= 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            c &= 0x07;
        } else {
            if (!put(0xFFFD)) return 0;
            ++i;
            continue;
        }
        // Checks that the whole sequence lies inside the input before its following bytes are
        // read.
        bool ok = i + extra < len;
        for (u32 k = 1; ok && k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (s[i + k] & 0x3F);
        }
        static const u32 kMin[4] = {0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms, values past U+10FFFF and encoded surrogates. The bytes C0 80
        // decode to 0, below the two-byte minimum of 0x80, so they become two U+FFFD, as decoding
        // resumes just one byte further on.
        if (!ok || c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            if (!put(0xFFFD)) return 0;
            ++i;
            continue;
        }
        i += extra + 1;
        if (c >= 0x10000) {
            // Splits the value into a surrogate pair. U+1F600 less 0x10000 is 0xF600; its upper
            // bits 0x3D give D83D and its low ten bits 0x200 give DE00.
            c -= 0x10000;
            if (!put(static_cast<char16_t>(0xD800 + (c >> 10))) || !put(static_cast<char16_t>(0xDC00 + (c & 0x3FF))))
                return 0;
        } else if (!put(static_cast<char16_t>(c))) {
            return 0;
        }
    }
    return w;
}

// The reverse of MultiByteToWide, with the same rules for a negative n and for output that does
// not fit.
u32 WideToMultiByte(const char16_t* in, i32 n, char* out, u32 capacity) {
    if (!in || !out) return 0;
    std::size_t len = 0;
    if (n < 0) {
        while (in[len]) ++len;
        ++len;
    } else {
        len = static_cast<std::size_t>(n);
    }
    u32 w = 0;
    auto put = [&](u32 c) {
        char buf[4];
        u32 k = 0;
        if (c < 0x80)
            buf[k++] = static_cast<char>(c);
        else if (c < 0x800) {
            buf[k++] = static_cast<char>(0xC0 | (c >> 6));
            buf[k++] = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+20AC, for example, splits into 2, 2 and 0x2C and becomes E2 82 AC.
            buf[k++] = static_cast<char>(0xE0 | (c >> 12));
            buf[k++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            buf[k++] = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            buf[k++] = static_cast<char>(0xF0 | (c >> 18));
            buf[k++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            buf[k++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            buf[k++] = static_cast<char>(0x80 | (c & 0x3F));
        }
        // Checked for the whole character, so the output never ends in the middle of one.
        if (w + k > capacity) return false;
        std::memcpy(out + w, buf, k);
        w += k;
        return true;
    };
    for (std::size_t i = 0; i < len; ++i) {
        u32 c = in[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < len && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate without its partner has no UTF-8 form, so U+FFFD takes its place.
            c = 0xFFFD;
        }
        if (!put(c)) return 0;
    }
    return w;
}

}  // namespace sys
