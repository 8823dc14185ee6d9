// Every hero of a game exists from the game's start; the pool owns those not on the map.
// It also owns the hero templates, read from objects.dat, by hero type number.
#pragma once

#include <cstdint>

#include "engine/util/array.h"
#include "world/hero_template.h"

class Hero;

class HeroPool {
public:
    HeroPool() = default;
    ~HeroPool();
    HeroPool(const HeroPool&) = delete;
    HeroPool& operator=(const HeroPool&) = delete;

    void AddTemplate(HeroTemplate* hero_template) { templates.Append(hero_template); }
    uint32_t TemplateCount() const { return templates.Count(); }
    const HeroTemplate* TemplateAt(uint32_t type) const { return type < templates.Count() ? templates[type] : nullptr; }

    // Deletes every template.
    void DeleteTemplates();
    // Deletes every pool hero, the last first.
    void DeleteHeroes();

    Array<HeroTemplate*> templates;  // owned; position = hero type number
    Array<Hero*> heroes;             // owned; the heroes not on the map, in the order they came
};
