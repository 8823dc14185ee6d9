// The whole state of the adventure map: the tile grid, the players in turn order, every
// object on the map with the grid that tells which object stands on each cell, the terrain
// costs, the calendar and week event, the random generator and the map's name.
// The World owns every player and the objects of its own lists; a player owns the heroes,
// castles and constructions of its lists.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/util/array.h"
#include "engine/util/fixed.h"
#include "engine/util/grid.h"
#include "engine/util/point.h"
#include "engine/util/string.h"
#include "world/known_candidates.h"
#include "world/map_grid.h"
#include "world/object_list.h"
#include "world/path_finder.h"
#include "world/random_seed.h"
#include "world/week_event.h"

class Castle;
class Construction;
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

// Makes the computer players; the layer that plays them installs it at start-up. Until then a
// computer slot gets a plain player.
using ComputerPlayerMaker = Player* (*)(int32_t colourId, int32_t flagPicture, int32_t mapWidth, int32_t mapHeight);
void SetComputerPlayerMaker(ComputerPlayerMaker maker);

// How a world files itself and how the players it makes keep what they derive; the plain forms
// give what the fast ones give, which the tests compare.
struct WorldForms {
    // Save and Load cell by cell through the typed readers and writers instead of whole grids
    // at once, sight recomputed as each object is loaded (tests compare the bytes and the
    // worlds they give).
    bool referenceFiles = false;
    // The players made build their move-cost grids and known objects the straightforward way.
    bool referencePlayers = false;
};

class World : public MapGrid {
public:
    World();
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Frees the grids and deletes every object and player.
    void Clear();
    // Frees only the tile cells (a finished game; the rest goes with the next load).
    void FreeTiles() { Free(); }
    // Clear, then grids of width x height: tiles 0, no objects, costs unset.
    bool ResizeMap(int32_t width, int32_t height);

    WorldForms forms;

    // Players.
    Player* CreatePlayer(int32_t colourId, int32_t flagPicture, int kind);
    Player* FindPlayer(int32_t colourId) const;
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
    Hero* PlaceHero(Hero* hero, Player* owner, Point cell, uint8_t facing);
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
    Player* NextPlayer();
    void NewDay();
    void NewWeek();
    // Up to six tries per block of 16 x 16 cells; a try on a blocked, taken or off-map cell is
    // lost. The number of guards placed.
    int SpawnWanderingGuards(int32_t creature);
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
    static constexpr int32_t kMaxDay = 999999;
    int32_t Day() const { return day_; }
    void SetDay(int32_t day) { day_ = day; }
    RandomSeed& Seed() { return seed_; }
    const WeekEvent& GetWeekEvent() const { return weekEvent_; }
    void SetWeekEvent(const WeekEvent& event) { weekEvent_ = event; }
    // Read only: the objects' cells are written by the placement and removal functions above,
    // which stamp the rows they write.
    const Grid<MapObject*>& ObjectGrid() const { return objectGrid_; }
    // When row y of the object cells was last written. Stamps only grow and no two writes of any
    // world share one, so what is derived from a row can be kept while its stamp is below the
    // newest one at the time it was made.
    uint64_t ObjectRowStamp(int32_t y) const {
        return y >= 0 && static_cast<size_t>(y) < objectRowStamps_.size() ? objectRowStamps_[static_cast<size_t>(y)]
                                                                           : NewestObjectStamp();
    }
    static uint64_t NewestObjectStamp();
    // The cells of row y that hold an object, a bit each (bit x % 64 of word x / 64); null for a
    // row off the map. Most cells hold none: a scan for objects reads these, not the grid.
    const uint64_t* ObjectRowBits(int32_t y) const {
        if (objectBitsStale_) RebuildObjectBits();
        if (y < 0 || y >= objectGrid_.Height()) return nullptr;
        return objectBits_.data() + static_cast<size_t>(y) * static_cast<size_t>(objectBitsPerRow_);
    }
    // Calls f(x) for each cell from x0 to x1 of row y (within the map) that holds an object, in
    // order.
    template <typename F>
    void ForEachObjectCell(int32_t y, int32_t x0, int32_t x1, F&& f) const {
        const uint64_t* bits = ObjectRowBits(y);
        if (!bits || x0 > x1) return;
        for (int32_t i = x0 >> 6, last = x1 >> 6; i <= last; ++i) {
            uint64_t word = bits[i];
            if (i == x0 >> 6) word &= ~uint64_t{0} << (x0 & 63);
            if (i == last && (x1 & 63) != 63) word &= (uint64_t{1} << ((x1 & 63) + 1)) - 1;
            for (; word; word &= word - 1) f(i * 64 + __builtin_ctzll(word));
        }
    }
    // Read only: the ground is written by the three writers below, each of which renews the
    // terrain version.
    const Grid<int8_t>& TerrainCosts() const { return terrainCosts_; }
    // The cost of one cell; a cell off the map is left alone.
    void SetTerrainCost(int32_t x, int32_t y, int8_t cost);
    // Every cell, row by row from width x height costs.
    void SetTerrainCosts(const int8_t* costs);
    void FillTerrainCosts(int8_t cost);
    // New at every write of the ground; no two grounds of any world share one, so what is
    // derived from the ground can be kept under it.
    uint64_t TerrainVersion() const { return terrainVersion_; }
    // The least ground cost of 0 or more, 127 when every cell is blocked.
    int32_t LeastTerrainCost() const;
    String& Name() { return name_; }
    String& Description() { return description_; }
    int32_t MapSizeIndex() const { return mapSizeIndex_; }
    void SetMapSizeIndex(int32_t index) { mapSizeIndex_ = index; }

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
    uint64_t Hash();
    // Every player's fog and known objects recomputed from its heroes, castles and
    // constructions.
    void RecomputeAllVisibility();
    // A hero may be put on a cell holding nothing or a construction's entry cell.
    bool CanPutHeroOn(Point cell) const;

