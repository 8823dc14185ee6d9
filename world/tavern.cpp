/*
 * Keeps one hero on offer in a castle's tavern and hands him over when he is hired. An offered
 * hero is taken out of the database's shared pool and goes back when another offer replaces him,
 * so pool and tavern do not hold him at once. Building the tavern and each new week redraw offer
 * and rumour through DrawOffer, while Load brings back the saved hero. CanHire makes the checks
 * HireHero relies on; HireHero then charges the owner and puts the hero on the castle's cell.
 */
#include "world/tavern.h"

#include <cstdio>
#include <utility>

#include "engine/platform/memory_stream.h"
#include "world/castle.h"
#include "world/castle_type.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/hero_pool.h"
#include "world/hero_template.h"
#include "world/player.h"
#include "world/random_seed.h"
#include "world/world.h"

namespace {
// What a tavern draws from and hires out of: its castle's world and game database.
RandomSeed& Rng(const Tavern& tavern) { return tavern.GetCastle()->GetWorld().Seed(); }
GameDatabase& Database(const Tavern& tavern) { return tavern.GetCastle()->GetWorld().Core().Database(); }
HeroPool& Pool(const Tavern& tavern) { return Database(tavern).heroPool; }
}  // namespace

Tavern::~Tavern() { delete hero_; }

void Tavern::Save(MemoryStream& out) const {
    // A hero's record begins with his type, which Load reads first; 0xFFFF in that place means no
    // offer.
    if (hero_)
        hero_->Save(out);
    else
        out.WriteU16(0xFFFF);
}

bool Tavern::Load(MemoryStream& in) {
    MarkInitialised();
    u16 type = 0xFFFF;
    if (!in.ReadU16(&type)) return false;
    bool ok = true;
    if (type != 0xFFFF) {
        // A record that names what does not exist, or a hired hero or one on a cell (he would
        // go back to the pool with it), is refused.
        const u32 at = in.Position();
        i32 owner = -1;
        Point cell;
        std::string why = Hero::CheckRecord(Database(*this), in, &owner, &cell);
        if (!why.empty()) {
            loadProblem = std::move(why);
            return false;
        }
        if (owner != -1) {
            loadProblem = "the tavern's hero has an owner";
            return false;
        }
        if (cell.x != MapObject::kNoCell || cell.y != MapObject::kNoCell) {
            char problem[64];
            std::snprintf(problem, sizeof problem, "the tavern's hero at (%d, %d), not off the map", cell.x, cell.y);
            loadProblem = problem;
            return false;
        }
        // The check read on from here, so the stream is set back before Load or SkipRecord goes
        // through the same bytes.
        in.SetPosition(at);
        if (Hero* hero = Pool(*this).Take(type)) {
            hero->Load(in, false);
            SetHero(hero);
        } else {
            ok = Hero::SkipRecord(in);
            SetHero(nullptr);
        }
    }
    // The rumour is not saved: loading draws another and advances the world's seed.
    rumour_ = Rng(*this).Random(kRumours);
    return ok;
}

void Tavern::DrawOffer() {
    SetHero(nullptr);
    rumour_ = Rng(*this).Random(kRumours);
}

void Tavern::OnBuilt() { DrawOffer(); }

void Tavern::OnNewWeek(const WeekEvent&) { DrawOffer(); }

void Tavern::SetHero(Hero* hero) {
    // The old hero returns before the draw, so he can be drawn again.
    if (hero_) {
        Pool(*this).Put(hero_);
        hero_ = nullptr;
    }
    if (hero) {
        hero_ = hero;
        return;
    }
    // With no pool hero of the faction's classes left, the tavern stays without an offer.
    const u16 type = Pool(*this).PickRandom(FactionClassMask(GetCastle()->Type()->faction), Rng(*this));
    if (type != HeroPool::kNoHeroType) hero_ = Pool(*this).Take(type);
}

bool Tavern::CanHire() const {
    if (!hero_) return false;
    if (GetCastle()->GetVisitingHero()) return false;
    Player* owner = GetCastle()->OwnerPlayer();
    if (!owner) return false;
    if (owner->GetResources().TimesAffordable(hero_->Template()->hireCost) <= 0) return false;
    return owner->Heroes().Count() < static_cast<u32>(kMaxHeroes);
}

Hero* Tavern::HireHero() {
    Hero* hero = hero_;
    Player* owner = GetCastle()->OwnerPlayer();
    if (!hero || !owner) return nullptr;
    // The tavern lets go of him first, so that its destructor and SetHero no longer reach a hero
    // who is the owner's.
    hero_ = nullptr;
    const Resources& cost = hero->Template()->hireCost;
    for (int r = 0; r < Resources::kCount; ++r) owner->AddResource(r, -static_cast<i64>(cost[r]));
    Castle* castle = GetCastle();
    const u8 facing = castle->Type()->orientation == 0 ? 1 : 7;
    castle->GetWorld().PlaceHero(hero, owner, Point(castle->x, castle->y), facing);
    // Comes after PlaceHero, when the hero is already on the cell with the castle beneath him.
    castle->OnHeroEnter(hero);
    return hero;
}
