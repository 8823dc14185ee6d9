/*
 * Holds the map's grids, neutral objects and players, and runs turns, days and weeks. A grid cell
 * points at one object; a hero standing on a castle or construction keeps it in objectUnder until
 * he leaves. Grid writes stamp their row and keep one bit per occupied cell, and terrain writes
 * take a new version, so that cached results can be seen to be out of date. NextPlayer goes
 * through the players and starts a new day after the last one. An eliminated player is unlinked at
 * once but deleted later, in Tick or Clear.
 */
#include "world/world.h"

#include <algorithm>
#include <cstring>

#include "world/avatar.h"
#include "world/castle.h"
#include "world/castle_type.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/own_cnst_template.h"
#include "world/player.h"
#include "world/vis_cnst.h"
#include "world/vis_cnst_template.h"
#include "world/world_stamps.h"

World::World(GameCore& core) : core_(core) {}

// The counter is shared by all worlds, so a version is not repeated when another world takes its
// place.
u64 World::NewTerrainVersion() { return ++TheWorldStamps.terrainVersion; }

u64 World::NewestObjectStamp() { return TheWorldStamps.objectStamp; }

void World::MarkObjectRow(i32 y) {
    if (y < 0) return;
    // A row past the end means that the stamps do not fit the grid, so they are all made anew.
    // That also marks the bits stale.
    if (static_cast<size_t>(y) >= objectRowStamps_.size()) return MarkObjectRows();
    objectRowStamps_[static_cast<size_t>(y)] = ++TheWorldStamps.objectStamp;
}

void World::MarkObjectRows() {
    objectRowStamps_.assign(static_cast<size_t>(std::max(0, objectGrid_.Height())), ++TheWorldStamps.objectStamp);
    objectBitsStale_ = true;
}

// After a write of the cell through the world: its row's stamp and its bit.
void World::MarkObjectCell(i32 x, i32 y) {
    MarkObjectRow(y);
    // Stale bits may not have the grid's size, so no single bit is written; RebuildObjectBits will
    // read the cell from the grid.
    if (objectBitsStale_) return;
    u64& word =
        objectBits_[static_cast<size_t>(y) * static_cast<size_t>(objectBitsPerRow_) + static_cast<size_t>(x >> 6)];
    // Column 70 is bit 6 of its row's second word: 70 >> 6 is 1 and 70 & 63 is 6.
    const u64 bit = u64{1} << (x & 63);
    word = objectGrid_.At(x, y) ? word | bit : word & ~bit;
}

void World::RebuildObjectBits() const {
    const i32 w = std::max(0, objectGrid_.Width()), h = std::max(0, objectGrid_.Height());
    // Rounded up so that each row starts on a fresh word: a width of 100 takes two.
    objectBitsPerRow_ = (w + 63) / 64;
    objectBits_.assign(static_cast<size_t>(objectBitsPerRow_) * static_cast<size_t>(h), 0);
    for (i32 y = 0; y < h; ++y)
        for (i32 x = 0; x < w; ++x)
            if (objectGrid_.At(x, y))
                objectBits_[static_cast<size_t>(y) * static_cast<size_t>(objectBitsPerRow_) +
                            static_cast<size_t>(x >> 6)] |= u64{1} << (x & 63);
    objectBitsStale_ = false;
}

World::~World() { Clear(); }

void World::Clear() {
    Free();
    terrainCosts_.Resize(0, 0);
    terrainVersion_ = NewTerrainVersion();
    objectGrid_.Resize(0, 0);
    MarkObjectRows();
    // Players drop their pointers to map objects while these still exist; the lists that own them
    // are deleted next, and the players themselves after that.
    for (Player* player : players_) player->ForgetAllObjects();
    visCnsts_.DeleteAll();
    neutralOwnCnsts_.DeleteAll();
    neutralCastles_.DeleteAll();
    mapItems_.DeleteAll();
    mapGuards_.DeleteAll();
    players_.DeleteAll();
    DeleteEliminatedPlayers();
    currentPlayer_ = nullptr;
    localPlayer_ = nullptr;
}

