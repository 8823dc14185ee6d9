// The player's stylus and buttons on the battlefield: strikes with a chosen direction, shots,
// moves, spell aiming and the information pop-up.
#include "screens/combat/battlefield_input.h"

#include <cstdlib>

#include "combat/battle.h"
#include "combat/battle_actor.h"
#include "combat/cast_spell.h"
#include "screens/combat/combat_screen.h"
#include "screens/combat/combat_toolbar.h"
#include "screens/combat/interactive_battle_host.h"
#include "engine/gfx/font_set.h"
#include "engine/gfx/painters.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/settings.h"
#include "engine/ui/text_button.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/ui_root.h"
#include "world/creature_info.h"
#include "screens/game_shell.h"
#include "combat/combat_spell.h"

namespace {
constexpr i32 kMeleeHint = 131;
constexpr i32 kShotHint = 132;
constexpr i32 kDamageOne = 133;
constexpr i32 kDamageTwo = 134;
constexpr i32 kAreaSpellHint = 142;
constexpr i32 kUnitSpellHint = 143;
constexpr i32 kCancelText = 4;

// Tells whether direction number bit is allowed in the mask.
bool Has(i32 mask, i32 bit) { return (mask >> bit) & 1; }
}  // namespace

// Turns the pen's offset from the centre of the target cell into one of twelve directions, or -1
// for none. The numbers run clockwise from 0 at the upper left: 1 is straight up, 4 right, 7
// straight down and 10 left, with 3, 5, 9 and 11 as the upper and lower halves of the two sides.
// Bit d of the mask says whether direction d is allowed.
i32 MeleeDirectionFromPen(i32 dx, i32 dy, i32 mask) {
    const i32 ax = std::abs(dx), ay = std::abs(dy);
    // The pen must stay within 30 pixels of the centre on both axes; further out, no direction is
    // chosen.
    if (ax >= 31 || ay >= 31) return -1;
    i32 d;
    // The order of the tests matters. If either half of a side is allowed, that side is split by
    // the sign of dy and the plain 10 or 4 is not considered for a mostly horizontal offset.
    // Straight up and down are tested before the diagonals because their cone is narrower: dx 3,
    // dy -12 gives 1 when bit 1 is set, as 9 < 12, and otherwise 2. An exact diagonal passes none
    // of the strict comparisons and falls through to 10 or 4.
    if ((Has(mask, 9) || Has(mask, 11)) && dx <= 0 && ay < ax)
        d = dy >= 0 ? 9 : 11;
    else if ((Has(mask, 3) || Has(mask, 5)) && dx > 0 && ay < ax)
        d = dy >= 0 ? 5 : 3;
    else if (Has(mask, 1) && dy <= 0 && 3 * ax < ay)
        d = 1;
    else if (dx <= 0 && dy <= 0 && ax < ay)
        d = 0;
    else if (dx > 0 && dy <= 0 && ax < ay)
        d = 2;
    else if (Has(mask, 7) && dy > 0 && 3 * ax < ay)
        d = 7;
    else if (dx <= 0 && dy > 0 && ax < ay)
        d = 8;
    else if (dx > 0 && dy > 0 && ax < ay)
        d = 6;
    else if (dx <= 0)
        d = 10;
    else
        d = 4;
    // A direction that is not allowed gives -1 rather than its nearest allowed neighbour. With bit
    // 11 set but not bit 9, an offset of -12, 5 picks 9 and so yields nothing.
    return Has(mask, d) ? d : -1;
}

// ---------------------------------------------------------------------------------------------

SpellTargetBar::SpellTargetBar(UiRoot* root, CommandListener* listener, const Rect& rect, CombatSpell* s)
    : View(root, rect, VIEW_PLAIN, 0, VIEW_VISIBLE | VIEW_ENABLED), spell(s) {
    cancelButton = new TextButton(root, listener, Rect(rect.width - 50, 1, 50, 20), kCancelText, kCancelId,
                                  VIEW_VISIBLE | VIEW_ENABLED);
    AddChild(cancelButton);
}

void SpellTargetBar::Draw() {
    Image16* target = root ? root->BackBuffer() : nullptr;
    if (!target) return;
    const Rect r = GetScreenRect();
    target->FillRect(r, 0x0000, 255);
    // The 51 pixels left out are the 50 of the cancel button and one black column beside it.
    const Rect inner(r.x, r.y + 1, r.width - 51, r.height - 1);
    TheSpriteStore.FillRect(painter_sprites::kBackgroundTile, *target, inner);
    DrawBevel(*target, inner, 0);
    TextStyle style = TitleTextStyle;
    TheFontSet.DrawLine(style, *target, inner.Origin(), GameText(SpellNameText(spell ? spell->Id() : 0)), inner,
                        ALIGN_CENTER);
}

