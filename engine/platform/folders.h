// The program's folder, the user's own folders and the folders in between.
#pragma once

#include <functional>
#include <string>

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
// Creates the folder and every missing one above it (a trailing separator is allowed); true
// when it is a folder at the end, else the system's last error says why.
bool CreateFolders(const String& path);

// Where a user's own files go, as UTF-8 paths ending in '/'; the shipped data folder is only
// ever read. saves holds the saved games and the screenshots, settings the user's vrk.cfg.
struct UserFolders {
    std::string saves;
    std::string settings;
};
// The folder path as given when absolute, else taken from the current folder; ending in '/'.
std::string FolderFromHere(const std::string& path);
using EnvironmentReader = std::function<const char*(const char*)>;
// One folder for everything when userDir is given (or TARNWICK_USER_DIR is set): DIR/Save/ and
// DIR/. Else $XDG_DATA_HOME/tarnwick/Save/ and $XDG_CONFIG_HOME/tarnwick/, each falling back to
// $HOME/.local/share and $HOME/.config when unset or not absolute. Both empty without any of
// them. A relative userDir is taken from the current folder.
UserFolders FindUserFolders(const std::string& userDir, const EnvironmentReader& env);

// The next screenshot's path in folder: "screenshotNNN.bmp", numbered one above the highest
// already there, so that no picture is ever written over.
String NextScreenshotPath(const String& folder);

// A UTF-8 path as the engine's String.
String PathFromUtf8(const std::string& path);
// The system's own words for the last failure of a file or folder ("Read-only file system").
String SystemReason();

// The messages of a failure, with the path as the system writes it and its reason:
// "Unable to create 'PATH' folder: REASON" (the folder without its trailing separator) and
// "Unable to save [PATH]: REASON".
String FolderFailureText(const String& folder);
String SaveFailureText(const String& path);
