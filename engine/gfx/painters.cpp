/*
 * Composes the shared look of windows, buttons, bars and army cells by painting in layers, back to
 * front, straight into the target. Each painter is a fixed sequence of fills, sprites and text,
 * and later steps cover earlier ones, so the order of calls is part of the picture. Sprites come
 * from the picture store, whose drawing calls add a sprite's anchor; code that needs exact
 * placement subtracts the anchor first. Army cells build on the creature portrait painter, and
 * buttons and cells share the bevel. The only state kept between calls is one scratch image used
 * for wide portraits.
 */
#include "engine/gfx/painters.h"

#include "engine/gfx/display_texts.h"
#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/text_style.h"
#include "engine/platform/text_table.h"

using namespace painter_sprites;

namespace {

constexpr u16 kLight = 0xFFFF;
constexpr u16 kDark = 0x0000;
constexpr u16 kHighlightTint = 0xFE00;
constexpr u16 kCellGrey = 0x8410;
constexpr u16 kLightGreyText = 0xC618;
constexpr u16 kYellow = 0xFFE0;
constexpr u16 kBlue = 0x001F;
constexpr u32 kPlain = 63;
// About the middle of the 0..63 blend range. It dims run-length icons only, because the store
// copies a plain sprite unblended whatever the factor.
constexpr u32 kDisabledBlend = 32;

// The tint covers the whole rect, bevel included. Callers run it before the icon or text so that
// those keep their own colours.
void HighlightIfSet(Image16& target, Rect rect, u32 state) {
    if (state & DRAW_HIGHLIGHTED) target.FillRect(rect, kHighlightTint, 96);
}

// The rect is a copy, so inflating it leaves the caller's rect as it was. The frame falls one
// pixel outside that rect and paints over whatever borders the control.
void Outline(Image16& target, Rect rect) {
    rect.Inflate(1);
    target.FrameRect(rect, kDark, 255);
}

}  // namespace

void DrawBevel(Image16& target, Rect rect, u32 state) {
    const bool pressed = (state & DRAW_PRESSED) != 0;
    const u16 topLeft = pressed ? kDark : kLight;
    const u16 bottomRight = pressed ? kLight : kDark;
    const i32 x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    target.HLine(Point(x + 1, y), x + w - 2, topLeft, 64);
    target.VLine(Point(x, y + 1), y + h - 2, topLeft, 64);
    target.HLine(Point(x + 1, y + h - 1), x + w - 2, bottomRight, 64);
    target.VLine(Point(x + w - 1, y + 1), y + h - 2, bottomRight, 64);
}

namespace {

// The two strips must not overlap, or the shared pixels would be darkened twice. The right strip
// is h tall from y + 5 and so owns the bottom right corner; the lower strip starts at x + 5 and is
// w - 5 wide, ending where the right one begins.
void DrawWindowShadow(Image16& target, Rect rect) {
    const i32 x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    target.Darken50(Rect(x + w, y + 5, 5, h));
    target.Darken50(Rect(x + 5, y + h, w - 5, 5));
}

void DrawWindowCorners(Image16& target, Rect rect, i32 frameStyle, bool ornaments) {
    const i32 x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    // Style -1 is valid and gives 30 - 1 = 29; styles up to 5 reach 35, just below the first
    // ornament. The edge sprites are numbered in the same way, seven to a group.
    const SpriteId corner = SpriteId(i32(kFrameCorner) + frameStyle);
    TheSpriteStore.Draw(corner, target, x - 1, y - 1);
    TheSpriteStore.Draw(corner, target, x + w - 8, y - 1);
    TheSpriteStore.Draw(corner, target, x - 1, y + h - 8);
    TheSpriteStore.Draw(corner, target, x + w - 8, y + h - 8);
    if (ornaments) {
        TheSpriteStore.Draw(kOrnamentTop, target, x + w / 2 - 32, y - 8);
        TheSpriteStore.Draw(kOrnamentBottom, target, x + w / 2 - 25, y + h - 12);
    }
}

}  // namespace

