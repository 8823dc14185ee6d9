/*
 * Reads language files into one growing array of texts and hands them out by number. Both loaders
 * fill a MemoryStream and pass it to Parse, which appends, so a second file continues the
 * numbering of the first unless Clear comes between. The data is a 16-bit count, then for each
 * text a 32-bit length in UTF-16 units and the units themselves.
 */
#include "engine/platform/text_table.h"

#include "engine/platform/memory_stream.h"
#include "engine/platform/settings.h"
#include "engine/platform/sys/debug.h"

namespace {
// Get returns a reference, so its answer for a missing number must outlive the call.
const String kNoText;
}

bool TextTable::Load(const String& programFolder, const Settings& settings) {
    if (settings.languageFile.IsEmpty()) return false;
    return LoadFile(String::Concat(programFolder, settings.languageFile));
}

bool TextTable::LoadFile(const String& path) {
    MemoryStream stream;
    if (!stream.LoadFile(path)) return false;
    Parse(stream);
    return true;
}

void TextTable::LoadBytes(const u8* data, u32 size) {
    MemoryStream stream(size, 0);
    if (size > 0) stream.WriteRaw(data, size);
    // Parse reads from the current position, so the stream goes back to its start after the write.
    stream.SetPosition(0);
    Parse(stream);
}

void TextTable::Parse(MemoryStream& stream) {
    u16 count = 0;
    if (!stream.ReadU16(&count)) count = 0;
    for (u32 i = 0; i < count; ++i) {
        String text;
        u32 n = 0;
        // Doubled in 64 bits: in 32 bits a length of 0x80000000 would wrap to 0 and pass the
        // check.
        if (stream.ReadU32(&n) && static_cast<u64>(n) * 2 <= stream.Remaining()) {
            // Offsets stay even (2 + 4 + 2n per text), so the units are aligned.
            if (n > 0) text.Assign(reinterpret_cast<const char16_t*>(stream.Data() + stream.Position()), n);
            stream.SetPosition(stream.Position() + n * 2);
        } else if (firstCut_ < 0) {
            // Taken before the append below, so the count is this text's own number.
            firstCut_ = static_cast<i32>(texts_.Count());
        }
        texts_.Append(text);
    }
}

const String& TextTable::Get(u32 n) const {
    if (n < texts_.Count()) return texts_[n];
    String line = String::Format(u"TextTable: no text %u (%u texts)\n", n, texts_.Count());
    sys::DebugOutput(line.Chars());
    return kNoText;
}
