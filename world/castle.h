// A town on the adventure map: a construction of several cells with a name, an owner (or
// none), a garrison and one building object per building type its castle type allows. It
// earns its owner 500 of resource 0 a day. The World owns every castle; a neutral one is in
// the world's neutral list, an owned one in its owner's castle list.
#pragma once

#include "engine/util/types.h"

#include "engine/util/string.h"
#include "world/army.h"
#include "world/castle_buildings.h"
#include "world/construction.h"

class Building;
class CastleType;
class Hero;
class MemoryStream;
class Player;
class Tavern;
struct WeekEvent;

class Castle : public Construction {
public:
    TW_TYPE_TAG(Castle)

    static constexpr i32 kBaseIncome = 500;
    static constexpr i32 kFortificationValue = 1000;

    // A neutral castle; an empty name takes one from the faction's name pool.
    Castle(World& world, const CastleType* type, Point cell, const String& name);
    ~Castle() override;

    // Changes the owner (colour id, -1 neutral) and moves the income.
    void SetOwner(i32 owner);
    virtual void OnNewDay();
    virtual void OnNewWeek(const WeekEvent& event);
    void GrowNeutralGarrison();
    void UpdateBuildAvailability();
    // Pays for and completes a buildable building; false (nothing done) for one that is not
    // buildable now.
    bool Build(Building* building);
    bool BuildAt(u32 index);
    i32 GetDefenceValue(bool skipArmy) const;
    Tavern* GetTavern(bool onlyBuilt) const;
    void OnHeroEnter(Hero* hero);
    void ShowOnMap();
    void PostLoad();
    Building* FindBuilding(i32 type) const { return buildings_.Find(type); }

    // The hero standing on the castle's entry cell, or null.
    Hero* GetVisitingHero() const;
    Player* OwnerPlayer() const;
    i32 VisionRadius() const;

    const CastleType* Type() const { return type_; }
    i32 Owner() const { return owner_; }
    const String& Name() const { return name_; }
    Army& Garrison() { return garrison_; }
    const Army& Garrison() const { return garrison_; }
    CastleBuildings& Buildings() { return buildings_; }
    const CastleBuildings& Buildings() const { return buildings_; }
    bool CanBuildToday() const { return canBuildToday_ != 0; }
    void SetCanBuildToday(bool can) { canBuildToday_ = can ? 1 : 0; }

private:
    Army garrison_;
    String name_;
    CastleBuildings buildings_;
    u8 canBuildToday_ = 1;
    const CastleType* type_;
    i32 owner_ = -1;
};

// The hero standing on the object's own cell, or null.
Hero* GetVisitingHero(const MapObject* object);