// The scan is repeated only when the terrain version has changed, so each write of a cost must
// take a new version. A map with no cells, or with blocked ones only, gives 127.
i32 World::LeastTerrainCost() const {
    if (leastCostVersion_ != terrainVersion_) {
        // A blocked cost is negative, above 127 as a byte.
        u8 least = 127;
        // Read as unsigned bytes, a blocked -1 becomes 255 and can never be the least.
        const u8* cells = reinterpret_cast<const u8*>(terrainCosts_.Cells());
        const size_t n =
            cells ? static_cast<size_t>(terrainCosts_.Width()) * static_cast<size_t>(terrainCosts_.Height()) : 0;
        for (size_t k = 0; k < n; ++k) least = std::min(least, cells[k]);
        leastCost_ = least;
        leastCostVersion_ = terrainVersion_;
    }
    return leastCost_;
}

void World::SetTerrainCost(i32 x, i32 y, i8 cost) {
    if (!terrainCosts_.InBounds(x, y)) return;
    terrainCosts_.At(x, y) = cost;
    terrainVersion_ = NewTerrainVersion();
}

// The caller must supply one cost for every cell, width times height bytes in the grid's own
// order.
void World::SetTerrainCosts(const i8* costs) {
    const size_t n = static_cast<size_t>(terrainCosts_.Width()) * static_cast<size_t>(terrainCosts_.Height());
    if (n != 0) std::memcpy(terrainCosts_.Cells(), costs, n);
    terrainVersion_ = NewTerrainVersion();
}

void World::FillTerrainCosts(i8 cost) {
    terrainCosts_.Fill(cost);
    terrainVersion_ = NewTerrainVersion();
}

bool World::ResizeMap(i32 width, i32 height) {
    // Everything on the old map goes first, players included, so a failed resize does not bring
    // the old world back.
    Clear();
    if (terrainCosts_.Resize(width, height)) terrainCosts_.Fill(0);
    terrainVersion_ = NewTerrainVersion();
    if (objectGrid_.Resize(width, height)) objectGrid_.Fill(nullptr);
    MarkObjectRows();
    if (!Resize(width, height)) return false;
    Fill(0);
    return true;
}

Player* World::CreatePlayer(i32 colourId, i32 flagPicture, int kind) {
    // Without a computerPlayerMaker a computer player is a plain Player as well.
    Player* player =
        kind == PlayerKind::Computer && core_.computerPlayerMaker
            ? core_.computerPlayerMaker->MakeComputerPlayer(core_, colourId, flagPicture, Width(), Height())
            : new Player(*this, colourId, flagPicture, Width(), Height());
    player->ShareRouteCaches(&routeCaches_);
    players_.Append(player);
    return player;
}

Player* World::FindPlayer(i32 colourId) const {
    for (Player* player : players_)
        if (player->ColourId() == colourId) return player;
    return nullptr;
}

void World::SetCell(i32 x, i32 y, MapObject* object) {
    // Cells off the map are ignored, so a footprint that reaches over the edge is simply cut off.
    if (!objectGrid_.InBounds(x, y)) return;
    objectGrid_.At(x, y) = object;
    MarkObjectCell(x, y);
}

void World::StampFootprint(Construction* object, const ObjectTemplate* footprint) {
    // The object's own cell is set even when the footprint is missing or does not list it.
    SetCell(object->x, object->y, object);
    if (!footprint) return;
    for (const CellOffset& c : footprint->cells) SetCell(object->x + c.dx, object->y + c.dy, object);
}

void World::AddVisCnst(VisCnst* object) {
    visCnsts_.Append(object);
    StampFootprint(object, object->Template());
}

void World::AddOwnCnst(OwnCnst* object) {
    // An owner that matches no player leaves the construction neutral.
    Player* owner = object->Owner() == -1 ? nullptr : FindPlayer(object->Owner());
    if (!owner && object->Owner() != -1) object->SetOwner(-1);
    if (owner) {
        owner->AddOwnedObject(object);
    } else {
        neutralOwnCnsts_.Append(object);
    }
    StampFootprint(object, object->Template());
}

