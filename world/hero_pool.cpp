/*
 * Keeps the heroes that are off the map and draws hero types and castle names at random. Put hands
 * a hero's ownership to the pool, and Take hands it to the caller. PickRandom only names a type,
 * so a caller who wants the hero must still call Take with it. BuildHeroPool makes the heroes from
 * the templates, which must be loaded by then.
 */
#include "world/hero_pool.h"

#include "engine/platform/sys/debug.h"
#include "world/castle_type.h"
#include "world/game_database.h"
#include "world/hero.h"
#include "world/random_seed.h"

namespace {
void Trace(const char16_t* format, const Hero* hero) {
    if (!sys::DebugListening()) return;  // a game load takes and puts every hero
    const String line = String::Format(format, hero->GetName());
    sys::DebugOutput(line.Chars());
}
}  // namespace

HeroPool::~HeroPool() {
    // Heroes go first, since they were built from the templates and refer to them.
    DeleteHeroes();
    DeleteTemplates();
}

void HeroPool::DeleteTemplates() {
    for (HeroTemplate* t : templates) delete t;
    templates.Clear();
}

void HeroPool::BuildHeroes() {
    for (HeroTemplate* t : templates) {
        Hero* hero = new Hero(*world_, t);
        if (!heroes.Append(hero)) delete hero;
    }
}

void HeroPool::DeleteHeroes() {
    while (!heroes.IsEmpty()) {
        Hero* hero = heroes.Last();
        // The hero leaves the list before he is deleted, so the list never holds a dead pointer.
        heroes.Truncate(heroes.Count() - 1);
        delete hero;
    }
    heroes.Clear();
}

void HeroPool::Put(Hero* hero) {
    if (!hero) return;
    if (!heroes.Append(hero)) {
        delete hero;  // the pool owns it either way
        return;
    }
    Trace(u"- Put %s\n", hero);
}

Hero* HeroPool::Take(u16 hero_type) {
    for (u32 i = 0; i < heroes.Count(); ++i) {
        Hero* hero = heroes[i];
        if (hero->Template()->index != hero_type) continue;
        heroes.RemoveAt(i);
        Trace(u"+ Get %s\n", hero);
        return hero;
    }
    return nullptr;
}

u16 HeroPool::PickRandom(u32 class_mask, RandomSeed& rng) const {
    Array<u16> types;
    for (const Hero* hero : heroes) {
        const int heroClass = hero->GetClass();
        // The range test keeps the shift within 32 bits. Class 3 matches mask 8, as 8 >> 3 is 1.
        // Each matching hero adds an entry, so a type present twice is twice as likely.
        if (heroClass >= 0 && heroClass < 32 && (class_mask >> heroClass & 1)) types.Append(hero->Template()->index);
    }
    if (types.IsEmpty()) return kNoHeroType;
    return types[static_cast<u32>(rng.Random(static_cast<int>(types.Count())))];
}

// The game database's operations on the pool and the castle names.

void GameDatabase::BuildHeroPool() {
    heroPool.BuildHeroes();
    ResetCastleNames();
}

void GameDatabase::ClearHeroPool() { heroPool.DeleteHeroes(); }

u16 GameDatabase::TakeCastleName(int faction, RandomSeed& rng) {
    // An empty pool (more unnamed castles of a faction than names) gives the castle type's
    // own name, without a draw.
    const u16 type_name = static_cast<u16>(486 + faction);
    // A faction outside the range must not index castleNames.
    if (faction < 0 || faction >= kFactionCount) return type_name;
    Array<u16>& pool = castleNames[faction];
    if (pool.IsEmpty()) return type_name;
    const u32 d = static_cast<u32>(rng.Random(static_cast<int>(pool.Count())));
    const u16 name = pool[d];
    // A drawn name leaves the pool, so it is not given out again until the names are reset.
    pool.RemoveAt(d);
    return name;
}
