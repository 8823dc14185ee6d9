/*
 * Stacks up to three wrapped texts above a single button. MeasureClient adds up the heights that
 * DrawClient later walks down through, so both must skip empty texts alike and use the same style
 * for each text. The button is a child that reports to the dialog, and its id becomes the modal
 * result in OnCommand.
 */
#include "engine/ui/three_text_dialog.h"

#include "engine/gfx/font_set.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/text_button.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/ui_root.h"

namespace {
constexpr i32 kGap = 10;
constexpr i32 kHighlightGap = 5;
}  // namespace

ThreeTextDialog::ThreeTextDialog(UiRoot* root, const String& title_, const String& text_, const String& highlighted_,
                                 i32 frameStyle)
    : Dialog(root, frameStyle), title(title_), text(text_), highlighted(highlighted_) {}

void ThreeTextDialog::MeasureClient(Size& size) {
    // The width comes from the body text alone and must be set first, because all three texts are
    // wrapped to it.
    size.width = MessageDialog::ClientWidthFor(text.Length());
    size.height = 0;
    if (title.Length() != 0) size.height += TheFontSet.MeasureWrapped(title, size.width, TitleTextStyle).height + kGap;
    if (text.Length() != 0) size.height += TheFontSet.MeasureWrapped(text, size.width, BodyTextStyle).height + kGap;
    if (highlighted.Length() != 0) {
        // Each text is measured with a gap of 10, but drawing puts only 5 between body and
        // highlight and none after it: with all three present 30 is reserved and 15 used, which
        // leaves 15 spare above the button row.
        size.height += TheFontSet.MeasureWrapped(highlighted, size.width, HighlightTextStyle).height + kGap;
    }
    size.height += MessageDialog::kButtonRow;
}

void ThreeTextDialog::DrawClient(const Rect& client) {
    Image16* target = root != nullptr ? root->BackBuffer() : nullptr;
    if (target == nullptr) return;
    Rect r = client;
    if (title.Length() != 0) {
        const i32 used = TheFontSet.DrawWrapped(TitleTextStyle, *target, title, r);
        r.y += used + kGap;
        r.height -= used + kGap;
    }
    if (text.Length() != 0) {
        const i32 used = TheFontSet.DrawWrapped(BodyTextStyle, *target, text, r);
        r.y += used + kHighlightGap;
        r.height -= used + kHighlightGap;
    }
    if (highlighted.Length() != 0) TheFontSet.DrawWrapped(HighlightTextStyle, *target, highlighted, r);
}

void ThreeTextDialog::CreateControls() {
    const Rect c = GetClientRect();
    AddChild(new TextButton(
        root, this,
        Rect(c.x + c.width / 2 - 20, c.y + c.height - 16, MessageDialog::kButtonWidth, MessageDialog::kButtonHeight),
        MessageDialog::kOkText, DialogOk, VIEW_VISIBLE | VIEW_ENABLED));
}

void ThreeTextDialog::OnCommand(Control* sender, i32 code, i32 value) {
    (void)value;
    if (code == NotifyTap && sender != nullptr) EndModal(sender->id);
}
