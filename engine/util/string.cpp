/*
 * Implements a string of char16_t units and its printf-style formatter. Storage is assigned, moved
 * and released through Buffer(), while Insert edits the units directly and also serves Concat,
 * ConcatText and AppendFormatV. FormatTo parses each conversion into a Spec, takes the next
 * argument and passes both to PutInteger, PutReal or PutText, which write into a Sink that drops
 * what does not fit. SetFormatV and AppendFormatV run it on a stack buffer before they touch the
 * string.
 */
#include "engine/util/string.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Shared by strings that own no buffer, so it must not be written through chars_; such strings
// have capacity 0.
const char16_t kEmpty[1] = {0};

bool PointsInto(const char16_t* text, const char16_t* buffer, u32 capacity) {
    return capacity != 0 && text >= buffer && text < buffer + capacity;
}

}  // namespace

const char16_t* String::EmptyBuffer() { return kEmpty; }

// Null counts as empty text, which lets the constructors, Insert and the comparison accept it.
u32 String::TextLength(const char16_t* text) {
    if (!text) return 0;
    u32 n = 0;
    while (text[n]) ++n;
    return n;
}

String::String() : chars_(const_cast<char16_t*>(kEmpty)), capacity_(0), length_(0) {}

// Delegating to String() first gives Assign valid members to work on; the other constructors do
// the same.
String::String(const char16_t* text) : String() { Assign(text, TextLength(text)); }

String::String(const char16_t* text, u32 n) : String() { Assign(text, n); }

String::String(const String& other) : String() { Assign(other.chars_, other.length_); }

String::String(String&& other) noexcept : String() { Buffer().Take(other.Buffer()); }

String::~String() { Buffer().Release(); }

String& String::operator=(const String& other) {
    if (this != &other) Assign(other.chars_, other.length_);
    return *this;
}

String& String::operator=(String&& other) noexcept {
    Buffer().Take(other.Buffer());
    return *this;
}

String& String::operator=(const char16_t* text) {
    Assign(text, TextLength(text));
    return *this;
}

void String::SetCapacity(u32 n) { Buffer().SetCapacity(n); }

void String::Assign(const char16_t* text, u32 n) { Buffer().Assign(text, n); }

// A position past the end appends, and text that would pass kMaxLength is cut to what fits.
void String::Insert(const char16_t* text, u32 position) {
    u32 k = TextLength(text);
    if (k == 0) return;
    // Even if the buffer stayed put, the memmove below would shift the source text. The nested
    // call reads from the copy, so it does not come back here.
    if (PointsInto(text, chars_, capacity_)) {
        String copy(text, k);  // the buffer may move while we make room
        Insert(copy.chars_, position);
        return;
    }
    // Written as a subtraction because length_ + k could wrap in 32 bits; it relies on length_
    // never exceeding kMaxLength.
    if (k > kMaxLength - length_) k = kMaxLength - length_;
    if (k == 0) return;
    if (position > length_) position = length_;
    const u32 old_length = length_;
    // The terminator goes to index old_length + k, so SetCapacity must leave room for one unit
    // beyond the count it is given.
    SetCapacity(old_length + k);
    // The tail overlaps its new place, hence memmove. Inserting "XY" at 1 into "abcd" moves "bcd"
    // to index 3, then fills 1 and 2 to give "aXYbcd".
    std::memmove(chars_ + position + k, chars_ + position, (old_length - position) * sizeof(char16_t));
    std::memcpy(chars_ + position, text, k * sizeof(char16_t));
    length_ = old_length + k;
    chars_[length_] = 0;
}

String String::Concat(const String& a, const String& b) {
    String s(a);
    s.Insert(b.chars_, s.length_);
    return s;
}

String String::ConcatText(const String& a, const char16_t* text) {
    String s(a);
    s.Insert(text, s.length_);
    return s;
}

String String::Left(u32 n) const { return String(chars_, n < length_ ? n : length_); }

// A count of 0 means the rest of the string: on "hello", Mid(1, 0) gives "ello" and Mid(3, 9)
// gives "lo". A start at or past the end gives an empty string.
String String::Mid(u32 start, u32 count) const {
    if (start >= length_) return String();
    const u32 rest = length_ - start;
    if (count == 0 || count > rest) count = rest;
    return String(chars_ + start, count);
}

// The index runs one ahead of the unit tested, so the unsigned counter can stop at 0 without
// wrapping.
i32 String::FindLast(char16_t c) const {
    for (u32 i = length_; i > 0; --i)
        if (chars_[i - 1] == c) return static_cast<i32>(i - 1);
    return -1;
}

