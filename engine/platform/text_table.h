#pragma once
// The language texts, addressed by number: every word the player reads is text n of the
// language file chosen by LANGUAGE_FILE.
#include "engine/util/array.h"
#include "engine/util/string.h"
#include "engine/util/types.h"

class MemoryStream;
class Settings;

class TextTable {
public:
    TextTable() = default;
    TextTable(const TextTable&) = delete;
    TextTable& operator=(const TextTable&) = delete;

    // Loads folder + the settings' language file; false when it cannot be opened.
    bool Load(const String& programFolder, const Settings& settings);
    // Appends the file's texts in order; false only when the file cannot be opened. A text
    // whose data runs past the end of the file is empty but keeps its number.
    bool LoadFile(const String& path);
    // Same, from a file's bytes.
    void LoadBytes(const u8* data, u32 size);

    // Text number n; the empty text (and a debug line) for a number outside the table.
    const String& Get(u32 n) const;
    const String& operator[](u32 n) const { return Get(n); }
    u32 Count() const { return texts_.Count(); }
    // The number of the first text whose data a loaded file did not hold (it was cut short),
    // or -1 when every file held all the texts it counted.
    i32 FirstCutText() const { return firstCut_; }
    void Clear() {
        texts_.Clear();
        firstCut_ = -1;
    }

private:
    void Parse(MemoryStream& stream);

    Array<String> texts_;
    i32 firstCut_ = -1;
};

// The game's language texts.
extern TextTable& TheTextTable;
