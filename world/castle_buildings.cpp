/*
 * Creates and owns a castle's buildings, works out which can be built, passes events to the built
 * ones, and saves and loads them. Create must run before Load, because a saved record names a
 * building only by its position in the list. After Load, CompleteLoaded finishes the built
 * buildings that read no data, and UpdateAvailability then settles the unbuilt ones.
 */
#include "world/castle_buildings.h"

#include "engine/platform/memory_stream.h"
#include "world/building.h"
#include "world/building_tables.h"
#include "world/castle.h"
#include "world/castle_type.h"
#include "world/dwelling_building.h"
#include "world/income_building.h"
#include "world/mage_guild.h"
#include "world/mana_building.h"
#include "world/player.h"
#include "world/tavern.h"

namespace {
constexpr u8 kSaveFormat = 2;

// Types outside the ranges tested here, such as 43 and 52 to 61, get the plain Building.
Building* MakeBuilding(Castle* castle, i32 type) {
    if (type >= kFirstDwelling && type <= kLastDwelling) return new DwellingBuilding(castle, type);
    if (type >= kMageGuild1 && type <= kMageGuild5) return new MageGuild(castle, type);
    if (type == kManaBuildingType) return new ManaBuilding(castle, type);
    if (type == kTavernType) return new Tavern(castle, type);
    if (type >= kFirstIncome && type <= kLastIncome) return new IncomeBuilding(castle, type);
    return new Building(castle, type);
}

bool InList(const Array<u16>& list, i32 type) {
    for (u16 v : list)
        if (v == type) return true;
    return false;
}
}  // namespace

CastleBuildings::~CastleBuildings() {
    for (Building* b : buildings_) delete b;
    buildings_.Clear();
}

void CastleBuildings::Create(int faction, int sizeClass) {
    // The ascending order fixes each building's position, so changing it, or which types a castle
    // has, would make saved positions point at other buildings.
    for (i32 type = 0; type < kBuildingTypeCount; ++type) {
        if (!CastleHasBuildingType(type, faction, sizeClass)) continue;
        Building* b = MakeBuilding(castle_, type);
        // The list owns only what it holds, so a building it could not take is freed at once.
        if (!buildings_.Append(b)) delete b;
    }
}

Building* CastleBuildings::Find(i32 type) const {
    for (Building* b : buildings_)
        if (b->Type() == type) return b;
    return nullptr;
}

i32 CastleBuildings::IndexOf(const Building* building) const {
    for (u32 i = 0; i < buildings_.Count(); ++i)
        if (buildings_[i] == building) return static_cast<i32>(i);
    return -1;
}

// Checks the owner and the day's build first, then prerequisites, then cost. TooExpensive
// therefore means that only resources are lacking; a building that also misses a prerequisite is
// Unavailable.
void CastleBuildings::UpdateAvailability(bool canBuildToday) {
    Player* owner = castle_->OwnerPlayer();
    for (Building* b : buildings_) {
        if (b->IsBuilt()) continue;
        // Nobody can build in a castle without an owner.
        if (!owner || !canBuildToday) {
            b->SetState(BuildingState::Unavailable);
            continue;
        }
        const i32 type = b->Type();
        if (BuildingPrerequisites[type][0] != -1 || BuildingPrerequisites[type][1] != -1) {
            Array<u16> missing;
            CollectMissingPrerequisites(b, missing);
            if (!missing.IsEmpty()) {
                b->SetState(BuildingState::Unavailable);
                continue;
            }
        }
        const i32 times = owner->GetResources().TimesAffordable(b->Cost());
        b->SetState(times > 0 ? BuildingState::Buildable : BuildingState::TooExpensive);
    }
}

