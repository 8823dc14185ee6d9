/*
 * Builds three modal dialogs that paint on the root's back buffer and end with the id of the
 * tapped button. MeasureClient sizes the client area from the same texts, wrap widths and pictures
 * that DrawClient later stacks from top to bottom, so a spacing changed in one has to be changed
 * in the other. The skill and artifact dialogs change nothing; the split dialog keeps its working
 * count apart and writes the two army slots on OK.
 */
#include "screens/hero_info_dialogs.h"

#include <algorithm>

#include "engine/gfx/font_set.h"
#include "engine/gfx/painters.h"
#include "engine/gfx/sprite_store.h"
#include "engine/ui/skinned_scroll_bar.h"
#include "engine/ui/text_button.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/ui_root.h"
#include "world/army.h"
#include "world/artifact.h"
#include "world/creature_info.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/player.h"

namespace {

enum : int {
    kOkText = 3,
    kCancelText = 4,
    kSplitText = 21,
    kLevelAndSkillText = 83,
    kLevelText = 84,
    kSkillText = 85,
    kSkillNames = 237,
    kSkillDescriptions = 259,
    kLevelNames = 347,
    kSkillIcons = 684,
    kCreaturePictures = 785,
};

Image16* TargetOf(UiRoot* root) { return root != nullptr ? root->BackBuffer() : nullptr; }

// Four consecutive texts belong to a skill, picked by level 0 to 3: skill 2 at level 1 is 259 + 8
// + 1 = 268. A level of 4 would run into the next skill's texts.
String SkillDescription(i32 skill, i32 level) { return GameText(kSkillDescriptions + 4 * skill + level); }

// Draws the sprite with its picture's top-left at (left, top).
void DrawPictureAt(Image16& target, SpriteId sprite, i32 left, i32 top) {
    const Point anchor = TheSpriteStore.GetAnchor(sprite);
    TheSpriteStore.Draw(sprite, target, left - anchor.x, top - anchor.y);
}

}  // namespace

void AddCentredOkButton(Dialog* dialog) {
    // The place is worked out once from the client rectangle, so the dialog must have its final
    // size by now. The dialog is the listener and gets the tap in OnCommand.
    const Rect c = dialog->GetClientRect();
    dialog->AddChild(new TextButton(dialog->root, dialog, Rect(c.x + c.width / 2 - 20, c.y + c.height - 16, 40, 15),
                                    kOkText, DialogOk, VIEW_VISIBLE | VIEW_ENABLED));
}

// ---------------------------------------------------------------------------------------------

SkillInfoDialog::SkillInfoDialog(UiRoot* root, i32 skill_, i32 level_, i32 frameStyle)
    : Dialog(root, frameStyle), skill(skill_), level(level_) {}

void SkillInfoDialog::MeasureClient(Size& size) {
    const String description = SkillDescription(skill, level);
    const String name = GameText(kSkillNames + skill);
    const i32 length = static_cast<i32>(description.Length());
    // Longer descriptions get a wider dialog, up to 200: 20 characters give 130, 100 give 130 + 25
    // = 155, and 280 or more give 130 + 70. The width is settled first because the wrapped heights
    // below depend on it.
    size.width = length <= 20 ? 130 : 130 + (length / 4 < 70 ? length / 4 : 70);
    i32 h = name.Length() != 0 ? TheFontSet.MeasureWrapped(name, size.width, TitleTextStyle).height : 0;
    h += TheSpriteStore.GetSize(static_cast<SpriteId>(kSkillIcons + skill)).height;
    // Both cases leave 30 rows under the last item for the OK button: with a description, 40 + 20
    // less the 20 rows of the level line and the 10 under the icon; without one, 30 + 20 less the
    // level line.
    if (description.Length() != 0)
        h += 40 + TheFontSet.MeasureWrapped(description, size.width, BodyTextStyle).height;
    else
        h += 30;
    size.height = h + 20;
}

void SkillInfoDialog::DrawClient(const Rect& client) {
    Image16* target = TargetOf(root);
    if (target == nullptr) return;
    Rect r = client;
    const String name = GameText(kSkillNames + skill);
    if (name.Length() != 0) {
        const i32 used = TheFontSet.DrawWrapped(TitleTextStyle, *target, name, r);
        r.y += used;
        r.height -= used;
    }
    TextStyle style = HighlightTextStyle;
    TheFontSet.DrawLine(style, *target, Point(r.x, r.y), GameText(kLevelNames + level), r, ALIGN_TOP);
    i32 y = r.y + 20;
    const SpriteId icon = static_cast<SpriteId>(kSkillIcons + skill);
    const Size iconSize = TheSpriteStore.GetSize(icon);
    DrawPictureAt(*target, icon, client.x + client.width / 2 - iconSize.width / 2, y);
    y += iconSize.height + 10;
    const String description = SkillDescription(skill, level);
    if (description.Length() != 0)
        TheFontSet.DrawWrapped(BodyTextStyle, *target, description,
                               Rect(client.x, y, client.width, client.y + client.height - y));
}

