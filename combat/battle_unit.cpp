/*
 * Runs one stack of creatures through a battle: its hit points, damage, luck and morale, spell
 * effects, position and its own copy of the field. DealDamage rolls and computes a hit, then calls
 * TakeDamage or KillHalf on the target, which keep count, topHitPoints, deadCount and state in
 * step. A living stack is one top creature with topHitPoints and count - 1 whole ones. Random
 * draws come from a generator held by reference, so their number and order matter. RefreshGrid
 * rebuilds the grid and empties the option lists, so options have to be added after it.
 */
#include "combat/battle_unit.h"

#include <cstring>

#include "combat/battle_actor.h"
#include "combat/battle_host.h"
#include "combat/battle_log.h"
#include "combat/battle_side.h"
#include "combat/fortification.h"
#include "world/creature_info.h"
#include "combat/combat_spell.h"
#include "world/random_seed.h"

namespace {

constexpr i64 kMaxI32 = 0x7FFFFFFF;

i32 Sat(i64 v) {
    if (v > kMaxI32) return static_cast<i32>(kMaxI32);
    if (v < -kMaxI32 - 1) return static_cast<i32>(-kMaxI32 - 1);
    return static_cast<i32>(v);
}

// Held to 32-bit magnitudes, so that a percent of it cannot overflow; a damage within 32 bits
// passes unchanged.
i64 Bounded(i64 v) { return v > kMaxI32 ? kMaxI32 : (v < -kMaxI32 ? -kMaxI32 : v); }

i32 Clamp4(i32 v) { return v < -4 ? -4 : (v > 4 ? 4 : v); }

// A roll of value v always draws first: each point is a 5 % chance.
i32 RollValue(RandomSeed& random, i32 v) {
    // 2 stands for good and 1 for bad. The draw comes before v is looked at, so a unit with v at 0
    // uses up a number as well. With v at 3 a roll below 15 gives 2; with v at -2 a roll below 10
    // gives 1.
    const i32 r = random.Random(100);
    if (v > 0 && r < 5 * v) return 2;
    if (v < 0 && r < -5 * v) return 1;
    return 0;
}

}  // namespace

bool AppendUnique(Array<BattleUnit*>& list, BattleUnit* unit) {
    for (BattleUnit* u : list)
        if (u == unit) return false;
    return list.Append(unit) != 0;
}

BattleUnit::BattleUnit(const CreatureStack& stack, i32 slot, BattleSide* s, BattleHost* h, RandomSeed& r)
    : side(s),
      host(h),
      random(r),
      creatureType(stack.creature),
      count(stack.count),
      initialCount(stack.count),
      armySlot(slot) {
    // The unit gets its own copy of the side's stats, so later bonuses touch this stack alone.
    // MaxHitPoints and BeginRound read them, so the copy comes first.
    if (side) stats = side->stats;
    const CreatureInfo& info = Info();
    size = info.size == 2 ? 2 : 1;
    topHitPoints = MaxHitPoints();
    shotsLeft = info.shots;
    facing = side ? (side->sideIndex & 1) : 0;
    reach.Resize(kBattleColumns, kBattleRows);
    if (grid.Resize(kBattleColumns, kBattleRows)) grid.Fill(CellFree);
    if (info.abilities & CreatureAbility::MagicResistant) stats[Stat::MagicResistancePercent] += 40;
    // Already draws the first morale roll, so the order in which units are created decides which
    // draw each gets.
    BeginRound();
}

BattleUnit::~BattleUnit() { ReleaseStorage(); }

void BattleUnit::ReleaseStorage() {
    meleeOptions.Clear();
    moveOptions.Clear();
    shotOptions.Clear();
    grid.Resize(0, 0);
    reach.Resize(0, 0);
    effects.Clear();
}

const CreatureInfo& BattleUnit::Info() const { return kCreatureInfo[IsCreatureType(creatureType) ? creatureType : 0]; }

u32 BattleUnit::Abilities() const { return Info().abilities; }
bool BattleUnit::Flies() const { return Info().flies != 0; }
bool BattleUnit::HasShots() const { return Info().shots != 0; }
i32 BattleUnit::SideIndex() const { return side ? side->sideIndex : 0; }

