// Readable values in test failure messages for the engine's small types.
#pragma once

#include <ostream>

#include "engine/util/fixed.h"
#include "engine/util/rect.h"
#include "engine/util/string.h"

inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
inline void PrintTo(const Fixed& f, std::ostream* os) { *os << f.raw / 65536.0 << " (raw " << f.raw << ")"; }
// Printable ASCII as it is, every other unit as \uXXXX.
inline void PrintTo(const String& s, std::ostream* os) {
    *os << "u\"";
    for (u32 i = 0; i < s.Length(); ++i) {
        const char16_t c = s[i];
        if (c >= 0x20 && c < 0x7F) {
            *os << static_cast<char>(c);
        } else {
            static const char hex[] = "0123456789ABCDEF";
            *os << "\\u" << hex[c >> 12] << hex[(c >> 8) & 15] << hex[(c >> 4) & 15] << hex[c & 15];
        }
    }
    *os << "\"";
}
