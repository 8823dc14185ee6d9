// 8-bit twin of String, used by the settings reader only. Same layout, same shared empty
// buffer design, same capacity rule in bytes.
#pragma once

#include "engine/util/text_buffer.h"
#include "engine/util/types.h"

class AnsiString {
public:
    static constexpr u32 kMaxLength = 0x3FFFFFE0u;

    AnsiString();
    AnsiString(const char* text);
    AnsiString(const AnsiString& other);
    AnsiString(AnsiString&& other) noexcept;
    ~AnsiString();
    AnsiString& operator=(const AnsiString& other);
    AnsiString& operator=(AnsiString&& other) noexcept;

    void SetCapacity(u32 n);
    // n bytes of text (which may lie inside this string); n = 0 empties.
    void Assign(const char* text, u32 n);
    // n = 0 empties; n <= length cuts to n; n > length only makes room, content unchanged.
    void Truncate(u32 n);
    // Removes n characters at position, n clamped to what is left; the rest moves down.
    void Erase(u32 position, u32 n);

    const char* Chars() const { return chars_; }
    u32 Length() const { return length_; }
    u32 Capacity() const { return capacity_; }
    bool IsEmpty() const { return length_ == 0; }
    bool UsesSharedEmpty() const { return chars_ == EmptyBuffer(); }
    char operator[](u32 i) const { return chars_[i]; }

    static const char* EmptyBuffer();

private:
    text_buffer::Ref<char> Buffer() { return {chars_, capacity_, length_, EmptyBuffer(), kMaxLength}; }

    char* chars_;
    u32 capacity_;
    u32 length_;
};
