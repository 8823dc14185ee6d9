/*
 * Consumes one escape for a caller that walks the text and keeps the style between calls. The
 * letter gives the digit count, and the style changes only once all digits are known to lie before
 * the end. Each true result has moved the cursor by at least one character, so such a walk comes
 * to an end.
 */
#include "engine/gfx/markup.h"

namespace {

u32 Digit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return 0;
}

u32 DigitCount(char16_t letter) {
    switch (letter) {
        case u'A': return 2;
        case u'B': return 3;
        case u'F': return 3;
        case u'I': return 4;
        case u'S': return 1;
        // 0 doubles as the sign that the letter starts no escape.
        default: return 0;
    }
}

}  // namespace

bool ParseMarkup(const char16_t*& cursor, const char16_t* end, i32& icon, TextStyle& style) {
    icon = -1;
    const char16_t c = *cursor;
    if (c == 13) {
        ++cursor;
        return true;
    }
    if (c != u'#') return false;
    if (end - cursor < 2) {  // a lone '#' at the end
        ++cursor;
        return true;
    }
    const char16_t letter = cursor[1];
    const u32 n = DigitCount(letter);
    if (n == 0) {  // not an escape: only the '#' goes
        ++cursor;
        return true;
    }
    if (static_cast<u32>(end - cursor) < 2 + n) {  // cut short: nothing to apply
        cursor = end;
        return true;
    }
    const char16_t* d = cursor + 2;
    cursor += 2 + n;
    switch (letter) {
        // Two hex digits: "#A80" gives 16 * 8 + 0 = 128.
        case u'A': style.alpha = static_cast<u8>(16 * Digit(d[0]) + Digit(d[1])); break;
        // "#BF0F" gives 0xF01E, which is kTransparentKey, so it turns the border off.
        case u'B': style.border = MarkupColour(Digit(d[0]), Digit(d[1]), Digit(d[2])); break;
        case u'F': style.colour = MarkupColour(Digit(d[0]), Digit(d[1]), Digit(d[2])); break;
        case u'I':
            icon = static_cast<i32>(Digit(d[0]) << 12 | Digit(d[1]) << 8 | Digit(d[2]) << 4 | Digit(d[3]));
            break;
        case u'S':
            if (Digit(d[0]) <= 2) style.font = static_cast<i32>(Digit(d[0]));
            break;
    }
    return true;
}
