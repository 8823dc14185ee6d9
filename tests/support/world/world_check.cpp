/*
 * Checks that a world's object lists, its grid of cells and the hero pool agree with one another,
 * and returns the disagreements as text, one per line. The lists are walked first and recorded by
 * pointer; the later checks compare heroes on constructions, grid cells and pool heroes with that
 * record. Nothing in the world is changed, and a problem does not stop the run, so one call can
 * report several.
 */
#include "support/world/world_check.h"

#include <cstdio>
#include <map>
#include <vector>

#include "world/castle.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/player.h"
#include "world/vis_cnst.h"
#include "world/world.h"

namespace tw {

namespace {

class Checker {
public:
    explicit Checker(World& world) : world_(world) {}

    // CollectLists has to run first, since it fills the maps and the hero list that the other
    // three read. Run earlier, the grid check would report each occupied cell as holding an
    // unlisted object.
    std::string Run() {
        CollectLists();
        CheckHeroesOnConstructions();
        CheckGrid();
        CheckPool();
        return problems_;
    }

private:
    enum Kind { kHero, kCastle, kOwnCnst, kVisCnst, kGuard, kItem };
    struct Entry {
        Kind kind;
        int lists = 0;
        int owner = -1;  // colour of the owning player, -1 neutral
    };

    void Problem(const char* format, int a = 0, int b = 0, int c = 0) {
        // Past 40 problems the count still rises but no more text is added, so a badly broken
        // world gives a readable report. A line longer than the buffer is cut off by snprintf.
        if (++count_ > 40) return;
        char line[200];
        std::snprintf(line, sizeof line, format, a, b, c);
        problems_ += line;
        problems_ += '\n';
    }

    void Listed(MapObject* object, Kind kind, int owner) {
        // The first listing creates an entry with lists at 0. An object met again, in another list
        // or twice in the same one, finds 1 there and is reported as being in 2 lists; its kind
        // and owner are then those of the latest listing.
        Entry& e = entries_[object];
        if (e.lists > 0) Problem("object at (%d, %d) is in %d lists", object->x, object->y, e.lists + 1);
        // Keyed by the Object base pointer because a hero's objectUnder is looked up here; the
        // value leads back to the MapObject, which has the coordinates.
        objects_[static_cast<Object*>(object)] = object;
        e.kind = kind;
        e.owner = owner;
        ++e.lists;
        if (!world_.ObjectGrid().InBounds(object->x, object->y))
            Problem("a listed object stands off the map at (%d, %d)", object->x, object->y);
    }

    // A construction's entry cell holds it, or a hero standing on it.
    void CheckEntry(MapObject* object) {
        MapObject* at = world_.ObjectAt(Point(object->x, object->y));
        if (at == object) return;
        // A visiting hero takes the construction's place in the cell, so he passes only if his
        // objectUnder points back to this same construction.
        Hero* hero = ObjectAs<Hero>(at);
        if (!hero || hero->objectUnder != object)
            Problem("the entry cell (%d, %d) of a construction holds neither it nor its visitor", object->x, object->y);
    }

