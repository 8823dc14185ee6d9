// Battles of heroes of a small world: two hero templates in the pool and a 10 x 10 map.
#pragma once

#include "support/world/small_world.h"

class HeroSides : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        AddHeroTemplate(0);
        AddHeroTemplate(1);
        db().BuildHeroPool();
        MakeMap(10, 10);
    }
};
