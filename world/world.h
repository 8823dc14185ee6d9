// The whole state of the adventure map: the tile grid, the players in turn order, every
// object on the map with the grid that tells which object stands on each cell, the terrain
// costs, the calendar and week event, the random generator and the map's name.
// The World owns every player and the objects of its own lists; a player owns the heroes,
// castles and constructions of its lists.
#pragma once

#include "engine/util/types.h"
#include <vector>

#include "engine/util/array.h"
#include "engine/util/fixed.h"
#include "engine/util/grid.h"
#include "engine/util/point.h"
#include "engine/util/string.h"
#include "world/map_grid.h"
#include "world/object_list.h"
#include "world/path_finder.h"
#include "world/random_seed.h"
#include "world/week_event.h"

class Castle;
class Construction;
class GameCore;
class MapHeader;
class MemoryStream;
class Stream;
class Hero;
class MapGuard;
class MapItem;
class MapObject;
class ObjectTemplate;
class OwnCnst;
class Player;
class VisCnst;

// How a world files itself; the plain forms give what the fast ones give, which the tests
// compare.
struct WorldForms {
    // Save and Load cell by cell through the typed readers and writers instead of whole grids
    // at once, sight recomputed as each object is loaded (tests compare the bytes and the
    // worlds they give).
    bool referenceFiles = false;
};

class World : public MapGrid {
public:
    // The world of that game: it tells the core what happens and asks it for the database
    // and the players' choices.
    explicit World(GameCore& core);
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Frees the grids and deletes every object and player.
    void Clear();
    // Frees only the tile cells (a finished game; the rest goes with the next load).
    void FreeTiles() { Free(); }
    // Clear, then grids of width x height: tiles 0, no objects, costs unset.
    bool ResizeMap(i32 width, i32 height);

    WorldForms forms;

    GameCore& Core() const { return core_; }

    // Players.
    Player* CreatePlayer(i32 colourId, i32 flagPicture, int kind);
    Player* FindPlayer(i32 colourId) const;
    const TypedObjectList<Player, Player>& Players() const { return players_; }
    Player* CurrentPlayer() const { return currentPlayer_; }
    Player* LocalPlayer() const { return localPlayer_; }
    void SetCurrentPlayer(Player* player) { currentPlayer_ = player; }
    void SetLocalPlayer(Player* player) { localPlayer_ = player; }

    // Objects.
    void AddVisCnst(VisCnst* object);
    void AddOwnCnst(OwnCnst* object);
    // Takes a neutral construction out of the neutral list (it is being captured).
    void UnlinkNeutralOwnCnst(OwnCnst* object);
    void AddCastle(Castle* castle);
    void AddMapItem(MapItem* item);
    void AddMapGuard(MapGuard* guard);
    void RemoveMapGuard(MapGuard* guard);
    void RemoveMapItem(MapItem* item);
    // Drops an object that is being deleted from every player's known set.
    void ForgetObject(const MapObject* object);

    // Heroes.
    void PutHeroOnCell(Hero* hero, Point cell);
    void MoveHero(Point from, Point to);
    Hero* PlaceHero(Hero* hero, Player* owner, Point cell, u8 facing);
    void RemoveHero(Hero* hero, bool restock);

    // Cells.
    MapObject* ObjectAt(Point cell) const;
    // The object on the cell for the caller to describe, or null after writing the cell's
    // name into the text.
    MapObject* DescribeCell(Point cell, String& text) const;
    // The language text DescribeCell writes for a cell without an object.
    int CellNameText(Point cell) const;

    // Turns.
    void BeginGame();
    void Tick(Fixed elapsed);
    // Every walk whose started step the game has shown, or whose battle has ended, goes on
    // (Hero::Walk); true when one did. The game calls it each frame it shows the map, never
    // while a step is being taken (as under a dialog the step's action opened).
    bool GoOnWalks();
    Player* NextPlayer();
    void NewDay();
    void NewWeek();
    // Up to six tries per block of 16 x 16 cells; a try on a blocked, taken or off-map cell is
    // lost. The number of guards placed.
    int SpawnWanderingGuards(i32 creature);
    void EliminatePlayer(Player* player);
    // Players taken out of the game are deleted once the work that eliminated them has
    // returned (their own turn may be running).
    void DeleteEliminatedPlayers();
    void UnlinkNeutralCastle(Castle* castle);

    const TypedObjectList<VisCnst, MapObject>& VisCnsts() const { return visCnsts_; }
    const TypedObjectList<OwnCnst, MapObject>& NeutralOwnCnsts() const { return neutralOwnCnsts_; }
    const TypedObjectList<Castle, MapObject>& NeutralCastles() const { return neutralCastles_; }
    const TypedObjectList<MapItem, MapObject>& MapItems() const { return mapItems_; }
    const TypedObjectList<MapGuard, MapObject>& MapGuards() const { return mapGuards_; }

