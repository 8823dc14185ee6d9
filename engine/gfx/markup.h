// Inline text markup: "#S" h font, "#F" rgb text colour, "#B" rgb border colour, "#A" hh alpha,
// "#I" hhhh an icon (a bank-0 sprite placed in the line). Digits are 0-9 and A-F; any other
// character in a digit position counts as 0. A '#' before any other character is dropped and
// the character drawn; a carriage return is dropped.
#pragma once

#include "engine/gfx/text_style.h"
#include "engine/util/types.h"

// 12-bit markup colour to RGB565: each 4-bit component in the top bits of its channel.
inline constexpr u16 MarkupColour(u32 r, u32 g, u32 b) { return static_cast<u16>(r << 12 | g << 7 | b << 1); }

// At cursor (before end): false for an ordinary character (the cursor stays); otherwise consumes
// one escape or carriage return, applies it to the style, sets icon to the sprite of an "#I"
// (else -1) and returns true. Never reads at or past end: an escape cut short by the end of the
// text is consumed without effect; "#S" with a font above 2 is consumed without effect.
bool ParseMarkup(const char16_t*& cursor, const char16_t* end, i32& icon, TextStyle& style);
