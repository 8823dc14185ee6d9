// The style a text is drawn in; markup escapes change it as the text is walked.
#pragma once

#include "engine/util/types.h"

struct TextStyle {
    i32 font = 1;         // 0 small, 1 standard, 2 big
    u16 colour = 0xFFFF;  // RGB565
    u16 border = 0;       // RGB565; 0xF01E means no border
    u8 alpha = 255;       // 255 opaque

    constexpr TextStyle() = default;
    constexpr TextStyle(i32 f, u16 c, u16 b, u8 a) : font(f), colour(c), border(b), alpha(a) {}

    constexpr bool operator==(const TextStyle& o) const {
        return font == o.font && colour == o.colour && border == o.border && alpha == o.alpha;
    }
    constexpr bool operator!=(const TextStyle& o) const { return !(*this == o); }
};
