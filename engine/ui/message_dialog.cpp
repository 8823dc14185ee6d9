/*
 * Measures, draws and runs a message box whose width depends only on its text. The modal loop's
 * centring step needs the measured size, which MeasureClient builds from title, text and button
 * row. DrawClient then lays the same pieces out from the top in the same order. The button reports
 * to the dialog itself, and OnCommand turns the tap into the modal result.
 */
#include "engine/ui/message_dialog.h"

#include "engine/gfx/font_set.h"
#include "engine/ui/text_button.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/ui_root.h"

MessageDialog::MessageDialog(UiRoot* root, const String& title_, const String& text_, i32 frameStyle)
    : Dialog(root, frameStyle), title(title_), text(text_) {}

// 20 characters give 130, 21 give 130 + 5 = 135, 100 give 155; from 280 on the cap holds the width
// at 200.
i32 MessageDialog::ClientWidthFor(u32 length) {
    if (length <= 20) return 130;
    const u32 extra = length / 4;
    return 130 + static_cast<i32>(extra < 70 ? extra : 70);
}

// The width must be fixed first, because both wrapped heights depend on it. The title does not
// widen the box, so a long one wraps onto more lines. An empty title or text adds neither height
// nor gap. Styles and gaps must stay the same as in DrawClient, or the text runs into the buttons.
void MessageDialog::MeasureClient(Size& size) {
    size.width = ClientWidthFor(text.Length());
    size.height = 0;
    if (title.Length() != 0) size.height += TheFontSet.MeasureWrapped(title, size.width, TitleTextStyle).height + kGap;
    if (text.Length() != 0) size.height += TheFontSet.MeasureWrapped(text, size.width, BodyTextStyle).height + kGap;
    size.height += kButtonRow;
}

void MessageDialog::DrawClient(const Rect& client) {
    Image16* target = root != nullptr ? root->BackBuffer() : nullptr;
    if (target == nullptr) return;
    Rect r = client;
    if (title.Length() != 0) {
        // The height really used moves the text down, so a title of two lines pushes it further
        // than one.
        const i32 used = TheFontSet.DrawWrapped(TitleTextStyle, *target, title, r);
        r.y += used + kGap;
        r.height -= used + kGap;
    }
    if (text.Length() != 0) TheFontSet.DrawWrapped(BodyTextStyle, *target, text, r);
}

void MessageDialog::CreateControls() {
    const Rect c = GetClientRect();
    // Half the button's 40 pixels lie on each side of the centre. Its top is 16 above the client's
    // bottom, which leaves one pixel free under its 15.
    AddChild(new TextButton(root, this, Rect(c.x + c.width / 2 - 20, c.y + c.height - 16, kButtonWidth, kButtonHeight),
                            kOkText, DialogOk, VIEW_VISIBLE | VIEW_ENABLED));
}

void MessageDialog::OnCommand(Control* sender, i32 code, i32 value) {
    (void)value;
    // The button's id becomes the result, so a button must not have the id -1: the modal loop
    // reads that as no result yet.
    if (code == NotifyTap && sender != nullptr) EndModal(sender->id);
}
