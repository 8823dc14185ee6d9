/*
 * Carries out battle spells on one stack at a time: whether a spell accepts the stack, what its
 * cast changes, and how that change is taken back. CreateCombatSpell picks the class from the kind
 * in the spell table, and the table's value fields mean something different to each class. Timed
 * spells first store an effect on the stack and change its stats or modes only if that effect is
 * new. Their RemoveEffect must reverse exactly what Cast did, or the stack keeps a leftover
 * change.
 */
#include "combat/combat_spell.h"

#include "combat/battle.h"
#include "combat/battle_actor.h"
#include "combat/battle_host.h"
#include "combat/battle_side.h"
#include "combat/battle_unit.h"
#include "combat/fortification.h"
#include "engine/platform/sys/debug.h"
#include "engine/util/string.h"
#include "world/army.h"
#include "world/creature_info.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/random_seed.h"

namespace {
constexpr int kDamageDescriptionText = 77;

// A missing caster or side counts as side 0.
i32 CasterSideIndex(BattleActor* caster) { return caster && caster->side ? caster->side->sideIndex : 0; }

Battle* BattleOf(const BattleUnit* unit) { return unit && unit->host ? &unit->host->battle : nullptr; }

// An index outside the stats is ignored. The sum is made in 64 bits and then clamped, so a large
// amount can't wrap round.
void AddToStat(BattleUnit* unit, int stat, i32 amount) {
    if (stat < 0 || stat >= Stat::Count) return;
    unit->stats[stat] = SaturateToInt32(static_cast<i64>(unit->stats[stat]) + amount);
}

void RemoveAllEffects(BattleUnit* unit) {
    while (!unit->effects.IsEmpty()) unit->RemoveEffectAt(unit->effects.Count() - 1);
}

// An index outside the table gives null, which the two helpers below turn into polarity 0 and text
// 0.
const SpellEffectInfo* EffectAt(int index) {
    return index >= 0 && index < kSpellEffectCount ? &kSpellEffectInfo[index] : nullptr;
}

int PolarityOf(int effect) {
    const SpellEffectInfo* e = EffectAt(effect);
    return e ? e->polarity : 0;
}

int NameTextOf(int effect) {
    const SpellEffectInfo* e = EffectAt(effect);
    return e ? e->nameText : 0;
}

}  // namespace

i32 Spell::ComputeDamage(const Hero* hero, const BattleUnit* unit) const {
    i64 a = ComputeAmount(hero);
    // Without a target there is no resistance to apply; Describe relies on this to show the plain
    // amount.
    if (!unit) return SaturateToInt32(a);
    i64 r = unit->stats[Stat::SchoolResistancePercent + Info().school];
    // A stack can resist all of a spell, never more.
    if (r > 100) r = 100;
    // An amount of 200 against a resistance of 30 leaves 140. A negative resistance raises the
    // damage: -50 turns 200 into 300.
    if (r != 0) a -= a * r / 100;
    // Creatures with this bit take a quarter, rounded down but at least 1: 140 becomes 35, and 7
    // becomes 1.
    if (unit->Abilities() & 0x20000) {
        const i64 quarter = a >> 2;
        a = quarter >= 2 ? quarter : 1;
    }
    return SaturateToInt32(a);
}

// ---------------------------------------------------------------------------------------------
// The battle spells' base

bool CombatSpell::DefaultCanTarget(BattleActor* caster, BattleUnit* unit) {
    if (!unit) return false;
    if (!CanTargetDead() && unit->state == SLAIN) return false;
    const SpellInfo& info = Info();
    // One bit for each spell level: a level 3 spell is stopped by bit 8.
    if (unit->blockedSpellLevels & (1 << info.level)) return false;
    return SpellAdmitsCreature(info, unit->Abilities(), unit->HasShots(), unit->SideIndex() == CasterSideIndex(caster));
}

Hero* CombatSpell::HeroOf(BattleActor* caster) { return caster ? caster->CasterHero() : nullptr; }