    // The last day: the calendar stops there (no new week follows, as it is not a week's first
    // day) and the loader refuses later ones. Nearly 2 740 years of play.
    static constexpr i32 kMaxDay = 999999;
    i32 Day() const { return day_; }
    void SetDay(i32 day) { day_ = day; }
    RandomSeed& Seed() { return seed_; }
    const WeekEvent& GetWeekEvent() const { return weekEvent_; }
    void SetWeekEvent(const WeekEvent& event) { weekEvent_ = event; }
    // Read only: the objects' cells are written by the placement and removal functions above,
    // which stamp the rows they write.
    const Grid<MapObject*>& ObjectGrid() const { return objectGrid_; }
    // When row y of the object cells was last written. Stamps only grow and no two writes of any
    // world share one, so what is derived from a row can be kept while its stamp is below the
    // newest one at the time it was made.
    u64 ObjectRowStamp(i32 y) const {
        return y >= 0 && static_cast<size_t>(y) < objectRowStamps_.size() ? objectRowStamps_[static_cast<size_t>(y)]
                                                                          : NewestObjectStamp();
    }
    static u64 NewestObjectStamp();
    // The cells of row y that hold an object, a bit each (bit x % 64 of word x / 64); null for a
    // row off the map. Most cells hold none: a scan for objects reads these, not the grid.
    const u64* ObjectRowBits(i32 y) const {
        if (objectBitsStale_) RebuildObjectBits();
        if (y < 0 || y >= objectGrid_.Height()) return nullptr;
        return objectBits_.data() + static_cast<size_t>(y) * static_cast<size_t>(objectBitsPerRow_);
    }
    // Calls f(x) for each cell from x0 to x1 of row y (within the map) that holds an object, in
    // order.
    template <typename F>
    void ForEachObjectCell(i32 y, i32 x0, i32 x1, F&& f) const {
        const u64* bits = ObjectRowBits(y);
        if (!bits || x0 > x1) return;
        for (i32 i = x0 >> 6, last = x1 >> 6; i <= last; ++i) {
            u64 word = bits[i];
            if (i == x0 >> 6) word &= ~u64{0} << (x0 & 63);
            if (i == last && (x1 & 63) != 63) word &= (u64{1} << ((x1 & 63) + 1)) - 1;
            for (; word; word &= word - 1) f(i * 64 + __builtin_ctzll(word));
        }
    }
    // Read only: the ground is written by the three writers below, each of which renews the
    // terrain version.
    const Grid<i8>& TerrainCosts() const { return terrainCosts_; }
    // The cost of one cell; a cell off the map is left alone.
    void SetTerrainCost(i32 x, i32 y, i8 cost);
    // Every cell, row by row from width x height costs.
    void SetTerrainCosts(const i8* costs);
    void FillTerrainCosts(i8 cost);
    // New at every write of the ground; no two grounds of any world share one, so what is
    // derived from the ground can be kept under it.
    u64 TerrainVersion() const { return terrainVersion_; }
    // The least ground cost of 0 or more, 127 when every cell is blocked.
    i32 LeastTerrainCost() const;
    String& Name() { return name_; }
    String& Description() { return description_; }
    i32 MapSizeIndex() const { return mapSizeIndex_; }
    void SetMapSizeIndex(i32 index) { mapSizeIndex_ = index; }

    // The map and saved-game file. Save writes the whole game into an open stream; 0 when a
    // write failed. Load reads everything after the header (the stream stands just after
    // it) with the caller's header; 0 when the file would leave the game inconsistent, with
    // the reason in LoadError and the world left empty.
    int Save(Stream& stream);
    int Load(const MapHeader& header, Stream& stream);
    const char* LoadError() const { return loadError_; }
    // Magic, header and body of a file, for the tools and tests; the header is filled in
    // from the file (a saved game, not a new game).
    int LoadFile(const String& path, MapHeader& header);
    // Saves into a file through the atomic save.
    int SaveFile(const String& path);
    // A 64-bit hash of everything the file stores, for comparing game states.
    u64 Hash();
    // Every player's fog and known objects recomputed from its heroes, castles and
    // constructions.
    void RecomputeAllVisibility();
    // A hero may be put on a cell holding nothing or a construction's entry cell.
    bool CanPutHeroOn(Point cell) const;

    // Stamps a construction into every cell of its footprint.
    void StampFootprint(Construction* object, const ObjectTemplate* footprint);

private:
    void SetCell(i32 x, i32 y, MapObject* object);

    GameCore& core_;
    // Every player's routes are searched on a grid of the map's size.
    PathFinderCaches routeCaches_;
    TypedObjectList<Player, Player> players_;
    TypedObjectList<VisCnst, MapObject> visCnsts_;
    TypedObjectList<OwnCnst, MapObject> neutralOwnCnsts_;
    TypedObjectList<Castle, MapObject> neutralCastles_;
    TypedObjectList<MapItem, MapObject> mapItems_;
    TypedObjectList<MapGuard, MapObject> mapGuards_;
    i32 day_ = 1;
    Grid<MapObject*> objectGrid_;
    Grid<i8> terrainCosts_;
    static u64 NewTerrainVersion();
    void MarkObjectRow(i32 y);
    void MarkObjectRows();
    void MarkObjectCell(i32 x, i32 y);
    void RebuildObjectBits() const;
    std::vector<u64> objectRowStamps_;
    mutable std::vector<u64> objectBits_;
    mutable i32 objectBitsPerRow_ = 0;
    mutable bool objectBitsStale_ = true;
    u64 terrainVersion_ = NewTerrainVersion();
    mutable u64 leastCostVersion_ = ~u64{0};
    mutable i32 leastCost_ = 127;
    RandomSeed seed_;
    WeekEvent weekEvent_;
    Player* currentPlayer_ = nullptr;
    Player* localPlayer_ = nullptr;
    String name_;
    String description_;
    i32 mapSizeIndex_ = 0;
    char loadError_[160] = "";
    Array<Player*> eliminated_;
};
