/*
 * Owns a uniquely named folder for the life of the object and deletes it with all its contents at
 * the end. An empty native_ marks a folder that could not be made.
 */
#include "support/engine/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {
String FromAscii(const std::string& text) {
    std::u16string wide(text.begin(), text.end());
    return String(wide.c_str());
}
}  // namespace

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in the string's own buffer, so pattern then holds the
    // real name.
    if (mkdtemp(pattern.data()) != nullptr) native_ = pattern;
}

TempFolder::~TempFolder() {
    if (native_.empty()) return;
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(native_, ignored);
}

String TempFolder::Folder() const { return FromAscii(native_ + "/"); }

String TempFolder::Path(const std::string& name) const { return FromAscii(NativePath(name)); }

bool TempFolder::Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(NativePath(name), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