void SkillInfoDialog::CreateControls() { AddCentredOkButton(this); }

void SkillInfoDialog::OnCommand(Control* sender, i32 code, i32) {
    if (code == NotifyTap && sender != nullptr) EndModal(sender->id);
}

// ---------------------------------------------------------------------------------------------

SplitStackDialog::SplitStackDialog(UiRoot* root, i32 frameStyle, CreatureStack* source, CreatureStack* target,
                                   i32 flags_)
    : Dialog(root, frameStyle),
      flags(flags_),
      total(static_cast<i64>(source->count) + (target->IsEmpty() ? 0 : target->count)),
      sourceAmount(source->count),
      sourceSlot(source),
      targetSlot(target) {}

void SplitStackDialog::MeasureClient(Size& size) {
    size.width = 180;
    size.height = 120;
}

// What the source cannot hold has to go to the target: a total 5 above kMaxCount gives at least 5,
// even when no flag asks for one. Otherwise the flag alone decides between 0 and 1.
i32 SplitStackDialog::LeastTarget() const {
    const i64 keeps = (flags & kTargetKeepsOne) != 0 ? 1 : 0;
    return static_cast<i32>(std::max(keeps, total - kMaxCount));
}

void SplitStackDialog::CreateControls() {
    const Rect c = GetClientRect();
    // The target's count runs from LeastTarget to all but what the source keeps, and neither
    // stack passes kMaxCount (nor the slider's positions a 32-bit count).
    const i64 least = LeastTarget();
    const i64 most = std::min<i64>(total - ((flags & kSourceKeepsOne) != 0 ? 1 : 0), kMaxCount);
    // Counts both ends: 10 creatures with both flags set run from 1 to 9, which makes 9 positions,
    // 0 to 8.
    const i32 n = static_cast<i32>(std::min<i64>(most - least + 1, kMaxCount));
    slider = new SkinnedScrollBar(root, this, Rect(c.x + c.width / 2 - 65, c.y + c.height - 46, 130, 15), kSliderId,
                                  ScrollHorizontal);
    slider->SetRange(n, 1);
    // Position p stands for least + p creatures in the target. With 7 in the source, 3 in the
    // target and least 1, the slider starts at 10 - 7 - 1 = 2.
    slider->SetPos(static_cast<i32>(total - sourceAmount - least));
    AddChild(slider);
    AddChild(new TextButton(root, this, Rect(c.x + c.width / 2 - 45, c.y + c.height - 21, 40, 15), kOkText, DialogOk,
                            VIEW_VISIBLE | VIEW_ENABLED));
    AddChild(new TextButton(root, this, Rect(c.x + c.width / 2 + 5, c.y + c.height - 21, 40, 15), kCancelText,
                            DialogCancel, VIEW_VISIBLE | VIEW_ENABLED));
}

void SplitStackDialog::DrawClient(const Rect& client) {
    Image16* target = TargetOf(root);
    if (target == nullptr) return;
    const i32 creature = sourceSlot->creature;
    TextStyle title = TitleTextStyle;
    TheFontSet.DrawLine(title, *target, Point(client.x, client.y),
                        String::Format(u"%s %s", GameText(kSplitText), GameText(CreatureNameText(creature))), client,
                        ALIGN_TOP);
    // 130 pixels, as wide as the slider and straight above it: 42 for the source's count, 46 for
    // the picture, 42 for the target's count.
    const Rect row(client.x + client.width / 2 - 65, client.y + 20, 130, 46);
    // Counts up to the largest take the smaller fonts, then k and M, beside the picture.
    TextStyle number = HighlightTextStyle;
    String text = TheFontSet.FitNumber(sourceAmount, number, 42);
    TheFontSet.DrawLine(number, *target, Point(row.x, row.y), text, Rect(row.x, row.y, 42, 46), ALIGN_BOTTOM);
    DrawSpriteCentered(*target, static_cast<SpriteId>(kCreaturePictures + creature), Rect(row.x + 42, row.y, 46, 46),
                       63);
    // FitNumber may have put a smaller font into the style, so the second count starts again from
    // the full one.
    number = HighlightTextStyle;
    text = TheFontSet.FitNumber(total - sourceAmount, number, 42);
    TheFontSet.DrawLine(number, *target, Point(row.x + 88, row.y), text, Rect(row.x + 88, row.y, 42, 46), ALIGN_BOTTOM);
}

