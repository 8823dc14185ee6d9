// Per-pixel colour rules shared by the primitives, the sprite blitters and the glyph blit.
//
// All work on RGB565 values. The three blends are deliberately different (and not
// interchangeable): each drawing call uses the one its look was tuned with.
#pragma once

#include <cstring>

#include "engine/util/types.h"

namespace blend {

inline i32 Red(u16 p) { return p >> 11; }
inline i32 Green(u16 p) { return (p >> 5) & 63; }
inline i32 Blue(u16 p) { return p & 31; }
inline u16 Pack(i32 r, i32 g, i32 b) { return static_cast<u16>((r << 11) | (g << 5) | b); }

// Arithmetic shifts round towards minus infinity, which is what the rules ask for.
inline i32 BlendChannel256(i32 t, i32 c, i32 a) { return t + ((a * (c - t)) >> 8); }
inline i32 MixChannel255(i32 t, i32 c, i32 a) { return (c * a + t * (255 - a)) >> 8; }
inline i32 BlendChannel64(i32 t, i32 c, i32 f) { return t + ((f * (c - t)) >> 6); }

// target + floor(a * (colour - target) / 256) per channel: fills, horizontal lines, BlitAlpha.
inline u16 Blend256(u16 target, u16 colour, i32 a) {
    return Pack(BlendChannel256(Red(target), Red(colour), a), BlendChannel256(Green(target), Green(colour), a),
                BlendChannel256(Blue(target), Blue(colour), a));
}

// (colour * a + target * (255 - a)) >> 8 per channel: vertical lines and glyphs.
inline u16 Mix255(u16 target, u16 colour, i32 a) {
    return Pack(MixChannel255(Red(target), Red(colour), a), MixChannel255(Green(target), Green(colour), a),
                MixChannel255(Blue(target), Blue(colour), a));
}

// target + floor(f * (colour - target) / 64) per channel, f = 1..63: blended sprites.
inline u16 Blend64(u16 target, u16 colour, i32 f) {
    return Pack(BlendChannel64(Red(target), Red(colour), f), BlendChannel64(Green(target), Green(colour), f),
                BlendChannel64(Blue(target), Blue(colour), f));
}

// Whole-pixel darkening: no unpacking, every channel halved (rounded down).
inline u16 Darken50(u16 p) { return static_cast<u16>((p >> 1) & 0x7BEF); }
// Every channel to three quarters: half plus half of the half, each rounded down.
inline u16 Darken75(u16 p) {
    const u16 d = Darken50(p);
    return static_cast<u16>(d + ((d & 0xF7DE) >> 1));
}

// The same on four pixels in one word: the masks clear the bit that a shift would carry from
// one pixel into the next, and no channel's sum reaches the bit above it, so every pixel comes
// out as the one-pixel form gives it. Shadows and dimmed panels darken long rows, which the
// compiler does not widen by itself at -O2.
inline u64 Darken50x4(u64 p) { return (p >> 1) & 0x7BEF7BEF7BEF7BEFull; }
inline u64 Darken75x4(u64 p) {
    const u64 d = Darken50x4(p);
    return d + ((d & 0xF7DEF7DEF7DEF7DEull) >> 1);
}

template <u64 (*Wide)(u64), u16 (*Narrow)(u16)>
inline void DarkenSpan(u16* p, i32 n) {
    i32 i = 0;
    for (; i + 4 <= n; i += 4) {
        u64 w;
        std::memcpy(&w, p + i, sizeof w);
        w = Wide(w);
        std::memcpy(p + i, &w, sizeof w);
    }
    for (; i < n; ++i) p[i] = Narrow(p[i]);
}
// n pixels from p darkened in place.
inline void Darken50Span(u16* p, i32 n) { DarkenSpan<Darken50x4, Darken50>(p, n); }
inline void Darken75Span(u16* p, i32 n) { DarkenSpan<Darken75x4, Darken75>(p, n); }

}  // namespace blend
