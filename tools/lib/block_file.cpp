/*
 * Splits text into blocks of key and value fields, and reads the integers those values hold.
 * LoadBlocks reads a file and hands its text to ParseBlocks, which attaches each field to the
 * latest header. Line numbers are kept on blocks and fields so that later checks can point at the
 * source through Where.
 */
#include "tools/lib/block_file.h"

#include <cerrno>
#include <cstdlib>

#include "tools/lib/file_bytes.h"

namespace tools {

// Returns the first match. The pointer goes into fields, so it is void once that vector changes.
const BlockField* Block::Find(const std::string& key) const {
    for (const BlockField& f : fields)
        if (f.key == key) return &f;
    return nullptr;
}

std::vector<const BlockField*> Block::FindAll(const std::string& key) const {
    std::vector<const BlockField*> out;
    for (const BlockField& f : fields)
        if (f.key == key) out.push_back(&f);
    return out;
}

std::string Block::Where(const BlockField* field) const {
    return file + ":" + std::to_string(field ? field->line : line) + ": ";
}

// Carriage returns count as blanks, so files with Windows line endings parse the same.
static std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return s.substr(a, b - a);
}

// Appends to blocks without clearing it. Pass an empty vector for each file, or a field before the
// first header would join the previous file's last block.
bool ParseBlocks(const std::string& text, const std::string& fileName, std::vector<Block>* blocks, std::string* error) {
    size_t start = 0;
    int line_number = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++line_number;
        // Only a space before the hash starts a trailing comment: "a#b" stays whole. The cut comes
        // before the header check, so "[avatar] # note" still ends with a bracket.
        size_t hash = line.find(" #");
        if (hash != std::string::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty() || line[0] == '#') {
            if (end == text.size()) break;
            continue;
        }
        const std::string where = fileName + ":" + std::to_string(line_number) + ": ";
        if (line[0] == '[') {
            if (line.back() != ']') {
                if (error) *error = where + "a block header ends with ']'";
                return false;
            }
            Block b;
            b.kind = Trim(line.substr(1, line.size() - 2));
            b.file = fileName;
            b.line = line_number;
            blocks->push_back(b);
        } else {
            // Splits at the first equals sign, so the value may contain more of them.
            size_t eq = line.find('=');
            if (eq == std::string::npos) {
                if (error) *error = where + "expected 'key = value'";
                return false;
            }
            if (blocks->empty()) {
                if (error) *error = where + "a field before the first [block]";
                return false;
            }
            blocks->back().fields.push_back({Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), line_number});
        }
        if (end == text.size()) break;
    }
    return true;
}

bool LoadBlocks(const std::string& path, std::vector<Block>* blocks, std::string* error) {
    std::vector<u8> bytes;
    if (!ReadFileBytes(path, &bytes, error)) return false;
    // Keeps the last folder and the file name for messages: content/avatars/mines.txt becomes
    // avatars/mines.txt.
    std::string name = path;
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) {
        size_t prev = name.find_last_of('/', slash - 1);
        name = name.substr(prev == std::string::npos ? 0 : prev + 1);
    }
    return ParseBlocks(std::string(bytes.begin(), bytes.end()), name, blocks, error);
}

// Both bounds are inclusive, and out is untouched on failure.
bool ParseInt(const std::string& text, long min, long max, long* out) {
    if (text.empty()) return false;
    // strtol reports overflow only through errno and never resets it, so an old error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    // Base 0 takes the base from the prefix: "0x10" is 16 and "010" is 8.
    long v = std::strtol(text.c_str(), &end, 0);
    if (errno != 0 || end == text.c_str() || *end != 0 || v < min || v > max) return false;
    *out = v;
    return true;
}

// Empty text gives true and an empty list, so callers check the size themselves.
bool ParseIntList(const std::string& text, std::vector<long>* out) {
    out->clear();
    std::string token;
    for (size_t i = 0; i <= text.size(); ++i) {
        // One step past the end supplies a space, which flushes the last token. Empty tokens are
        // skipped, so "1, 2" gives two numbers.
        char c = i < text.size() ? text[i] : ' ';
        if (c == ' ' || c == ',' || c == '\t') {
            if (!token.empty()) {
                long v = 0;
                if (!ParseInt(token, -2147483648L, 4294967295L, &v)) return false;
                out->push_back(v);
                token.clear();
            }
        } else {
            token += c;
        }
    }
    return true;
}

}  // namespace tools
