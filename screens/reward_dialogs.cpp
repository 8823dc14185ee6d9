/*
 * Offers the finder of a treasure chest the choice of gold or experience, each as a button with a
 * picture and its amount. The amounts are taken from the chest at construction and only shown; the
 * choice leaves the dialog as its modal result, and neither hero nor chest is changed here.
 */
#include "screens/reward_dialogs.h"

#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/ui_root.h"
#include "screens/game_shell.h"
#include "world/hero.h"
#include "world/map_item.h"
#include "world/player.h"

namespace {
enum : int { kClosingText = 59, kChestName = 368, kChestText = 371 };
constexpr SpriteId kGoldPicture = 106;
constexpr SpriteId kExperiencePicture = 107;
constexpr i32 kCaptionHeight = 16;
}  // namespace

CaptionedPictureButton::CaptionedPictureButton(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id,
                                               SpriteId shown, const String& text)
    : Button(root, listener, rect, id, VIEW_VISIBLE | VIEW_ENABLED), picture(shown), caption(text) {}

void CaptionedPictureButton::Draw() {
    Image16* target = root != nullptr ? root->BackBuffer() : nullptr;
    if (target == nullptr) return;
    Rect r = GetScreenRect();
    target->FillRect(r, 0x0000, 255);
    r.Inflate(-1);
    TheSpriteStore.FillRect(painter_sprites::kFaceTile, *target, r);
    DrawBevel(*target, r, DrawStateBits() & DRAW_PRESSED);
    // A button of 50 by 50 has 48 by 48 inside its border: the picture is centred in the upper 32
    // and the caption takes the lower 16.
    DrawSpriteCentered(*target, picture, Rect(r.x, r.y, r.width, r.height - kCaptionHeight), 63);
    TheFontSet.DrawLineDefault(*target, Point(r.x, r.y + r.height - kCaptionHeight), caption,
                               Rect(r.x, r.y + r.height - kCaptionHeight, r.width, kCaptionHeight), ALIGN_CENTER);
}

// Without a finder or an owner the frame style is -1, and without a chest both amounts are 0.
TreasureChoiceDialog::TreasureChoiceDialog(UiRoot* root, Hero* finder, const TreasureChestItem* chest)
    : Dialog(root, finder && finder->Owner() ? finder->Owner()->ColourId() : -1),
      hero(finder),
      experienceAmount(chest ? chest->ExperienceAmount(finder) : 0),
      goldAmount(chest ? chest->GoldAmount() : 0) {}

void TreasureChoiceDialog::MeasureClient(Size& size) {
    size.width = 150;
    // The 90 is made of 15 for the title, 5 and 10 for the gap and closing line, 9 free and 51 for
    // the buttons.
    size.height = TheFontSet.MeasureWrapped(GameText(kChestText), 150, SmallBodyTextStyle).height + 90;
}

void TreasureChoiceDialog::DrawClient(const Rect& client) {
    Image16* target = root != nullptr ? root->BackBuffer() : nullptr;
    if (target == nullptr) return;
    const i32 x = client.x, y = client.y, w = client.width, h = client.height;
    TextStyle title = TitleTextStyle;
    TheFontSet.DrawLine(title, *target, Point(x, y), GameText(kChestName), Rect(x, y, w, 15), ALIGN_CENTER);
    const i32 used = TheFontSet.DrawWrapped(SmallBodyTextStyle, *target, GameText(kChestText), Rect(x, y + 15, w, h));
    TheFontSet.DrawWrapped(SmallHighlightTextStyle, *target, GameText(kClosingText), Rect(x, y + 15 + used + 5, w, 10));
}

void TreasureChoiceDialog::CreateControls() {
    const Rect c = GetClientRect();
    const i32 top = c.y + c.height - 51;
    // The x positions are fixed and leave 15 between the buttons; only their top follows the
    // client's height.
    AddChild(new CaptionedPictureButton(root, this, Rect(30, top, 50, 50), kTakeGold, kGoldPicture,
                                        String::Format(u"%d", goldAmount)));
    AddChild(new CaptionedPictureButton(root, this, Rect(95, top, 50, 50), kTakeExperience, kExperiencePicture,
                                        String::Format(u"%d", experienceAmount)));
}

void TreasureChoiceDialog::OnCommand(Control* sender, i32 code, i32) {
    // A tap counts only while result is -1, so a choice already made is not replaced. The id of
    // the tapped button is the answer.
    if (sender != nullptr && code == NotifyTap && result == -1) EndModal(sender->id);
}