i32 BattleUnit::Speed() const {
    const i64 s = static_cast<i64>(Info().speed) + stats[Stat::SpeedBonus];
    return s < 1 ? 1 : Sat(s);
}

i32 BattleUnit::MaxHitPoints() const {
    const i64 hp = static_cast<i64>(Info().hitPoints) + stats[Stat::HitPointBonus];
    return hp < 1 ? 1 : Sat(hp);
}

i32 BattleUnit::TotalHitPoints() const {
    if (count <= 0) return 0;
    // Ten creatures of 20 hit points with the top one at 5 give 20 * 9 + 5 = 185.
    return Sat(static_cast<i64>(MaxHitPoints()) * (count - 1) + topHitPoints);
}

// ---------------------------------------------------------------------------------------------
// Damage

i32 BattleUnit::ComputeDamage(const BattleUnit& target, i32 base, bool shot, i32 divisor) const {
    const CreatureInfo& a = Info();
    const CreatureInfo& t = target.Info();
    i64 attack = static_cast<i64>(stats[Stat::Attack]) + a.attack;
    if (attack <= 0) attack = 1;
    i64 defence = static_cast<i64>(target.stats[Stat::Defence]) + t.defence;
    if (defence <= 0) defence = 1;
    const i64 diff = attack - defence + (shot ? stats[Stat::RangedAttack] : stats[Stat::MeleeAttack]);
    // The factor and the first product are single precision.
    float factor;
    // Each point of advantage adds 10 %, up to 20 points (factor 3); each point of disadvantage
    // takes 5 %, down to 16 points (factor 0.2). A lead of 5 gives 1.5, so base 3 with 10
    // creatures makes 45.
    if (diff > 0)
        factor = 1.0f + 0.1f * static_cast<float>(diff < 20 ? diff : 20);
    else
        factor = 1.0f + 0.05f * static_cast<float>(diff > -16 ? diff : -16);
    const float product = (static_cast<float>(base) * factor) * static_cast<float>(count);
    i64 damage = product >= 2147483647.0f ? kMaxI32 : static_cast<i64>(product);
    if (damage <= 0) damage = 1;

    if (shot && divisor > 1) {
        damage /= divisor;
        if (damage < 1) damage = 1;
    }
    // a.shots is the supply of the creature type, not shotsLeft, so a shooter that has run out
    // still strikes at half.
    if (!shot && a.shots != 0 && !(a.abilities & CreatureAbility::NoMeleePenalty)) {
        damage /= 2;
        if (damage < 1) damage = 1;
    }
    damage =
        Bounded(damage + damage * (shot ? stats[Stat::RangedDamagePercent] : stats[Stat::MeleeDamagePercent]) / 100);
    if (a.abilities & CreatureAbility::DistanceBonus) {
        // A distance of 1 gives no bonus, then each further cell adds 5 %, up to 50 %: a distance
        // of 5 gives k = 4 and 20 %.
        i64 k = HexDistance(cell, target.cell) - 1;
        if (k < 0) k = 0;
        if (k > 10) k = 10;
        damage = Bounded(damage + damage * k * 5 / 100);
    }
    const i32 reductions[2] = {
        target.stats[Stat::DamageReductionPercent],
        shot ? target.stats[Stat::RangedDefencePercent] : target.stats[Stat::MeleeDefencePercent]};
    // The second percentage works on what the first has left: 100 cut by 50 % twice becomes 25,
    // not 0. The cut stops one short of the damage, so even 100 % leaves 1, and a negative
    // percentage raises the damage.
    for (i32 p : reductions) {
        if (p == 0) continue;
        i64 cut = damage * p / 100;
        if (cut > damage - 1) cut = damage - 1;
        damage = Bounded(damage - cut);
    }
    if (damage < 1) damage = 1;
    return Sat(damage);
}