    void CollectLists() {
        for (Player* player : world_.Players()) {
            const int colour = player->ColourId();
            for (Hero* hero : player->Heroes()) {
                Listed(hero, kHero, colour);
                if (hero->Owner() != player) Problem("a hero of player %d names another owner", colour);
                if (world_.ObjectAt(hero->Cell()) != hero)
                    Problem("hero of player %d at (%d, %d) is not in its cell", colour, hero->x, hero->y);
                // Checked later: the construction may be in a list not walked yet, such as the
                // visitable sites, which come after the players.
                if (hero->objectUnder) under_.push_back(hero);
            }
            for (Castle* castle : player->Castles()) {
                Listed(castle, kCastle, colour);
                if (castle->Owner() != colour) Problem("castle of player %d says owner %d", colour, castle->Owner());
                CheckEntry(castle);
            }
            for (OwnCnst* own : player->OwnedObjects()) {
                Listed(own, kOwnCnst, colour);
                if (own->Owner() != colour) Problem("construction of player %d says owner %d", colour, own->Owner());
                CheckEntry(own);
            }
        }
        for (Castle* castle : world_.NeutralCastles()) {
            Listed(castle, kCastle, -1);
            if (castle->Owner() != -1) Problem("a neutral castle says owner %d", castle->Owner());
            CheckEntry(castle);
        }
        for (OwnCnst* own : world_.NeutralOwnCnsts()) {
            Listed(own, kOwnCnst, -1);
            if (own->Owner() != -1) Problem("a neutral construction says owner %d", own->Owner());
            CheckEntry(own);
        }
        for (VisCnst* vis : world_.VisCnsts()) {
            Listed(vis, kVisCnst, -1);
            CheckEntry(vis);
        }
        for (MapGuard* guard : world_.MapGuards()) {
            Listed(guard, kGuard, -1);
            if (world_.ObjectAt(Point(guard->x, guard->y)) != guard)
                Problem("a guard at (%d, %d) is not in its cell", guard->x, guard->y);
        }
        for (MapItem* item : world_.MapItems()) {
            Listed(item, kItem, -1);
            if (world_.ObjectAt(Point(item->x, item->y)) != item)
                Problem("an item at (%d, %d) is not in its cell", item->x, item->y);
        }
    }

    // A hero standing on a construction stands on its entry cell.
    void CheckHeroesOnConstructions() {
        for (Hero* hero : under_) {
            // The pointer is looked up before anything is read through it, so a construction that
            // is in no list is reported without being touched. For a listed one both coordinates
            // must match: a hero at (5, 4) over an entry at (5, 5) is a problem.
            auto it = objects_.find(hero->objectUnder);
            if (it == objects_.end()) {
                Problem("hero at (%d, %d) stands on a construction in no list", hero->x, hero->y);
            } else if (it->second->x != hero->x || it->second->y != hero->y) {
                Problem("hero at (%d, %d) stands on a construction whose entry is elsewhere", hero->x, hero->y);
            }
        }
    }

    // Every object in a cell is one of the listed ones.
    void CheckGrid() {
        const Grid<MapObject*>& grid = world_.ObjectGrid();
        for (i32 y = 0; y < grid.Height(); ++y) {
            for (i32 x = 0; x < grid.Width(); ++x) {
                MapObject* object = grid.At(x, y);
                if (!object) continue;
                // An unlisted pointer may belong to a deleted object, so it is only compared, and
                // the loop moves on before the casts below would read it.
                if (entries_.find(object) == entries_.end()) {
                    Problem("cell (%d, %d) holds an object in no list", x, y);
                    continue;
                }
                Hero* hero = ObjectAs<Hero>(object);
                // Castles and constructions can cover several cells and so may appear away from
                // their own coordinates; heroes, guards and items may not.
                const bool single = hero || ObjectAs<MapGuard>(object) || ObjectAs<MapItem>(object);
                if (single && (object->x != x || object->y != y))
                    Problem("cell (%d, %d) holds a one-cell object of another cell", x, y);
            }
        }
    }

    // Heroes in the pool are off the map and in no player's list.
    void CheckPool() {
        for (Hero* hero : world_.Core().Database().heroPool.heroes) {
            // Both tests run for a pool hero, so one who is listed and still has a cell gives two
            // problems.
            if (entries_.find(hero) != entries_.end())
                Problem("a pool hero is also on the map (%d, %d)", hero->x, hero->y);
            // Being off the map is marked by kNoCell in x; y is not examined.
            if (hero->x != MapObject::kNoCell) Problem("a pool hero stands at (%d, %d)", hero->x, hero->y);
        }
    }

    World& world_;
    std::map<MapObject*, Entry> entries_;
    std::map<Object*, MapObject*> objects_;
    std::vector<Hero*> under_;
    std::string problems_;
    int count_ = 0;
};

}  // namespace

// An empty string means that no check found a problem. A new Checker is made for each call, so
// counts and entries start afresh.
std::string CheckWorld(World& world) { return Checker(world).Run(); }

}  // namespace tw
