/*
 * Paints one stack's figures from the creature table, combined with a hero's modifiers, and can
 * empty the stack on request. The modifiers are copied, but the stack is only pointed to, so it
 * must outlive the dialog. A confirmed dismissal clears the caller's stack in place and then ends
 * with DialogOk, the same result as the plain button, so the caller learns of it by looking at the
 * stack.
 */
#include "screens/creature_info_dialog.h"

#include "engine/gfx/font_set.h"
#include "engine/gfx/painters.h"
#include "engine/ui/question_dialog.h"
#include "engine/ui/text_button.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/ui_root.h"
#include "world/army.h"
#include "world/creature_info.h"
#include "screens/game_shell.h"

namespace {

enum : int {
    kOkText = 3,
    kDismissText = 11,
    kDismissQuestionText = 53,
    kAttackText = 224,
    kDefenceText = 225,
    kShotsText = 228,
    kDamageText = 229,
    kHitPointsText = 230,
    kSpeedText = 231,
    kMoraleText = 233,
    kLuckText = 234,
};

// A creature with this bit in its abilities shows morale 0 whatever the modifiers say.
constexpr u32 kNoMoraleAbility = 0x100;
constexpr TextStyle kLabelStyle{0, 0xC61F, 0x0000, 255};
constexpr TextStyle kValueStyle{0, 0xFEF8, 0x0000, 255};

}  // namespace

CreatureInfoDialog::CreatureInfoDialog(UiRoot* root, i32 frameStyle, CreatureStack* shown, const StatBlock& mods,
                                       bool dismiss)
    : Dialog(root, frameStyle), stack(shown), modifiers(mods), showDismiss(dismiss ? 1 : 0) {}

void CreatureInfoDialog::MeasureClient(Size& size) {
    size.width = 150;
    size.height = 165;
}

void CreatureInfoDialog::CreateControls() {
    const Rect c = GetClientRect();
    const i32 y = c.y + c.height - 16;
    // In a client 150 wide the dismiss button spans 5 to 60 and the other one 104 to 144. Without
    // dismissal the single button is centred.
    if (showDismiss) {
        AddChild(new TextButton(root, this, Rect(c.x + 5, y, 55, 15), kDismissText, kDismissId,
                                VIEW_VISIBLE | VIEW_ENABLED));
        AddChild(new TextButton(root, this, Rect(c.x + c.width - 46, y, 40, 15), kOkText, DialogOk,
                                VIEW_VISIBLE | VIEW_ENABLED));
    } else {
        AddChild(new TextButton(root, this, Rect(c.x + c.width / 2 - 20, y, 40, 15), kOkText, DialogOk,
                                VIEW_VISIBLE | VIEW_ENABLED));
    }
}

void CreatureInfoDialog::DrawClient(const Rect& client) {
    Image16* target = root != nullptr ? root->BackBuffer() : nullptr;
    // The type is checked before it indexes kCreatureInfo. A missing stack or a type that is no
    // creature leaves the client area blank.
    if (target == nullptr || stack == nullptr || !IsCreatureType(stack->creature)) return;
    const i32 type = stack->creature;
    const CreatureInfo& info = kCreatureInfo[type];
    const i32 x = client.x, y = client.y, w = client.width;
    TextStyle title = TitleTextStyle;
    TheFontSet.DrawLine(title, *target, Point(x, y), GameText(CreatureTitleText(type)), Rect(x, y, w, 15),
                        ALIGN_CENTER);
    DrawSpriteCentered(*target, static_cast<SpriteId>(CreaturePicture(type)), Rect(x, y + 15, w, 45), 63);

    const i32 morale = (info.abilities & kNoMoraleAbility) != 0 ? 0 : modifiers[Stat::Morale];
    // Attack, defence, hit points and speed show the base and then the total, so attack 5 with a
    // modifier of 2 reads "5 (7)". Shots and damage ignore the modifiers, while morale and luck
    // consist of the modifier alone.
    const struct {
        int label;
        String value;
    } rows[] = {
        {kAttackText, String::Format(u"%d (%d)", info.attack, info.attack + modifiers[Stat::Attack])},
        {kDefenceText, String::Format(u"%d (%d)", info.defence, info.defence + modifiers[Stat::Defence])},
        {kShotsText, info.shots != 0 ? String::Format(u"%d", info.shots) : String(u"-")},
        {kDamageText, String::Format(u"%d - %d", info.minDamage, info.maxDamage)},
        {kHitPointsText, String::Format(u"%d (%d)", info.hitPoints, info.hitPoints + modifiers[Stat::HitPointBonus])},
        {kSpeedText, String::Format(u"%d (%d)", info.speed, info.speed + modifiers[Stat::SpeedBonus])},
        {kMoraleText, String::Format(u"%d", morale)},
        {kLuckText, String::Format(u"%d", modifiers[Stat::Luck])},
    };
    // Eight rows of 10 pixels run from 60 to 140, clear of the buttons, which start at 149 in the
    // 165-pixel client. Another row would end at 150 and overlap them.
    i32 rowY = y + 60;
    for (const auto& row : rows) {
        TextStyle label = kLabelStyle;
        String text = GameText(row.label);
        text.Append(u" :");
        // Labels end at 90 and values begin at 95, so the colons line up in a column whatever the
        // label's length.
        TheFontSet.DrawLine(label, *target, Point(x, rowY), text, Rect(x, rowY, 90, 10), ALIGN_TOP | ALIGN_RIGHT);
        TextStyle value = kValueStyle;
        TheFontSet.DrawLine(value, *target, Point(x + 95, rowY), row.value, Rect(x + 95, rowY, w - 105, 10),
                            ALIGN_TOP | ALIGN_LEFT);
        rowY += 10;
    }
}

void CreatureInfoDialog::OnCommand(Control* sender, i32, i32) {
    if (sender == nullptr) return;
    if (sender->id == DialogOk) {
        EndModal(DialogOk);
    } else if (sender->id == kDismissId && stack != nullptr) {
        QuestionDialog question(root, GameText(CreatureTitleText(stack->creature)), GameText(kDismissQuestionText),
                                frameStyle);
        // Any answer but yes leaves the stack as it was and this dialog open.
        if (question.RunModal() == DialogYes) {
            *stack = CreatureStack();
            EndModal(DialogOk);
        }
    }
}
