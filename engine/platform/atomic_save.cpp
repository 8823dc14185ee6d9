#include "engine/platform/atomic_save.h"

#include "engine/platform/file_stream.h"
#include "engine/platform/sys/files.h"
#include "engine/util/string.h"

bool SaveFileAtomically(const char16_t* path, const std::function<bool(Stream&)>& write) {
    if (!path || !path[0]) return false;
    String temp(path);
    temp.Append(u".tmp");
    FileStream* file = FileStream::OpenWrite(temp);
    if (!file) return false;
    bool ok = write(*file);
    ok = file->Flush() && ok;
    ok = file->Close() && ok;
    delete file;
    if (ok) ok = sys::Rename(temp.Chars(), path);
    if (!ok) sys::Remove(temp.Chars());
    return ok;
}

bool SaveFileAtomically(const String& path, const std::function<bool(Stream&)>& write) {
    return SaveFileAtomically(path.Chars(), write);
}
