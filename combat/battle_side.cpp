/*
 * Connects a battle to the map: a side supplies the army, stats and hero for the fight, and
 * afterwards carries the outcome into the world. HeroVsHero and HeroVsCastle build both sides
 * before either prepares against the other, and DeleteBoth frees them. After a fight to the end
 * the winner's OnVictory takes the beaten hero's artifacts and the loser's OnDefeat removes that
 * hero, so the victory has to be handled first. A CastleSide fights with the visiting hero's army
 * when there is one and with the garrison otherwise.
 */
#include "combat/battle_side.h"

#include "combat/fortification.h"
#include "world/building.h"
#include "world/castle.h"
#include "world/castle_type.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/player.h"

namespace {

StatBlock StatsOf(Hero* hero) {
    StatBlock s;
    if (hero) hero->GetStatArray(s);
    return s;
}

// The beaten hero gives up everything it carries to the winner.
void TakeArtifacts(Hero* from, Hero* to) {
    if (!from || !to) return;
    Array<u16> list;
    from->Artifacts().TakeAll(list);
    if (!list.IsEmpty()) to->ReceiveArtifacts(list);
}

void WinnerGains(Hero* hero, const BattleResult& r) {
    hero->RaiseCreatures(r.loserLosses);
    if (r.experience != 0) hero->AddExperience(r.experience);
    hero->ExpireBattleEffects();
}

Hero* WinnerHero(const BattleResult& r) { return r.winner ? r.winner->GetHero() : nullptr; }

// The hero's player takes the castle over from its old owner.
void CaptureCastle(World& world, Hero* hero, Castle* castle) {
    // A winner without a hero, or a hero without a player, captures nothing, and the castle stays
    // as it was.
    Player* owner = hero ? hero->Owner() : nullptr;
    if (!owner || !castle) return;
    Player* old = castle->OwnerPlayer();
    if (old == owner) return;
    if (old)
        old->RemoveCastle(castle);
    else
        world.UnlinkNeutralCastle(castle);  // a castle is in one list at a time
    castle->SetOwner(owner->ColourId());
    owner->AddCastle(castle);
    owner->OnCastleCaptured(castle);
    // Checked last, when the castle has left the old owner's list, so that losing the only castle
    // counts.
    if (old && !old->HasHeroesOrCastles()) world.EliminatePlayer(old);
}

}  // namespace

i32 HeroLevel(Hero* hero) { return hero ? hero->level : 0; }
i32 HeroStat(Hero* hero, i32 stat) { return hero ? hero->GetStat(stat) : 0; }
i32 CastleSizeClass(Castle* castle) { return castle && castle->Type() ? castle->Type()->sizeClass : 0; }

void HeroSpendSpellPoints(Hero* hero, i32 points) {
    // Subtracted in 64 bits, so the difference cannot overflow before SaturatePoints sees it.
    if (hero) hero->spellPoints = SaturatePoints(static_cast<i64>(hero->spellPoints) - points);
}

bool HeroStandsInCastle(Hero* hero) { return hero && ObjectAs<Castle>(hero->objectUnder) != nullptr; }

Player* ComputerOwner(Hero* hero) {
    Player* owner = hero ? hero->Owner() : nullptr;
    return owner && owner->GetKind() == PlayerKind::Computer ? owner : nullptr;
}

bool SideIsComputerControlled(BattleSide* side) {
    // A missing side counts as computer controlled, like a neutral one, but a colour for which no
    // player is found does not.
    const i32 colour = side ? side->PlayerIndex() : -1;
    if (colour < 0) return true;
    Player* player = side->core.GetWorld().FindPlayer(colour);
    return player && player->GetKind() == PlayerKind::Computer;
}

// ---------------------------------------------------------------------------------------------

HeroSide::HeroSide(Hero* h, i32 index) : BattleSide(h->GetWorld().Core(), KindHero, index, StatsOf(h)), hero(h) {}

i32 HeroSide::PlayerIndex() { return hero && hero->Owner() ? hero->Owner()->ColourId() : -1; }
Army* HeroSide::GetArmy() { return hero ? &hero->GetArmy() : nullptr; }
const Army* HeroSide::GetArmyConst() { return GetArmy(); }
Object* HeroSide::GetMapObject() { return hero; }

CreatureStack HeroSide::RetreatKeeps() const {
    const int heroClass = hero ? hero->GetClass() : 0;
    return CreatureStack(StartingArmyTable[heroClass >= 0 && heroClass < kHeroClassCount ? heroClass : 0].creature1, 1);
}

void HeroSide::OnVictory(BattleResult r) {
    if (!hero) return;
    if (r.endKind == BattleResult::FoughtOut) {
        // The beaten hero may have fought in the open or inside a castle, so both kinds of side
        // are tried; with neither, beaten stays null and no artifacts move.
        Hero* beaten = nullptr;
        if (HeroSide* h = ObjectAs<HeroSide>(r.loser)) beaten = h->hero;
        if (CastleSide* c = ObjectAs<CastleSide>(r.loser)) beaten = c->GetHero();
        TakeArtifacts(beaten, hero);
    }
    WinnerGains(hero, r);
}

