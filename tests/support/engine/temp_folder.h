#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end
// of the test; paths come back as the engine builds them (UTF-16).
#include <string>

#include "engine/util/string.h"

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with a trailing slash, as a program folder.
    String Folder() const;
    // The path of a file in the folder.
    String Path(const std::string& name) const;
    std::string NativePath(const std::string& name) const { return native_ + "/" + name; }
    // Writes bytes to a file in the folder; false when that fails.
    bool Write(const std::string& name, const std::string& bytes) const;

private:
    std::string native_;
};