// The background fills the whole rect and the edges then cover its border. The vertical edges
// overwrite the 7 x 7 squares they share with the horizontal ones, and the corner sprites come
// last to hide those joints.
void DrawWindowFrame(Image16& target, Rect rect, i32 frameStyle, bool ornaments) {
    const i32 x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    if (w == 0 || h == 0) return;
    DrawWindowShadow(target, rect);
    TheSpriteStore.FillRect(kBackgroundTile, target, rect);
    const SpriteId edgeH = SpriteId(i32(kFrameEdgeH) + frameStyle);
    const SpriteId edgeV = SpriteId(i32(kFrameEdgeV) + frameStyle);
    TheSpriteStore.FillRect(edgeH, target, Rect(x, y, w, 7));
    TheSpriteStore.FillRect(edgeH, target, Rect(x, y + h - 7, w, 7));
    TheSpriteStore.FillRect(edgeV, target, Rect(x, y, 7, h));
    TheSpriteStore.FillRect(edgeV, target, Rect(x + w - 7, y, 7, h));
    DrawWindowCorners(target, rect, frameStyle, ornaments);
}

// The corners and ornaments also touch pixels inside the rect, so the caller must restore the
// inside afterwards. The shadow darkens what is already there: calling this again over an
// unrestored surrounding makes it darker each time.
void DrawWindowFrameOverhang(Image16& target, Rect rect, i32 frameStyle, bool ornaments) {
    if (rect.width == 0 || rect.height == 0) return;
    DrawWindowShadow(target, rect);
    DrawWindowCorners(target, rect, frameStyle, ornaments);
}

void DrawSpriteCentered(Image16& target, SpriteId sprite, Rect rect, u32 blend) {
    const Size size = TheSpriteStore.GetSize(sprite);
    const Point anchor = TheSpriteStore.GetAnchor(sprite);
    // The store adds the anchor again when it draws, so it is taken off here. With rect x 10,
    // width 40, a sprite 16 wide and anchor 3, x is 10 + 20 - 8 - 3 = 19; drawing adds 3, and the
    // pixels start at 22 with 12 free on either side.
    const i32 x = rect.x + rect.width / 2 - size.width / 2 - anchor.x;
    const i32 y = rect.y + rect.height / 2 - size.height / 2 - anchor.y;
    if (blend == kPlain)
        TheSpriteStore.Draw(sprite, target, x, y);
    else
        TheSpriteStore.DrawBlended(sprite, target, x, y, blend);
}

void DrawRaisedIconButton(Image16& target, Rect rect, u32 state, SpriteId icon) {
    const bool disabled = (state & DRAW_DISABLED) != 0;
    TheSpriteStore.FillRect(disabled ? kBackgroundTile : kFaceTile, target, rect);
    DrawBevel(target, rect, state);
    HighlightIfSet(target, rect, state);
    DrawSpriteCentered(target, icon, rect, disabled ? kDisabledBlend : kPlain);
    Outline(target, rect);
}

// Unlike the raised button this one keeps the background tile in every state and has no outline,
// so it stays inside its rect. The darkening for a disabled button comes before the icon, which is
// then only blended and not darkened as well.
void DrawIconButton(Image16& target, Rect rect, u32 state, SpriteId icon) {
    const bool disabled = (state & DRAW_DISABLED) != 0;
    TheSpriteStore.FillRect(kBackgroundTile, target, rect);
    DrawBevel(target, rect, state);
    HighlightIfSet(target, rect, state);
    if (disabled) target.Darken75(rect);
    DrawSpriteCentered(target, icon, rect, disabled ? kDisabledBlend : kPlain);
}

void DrawTextButton(Image16& target, Rect rect, u32 state, u32 text) {
    const bool disabled = (state & DRAW_DISABLED) != 0;
    TheSpriteStore.FillRect(disabled ? kBackgroundTile : kFaceTile, target, rect);
    DrawBevel(target, rect, state);
    HighlightIfSet(target, rect, state);
    // Text 0 leaves a blank face, still with bevel and outline.
    if (text != 0) {
        TextStyle style = disabled ? TextStyle(1, kLightGreyText, 0, 128) : TextStyle(1, kYellow, 0, 255);
        TheFontSet.DrawLine(style, target, rect.Origin(), TheTextTable.Get(text), rect, ALIGN_CENTER);
    }
    Outline(target, rect);
}

