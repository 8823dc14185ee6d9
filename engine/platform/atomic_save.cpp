/*
 * Saves by letting a callback fill a new temporary file beside the target, then renaming it over
 * the target once write, flush and close have all succeeded. Staying in the same folder lets the
 * rename replace the file without copying data. Old leftovers are swept only after a successful
 * save, and a failed one reports its own error.
 */
#include "engine/platform/atomic_save.h"

#include <string>

#include "engine/platform/file_stream.h"
#include "engine/platform/sys/files.h"
#include "engine/util/string.h"

namespace {

// The folder part of a path, with its trailing separator (empty for a bare name).
String FolderOf(const String& path) {
    // The later separator of either kind wins: in "save\a/b.dat" they stand at 4 and 6, so the
    // folder is "save\a/".
    const i32 back = path.FindLast(u'\\');
    const i32 slash = path.FindLast(u'/');
    const i32 at = back > slash ? back : slash;
    return at < 0 ? String() : path.Left(static_cast<u32>(at) + 1);
}

// Removes the target's old temporary files: NAME.tmp and NAME.*.tmp written long enough ago
// that no save can still be writing them.
void RemoveOldLeftovers(const String& path, const String& folder) {
    const String pattern = String::ConcatText(path, u".*tmp");
    sys::FindData found;
    sys::FindHandle find = sys::FindFirst(pattern.Chars(), &found);
    for (bool more = find != nullptr; more; more = sys::FindNext(find, &found)) {
        const std::u16string leftover(found.name);
        // The pattern also matches names such as NAME.xtmp, which must not be deleted.
        const bool ours = leftover.size() >= 4 && leftover.compare(leftover.size() - 4, 4, u".tmp") == 0;
        if (!ours || (found.attributes & sys::ATTR_DIRECTORY)) continue;
        const String full = String::ConcatText(folder, leftover.c_str());
        // The age test spares a temporary file that another process may still be writing.
        if (sys::SecondsSinceWritten(full.Chars()) >= kLeftoverTempSeconds) sys::Remove(full.Chars());
    }
    if (find) sys::FindClose(find);
}

}  // namespace

bool SaveFileAtomically(const char16_t* path, const std::function<bool(Stream&)>& write) {
    if (!path || !path[0]) return false;
    const String target(path);
    const String folder = FolderOf(target);
    // Tells apart the saves of one process; the process id in the name tells processes apart.
    static u32 serial = 0;
    FileStream* file = nullptr;
    String temp;
    for (int attempt = 0; attempt < 16 && !file; ++attempt) {
        temp = target;
        temp.AppendFormat(u".%u-%u.tmp", sys::ProcessId(), serial++);
        file = FileStream::CreateNew(temp);
        // Only a name already taken is worth another try with the next serial; other errors would
        // just repeat.
        if (!file && sys::LastError() != sys::ERR_ALREADY_EXISTS) break;
    }
    if (!file) return false;
    bool ok = write(*file);
    // The calls stand left of && so that the file is flushed and closed even after a failed write.
    ok = file->Flush() && ok;
    ok = file->Close() && ok;
    delete file;
    if (ok) ok = sys::Rename(temp.Chars(), path);
    if (!ok) {
        const u32 error = sys::LastError();
        const int number = sys::LastErrorNumber();
        sys::Remove(temp.Chars());
        sys::SetLastError(error, number);  // the reason of the failure, not of the clean-up
        return false;
    }
    // A bare file name has no folder part, so the current folder is synced.
    sys::SyncFolder(folder.Length() ? folder.Chars() : u".");
    RemoveOldLeftovers(target, folder);
    return true;
}

bool SaveFileAtomically(const String& path, const std::function<bool(Stream&)>& write) {
    return SaveFileAtomically(path.Chars(), write);
}
