/*
 * Runs a castle's life on the map: its naming and buildings at creation, changes of owner, daily
 * and weekly turns, and construction. The castle holds the owner, the garrison and the
 * one-build-a-day flag, while the building list holds the state of each building. Those states are
 * derived from the owner, his resources and the flag, so they are recomputed after a build, on a
 * new day and after loading.
 */
#include "world/castle.h"

#include "world/building.h"
#include "world/building_tables.h"
#include "world/castle_type.h"
#include "world/creature_info.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/player.h"
#include "world/random_seed.h"
#include "world/tavern.h"
#include "world/world.h"

namespace {
const i32 kFortifications[] = {kLowerTower, kUpperTower, kKeepTower, kMoat};
}  // namespace

Hero* GetVisitingHero(const MapObject* object) {
    return ObjectAs<Hero>(object->GetWorld().ObjectAt(Point(object->x, object->y)));
}

Castle::Castle(World& world, const CastleType* type, Point cell, const String& name)
    : Construction(world, cell), buildings_(this), type_(type) {
    if (!name.IsEmpty())
        name_ = name;
    else
        name_ = GameText(world.Core().Database().TakeCastleName(type_->faction, world.Seed()));
    buildings_.Create(type_->faction, type_->sizeClass);
    // The owner is still -1 here, so this leaves every unbuilt building Unavailable.
    UpdateBuildAvailability();
}

Castle::~Castle() = default;

Player* Castle::OwnerPlayer() const { return owner_ == -1 ? nullptr : GetWorld().FindPlayer(owner_); }

Hero* Castle::GetVisitingHero() const { return ::GetVisitingHero(this); }

i32 Castle::VisionRadius() const { return 3 * type_->sizeClass + 5; }

void Castle::SetOwner(i32 owner) {
    if (owner == owner_) return;
    const i32 old = owner_;
    // Set before the buildings are notified, so a building that asks the castle for its owner gets
    // the new one.
    owner_ = owner;
    World& world = GetWorld();
    if (old != -1)
        if (Player* p = world.FindPlayer(old)) p->Bonus()[Stat::Income] -= kBaseIncome;
    if (owner != -1)
        if (Player* p = world.FindPlayer(owner)) p->Bonus()[Stat::Income] += kBaseIncome;
    buildings_.NotifyOwnerChange(owner, old);
}

void Castle::OnNewDay() {
    canBuildToday_ = 1;
    buildings_.NotifyNewDay();
    buildings_.UpdateAvailability(true);
}

void Castle::OnNewWeek(const WeekEvent& event) {
    buildings_.NotifyNewWeek(event);
    if (owner_ == -1) GrowNeutralGarrison();
}

// Draws once for each of the faction's three lowest tiers and adds a week's growth of that
// creature when the draw is 0. Faction 2 and tier 1 give creature 6 * 2 + 1 = 13. The garrison can
// stay empty when no draw hits.
void Castle::GrowNeutralGarrison() {
    RandomSeed& rng = GetWorld().Seed();
    for (int tier = 0; tier < 3; ++tier) {
        if (rng.Random(3) != 0) continue;
        const int creature = 6 * type_->faction + tier;
        if (IsCreatureType(creature)) garrison_.Add(creature, kCreatureInfo[creature].growth);
    }
}

void Castle::UpdateBuildAvailability() { buildings_.UpdateAvailability(canBuildToday_ != 0); }

bool Castle::Build(Building* building) {
    // Buildable stands for an owner, met prerequisites and enough resources as of the last update.
    // A null from BuildAt for a bad index also ends here.
    if (!building || building->GetCastle() != this || building->State() != BuildingState::Buildable) return false;
    if (Player* owner = OwnerPlayer()) {
        const Resources cost = building->Cost();
        for (int r = 0; r < Resources::kCount; ++r) owner->AddResource(r, -static_cast<i64>(cost[r]));
    }
    building->Complete();
    // Cleared before the update, which then turns the remaining unbuilt buildings Unavailable
    // until the next day.
    canBuildToday_ = 0;
    UpdateBuildAvailability();
    return true;
}

bool Castle::BuildAt(u32 index) { return Build(buildings_.At(index)); }

i32 Castle::GetDefenceValue(bool skipArmy) const {
    i64 v = 0;
    if (!skipArmy) {
        v = garrison_.Power();
        // An empty garrison makes the value 0 whatever the fortifications; power 2500 with two of
        // them built gives 4500.
        if (v == 0) return 0;
    }
    for (i32 type : kFortifications) {
        const Building* b = FindBuilding(type);
        if (b && b->IsBuilt()) v += kFortificationValue;
    }
    return SaturateToInt32(v);
}

Tavern* Castle::GetTavern(bool onlyBuilt) const {
    Tavern* tavern = ObjectAs<Tavern>(FindBuilding(kTavernType));
    if (!tavern || (onlyBuilt && !tavern->IsBuilt())) return nullptr;
    return tavern;
}

void Castle::OnHeroEnter(Hero* hero) { buildings_.NotifyHeroEnter(hero); }

void Castle::ShowOnMap() { GetWorld().Core().CentreOnPoint(Point(x, y)); }

void Castle::PostLoad() {
    if (owner_ == -1 && garrison_.IsEmpty()) GrowNeutralGarrison();
    buildings_.CompleteLoaded();
    UpdateBuildAvailability();
    garrison_.FillRandomCounts(GetWorld().Seed());
}
