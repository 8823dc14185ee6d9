/*
 * Shows how many creatures were raised and closes on OK. The height is measured from the wrapped
 * text, and the cell and button are placed by the same sums, so the count and width must not
 * change between measuring and drawing.
 */
#include "screens/raised_creatures_dialog.h"

#include "engine/gfx/font_set.h"
#include "engine/gfx/painters.h"
#include "engine/ui/text_button.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/ui_root.h"
#include "screens/game_shell.h"

namespace {
enum : int { kOkText = 3, kRaisedText = 157, kTitleText = 246 };
constexpr i32 kWidth = 150;
}  // namespace

RaisedCreaturesDialog::RaisedCreaturesDialog(UiRoot* root, i32 frameStyle, i32 count_)
    : Dialog(root, frameStyle), count(count_) {}

void RaisedCreaturesDialog::MeasureClient(Size& size) {
    size.width = kWidth;
    // The 92 is made of 20 above the text, 5 below it, 42 for the cell, 9 free and 16 for the
    // button; changed drawing offsets must be matched here.
    size.height =
        TheFontSet.MeasureWrapped(String::Format(GameText(kRaisedText), count), kWidth, SmallBodyTextStyle).height + 92;
}

void RaisedCreaturesDialog::CreateControls() {
    const Rect c = GetClientRect();
    AddChild(new TextButton(root, this, Rect(c.x + c.width / 2 - 20, c.y + c.height - 16, 40, 15), kOkText, DialogOk,
                            VIEW_VISIBLE | VIEW_ENABLED));
}

void RaisedCreaturesDialog::DrawClient(const Rect& client) {
    Image16* target = root != nullptr ? root->BackBuffer() : nullptr;
    if (target == nullptr) return;
    const i32 x = client.x, y = client.y, w = client.width;
    TextStyle title = TitleTextStyle;
    TheFontSet.DrawLine(title, *target, Point(x, y), GameText(kTitleText), Rect(x, y, w, 15), ALIGN_CENTER);
    const i32 t = TheFontSet.DrawWrapped(SmallBodyTextStyle, *target, String::Format(GameText(kRaisedText), count),
                                         Rect(x, y + 20, w, client.height));
    // t is the height the text took, so the cell moves down with longer texts.
    DrawArmySlot(*target, Rect(x + w / 2 - 18, y + t + 25, 36, 42), kCreature, count, 2);
}

void RaisedCreaturesDialog::OnCommand(Control* sender, i32, i32) {
    // The modal result is 0, not the button's id.
    if (sender != nullptr && sender->id == DialogOk) EndModal(0);
}
