// What tells the players apart in texts: each colour's markup and the name of the colour.
#pragma once

#include "engine/util/types.h"

// The text-colour markup of a player's lines by colour id; -1 (neutral) and anything else
// outside 0..5 gives the neutral grey.
inline const char16_t* PlayerColourMarkup(i32 colour) {
    static const char16_t* const kMarkup[6] = {u"#FF99", u"#F8E8", u"#F99F", u"#F7EE", u"#FE7E", u"#FEE7"};
    return colour >= 0 && colour < 6 ? kMarkup[colour] : u"#FAAA";
}

// The colour's name (0..5).
inline int ColourNameText(i32 colour) { return 191 + colour; }
