// A creature dwelling (types 0 to 35): its stock of creatures to recruit grows every week.
#pragma once

#include "world/building.h"

class DwellingBuilding : public Building {
public:
    TW_TYPE_TAG(DwellingBuilding)

    DwellingBuilding(Castle* castle, i32 type);

    void Save(MemoryStream& out) const override;
    bool Load(MemoryStream& in) override;
    void OnBuilt() override;
    void OnNewWeek(const WeekEvent& event) override;

    i32 GetWeeklyGrowth() const;
    i32 Creature() const { return creature_; }

    i32 stock = 0;  // creatures available for recruiting

private:
    i32 creature_;
};