// Walks the prerequisite table depth first, adding a missing type before the types it needs
// itself. If a building needs B, B needs C and neither is built, the list becomes B, C.
void CastleBuildings::CollectFrom(i32 type, Array<u16>& list) const {
    if (type < 0 || type >= kBuildingTypeCount) return;
    for (int k = 0; k < 2; ++k) {
        const i32 p = BuildingPrerequisites[type][k];
        // Skips empty slots and types already listed; a listed type had its own prerequisites
        // followed when it was added, so nothing is lost.
        if (p < 0 || p >= kBuildingTypeCount || InList(list, p)) continue;
        const Building* b = Find(p);
        // A prerequisite the castle cannot have can never be built: it stays missing.
        if (!b || !b->IsBuilt()) list.Append(static_cast<u16>(p));
        // Followed even when p is built, since something beneath it may still be missing. Built
        // types are not listed, so the table must have no cycle through them or the recursion
        // would not end.
        CollectFrom(p, list);
    }
}

void CastleBuildings::CollectMissingPrerequisites(const Building* building, Array<u16>& list) const {
    if (building) CollectFrom(building->Type(), list);
}

void CastleBuildings::NotifyNewDay() {
    for (Building* b : buildings_)
        if (b->IsBuilt()) b->OnNewDay();
}

void CastleBuildings::NotifyNewWeek(const WeekEvent& event) {
    for (Building* b : buildings_)
        if (b->IsBuilt()) b->OnNewWeek(event);
}

void CastleBuildings::NotifyHeroEnter(Hero* hero) {
    for (Building* b : buildings_)
        if (b->IsBuilt()) b->OnHeroEnter(hero);
}

void CastleBuildings::NotifyOwnerChange(i32 newOwner, i32 oldOwner) {
    for (Building* b : buildings_)
        if (b->IsBuilt()) b->OnOwnerChange(newOwner, oldOwner);
}

void CastleBuildings::CompleteLoaded() {
    // Buildings set to built by format 0 or 1 read no data of their own and are completed here; a
    // dwelling that did load its stock is marked initialised and keeps it.
    for (Building* b : buildings_)
        if (b->IsBuilt() && !b->Initialised()) b->Complete();
}

void CastleBuildings::Save(MemoryStream& out) const {
    out.WriteU8(kSaveFormat);
    // The count precedes the records, so the built buildings are counted in a pass of their own.
    u16 built = 0;
    for (const Building* b : buildings_)
        if (b->IsBuilt()) ++built;
    out.WriteU16(built);
    for (u32 i = 0; i < buildings_.Count(); ++i) {
        const Building* b = buildings_[i];
        if (!b->IsBuilt()) continue;
        out.WriteU16(static_cast<u16>(i));
        // Load reads this byte and ignores it, but it must stay to keep the records aligned.
        out.WriteU8(1);
        b->Save(out);
    }
}

bool CastleBuildings::Load(MemoryStream& in) {
    loadProblem_.clear();
    u8 format = 0;
    if (!in.ReadU8(&format)) return false;
    // Format 0 carries no list: the castle gets its tavern and its faction's first dwelling, type
    // 12 for faction 2, where it can have them.
    if (format == 0) {
        const int faction = castle_->Type()->faction;
        if (Building* tavern = Find(kTavernType)) tavern->SetState(BuildingState::Built);
        if (Building* dwelling = Find(6 * faction)) dwelling->SetState(BuildingState::Built);
        return true;
    }
    if (format != 1 && format != 2) return true;
    u16 count = 0;
    if (!in.ReadU16(&count)) return false;
    for (u16 i = 0; i < count; ++i) {
        u16 index = 0;
        u8 unused = 0;
        if (!in.ReadU16(&index) || !in.ReadU8(&unused)) return false;
        if (index >= buildings_.Count()) return false;
        Building* b = buildings_[index];
        b->SetState(BuildingState::Built);
        // Format 1 records end after the ignored byte; only format 2 has building data following,
        // which each building must read in full for the next record to start at the right place.
        if (format == 2 && !b->Load(in)) {
            loadProblem_ = b->loadProblem;
            return false;
        }
    }
    return true;
}
