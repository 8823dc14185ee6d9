/*
 * Turns a finished battle into a title, a line about the human side's fate and two casualty lists,
 * all worked out once in the constructor. Measuring and drawing then read those stored results,
 * and both leave out an empty title or hero line, so the height asked for matches what is painted.
 * The battle's units are read only during construction.
 */
#include "screens/combat_result_dialog.h"

#include <algorithm>

#include "combat/battle.h"
#include "combat/battle_side.h"
#include "engine/gfx/font_set.h"
#include "engine/gfx/painters.h"
#include "engine/ui/text_button.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/ui_root.h"
#include "screens/game_shell.h"
#include "world/hero.h"

namespace {
constexpr int kNoLossesText = 20;
constexpr int kCasualtiesText = 122;
constexpr int kAttackerCasualtiesText = 123;
constexpr int kDefenderCasualtiesText = 124;
constexpr int kWonHeroLineText = 151;
constexpr int kCastleFellText = 153;
// The creatures the army lost, by type in the order the types first appear. A retreating hero
// also loses every survivor of his army but the one creature the retreat leaves him (summoned
// stacks never stay with anybody and count only their dead).
void CollectLosses(const BattleArmy& army, const HeroSide* retreating, Array<CreatureStack>& out) {
    for (const BattleUnit* u : army.units) {
        const bool leftBehind = retreating && u->armySlot >= 0 && u->state != SLAIN;
        // With 4 dead and 6 alive, a unit left behind by a retreating hero adds 10, and the same
        // unit in any other case adds 4. The sum is 64-bit so that two large counts can't overflow
        // before the clamp below.
        const i64 lost = static_cast<i64>(u->deadCount) + (leftBehind ? u->count : 0);
        if (lost == 0) continue;
        CreatureStack* entry = nullptr;
        for (CreatureStack& s : out)
            if (s.creature == u->creatureType) entry = &s;
        if (!entry) {
            // A new entry starts at 0 because the addition below supplies the losses, so a type's
            // first unit and its later ones pass through the same clamp.
            out.Append(CreatureStack(u->creatureType, 0));
            entry = &out.Last();
        }
        entry->count = static_cast<i32>(std::min<i64>(static_cast<i64>(entry->count) + lost, 0x7FFFFFFF));
    }
    // Without a retreat only the dead were counted, so there is no kept creature to take back out.
    if (!retreating) return;
    // The creature he keeps comes from his survivors of its type when he has any.
    const CreatureStack kept = retreating->RetreatKeeps();
    i64 survivors = 0;
    for (const BattleUnit* u : army.units)
        if (u->armySlot >= 0 && u->state != SLAIN && u->creatureType == kept.creature) survivors += u->count;
    // With no survivors of the kept type, its entry holds only dead, and subtracting from it would
    // hide a real loss.
    if (survivors == 0) return;
    for (u32 i = 0; i < out.Count(); ++i) {
        if (out[i].creature != kept.creature) continue;
        // Survivors were counted as lost above, so the kept ones come off again: 4 dead and 6 left
        // behind make 10, and keeping 1 leaves 9. The smaller of the two numbers is used so that
        // the dead are never reduced.
        out[i].count -= static_cast<i32>(std::min<i64>(kept.count, survivors));
        // A type whose whole loss was the kept creature drops out instead of showing a zero. The
        // return follows at once, so the shifted indices are not used.
        if (out[i].count <= 0) out.RemoveAt(i);
        return;
    }
}

// The side that retreated from the battle, when it is a hero's.
const HeroSide* Retreating(const BattleResult& result, const BattleSide* side) {
    // Null for a side without a hero as well, in which case CollectLosses counts just the dead.
    return result.endKind == BattleResult::Retreat && result.loser == side ? ObjectAs<HeroSide>(side) : nullptr;
}
}  // namespace

BattleSide* CombatResultDialog::HumanSide(Battle* battle) {
    if (!battle) return nullptr;
    return BattleSides::AttackerIsComputer(battle->sides) ? battle->sides.defender : battle->sides.attacker;
}