void BattleUnit::DealDamage(BattleUnit* target, bool shot, i32 divisor, i32 luck) {
    const CreatureInfo& info = Info();
    i32 base;
    // Only mode 0 with a real range draws from the generator; the other cases leave its sequence
    // untouched.
    if (damageRollMode < 0)
        base = info.minDamage;
    else if (damageRollMode > 0)
        base = info.maxDamage;
    else if (info.minDamage != info.maxDamage && info.maxDamage > info.minDamage)
        base = info.minDamage + random.Random(info.maxDamage - info.minDamage + 1);
    else
        base = info.minDamage;

    i32 damage = ComputeDamage(*target, base, shot, divisor);
    // Spent before the special strikes below, so a shot that halves the target also costs one.
    if (shot && shotsLeft > 0) --shotsLeft;
    // Luck applies after the reductions. Bad luck halves but leaves at least 1: 3 becomes 1, and
    // so does 1.
    if (luck == 2) {
        damage = Sat(static_cast<i64>(damage) * 2);
    } else if (luck == 1) {
        damage /= 2;
        if (damage < 2) damage = 1;
    }

    // On a draw of 0 out of 10, half the stack falls instead: the damage worked out above is
    // dropped and the draining below is skipped. Other types make no draw here.
    if (creatureType == 39 && random.Random(10) == 0) {
        BattleLog(host).HalfKilled(SideColour(side), creatureType);
        i32 halfDamage = 0;
        target->KillHalf(&halfDamage);
        if (side) side->damageTotal = Sat(static_cast<i64>(side->damageTotal) + halfDamage);
        return;
    }

    BattleLog(host).Damage(SideColour(side), creatureType, damage);
    // TakeDamage lowers damage to what the target still had, so damageTotal and Revive count hit
    // points really taken, while the log line above has the full blow.
    const i32 kills = target->TakeDamage(&damage);
    if (side) side->damageTotal = Sat(static_cast<i64>(side->damageTotal) + damage);

    const bool drainable = !(target->Abilities() & (CreatureAbility::NoMorale | CreatureAbility::Lifeless));
    if (creatureType == 38 && drainable) {
        // The killed join the attacker's stack, even beyond initialCount: with 5 dead and 8 kills,
        // deadCount stops at 0 and count grows by 8.
        deadCount = deadCount - kills < 0 ? 0 : deadCount - kills;
        count = Sat(static_cast<i64>(count) + kills);
    }
    if (creatureType == 33 && drainable) Revive(damage);
}

i32 BattleUnit::TakeDamage(i32* damage) {
    const i32 dealt = *damage;
    // A hit of whatever size ends the disabling mode by removing the effects of spell 31 or 39,
    // and MaxHitPoints is read only afterwards.
    if (disabledMode == 1)
        RemoveEffectsOfSpell(31);
    else if (disabledMode == 2)
        RemoveEffectsOfSpell(39);

    i32 kills = 0;
    const i64 maxHp = MaxHitPoints();
    const i64 total = count > 0 ? maxHp * (count - 1) + topHitPoints : 0;
    if (*damage < total) {
        i64 top = static_cast<i64>(topHitPoints) - *damage;
        if (top < 1) {
            // k is the number of creatures that must die to bring top back into 1 to maxHp. With 5
            // creatures of 10, the top at 3 and 25 damage, top falls to -22, k is 32 / 10 = 3, and
            // 2 creatures remain with the top at 8.
            const i64 k = (1 - top + maxHp - 1) / maxHp;
            top += k * maxHp;
            kills = static_cast<i32>(k);
            count -= kills;
        }
        topHitPoints = static_cast<i32>(top);
        deadCount = Sat(static_cast<i64>(deadCount) + kills);
    } else {
        deadCount = Sat(static_cast<i64>(deadCount) + count);
        kills = count;
        *damage = Sat(total);
        count = 0;
        topHitPoints = 0;
        state = SLAIN;
    }
    const BattleLog log(host);
    if (kills > 0) log.Kills(SideColour(side), creatureType, kills);
    log.DamageNumber(cell, dealt, kills);
    return kills;
}

i32 BattleUnit::KillHalf(i32* damage) {
    const i32 n = count;
    // Rounded up, so 5 creatures lose 3 and a single one dies. If some survive, the top creature
    // keeps its wounds.
    const i32 k = static_cast<i32>((static_cast<i64>(n) + 1) / 2);
    deadCount = Sat(static_cast<i64>(deadCount) + k);
    count = n - k;
    if (count <= 0) {
        count = 0;
        *damage = topHitPoints;
        topHitPoints = 0;
        state = SLAIN;
    } else {
        const i64 left = static_cast<i64>(MaxHitPoints()) * (count - 1) + topHitPoints;
        *damage = left > kMaxI32 / k ? static_cast<i32>(kMaxI32) : Sat(static_cast<i64>(k) * left);
    }
    const BattleLog log(host);
    log.Kills(SideColour(side), creatureType, k);
    log.FloatingText(String(u"HALF"), cell);
    return k;
}