bool String::operator==(const String& other) const {
    return length_ == other.length_ && std::memcmp(chars_, other.chars_, length_ * sizeof(char16_t)) == 0;
}

// Null equals the empty string; the n == 0 test keeps a null pointer away from memcmp.
bool String::operator==(const char16_t* text) const {
    const u32 n = TextLength(text);
    return n == length_ && (n == 0 || std::memcmp(chars_, text, n * sizeof(char16_t)) == 0);
}

// --- Formatting --------------------------------------------------------------------------------

namespace {

// Output with a hard limit; everything beyond it is dropped.
struct Sink {
    char16_t* out;
    u32 limit;  // units that may be written
    u32 n = 0;
    void Put(char16_t c) {
        if (n < limit) out[n++] = c;
    }
    // Stops as soon as the sink is full, so a large pad count costs no extra turns.
    void Repeat(char16_t c, u32 count) {
        while (count-- > 0 && n < limit) out[n++] = c;
    }
    bool Full() const { return n >= limit; }
};

// One parsed conversion. Precision -1 means none was given, which differs from 0: "%.0d" prints no
// digits for zero, "%d" prints one.
struct Spec {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    i64 width = 0;
    i64 precision = -1;
    bool wide = false;  // ll, j, z, t: 64-bit integers
    char16_t conv = 0;
};

// Bounds width and precision, which keeps the digit parsing from overflowing and limits the
// temporary strings built for numbers.
constexpr i64 kMaxField = String::kFormatMax;

// Pads and writes a body made of a prefix (sign, 0x) and digits; zero padding goes between.
void PutField(Sink& sink, const Spec& spec, const char* prefix, const char* body, u32 body_len, bool zero_pad) {
    const u32 prefix_len = static_cast<u32>(std::strlen(prefix));
    const u32 total = prefix_len + body_len;
    // With width 8 and zero padding, "-" and "42" take 3 units, so 5 zeros go between them:
    // "-0000042". Left alignment wins over zero padding and pads with spaces.
    const u32 pad = spec.width > static_cast<i64>(total) ? static_cast<u32>(spec.width - total) : 0;
    if (!spec.left && !zero_pad) sink.Repeat(u' ', pad);
    for (u32 i = 0; i < prefix_len; ++i) sink.Put(static_cast<char16_t>(prefix[i]));
    if (!spec.left && zero_pad) sink.Repeat(u'0', pad);
    for (u32 i = 0; i < body_len && !sink.Full(); ++i) sink.Put(static_cast<char16_t>(static_cast<u8>(body[i])));
    if (spec.left) sink.Repeat(u' ', pad);
}

void PutInteger(Sink& sink, const Spec& spec, const FormatArg& arg) {
    bool negative = false;
    u64 magnitude = 0;
    const bool is_signed = spec.conv == u'd' || spec.conv == u'i';
    if (is_signed) {
        i64 v = arg.kind == FormatArg::INT ? arg.i : static_cast<i64>(arg.u);
        if (!spec.wide) v = static_cast<i32>(static_cast<u32>(v));  // %d reads a 32-bit int
        negative = v < 0;
        // Negating as unsigned is defined even for the lowest i64, whose magnitude does not fit in
        // an i64.
        magnitude = negative ? 0 - static_cast<u64>(v) : static_cast<u64>(v);
    } else {
        magnitude = arg.kind == FormatArg::INT ? static_cast<u64>(arg.i) : arg.u;
        // Without a 64-bit modifier only the low 32 bits count, so -1 under %u prints 4294967295.
        if (!spec.wide) magnitude = static_cast<u32>(magnitude);
    }
    const unsigned base = (spec.conv == u'x' || spec.conv == u'X') ? 16 : spec.conv == u'o' ? 8 : 10;
    const char* digits = spec.conv == u'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    // The longest case is a 64-bit value in octal, 22 digits.
    char tmp[24];
    u32 len = 0;
    // Digits come out lowest first and are reversed below. Zero yields none here; the minimum of
    // one digit supplies its "0".
    for (u64 m = magnitude; m != 0; m /= base) tmp[len++] = digits[m % base];
    // Precision: the minimum number of digits (0 with precision 0 prints no digits).
    const i64 min_digits = spec.precision >= 0 ? spec.precision : 1;
    std::string body;
    if (min_digits > static_cast<i64>(len)) body.assign(static_cast<std::size_t>(min_digits - len), '0');
    for (u32 i = len; i > 0; --i) body.push_back(tmp[i - 1]);
    // The octal mark is a leading zero, added only if precision has not already put one there.
    if (spec.alt && base == 8 && (body.empty() || body[0] != '0')) body.insert(body.begin(), '0');
    const char* prefix = "";
    if (is_signed)
        prefix = negative ? "-" : spec.plus ? "+" : spec.space ? " " : "";
    else if (spec.alt && base == 16 && magnitude != 0)
        prefix = spec.conv == u'X' ? "0X" : "0x";
    // A given precision turns the zero flag off, so "%08.3d" of 5 is padded with spaces before
    // "005".
    PutField(sink, spec, prefix, body.data(), static_cast<u32>(body.size()), spec.zero && spec.precision < 0);
}

// Lets snprintf produce the digits and sign only. Width, left and zero flags are kept out of the
// rebuilt format because PutField applies them.
void PutReal(Sink& sink, const Spec& spec, double value) {
    char format[16];
    int f = 0;
    format[f++] = '%';
    if (spec.plus) format[f++] = '+';
    if (spec.space) format[f++] = ' ';
    if (spec.alt) format[f++] = '#';
    format[f++] = '.';
    format[f++] = '*';
    format[f++] = static_cast<char>(spec.conv);
    format[f] = 0;
    const int precision = static_cast<int>(spec.precision >= 0 ? spec.precision : 6);
    // The first call only measures; the second writes into a string with one extra unit for the
    // terminator, which the resize then drops.
    const int need = std::snprintf(nullptr, 0, format, precision, value);
    if (need <= 0) return;
    std::string text(static_cast<std::size_t>(need) + 1, '\0');
    std::snprintf(&text[0], text.size(), format, precision, value);
    text.resize(static_cast<std::size_t>(need));
    // Split off the sign so zero padding goes after it.
    std::string prefix;
    if (!text.empty() && (text[0] == '-' || text[0] == '+' || text[0] == ' ')) {
        prefix = text.substr(0, 1);
        text.erase(0, 1);
    }
    // Infinity minus itself is NaN, so infinities and NaNs fail this test and are padded with
    // spaces instead of zeros.
    const bool finite = value == value && value - value == 0;
    PutField(sink, spec, prefix.c_str(), text.data(), static_cast<u32>(text.size()), spec.zero && finite);
}

// Null prints as empty text but is still padded. The length is checked before each unit is read,
// so with a precision the text need not be terminated within that many units.
void PutText(Sink& sink, const Spec& spec, const char16_t* text) {
    u32 len = 0;
    if (text) {
        const i64 max = spec.precision >= 0 ? spec.precision : INT64_MAX;
        while (len < max && text[len]) ++len;
    }
    const u32 pad = spec.width > static_cast<i64>(len) ? static_cast<u32>(spec.width - len) : 0;
    if (!spec.left) sink.Repeat(u' ', pad);
    for (u32 i = 0; i < len && !sink.Full(); ++i) sink.Put(text[i]);
    if (spec.left) sink.Repeat(u' ', pad);
}

bool IsInteger(const FormatArg& a) { return a.kind == FormatArg::INT || a.kind == FormatArg::UINT; }

}  // namespace

