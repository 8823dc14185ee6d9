/*
 * Creates spell objects by kind and carries out the adventure spells on the map. CreateSpell picks
 * the class, and a later Cast acts on the hero and returns whether it succeeded. The town portal
 * settles its target before it touches the map, so a refused cast leaves the hero where he stood.
 */
#include "world/spell.h"

#include "world/army.h"
#include "world/castle.h"
#include "world/castle_type.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/player.h"

namespace {
constexpr int kCastleChoiceTitleText = 35;
}  // namespace

i32 ScaledByHero(const Hero* hero, i32 n) {
    if (!hero) return 0;
    // The products are taken in 64 bits and brought into 32 only at the end. Power 5, n 20 and 50
    // percent give 100, then 100 + 100 * 50 / 100 = 150.
    i64 a = static_cast<i64>(hero->GetStat(Stat::SpellPower)) * n;
    const i64 e = hero->GetStat(Stat::SpellEffectPercent);
    if (e != 0) a += a * e / 100;
    return SaturateToInt32(a);
}

// ---------------------------------------------------------------------------------------------
// Amounts

i32 Spell::ComputeAmount(const Hero* hero) const { return ScaledByHero(hero, Info().value1); }

// ---------------------------------------------------------------------------------------------
// The adventure spells

bool OverlandSpell::CanCast(Hero*) { return true; }
bool OverlandSpell::Cast(Hero* hero) { return CanCast(hero); }
void OverlandSpell::EndEffect(Hero*) {}

bool TownPortalSpell::Cast(Hero* hero) {
    Player* owner = hero ? hero->Owner() : nullptr;
    // Tested before the choice, so a player of another kind is never asked and his hero never
    // travels.
    if (!owner || owner->GetKind() != PlayerKind::Human) return false;
    Castle* target = nullptr;
    // A nonzero value 1 lets the player choose the castle; zero takes the nearest one.
    if (Info().value1 != 0) {
        target = hero->Choices().ChooseTravelTarget(owner, GameText(kCastleChoiceTitleText));
        // The dialog offers only castles nobody stands in; the rule holds whatever it returns.
        if (!target || target->GetVisitingHero()) return false;
    } else {
        // Distance is columns plus rows. The first castle is taken whatever best holds, and on a
        // tie the earlier one in the list stays.
        i32 best = 0;
        for (Castle* c : owner->Castles()) {
            const i32 dx = c->x > hero->x ? c->x - hero->x : hero->x - c->x;
            const i32 dy = c->y > hero->y ? c->y - hero->y : hero->y - c->y;
            if (!target || dx + dy < best) {
                target = c;
                best = dx + dy;
            }
        }
        // When the nearest castle is occupied the cast fails; the next nearest is not tried.
        if (!target || target->GetVisitingHero()) return false;
    }
    // Read before the hero is placed anew, because MoveHero needs the cell he left as well as the
    // new one.
    const Point from = hero->Cell();
    const Point to(target->x, target->y);
    const int facing = target->Type() ? target->Type()->HeroFacing() : 1;
    hero->TakeOffMap(false);
    hero->PutOnMap(owner, to, static_cast<u8>(facing));
    hero->GetWorld().MoveHero(from, to);
    owner->RecomputeVisibility();  // the hero sees from the castle now
    hero->GetWorld().Core().CentreOnHero(hero);
    return true;
}

bool ActiveOverlandSpell::Cast(Hero* hero) {
    if (!hero) return false;
    // The cast only records the id with the hero.
    hero->AddDailySpell(static_cast<u16>(Id()));
    return true;
}

Spell* CreateSpell(int id) {
    if (!IsSpellId(id)) return nullptr;
    switch (kSpellInfo[id].kind) {
        case 10: return new TownPortalSpell(id);
        case 13: return new ActiveOverlandSpell(id);
        case 14: return new PlainOverlandSpell(id);
        // Every other kind goes to the battle code's maker; with no maker set the result is null,
        // as for a bad id, so callers must check.
        default: return TheCombatSpellMaker ? TheCombatSpellMaker(id) : nullptr;
    }
}