void BattleUnit::Kill() {
    deadCount = Sat(static_cast<i64>(deadCount) + count);
    count = 0;
    topHitPoints = 0;
    state = SLAIN;
}

void BattleUnit::Heal(i32 amount) {
    if (state == SLAIN) return;
    const i64 hp = static_cast<i64>(topHitPoints) + amount;
    const i32 maxHp = MaxHitPoints();
    topHitPoints = hp > maxHp ? maxHp : static_cast<i32>(hp);
}

i32 BattleUnit::Revive(i32 amount) {
    if (amount <= 0) return 0;
    const i64 maxHp = MaxHitPoints();
    i64 brought = 0;
    i64 top = static_cast<i64>(topHitPoints) + amount;
    i64 n = count;
    if (state == SLAIN || n <= 0) {
        // A dead stack comes back with its top creature first, holding the amount, and whole
        // creatures beyond it after. Counting up from a count of 0 instead would leave a
        // living stack of no creatures for an amount up to one creature's hit points, and
        // would spend one creature's worth of the amount on nothing otherwise.
        top = amount;
        n = 1;
        brought = 1;
    }
    if (top > maxHp) {
        // Using top - 1 keeps an exactly full creature as the top one. With 3 creatures of 10, the
        // top at 4 and 25 revived, top is 29, k is 2, and the stack has 5 creatures with the top
        // at 9.
        const i64 k = (top - 1) / maxHp;  // whole creatures beyond the top one
        top -= k * maxHp;
        n += k;
        brought += k;
    }
    // Never more than the stack began with: the surplus is lost, the top creature is full, and
    // deadCount goes to 0 below because brought equals it.
    if (n > initialCount) {
        n = initialCount;
        top = maxHp;
        brought = deadCount;
    }
    count = Sat(n);
    topHitPoints = static_cast<i32>(top);
    const i32 back = Sat(brought);
    deadCount = deadCount - back;
    if (state == SLAIN && count > 0) state = IDLE;
    return back;
}

void BattleUnit::TakeMoatDamage(MoatActor* source) {
    BattleLog(source ? source->host : host).FortificationDamage(SideColour(source ? source->side : nullptr), 140, 50);
    // A fixed 50 that bypasses ComputeDamage, so defence and reductions do not count;
    // TakeTowerShot does the same.
    i32 damage = 50;
    TakeDamage(&damage);
}

void BattleUnit::TakeTowerShot(TowerActor* source) {
    BattleLog(source ? source->host : host).FortificationDamage(SideColour(source ? source->side : nullptr), 139, 50);
    i32 damage = 50;
    TakeDamage(&damage);
}

// ---------------------------------------------------------------------------------------------
// Luck, morale, round

i32 BattleUnit::GetLuck() const { return Clamp4(stats[Stat::Luck]); }

i32 BattleUnit::GetMorale() const {
    if (Abilities() & CreatureAbility::NoMorale) return 0;
    return Clamp4(stats[Stat::Morale]);
}

i32 BattleUnit::RollLuck() { return RollValue(random, GetLuck()); }

void BattleUnit::RollMorale() { moraleResult = RollValue(random, GetMorale()); }

// The log line and the icon over the stack for a morale or luck roll.
void BattleUnit::Notice(i32 text, i32 icon) {
    const BattleLog log(host);
    log.CreatureLine(SideColour(side), text, creatureType);
    log.Icon(cell, icon);
}
void BattleUnit::NoticeGoodMorale() { Notice(126, 85); }
void BattleUnit::NoticeBadMorale() { Notice(127, 87); }
void BattleUnit::NoticeGoodLuck() { Notice(128, 88); }
void BattleUnit::NoticeBadLuck() { Notice(129, 90); }