// Each ending has its own cost: a fight to the end costs the hero, a retreat the whole army but
// for RetreatKeeps, a surrender the price in resource 0, with the army left alone here. A hero who
// survives then moves to the refuge castle, if there is one and the hero has an owner.
void HeroSide::OnDefeat(BattleResult r) {
    if (!hero) return;
    hero->ExpireBattleEffects();
    if (r.endKind == BattleResult::FoughtOut) {
        core.GetWorld().RemoveHero(hero, true);
        return;
    }
    Player* owner = hero->Owner();
    if (r.endKind == BattleResult::Retreat) {
        Army& army = hero->GetArmy();
        army.Clear();
        const CreatureStack kept = RetreatKeeps();
        army.SetSlot(0, kept.creature, kept.count);
    } else if (r.endKind == BattleResult::Surrender) {
        Player* winner = nullptr;
        if (HeroSide* w = ObjectAs<HeroSide>(r.winner)) winner = w->hero ? w->hero->Owner() : nullptr;
        if (owner) owner->AddResource(0, -r.surrenderPrice);
        if (winner) winner->AddResource(0, r.surrenderPrice);
    }
    Castle* refuge = r.refugeCastle;
    if (!refuge || !owner) return;
    // Read before the hero leaves the map, because MoveHero still needs the cell it came from.
    const Point from = hero->Cell();
    const Point to(refuge->x, refuge->y);
    hero->TakeOffMap(false);
    hero->PutOnMap(owner, to, static_cast<u8>(refuge->Type() ? refuge->Type()->HeroFacing() : 1));
    core.GetWorld().MoveHero(from, to);
    owner->RecomputeVisibility();  // the hero sees from the refuge now, no longer from the field
    refuge->OnHeroEnter(hero);
    if (sideIndex == 0) core.CentreOnHero(hero);
}

// ---------------------------------------------------------------------------------------------

CastleSide::CastleSide(Castle* c)
    : BattleSide(c->GetWorld().Core(), KindCastle, 1, StatsOf(c ? c->GetVisitingHero() : nullptr)), castle(c) {}

i32 CastleSide::PlayerIndex() { return castle ? castle->Owner() : -1; }
Hero* CastleSide::GetHero() { return castle ? castle->GetVisitingHero() : nullptr; }

Army* CastleSide::GetArmy() {
    if (!castle) return nullptr;
    if (Hero* h = GetHero()) return &h->GetArmy();
    return &castle->Garrison();
}

const Army* CastleSide::GetArmyConst() { return GetArmy(); }
Object* CastleSide::GetMapObject() { return castle; }

void CastleSide::OnVictory(BattleResult r) {
    Hero* garrison = GetHero();
    if (!garrison) return;
    if (r.endKind == BattleResult::FoughtOut) {
        if (HeroSide* attacker = ObjectAs<HeroSide>(r.loser)) TakeArtifacts(attacker->hero, garrison);
    }
    WinnerGains(garrison, r);
}

void CastleSide::OnDefeat(BattleResult r) {
    if (!castle) return;
    if (Hero* garrison = GetHero()) {
        garrison->ExpireBattleEffects();
        core.GetWorld().RemoveHero(garrison, true);
        // The visiting hero's army fought in place of the garrison, so the garrison is cleared
        // here and does not pass to the new owner.
        castle->Garrison().Clear();
    }
    CaptureCastle(core.GetWorld(), WinnerHero(r), castle);
}

// ---------------------------------------------------------------------------------------------

void BattleSides::HeroVsHero(BattleSides* sides, Hero* hero, Hero* enemy) {
    sides->attacker = new HeroSide(hero, 0);
    sides->defender = new HeroSide(enemy, 1);
    sides->attacker->PrepareAgainst(sides->defender);
    sides->defender->PrepareAgainst(sides->attacker);
}

void BattleSides::HeroVsCastle(BattleSides* sides, Hero* hero, Castle* castle) {
    sides->attacker = new HeroSide(hero, 0);
    sides->defender = new CastleSide(castle);
    sides->attacker->PrepareAgainst(sides->defender);
    sides->defender->PrepareAgainst(sides->attacker);
}

bool BattleSides::AttackerIsComputer(const BattleSides& sides) {
    const i32 colour = sides.attacker ? sides.attacker->PlayerIndex() : -1;
    if (colour < 0) return true;
    Player* player = sides.attacker->core.GetWorld().FindPlayer(colour);
    // Unlike in SideIsComputerControlled, a colour without a player counts as computer here, and
    // so does any kind other than Human.
    return !player || player->GetKind() != PlayerKind::Human;
}

void BattleSides::DeleteBoth() {
    delete attacker;
    delete defender;
    // With both pointers null a second call does nothing, but copies of the pair still hold the
    // old addresses.
    attacker = nullptr;
    defender = nullptr;
}

Fortification::Fortification(Castle* castle) {
    auto built = [castle](i32 type) {
        Building* b = castle ? castle->FindBuilding(type) : nullptr;
        // A building that is found but not yet built does not count, and without a castle nothing
        // does.
        return b && b->IsBuilt();
    };
    moat = built(52) ? 1 : 0;
    Build(built(55), built(53), built(54));
}
