// Failure injection for the file functions: a write that fails, a disk that fills up, a flush,
// close or rename that goes wrong. Only tests set faults; without them every call passes.
#include "engine/platform/sys/files.h"
#include "engine/platform/sys/headless/headless.h"

namespace sys {
namespace headless {

namespace {

FileFaults g_faults;
bool g_active = false;
i32 g_writes = 0;

}  // namespace

void SetFileFaults(const FileFaults& faults) {
    g_faults = faults;
    g_writes = 0;
    g_active =
        faults.failWrite > 0 || faults.failFlush || faults.failClose || faults.failRename || faults.diskSpace >= 0;
}

void ClearFileFaults() { SetFileFaults(FileFaults()); }

i32 WritesSeen() { return g_writes; }

namespace detail {

u32 AllowWrite(u32 n, u32* error) {
    if (!g_active) return n;
    ++g_writes;
    if (g_faults.failWrite > 0 && g_writes == g_faults.failWrite) {
        *error = ERR_OTHER;
        return 0;
    }
    if (g_faults.diskSpace >= 0) {
        const u32 fits = g_faults.diskSpace < static_cast<i64>(n) ? static_cast<u32>(g_faults.diskSpace) : n;
        g_faults.diskSpace -= fits;
        if (fits < n) *error = ERR_DISK_FULL;
        return fits;
    }
    return n;
}

bool FlushFails() { return g_active && g_faults.failFlush; }
bool CloseFails() { return g_active && g_faults.failClose; }
bool RenameFails() { return g_active && g_faults.failRename; }

}  // namespace detail

}  // namespace headless
}  // namespace sys
