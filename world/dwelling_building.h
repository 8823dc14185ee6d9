// A creature dwelling (types 0 to 35): its stock of creatures to recruit grows every week.
#pragma once

#include "world/building.h"

class DwellingBuilding : public Building {
public:
    TW_TYPE_TAG(DwellingBuilding)

    DwellingBuilding(Castle* castle, int32_t type);

    void Save(MemoryStream& out) const override;
    bool Load(MemoryStream& in) override;
    void OnBuilt() override;
    void OnNewWeek(const WeekEvent& event) override;

    int32_t GetWeeklyGrowth() const;
    int32_t Creature() const { return creature_; }

    int32_t stock = 0;  // creatures available for recruiting

private:
    int32_t creature_;
};
