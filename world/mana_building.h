// The mana building (type 41): every day each hero of the castle's owner who is short of
// spell points regains one.
#pragma once

#include "world/building.h"

class ManaBuilding : public Building {
public:
    TW_TYPE_TAG(ManaBuilding)

    ManaBuilding(Castle* castle, i32 type) : Building(castle, type) {}

    void OnNewDay() override;
};