    // Stamps a construction into every cell of its footprint.
    void StampFootprint(Construction* object, const ObjectTemplate* footprint);

private:
    void SetCell(int32_t x, int32_t y, MapObject* object);

    // Outlive the players, which mark the list changed as they go.
    KnownCandidates knownCandidates_;
    // Every player's routes are searched on a grid of the map's size.
    PathFinderCaches routeCaches_;
    TypedObjectList<Player, Player> players_;
    TypedObjectList<VisCnst, MapObject> visCnsts_;
    TypedObjectList<OwnCnst, MapObject> neutralOwnCnsts_;
    TypedObjectList<Castle, MapObject> neutralCastles_;
    TypedObjectList<MapItem, MapObject> mapItems_;
    TypedObjectList<MapGuard, MapObject> mapGuards_;
    int32_t day_ = 1;
    Grid<MapObject*> objectGrid_;
    Grid<int8_t> terrainCosts_;
    static uint64_t NewTerrainVersion();
    void MarkObjectRow(int32_t y);
    void MarkObjectRows();
    void MarkObjectCell(int32_t x, int32_t y);
    void RebuildObjectBits() const;
    std::vector<uint64_t> objectRowStamps_;
    mutable std::vector<uint64_t> objectBits_;
    mutable int32_t objectBitsPerRow_ = 0;
    mutable bool objectBitsStale_ = true;
    uint64_t terrainVersion_ = NewTerrainVersion();
    mutable uint64_t leastCostVersion_ = ~uint64_t{0};
    mutable int32_t leastCost_ = 127;
    RandomSeed seed_;
    WeekEvent weekEvent_;
    Player* currentPlayer_ = nullptr;
    Player* localPlayer_ = nullptr;
    String name_;
    String description_;
    int32_t mapSizeIndex_ = 0;
    char loadError_[160] = "";
    Array<Player*> eliminated_;
};
