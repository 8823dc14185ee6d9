// Every hero of a game exists from the game's start; the pool owns those not on the map.
// It also owns the hero templates, read from objects.dat, by hero type number. Taverns offer
// heroes taken from it, the loader takes the heroes it places, and a hero that leaves the
// map comes back to it.
#pragma once

#include "engine/util/types.h"

#include "engine/util/array.h"
#include "world/hero_template.h"

class Hero;
class RandomSeed;
class World;

class HeroPool {
public:
    static constexpr u16 kNoHeroType = 0xFFFF;

    HeroPool() = default;
    ~HeroPool();
    HeroPool(const HeroPool&) = delete;
    HeroPool& operator=(const HeroPool&) = delete;

    void AddTemplate(HeroTemplate* hero_template) { templates.Append(hero_template); }
    u32 TemplateCount() const { return templates.Count(); }
    const HeroTemplate* TemplateAt(u32 type) const { return type < templates.Count() ? templates[type] : nullptr; }

    // Deletes every template.
    void DeleteTemplates();
    // The world whose heroes the pool makes: its game's.
    void SetWorld(World* world) { world_ = world; }
    // One new hero of the pool's world per template, in template order, behind the heroes
    // already there.
    void BuildHeroes();
    // Deletes every pool hero, the last first.
    void DeleteHeroes();

    // Appends the hero behind the others ("- Put" trace line).
    void Put(Hero* hero);
    // Takes the first pool hero of that type out of the pool ("+ Get" trace line); null
    // when there is none.
    Hero* Take(u16 hero_type);
    // A hero type drawn among the pool heroes whose class bit is set in the mask; the hero
    // stays in the pool. kNoHeroType when none matches (nothing is drawn then).
    u16 PickRandom(u32 class_mask, RandomSeed& rng) const;

    Array<HeroTemplate*> templates;  // owned; position = hero type number
    Array<Hero*> heroes;             // owned; the heroes not on the map, in the order they came

private:
    World* world_ = nullptr;
};

// Class mask of the heroes a faction's taverns offer.
inline u32 FactionClassMask(int faction) { return faction >= 0 && faction < 32 ? 1u << faction : 0; }
