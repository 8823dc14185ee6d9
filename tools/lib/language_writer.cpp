/*
 * Turns readable text sources into the bytes of the language file and writes them to disk. Parsing
 * goes line by line: split at the tab, check the number, undo the backslash sequences, convert to
 * UTF-16 and store in the caller's map. Several sources can be parsed into one map, which is how a
 * number used twice is caught across files. Encoding then lays the map out as a gapless table, and
 * writing goes through a temporary file.
 */
#include "tools/lib/language_writer.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/lib/file_bytes.h"

namespace tools {

const char kLanguageFileName[] = "english.lng";

// On failure `out` keeps the units decoded before the bad sequence, so it is only meaningful when
// the result is true.
bool Utf8ToUtf16(const std::string& utf8, std::u16string* out) {
    out->clear();
    size_t i = 0;
    const size_t n = utf8.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        u32 cp;
        int extra;
        // The lead byte's high bits tell how many bytes follow, and its low bits start the code
        // point. A continuation byte or a value from 0xF8 up matches no branch and is refused.
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            return false;
        }
        // The last byte needed is at i + extra: of 3 bytes, a lead with extra = 2 passes at i = 0
        // and fails at i = 1.
        if (extra > 0 && i + size_t(extra) >= n) return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest code point that needs each length. C0 80 decodes to 0, below 0x80, and is
        // refused as overlong.
        static const u32 kMinimum[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here; its upper bits 0x3D give D83D and its lower ten bits
            // 0x200 give DE00.
            cp -= 0x10000;
            out->push_back(char16_t(0xD800 + (cp >> 10)));
            out->push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out->push_back(char16_t(cp));
        }
        i += size_t(extra) + 1;
    }
    return true;
}

std::string Utf16ToUtf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        u32 cp = text[i];
        // Only a high surrogate directly followed by a low one is joined; the extra ++i then skips
        // the low half.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

namespace {

std::string Where(const std::string& name, int line) { return name + ":" + std::to_string(line) + ": "; }

// "\n" becomes a line break and "\\" a backslash; any other backslash sequence is refused so a
// typing slip does not reach the screen.
bool Unescape(const std::string& raw, std::string* out) {
    out->clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            *out += raw[i];
            continue;
        }
        if (i + 1 >= raw.size()) return false;
        // Taking the second character here keeps it from being read again: two backslashes and an
        // n give a backslash and an n, not a line break.
        const char next = raw[++i];
        if (next == 'n') {
            *out += '\n';
        } else if (next == '\\') {
            *out += '\\';
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

// `error` must not be null. Texts from the lines before a failing one stay in the map.
bool ParseTextSource(const std::string& content, const std::string& name, TextMap* texts, std::string* error) {
    std::istringstream in(content);
    std::string line;
    int line_number = 0;
    while (std::getline(in, line)) {
        ++line_number;
        // getline cuts at the line feed only, so a source with Windows line ends would keep a
        // carriage return in each text and in its blank lines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // Only the first tab separates; later ones belong to the text, and nothing after the tab
        // makes an empty text.
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            *error = Where(name, line_number) + "expected number<TAB>text";
            return false;
        }
        const std::string digits = line.substr(0, tab);
        // Five digits at most keep std::stoi from overflowing, and the digit test rules out signs
        // and spaces.
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) {
            *error = Where(name, line_number) + "'" + digits + "' is not a text number";
            return false;
        }
        const int number = std::stoi(digits);
        if (number > kMaxTextNumber) {
            *error = Where(name, line_number) + "text number " + digits + " is above " + std::to_string(kMaxTextNumber);
            return false;
        }
        std::string unescaped;
        // Unescaping can work on undecoded bytes because UTF-8 uses only bytes from 0x80 up inside
        // multi-byte characters, so a backslash byte is a real backslash.
        if (!Unescape(line.substr(tab + 1), &unescaped)) {
            *error = Where(name, line_number) + "unknown backslash sequence (only \\n and \\\\)";
            return false;
        }
        std::u16string text;
        if (!Utf8ToUtf16(unescaped, &text)) {
            *error = Where(name, line_number) + "malformed UTF-8";
            return false;
        }
        // emplace leaves an existing entry alone, so the first definition stays. 7 and 007 are the
        // same number here.
        if (!texts->emplace(number, std::move(text)).second) {
            *error = Where(name, line_number) + "text " + digits + " is defined twice";
            return false;
        }
    }
    return true;
}

bool ParseTextFile(const std::string& path, TextMap* texts, std::string* error) {
    std::string content;
    return ReadFileText(path, &content, error) && ParseTextSource(content, path, texts, error);
}

std::vector<u8> EncodeLanguageFile(const TextMap& texts) {
    std::vector<u8> bytes;
    // The map is sorted, so its last key is the highest; with kMaxTextNumber the count is 32768,
    // which still fits the 16-bit field.
    const int count = texts.empty() ? 0 : texts.rbegin()->first + 1;
    bytes.push_back(u8(count & 0xFF));
    bytes.push_back(u8(count >> 8));
    auto it = texts.begin();
    for (int n = 0; n < count; ++n) {
        static const std::u16string kEmpty;
        // The iterator moves on only when its key is reached: texts 0 and 3 give four entries,
        // with 1 and 2 empty. A negative key would hold it at the start and leave all entries
        // empty; ParseTextSource admits none.
        const std::u16string& text = (it != texts.end() && it->first == n) ? (it++)->second : kEmpty;
        const u32 length = u32(text.size());
        for (int b = 0; b < 4; ++b) bytes.push_back(u8(length >> (8 * b)));
        for (char16_t unit : text) {
            bytes.push_back(u8(unit & 0xFF));
            bytes.push_back(u8(unit >> 8));
        }
    }
    return bytes;
}

bool WriteLanguageFile(const std::string& path, const TextMap& texts, std::string* error) {
    const std::vector<u8> bytes = EncodeLanguageFile(texts);
    // Writing beside the target means a failed write leaves an existing language file as it was.
    const std::string temporary = path + ".part";
    {
        // The stream lives in its own block so that it is flushed and closed before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            *error = "cannot write " + temporary;
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        *error = "cannot rename " + temporary + " to " + path;
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace tools
