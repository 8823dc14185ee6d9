// A mage guild level (types 36 to 40): it offers spells drawn when it is built, teaches them
// to every hero who enters the castle and refills his spell points each day he stays.
#pragma once

#include "engine/util/types.h"

#include "engine/util/array.h"
#include "world/building.h"

class MageGuild : public Building {
public:
    TW_TYPE_TAG(MageGuild)

    MageGuild(Castle* castle, i32 type) : Building(castle, type), level_(static_cast<u8>(type - 36)) {}

    void Save(MemoryStream& out) const override;
    bool Load(MemoryStream& in) override;
    void OnBuilt() override;
    void OnNewDay() override;
    void OnHeroEnter(Hero* hero) override;

    // Appends the spells of the faction and level, thinned at random to the guild's count.
    void DrawSpells();

    const Array<u16>& OfferedSpells() const { return offered_; }
    const Array<u16>& TaughtHeroes() const { return taught_; }
    int Level() const { return level_; }

private:
    Array<u16> taught_;  // hero template indexes
    Array<u16> offered_;
    u8 level_;
};
