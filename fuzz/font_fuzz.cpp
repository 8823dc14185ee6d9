// A font file: any bytes through the font loader; a font it accepts must measure and draw.
#include <cstddef>
#include "engine/util/types.h"

#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/util/string.h"
#include "fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    // Kept across inputs and not deleted, so each input loads into the same font slot, whatever
    // the previous one left there.
    static FontSet* fonts = new FontSet;
    static Image16* target = new Image16(Size(96, 40));
    fuzz::InputStream in(data, size);
    Font& font = fonts->GetFont(1);
    if (!font.Load(in)) return 0;
    // Mixes Latin, Cyrillic and accented letters, digits and punctuation, so lookups span distant
    // code units.
    const String text(u"Ag \u0416y}~ 09 \u044F\u0410 \u00E9");
    for (u32 i = 0; i < text.Length(); ++i) (void)font.CharWidth(text.Chars()[i]);
    TextStyle style(1, 0xFFFF, 0x0000, 255);
    fonts->MeasureLine(style, text);
    fonts->DrawLine(style, *target, Point(2, 3), text);
    TextStyle faint(1, 0x1234, 0x0000, 100);
    // Starts at x = -7, left of the target, to exercise clipping.
    fonts->DrawLine(faint, *target, Point(-7, 30), text);
    fonts->DrawWrapped(style, *target, text, Rect(0, 0, 40, 40));
    return 0;
}
