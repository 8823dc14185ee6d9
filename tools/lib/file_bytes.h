// Whole-file reading and writing for the content builders.
#pragma once

#include "engine/util/types.h"
#include <string>
#include <vector>

namespace tools {

// Writes to a temporary name beside the file and renames it over, so a failed build never
// leaves a half-written file behind.
bool WriteFileBytes(const std::string& path, const std::vector<u8>& bytes, std::string* error);
bool ReadFileBytes(const std::string& path, std::vector<u8>* bytes, std::string* error);
// The regular files of a folder with the extension (e.g. ".txt"), full paths in name order.
bool ListFiles(const std::string& folder, const std::string& extension, std::vector<std::string>* files,
               std::string* error);
bool ReadFileText(const std::string& path, std::string* text, std::string* error);

}  // namespace tools
