// One building of a castle, of one of the 62 building types, built or not. A plain Building
// serves the marketplace and the fortifications, which other code only reads; the classes
// derived from it act on the game once built.
#pragma once

#include "engine/util/types.h"
#include <string>

#include "world/object.h"
#include "world/resources.h"

class Castle;
class Hero;
class MemoryStream;
struct WeekEvent;

struct BuildingState {
    enum : i32 {
        Built = 0,
        Buildable = 1,     // can be built now
        TooExpensive = 2,  // everything else allows it
        Unavailable = 3,   // not today, prerequisites missing, or the castle is neutral
    };
};

class Building : public Object {
public:
    TW_TYPE_TAG(Building)

    Building(Castle* castle, i32 type) : castle_(castle), type_(type) {}

    // The building's own data in maps and saved games. Load sets the initialised flag and
    // returns false when the data cannot be read, saying why in loadProblem when it can.
    virtual void Save(MemoryStream& out) const;
    virtual bool Load(MemoryStream& in);
    std::string loadProblem;
    virtual void OnBuilt();
    virtual void OnNewDay();
    virtual void OnNewWeek(const WeekEvent& event);
    virtual void OnHeroEnter(Hero* hero);
    virtual void OnOwnerChange(i32 newOwner, i32 oldOwner);

    // Built now: state 0, OnBuilt, initialised.
    void Complete();

    i32 State() const { return state_; }
    void SetState(i32 state) { state_ = state; }
    bool IsBuilt() const { return state_ == BuildingState::Built; }
    i32 Type() const { return type_; }
    Castle* GetCastle() const { return castle_; }
    bool Initialised() const { return initialised_ != 0; }
    Resources Cost() const;

protected:
    void MarkInitialised() { initialised_ = 1; }

private:
    u8 initialised_ = 0;
    Castle* castle_;
    i32 state_ = BuildingState::Unavailable;
    i32 type_;
};

class String;

// The name of a building type (language text 495 + type) and its description.
inline int BuildingNameText(i32 type) { return 495 + type; }
inline int BuildingDescriptionText(i32 type) { return 519 + type; }
String GetBuildingName(i32 type);
String GetBuildingDescription(i32 type);
