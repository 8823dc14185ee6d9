#include "world/dwelling_building.h"

#include "engine/platform/memory_stream.h"
#include "world/army.h"
#include "world/creature_info.h"
#include "world/week_event.h"

DwellingBuilding::DwellingBuilding(Castle* castle, int32_t type) : Building(castle, type), creature_(type) {
    stock = GetWeeklyGrowth();
}

int32_t DwellingBuilding::GetWeeklyGrowth() const {
    return IsCreatureType(creature_) ? kCreatureInfo[creature_].growth : 0;
}

void DwellingBuilding::Save(MemoryStream& out) const { out.WriteU32(static_cast<uint32_t>(stock)); }

bool DwellingBuilding::Load(MemoryStream& in) {
    MarkInitialised();
    uint32_t value = 0;
    // A stock is a count of creatures: never negative, and growth stops at the largest count.
    if (!in.ReadU32(&value)) return false;
    if (value > 0x7FFFFFFFu) {
        loadProblem = "a dwelling's stock is negative";
        return false;
    }
    stock = static_cast<int32_t>(value);
    return true;
}

void DwellingBuilding::OnBuilt() { stock = GetWeeklyGrowth(); }

void DwellingBuilding::OnNewWeek(const WeekEvent& event) {
    const int64_t growth = GetWeeklyGrowth();
    const bool featured = event.creature == creature_;
    int64_t next = stock;
    switch (event.kind) {
    case WeekKind::Ordinary:
        next += growth;
        break;
    case WeekKind::DwellingsLose:
        next /= 2;
        break;
    case WeekKind::CreatureWeek:
        next += growth;
        if (featured) next += 5;
        break;
    case WeekKind::CreatureMonth:
        next += growth;
        if (featured) next *= 2;
        break;
    default:
        break;
    }
    stock = SaturateToInt32(next);
}
