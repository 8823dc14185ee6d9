#include "world/hero_pool.h"

#include "engine/platform/sys/debug.h"
#include "world/castle_type.h"
#include "world/hero.h"
#include "world/hero_template.h"
#include "world/random_seed.h"

namespace {
void Trace(const char16_t* format, const Hero* hero) {
    const String line = String::Format(format, hero->GetName());
    sys::DebugOutput(line.Chars());
}
}  // namespace

HeroPool::~HeroPool() {
    ClearHeroes();
    ClearTemplates();
}

void HeroPool::AddTemplate(HeroTemplate* heroTemplate) {
    if (!templates_.Append(heroTemplate)) delete heroTemplate;
}

void HeroPool::ClearTemplates() {
    for (HeroTemplate* t : templates_) delete t;
    templates_.Clear();
}

void HeroPool::BuildHeroes() {
    for (HeroTemplate* t : templates_) {
        Hero* hero = new Hero(t);
        if (!heroes_.Append(hero)) delete hero;
    }
}

void HeroPool::ClearHeroes() {
    while (!heroes_.IsEmpty()) {
        Hero* hero = heroes_.Last();
        heroes_.Truncate(heroes_.Count() - 1);
        delete hero;
    }
    heroes_.Clear();
}

void HeroPool::Put(Hero* hero) {
    if (!hero) return;
    if (!heroes_.Append(hero)) {
        delete hero;  // the pool owns it either way
        return;
    }
    Trace(u"- Put %s\n", hero);
}

Hero* HeroPool::Take(uint16_t heroType) {
    for (u32 i = 0; i < heroes_.Count(); ++i) {
        Hero* hero = heroes_[i];
        if (hero->Template()->index != heroType) continue;
        heroes_.RemoveAt(i);
        Trace(u"+ Get %s\n", hero);
        return hero;
    }
    return nullptr;
}

uint16_t HeroPool::PickRandom(uint32_t classMask, RandomSeed& rng) const {
    Array<uint16_t> types;
    for (const Hero* hero : heroes_) {
        const int heroClass = hero->GetClass();
        if (heroClass >= 0 && heroClass < 32 && (classMask >> heroClass & 1)) types.Append(hero->Template()->index);
    }
    if (types.IsEmpty()) return kNoHeroType;
    return types[static_cast<u32>(rng.Random(static_cast<int>(types.Count())))];
}

void CastleNamePools::Reset() {
    for (int f = 0; f < kFactions; ++f) {
        pools_[f].Clear();
        for (int j = 0; j < kNamesPerFaction; ++j)
            pools_[f].Append(static_cast<uint16_t>(kFirstNameText + kNamesPerFaction * f + j));
    }
}

uint16_t CastleNamePools::Take(int faction, RandomSeed& rng) {
    const uint16_t typeName = static_cast<uint16_t>(CastleType::kFirstNameText + faction);
    if (faction < 0 || faction >= kFactions) return typeName;
    Array<uint16_t>& pool = pools_[faction];
    if (pool.IsEmpty()) return typeName;
    const u32 d = static_cast<u32>(rng.Random(static_cast<int>(pool.Count())));
    const uint16_t name = pool[d];
    pool.RemoveAt(d);
    return name;
}

u32 CastleNamePools::Remaining(int faction) const {
    return faction >= 0 && faction < kFactions ? pools_[faction].Count() : 0;
}
