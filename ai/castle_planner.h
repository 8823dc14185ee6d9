// What a computer player does with its castles: the building each castle aims for, the
// creatures a threatened castle buys, the hero it may hire, and the helpers that buy from
// dwellings, list a castle's guild spells and pool two armies (the hero planner uses them too).
#pragma once

#include "engine/util/types.h"

#include "engine/util/array.h"
#include "world/resources.h"

class AIPlayer;
class Army;
class Building;
class Castle;
class DwellingBuilding;
class Hero;
class MageGuild;
class Player;
class Tavern;

// The order in which a build choice looks at a castle's unbuilt buildings.
enum class BuildStrategy : i32 {
    Dwellings = 0,
    Magic = 1,
    Defence = 2,
    Income = 3,
    Any = 4,
};

class CastlePlan {
public:
    CastlePlan(AIPlayer* owner, Castle* castle) : owner(owner), castle(castle) {}
    ~CastlePlan() {}

    // Picks the building to aim for by the strategy; not strict, a building that is only too
    // expensive may be picked (its cost then counts in what the player lacks).
    void ChooseBuild(BuildStrategy strategy, bool strict);
    // Recruits for a threatened castle, may hire a hero there, else builds. 1 when a hero was
    // hired (nothing is built then).
    int Spend();
    // The tavern's offered hero with its hire cost and the tavern; null when the player has
    // four heroes, a hero stands in the castle, there is no built tavern or no hero offered.
    Hero* GetHireableHero(Resources* cost, Tavern** tavern) const;

    AIPlayer* owner;
    Castle* castle;
    u32 threat = 0;
    Building* chosenBuilding = nullptr;
    BuildStrategy strategy = BuildStrategy::Dwellings;
};

// The weight of what the player lacks of one resource for its planned buildings.
i32 ResourceNeed(const AIPlayer* player, int resource);

// The built dwellings of a castle with creatures in stock, highest tier first (equal tiers in
// the castle's building order).
class DwellingList {
public:
    explicit DwellingList(Castle* castle);
    void Collect();

    Player* owner;
    Castle* castle;
    SortedArray<DwellingBuilding*> dwellings;
};

// Buys creatures into the army, highest tier first, while its power stays below the limit
// (all bits set: no limit) and money, stock and room allow.
void RecruitFromDwellings(DwellingList& list, Army& army, u32 limit);
// The power the resources could buy from the dwellings, without buying.
u32 RecruitablePower(const DwellingList& list, Resources resources);

// The built mage guilds of a castle, in building order.
class MageGuildList {
public:
    explicit MageGuildList(Castle* castle);
    void Collect();
    // Empties out, then appends the spells of each guild, guild by guild.
    void CollectSpells(Array<u16>& out) const;

    Player* owner;
    Castle* castle;
    Array<MageGuild*> guilds;
};

// Weight flags of MergeArmiesByWeight.
constexpr int kWeighPower = 1;
constexpr int kWeighSpeed = 2;

// Pools both armies: stacks of one creature merge, the seven heaviest go into the first army
// and the rest into the second.
void MergeArmiesByWeight(Army& first, Army& second, int weightFlags);

struct PrereqCount {
    u16 tally;
    u16 type;
};

// The building type with the highest tally (the first seen of equal tallies); 0xFFFF when the
// tally is empty.
u16 MostFrequentPrerequisite(const Array<PrereqCount>& tally);
