/*
 * Reads a settings file line by line and passes each usable key and value, trimmed, to the
 * handler; lines that do not fit are skipped without an error. ParseLine holds all the rules and
 * keeps no state between lines. The helpers below turn a value's text into a switch or a wide
 * string.
 */
#include "engine/platform/config_file.h"

#include <cstring>
#include <strings.h>

#include "engine/platform/sys/files.h"

namespace {

constexpr u32 kLineBytes = 1024;

bool IsBlank(char c) { return c == '\t' || c == '\r' || c == '\n' || c == ' '; }

// [begin, end) of text without the blanks at both ends.
void Trim(const char* text, u32& begin, u32& end) {
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
}

}  // namespace

namespace ConfigFile {

// Works on offsets into line, which must end in a null. " name = a=b " gives the key "name" and
// the value "a=b", as only the first "=" splits.
void ParseLine(const char* line, ConfigHandler& handler) {
    u32 begin = 0;
    u32 end = static_cast<u32>(std::strlen(line));
    Trim(line, begin, end);
    if (end - begin >= 2 && line[begin] == '/' && line[begin + 1] == '/') return;
    // A blank line has begin equal to end by now, so nothing is searched and it is skipped.
    const void* found = std::memchr(line + begin, '=', end - begin);
    if (found == nullptr) return;
    const u32 equals = static_cast<u32>(static_cast<const char*>(found) - line);
    if (equals == begin || equals + 1 >= end) return;
    u32 keyBegin = begin;
    u32 keyEnd = equals;
    u32 valueBegin = equals + 1;
    u32 valueEnd = end;
    Trim(line, keyBegin, keyEnd);
    Trim(line, valueBegin, valueEnd);
    if (keyBegin == keyEnd || valueBegin == valueEnd) return;
    AnsiString key;
    AnsiString value;
    key.Assign(line + keyBegin, keyEnd - keyBegin);
    value.Assign(line + valueBegin, valueEnd - valueBegin);
    handler.OnKeyValue(key, value);
}

bool Parse(const String& path, ConfigHandler& handler) {
    sys::TextFile file = sys::OpenText(path.Chars());
    if (file == nullptr) return false;
    char line[kLineBytes];
    while (sys::ReadLine(file, line, kLineBytes)) ParseLine(line, handler);
    sys::CloseText(file);
    return true;
}

}  // namespace ConfigFile

// Other words, "1" and "true" among them, keep the old setting.
bool ParseOnOff(const AnsiString& value, bool old) {
    if (strcasecmp(value.Chars(), "ON") == 0) return true;
    if (strcasecmp(value.Chars(), "OFF") == 0) return false;
    return old;
}

String AnsiToWide(const AnsiString& text) {
    if (text.IsEmpty()) return String();
    char16_t small[128];
    const u32 needed = text.Length() + 1;  // UTF-8 never gives more units than bytes
    // Texts of up to 127 bytes fit the stack buffer with their null; longer ones need the heap.
    if (needed <= 128) {
        const u32 n = sys::MultiByteToWide(text.Chars(), -1, small, 128);
        // The length -1 makes the conversion include the null, so n counts it and n - 1 is the
        // text. A failed conversion gives 0 and an empty string.
        return n > 0 ? String(small, n - 1) : String();
    }
    char16_t* large = new char16_t[needed];
    const u32 n = sys::MultiByteToWide(text.Chars(), -1, large, needed);
    String result = n > 0 ? String(large, n - 1) : String();
    delete[] large;
    return result;
}
