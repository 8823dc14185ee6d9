/*
 * Keeps a dwelling's stock of recruits, which starts at one week's growth, changes with each
 * week's event and is the only value saved. The building type doubles as the creature type.
 */
#include "world/dwelling_building.h"

#include "engine/platform/memory_stream.h"
#include "world/army.h"
#include "world/creature_info.h"
#include "world/week_event.h"

DwellingBuilding::DwellingBuilding(Castle* castle, i32 type) : Building(castle, type), creature_(type) {
    stock = GetWeeklyGrowth();
}

i32 DwellingBuilding::GetWeeklyGrowth() const {
    return IsCreatureType(creature_) ? kCreatureInfo[creature_].growth : 0;
}

void DwellingBuilding::Save(MemoryStream& out) const { out.WriteU32(static_cast<u32>(stock)); }

bool DwellingBuilding::Load(MemoryStream& in) {
    // Marked before reading, so that CompleteLoaded does not complete the dwelling again.
    MarkInitialised();
    u32 value = 0;
    // A stock is a count of creatures: never negative, and growth stops at the largest count.
    if (!in.ReadU32(&value)) return false;
    if (value > 0x7FFFFFFFu) {
        loadProblem = "a dwelling's stock is negative";
        return false;
    }
    stock = static_cast<i32>(value);
    return true;
}

// Starts afresh at one week's growth.
void DwellingBuilding::OnBuilt() { stock = GetWeeklyGrowth(); }

void DwellingBuilding::OnNewWeek(const WeekEvent& event) {
    const i64 growth = GetWeeklyGrowth();
    const bool featured = event.creature == creature_;
    // Computed in 64 bits so that doubling a large stock cannot overflow before it is saturated.
    // With stock 30 and growth 10, an ordinary week gives 40, a losing week 15, a featured
    // creature's week 45 and its month 80.
    i64 next = stock;
    switch (event.kind) {
        case WeekKind::Ordinary: next += growth; break;
        case WeekKind::DwellingsLose: next /= 2; break;
        case WeekKind::CreatureWeek:
            next += growth;
            if (featured) next += 5;
            break;
        case WeekKind::CreatureMonth:
            next += growth;
            if (featured) next *= 2;
            break;
        default: break;
    }
    stock = SaturateCount(next);
}