// ---------------------------------------------------------------------------------------------

CombatUnitInfoPopup::CombatUnitInfoPopup(UiRoot* root, i32 frameStyle, BattleUnit* u)
    : FramedPopup(root, frameStyle), unit(u) {}

// These heights must match what DrawClient draws: 45 for the picture plus 10 for each of eight
// lines makes 125, and the line for shots makes it 135. Effects add a gap of 10 and 10 per line. A
// shooter with two effects needs the title height + 135 + 30 + 5.
void CombatUnitInfoPopup::MeasureClient(Size& size) {
    const CreatureInfo& info = unit->Info();
    const Size title =
        TheFontSet.MeasureWrapped(GameText(CreatureTitleText(unit->creatureType)), kWidth, HighlightTextStyle);
    size.width = kWidth;
    size.height = title.height + (info.shots > 0 ? 135 : 125);
    if (!unit->effects.IsEmpty()) {
        const i32 n = static_cast<i32>(unit->effects.Count());
        size.height += 10 + 10 * (n < kMaxEffects ? n : kMaxEffects);
    }
    size.height += 5;
}

void CombatUnitInfoPopup::DrawClient(const Rect& client) {
    Image16* target = root ? root->BackBuffer() : nullptr;
    if (!target) return;
    const BattleUnit& u = *unit;
    const CreatureInfo& info = u.Info();
    i32 y = client.y;
    y += TheFontSet.DrawWrapped(HighlightTextStyle, *target, GameText(CreatureTitleText(u.creatureType)),
                                Rect(client.x, y, client.width, 15));
    DrawSpriteCentered(*target, static_cast<SpriteId>(CreaturePicture(u.creatureType)),
                       Rect(client.x, y, client.width, 45), 63);
    y += 45;

    // The number in brackets includes the unit's bonus or penalty but is not shown below 1: attack
    // 5 with a change of -7 reads "5 (1)".
    auto atLeastOne = [](i32 v) { return v < 1 ? 1 : v; };
    struct Line {
        i32 label;
        String value;
    };
    // At most nine of the ten entries are used. A new line also needs 10 more pixels in
    // MeasureClient.
    Line lines[10];
    i32 n = 0;
    lines[n++] = {221, String::Format(u"%d", u.count)};
    lines[n++] = {213, String::Format(u"%d (%d)", info.attack, atLeastOne(info.attack + u.stats[Stat::Attack]))};
    lines[n++] = {214, String::Format(u"%d (%d)", info.defence, atLeastOne(info.defence + u.stats[Stat::Defence]))};
    if (info.shots > 0) lines[n++] = {217, String::Format(u"%d/%d", u.shotsLeft, info.shots)};
    lines[n++] = {218, info.minDamage == info.maxDamage ? String::Format(u"%d", info.minDamage)
                                                        : String::Format(u"%d-%d", info.minDamage, info.maxDamage)};
    // The second number is the full hit points with the bonus: 8 left, a base of 10 and a bonus of
    // 5 read "8/15".
    lines[n++] = {219, String::Format(u"%d/%d", u.topHitPoints, info.hitPoints + u.stats[Stat::HitPointBonus])};
    lines[n++] = {220, String::Format(u"%d (%d)", info.speed, atLeastOne(info.speed + u.stats[Stat::SpeedBonus]))};
    lines[n++] = {222, String::Format(u"%d", u.GetMorale())};
    lines[n++] = {223, String::Format(u"%d", u.GetLuck())};
    for (i32 i = 0; i < n; ++i, y += 10) {
        TextStyle label(0, 0xC61B, 0, 255);
        String text = GameText(lines[i].label);
        text.Append(u" :");
        const Rect left(client.x, y, 38, 10);
        TheFontSet.DrawLine(label, *target, left.Origin(), text, left, ALIGN_RIGHT | ALIGN_TOP);
        TextStyle value(0, 0xDEF4, 0, 255);
        const Rect right(client.x + 40, y, client.width - 40, 10);
        TheFontSet.DrawLine(value, *target, right.Origin(), lines[i].value, right, ALIGN_LEFT | ALIGN_TOP);
    }
    if (u.effects.IsEmpty()) return;
    y += 10;
    // The same limit as in MeasureClient keeps the list inside the measured height; effects past
    // it are not shown.
    for (u32 i = 0; i < u.effects.Count() && i < static_cast<u32>(kMaxEffects); ++i, y += 10) {
        const UnitEffect& e = u.effects[i];
        const String name = e.spell ? GameText(e.spell->GetEffectNameTextId()) : String();
        // A value of -1 in roundsLeft means there is no count to show, so a dash takes its place.
        const String text =
            e.roundsLeft == -1 ? String::Format(u"%s (-)", name) : String::Format(u"%s (%d)", name, e.roundsLeft);
        TextStyle style(0, 0xC618, 0, 255);
        const Rect line(client.x, y, client.width, 10);
        TheFontSet.DrawLine(style, *target, line.Origin(), text, line, ALIGN_TOP);
    }
}

