/*
 * Reads and writes whole files and lists folders, reporting failure as false with an optional
 * message. Writing goes through a temporary file and a rename; text reading is built on the byte
 * reader.
 */
#include "tools/lib/file_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tools {

bool WriteFileBytes(const std::string& path, const std::vector<u8>& bytes, std::string* error) {
    const std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot create " + temp + ": " + std::strerror(errno);
        return false;
    }
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The call stands before "&& ok" so that flush and close run even after a failed write.
    // Buffered data may fail to reach the file only here, so both results count.
    ok = (std::fflush(f) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        if (error) *error = "cannot write " + temp;
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        if (error) *error = "cannot rename " + temp + " to " + path + ": " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool ReadFileBytes(const std::string& path, std::vector<u8>* bytes, std::string* error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    // Cleared only once the file is open, so a failed open leaves the old contents.
    bytes->clear();
    u8 buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes->insert(bytes->end(), buffer, buffer + got);
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and
    // must be asked before the close.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    return true;
}

// Does not descend into subfolders. The extension includes its dot and must match exactly.
bool ListFiles(const std::string& folder, const std::string& extension, std::vector<std::string>* files,
               std::string* error) {
    files->clear();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == extension) files->push_back(e.path().string());
    if (ec) {
        if (error) *error = "cannot read " + folder + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified, so sorting keeps the build output the same from one machine
    // to another.
    std::sort(files->begin(), files->end());
    return true;
}

bool ReadFileText(const std::string& path, std::string* text, std::string* error) {
    std::vector<u8> bytes;
    if (!ReadFileBytes(path, &bytes, error)) return false;
    text->assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace tools