// Returns the units written, not the length the full text would have had. A conversion whose
// argument is missing or of the wrong kind prints nothing, though a mismatched argument is still
// used up.
u32 String::FormatTo(char16_t* out, u32 capacity, const char16_t* format, FormatArgs args) {
    if (!out || capacity == 0) return 0;
    // One unit is held back so the terminator fits even when the output is cut.
    Sink sink{out, capacity - 1};
    u32 next = 0;
    auto take = [&]() -> const FormatArg* { return next < args.count ? &args.items[next++] : nullptr; };
    const char16_t* p = format ? format : u"";
    while (*p && !sink.Full()) {
        if (*p != u'%') {
            sink.Put(*p++);
            continue;
        }
        const char16_t* start = p++;
        if (*p == u'%') {
            sink.Put(u'%');
            ++p;
            continue;
        }
        Spec spec;
        // Flags may come in any order and repeat. Leading zeros are taken here, so the width
        // digits that follow start at 1 to 9.
        for (;; ++p) {
            if (*p == u'-')
                spec.left = true;
            else if (*p == u'+')
                spec.plus = true;
            else if (*p == u' ')
                spec.space = true;
            else if (*p == u'#')
                spec.alt = true;
            else if (*p == u'0')
                spec.zero = true;
            else
                break;
        }
        if (*p == u'*') {
            ++p;
            const FormatArg* a = take();
            if (a && IsInteger(*a)) {
                i64 w = a->kind == FormatArg::INT ? a->i : static_cast<i64>(a->u);
                // Cut to 32 bits first, so negating a negative width cannot overflow the i64. A
                // width argument of -6 means left-aligned in 6.
                w = static_cast<i32>(static_cast<u32>(w));
                if (w < 0) {
                    spec.left = true;
                    w = -w;
                }
                spec.width = w;
            }
        } else {
            while (*p >= u'0' && *p <= u'9') {
                spec.width = spec.width * 10 + (*p++ - u'0');
                if (spec.width > kMaxField) spec.width = kMaxField;
            }
        }
        // A point without digits means precision 0. A starred precision that is negative or
        // missing counts as not given.
        if (*p == u'.') {
            ++p;
            spec.precision = 0;
            if (*p == u'*') {
                ++p;
                const FormatArg* a = take();
                i64 v = -1;
                if (a && IsInteger(*a)) v = static_cast<i32>(static_cast<u32>(a->kind == FormatArg::INT ? a->i : a->u));
                spec.precision = v < 0 ? -1 : v;
            } else {
                while (*p >= u'0' && *p <= u'9') {
                    spec.precision = spec.precision * 10 + (*p++ - u'0');
                    if (spec.precision > kMaxField) spec.precision = kMaxField;
                }
            }
        }
        // Values taken from arguments have not passed the caps in the digit loops, so they are
        // capped here.
        if (spec.width > kMaxField) spec.width = kMaxField;
        if (spec.precision > kMaxField) spec.precision = kMaxField;
        int l_count = 0;
        // A single l or any h leaves integers at 32 bits; "%ld" prints only the low half of a
        // 64-bit argument.
        while (*p == u'h' || *p == u'l' || *p == u'L' || *p == u'j' || *p == u'z' || *p == u't' || *p == u'q') {
            if (*p == u'l') ++l_count;
            if (*p == u'j' || *p == u'z' || *p == u't' || *p == u'q') spec.wide = true;
            ++p;
        }
        if (l_count >= 2) spec.wide = true;
        spec.conv = *p;
        switch (spec.conv) {
            case u'd':
            case u'i':
            case u'u':
            case u'x':
            case u'X':
            case u'o': {
                ++p;
                const FormatArg* a = take();
                if (a && IsInteger(*a)) PutInteger(sink, spec, *a);
                break;
            }
            case u'c': {
                ++p;
                const FormatArg* a = take();
                if (a && IsInteger(*a)) {
                    const char16_t c[2] = {static_cast<char16_t>(a->kind == FormatArg::INT ? a->i : a->u), 0};
                    Spec text_spec = spec;
                    // Precision does not apply to a single character; left in place, "%.0c" would
                    // print nothing.
                    text_spec.precision = -1;
                    if (c[0] == 0) {
                        // A zero unit would end the text early; it counts as one unit of padding.
                        if (text_spec.width > 0) --text_spec.width;
                        PutText(sink, text_spec, u"");
                    } else {
                        PutText(sink, text_spec, c);
                    }
                }
                break;
            }
            case u's': {
                ++p;
                const FormatArg* a = take();
                if (a && a->kind == FormatArg::TEXT) PutText(sink, spec, a->text);
                break;
            }
            case u'f':
            case u'F':
            case u'e':
            case u'E':
            case u'g':
            case u'G': {
                ++p;
                const FormatArg* a = take();
                if (a && a->kind == FormatArg::REAL) PutReal(sink, spec, a->r);
                break;
            }
            // The unit at p is left for the main loop: "%5y" copies "%5" here and "y" afterwards,
            // and a format ending in "%" stops at its terminator.
            default:
                // Not a conversion: the text stands as written, no argument is used.
                for (const char16_t* q = start; q < p; ++q) sink.Put(*q);
                break;
        }
    }
    out[sink.n] = 0;
    return sink.n;
}

// The string changes only after formatting is done, so an argument may point at its own text.
// Output beyond kFormatMax units is cut.
void String::SetFormatV(const char16_t* format, FormatArgs args) {
    char16_t buffer[kFormatMax + 1];
    const u32 n = FormatTo(buffer, kFormatMax + 1, format, args);
    Assign(buffer, n);
}

// Returns the string's new total length, not the number of units added.
u32 String::AppendFormatV(const char16_t* format, FormatArgs args) {
    char16_t buffer[kFormatMax + 1];
    FormatTo(buffer, kFormatMax + 1, format, args);
    Insert(buffer, length_);
    return length_;
}
