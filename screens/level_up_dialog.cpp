/*
 * Tells the player that a hero has gained a level and settles which offered skill is taken. The
 * dialog's size, its controls and its drawing are worked out in separate methods from the same
 * fixed offsets, so a change to one spacing has to be carried through all three. With two offers
 * the choices are child buttons whose tap ends the dialog; with one or none a single OK button
 * ends it and the lone skill is only painted. The choice is left in the dialog's own fields, not
 * in the modal result.
 */
#include "screens/level_up_dialog.h"

#include <algorithm>

#include "engine/gfx/font_set.h"
#include "engine/gfx/painters.h"
#include "engine/gfx/sprite_store.h"
#include "screens/widgets/game_painters.h"
#include "screens/widgets/hero_button.h"
#include "engine/ui/text_button.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/ui_root.h"
#include "screens/hero_info_dialogs.h"
#include "screens/game_shell.h"
#include "world/hero_skills.h"
#include "world/player.h"

namespace {

// The names and kSkillIcons are bases to which an index is added: skill 3 takes text 240 and
// sprite 687. kInfoIcon and kSkillIcons are sprites, the rest are texts.
enum : int {
    kOkText = 3,
    kLevelLineText = 50,
    kChooseTwoText = 57,
    kSingleSkillText = 58,
    kStatNames = 224,
    kSkillNames = 237,
    kLevelNames = 347,
    kInfoIcon = 54,
    kSkillIcons = 684,
};
constexpr i32 kWidth = 160;
constexpr u32 kViewFlags = VIEW_VISIBLE | VIEW_ENABLED;

Image16* TargetOf(UiRoot* root) { return root != nullptr ? root->BackBuffer() : nullptr; }

// One above the level held; the 0 for a skill not yet held relies on LevelOf giving -1 for it. The
// result also indexes the level names.
i32 NextLevelOf(const Hero* hero, i32 skill) { return hero != nullptr ? hero->Skills().LevelOf(skill) + 1 : 0; }

// Where the stats begin in the client: right of the portrait, after one space.
i32 StatsLeft() { return 56 + TheFontSet.MeasureLine(TheFontSet.DefaultStyle(), String(u" ")).width - 2; }

String LevelLine(const Hero* hero) { return String::Format(GameText(kLevelLineText), hero->level); }

String TitleLine(const Hero* hero) { return String::Format(u"%s %s", hero->GetName(), LevelLine(hero)); }

// -1 stands for no hero or a hero without an owner.
i32 OwnerColour(const Hero* hero) {
    return hero != nullptr && hero->Owner() != nullptr ? hero->Owner()->ColourId() : -1;
}

}  // namespace

void DrawSkillBox(Image16& target, const Rect& rect, u32 state, i32 skill, i32 level) {
    DrawTextButton(target, rect, state, 0);
    DrawSpriteCentered(target, static_cast<SpriteId>(kSkillIcons + skill), Rect(rect.x, rect.y, 28, 28), 63);
    const String name = String::Format(u"#FFF5%s", GameText(kSkillNames + skill));
    // The level line starts below the name's descenders, whose tails it would otherwise cover.
    TheFontSet.DrawLineDefault(target, Point(rect.x + 30, rect.y + 2), name,
                               Rect(rect.x + 30, rect.y + 2, rect.width - 30, 11), ALIGN_LEFT);
    const String levelName = String::Format(u"#S0#FCCC(%s)", GameText(kLevelNames + level));
    TheFontSet.DrawLineDefault(target, Point(rect.x + 30, rect.y + 14), levelName,
                               Rect(rect.x + 30, rect.y + 14, rect.width - 30, 10), ALIGN_LEFT);
}

// ---------------------------------------------------------------------------------------------

SkillChoiceButton::SkillChoiceButton(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, u32 viewFlags,
                                     i32 skill_, i32 level_)
    : Button(root, listener, rect, id, viewFlags), skill(skill_), level(level_) {}

void SkillChoiceButton::Draw() {
    Image16* target = TargetOf(root);
    if (target == nullptr) return;
    DrawSkillBox(*target, GetScreenRect(), DrawStateBits(), skill, level);
}

