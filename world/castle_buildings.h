// The buildings of one castle: one object per building type its castle type allows, in
// ascending type order. The file refers to buildings by their position in this list.
#pragma once

#include "engine/util/types.h"
#include <string>

#include "engine/util/array.h"

class Building;
class Castle;
class Hero;
class MemoryStream;
struct WeekEvent;

class CastleBuildings {
public:
    explicit CastleBuildings(Castle* castle) : castle_(castle) {}
    ~CastleBuildings();
    CastleBuildings(const CastleBuildings&) = delete;
    CastleBuildings& operator=(const CastleBuildings&) = delete;

    // Creates the building objects for the castle's faction and size class.
    void Create(int faction, int sizeClass);

    // Recomputes the state of every unbuilt building.
    void UpdateAvailability(bool canBuildToday);
    // Appends every unbuilt building type the building depends on, directly or through
    // others, each once.
    void CollectMissingPrerequisites(const Building* building, Array<u16>& list) const;

    void NotifyNewDay();
    void NotifyNewWeek(const WeekEvent& event);
    void NotifyHeroEnter(Hero* hero);
    void NotifyOwnerChange(i32 newOwner, i32 oldOwner);
    // Completes the built buildings that were not loaded with data of their own.
    void CompleteLoaded();

    void Save(MemoryStream& out) const;
    // False when the data is cut short or names a building the castle does not have (the
    // file is refused), saying why in LoadProblem when a building's data could say.
    bool Load(MemoryStream& in);
    const std::string& LoadProblem() const { return loadProblem_; }

    Building* Find(i32 type) const;
    u32 Count() const { return buildings_.Count(); }
    Building* At(u32 index) const { return index < buildings_.Count() ? buildings_[index] : nullptr; }
    i32 IndexOf(const Building* building) const;

private:
    std::string loadProblem_;
    void CollectFrom(i32 type, Array<u16>& list) const;

    Castle* castle_;
    Array<Building*> buildings_;
};
