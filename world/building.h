// One building of a castle, of one of the 62 building types, built or not. A plain Building
// serves the marketplace and the fortifications, which other code only reads; the classes
// derived from it act on the game once built.
#pragma once

#include <cstdint>

#include "world/object.h"
#include "world/resources.h"

class Castle;
class Hero;
class MemoryStream;
struct WeekEvent;

struct BuildingState {
    enum : int32_t {
        Built = 0,
        Buildable = 1,     // can be built now
        TooExpensive = 2,  // everything else allows it
        Unavailable = 3,   // not today, prerequisites missing, or the castle is neutral
    };
};

class Building : public Object {
public:
    TW_TYPE_TAG(Building)

    Building(Castle* castle, int32_t type) : castle_(castle), type_(type) {}

    // The building's own data in maps and saved games. Load sets the initialised flag and
    // returns false when the data cannot be read, saying why in loadProblem when it can.
    virtual void Save(MemoryStream& out) const;
    virtual bool Load(MemoryStream& in);
    static const char* loadProblem;
    virtual void OnBuilt();
    virtual void OnNewDay();
    virtual void OnNewWeek(const WeekEvent& event);
    virtual void OnHeroEnter(Hero* hero);
    virtual void OnOwnerChange(int32_t newOwner, int32_t oldOwner);

    // Built now: state 0, OnBuilt, initialised.
    void Complete();

    int32_t State() const { return state_; }
    void SetState(int32_t state) { state_ = state; }
    bool IsBuilt() const { return state_ == BuildingState::Built; }
    int32_t Type() const { return type_; }
    Castle* GetCastle() const { return castle_; }
    bool Initialised() const { return initialised_ != 0; }
    Resources Cost() const;

protected:
    void MarkInitialised() { initialised_ = 1; }

private:
    uint8_t initialised_ = 0;
    Castle* castle_;
    int32_t state_ = BuildingState::Unavailable;
    int32_t type_;
};

class String;

// The name of a building type (language text 495 + type) and its description.
inline int BuildingNameText(int32_t type) { return 495 + type; }
String GetBuildingName(int32_t type);
String GetBuildingDescription(int32_t type);