// The hero's spell power is the length in rounds; a caster without a hero gives 0.
i32 CombatSpell::EffectRounds(BattleActor* caster) {
    const Hero* hero = HeroOf(caster);
    return hero ? hero->GetStat(Stat::SpellPower) : 0;
}

bool CombatSpell::CanTarget(BattleActor* caster, BattleUnit* unit) { return DefaultCanTarget(caster, unit); }
bool CombatSpell::Cast(BattleActor*, BattleUnit*) { return true; }
void CombatSpell::RemoveEffect(BattleUnit*) {}
int CombatSpell::GetEffectPolarity() { return 0; }
int CombatSpell::GetEffectNameTextId() { return 0; }
void CombatSpell::Describe(String& out, Hero*) { out.Clear(); }
bool CombatSpell::CanTargetDead() { return false; }

// True for the single unit and the three area shapes, which depend on a chosen cell. Walls,
// summoning and spells on every unit do not.
bool CombatSpell::NeedsTargetCell() const {
    const int kind = Info().targetKind;
    return kind >= 3 && kind <= 6;
}

// Returns true only when a new effect was stored. Casting again while it lasts just resets the
// rounds and returns false, so callers don't add the same bonus a second time.
bool CombatSpell::ApplyTimedEffect(BattleUnit* unit, i32 rounds) {
    for (UnitEffect& e : unit->effects) {
        if (e.spell == this) {
            e.roundsLeft = rounds;
            return false;
        }
    }
    // An effect that cannot be stored changes nothing either.
    return unit->AddEffect(this, rounds);
}

// ---------------------------------------------------------------------------------------------
// The kinds

bool DamageSpell::Cast(BattleActor* caster, BattleUnit* unit) {
    if (!unit) return true;
    Hero* hero = HeroOf(caster);
    i32 d = ComputeDamage(hero, unit);
    // The unit shows the damage and the creatures it cost at its cell.
    unit->TakeDamage(&d);
    // Only damage to the other side counts towards the total. TakeDamage gets d by address, so
    // what is added is the value it leaves there.
    if (caster && caster->side && unit->SideIndex() != caster->side->sideIndex)
        caster->side->damageTotal = SaturateToInt32(static_cast<i64>(caster->side->damageTotal) + d);
    if (sys::DebugEnabled()) {
        const String line = String::Format(u"* %s cast %s to group of %s\n", hero ? hero->GetName().Chars() : u"",
                                           GameText(SpellNameText(Id())).Chars(),
                                           GameText(CreatureNameText(unit->creatureType)).Chars());
        sys::DebugOutput(line.Chars());
    }
    return true;
}

void DamageSpell::Describe(String& out, Hero* hero) {
    out = String::Format(GameText(kDamageDescriptionText).Chars(), ComputeDamage(hero, nullptr));
}

int TableEffectSpell::GetEffectPolarity() { return PolarityOf(Info().effect); }
int TableEffectSpell::GetEffectNameTextId() { return NameTextOf(Info().effect); }

// value1 is the stat's index and value2 the amount. RemoveEffect adds the negated amount to the
// same stat, so both must read the same fields.
bool PropertySpell::Cast(BattleActor* caster, BattleUnit* unit) {
    if (unit && ApplyTimedEffect(unit, EffectRounds(caster))) AddToStat(unit, Info().value1, Info().value2);
    return true;
}
void PropertySpell::RemoveEffect(BattleUnit* unit) { AddToStat(unit, Info().value1, -Info().value2); }

// Every cast is an effect of its own, so the drops add up.
bool DefenceDropSpell::Cast(BattleActor*, BattleUnit* unit) {
    // Calls AddEffect directly, since ApplyTimedEffect would merge repeated casts. Two casts take
    // 6 off the defence, and each effect removed gives 3 back.
    if (unit && unit->AddEffect(this, -1)) AddToStat(unit, Stat::Defence, -3);
    return true;
}
void DefenceDropSpell::RemoveEffect(BattleUnit* unit) { AddToStat(unit, Stat::Defence, 3); }