void DrawProgressBar(Image16& target, bool vertical, Rect rect, u16 colour, i32 value, i32 maximum) {
    const i32 x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    // Halves each RGB565 channel for the empty part of the bar. The mask clears the two bits that
    // the shift pushes from one channel into the top of the next: 0xFFE0 becomes 0x7FF0, then
    // 0x7BE0.
    target.FillRect(rect, static_cast<u16>((colour >> 1) & 0x7BEF));
    const i32 extent = vertical ? h : w;
    i32 length = 0;
    if (value > 0 && maximum > 0 && extent > 0) {
        // The product is taken in 64 bits because value times extent can pass 32 bits. Division
        // rounds down, so 50 of 200 over 99 pixels gives 4950 / 200 = 24; a value above the
        // maximum is held at the full extent.
        const u64 l = u64(u32(value)) * u64(u32(extent)) / u64(u32(maximum));
        length = l > u64(extent) ? extent : i32(l);
    }
    // A vertical bar grows upwards: with y 10, h 100 and length 25 the fill starts at row 85.
    if (vertical)
        target.FillRect(Rect(x, y + h - length, w, length), colour);
    else
        target.FillRect(Rect(x, y, length, h), colour);
    // The side columns run from under the top row to above the bottom row; VLine leaves out
    // its end row, so the end given is the bottom row itself.
    target.HLine(Point(x, y), x + w - 2, kLight, 48);
    target.VLine(Point(x, y + 1), y + h - 1, kLight, 48);
    target.HLine(Point(x + 1, y + h - 1), x + w - 1, kDark, 48);
    target.VLine(Point(x + w - 1, y + 1), y + h - 1, kDark, 48);
}

void DrawSpellPips(Image16& target, Rect rect, i32 level, i32 school, i32 mastery) {
    const i32 pips = level + 1;
    // Pips stand 12 apart, so half the row is 6 per pip. Level 2 gives three pips at 18 and 6 left
    // of the centre and 6 right of it; level -1 gives none.
    const i32 first = rect.x + rect.width / 2 - 6 * pips;
    for (i32 i = 1; i <= pips; ++i) {
        const SpriteId pip = SpriteId((i <= mastery ? i32(kPipFilled) : i32(kPipEmpty)) + school);
        TheSpriteStore.Draw(pip, target, first + 12 * (i - 1), rect.y);
    }
}

