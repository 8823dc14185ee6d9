// Builds the language file from the readable text sources (content/texts/*.txt).
//
// A source is UTF-8, one text per line: "number<TAB>text". "\n" in the text stands for a line
// break and "\\" for a backslash; lines that are empty or start with '#' are ignored.
// The language file is a u16 count, then per text a u32 length in UTF-16 units and the units,
// little-endian, numbered from 0; numbers missing below the highest one are written empty.
#pragma once

#include "engine/util/types.h"
#include <map>
#include <string>
#include <vector>

namespace tools {

// The name of the language file in the program folder; vrk.cfg's LANGUAGE_FILE names it.
extern const char kLanguageFileName[];

// Text numbers are signed 16-bit in the game's files, so nothing above this can be addressed.
constexpr int kMaxTextNumber = 32767;

using TextMap = std::map<int, std::u16string>;

// Adds the texts of one source to `texts`. Fails on a malformed line, a number outside
// 0..kMaxTextNumber, bad UTF-8 or a number `texts` already holds; `error` then names the
// source (`name`) and line.
bool ParseTextSource(const std::string& content, const std::string& name, TextMap* texts, std::string* error);
bool ParseTextFile(const std::string& path, TextMap* texts, std::string* error);

// The language file's bytes for numbers 0 .. highest number in `texts`.
std::vector<u8> EncodeLanguageFile(const TextMap& texts);
bool WriteLanguageFile(const std::string& path, const TextMap& texts, std::string* error);

// UTF-8 to UTF-16; false on malformed input (overlong forms, surrogates, beyond U+10FFFF).
bool Utf8ToUtf16(const std::string& utf8, std::u16string* out);
std::string Utf16ToUtf8(const std::u16string& text);

}  // namespace tools
