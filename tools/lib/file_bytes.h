// Whole-file reading and writing for the content builders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// Writes to a temporary name beside the file and renames it over, so a failed build never
// leaves a half-written file behind.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>* bytes, std::string* error);

}  // namespace tools