CombatResultDialog::CombatResultDialog(UiRoot* root, Battle* b, BattleResult r)
    : Dialog(root, -1), battle(b), result(r) {
    BattleSide* human = HumanSide(battle);
    // Without a human side the frame keeps the -1 given to the base class.
    if (human) frameStyle = human->PlayerIndex();
    const bool computerAttacks = battle && BattleSides::AttackerIsComputer(battle->sides);
    // The human side wins as attacker or as defender, depending on who the computer plays. Any
    // other outcome counts as not won.
    const bool won = (result.outcome == BattleResult::AttackerWon && !computerAttacks) ||
                     (result.outcome == BattleResult::DefenderWon && computerAttacks);
    HeroSide* heroSide = ObjectAs<HeroSide>(human);
    const String heroName = heroSide && heroSide->hero ? heroSide->hero->GetName() : String();
    // The value indexes the three-entry tables below, so anything outside 0 to 2 falls back to
    // entry 0.
    const i32 kind = result.endKind < 0 || result.endKind > 2 ? 0 : result.endKind;
    if (won) {
        static const i32 kTitles[3] = {148, 149, 150};
        title = GameText(kTitles[kind]);
        // A victory without a hero leaves heroLine empty, which removes the line from both the
        // measured height and the drawing.
        if (heroSide) heroLine = String::Format(GameText(kWonHeroLineText), heroName, result.experience);
    } else if (heroSide) {
        static const i32 kLines[3] = {152, 154, 155};
        heroLine = String::Format(GameText(kLines[kind]), heroName);
    } else {
        heroLine = GameText(kCastleFellText);
    }
    if (battle) {
        CollectLosses(battle->attackerArmy, Retreating(result, battle->sides.attacker), attackerCasualties);
        CollectLosses(battle->defenderArmy, Retreating(result, battle->sides.defender), defenderCasualties);
    }
}

void CombatResultDialog::MeasureClient(Size& size) {
    const u32 most = attackerCasualties.Count() > defenderCasualties.Count() ? attackerCasualties.Count()
                                                                             : defenderCasualties.Count();
    i32 w = kCellWidth * static_cast<i32>(most);
    if (w < kMinClientWidth) w = kMinClientWidth;
    if (!title.IsEmpty()) {
        TextStyle style = TitleTextStyle;
        const i32 titleWidth = TheFontSet.MeasureLine(style, title).width;
        if (titleWidth > w) w = titleWidth;
    }
    // The cap comes after the title's width so that it wins over a long title, and before the hero
    // line is measured, since the wrapped height depends on the final width.
    if (w > kMaxClientWidth) w = kMaxClientWidth;
    // The fixed steps in DrawClient add up to 116 (18 + 14 + 35 + 14 + 35), which leaves 25 pixels
    // for the button at the bottom. A change to those steps must be matched here.
    i32 h = 141;
    if (!title.IsEmpty()) h += 15;
    if (!heroLine.IsEmpty()) h += TheFontSet.MeasureWrapped(heroLine, w, SmallBodyTextStyle).height;
    size = Size(w, h);
}

void CombatResultDialog::DrawCasualties(const Array<CreatureStack>& list, const Rect& client, i32 y) {
    Image16* target = root ? root->BackBuffer() : nullptr;
    if (!target) return;
    const i32 n = static_cast<i32>(list.Count());
    if (n == 0) {
        TextStyle style = SmallBodyTextStyle;
        const Rect line(client.x, y, client.width, 15);
        TheFontSet.DrawLine(style, *target, line.Origin(), GameText(kNoLossesText), line, ALIGN_CENTER);
        return;
    }
    // More kinds than the widest dialog holds share its width.
    const i32 cell = n * kCellWidth <= client.width ? kCellWidth : client.width / n;
    // Centres the row: 3 kinds in a width of 150 take 90 pixels and start 30 from the left edge.
    i32 x = client.x + client.width / 2 - (n * cell) / 2;
    for (const CreatureStack& s : list) {
        DrawArmySlot(*target, Rect(x, y, cell, kCellHeight), s.creature, s.count, 2);
        x += cell;
    }
}

void CombatResultDialog::DrawClient(const Rect& client) {
    Image16* target = root ? root->BackBuffer() : nullptr;
    if (!target) return;
    i32 y = client.y;
    // y is captured by reference, so each call draws at the current height and the caller moves y
    // on afterwards.
    auto centred = [&](const String& text, TextStyle style) {
        const Rect line(client.x, y, client.width, 15);
        TheFontSet.DrawLine(style, *target, line.Origin(), text, line, ALIGN_CENTER);
    };
    if (!title.IsEmpty()) {
        centred(title, TitleTextStyle);
        y += 15;
    }
    if (!heroLine.IsEmpty())
        y += TheFontSet.DrawWrapped(SmallBodyTextStyle, *target, heroLine,
                                    Rect(client.x, y, client.width, client.height));
    centred(GameText(kCasualtiesText), HighlightTextStyle);
    y += 18;
    centred(GameText(kAttackerCasualtiesText), SmallBodyTextStyle);
    y += 14;
    DrawCasualties(attackerCasualties, client, y);
    y += 35;
    centred(GameText(kDefenderCasualtiesText), SmallBodyTextStyle);
    y += 14;
    DrawCasualties(defenderCasualties, client, y);
}

void CombatResultDialog::CreateControls() {
    const Rect c = GetClientRect();
    AddChild(new TextButton(root, this, Rect(c.x + c.width / 2 - 20, c.y + c.height - 16, 40, 15), 3, DialogOk,
                            VIEW_VISIBLE | VIEW_ENABLED));
}

void CombatResultDialog::OnCommand(Control* sender, i32 code, i32) {
    if (sender && code == NotifyTap) EndModal(sender->id);
}