void BattleUnit::BeginRound() {
    waited = 0;
    retaliationsDone = 0;
    // Takes back what Defend added, so the bonus lasts until the next round begins.
    if (defendBonus != 0) {
        stats[Stat::Defence] -= defendBonus;
        defendBonus = 0;
    }
    RollMorale();
    if ((Abilities() & CreatureAbility::Regenerates) && state != SLAIN) topHitPoints = MaxHitPoints();
    // An effect at -1 lasts until something else removes it. Others count down: one given 2 rounds
    // becomes 1 at the next round start and ends at the one after. After a removal i stays,
    // because the next entry has moved into its place.
    for (u32 i = 0; i < effects.Count();) {
        UnitEffect& e = effects[i];
        if (e.roundsLeft == -1) {
            ++i;
        } else if (e.roundsLeft <= 1) {
            RemoveEffectAt(i);  // an effect of 0 rounds also ends here
        } else {
            --e.roundsLeft;
            ++i;
        }
    }
}

void BattleUnit::Defend() {
    // A quarter of the whole defence, rounded down: 5 from stats and 7 from the creature give 3,
    // and a sum below 4 gives nothing. A second call in the round builds on the raised value, and
    // defendBonus gathers both for BeginRound.
    i64 d = static_cast<i64>(stats[Stat::Defence]) + Info().defence;
    if (d < 1) d = 1;
    const i32 bonus = static_cast<i32>(d / 4 > kMaxI32 ? kMaxI32 : d / 4);
    defendBonus = Sat(static_cast<i64>(defendBonus) + bonus);
    stats[Stat::Defence] = Sat(static_cast<i64>(stats[Stat::Defence]) + bonus);
}

// ---------------------------------------------------------------------------------------------
// Effects

bool BattleUnit::AddEffect(CombatSpell* spell, i32 rounds) { return effects.Append(UnitEffect{spell, rounds}) != 0; }

void BattleUnit::RemoveEffectAt(u32 index) {
    if (index >= effects.Count()) return;
    // The pointer is copied and the entry removed first, so the spell undoes its effect on a unit
    // whose list no longer holds it.
    CombatSpell* spell = effects[index].spell;
    effects.RemoveAt(index);
    if (spell) spell->RemoveEffect(this);
}

void BattleUnit::RemoveEffectsOfSpell(i32 spellIndex) {
    for (u32 i = 0; i < effects.Count();) {
        if (effects[i].spell && effects[i].spell->Id() == spellIndex)
            RemoveEffectAt(i);
        else
            ++i;
    }
}

