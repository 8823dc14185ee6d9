// The program's folder and the saved-games folder.
#pragma once

class String;

// The program file's full path (backslashes, at most 260 characters); false on failure.
bool GetModulePath(String* out);
// The module path up to and including its last backslash; out unchanged when there is none.
void GetProgramFolder(String* out);
// True when the path exists and carries the folder attribute (other attributes may be set).
bool IsFolder(const char16_t* path);
bool IsFolder(const String& path);
// Creates a folder; true on success.
bool CreateFolder(const char16_t* path);
bool CreateFolder(const String& path);