void World::UnlinkNeutralOwnCnst(OwnCnst* object) {
    // A construction owned by a player is not in this list, and the call then does nothing.
    if (!neutralOwnCnsts_.Contains(object)) return;
    neutralOwnCnsts_.Unlink(object);
}

void World::AddCastle(Castle* castle) {
    Player* owner = castle->Owner() == -1 ? nullptr : FindPlayer(castle->Owner());
    if (!owner && castle->Owner() != -1) castle->SetOwner(-1);
    if (owner) {
        owner->AddCastle(castle);
    } else {
        neutralCastles_.Append(castle);
    }
    StampFootprint(castle, castle->Type());
}

void World::AddMapItem(MapItem* item) {
    mapItems_.Append(item);
    SetCell(item->x, item->y, item);
}

void World::AddMapGuard(MapGuard* guard) {
    mapGuards_.Append(guard);
    SetCell(guard->x, guard->y, guard);
}

void World::ForgetObject(const MapObject* object) {
    for (Player* player : players_) player->ForgetObject(object);
}

void World::RemoveMapGuard(MapGuard* guard) {
    SetCell(guard->x, guard->y, nullptr);
    mapGuards_.Unlink(guard);
    // Grid, list and players all let go of the guard before it is deleted, or they would keep a
    // dangling pointer.
    ForgetObject(guard);
    delete guard;
}

void World::RemoveMapItem(MapItem* item) {
    SetCell(item->x, item->y, nullptr);
    mapItems_.Unlink(item);
    ForgetObject(item);
    delete item;
}

void World::PutHeroOnCell(Hero* hero, Point cell) {
    if (!objectGrid_.InBounds(cell.x, cell.y)) return;
    MapObject*& slot = objectGrid_.At(cell.x, cell.y);
    if (!slot) {
        // An empty cell clears what the hero remembered from before, so that leaving it does not
        // put an old object down.
        hero->objectUnder = nullptr;
    } else if (ObjectAs<Castle>(slot) || ObjectAs<VisCnst>(slot) || ObjectAs<OwnCnst>(slot)) {
        // Only castles and constructions are kept beneath a hero; MoveHero and RemoveHero put them
        // back in the cell.
        hero->objectUnder = slot;
    }
    slot = hero;
    MarkObjectCell(cell.x, cell.y);
}

void World::MoveHero(Point from, Point to) {
    if (!objectGrid_.InBounds(from.x, from.y)) return;
    Hero* hero = ObjectAs<Hero>(objectGrid_.At(from.x, from.y));
    if (!hero) return;
    // The object beneath is restored before PutHeroOnCell, which may overwrite objectUnder with
    // what stands on the new cell. The hero's own x and y are not changed here.
    objectGrid_.At(from.x, from.y) = static_cast<MapObject*>(hero->objectUnder);
    MarkObjectCell(from.x, from.y);
    hero->objectUnder = nullptr;
    PutHeroOnCell(hero, to);
}

Hero* World::PlaceHero(Hero* hero, Player* owner, Point cell, u8 facing) {
    hero->PutOnMap(owner, cell, facing);
    owner->AddHero(hero);
    PutHeroOnCell(hero, cell);
    return hero;
}

void World::RemoveHero(Hero* hero, bool restock) {
    Player* owner = hero->Owner();
    // Needs the hero's coordinates, so it comes before TakeOffMap.
    SetCell(hero->x, hero->y, static_cast<MapObject*>(hero->objectUnder));
    hero->objectUnder = nullptr;
    if (owner) owner->RemoveHero(hero);
    // Hired again weeks later he has not visited anything this week.
    hero->EndTimedEffects();
    hero->TakeOffMap(restock);
    core_.Database().heroPool.Put(hero);
    if (currentPlayer_) currentPlayer_->UpdateKnownObjects();
    // Comes last, when the hero is already in the pool: elimination may pass the turn to another
    // player or end the game.
    if (owner && !owner->HasHeroesOrCastles()) EliminatePlayer(owner);
}

