// One side of the game: its heroes, castles and captured constructions, seven resources, a
// block of bonuses for all its heroes (its daily income among them), its fog of war, the set
// of map objects it knows and the move-cost grid its heroes' routes are searched on.
// The World owns every player; a player owns the heroes, castles and constructions linked in
// its lists and deletes them when it is destroyed.
#pragma once

#include "engine/util/types.h"

#include <vector>

#include "engine/util/array.h"
#include "engine/util/fixed.h"
#include "engine/util/grid.h"
#include "engine/util/string.h"
#include "world/fog_map.h"
#include "world/map_header.h"
#include "world/object.h"
#include "world/object_list.h"
#include "world/player_choices.h"
#include "world/resources.h"
#include "world/stat_block.h"

class Castle;
class Hero;
class MapObject;
struct PathFinderCaches;
class OwnCnst;
class World;
struct CreatureStack;
struct WeekEvent;

class Player : public Object {
public:
    TW_TYPE_TAG(Player)

    // A player of the world (the world's CreatePlayer makes and lists him).
    Player(World& world, i32 colourId, i32 flagPicture, i32 mapWidth, i32 mapHeight);
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Called every frame while the player is current.
    virtual void Update(Fixed elapsed);
    virtual int GetKind() const { return PlayerKind::Human; }
    virtual void BeginTurn(bool newWeek);
    virtual void OnCastleCaptured(Castle* castle);

    // The answers the player gives when he is not the one being viewed (the computer players
    // make their own).
    virtual PlayerChoices& Choices() { return unshown_; }
    // A walking hero of a computer player was stopped because the known objects changed.
    virtual void OnObjectsDiscovered() {}

    World& GetWorld() const { return world_; }

    // Heroes.
    void AddHero(Hero* hero);
    void RemoveHero(Hero* hero);
    void SetCurrentHero(Hero* hero);
    Hero* NextHero();
    Hero* PrevHero();
    u32 CurrentHeroIndex() const;
    Hero* CurrentHero() const { return currentHero_; }
    const TypedObjectList<Hero, MapObject>& Heroes() const { return heroes_; }

    // Castles.
    void AddCastle(Castle* castle);
    void RemoveCastle(Castle* castle);
    void SetCurrentCastle(Castle* castle);
    Castle* NextCastle();
    Castle* PrevCastle();
    u32 CurrentCastleIndex() const;
    Castle* CurrentCastle() const { return currentCastle_; }
    const TypedObjectList<Castle, MapObject>& Castles() const { return castles_; }
    int CountMarketplaces() const;

    // Captured constructions. Taking one out is done by its change of owner.
    void AddOwnedObject(OwnCnst* construction);
    void UnlinkOwnedObject(OwnCnst* construction);
    const TypedObjectList<OwnCnst, MapObject>& OwnedObjects() const { return owned_; }

    bool HasHeroesOrCastles() const { return !heroes_.IsEmpty() || !castles_.IsEmpty(); }

    // Resources.
    // Held within 0..Resources::kMaxAmount, so a save always loads again.
    void AddResource(int index, i64 amount);
    Resources& GetResources() { return resources_; }
    const Resources& GetResources() const { return resources_; }

    // Turn.
    void NewDay();
    void OnNewWeek(const WeekEvent& event);