// The button passes itself as listener, so its taps reach its own OnCommand and never the
// dialog's, which would otherwise have to tell them from choices.
SkillInfoButton::SkillInfoButton(UiRoot* root, const Rect& rect, u32 viewFlags, i32 frameColour_, i32 skill_,
                                 i32 level_)
    : Button(root, this, rect, kId, viewFlags), frameColour(frameColour_), skill(skill_), level(level_) {}

void SkillInfoButton::Draw() {
    Image16* target = TargetOf(root);
    if (target == nullptr) return;
    DrawRaisedIconButton(*target, GetScreenRect(), DrawStateBits(), kInfoIcon);
}

void SkillInfoButton::OnCommand(Control*, i32 code, i32) {
    if (code != NotifyTap) return;
    SkillInfoDialog info(root, skill, level, frameColour);
    info.RunModal();
}

// ---------------------------------------------------------------------------------------------

LevelUpDialog::LevelUpDialog(UiRoot* root, Hero* hero_, const LevelUpChoice& choice)
    : Dialog(root, OwnerColour(hero_)),
      raisedStat(choice.primary),
      offerA(choice.skillA),
      offerB(choice.skillA >= 0 ? choice.skillB : -1),
      hero(hero_) {}

// Measured against kWidth even if the stats widened the client. MeasureClient and DrawClient both
// call this, so the height reserved and the lines drawn agree.
i32 LevelUpDialog::TitleExtraHeight() const {
    if (hero == nullptr) return 0;
    TextStyle style = HighlightTextStyle;
    return TheFontSet.MeasureLine(style, TitleLine(hero)).width <= kWidth ? 0 : FontSet::kWrappedLineHeight;
}

void LevelUpDialog::MeasureClient(Size& size) {
    size.width = kWidth;
    if (hero != nullptr) {
        // Wider only for stats that would not fit even in their narrowest form.
        i32 stats[4];
        PrimaryStatsOf(*hero, stats);
        // The last 1 is the pixel DrawClient leaves free at the right. With StatsLeft() 57 and
        // stats 110 wide the client becomes 168, and the strip drawn is 168 - 1 - 57 = 110.
        size.width = std::max(kWidth, StatsLeft() + MeasurePrimaryStats(stats, TheFontSet.DefaultStyle()) + 1);
    }
    if (offerA >= 0) {
        const String& text = GameText(offerB >= 0 ? kChooseTwoText : kSingleSkillText);
        // The prompt starts 47 below the top (17 to the portrait, 30 more to the text). For a
        // prompt of height t, two choices start at t + 50 and end at t + 111 of t + 112; a single
        // box spans t + 52 to t + 82, with OK at t + 96.
        size.height = TheFontSet.MeasureWrapped(text, kWidth, SmallHighlightTextStyle).height + 52 + 60;
    } else {
        size.height = 47 + 25;
    }
    size.height += TitleExtraHeight();
}

void LevelUpDialog::CreateControls() {
    const Rect c = GetClientRect();
    // The constructor drops offer B when there is no offer A, so this covers both no offer and a
    // single one.
    if (offerA < 0 || offerB < 0) {
        AddChild(new TextButton(root, this, Rect(c.x + c.width / 2 - 20, c.y + c.height - 16, 40, 15), kOkText,
                                DialogOk, kViewFlags));
        return;
    }
    const i32 colour = OwnerColour(hero);
    // Placed from the bottom, so the rows move down by themselves when the title takes a second
    // line.
    i32 y = c.y + c.height - 62;
    const i32 offers[2] = {offerA, offerB};
    const i32 ids[2] = {kChoiceA, kChoiceB};
    for (int i = 0; i < 2; ++i, y += 33) {
        const i32 level = NextLevelOf(hero, offers[i]);
        // In a client 160 wide the choice covers 5 to 129 and the info button 130 to 155, leaving
        // a gap of one pixel.
        AddChild(new SkillChoiceButton(root, this, Rect(c.x + 5, y, c.width - 36, 28), ids[i], kViewFlags, offers[i],
                                       level));
        AddChild(new SkillInfoButton(root, Rect(c.x + c.width - 30, y, 25, 28), kViewFlags, colour, offers[i], level));
    }
}