MapObject* World::ObjectAt(Point cell) const {
    if (!objectGrid_.InBounds(cell.x, cell.y)) return nullptr;
    return objectGrid_.At(cell.x, cell.y);
}

int World::CellNameText(Point cell) const {
    if (!InBounds(cell.x, cell.y)) return 0;
    const u32 word = At(cell.x, cell.y);
    const u32 avatar = AvatarIndex(word);
    if (avatar != kNoAvatar) {
        const Avatar* entry = core_.Database().AvatarAt(avatar);
        return entry ? entry->nameText : 0;
    }
    // Finds the highest and lowest terrain among the four corners. Corners 2, 2, 2, 3 give text
    // 184; corners 0, 0, 2, 2 give the shore text 188; four corners of terrain 0 give 181.
    int high = 0, low = 15;
    for (int corner = 0; corner < 4; ++corner) {
        const int t = CornerTerrain(word, corner);
        if (t > high) high = t;
        if (t < low) low = t;
    }
    // A cell where terrain 0 meets another terrain is a shore.
    return low != 0 || low == high ? 181 + high : 188;
}

MapObject* World::DescribeCell(Point cell, String& text) const {
    if (MapObject* object = ObjectAt(cell)) return object;
    text = GameText(CellNameText(cell));
    return nullptr;
}

void World::BeginGame() {
    currentPlayer_ = players_.First();
    localPlayer_ = currentPlayer_;
    if (!currentPlayer_) return;
    core_.OnTurnChange(currentPlayer_, true);
    currentPlayer_->BeginTurn(false);
}

void World::Tick(Fixed elapsed) {
    if (currentPlayer_) currentPlayer_->Update(elapsed);
    // Runs after Update has returned, so a player eliminated during his own update is not deleted
    // under it.
    DeleteEliminatedPlayers();
}

bool World::GoOnWalks() {
    // Gathered first: a walk that goes on may end players.
    Array<Hero*> shown;
    for (Player* player : players_)
        for (Hero* hero : player->Heroes())
            if ((hero->WaitsForStep() || hero->GetWalkState() == WalkState::Walking) && core_.HeroStepShown(hero))
                shown.Append(hero);
    for (Hero* hero : shown) hero->Walk();
    return !shown.IsEmpty();
}

void World::DeleteEliminatedPlayers() {
    for (Player* player : eliminated_) delete player;
    eliminated_.Clear();
}

Player* World::NextPlayer() {
    Player* next = currentPlayer_ ? players_.Next(currentPlayer_) : nullptr;
    bool newWeek = false;
    if (!next) {
        NewDay();
        // NewDay has already advanced the count, so going from day 7 to day 8 starts a week: 8 % 7
        // is 1.
        if (day_ % 7 == 1) {
            NewWeek();
            newWeek = true;
        }
        next = players_.First();
    }
    currentPlayer_ = next;
    if (!next) return nullptr;
    // The local player follows the human whose turn it is; during a computer's turn the last human
    // keeps that place.
    if (next->GetKind() == PlayerKind::Human) localPlayer_ = next;
    core_.OnTurnChange(next, next == localPlayer_);
    next->BeginTurn(newWeek);
    // Returns currentPlayer_ and not next, because an elimination during BeginTurn can have moved
    // the turn on.
    return currentPlayer_;
}

void World::NewDay() {
    // The handlers run while day_ still holds the day that is ending. The count then stops at
    // kMaxDay.
    for (Player* player : players_) player->NewDay();
    for (VisCnst* c : visCnsts_) c->OnNewDay();
    for (OwnCnst* c : neutralOwnCnsts_) c->OnNewDay();
    if (day_ < kMaxDay) ++day_;
}