void SplitStackDialog::OnCommand(Control* sender, i32 code, i32) {
    if (sender == nullptr) return;
    if (sender->id == kSliderId) {
        const i32 p = slider != nullptr ? slider->Pos() : 0;
        // The reverse of the position set in CreateControls: of 10 creatures with least 1,
        // position 4 gives the target 5 and the source 5. The slots stay as they are until OK.
        sourceAmount = static_cast<i32>(total - p - LeastTarget());
        dirty = 1;
        return;
    }
    if (code != NotifyTap) return;
    if (sender->id == DialogOk) {
        const i32 s = sourceAmount;
        const i64 t = total;
        // The source takes everything, creatures the target held included, and the target is reset
        // to an empty stack.
        if (s >= t) {
            sourceSlot->count = static_cast<i32>(t);
            *targetSlot = CreatureStack();
        } else {
            // The target may have been empty and needs the creature; it is copied before the
            // branch below that may reset the source.
            targetSlot->creature = sourceSlot->creature;
            if (s > 0) {
                targetSlot->count = static_cast<i32>(t - s);
                sourceSlot->count = s;
            } else {
                targetSlot->count = static_cast<i32>(t);
                *sourceSlot = CreatureStack();
            }
        }
        EndModal(DialogOk);
    } else if (sender->id == DialogCancel) {
        EndModal(DialogCancel);
    }
}

// ---------------------------------------------------------------------------------------------

ArtifactInfoDialog::ArtifactInfoDialog(UiRoot* root, const GameDatabase& db, u16 id, Hero* owner)
    : Dialog(root, owner && owner->Owner() ? owner->Owner()->ColourId() : -1), artifact(id), hero(owner), database(db) {
    // An unknown id leaves the requirement empty; MeasureClient and DrawClient look the artifact
    // up again and make the same test.
    const Artifact* a = database.ArtifactAt(id);
    if (a == nullptr) return;
    const i32 level = a->requiredLevel;
    const i32 skill = a->requiredSkill;
    // Level 0 and skill -1 mean no demand. With neither demand the string stays empty, and its
    // line is left out of both the height and the drawing.
    if (level != 0 && skill != -1)
        requirement = String::Format(GameText(kLevelAndSkillText), level, GameText(kSkillNames + skill));
    else if (level != 0)
        requirement = String::Format(GameText(kLevelText), level);
    else if (skill != -1)
        requirement = String::Format(GameText(kSkillText), GameText(kSkillNames + skill));
    requirementStyle.colour = hero != nullptr && a->CanBeUsedBy(hero) ? kUsableColour : kNotUsableColour;
}

void ArtifactInfoDialog::MeasureClient(Size& size) {
    const Artifact* a = database.ArtifactAt(artifact);
    size.width = 150;
    // The gaps in DrawClient come to 20 rows with a requirement line and 15 without, so 30 or 35
    // rows stay free under the picture for the OK button. The texts wrap at 140, the width of 150
    // less 5 pixels on either side.
    i32 h = 10 + 40;
    if (a != nullptr) {
        h += TheFontSet.MeasureWrapped(GameText(a->nameText), 140, HighlightTextStyle).height;
        h += TheFontSet.MeasureWrapped(GameText(a->descriptionText), 140, BodyTextStyle).height;
        h += TheSpriteStore.GetSize(a->picture).height;
    }
    if (requirement.Length() != 0) h += TheFontSet.MeasureWrapped(requirement, 140, requirementStyle).height;
    size.height = h;
}

void ArtifactInfoDialog::DrawClient(const Rect& client) {
    Image16* target = TargetOf(root);
    const Artifact* a = database.ArtifactAt(artifact);
    if (target == nullptr || a == nullptr) return;
    const i32 x = client.x, y = client.y, w = client.width;
    i32 e = TheFontSet.DrawWrapped(HighlightTextStyle, *target, GameText(a->nameText), Rect(x + 5, y, w - 10, 30));
    e += TheFontSet.DrawWrapped(BodyTextStyle, *target, GameText(a->descriptionText),
                                Rect(x + 5, y + e + 5, w - 10, 30)) +
         10;
    if (requirement.Length() != 0)
        e += TheFontSet.DrawWrapped(requirementStyle, *target, requirement, Rect(x + 5, y + e, w - 10, 30)) + 5;
    const Size size = TheSpriteStore.GetSize(a->picture);
    DrawPictureAt(*target, a->picture, x + w / 2 - size.width / 2, y + e + 5);
}

void ArtifactInfoDialog::CreateControls() { AddCentredOkButton(this); }

void ArtifactInfoDialog::OnCommand(Control* sender, i32 code, i32) {
    if (code == NotifyTap && sender != nullptr) EndModal(sender->id);
}