void LevelUpDialog::DrawClient(const Rect& client) {
    Image16* target = TargetOf(root);
    if (target == nullptr || hero == nullptr) return;
    const i32 x = client.x, y = client.y, w = client.width;
    const i32 extra = TitleExtraHeight();
    TextStyle highlight = HighlightTextStyle;
    if (extra == 0) {
        TheFontSet.DrawLine(highlight, *target, Point(x, y), TitleLine(hero), Rect(x, y, w, 12), ALIGN_CENTER);
    } else {
        const String name = TheFontSet.Ellipsize(hero->GetName(), highlight, w);
        TheFontSet.DrawLine(highlight, *target, Point(x, y), name, Rect(x, y, w, 12), ALIGN_CENTER);
        // A fresh copy, so that nothing the name's drawing did to the style carries over to the
        // level line.
        highlight = HighlightTextStyle;
        TheFontSet.DrawLine(highlight, *target, Point(x, y + extra), LevelLine(hero), Rect(x, y + extra, w, 12),
                            ALIGN_CENTER);
    }

    const i32 y1 = y + 17 + extra;
    DrawBevel(*target, Rect(x + 20, y1, 34, 22), DRAW_PRESSED);
    const SpriteId portrait = HeroButton::PortraitOf(hero);
    const Point anchor = TheSpriteStore.GetAnchor(portrait);
    TheSpriteStore.Draw(portrait, *target, x + 21 - anchor.x, y1 + 1 - anchor.y);

    // The four stats share the client right of the portrait (after one space) with even gaps,
    // the last ending a pixel short of the frame.
    const i32 left = x + StatsLeft();
    i32 stats[4];
    const char16_t* colours[4];
    PrimaryStatsOf(*hero, stats);
    for (int i = 0; i < 4; ++i) colours[i] = i == raisedStat ? u"#FAF5" : u"#FCCC";
    DrawPrimaryStats(*target, Rect(left, y1, x + w - 1 - left, 12), stats, TheFontSet.DefaultStyle(), colours, w);
    // The range check also keeps the text index within the four stat names; outside it no stat is
    // highlighted either.
    if (raisedStat >= 0 && raisedStat < 4) {
        TextStyle small = SmallBodyTextStyle;
        TheFontSet.DrawLine(small, *target, Point(x + 56, y1 + 11),
                            String::Format(u" %s +1", GameText(kStatNames + raisedStat)));
    }

    const i32 y2 = y1 + 30;
    if (offerA < 0) return;
    // The two choices are child buttons that draw themselves, so only the prompt is painted here.
    if (offerB >= 0) {
        TheFontSet.DrawWrapped(SmallHighlightTextStyle, *target, GameText(kChooseTwoText),
                               Rect(x, y2, w, client.height));
        return;
    }
    const i32 t = TheFontSet.DrawWrapped(SmallHighlightTextStyle, *target, GameText(kSingleSkillText),
                                         Rect(x, y2, w, client.height));
    // The box follows the prompt's drawn height t. It is a picture, not a control, hence the
    // disabled look; OK accepts the skill.
    DrawSkillBox(*target, Rect(x + 5, y2 + t + 5, w - 10, 30), DRAW_DISABLED, offerA, NextLevelOf(hero, offerA));
}

void LevelUpDialog::OnCommand(Control* sender, i32 code, i32) {
    if (code != NotifyTap || sender == nullptr) return;
    if (sender->id == DialogOk) {
        chosenSkill = offerA;
    } else if (sender->id == kChoiceA || sender->id == kChoiceB) {
        // The cast holds because CreateControls gives these two ids to SkillChoiceButton alone;
        // keep them unique among the dialog's controls.
        chosenSkill = static_cast<SkillChoiceButton*>(sender)->skill;
    } else {
        return;
    }
    // Set only on this path, so ChosenSkill can tell a tap from a dialog that ended some other
    // way. With no offers, OK still sets it and chosenSkill is -1.
    chosen = true;
    EndModal(0);
}
