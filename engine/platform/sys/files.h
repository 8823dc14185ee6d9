// System layer: files, folders and text files.
//
// Paths arrive as the engine builds them: UTF-16 with backslashes between folders (folders end
// in a backslash). The layer turns backslashes into slashes and converts to UTF-8. Each part of
// a path is matched exactly first, then without regard to (ASCII) case, so "Maps\X.TWM" finds
// "maps/x.twm"; a name that does not exist yet keeps its spelling.
//
// Failures are a kInvalidFile handle, false or 0; LastError() then tells why.
#pragma once

#include "engine/util/types.h"

namespace sys {

using FileHandle = i64;
inline constexpr FileHandle kInvalidFile = -1;

enum SeekFrom : int { SEEK_FROM_START = 0, SEEK_FROM_CURRENT = 1, SEEK_FROM_END = 2 };

// Attribute bits (GetAttributes); kInvalidAttributes when the path does not exist.
enum FileAttribute : u32 {
    ATTR_READONLY = 0x01,
    ATTR_HIDDEN = 0x02,
    ATTR_DIRECTORY = 0x10,
    ATTR_NORMAL = 0x80,
};
inline constexpr u32 kInvalidAttributes = 0xFFFFFFFFu;

// Error codes of LastError().
enum Error : u32 {
    ERR_NONE = 0,
    ERR_FILE_NOT_FOUND = 2,
    ERR_PATH_NOT_FOUND = 3,
    ERR_ACCESS_DENIED = 5,
    ERR_INVALID_HANDLE = 6,
    ERR_NO_MORE_FILES = 18,
    ERR_DISK_FULL = 112,
    ERR_ALREADY_EXISTS = 183,
    ERR_OTHER = 0xFFFF,
};

// Opens an existing file for reading (shared reading allowed).
FileHandle OpenRead(const char16_t* path);
// Creates the file, or truncates it when it exists, for writing.
FileHandle CreateWrite(const char16_t* path);
// Creates a file that does not exist yet, for writing; fails (ERR_ALREADY_EXISTS) when it does.
FileHandle CreateNew(const char16_t* path);
// Bytes transferred (0 on failure or at the end).
u32 Read(FileHandle file, void* buffer, u32 n);
u32 Write(FileHandle file, const void* buffer, u32 n);
// Moves the position by offset from origin; the new position, or -1 on failure.
i64 Seek(FileHandle file, i64 offset, int origin);
// Size in bytes, or -1 on failure.
i64 FileSize(FileHandle file);
// Writes the file's data through to the disk; false when that failed.
bool Flush(FileHandle file);
// Closes the handle; false when an earlier delayed write failed.
bool Close(FileHandle file);

u32 GetAttributes(const char16_t* path);
// True on success; an existing folder fails with ERR_ALREADY_EXISTS.
bool CreateFolder(const char16_t* path);
// Renames, replacing an existing target (atomic on one file system).
bool Rename(const char16_t* from, const char16_t* to);
// Removes a file.
bool Remove(const char16_t* path);
// Writes a folder's entries through to the disk (a rename in it then survives a power cut);
// true where the file system has nothing to write through.
bool SyncFolder(const char16_t* path);
// Seconds since the file was last written, -1 when it does not exist.
i64 SecondsSinceWritten(const char16_t* path);
// This process's number, told apart from every other process running.
u32 ProcessId();

// Finding files: pattern is a folder path followed by a name pattern with '*' and '?'
// ("Maps\*.twm"), matched without regard to case. Names come in ascending byte order of their
// UTF-8 spelling, so every run lists them alike. "." and ".." are never returned.
struct FindData {
    char16_t name[260];  // the file's name only, zero-terminated
    u32 attributes;
    u64 size;
};
using FindHandle = void*;
// The first match, or null (ERR_FILE_NOT_FOUND) when there is none.
FindHandle FindFirst(const char16_t* pattern, FindData* out);
// The next match; false (ERR_NO_MORE_FILES) at the end.
bool FindNext(FindHandle find, FindData* out);
void FindClose(FindHandle find);

// The program file's full path, with backslashes: the units written (without the terminator;
// at most capacity - 1), 0 on failure.
u32 ModuleFileName(char16_t* out, u32 capacity);

// The reason of the last failure of this layer.
u32 LastError();
void SetLastError(u32 error);
// The system's own number (errno) behind the last failure, and the two set back together.
int LastErrorNumber();
void SetLastError(u32 error, int number);
// The system's own words for the last failure ("Read-only file system"); empty when none.
const char* LastErrorText();

// Text files, for the settings reader.
using TextFile = void*;
TextFile OpenText(const char16_t* path);
// Reads one line of at most capacity - 1 bytes (the line break kept, as fgets does) into
// out, zero-terminated; false at the end of the file.
bool ReadLine(TextFile file, char* out, u32 capacity);
void CloseText(TextFile file);

// UTF-8 to UTF-16: converts n bytes (-1: up to and including the terminator) into out;
// returns the units written (0 on failure, or when capacity is too small). Invalid bytes
// become U+FFFD.
u32 MultiByteToWide(const char* in, i32 n, char16_t* out, u32 capacity);

// UTF-16 to UTF-8: converts n units (-1: up to and including the terminator) into out;
// returns the bytes written (0 on failure, or when capacity is too small). Unpaired
// surrogates become U+FFFD.
u32 WideToMultiByte(const char16_t* in, i32 n, char* out, u32 capacity);

// The host form of an engine path (slashes, UTF-8, case resolved against the disk).
// Exposed for the other parts of the layer and for tests.
bool NativePath(const char16_t* path, char* out, u32 capacity);

}  // namespace sys