    // Sight.
    void RecomputeVisibility();
    // Recomputes the sight when a hero's circle is not the one it was last computed with: his
    // vision changed while he stood (a level-up's skill, a teacher, an artifact, a bonus).
    void RefreshSight();
    // While set, RecomputeVisibility does nothing: a world being loaded adds its heroes,
    // castles and constructions one by one and recomputes every player's sight once at the end.
    void SetVisibilityDeferred(bool deferred) { visibilityDeferred_ = deferred; }
    // The known list made again by a scan, with what appeared and disappeared since the last.
    // No scan is made while no object changed on the world's cells and none on a tile the fog
    // wrote since is known otherwise than the list says: the scan would find the same list.
    void UpdateKnownObjects();
    // Every update makes the known list by a scan, none kept (tests compare the two).
    void SetKnownByScan(bool byScan) { knownByScan_ = byScan; }
    // One of his heroes goes from a cell to another on the world's cells. His heroes are none
    // of his known objects: the move leaves the known list as current as it was.
    void MoveOwnHero(Point from, Point to);
    // The objects the fog lets the player know now, in identity order, by a scan of the world.
    void ScanKnownObjects(Array<MapObject*>& out) const;
    void ClearObjectChanges();
    // Makes the grid again where its sources changed, when it was marked changed.
    void BuildMoveCostGrid();
    // Drops an object that is being deleted from the known set and the change lists.
    void ForgetObject(const MapObject* object);
    void ForgetAllObjects();
    bool Knows(const MapObject* object) const;
    const Array<MapObject*>& KnownObjects() const { return known_; }
    const Array<MapObject*>& Appeared() const { return appeared_; }
    const Array<MapObject*>& Disappeared() const { return disappeared_; }

    StatBlock& Bonus() { return bonus_; }
    const StatBlock& Bonus() const { return bonus_; }
    i32 ColourId() const { return colourId_; }
    i32 FlagPicture() const { return flagPicture_; }
    FogMap& Fog() { return fog_; }
    const FogMap& Fog() const { return fog_; }
    Grid<i8>& MoveCostGrid() { return moveCost_; }
    const Grid<i8>& MoveCostGrid() const { return moveCost_; }
    // What the searches of the heroes' routes on the move-cost grid keep: those the player
    // shares with the other players of the world that made it.
    PathFinderCaches& RouteCaches() { return *routeCaches_; }
    void ShareRouteCaches(PathFinderCaches* caches) { routeCaches_ = caches; }
    bool Changed() const { return changed_ != 0; }
    void SetChanged() { changed_ = 1; }

    // Links of the World's player list.
    Player* next = nullptr;
    Player* prev = nullptr;

private:
    World& world_;
    UnshownChoices unshown_;
    TypedObjectList<OwnCnst, MapObject> owned_;
    Array<MapObject*> known_;  // ascending identity
    Array<MapObject*> knownScratch_;
    // The last scan in the order of the world's lists, whose sort known_ is while valid, and
    // the one being made.
    std::vector<MapObject*> scanned_, scanning_;
    bool scannedValid_ = false;
    // The world's newest object stamp when known_ was last the scan's (all ones: never), and how
    // many objects the scan's lists held then.
    u64 knownObjects_ = ~u64{0};
    u32 knownListed_ = 0;
    bool knownByScan_ = false;
    u32 CountListed() const;
    bool KnownChangedIn(const FogMap::TileBox& box) const;
    Array<MapObject*> appeared_;
    Array<MapObject*> disappeared_;
    // The sight circles of the last RecomputeVisibility, kept so that a step asks for no memory.
    Array<SightCircle> sight_;
    Grid<i8> moveCost_;
    // What the whole grid was last made from (a ground version of 0 is none), and the world's
    // newest object stamp when it was last made again where it changed.
    struct CostInputs {
        u64 terrain = 0;
        i32 pathfinding = 0;
        bool computer = false;
        bool operator==(const CostInputs& o) const {
            return terrain == o.terrain && pathfinding == o.pathfinding && computer == o.computer;
        }
    };
    CostInputs built_;
    i8 pathfindingCost_[256] = {};  // by the ground's cost as a byte
    u64 builtObjects_ = 0;
    void BuildCostSpan(i32 y, i32 x0, i32 x1);
    PathFinderCaches* routeCaches_ = nullptr;
    u8 changed_ = 1;
    bool visibilityDeferred_ = false;
    StatBlock bonus_;
    TypedObjectList<Hero, MapObject> heroes_;
    Hero* currentHero_ = nullptr;
    TypedObjectList<Castle, MapObject> castles_;
    Castle* currentCastle_ = nullptr;
    Resources resources_;
    i32 colourId_;
    FogMap fog_;
    i32 flagPicture_;
};

// The date line shown at the start of a human player's turn for day d (from 1).
String FormatDateLine(i32 day);