void World::NewWeek() {
    WeekEvent event;
    // A month has four weeks. Day 29 gives 29 / 7 = 4, a month's start; day 8 gives 1, an ordinary
    // week.
    event.monthStart = (day_ / 7) % 4 == 0 ? 1 : 0;
    const int d = seed_.Random(10);
    if (event.monthStart) {
        // At a month's start a roll of 0 or 1 brings a creature month and 2 or 3 the losing
        // dwellings; in other weeks 0 to 3 bring a creature week. Higher rolls leave the week
        // ordinary.
        if (d <= 1) {
            event.kind = WeekKind::CreatureMonth;
            // Two statements fix the order of the draws; inside one expression C++ would leave it
            // open, and the same seed could give different creatures. With a = 2 and b = 1 the
            // creature is 13.
            const int a = seed_.Random(6);
            const int b = seed_.Random(3);
            event.creature = 6 * a + b;
            // The new guards join mapGuards_ before the event is handed out, so they receive this
            // week's OnNewWeek too.
            SpawnWanderingGuards(event.creature);
        } else if (d <= 3) {
            event.kind = WeekKind::DwellingsLose;
        }
    } else if (d <= 3) {
        event.kind = WeekKind::CreatureWeek;
        const int a = seed_.Random(6);
        const int b = seed_.Random(6);
        event.creature = 6 * a + b;
    }
    weekEvent_ = event;
    for (Player* player : players_) player->OnNewWeek(weekEvent_);
    for (VisCnst* c : visCnsts_) c->OnNewWeek(weekEvent_);
    for (OwnCnst* c : neutralOwnCnsts_) c->OnNewWeek(weekEvent_);
    for (MapGuard* guard : mapGuards_) guard->OnNewWeek(weekEvent_);
    for (Castle* castle : neutralCastles_) castle->OnNewWeek(weekEvent_);
}

// Goes over the map in blocks of 16 by 16 cells with six tries in each. A failed try is not
// repeated, so a block gets from none to six guards.
int World::SpawnWanderingGuards(i32 creature) {
    int placed = 0;
    for (i32 by = 0; by < Height(); by += 16)
        for (i32 bx = 0; bx < Width(); bx += 16)
            for (int attempt = 0; attempt < 6; ++attempt) {
                const i32 x = bx + (seed_.Next() & 15);
                const i32 y = by + (seed_.Next() & 15);
                // The bounds test has to come first: blocks at the edge may reach past the map,
                // and At needs a valid cell. Blocked terrain and occupied cells are passed over.
                if (!terrainCosts_.InBounds(x, y) || terrainCosts_.At(x, y) < 0 || objectGrid_.At(x, y)) continue;
                // Drawn only for a guard that is placed, so the map's state affects how far the
                // seed advances.
                const i32 joinRoll = seed_.Random(100);
                AddMapGuard(new MapGuard(*this, Point(x, y), creature, 0, joinRoll, 1, 0));
                ++placed;
            }
    return placed;
}

void World::EliminatePlayer(Player* player) {
    // Each pass unlinks the first object, so First moves on until the list is empty. Unlinked from
    // the player before it joins the neutral list, an object is not in both.
    while (OwnCnst* c = player->OwnedObjects().First()) {
        player->UnlinkOwnedObject(c);
        c->SetOwner(-1);
        neutralOwnCnsts_.Append(c);
    }
    while (Castle* castle = player->Castles().First()) {
        player->RemoveCastle(castle);
        castle->SetOwner(-1);
        neutralCastles_.Append(castle);
    }
    GameCore& game = core_;
    game.ShowPlayerEliminated(player->ColourId());
    if (player == localPlayer_) {
        game.ShowDefeat();
        // The local player's defeat stops here: he stays in players_ and is not queued for
        // deletion.
        return;
    }
    // The turn passes while he is still linked, since NextPlayer finds his successor from his
    // place in the list.
    if (player == currentPlayer_) NextPlayer();
    players_.Unlink(player);
    // If the turn came round to him again, nobody is left to take it.
    if (currentPlayer_ == player) currentPlayer_ = nullptr;
    // Deletion waits because the call may come from work on this very player, as when RemoveHero
    // takes his last hero.
    eliminated_.Append(player);
    if (players_.Count() == 1) game.ShowVictory();
}

// Makes no check that the castle is in the list, unlike UnlinkNeutralOwnCnst.
void World::UnlinkNeutralCastle(Castle* castle) { neutralCastles_.Unlink(castle); }
