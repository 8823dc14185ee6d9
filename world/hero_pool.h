// Every hero of a game exists from its start, one per hero template. The pool owns the
// heroes that are not on the map: taverns offer heroes taken from it, the loader takes the
// heroes it places, and a hero that leaves the map comes back to it.
// The castle-name pools are the language texts from which unnamed castles take a name.
#pragma once

#include <cstdint>

#include "engine/util/array.h"

class Hero;
class HeroTemplate;
class RandomSeed;

class HeroPool {
public:
    static constexpr uint16_t kNoHeroType = 0xFFFF;

    HeroPool() = default;
    ~HeroPool();
    HeroPool(const HeroPool&) = delete;
    HeroPool& operator=(const HeroPool&) = delete;

    // Templates, owned; position = hero type number.
    void AddTemplate(HeroTemplate* heroTemplate);
    u32 TemplateCount() const { return templates_.Count(); }
    HeroTemplate* TemplateAt(u32 type) const { return type < templates_.Count() ? templates_[type] : nullptr; }
    // Deletes every template (the heroes must be gone first).
    void ClearTemplates();

    // One new hero per template, in template order.
    void BuildHeroes();
    // Deletes every pool hero, the last first.
    void ClearHeroes();

    // Appends the hero behind the others.
    void Put(Hero* hero);
    // Takes the first pool hero of that type out of the pool; null when there is none.
    Hero* Take(uint16_t heroType);
    // A hero type drawn among the pool heroes whose class bit is set in the mask; the hero
    // stays in the pool. kNoHeroType when none matches (and nothing is drawn).
    uint16_t PickRandom(uint32_t classMask, RandomSeed& rng) const;

    u32 Count() const { return heroes_.Count(); }
    Hero* At(u32 i) const { return heroes_[i]; }

private:
    Array<HeroTemplate*> templates_;
    Array<Hero*> heroes_;
};

// Six lists of language text numbers, one per faction.
class CastleNamePools {
public:
    static constexpr int kFactions = 6;
    static constexpr int kNamesPerFaction = 16;
    static constexpr int kFirstNameText = 770;

    CastleNamePools() { Reset(); }

    // Every pool full again: faction f holds 770 + 16 f + j, j = 0..15, in order.
    void Reset();
    // A name drawn from the faction's pool and taken out of it. An empty pool gives the
    // castle type's own name (486 + faction) without a draw.
    uint16_t Take(int faction, RandomSeed& rng);
    u32 Remaining(int faction) const;

private:
    Array<uint16_t> pools_[kFactions];
};

// Class mask of the heroes a faction's taverns offer.
inline uint32_t FactionClassMask(int faction) { return faction >= 0 && faction < 32 ? 1u << faction : 0; }
