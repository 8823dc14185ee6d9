// The shared painters that give the game its one look: bevels, decorated window frames,
// button faces, bars, spell-level pips, creature portraits and army cells. Free functions
// without state; each takes its target first and draws only with the image primitives, the
// bank-0 sprites and the text renderer.
#pragma once

#include "engine/gfx/sprite_store.h"
#include "engine/util/point.h"
#include "engine/util/rect.h"
#include "engine/util/size.h"
#include "engine/util/types.h"

class Image16;

// The state bits controls pass to their painters.
enum DrawState : u32 {
    DRAW_PRESSED = 1,
    DRAW_HIGHLIGHTED = 2,  // also selected or checked
    DRAW_DISABLED = 4,
};

// Bank-0 pictures the painters use.
namespace painter_sprites {
constexpr SpriteId kBackgroundTile = 1;
constexpr SpriteId kFaceTile = 2;
constexpr SpriteId kFrameEdgeH = 16;   // + frame style (-1 neutral, 0..5 player colours)
constexpr SpriteId kFrameEdgeV = 23;   // + frame style
constexpr SpriteId kFrameCorner = 30;  // + frame style
constexpr SpriteId kOrnamentTop = 36;
constexpr SpriteId kOrnamentBottom = 37;
constexpr SpriteId kPipFilled = 122;      // + school
constexpr SpriteId kPipEmpty = 126;       // + school
constexpr SpriteId kPortraitRight = 785;  // + creature type
constexpr SpriteId kPortraitLeft = 1010;  // + creature type
constexpr SpriteId kResourceIcon = 1287;  // + resource
}  // namespace painter_sprites

// Light top and left, dark bottom and right at alpha 64 (swapped when pressed); the corner
// pixels are left alone.
void DrawBevel(Image16& target, Rect rect, u32 state);
// Shadow, tiled background, edges and corners in the frame style; dialogs add the ornaments.
void DrawWindowFrame(Image16& target, Rect rect, i32 frameStyle, bool ornaments);
// What DrawWindowFrame draws outside the rect, in its order: the shadow, then the corners and
// ornaments whole. With the rect's own pixels put back after it, that is DrawWindowFrame's
// picture for a window whose inside was kept.
void DrawWindowFrameOverhang(Image16& target, Rect rect, i32 frameStyle, bool ornaments);
// The sprite's pixels (not its anchor) centred in the rect; blend 63 draws it plainly.
void DrawSpriteCentered(Image16& target, SpriteId sprite, Rect rect, u32 blend);
void DrawRaisedIconButton(Image16& target, Rect rect, u32 state, SpriteId icon);
void DrawIconButton(Image16& target, Rect rect, u32 state, SpriteId icon);
// The language text (0: none) in font 1, yellow, centred.
void DrawTextButton(Image16& target, Rect rect, u32 state, u32 text);
// Filled from the bottom (vertical) or the left by value / maximum; a value below 0 or a
// maximum of 0 gives an empty bar.
void DrawProgressBar(Image16& target, bool vertical, Rect rect, u16 colour, i32 value, i32 maximum);
// level + 1 pips of the school, 12 apart at the rect's top; pip i is filled while i is not
// above the mastery.
void DrawSpellPips(Image16& target, Rect rect, i32 level, i32 school, i32 mastery);
// Top on the rect's top; centred when narrower. A wider sprite shows its figure centred, shrunk
// to the rect's width when the figure itself is wider, so no part of it is cut away.
void DrawCreaturePortrait(Image16& target, Rect rect, i32 creature, bool facingLeft);
// An army cell: tinted fill, bevel, portrait and the count over a darkened strip; type -1 is
// an empty cell.
void DrawArmySlot(Image16& target, Rect rect, i32 creature, i32 count, i32 countMode);
void DrawArmySlotEx(Image16& target, Rect rect, i32 creature, i32 count, i32 countMode, u32 state, bool hidden,
                    bool marked);
