// UTF-16 text: the one string type of the program, and the typed printf-style formatter.
//
// An empty string owns no memory: it points at one static, shared empty buffer, so empty
// temporaries never allocate. A non-empty string owns its buffer exclusively. The layout is
// three plain words and never points into itself, so arrays may move strings bitwise.
//
// Formatting takes typed arguments, never a C varargs list: language texts are used as formats,
// and a conversion whose argument has the wrong kind (a "%s" given a number, a "%d" given a
// text, or a conversion with no argument left) prints nothing for it instead of reading memory.
//
//   String s = String::Format(u"%d %s", 3, name);       // name: String or const char16_t*
//   s.AppendFormat(u"#I%04X", 0x12A);
//
// Conversions: d i u x X o c s f F e E g G % with the flags - + space # 0, a width and a
// precision (either may be "*", taken from an integer argument); length modifiers (h l ll z)
// are accepted and ignored. The output of one format is cut to kFormatMax units.
#pragma once

#include "engine/util/moves_bitwise.h"
#include "engine/util/text_buffer.h"
#include "engine/util/types.h"

class String;

// One argument of the formatter: a small tagged value.
struct FormatArg {
    enum Kind : u8 { INT, UINT, REAL, TEXT };
    Kind kind;
    union {
        i64 i;
        u64 u;
        double r;
        const char16_t* text;  // null prints as nothing
    };

    FormatArg(signed char v) : kind(INT), i(v) {}
    FormatArg(short v) : kind(INT), i(v) {}
    FormatArg(int v) : kind(INT), i(v) {}
    FormatArg(long v) : kind(INT), i(v) {}
    FormatArg(long long v) : kind(INT), i(v) {}
    FormatArg(unsigned char v) : kind(UINT), u(v) {}
    FormatArg(unsigned short v) : kind(UINT), u(v) {}
    FormatArg(unsigned int v) : kind(UINT), u(v) {}
    FormatArg(unsigned long v) : kind(UINT), u(v) {}
    FormatArg(unsigned long long v) : kind(UINT), u(v) {}
    FormatArg(bool v) : kind(INT), i(v ? 1 : 0) {}
    FormatArg(char16_t v) : kind(UINT), u(v) {}  // for %c (or %d)
    FormatArg(float v) : kind(REAL), r(v) {}
    FormatArg(double v) : kind(REAL), r(v) {}
    FormatArg(const char16_t* v) : kind(TEXT), text(v) {}
    FormatArg(char16_t* v) : kind(TEXT), text(v) {}
    FormatArg(const String& v);
    // 8-bit texts are not UTF-16: refuse them at compile time rather than print garbage.
    FormatArg(const char*) = delete;
    FormatArg(char*) = delete;
    FormatArg(char) = delete;
};

// The argument list of a format: what the ...V operations take.
struct FormatArgs {
    const FormatArg* items = nullptr;
    u32 count = 0;
};

class String {
public:
    // Longest output of one format, in UTF-16 units; longer results keep their first units.
    static constexpr u32 kFormatMax = 8911;
    // Largest capacity request honoured; keeps (n + 17) & ~15 from wrapping.
    static constexpr u32 kMaxLength = 0x3FFFFFE0u;

    String();
    String(const char16_t* text);  // zero-terminated; null gives the empty string
    String(const char16_t* text, u32 n);
    String(const String& other);
    String(String&& other) noexcept;
    ~String();

    String& operator=(const String& other);  // self-assignment keeps the text
    String& operator=(String&& other) noexcept;
    String& operator=(const char16_t* text);  // may point into this string's own text

    // Capacity for n units: (n + 17) & ~15. Unchanged rounded capacity changes nothing;
    // n = 0 frees the buffer and empties the string; otherwise the first min(length, n) units
    // are kept. Requests above kMaxLength are clamped to it.
    void SetCapacity(u32 n);
    // Replaces the content by n units of text (which may lie inside this string); n = 0 empties.
    void Assign(const char16_t* text, u32 n);
    // Inserts a zero-terminated text before position (clamped to the length); empty text: no-op.
    void Insert(const char16_t* text, u32 position);
    void Append(const char16_t* text) { Insert(text, length_); }
    void Append(const String& text) { Insert(text.Chars(), length_); }
    void Clear() { SetCapacity(0); }

    static String Concat(const String& a, const String& b);
    static String ConcatText(const String& a, const char16_t* text);

    // The first min(n, length) units.
    String Left(u32 n) const;
    // count units from start, or the rest when count is 0; start and count are clamped to the
    // string, so an out-of-range request gives what exists (empty when start >= length).
    String Mid(u32 start, u32 count) const;
    // Index of the last occurrence of c, or -1.
    i32 FindLast(char16_t c) const;

    // Formatting. The V forms take an explicit argument list.
    void SetFormatV(const char16_t* format, FormatArgs args);
    u32 AppendFormatV(const char16_t* format, FormatArgs args);  // returns the new length

    template <typename... A>
    void SetFormat(const char16_t* format, const A&... args) {
        const FormatArg list[sizeof...(A) + 1] = {FormatArg(args)..., FormatArg(0)};
        SetFormatV(format, FormatArgs{list, sizeof...(A)});
    }
    template <typename... A>
    void SetFormat(const String& format, const A&... args) {
        SetFormat(format.Chars(), args...);
    }
    template <typename... A>
    u32 AppendFormat(const char16_t* format, const A&... args) {
        const FormatArg list[sizeof...(A) + 1] = {FormatArg(args)..., FormatArg(0)};
        return AppendFormatV(format, FormatArgs{list, sizeof...(A)});
    }
    template <typename... A>
    u32 AppendFormat(const String& format, const A&... args) {
        return AppendFormat(format.Chars(), args...);
    }
    template <typename... A>
    static String Format(const char16_t* format, const A&... args) {
        String s;
        s.SetFormat(format, args...);
        return s;
    }
    template <typename... A>
    static String Format(const String& format, const A&... args) {
        return Format(format.Chars(), args...);
    }

    // Formats into out (capacity units including the terminator); returns the units written.
    static u32 FormatTo(char16_t* out, u32 capacity, const char16_t* format, FormatArgs args);

    const char16_t* Chars() const { return chars_; }
    u32 Length() const { return length_; }
    u32 Capacity() const { return capacity_; }
    bool IsEmpty() const { return length_ == 0; }
    bool UsesSharedEmpty() const { return chars_ == EmptyBuffer(); }
    char16_t operator[](u32 i) const { return chars_[i]; }

    bool operator==(const String& other) const;
    bool operator!=(const String& other) const { return !(*this == other); }
    bool operator==(const char16_t* text) const;
    bool operator!=(const char16_t* text) const { return !(*this == text); }

    // Length of a zero-terminated UTF-16 text (0 for null).
    static u32 TextLength(const char16_t* text);
    static const char16_t* EmptyBuffer();

private:
    text_buffer::Ref<char16_t> Buffer() { return {chars_, capacity_, length_, EmptyBuffer(), kMaxLength}; }

    char16_t* chars_;
    u32 capacity_;
    u32 length_;
};
// Its characters live in their own block (or the shared empty one), never inside the object.
TW_MOVES_BITWISE(String);

inline FormatArg::FormatArg(const String& v) : kind(TEXT), text(v.Chars()) {}