void DrawCreaturePortrait(Image16& target, Rect rect, i32 creature, bool facingLeft) {
    const SpriteId sprite = SpriteId(i32(facingLeft ? kPortraitLeft : kPortraitRight) + creature);
    const Size size = TheSpriteStore.GetSize(sprite);
    const Point anchor = TheSpriteStore.GetAnchor(sprite);
    // A sprite taller than the cell loses its lower rows, because the top is what stays aligned.
    const i32 height = size.height < rect.height ? size.height : rect.height;
    if (size.width < rect.width) {
        const Rect source(0, 0, size.width, height);
        TheSpriteStore.DrawPart(sprite, target, source, rect.x + rect.width / 2 - size.width / 2 - anchor.x,
                                rect.y - anchor.y);
        return;
    }
    // Wider than the cell (figures stand in a box wider than themselves): the figure itself,
    // centred, and shrunk to the cell's width when it is wider still, so no part of it is cut.
    static Image16 scratch;
    // Marks the pixels the sprite left undrawn. A sprite pixel of exactly this colour would count
    // as empty too.
    constexpr u16 kKey = 0xF81F;
    if (scratch.Width() != u32(size.width) || scratch.Height() != u32(size.height)) scratch.Create(size);
    scratch.Fill(kKey);
    TheSpriteStore.Draw(sprite, scratch, -anchor.x, -anchor.y);
    // Start values that no column can produce: if no pixel is found, right stays below left and
    // nothing is drawn.
    i32 left = size.width, right = -1;
    for (i32 y = 0; y < size.height; ++y) {
        const u16* row = scratch.Row(y);
        for (i32 x = 0; x < size.width; ++x)
            if (row[x] != kKey) {
                if (x < left) left = x;
                if (x > right) right = x;
            }
    }
    if (right < left) return;
    const i32 opaque = right - left + 1;
    if (opaque <= rect.width) {
        // Centres the cell-wide window on the figure, then keeps it within the sprite. For a
        // sprite 100 wide, a figure in columns 80..99 and a cell of 50, sx is 80 + 10 - 25 = 65,
        // held to 50, which still shows the whole figure.
        i32 sx = left + opaque / 2 - rect.width / 2;
        if (sx < 0) sx = 0;
        if (sx > size.width - rect.width) sx = size.width - rect.width;
        TheSpriteStore.DrawPart(sprite, target, Rect(sx, 0, rect.width, height), rect.x - anchor.x, rect.y - anchor.y);
        return;
    }
    // Every pixel of the cell takes the figure's pixel it falls on (the figure scaled by
    // rect width / figure width, the top on the rect's top).
    const Rect clip = target.Bounds();
    for (i32 ty = 0; ty < rect.height; ++ty) {
        // Rows use the same ratio as columns, which keeps the proportions. A figure 90 wide in a
        // cell of 60 takes row 15 for ty 10 and figure column 88 for tx 59. The loop ends early
        // when the sprite runs out of rows.
        const i32 sy = ty * opaque / rect.width;
        if (sy >= size.height) break;
        const i32 y = rect.y + ty;
        // Pixels are written straight into the target's rows here, so clipping has to be done by
        // hand. Rows above the clip are skipped, not ended on, since later ones may be visible.
        if (y < clip.y || y >= clip.y + clip.height) continue;
        const u16* row = scratch.Row(sy);
        u16* out = target.Row(y);
        for (i32 tx = 0; tx < rect.width; ++tx) {
            const i32 x = rect.x + tx;
            const u16 c = row[left + tx * opaque / rect.width];
            if (c != kKey && x >= clip.x && x < clip.x + clip.width) out[x] = c;
        }
    }
}

namespace {

void DrawCount(Image16& target, Rect rect, i32 count, i32 countMode) {
    const Rect strip(rect.x, rect.y + rect.height - 11, rect.width, 11);
    target.Darken50(strip);
    TextStyle style(countMode == 1 ? 0 : 1, kLightGreyText, 0, 255);
    // A number too wide for the cell takes the small font or thousands; the text is set a pixel
    // high so that the outline under a word's descenders ("Myriad") stays in the cell.
    const String text =
        countMode == 2 ? TheFontSet.FitNumber(count, style, rect.width - 2) : FormatCreatureCount(count, countMode);
    const Rect line(strip.x, strip.y - 1, strip.width, strip.height);
    TheFontSet.DrawLine(style, target, line.Origin(), text, line, ALIGN_CENTER);
}

// The two-pixel margin keeps the portrait off the cell's bevel.
void DrawPortraitInCell(Image16& target, Rect rect, i32 creature) {
    Rect inner = rect;
    inner.Shrink(2);
    DrawCreaturePortrait(target, inner, creature, false);
}

}  // namespace

// The count comes last because its strip lies over the bottom 11 rows of the portrait.
void DrawArmySlot(Image16& target, Rect rect, i32 creature, i32 count, i32 countMode) {
    target.FillRect(rect, creature == -1 ? kDark : kCellGrey, 32);
    DrawBevel(target, rect, 0);
    if (creature == -1) return;
    DrawPortraitInCell(target, rect, creature);
    DrawCount(target, rect, count, countMode);
}

// Of the state bits only the pressed one matters here, through the bevel. A hidden cell shows
// neither portrait nor count but still gets its blue frame, even when empty; when it is marked
// too, the yellow frame is laid over the blue.
void DrawArmySlotEx(Image16& target, Rect rect, i32 creature, i32 count, i32 countMode, u32 state, bool hidden,
                    bool marked) {
    if (creature == -1)
        target.Darken75(rect);
    else
        target.FillRect(rect, kCellGrey, 32);
    DrawBevel(target, rect, state);
    if (creature != -1 && !hidden) {
        DrawPortraitInCell(target, rect, creature);
        DrawCount(target, rect, count, countMode);
    }
    if (hidden) target.FrameRect(rect, kBlue, 64);
    if (marked) target.FrameRect(rect, kYellow, 64);
}