// ---------------------------------------------------------------------------------------------
// The screen's handlers

BattleUnit* CombatScreen::ActingUnit() const {
    Battle* battle = GetBattle();
    return battle ? battle->ActingUnit() : nullptr;
}

// Appends the expected damage to statusText, so the caller must set the first part of the text
// beforehand. A positive damageRollMode uses the maximum for both ends, a negative one the
// minimum, and zero the full range. With damage 2 to 5 the ends are computed from 5 and 5, 2 and
// 2, or 2 and 5. Equal results are shown as one number.
void CombatScreen::SetDamageHint(BattleUnit* u, BattleUnit* t, bool shot, i32 divisor) {
    const CreatureInfo& info = u->Info();
    const i32 first = u->ComputeDamage(*t, u->damageRollMode > 0 ? info.maxDamage : info.minDamage, shot, divisor);
    const i32 second = u->ComputeDamage(*t, u->damageRollMode < 0 ? info.minDamage : info.maxDamage, shot, divisor);
    if (first == second)
        statusText.AppendFormat(GameText(kDamageOne), first);
    else
        statusText.AppendFormat(GameText(kDamageTwo), first, second);
}

// Needs an open targetBar, from which it takes the spell. A spell aimed at a unit gets a hint only
// while hoverCell is one of targetCells, and otherwise the text is emptied; other spells show
// their name wherever the pen is.
void CombatScreen::SetSpellHint() {
    CombatSpell* spell = targetBar->spell;
    const String name = GameText(SpellNameText(spell->Id()));
    if (spell->Info().targetKind == SpellTargetUnit) {
        BattleUnit* u = IndexOfCell(targetCells, hoverCell) != -1
                            ? GetBattle()->UnitAt(hoverCell, spell->CanTargetDead())
                            : nullptr;
        statusText =
            u ? String::Format(GameText(kUnitSpellHint), name, GameText(CreatureNameText(u->creatureType))) : String();
    } else {
        statusText = String::Format(GameText(kAreaSpellHint), name);
    }
}

// Shows the stack under hoverCell, which the caller must have set. Outside the field or on a cell
// without a unit nothing opens, and infoPopup stays null.
void CombatScreen::OpenInfoPopup() {
    BattleUnit* u = InBattleField(hoverCell) ? GetBattle()->UnitAt(hoverCell) : nullptr;
    if (!u) return;
    infoPopup = new CombatUnitInfoPopup(root, u->side ? u->side->PlayerIndex() : -1, u);
    AddChild(infoPopup);
    const Rect bounds(2, 2, 316, 216);
    // The pop-up opens on the side away from the stack.
    if (u->cell.x >= 6)
        infoPopup->PlaceNear(Point(2, 2), bounds, PlaceRight);
    else
        infoPopup->PlaceNear(Point(bounds.x + bounds.width - 1, 2), bounds, PlaceLeft);
}

// Can be called with no pop-up open. The view leaves the child list before it is deleted, and the
// pointer is cleared because the pen handlers use it to tell whether a pop-up is showing.
void CombatScreen::CloseInfoPopup() {
    if (!infoPopup) return;
    RemoveChild(infoPopup);
    infoPopup->Close();
    delete infoPopup;
    infoPopup = nullptr;
}

