/*
 * Converts a game string to UTF-8 by its stored length.
 */
#include "support/engine/utf8.h"

#include "tools/lib/language_writer.h"

std::string Utf8(const String& text) { return tools::Utf16ToUtf8(std::u16string(text.Chars(), text.Length())); }