i32 BattleUnit::EffectPolarity() const {
    // The result is 1 for good effects only, 2 for bad only, 0 for both and -1 for neither.
    bool good = false, bad = false;
    for (const UnitEffect& e : effects) {
        if (!e.spell) continue;
        const int p = e.spell->GetEffectPolarity();
        if (p == 1) good = true;
        if (p == 2) bad = true;
    }
    if (good && bad) return 0;
    if (good) return 1;
    if (bad) return 2;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Position

void BattleUnit::SetPosition(const Point& p) {
    // The unit's own grid tells whether it stands in the moat, and for a wide unit the second cell
    // counts too. That cell depends on facing, so facing must be set before this call. inMoat
    // makes the defence change once on entering and once on leaving, not at each step.
    bool moat = false;
    if (grid.InBounds(p.x, p.y)) {
        moat = (grid.At(p.x, p.y) & kCellCodeMask) == CellMoat;
        if (!moat && size == 2) {
            const i32 sx = p.x + SecondCellOffset[facing & 1];
            moat = grid.InBounds(sx, p.y) && (grid.At(sx, p.y) & kCellCodeMask) == CellMoat;
        }
    }
    if (moat && !inMoat)
        EnterMoat();
    else if (!moat && inMoat)
        LeaveMoat();
    cell = p;
}

void BattleUnit::EnterMoat() {
    inMoat = 1;
    stats[Stat::Defence] -= 3;
}

void BattleUnit::LeaveMoat() {
    inMoat = 0;
    stats[Stat::Defence] += 3;
}

void BattleUnit::TurnAround() {
    // The main cell of a wide unit moves to where its second one was. The offset belongs to the
    // old facing and has to be read before the flip.
    if (size == 2) cell.x += SecondCellOffset[facing & 1];
    facing = 1 - facing;
}

Point BattleUnit::AttackFromCell(const Point& target, i32 direction, i32* outFacing) const {
    const i32 parity = target.y & 1;
    i32 f = facing;
    Point c = target;
    switch (direction) {
        case 0:
        case 2:
        case 4:
        case 6:
        case 8:
        case 10:
            // Even directions name a neighbour outright: 4 is neighbour 2, with facing 1.
            // Directions 1 and 7 below choose it by the current facing and keep that facing.
            c = target + HexNeighbours[parity][direction / 2];
            f = (direction == 2 || direction == 4 || direction == 6) ? 1 : 0;
            break;
        case 1: c = target + HexNeighbours[parity][facing == 0 ? 1 : 0]; break;
        case 7: c = target + HexNeighbours[parity][facing == 0 ? 3 : 4]; break;
        default: {
            // Here the neighbour is fixed and the facing gives way: it flips when the second cell
            // would be off the field or not free.
            const i32 k = direction == 3 ? 1 : direction == 5 ? 3 : direction == 9 ? 4 : 0;
            c = target + HexNeighbours[parity][k];
            const i32 sx = c.x + SecondCellOffset[facing & 1];
            if (!grid.InBounds(sx, c.y) || (grid.At(sx, c.y) & kCellCodeMask) != CellFree) f = 1 - facing;
            break;
        }
    }
    if (outFacing) *outFacing = f;
    return c;
}

void BattleUnit::ClipMoveTarget(Point* target, i32* targetFacing) const {
    const i32 s = Speed();
    if (reach.Cells() == nullptr) return;
    if (Flies()) {
        // A flier follows no route, so the field is searched for the cell within speed that is
        // nearest to the target. On a tie the first one found stays: lower row, then lower column,
        // then facing 0. If none qualifies, the target is left as it was.
        i32 best = 0x7FFFFFFF;
        Point bestCell = *target;
        i32 bestFacing = *targetFacing;
        for (i32 y = 0; y < kBattleRows; ++y) {
            for (i32 x = 0; x < kBattleColumns; ++x) {
                for (i32 g = 0; g < 2; ++g) {
                    if (reach.At(x, y).facing[g].count > s) continue;
                    if (!CanReach(x, y)) continue;
                    const i32 dx = x > target->x ? x - target->x : target->x - x;
                    const i32 dy = y > target->y ? y - target->y : target->y - y;
                    // An odd dx rounds the half row step down, an even one up: 4 across and 3 down
                    // count 6, 3 across and 3 down count 4.
                    const i32 dist = (dx & 1) == 0 ? dx + (dy + 1) / 2 : dx + dy / 2;
                    if (dist < best) {
                        best = dist;
                        bestCell = Point(x, y);
                        bestFacing = g;
                    }
                }
            }
        }
        *target = bestCell;
        *targetFacing = bestFacing;
        return;
    }
    Point x = *target;
    i32 f = *targetFacing & 1;
    if (!InBattleField(x) || !CanReach(x)) return;
    if (reach.Count(x, f) == kNotReached) {
        // Never follow the arrival code of a facing the flood did not reach.
        if (reach.Count(x, 1 - f) == kNotReached) return;
        f = 1 - f;
    }
    if (reach.Count(x, f) <= s) {
        *targetFacing = f;
        return;
    }
    for (i32 guard = 0; guard < 1024; ++guard) {
        // The low bit of an arrival code is a facing and the rest a direction: 5 is facing 1,
        // direction 2. The walk leads from the target back towards the unit, and a wide unit may
        // take the cell of the other facing when its count is lower.
        const u8 a = reach.Code(x, f);
        const i32 g = a & 1;
        const i32 parity = x.y & 1;
        Point next = x + ForwardNeighbours[parity][1 - g][a >> 1];
        i32 nextFacing = g;
        u8 nextCount = reach.CountOrNone(next, g);
        if (size == 2 && InBattleField(x.x + SecondCellOffset[g], x.y)) {
            const Point q = x + ForwardNeighbours[parity][g][a >> 1];
            const u8 qCount = reach.CountOrNone(q, 1 - g);
            if (qCount < nextCount) {
                next = q;
                nextFacing = 1 - g;
                nextCount = qCount;
            }
        }
        if (!InBattleField(next) || !CanReach(next) || nextCount == kNotReached) break;
        x = next;
        f = nextFacing;
        if (nextCount <= s) break;
    }
    // Where that walk stops short of the unit's speed, the route itself is followed back: the
    // unit must never be sent beyond what it reaches this turn.
    for (i32 guard = 0; guard < 1024 && reach.Count(x, f) > s; ++guard) {
        const u8 a = reach.Code(x, f);
        Point back = x;
        i32 backFacing = f;
        // A matching facing bit means the unit came by a step, which is undone; otherwise it
        // turned on the spot, and a wide unit's main cell goes back to its second one.
        if ((a & 1) == f) {
            back = x + ForwardNeighbours[x.y & 1][1 - f][a >> 1];
        } else {
            if (size == 2) back.x += SecondCellOffset[f];
            backFacing = 1 - f;
        }
        if (!InBattleField(back) || reach.Count(back, backFacing) == kNotReached) break;
        x = back;
        f = backFacing;
    }
    *target = x;
    *targetFacing = f;
}

// ---------------------------------------------------------------------------------------------
// Grid copy and options

void BattleUnit::ApplyFortification(Fortification* fortification) {
    if (fortification) fortification->ApplyToGrid(grid, side && side->kind == BattleSide::KindCastle);
}

void BattleUnit::InitGrid(const BattleGrid& battleGrid, Fortification* fortification) {
    if (grid.Cells() && battleGrid.Cells() && grid.Width() == battleGrid.Width() &&
        grid.Height() == battleGrid.Height())
        std::memcpy(grid.Cells(), battleGrid.Cells(), static_cast<std::size_t>(grid.Width()) * grid.Height());
    ApplyFortification(fortification);
}

static void MarkUnit(BattleGrid& grid, const BattleUnit* u, u8 code) {
    if (grid.InBounds(u->cell.x, u->cell.y)) grid.At(u->cell.x, u->cell.y) = code;
    if (u->size == 2) {
        const Point s = u->SecondCell();
        if (grid.InBounds(s.x, s.y)) grid.At(s.x, s.y) = code;
    }
}

void BattleUnit::RefreshGrid(const BattleGrid& battleGrid, const Array<BattleUnit*>& own,
                             const Array<BattleUnit*>& enemy, Fortification* fortification) {
    if (grid.Cells() && battleGrid.Cells() && grid.Width() == battleGrid.Width() &&
        grid.Height() == battleGrid.Height())
        std::memcpy(grid.Cells(), battleGrid.Cells(), static_cast<std::size_t>(grid.Width()) * grid.Height());
    meleeOptions.Truncate(0);
    moveOptions.Truncate(0);
    shotOptions.Truncate(0);
    ApplyFortification(fortification);
    if (!grid.Cells()) return;
    // Units are marked last, over terrain and fortification. This unit is left out, so its own
    // cells keep the code beneath it, by which SetPosition finds the moat.
    for (const BattleUnit* u : own)
        if (u != this && u->state != SLAIN) MarkUnit(grid, u, CellOwnUnit);
    for (const BattleUnit* u : enemy)
        if (u->state != SLAIN) MarkUnit(grid, u, CellEnemyUnit);
}

void BattleUnit::AddMeleeOption(const Point& c, i32 mask) { meleeOptions.Append(UnitOption{mask, c}); }
void BattleUnit::AddMoveOption(const Point& c, i32 value) { moveOptions.Append(UnitOption{value, c}); }
void BattleUnit::AddShotOption(const Point& c, i32 divisor) { shotOptions.Append(UnitOption{divisor, c}); }

void BattleUnit::AddMeleeDirection(const Point& c, i32 direction) {
    for (UnitOption& o : meleeOptions) {
        if (o.cell == c) {
            // One bit for each direction: 0 and 3 together give 1 + 8 = 9.
            o.value |= 1 << direction;
            return;
        }
    }
    AddMeleeOption(c, 1 << direction);
}

const UnitOption* BattleUnit::FindMeleeOption(const Point& c) const {
    for (const UnitOption& o : meleeOptions)
        if (o.cell == c) return &o;
    return nullptr;
}

const UnitOption* BattleUnit::FindShotOption(const Point& c) const {
    for (const UnitOption& o : shotOptions)
        if (o.cell == c) return &o;
    return nullptr;
}

void BattleUnit::WriteBack(Army& army) {
    if (armySlot < 0 || armySlot >= Army::kSlots) return;
    army[armySlot].count = count;
    // The army slot loses its creature type only if creatures died and none is left; a count of 0
    // with no dead leaves the type in place.
    if (deadCount != 0) {
        deadCount = 0;
        if (count == 0) army[armySlot].creature = -1;
    }
}