void CombatScreen::OnPenDown(const Point& p) {
    if (!playerControls || animating || ending || !host) return;
    penPoint = p;
    hoverCell = PixelToCell(p);
    // Spell aiming comes before the information mode and the unit's own actions. The information
    // mode in turn is tested before the acting unit is fetched, so stacks can be inspected even
    // when no unit is acting.
    if (targetBar) {
        SetSpellHint();
        dirty = 1;
        return;
    }
    if (mode == ModeInfo || infoKey) {
        OpenInfoPopup();
        return;
    }
    BattleUnit* u = ActingUnit();
    if (!u) return;
    // ActingUnit returns null without a battle, so a battle is known to exist from here on.
    Battle& battle = *GetBattle();
    if (mode == ModeMelee) {
        // Pressing the pen picks the target but no side to strike from. The direction stays -1
        // until the pen moves, so a tap without a stroke orders no strike.
        meleeTarget = u->FindMeleeOption(hoverCell);
        meleeDirection = -1;
        BattleUnit* t = meleeTarget ? battle.UnitAt(hoverCell) : nullptr;
        if (t) {
            statusText = String::Format(GameText(kMeleeHint), GameText(CreatureNameText(t->creatureType)));
            SetDamageHint(u, t, false, 1);
        }
        dirty = 1;
    } else if (mode == ModeShoot) {
        shotTarget = u->FindShotOption(hoverCell);
        BattleUnit* t = shotTarget ? battle.UnitAt(hoverCell) : nullptr;
        if (t) {
            statusText = String::Format(GameText(kShotHint), GameText(CreatureNameText(t->creatureType)));
            // The shot option's value serves as the damage divisor here and is passed on again
            // with the order in OnPenUp.
            SetDamageHint(u, t, true, shotTarget->value);
        }
        dirty = 1;
    }
}

void CombatScreen::OnPenMove(const Point& p) {
    // An open pop-up also blocks movement, so it keeps showing the stack first pressed.
    if (!playerControls || animating || ending || infoPopup || !host) return;
    penPoint = p;
    if (targetBar) {
        hoverCell = PixelToCell(p);
        SetSpellHint();
        dirty = 1;
        return;
    }
    BattleUnit* u = ActingUnit();
    if (!u) return;
    if (mode == ModeMelee) {
        // The target stays fixed to the cell first pressed and hoverCell is not updated, because
        // the pen has to leave the centre to point out a side.
        if (!meleeTarget) return;
        const Point o = CellOrigin(meleeTarget->cell);
        // The centre is taken as 10, 9 from the cell's origin, and the low 16 bits of the option's
        // value hold the allowed directions. For an origin of 100, 80 and a pen at 98, 91 the
        // offset is -12, 2: direction 9 if bit 9 is set, or 10 if neither 9 nor 11 is set and 10
        // is.
        meleeDirection = MeleeDirectionFromPen(p.x - (o.x + 10), p.y - (o.y + 9), meleeTarget->value & 0xFFFF);
        dirty = 1;
    } else if (mode == ModeShoot) {
        hoverCell = PixelToCell(p);
        // The option is looked up again only when there is none or the pen has entered another
        // cell. Unlike a strike, a shot can be dragged from one target to the next.
        if (!shotTarget || shotTarget->cell != hoverCell) shotTarget = u->FindShotOption(hoverCell);
        BattleUnit* t = shotTarget ? GetBattle()->UnitAt(hoverCell) : nullptr;
        if (t) {
            statusText = String::Format(GameText(kShotHint), GameText(CreatureNameText(t->creatureType)));
            SetDamageHint(u, t, true, shotTarget->value);
        } else {
            statusText = String();
        }
        dirty = 1;
    }
}

// Carries out what the stroke has aimed at, then clears the pen state. The branches exclude one
// another, so one stroke gives at most one order.
void CombatScreen::OnPenUp(const Point& p) {
    if (!playerControls || animating || ending || !host) return;
    Battle& battle = *GetBattle();
    if (targetBar) {
        // The cast may end the battle's turn, but never the screen: the pen state is reset below.
        FinishSpellTargeting(hoverCell);
    } else if (infoPopup || mode == ModeInfo || infoKey) {
        CloseInfoPopup();
    } else if (mode == ModeMelee && meleeTarget) {
        // A strike needs a direction. Without one the target is dropped and nothing is ordered,
        // and the stroke does not turn into a move.
        if (meleeDirection != -1) {
            battle.CommandMelee(meleeTarget->cell, meleeDirection);
            BeginAnimation();
            meleeDirection = -1;
        }
        meleeTarget = nullptr;
    } else if (mode == ModeShoot && shotTarget) {
        battle.CommandShoot(shotTarget->cell, shotTarget->value);
        BeginAnimation();
        shotTarget = nullptr;
    } else if (BattleUnit* u = ActingUnit()) {
        const Point c = PixelToCell(p);
        // A move is ordered when the pen is lifted on the remembered cell, so in plain movement
        // dragging to another cell cancels it. Strike and shot modes also arrive here when no
        // target was found, and can then still order a move.
        if (c == hoverCell && InBattleField(c) && u->CanReach(c) && !u->Occupies(c)) {
            battle.CommandMove(c, u->facing);
            BeginAnimation();
        }
    }
    hoverCell = kNonePoint;
    penPoint = kNonePoint;
    if (!statusText.IsEmpty()) statusText = String();
    dirty = 1;
}

