/*
 * Draws a castle's picture in layers straight to the back buffer, from a castle pointer it keeps
 * but does not own. SetCastle keeps picture and enabled state in step.
 */
#include "screens/widgets/castle_button.h"

#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/ui/ui_root.h"
#include "world/castle.h"
#include "world/castle_type.h"

CastleButton::CastleButton(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id)
    : Button(root, listener, rect, id, VIEW_VISIBLE), castle(nullptr) {}

SpriteId CastleButton::PictureOf(const Castle* castle) {
    if (castle == nullptr || castle->Type() == nullptr) return kNoCastle;
    return static_cast<SpriteId>(castle->Type()->Picture());
}

void CastleButton::SetCastle(Castle* value) {
    castle = value;
    // Set without comparing castles, so passing the same one again also asks for a redraw.
    dirty = 1;
    enabled = value != nullptr ? 1 : 0;
}

void CastleButton::Draw() {
    Image16* target = root != nullptr ? root->BackBuffer() : nullptr;
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    TheSpriteStore.Draw(PictureOf(castle), *target, r.x, r.y);
    if (castle != nullptr && !castle->CanBuildToday()) TheSpriteStore.Draw(kBuiltToday, *target, r.x + 23, r.y + 11);
    const u32 s = DrawStateBits();
    DrawBevel(*target, r, s);
    // Comes last so that picture, mark and bevel are all darkened.
    if ((s & DRAW_DISABLED) != 0) target->Darken75(r);
}
