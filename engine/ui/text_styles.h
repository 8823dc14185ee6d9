#pragma once
// The five styles in which dialogs and screens write; no border, opaque.
#include "engine/gfx/text_style.h"

inline constexpr TextStyle TitleTextStyle{2, 0xFFF8, 0x0000, 255};
inline constexpr TextStyle SmallHighlightTextStyle{0, 0xFFE0, 0x0000, 255};
inline constexpr TextStyle HighlightTextStyle{1, 0xFFE0, 0x0000, 255};
inline constexpr TextStyle SmallBodyTextStyle{0, 0xC618, 0x0000, 255};
inline constexpr TextStyle BodyTextStyle{1, 0xC618, 0x0000, 255};
