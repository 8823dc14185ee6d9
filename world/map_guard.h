// A stack of creatures of one type standing on one cell of the map. A hero that walks into it
// meets it: by the armies' strength, the guard's disposition and the hero's Persuasion it
// fights, offers to flee or offers to join. It grows every week unless its count is fixed.
#pragma once

#include "engine/util/types.h"

#include "engine/util/point.h"
#include "engine/util/string.h"
#include "world/army.h"
#include "world/map_object.h"

class Hero;
class Object;
class RandomSeed;
struct WeekEvent;

class MapGuard : public MapObject {
public:
    TW_TYPE_TAG(MapGuard)

    enum Disposition : i32 { Joins = 0, MayJoin = 1, Hostile = 2 };

    // A count of 0 draws trunc((150 + random % 50) / sqrt(power)) creatures.
    MapGuard(World& world, Point cell, i32 creature, i32 count, i32 joinRoll, i32 disposition, u8 fixedCount);

    enum Reaction : int { Flee = 0, Fight = 1, FleeOrJoin = 2, Join = 3 };

    // How the guard meets the hero's army; the strengths are compared as 64-bit products.
    int GetReaction(const Hero* hero) const;
    // The rule itself: the guard's own power (count x creature power) against the army's.
    static int ReactionFor(i32 disposition, i32 joinRoll, i64 guardPower, i64 armyPower, i32 persuasion);
    // The count of a guard placed with count 0: trunc((150 + random % 50) / sqrt(power)).
    static i32 RandomCount(RandomSeed& rng, i32 power);
    // 1 when the guard is gone from the hero's way (joined or let go), 0 when a battle was
    // started. The hero's player answers whether the creatures join and whether they go.
    int Encounter(Hero* hero, Object* cellObject);
    virtual void OnNewWeek(const WeekEvent& event);

    i32 joinRoll;
    CreatureStack stack;
    String message;
    i32 avatar;
    i32 disposition;
    u8 fixedCount;
};
