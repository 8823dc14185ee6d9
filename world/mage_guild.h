// A mage guild level (types 36 to 40): it offers spells drawn when it is built, teaches them
// to every hero who enters the castle and refills his spell points each day he stays.
#pragma once

#include <cstdint>

#include "engine/util/array.h"
#include "world/building.h"

class MageGuild : public Building {
public:
    TW_TYPE_TAG(MageGuild)

    MageGuild(Castle* castle, int32_t type) : Building(castle, type), level_(static_cast<uint8_t>(type - 36)) {}

    void Save(MemoryStream& out) const override;
    bool Load(MemoryStream& in) override;
    void OnBuilt() override;
    void OnNewDay() override;
    void OnHeroEnter(Hero* hero) override;

    // Appends the spells of the faction and level, thinned at random to the guild's count.
    void DrawSpells();

    const Array<uint16_t>& OfferedSpells() const { return offered_; }
    const Array<uint16_t>& TaughtHeroes() const { return taught_; }
    int Level() const { return level_; }

private:
    Array<uint16_t> taught_;  // hero template indexes
    Array<uint16_t> offered_;
    uint8_t level_;
};
