/*
 * Lists a player's castles and lets the user pick one that has no visiting hero. A selection
 * change in the list switches the OK button on or off, and either OK or activating a row stores
 * the castle in chosen and ends the dialog. Rows are plain positions in the player's castle list,
 * turned into a castle by CastleAt at the moment of use, and both ways of choosing test the castle
 * again before accepting it.
 */
#include "screens/castle_select_dialog.h"

#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/gfx/sprite_store.h"
#include "engine/ui/skinned_scroll_bar.h"
#include "engine/ui/text_button.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/ui_root.h"
#include "world/castle.h"
#include "world/castle_type.h"
#include "world/game.h"
#include "world/hero.h"
#include "world/player.h"

CastleList::CastleList(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, Player* p)
    : ListBox(root, listener, rect, id), player(p) {}

// Without a player the list is simply empty.
i32 CastleList::GetItemCount() { return player ? static_cast<i32>(player->Castles().Count()) : 0; }

// Counts through the player's list to the row. A negative row, such as -1 for no selection, and a
// row past the end both give null, which CanChoose accepts.
Castle* CastleList::CastleAt(i32 row) const {
    if (!player || row < 0) return nullptr;
    i32 i = 0;
    for (Castle* c : player->Castles())
        if (i++ == row) return c;
    return nullptr;
}

void CastleList::DrawBackground(const Rect& rect) {
    Image16* target = root ? root->BackBuffer() : nullptr;
    if (!target) return;
    target->Darken75(rect);
    // The frame is drawn one pixel outside the list, so the controls around it must leave that
    // pixel free.
    Rect outline = rect;
    outline.Inflate(1);
    target->FrameRect(outline, 0x0000);
}

void CastleList::DrawItem(i32 row, bool selected, const Rect& rect) {
    Image16* target = root ? root->BackBuffer() : nullptr;
    Castle* castle = CastleAt(row);
    if (!target || !castle) return;
    if (selected) {
        TheSpriteStore.FillRect(2, *target, rect);
        DrawBevel(*target, rect, 0);
    }
    // Shrinking a 26-pixel row by 2 on each side leaves 22, the height of the picture box below.
    Rect r = rect;
    r.Inflate(-2);
    target->FillRect(Rect(r.x, r.y, 34, 22), 0x0000);
    // The pictures are laid out in blocks of six factions, one block per size class: faction 2 in
    // size class 1 gives 700 + 2 + 6 = 708.
    if (const CastleType* type = castle->Type())
        TheSpriteStore.Draw(static_cast<SpriteId>(700 + type->faction + 6 * type->size_class), *target, r.x + 1, r.y + 1);
    TextStyle nameStyle = HighlightTextStyle;
    TheFontSet.DrawLine(nameStyle, *target, Point(r.x + 36, r.y), castle->Name(), Rect(r.x + 36, r.y, r.width - 36, 10),
                        ALIGN_TOP);
    const Rect heroLine(r.x + 36, r.y + 10, r.width - 36, 10);
    if (Hero* hero = castle->GetVisitingHero()) {
        TextStyle style{0, 0xFC10, 0x0000, 255};
        TheFontSet.DrawLine(style, *target, Point(heroLine.x, heroLine.y), hero->GetName(), heroLine, ALIGN_TOP);
    } else {
        // This is the same test as in CanChoose, so the second text colour marks the rows that can
        // be chosen.
        TextStyle style{0, 0x87F0, 0x0000, 255};
        TheFontSet.DrawLine(style, *target, Point(heroLine.x, heroLine.y), GameText(33), heroLine, ALIGN_TOP);
    }
}

// ---------------------------------------------------------------------------------------------

CastleSelectDialog::CastleSelectDialog(UiRoot* root, Player* p, const String& t, u32 ok)
    : Dialog(root, p ? p->ColourId() : -1), player(p), title(t), okText(ok) {}

bool CastleSelectDialog::CanChoose(Castle* castle) { return castle && castle->GetVisitingHero() == nullptr; }

void CastleSelectDialog::MeasureClient(Size& size) {
    size.width = 200;
    size.height = 175;
}

void CastleSelectDialog::CreateControls() {
    const Rect c = GetClientRect();
    const u32 shown = VIEW_VISIBLE | VIEW_ENABLED;
    // The height of 130 shows five rows of 26. With a client 200 wide the list ends at column 178
    // and the scroll bar starts at 180, which leaves one column for the list's frame.
    list_ = new CastleList(root, this, Rect(c.x + 5, c.y + 20, c.width - 26, 130), kListId, player);
    AddChild(list_);
    SkinnedScrollBar* bar = new SkinnedScrollBar(root, list_, Rect(c.x + c.width - 20, c.y + 20, 15, 130), kScrollBarId, shown);
    AddChild(bar);
    list_->AttachScrollBar(bar);
    // Nothing is selected at the start, which is why the OK button below is created without
    // VIEW_ENABLED. The button does not exist yet at this point, so OnCommand checks ok_ before
    // using it.
    list_->Select(-1, false);
    ok_ = new TextButton(root, this, Rect(c.x + c.width / 2 - 65, c.y + c.height - 16, 60, 15), okText, DialogOk, VIEW_VISIBLE);
    AddChild(ok_);
    AddChild(new TextButton(root, this, Rect(c.x + c.width / 2 + 5, c.y + c.height - 16, 60, 15), 4, DialogCancel, shown));
}

void CastleSelectDialog::DrawClient(const Rect& client) {
    Image16* target = root ? root->BackBuffer() : nullptr;
    if (!target) return;
    TextStyle style = TitleTextStyle;
    TheFontSet.DrawLine(style, *target, Point(client.x, client.y), title, Rect(client.x, client.y, client.width, 15),
                        ALIGN_TOP);
}

void CastleSelectDialog::OnCommand(Control* sender, i32 code, i32 value) {
    if (!sender) return;
    if (sender->id == DialogCancel) {
        EndModal(DialogCancel);
    } else if (sender->id == DialogOk) {
        Castle* castle = list_ ? list_->CastleAt(list_->Selected()) : nullptr;
        // OK is enabled only for a free castle; a castle taken meanwhile is not chosen.
        if (!CanChoose(castle)) return;
        chosen = castle;
        EndModal(DialogOk);
    } else if (sender->id == kListId && list_) {
        if (code == NotifySelectionChanged) {
            if (ok_) ok_->SetEnabled(value != -1 && CanChoose(list_->CastleAt(value)));
        } else if (code == NotifyItemActivated) {
            // Activation goes by the row it reports and bypasses the OK button, so the castle has
            // to be tested here as well.
            Castle* castle = list_->CastleAt(value);
            if (CanChoose(castle)) {
                chosen = castle;
                EndModal(DialogOk);
            }
        }
    }
}
