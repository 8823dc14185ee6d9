#pragma once
// The reader of the "key=value" settings file.
#include "engine/util/ansi_string.h"
#include "engine/util/string.h"
#include "engine/util/types.h"

class ConfigHandler {
public:
    virtual ~ConfigHandler() = default;
    virtual void OnKeyValue(const AnsiString& key, const AnsiString& value) = 0;
};

namespace ConfigFile {
// Hands every key=value line of the file to the handler; false when the file cannot be opened.
// Lines are trimmed of tabs, carriage returns, line feeds and spaces; lines beginning with "//"
// are comments; a line is used only with something on both sides of its first "=".
bool Parse(const String& path, ConfigHandler& handler);
// Parses lines already in memory, as Parse does with a file's lines.
void ParseLine(const char* line, ConfigHandler& handler);
}  // namespace ConfigFile

// 1 for "ON", 0 for "OFF" (either without regard to case), else the old value.
bool ParseOnOff(const AnsiString& value, bool old);
// The 8-bit text in the system's code page (UTF-8 here) as UTF-16.
String AnsiToWide(const AnsiString& text);