// The pen-up is what orders a move, a strike, a shot or a cast: a stroke cut short orders none
// of them. The aim is dropped; a spell being aimed stays aimed for the next stroke.
void CombatScreen::OnPenCancel() {
    // Unlike the other pen handlers, this one does not test playerControls, animating or ending,
    // so the aim is dropped even if one of them changed during the stroke.
    if (infoPopup) CloseInfoPopup();
    meleeTarget = nullptr;
    meleeDirection = -1;
    shotTarget = nullptr;
    hoverCell = kNonePoint;
    penPoint = kNonePoint;
    // The hint is rebuilt after hoverCell has been reset, so it no longer depends on the cell of
    // the interrupted stroke.
    if (targetBar)
        SetSpellHint();
    else
        statusText = String();
    dirty = 1;
}

// Holding the help button makes a pen press open the information pop-up in whatever mode is set,
// except during spell aiming. The toolbar is disabled until the button is released.
bool CombatScreen::OnKeyDown(HardwareButton button) {
    if (!playerControls || static_cast<i32>(button) != TheSettings.helpButton) return false;
    infoKey = 1;
    toolbar->enabled = 0;
    toolbar->dirty = 1;
    return true;
}

// Releasing the button does not close an open pop-up; lifting the pen does, which is why OnPenUp
// tests infoPopup as well as infoKey.
bool CombatScreen::OnKeyUp(HardwareButton button) {
    if (!playerControls || static_cast<i32>(button) != TheSettings.helpButton) return false;
    infoKey = 0;
    toolbar->enabled = 1;
    toolbar->dirty = 1;
    return true;
}

// Returns 1 once aiming has begun, or 0 if there is no spell, no battle or nothing to aim at; in
// that case the toolbar stays in place. A spell aimed at a unit needs at least one target cell,
// which is kept in targetCells for the hint and the final check. For other spells the collected
// units merely show that there is a target.
i32 CombatScreen::BeginSpellTargeting(CombatSpell* spell) {
    Battle* battle = GetBattle();
    if (!spell || !battle) return 0;
    if (spell->Info().targetKind == SpellTargetUnit) {
        targetCells.Clear();
        battle->SpellTargetCells(spell, targetCells);
        if (targetCells.IsEmpty()) return 0;
    } else {
        Array<BattleUnit*> units;
        battle->CollectSpellTargets(spell, units);
        if (units.IsEmpty()) return 0;
    }
    toolbar->visible = 0;
    toolbar->dirty = 1;
    // The bar takes the strip at the bottom of the screen while the toolbar is hidden. A non-null
    // targetBar is also what tells the pen handlers that a spell is being aimed.
    targetBar = new SpellTargetBar(root, this, Rect(0, y + height - kToolbarHeight, width, kToolbarHeight), spell);
    AddChild(targetBar);
    dirty = 1;
    return 1;
}

// Ends the aiming whether or not a cast follows. For a spell aimed at a unit, a cell outside
// targetCells closes the bar and brings the toolbar back without casting.
void CombatScreen::FinishSpellTargeting(const Point& cell) {
    if (!targetBar) return;
    CombatSpell* spell = targetBar->spell;
    // The bar goes first: the cast may end the battle, and nothing of the aiming is left then.
    RemoveChild(targetBar);
    // The cancel button of the bar may be the caller.
    root->DeleteWhenIdle(targetBar);
    targetBar = nullptr;
    toolbar->visible = 1;
    toolbar->dirty = 1;
    // This must be worked out before targetCells is cleared on the next line, or no unit spell
    // would pass. For other spells the cell is left to CommandCastSpell to judge.
    const bool allowed = spell->Info().targetKind != SpellTargetUnit || IndexOfCell(targetCells, cell) != -1;
    targetCells.Clear();
    dirty = 1;
    // The animation starts only if the battle accepted the cast, which it reports with a non-zero
    // result.
    if (allowed && GetBattle()->CommandCastSpell(spell, cell) != 0) BeginAnimation();
}
