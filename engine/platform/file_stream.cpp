/*
 * Backs the Stream interface with one file handle of the system layer. The static openers build an
 * object only around a valid handle, so the caller tests for null and must delete what it gets;
 * reads, writes and seeks then go to that handle until Close gives it up.
 */
#include "engine/platform/file_stream.h"

#include "engine/util/string.h"

FileStream* FileStream::OpenRead(const char16_t* path) {
    sys::FileHandle h = sys::OpenRead(path);
    return h == sys::kInvalidFile ? nullptr : new FileStream(h);
}

FileStream* FileStream::OpenRead(const String& path) { return OpenRead(path.Chars()); }

FileStream* FileStream::OpenWrite(const char16_t* path) {
    sys::FileHandle h = sys::CreateWrite(path);
    return h == sys::kInvalidFile ? nullptr : new FileStream(h);
}

FileStream* FileStream::OpenWrite(const String& path) { return OpenWrite(path.Chars()); }

FileStream* FileStream::CreateNew(const String& path) {
    sys::FileHandle h = sys::CreateNew(path.Chars());
    return h == sys::kInvalidFile ? nullptr : new FileStream(h);
}

FileStream::~FileStream() { Close(); }

bool FileStream::Close() {
    // A repeated Close, such as the destructor's after an explicit one, finds the handle invalid
    // and counts as success.
    if (handle_ == sys::kInvalidFile) return true;
    const bool ok = sys::Close(handle_);
    handle_ = sys::kInvalidFile;
    return ok;
}

u32 FileStream::Seek(i32 offset, int origin) {
    if (origin != FROM_CURRENT && origin != FROM_END) origin = FROM_START;
    const i64 r = sys::Seek(handle_, static_cast<i64>(offset), origin);
    // A failed seek gives 0xFFFFFFFF, and Tell passes the same value on.
    return r < 0 ? 0xFFFFFFFFu : static_cast<u32>(r);
}

u32 FileStream::Tell() { return Seek(0, FROM_CURRENT); }

u32 FileStream::Read(void* buffer, u32 n) { return n ? sys::Read(handle_, buffer, n) : 0; }

u32 FileStream::Write(const void* buffer, u32 n) { return n ? sys::Write(handle_, buffer, n) : 0; }

bool FileStream::IsOpen() { return handle_ != sys::kInvalidFile; }

u32 FileStream::Size() {
    const i64 s = sys::FileSize(handle_);
    return s < 0 ? 0 : static_cast<u32>(s);
}

// Keeps all 64 bits, whereas Size returns the length modulo 4 GiB; MemoryStream::LoadFile needs
// this to refuse oversized files.
u64 FileStream::Size64() {
    const i64 s = sys::FileSize(handle_);
    return s < 0 ? 0 : static_cast<u64>(s);
}

bool FileStream::Flush() { return handle_ != sys::kInvalidFile && sys::Flush(handle_); }