bool HealSpell::CanTarget(BattleActor* caster, BattleUnit* unit) {
    if (!DefaultCanTarget(caster, unit)) return false;
    // There must be something to restore: dead creatures in the stack or a wounded top creature.
    return unit->deadCount > 0 || unit->topHitPoints < unit->MaxHitPoints();
}
bool HealSpell::Cast(BattleActor* caster, BattleUnit* unit) {
    if (unit) unit->Revive(ComputeAmount(HeroOf(caster)));
    return true;
}

bool SummonSpell::Cast(BattleActor* caster, BattleUnit* unit) {
    const SpellInfo& info = Info();
    const i32 count = ScaledByHero(HeroOf(caster), info.value2);
    // The target serves only as the way to the battle; the new stack joins the caster's side.
    Battle* battle = BattleOf(unit);
    if (!battle || count <= 0 || !IsCreatureType(info.value1)) return true;
    const int side = CasterSideIndex(caster);
    // Not the formal target's own copy of the field: it shows the target's cell as free, and a
    // slain target's copy is never brought up to date.
    Grid<u8> field;
    battle->BuildOccupancyGrid(field, side);
    const Point cell = PickSummonCell(battle->Random(), field, side, kCreatureInfo[info.value1].size == 2);
    battle->SummonUnit(side, CreatureStack{info.value1, count}, cell);
    return true;
}

bool DamageRollSpell::Cast(BattleActor* caster, BattleUnit* unit) {
    if (!unit) return true;
    // The spell named by value2 goes first. RemoveEffect of this class zeroes the mode, so a
    // removal after the assignment could wipe the mode just set.
    unit->RemoveEffectsOfSpell(Info().value2);
    if (ApplyTimedEffect(unit, EffectRounds(caster))) unit->damageRollMode = Info().value1;
    return true;
}
void DamageRollSpell::RemoveEffect(BattleUnit* unit) { unit->damageRollMode = 0; }

bool DisableSpell::Cast(BattleActor* caster, BattleUnit* unit) {
    if (!unit) return true;
    unit->RemoveEffectsOfSpell(Info().value2);
    // A positive value1 gives mode 1, anything else mode 2; 0 means not disabled.
    if (ApplyTimedEffect(unit, EffectRounds(caster))) unit->disabledMode = Info().value1 > 0 ? 1 : 2;
    return true;
}
void DisableSpell::RemoveEffect(BattleUnit* unit) { unit->disabledMode = 0; }

bool WallBreakSpell::CanTarget(BattleActor* caster, BattleUnit* unit) {
    // Only units of side 1 qualify, and only while some wall still stands.
    if (!DefaultCanTarget(caster, unit) || unit->SideIndex() != 1) return false;
    Battle* battle = BattleOf(unit);
    return battle && battle->fortification && battle->fortification->AnyWallStands();
}

bool DispelSpell::CanTarget(BattleActor* caster, BattleUnit* unit) {
    return DefaultCanTarget(caster, unit) && !unit->effects.IsEmpty();
}
bool DispelSpell::Cast(BattleActor*, BattleUnit* unit) {
    if (unit) RemoveAllEffects(unit);
    return true;
}

bool CureSpell::CanTarget(BattleActor* caster, BattleUnit* unit) {
    if (!DefaultCanTarget(caster, unit)) return false;
    // Any effect is enough to qualify, whatever its polarity, though Cast removes only those of
    // polarity 2.
    return unit->topHitPoints < unit->MaxHitPoints() || !unit->effects.IsEmpty();
}
bool CureSpell::Cast(BattleActor* caster, BattleUnit* unit) {
    if (!unit) return true;
    // The index moves on only when nothing was removed, since after a removal another effect may
    // stand at i.
    for (u32 i = 0; i < unit->effects.Count();) {
        CombatSpell* s = unit->effects[i].spell;
        if (s && s->GetEffectPolarity() == 2)
            unit->RemoveEffectAt(i);
        else
            ++i;
    }
    unit->Heal(ComputeAmount(HeroOf(caster)));
    return true;
}

