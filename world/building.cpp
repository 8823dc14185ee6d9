/*
 * Supplies the default behaviour of a building, with event hooks that do nothing, and looks up
 * costs, names and descriptions by building type.
 */
#include "world/building.h"

#include "engine/util/string.h"
#include "world/building_tables.h"
#include "world/creature_info.h"
#include "world/game_core.h"

namespace {
constexpr int kDwellingDescriptionText = 554;
}  // namespace

void Building::Save(MemoryStream&) const {}

// Reads nothing, to match Save. An override has to call MarkInitialised itself, since the flag is
// private.
bool Building::Load(MemoryStream&) {
    MarkInitialised();
    return true;
}

void Building::OnBuilt() {}
void Building::OnNewDay() {}
void Building::OnNewWeek(const WeekEvent&) {}
void Building::OnHeroEnter(Hero*) {}
void Building::OnOwnerChange(i32, i32) {}

void Building::Complete() {
    // The state is set first so that OnBuilt already sees IsBuilt() true; on a first completion
    // Initialised() is still false inside the hook.
    state_ = BuildingState::Built;
    OnBuilt();
    initialised_ = 1;
}

Resources Building::Cost() const {
    Resources cost;
    if (type_ >= 0 && type_ < kBuildingTypeCount)
        for (int r = 0; r < Resources::kCount; ++r) cost[r] = BuildingCosts[type_][r];
    return cost;
}

String GetBuildingName(i32 type) { return GameText(BuildingNameText(type)); }

String GetBuildingDescription(i32 type) {
    if (type >= kFirstDwelling && type <= kLastDwelling)
        // A dwelling's type is its creature's.
        return String::Format(GameText(kDwellingDescriptionText), GetBuildingName(type),
                              GameText(CreatureNameText(type)));
    return GameText(BuildingDescriptionText(type));
}
