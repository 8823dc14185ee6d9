#include "world/dwelling_building.h"

#include "engine/platform/memory_stream.h"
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
    if (!in.ReadU32(&value)) return false;
    stock = static_cast<int32_t>(value);
    return true;
}

void DwellingBuilding::OnBuilt() { stock = GetWeeklyGrowth(); }

void DwellingBuilding::OnNewWeek(const WeekEvent& event) {
    const int32_t growth = GetWeeklyGrowth();
    const bool featured = event.creature == creature_;
    switch (event.kind) {
    case WeekKind::Ordinary:
        stock += growth;
        break;
    case WeekKind::DwellingsLose:
        stock /= 2;
        break;
    case WeekKind::CreatureWeek:
        stock += growth;
        if (featured) stock += 5;
        break;
    case WeekKind::CreatureMonth:
        stock += growth;
        if (featured) stock *= 2;
        break;
    default:
        break;
    }
}