int AntiMagicSpell::GetEffectPolarity() { return PolarityOf(Info().value1); }
int AntiMagicSpell::GetEffectNameTextId() { return NameTextOf(Info().value1); }
bool AntiMagicSpell::Cast(BattleActor* caster, BattleUnit* unit) {
    if (!unit) return true;
    // Clearing comes first: it also drops an earlier effect of this same spell, so
    // ApplyTimedEffect finds none and stores a new one. Done afterwards, it would remove the
    // effect just added.
    RemoveAllEffects(unit);
    // 31 sets bits 0 to 4, so DefaultCanTarget refuses spells of levels 0 to 4 while the effect
    // lasts.
    if (ApplyTimedEffect(unit, EffectRounds(caster))) unit->blockedSpellLevels = 31;
    return true;
}
void AntiMagicSpell::RemoveEffect(BattleUnit* unit) { unit->blockedSpellLevels = 0; }

// The effect index comes from value2 here, because value1 holds the size of the boost.
int StatBoostSpell::GetEffectPolarity() { return PolarityOf(Info().value2); }
int StatBoostSpell::GetEffectNameTextId() { return NameTextOf(Info().value2); }
bool StatBoostSpell::Cast(BattleActor* caster, BattleUnit* unit) {
    // The same value1 goes to attack, defence and speed bonus, and only for a new effect, so a
    // repeated cast just renews the rounds.
    if (!unit || !ApplyTimedEffect(unit, EffectRounds(caster))) return true;
    for (int stat :
         {static_cast<int>(Stat::Attack), static_cast<int>(Stat::Defence), static_cast<int>(Stat::SpeedBonus)})
        AddToStat(unit, stat, Info().value1);
    return true;
}
void StatBoostSpell::RemoveEffect(BattleUnit* unit) {
    for (int stat :
         {static_cast<int>(Stat::Attack), static_cast<int>(Stat::Defence), static_cast<int>(Stat::SpeedBonus)})
        AddToStat(unit, stat, -Info().value1);
}

// ---------------------------------------------------------------------------------------------

Point PickSummonCell(RandomSeed& rng, const Grid<u8>& grid, int sideIndex, bool twoCellsWide) {
    // Searches from the side's own edge inwards: side 0 from column 0 upwards, the other side from
    // the last column downwards.
    const int step = sideIndex == 0 ? 1 : -1;
    int column = sideIndex == 0 ? 0 : kBattleColumns - 1;
    // A wide creature starts one column in, so that its second cell, at column - step, is still on
    // the field. For side 0 that is column 1 with the second cell in column 0.
    if (twoCellsWide) column += step;
    auto isFree = [&grid](int x, int y) { return grid.InBounds(x, y) && (grid.At(x, y) & kCellCodeMask) == CellFree; };
    for (; column >= 0 && column < kBattleColumns; column += step) {
        int rows[kBattleRows];
        int n = 0;
        for (int row = 0; row < kBattleRows; ++row)
            if (isFree(column, row) && (!twoCellsWide || isFree(column - step, row))) rows[n++] = row;
        // The first column with any free row wins, and chance decides only among its rows. Columns
        // further in are tried only when this one is full.
        if (n > 0) return Point(column, rows[rng.Random(n)]);
    }
    return kNonePoint;
}

Spell* CreateCombatSpell(int id) {
    // The id is checked before it indexes the table. A kind without a class here, such as 10,
    // gives null, so callers must be ready for that.
    if (!IsSpellId(id)) return nullptr;
    switch (kSpellInfo[id].kind) {
        case 0: return new DamageSpell(id);
        case 1: return new PropertySpell(id);
        case 2: return new DefenceDropSpell(id);
        case 3: return new HealSpell(id);
        case 4: return new SummonSpell(id);
        case 5: return new DamageRollSpell(id);
        case 6: return new DisableSpell(id);
        case 7: return new WallBreakSpell(id);
        case 8: return new DispelSpell(id);
        case 9: return new CureSpell(id);
        case 11: return new AntiMagicSpell(id);
        case 12: return new StatBoostSpell(id);
        default: return nullptr;
    }
}
