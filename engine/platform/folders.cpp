#include "engine/platform/folders.h"

#include "engine/platform/sys/files.h"
#include "engine/util/string.h"

bool GetModulePath(String* out) {
    char16_t buffer[261];
    const u32 n = sys::ModuleFileName(buffer, 261);
    if (n == 0) return false;
    out->Assign(buffer, n);
    return true;
}

void GetProgramFolder(String* out) {
    String path;
    if (!GetModulePath(&path)) return;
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
