#include "tools/lib/map_builder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/platform/memory_stream.h"
#include "engine/util/string.h"
#include "tools/lib/block_file.h"
#include "tools/lib/language_writer.h"
#include "world/castle.h"
#include "world/building_tables.h"
#include "world/castle_type.h"
#include "game/game.h"
#include "world/creature_info.h"
#include "world/hero.h"
#include "world/map_guard.h"
#include "world/map_header.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/own_cnst_template.h"
#include "world/player.h"
#include "world/spell_info.h"
#include "world/vis_cnst.h"
#include "world/vis_cnst_template.h"
#include "world/world.h"

namespace tools {

namespace {

constexpr i8 kBlocked = -128;
constexpr int kWater = 0;
constexpr int kGrass = 3;
// Step cost of each land terrain: sand, dirt, grass, marsh, rocky ground, badlands.
const i8 kTerrainCost[7] = {kBlocked, 9, 7, 6, 11, 9, 8};
constexpr int kAttempts = 24;
// The power of the creatures guarding a cell this many cells from the nearest castle: within
// a first week's walk a starting army beats them (the weakest has about 375), farther out they
// grow by the square of the distance, so that the middle of the map is for grown armies.
int GuardPower(int distance) {
    if (distance <= 12) return 45 * std::max(distance, 3);
    const int far = distance - 12;
    return 540 + 100 * far + 10 * far * far;
}
// The one adventure spell of the first mage-guild levels, and how far from each castle its
// scroll lies; and how far the chest every start finds within its first day's walk.
constexpr int kSeeingStone = 19;
constexpr int kScrollNear = 5, kScrollFar = 9;
constexpr const char* kSpoiledSupplies =
    "Supplies someone left behind lie here, long spoiled: nothing in them is of any use.";
constexpr int kChestNear = 3, kChestFar = 6;
// The piles of resources beside the way out: of a resource, or of the one the start's faction
// needs most.
constexpr int kGoldPile = 0, kWoodPile = 1, kIronPile = 2, kOwnPile = -1;
constexpr int kPileNear = 3, kPileFar = 8;
// The mines of the rare resources, in the order of the resources.
const char* const kRareMines[4] = {"mine_amber", "mine_quartz", "mine_silk", "mine_pearls"};
// How much of a resource a faction's dwellings take: those of the first weeks first, the top
// one, out of reach for weeks, breaking ties; a rare resource, which comes in half as fast as
// wood and ore, counts twice.
i32 DwellingsNeed(int faction, int resource) {
    i32 sum = 0;
    for (int tier = 0; tier < 6; ++tier)
        sum += BuildingCosts[kFirstDwelling + 6 * faction + tier][resource] * (tier < 5 ? 100 : 1);
    return resource >= 3 ? 2 * sum : sum;
}
// Of the resources from first to last, the one the faction's dwellings need most (the first of
// those as needed): the first rare mine beside each start gives the rare one its faction needs,
// and two piles beside the way the resource it needs most.
int MostNeeded(int faction, int first, int last) {
    int best = first;
    for (int r = first + 1; r <= last; ++r)
        if (DwellingsNeed(faction, r) > DwellingsNeed(faction, best)) best = r;
    return best;
}
// Of the rare resources, the one the faction's first dwelling to need one needs (the most
// needed of those when it needs several): the dwellings are built in order, so a start whose
// next dwelling waits on a resource has no use yet for the one its top dwelling needs.
int NeededFirst(int faction) {
    for (int tier = 0; tier < 6; ++tier) {
        const i32* cost = BuildingCosts[kFirstDwelling + 6 * faction + tier];
        int best = -1;
        for (int r = 3; r <= 6; ++r)
            if (cost[r] > 0 && (best < 0 || cost[r] > cost[best])) best = r;
        if (best >= 0) return best;
    }
    return MostNeeded(faction, 3, 6);
}
// Cells from the way out within which a hero walking it sees a mine (heroes see five).
constexpr double kBesideTheWay = 3.0;

// Whether an army of the faction's creatures has a use for the spell: an adventure spell, one
// cast on the enemy or on nobody, or one that at least one of its creatures may receive.
bool SpellSuitsFaction(int spell, int faction) {
    const SpellInfo& info = kSpellInfo[spell];
    if (info.battle == 0 || info.targetFlags == 0 || (info.targetFlags & 0x2) != 0) return true;
    for (int type = 6 * faction; type < 6 * faction + 6; ++type) {
        const CreatureInfo& c = kCreatureInfo[type];
        if (SpellAdmitsCreature(info, c.abilities, c.shots != 0, true)) return true;
    }
    return false;
}

// The drawn spell, or the next one of its circle that suits the faction: a scroll beside a start
// never teaches what its army can never receive.
int SpellForFaction(int spell, int faction) {
    for (int step = 0; step < kSpellCount; ++step) {
        const int s = (spell + step) % kSpellCount;
        if (kSpellInfo[s].level == kSpellInfo[spell].level && SpellSuitsFaction(s, faction)) return s;
    }
    return spell;
}

// The generator's own sequence, apart from the game's, so that a map is the same on every
// machine and for every build.
class GenRandom {
public:
    explicit GenRandom(unsigned seed) : state_(seed * 2654435761u + 12345u) {}
    int Below(int n) {
        state_ = state_ * 1103515245u + 12345u;
        const unsigned v = (state_ >> 8) & 0xFFFFFF;
        return n <= 0 ? 0 : static_cast<int>(v % static_cast<unsigned>(n));
    }
    int Range(int lo, int hi) { return lo + Below(hi - lo + 1); }

private:
    unsigned state_;
};

// A first hero's army with the middle count of each of its faction's starting stacks (a draw
// takes min + 0 .. max - min - 1).
Army MiddleStartingArmy(int faction) {
    const StartingArmyRow& row = StartingArmyTable[faction];
    Army army;
    army.Add(row.creature1, row.min1 + (row.max1 - row.min1 - 1) / 2);
    const i32 second = row.min2 + (row.max2 - row.min2 - 1) / 2;
    if (second > 0) army.Add(row.creature2, second);
    return army;
}

String ToGameString(const std::string& utf8) {
    std::u16string wide;
    if (!Utf8ToUtf16(utf8, &wide)) return String();
    return String(wide.data(), static_cast<u32>(wide.size()));
}

enum CellUse : u8 { Free = 0, Taken = 1, Reserved = 2, Scenery = 3 };

struct Point2 {
    int x, y;
};

class Generator {
public:
    Generator(const MapSource& source, const ObjectsData& objects, const std::vector<AvatarRecord>& avatars,
              unsigned seed)
        : src_(source),
          objects_(objects),
          avatars_(avatars),
          rng_(seed),
          n_(source.side),
          world_(TheGame.GetWorld()),
          db_(TheGame.Database()) {}

    bool Run(std::string* error);

private:
    bool InMap(int x, int y) const { return x >= 0 && y >= 0 && x < n_ && y < n_; }
    CellUse& Use(int x, int y) { return use_[y * n_ + x]; }
    i8 Cost(int x, int y) const { return world_.TerrainCosts().At(x, y); }
    void SetCost(int x, int y, i8 cost) { world_.SetTerrainCost(x, y, cost); }
    bool Passable(int x, int y) { return InMap(x, y) && Cost(x, y) >= 0 && Use(x, y) != Taken && Use(x, y) != Scenery; }
    int& Corner(int x, int y) { return corners_[y * (n_ + 1) + x]; }

    // The cell turned about the map's middle by player turns of the circle: every player's
    // share of mines, sites, guards and items stands where the first player's stands from its
    // start, so that no start is richer or closer to danger than another.
    Point2 Turned(Point2 p, int turns) const { return Turned(p, turns, src_.players); }
    Point2 Turned(Point2 p, int turns, int parts) const {
        const double a = 2 * 3.14159265358979 * turns / parts, c = (n_ - 1) / 2.0;
        const double dx = p.x - c, dy = p.y - c;
        return {static_cast<int>(std::lround(c + dx * std::cos(a) - dy * std::sin(a))),
                static_cast<int>(std::lround(c + dx * std::sin(a) + dy * std::cos(a)))};
    }
    // The player whose starting castle is nearest (the first of those as near); the neutral
    // castles, listed after the starts, are not starts.
    int NearestStart(Point2 p) const {
        auto distance = [&](int i) { return std::max(std::abs(homes_[i].x - p.x), std::abs(homes_[i].y - p.y)); };
        int best = 0;
        for (int i = 1; i < src_.players; ++i)
            if (distance(i) < distance(best)) best = i;
        return best;
    }
    // How far the cell lies from the straight way from the player's castle front to the middle.
    double OffTheWayOut(Point2 p, int player = 0) const {
        const double ax = homes_[player].x + 1, ay = homes_[player].y + 1, bx = n_ / 2.0, by = n_ / 2.0;
        const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        const double t = std::max(0.0, std::min(1.0, ((p.x - ax) * dx + (p.y - ay) * dy) / len2));
        return std::hypot(p.x - ax - t * dx, p.y - ay - t * dy);
    }
    int DistanceToCastles(int x, int y) const {
        int best = 1 << 30;
        for (const Point2& c : homes_) best = std::min(best, std::max(std::abs(c.x - x), std::abs(c.y - y)));
        return best;
    }

    void PlaceHomes();
    void MakeTerrain();
    void ComputeCosts();
    void SetAvatar(int x, int y, int avatar) {
        const u32 word = world_.At(x, y);
        world_.At(x, y) = (word & 0xFFFF) | static_cast<u32>(avatar & 0xFFFF) << 16;
    }
    // Every footprint cell free land and the approach cells passable.
    bool CanPlace(int x, int y, const std::vector<CellEntry>& cells, bool approach);
    void Occupy(int x, int y, const std::vector<CellEntry>& cells, bool approach, int avatar);
    bool FindSpot(Point2 near, int minDistance, int maxDistance, const std::vector<CellEntry>& cells, bool approach,
                  Point2* out);
    bool PlaceCastles(std::string* error);
    void PlaceRoads();
    bool PlaceMines(int player, std::string* error);
    bool FreeSpot(Point2 p, const std::vector<CellEntry>& cells, bool approach);
    bool OpenCell(Point2 p);
    struct FirstMine {
        std::string id;
        Point2 spot;
        size_t order;  // in the first player's list: the near ones first, then the guarded ones
        Army guards;   // the same creatures at every player's copy
    };
    std::vector<FirstMine> firstMines_;
    void PlaceNeutralCastles();
    void PlaceSites();
    void PlaceGuards();
    void PlaceItems();
    void PlaceScenery();
    bool CheckReachable(std::string* error);
    // Creatures worth GuardPower at the cell, in stacks of the cell's tier and the one below.
    Army GuardArmy(Point2 at, int stacks);
    int RandomCreature(int tier) { return 6 * rng_.Below(6) + std::min(5, std::max(0, tier)); }
    int TierAt(int x, int y) const {
        const int d = DistanceToCastles(x, y);
        return d < 8 ? 0 : d < 14 ? 1 : d < 22 ? 2 : 3;
    }
    // An item the same distance from every start, where the first player's stands, behind the
    // same guards when it is of a kind that has them; beside the way out when byTheWay.
    void PlaceAtEveryStart(int minDistance, int maxDistance, const std::function<MapItem*(Point, int)>& make,
                           bool byTheWay = false);
    void PlaceMakeweights();
    // A random cell whose turns for every seat all pass fits and lie apart; (-1, -1) when none
    // is found, so that no seat goes without what the others have.
    Point2 EverySeatsCell(const std::function<bool(Point2)>& fits);
    // Where the first player's object at first stands for this player.
    Point2 AtEveryStart(Point2 first, int player) const;
    bool OpenCellNear(Point2 home, int minDistance, int maxDistance, Point2* out);
    int FactionOf(int player) const {
        return player < static_cast<int>(src_.factions.size()) ? src_.factions[player] : player % 6;
    }

    const MapSource& src_;
    const ObjectsData& objects_;
    const std::vector<AvatarRecord>& avatars_;
    GenRandom rng_;
    int n_;
    World& world_;
    GameDatabase& db_;
    std::vector<int> corners_;
    std::vector<CellUse> use_;
    std::vector<Point2> homes_;   // the players' castle entries
    std::vector<Point2> fronts_;  // cells every castle and construction is entered from
};

void Generator::PlaceHomes() {
    // Castles evenly round the middle, each at its own turn of the circle, rounded to a cell. A
    // turn by a sixth or a third of the circle does not fall on whole cells, and a diagonal step
    // costs half as much again as a straight one: of the angles near the drawn one, the one that
    // gives the seats the most nearly equal walks to the middle and to their neighbours.
    const double radius = n_ * (src_.players == 1 ? 0.0 : 0.34), c = (n_ - 1) / 2.0;
    const int drawn = rng_.Below(360);
    auto walk = [](double dx, double dy) {
        dx = std::abs(dx);
        dy = std::abs(dy);
        return std::max(dx, dy) + std::min(dx, dy) / 2;
    };
    double bestSpread = 1e9;
    for (int offset = 0; offset < 360; ++offset) {
        const int degrees = (drawn + (offset % 2 ? offset / 2 + 1 : -offset / 2) + 360) % 360;
        std::vector<Point2> homes;
        for (int p = 0; p < src_.players; ++p) {
            const double a = (degrees + 360.0 * p / src_.players) * 3.14159265358979 / 180.0;
            homes.push_back({static_cast<int>(std::lround(c + radius * std::cos(a))),
                             static_cast<int>(std::lround(c + radius * std::sin(a)))});
        }
        double spread = 0;
        for (int k = 0; k < 2; ++k) {
            double lo = 1e9, hi = 0;
            for (int p = 0; p < src_.players; ++p) {
                const Point2 h = homes[p], next = homes[(p + 1) % src_.players];
                const double d = k == 0 ? walk(h.x - c, h.y - c) : walk(h.x - next.x, h.y - next.y);
                lo = std::min(lo, d);
                hi = std::max(hi, d);
            }
            spread += hi - lo;
        }
        const bool inside = std::all_of(homes.begin(), homes.end(), [&](Point2 h) {
            return h.x >= 4 && h.y >= 4 && h.x <= n_ - 5 && h.y <= n_ - 5;
        });
        if (inside && spread < bestSpread) {
            bestSpread = spread;
            homes_ = homes;
        }
    }
}

void Generator::MakeTerrain() {
    corners_.assign((n_ + 1) * (n_ + 1), kGrass);
    struct Seed {
        int x, y, terrain;
    };
    std::vector<Seed> seeds;
    const int home = rng_.Below(2) ? kGrass : 2;
    for (const Point2& h : homes_) seeds.push_back({h.x, h.y, home});
    // The land, like everything on it, is the same seen from every start.
    const int extra = 3 + (n_ / 6 + src_.players - 1) / src_.players;
    for (int i = 0; i < extra; ++i) {
        const Point2 first = {rng_.Below(n_ + 1), rng_.Below(n_ + 1)};
        const int terrain = rng_.Range(1, 6);
        for (int turn = 0; turn < src_.players; ++turn) {
            const Point2 p = Turned(first, turn);
            seeds.push_back({p.x, p.y, terrain});
        }
    }
    for (int y = 0; y <= n_; ++y)
        for (int x = 0; x <= n_; ++x) {
            int best = 1 << 30, terrain = kGrass;
            for (const Seed& s : seeds) {
                const int d = (s.x - x) * (s.x - x) + (s.y - y) * (s.y - y);
                if (d < best) {
                    best = d;
                    terrain = s.terrain;
                }
            }
            Corner(x, y) = terrain;
        }
    for (int lake = 0; lake < (src_.lakes + src_.players - 1) / src_.players; ++lake) {
        const int r = rng_.Range(2, 3);
        const Point2 first = EverySeatsCell([&](Point2 c) {
            return c.x >= r && c.y >= r && c.x <= n_ - r && c.y <= n_ - r && DistanceToCastles(c.x, c.y) >= r + 7;
        });
        if (first.x < 0) continue;
        for (int turn = 0; turn < src_.players; ++turn) {
            const Point2 c = Turned(first, turn);
            for (int y = c.y - r; y <= c.y + r; ++y)
                for (int x = c.x - r; x <= c.x + r; ++x)
                    if ((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) <= r * r) Corner(x, y) = kWater;
        }
    }
    // Home ground: land all around each castle.
    for (const Point2& h : homes_)
        for (int y = h.y - 6; y <= h.y + 6; ++y)
            for (int x = h.x - 6; x <= h.x + 6; ++x)
                if (x >= 0 && y >= 0 && x <= n_ && y <= n_ && Corner(x, y) == kWater) Corner(x, y) = kGrass;
}

void Generator::ComputeCosts() {
    for (int y = 0; y < n_; ++y)
        for (int x = 0; x < n_; ++x) {
            const int c[4] = {Corner(x, y), Corner(x + 1, y), Corner(x + 1, y + 1), Corner(x, y + 1)};
            world_.At(x, y) = MapGrid::MakeWord(c[0], c[1], c[2], c[3], MapGrid::kNoAvatar);
            int water = 0, counts[7] = {0, 0, 0, 0, 0, 0, 0};
            for (int t : c) {
                if (t == kWater) ++water;
                ++counts[t];
            }
            if (water >= 2) {
                SetCost(x, y, kBlocked);
                continue;
            }
            int main = 1;
            for (int t = 1; t < 7; ++t)
                if (counts[t] > counts[main]) main = t;
            SetCost(x, y, kTerrainCost[main]);
        }
}

bool Generator::CanPlace(int x, int y, const std::vector<CellEntry>& cells, bool approach) {
    for (const CellEntry& c : cells) {
        const int cx = x + c.dx, cy = y + c.dy;
        if (!InMap(cx, cy) || cx == 0 || cy == 0 || Cost(cx, cy) < 0 || Use(cx, cy) != Free) return false;
    }
    if (!InMap(x, y) || Cost(x, y) < 0 || Use(x, y) != Free) return false;
    if (approach) {
        const Point2 front[3] = {{x + 1, y}, {x, y + 1}, {x + 1, y + 1}};
        for (const Point2& f : front)
            if (!InMap(f.x, f.y) || Cost(f.x, f.y) < 0 || Use(f.x, f.y) == Taken || Use(f.x, f.y) == Scenery)
                return false;
    }
    return true;
}

void Generator::Occupy(int x, int y, const std::vector<CellEntry>& cells, bool approach, int avatar) {
    Use(x, y) = Taken;
    for (const CellEntry& c : cells) {
        const int cx = x + c.dx, cy = y + c.dy;
        Use(cx, cy) = Taken;
        // Heroes walk around buildings: only the entry cell can be stepped on.
        if (cx != x || cy != y) SetCost(cx, cy, kBlocked);
    }
    if (approach) {
        const Point2 front[3] = {{x + 1, y}, {x, y + 1}, {x + 1, y + 1}};
        for (const Point2& f : front) Use(f.x, f.y) = Reserved;
        fronts_.push_back({x + 1, y + 1});
    }
    if (avatar >= 0) SetAvatar(x, y, avatar);
}

bool Generator::FreeSpot(Point2 p, const std::vector<CellEntry>& cells, bool approach) {
    if (!InMap(p.x, p.y) || !CanPlace(p.x, p.y, cells, approach)) return false;
    // Keep a free ring around objects so that nothing closes a passage.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (approach && InMap(p.x + dx + 1, p.y + dy + 1) && Use(p.x + dx + 1, p.y + dy + 1) == Taken) return false;
    return true;
}

bool Generator::FindSpot(Point2 near, int minDistance, int maxDistance, const std::vector<CellEntry>& cells,
                         bool approach, Point2* out) {
    for (int tries = 0; tries < 400; ++tries) {
        const int x = near.x + rng_.Range(-maxDistance, maxDistance);
        const int y = near.y + rng_.Range(-maxDistance, maxDistance);
        const int d = std::max(std::abs(x - near.x), std::abs(y - near.y));
        if (d < minDistance || !InMap(x, y)) continue;
        if (!FreeSpot({x, y}, cells, approach)) continue;
        *out = {x, y};
        return true;
    }
    return false;
}

Army Generator::GuardArmy(Point2 at, int stacks) {
    Army army;
    const int tier = TierAt(at.x, at.y), power = GuardPower(DistanceToCastles(at.x, at.y)) / stacks;
    for (int i = 0; i < stacks; ++i) {
        const int creature = RandomCreature(tier - (i & 1));
        army.Add(creature, std::max(1, power / static_cast<int>(kCreatureInfo[creature].power)));
    }
    return army;
}

bool Generator::PlaceCastles(std::string* error) {
    HeroPool& pool = db_.heroPool;
    std::vector<bool> usedType(pool.TemplateCount(), false);
    for (int p = 0; p < src_.players; ++p) {
        const int faction = FactionOf(p);
        const CastleType* type = nullptr;
        for (const CastleType* t : db_.castleTypes)
            if (t && t->faction == faction && t->sizeClass == src_.castleSize) type = t;
        if (!type) {
            *error = "no castle type of faction " + std::to_string(faction);
            return false;
        }
        const Point2 home = homes_[p];
        std::vector<CellEntry> cells;
        for (const CellOffset& c : type->cells) cells.push_back({c.dx, c.dy});
        if (!CanPlace(home.x, home.y, cells, true)) {
            *error = "no room for the castle of player " + std::to_string(p);
            return false;
        }
        const std::string avatarId = objects_.castles[type->index].id;
        Occupy(home.x, home.y, cells, true, FindAvatar(avatars_, avatarId));
        Player* player = world_.CreatePlayer(p, p, p == 0 ? PlayerKind::Human : PlayerKind::Computer);
        (void)player;
        Castle* castle = new Castle(world_, type, Point(home.x, home.y), String());
        MemoryStream defaults(1);
        castle->Buildings().Load(defaults);  // format 0: the faction's default buildings
        castle->SetOwner(p);
        world_.AddCastle(castle);
        // The player's first hero stands in the castle.
        for (u32 t = 0; t < pool.TemplateCount(); ++t) {
            if (usedType[t] || pool.TemplateAt(t)->heroClass != faction) continue;
            usedType[t] = true;
            if (Hero* hero = pool.Take(static_cast<u16>(t))) {
                // The middle of the faction's starting range, not the generator's draw: the map
                // is made once, and a lucky draw would favour one seat in every game played on
                // it. Or no army, for which the game draws a starting army at every start: on a
                // map where the computer players' first weeks follow the layout whatever the
                // game's seed, who is strong early then changes from game to game.
                if (src_.drawnArmies)
                    hero->GetArmy().Clear();
                else
                    hero->GetArmy() = MiddleStartingArmy(faction);
                world_.PlaceHero(hero, world_.FindPlayer(p), Point(home.x, home.y),
                                 static_cast<u8>(type->HeroFacing()));
                break;
            }
        }
        castle->PostLoad();
    }
    return true;
}

void Generator::PlaceRoads() {
    // Straight tracks from every castle's front to the middle stay clear of scenery.
    const Point2 middle = {n_ / 2, n_ / 2};
    for (const Point2& h : homes_) {
        int x = h.x + 1, y = h.y + 1;
        while (x != middle.x || y != middle.y) {
            if (InMap(x, y) && Use(x, y) == Free) Use(x, y) = Reserved;
            if (x != middle.x) x += x < middle.x ? 1 : -1;
            if (y != middle.y && (x == middle.x || (x + y) % 3 != 0)) y += y < middle.y ? 1 : -1;
        }
    }
}

bool Generator::PlaceMines(int player, std::string* error) {
    // Sawmill and iron mine close by, then gold and a rare mine a little farther out, guarded;
    // the other players' stand where the first player's stand, turned about the middle, behind
    // the same guards. Every start has the first four, or the attempt fails.
    static const char* const kNear[] = {"mine_timber", "mine_iron", "mine_gold"};
    std::vector<FirstMine> list;
    for (int i = 0; i < src_.minesPerPlayer; ++i)
        list.push_back({i < 3 ? kNear[i] : kRareMines[rng_.Below(4)], {0, 0}, size_t(i), Army()});
    list.push_back({"watchtower", {0, 0}, list.size(), Army()});  // on the way out
    if (player > 0) list = firstMines_;
    for (const FirstMine& entry : list) {
        const int rare =
            src_.rareMineForFirstDwelling ? NeededFirst(FactionOf(player)) : MostNeeded(FactionOf(player), 3, 6);
        const std::string& id = entry.order == 3 ? kRareMines[rare - 3] : entry.id;
        const size_t i = entry.order;
        int index = -1;
        for (size_t k = 0; k < objects_.ownCnsts.size(); ++k)
            if (objects_.ownCnsts[k].id == id) index = static_cast<int>(k);
        const OwnCnstTemplate* t = index < 0 ? nullptr : db_.OwnCnstTemplateAt(index);
        if (!t) continue;
        const bool tower = id == "watchtower";
        // The gold mine and the first rare mine within two days' walk, beside the way to the
        // middle, where a new player walking out sees them.
        const bool byTheWay = i == 2 || i == 3;
        const int minD = tower ? 9 : i < 2 ? 4 : i == 2 ? 5 : i == 3 ? 6 : 8;
        const int maxD = tower ? 14 : i < 2 ? 7 : i == 2 ? 7 : i == 3 ? 8 : 12;
        const std::vector<CellEntry>& cells = objects_.ownCnsts[index].cells;
        Point2 spot;
        if (player > 0) {
            spot = AtEveryStart(entry.spot, player);
            const int d = std::max(std::abs(spot.x - homes_[player].x), std::abs(spot.y - homes_[player].y));
            const bool fits = d >= minD && d <= maxD && FreeSpot(spot, cells, true);
            // Where the copy does not fit, another spot as far out, beside this player's way out
            // when the first player's is beside his.
            bool found = fits;
            for (int tries = 0; tries < (byTheWay ? 400 : 1) && !found; ++tries) {
                if (!FindSpot(homes_[player], minD, maxD, cells, true, &spot)) break;
                found = !byTheWay || OffTheWayOut(spot, player) <= kBesideTheWay;
            }
            if (!found) spot = {-1, -1};
        } else {
            // Where every seat's turn of it is free too.
            bool found = false;
            for (int tries = 0; tries < (byTheWay ? 400 : 40) && !found; ++tries) {
                if (!FindSpot(homes_[0], minD, maxD, cells, true, &spot)) break;
                found = !byTheWay || OffTheWayOut(spot) <= kBesideTheWay;
                for (int other = 1; other < src_.players && found; ++other) {
                    const Point2 turned = AtEveryStart(spot, other);
                    found = FreeSpot(turned, cells, true) && DistanceToCastles(turned.x, turned.y) >= minD;
                }
            }
            if (!found && (byTheWay || !FindSpot(homes_[0], minD, maxD, cells, true, &spot))) spot = {-1, -1};
        }
        if (spot.x < 0) {
            if (i >= 4 || tower) continue;
            *error = "no room for the " + id + " of player " + std::to_string(player);
            return false;
        }
        Army guards = entry.guards;
        if (player == 0) {
            if (!tower && i >= 2) guards = GuardArmy(spot, 2);
            firstMines_.push_back({id, spot, i, guards});
        }
        Occupy(spot.x, spot.y, cells, true, FindAvatar(avatars_, "owncnst_" + id));
        OwnCnst* mine =
            static_cast<OwnCnst*>(const_cast<OwnCnstTemplate*>(t)->CreateInstance(world_, Point(spot.x, spot.y)));
        mine->SetOwner(-1);
        mine->Guards() = guards;
        world_.AddOwnCnst(mine);
    }
    return true;
}

void Generator::PlaceNeutralCastles() {
    // In sets of one for every seat, turned about the middle like the players' castles; the
    // rest, one by one, as near the middle as they fit.
    for (int left = src_.neutralCastles; left > 0;) {
        const int group = left >= src_.players ? src_.players : 1;
        left -= group;
        const int faction = rng_.Below(6);
        const CastleType* type = nullptr;
        for (const CastleType* t : db_.castleTypes)
            if (t && t->faction == faction && t->sizeClass == 1) type = t;
        if (!type) continue;
        std::vector<CellEntry> cells;
        for (const CellOffset& c : type->cells) cells.push_back({c.dx, c.dy});
        auto fits = [&](Point2 p) {
            return InMap(p.x, p.y) && p.x >= 4 && p.y >= 4 && p.x <= n_ - 4 && p.y <= n_ - 4 &&
                   DistanceToCastles(p.x, p.y) >= 12 && CanPlace(p.x, p.y, cells, true);
        };
        std::vector<Point2> spots;
        for (int tries = 0; tries < 200 && spots.empty(); ++tries) {
            const int r = group == 1 ? tries / 8 : n_ / 2;
            const Point2 first = {n_ / 2 + rng_.Range(-r, r), n_ / 2 + rng_.Range(-r, r)};
            std::vector<Point2> set;
            for (int turn = 0; turn < group; ++turn) {
                const Point2 p = Turned(first, turn, group);
                if (!fits(p)) break;
                set.push_back(p);
            }
            if (static_cast<int>(set.size()) == group) spots = set;
        }
        for (const Point2& spot : spots) {
            Occupy(spot.x, spot.y, cells, true, FindAvatar(avatars_, objects_.castles[type->index].id));
            homes_.push_back(spot);  // guards grow stronger away from it too
            Castle* castle = new Castle(world_, type, Point(spot.x, spot.y), String());
            MemoryStream defaults(1);
            castle->Buildings().Load(defaults);
            castle->Garrison().Add(6 * faction, 1);
            castle->Garrison().Add(6 * faction + 1, 1);
            world_.AddCastle(castle);
            castle->PostLoad();
            // Counts are drawn at every start.
            for (int s = 0; s < Army::kSlots; ++s)
                if (!castle->Garrison()[s].IsEmpty()) castle->Garrison()[s].count = 0;
        }
    }
}

void Generator::PlaceSites() {
    for (int i = 0; i < src_.sitesPerPlayer; ++i) {
        const int k = rng_.Below(static_cast<int>(objects_.visCnsts.size()));
        const VisCnstRecord& record = objects_.visCnsts[k];
        // Dwellings of the neutral creatures stay rare.
        if (record.kind == 8 && record.creature >= 36 && rng_.Below(3) != 0) continue;
        VisCnstTemplate* t = const_cast<VisCnstTemplate*>(db_.VisCnstTemplateAt(static_cast<u32>(k)));
        if (!t) continue;
        const Point2 first = EverySeatsCell(
            [&](Point2 p) { return FreeSpot(p, record.cells, true) && DistanceToCastles(p.x, p.y) >= 4; });
        if (first.x < 0) continue;
        const int skill = rng_.Below(kSkillCount);
        const Army guards = TierAt(first.x, first.y) >= 2 ? GuardArmy(first, 2) : Army();
        for (int turn = 0; turn < src_.players; ++turn) {
            const Point2 spot = Turned(first, turn);
            Occupy(spot.x, spot.y, record.cells, true, FindAvatar(avatars_, "viscnst_" + record.id));
            VisCnst* site = static_cast<VisCnst*>(t->CreateInstance(world_, Point(spot.x, spot.y)));
            if (record.kind == 9) static_cast<SkillTeacher*>(site)->skill = skill;
            if (record.kind == 8) {
                CreatureDwelling* dwelling = static_cast<CreatureDwelling*>(site);
                dwelling->available = dwelling->growth;
            }
            site->Guards() = guards;
            world_.AddVisCnst(site);
        }
    }
}

bool Generator::OpenCell(Point2 p) {
    return p.x >= 1 && p.y >= 1 && p.x <= n_ - 2 && p.y <= n_ - 2 && Cost(p.x, p.y) >= 0 && Use(p.x, p.y) == Free;
}

void Generator::PlaceGuards() {
    for (int i = 0; i < src_.guardsPerPlayer; ++i) {
        const Point2 first = EverySeatsCell([this](Point2 p) {
            return InMap(p.x, p.y) && Cost(p.x, p.y) >= 0 && Use(p.x, p.y) != Taken && Use(p.x, p.y) != Scenery &&
                   DistanceToCastles(p.x, p.y) >= 5;
        });
        if (first.x < 0) continue;
        const int creature = RandomCreature(TierAt(first.x, first.y));
        const int power = GuardPower(DistanceToCastles(first.x, first.y));
        const int count = std::max(1, power / int(kCreatureInfo[creature].power));
        for (int turn = 0; turn < src_.players; ++turn) {
            const Point2 p = Turned(first, turn);
            MapGuard* guard = new MapGuard(world_, Point(p.x, p.y), creature, count, 0, MapGuard::MayJoin, 0);
            guard->joinRoll = -1;
            Use(p.x, p.y) = Taken;
            world_.AddMapGuard(guard);
        }
    }
}

void Generator::PlaceItems() {
    for (int i = 0; i < src_.itemsPerPlayer; ++i) {
        const Point2 first =
            EverySeatsCell([this](Point2 p) { return OpenCell(p) && DistanceToCastles(p.x, p.y) >= 2; });
        if (first.x < 0) continue;
        const int roll = rng_.Below(20);
        const int resource = rng_.Below(7), spell = rng_.Below(kSpellCount);
        int artifact = -1;
        for (int tries = 0; tries < 20 && artifact < 0; ++tries) {
            const int k = rng_.Below(static_cast<int>(db_.artifacts.Count()));
            if (db_.ArtifactAt(k)) artifact = k;
        }
        if (roll >= 15 && roll < 17 && artifact < 0) continue;
        const Army guards = roll >= 9 && TierAt(first.x, first.y) >= 1 ? GuardArmy(first, 1) : Army();
        for (int turn = 0; turn < src_.players; ++turn) {
            const Point2 p = Turned(first, turn);
            const Point cell(p.x, p.y);
            MapItem* item = nullptr;
            if (roll < 9) {
                ResourceItem* pile = new ResourceItem(world_, cell, resource, 1);
                pile->amount = 0;
                item = pile;
            } else if (roll < 13) {
                TreasureChestItem* chest = new TreasureChestItem(world_, cell, 500);
                chest->value = -1;
                item = chest;
            } else if (roll < 15) {
                CampItem* camp = new CampItem(world_, cell, 400, 1, 4);
                camp->gold = camp->type = camp->amount = -1;
                item = camp;
            } else if (roll < 17) {
                item = new ArtifactItem(world_, cell, artifact);
            } else if (roll < 19) {
                item = new SpellScrollItem(world_, cell, SpellForFaction(spell, FactionOf(NearestStart(p))));
            } else {
                // A plain item gives nothing: its message says so, or it would vanish without a word.
                item = new PlainItem(world_, cell, 10);
                item->message = ToGameString(kSpoiledSupplies);
            }
            if (item->kind >= MapItem::TreasureChest) item->guards = guards;
            Use(p.x, p.y) = Taken;
            world_.AddMapItem(item);
        }
    }
}

Point2 Generator::EverySeatsCell(const std::function<bool(Point2)>& fits) {
    for (int tries = 0; tries < 50; ++tries) {
        const Point2 first = {rng_.Range(1, n_ - 2), rng_.Range(1, n_ - 2)};
        bool all = true;
        for (int turn = 0; turn < src_.players && all; ++turn) {
            const Point2 p = Turned(first, turn);
            all = fits(p);
            for (int other = 0; other < turn && all; ++other) {
                const Point2 q = Turned(first, other);
                all = std::max(std::abs(p.x - q.x), std::abs(p.y - q.y)) > 4;
            }
        }
        if (all) return first;
    }
    return {-1, -1};
}

Point2 Generator::AtEveryStart(Point2 first, int player) const {
    // The first player's offset from its castle, turned, from this player's castle.
    const Point2 turned = Turned(first, player), origin = Turned(homes_[0], player);
    return {homes_[player].x + turned.x - origin.x, homes_[player].y + turned.y - origin.y};
}

bool Generator::OpenCellNear(Point2 home, int minDistance, int maxDistance, Point2* out) {
    for (int tries = 0; tries < 400; ++tries) {
        const Point2 p = {home.x + rng_.Range(-maxDistance, maxDistance),
                          home.y + rng_.Range(-maxDistance, maxDistance)};
        const int d = std::max(std::abs(p.x - home.x), std::abs(p.y - home.y));
        if (d < minDistance || !OpenCell(p)) continue;
        *out = p;
        return true;
    }
    return false;
}

void Generator::PlaceAtEveryStart(int minDistance, int maxDistance, const std::function<MapItem*(Point, int)>& make,
                                  bool byTheWay) {
    Point2 first;
    bool found = false;
    for (int tries = 0; tries < 40 && !found; ++tries)
        found = OpenCellNear(homes_[0], minDistance, maxDistance, &first) &&
                (!byTheWay || OffTheWayOut(first) <= kBesideTheWay);
    if (!found) return;
    const Army guards = GuardArmy(first, 1);
    for (int player = 0; player < src_.players; ++player) {
        Point2 p = AtEveryStart(first, player);
        const int d = std::max(std::abs(p.x - homes_[player].x), std::abs(p.y - homes_[player].y));
        if ((d < minDistance || d > maxDistance || !OpenCell(p)) &&
            !OpenCellNear(homes_[player], minDistance, maxDistance, &p))
            continue;
        MapItem* item = make(Point(p.x, p.y), player);
        if (item->kind >= MapItem::TreasureChest) item->guards = guards;
        Use(p.x, p.y) = Taken;
        world_.AddMapItem(item);
    }
}

void Generator::PlaceMakeweights() {
    // The factions' starting armies differ in worth: next to each start whose faction's army is
    // worth less than the strongest one's on the map, creatures of its own faction wait to join,
    // in stacks its first hero is sure to take, making up the difference.
    auto worth = [](int faction) { return MiddleStartingArmy(faction).Power(); };
    int best = 0;
    for (int p = 0; p < src_.players; ++p) best = std::max(best, worth(FactionOf(p)));
    constexpr int kStackWorth = 350;
    for (int p = 0; p < src_.players; ++p) {
        const StartingArmyRow& row = StartingArmyTable[FactionOf(p)];
        const int power = int(kCreatureInfo[row.creature2].power);
        for (int gap = best - worth(FactionOf(p)); gap >= power; gap -= kStackWorth) {
            Point2 cell;
            if (!OpenCellNear(homes_[p], 2, 5, &cell)) break;
            const int count = std::max(1, std::min(gap, kStackWorth) / power);
            world_.AddMapGuard(
                new MapGuard(world_, Point(cell.x, cell.y), row.creature2, count, 0, MapGuard::Joins, 1));
            Use(cell.x, cell.y) = Taken;
        }
    }
}

void Generator::PlaceScenery() {
    // Scenery by the terrain it stands on; a cell is only filled when its passable neighbours
    // stay joined around it, so no passage is ever closed.
    static const char* const kByTerrain[7][3] = {
        {nullptr, nullptr, nullptr},
        {"scenery_desert_palm_tree", "scenery_pile_of_loose_rocks", "scenery_grey_boulders"},
        {"scenery_bare_dead_tree", "scenery_grey_boulders", "scenery_rolling_grassy_hill"},
        {"scenery_leafy_oak_tree", "scenery_dark_green_pine_tree", "scenery_white_birch_trees"},
        {"scenery_dense_jungle_bush", "scenery_black_bubbling_tar_pool", "scenery_round_pond_with_lily_pads"},
        {"scenery_brown_rocky_mountain", "scenery_snow_capped_mountain_peak", "scenery_two_mossy_standing_stones"},
        {"scenery_smoking_volcano_with_lava", "scenery_pile_of_loose_rocks", "scenery_bare_dead_tree"},
    };
    static const int ringX[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
    static const int ringY[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
    auto place = [&](int x, int y, int pick) {
        if (Use(x, y) != Free || Cost(x, y) < 0) return;
        int runs = 0, open = 0;
        for (int i = 0; i < 8; ++i) {
            const bool a = Passable(x + ringX[i], y + ringY[i]);
            const bool b = Passable(x + ringX[(i + 1) % 8], y + ringY[(i + 1) % 8]);
            if (a) ++open;
            if (a && !b) ++runs;
        }
        if (open == 0 || runs > 1) return;
        const int terrain = MapGrid::CornerTerrain(world_.At(x, y), 0);
        const char* id = kByTerrain[terrain][pick];
        if (!id) return;
        const int avatar = FindAvatar(avatars_, id);
        if (avatar < 0 || avatars_[avatar].cells.size() > 1) return;
        Use(x, y) = Scenery;
        SetCost(x, y, kBlocked);
        SetAvatar(x, y, avatar);
    };
    // Drawn once for a cell and its turns about the middle, so that every start has the same.
    std::vector<u8> drawn(n_ * n_, 0);
    for (int y0 = 0; y0 < n_; ++y0)
        for (int x0 = 0; x0 < n_; ++x0) {
            if (drawn[y0 * n_ + x0]) continue;
            const bool chosen = rng_.Below(100) < src_.sceneryPercent;
            const int pick = rng_.Below(3);
            for (int turn = 0; turn < src_.players; ++turn) {
                const Point2 t = Turned({x0, y0}, turn);
                if (!InMap(t.x, t.y) || drawn[t.y * n_ + t.x]) continue;
                drawn[t.y * n_ + t.x] = 1;
                if (chosen) place(t.x, t.y, pick);
            }
        }
}

bool Generator::CheckReachable(std::string* error) {
    std::vector<u8> seen(n_ * n_, 0);
    std::vector<Point2> queue;
    const Point2 start = fronts_.empty() ? Point2{0, 0} : fronts_[0];
    if (!Passable(start.x, start.y)) {
        *error = "the first castle cannot be left";
        return false;
    }
    queue.push_back(start);
    seen[start.y * n_ + start.x] = 1;
    for (size_t i = 0; i < queue.size(); ++i) {
        const Point2 p = queue[i];
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = p.x + dx, y = p.y + dy;
                if (!InMap(x, y) || seen[y * n_ + x]) continue;
                // Guards and items can be fought or taken; buildings, scenery and water stop.
                MapObject* object = world_.ObjectAt(Point(x, y));
                const bool movable = object && object->movable && !ObjectAs<Hero>(object);
                const bool through = Cost(x, y) >= 0 && (Use(x, y) == Free || Use(x, y) == Reserved || movable);
                if (!through) continue;
                seen[y * n_ + x] = 1;
                queue.push_back({x, y});
            }
    }
    for (const Point2& f : fronts_)
        if (!seen[f.y * n_ + f.x]) {
            *error = "a construction at (" + std::to_string(f.x - 1) + ", " + std::to_string(f.y - 1) +
                     ") cannot be reached";
            return false;
        }
    return true;
}

bool Generator::Run(std::string* error) {
    if (n_ < 16 || n_ > 256 || src_.players < 1 || src_.players > 6) {
        *error = "map side must be 16..256 and players 1..6";
        return false;
    }
    world_.Clear();
    world_.Seed().SetState(src_.seed);
    db_.ClearHeroPool();
    db_.BuildHeroPool();
    if (!world_.ResizeMap(n_, n_)) {
        *error = "no memory for the map";
        return false;
    }
    use_.assign(n_ * n_, Free);
    PlaceHomes();
    MakeTerrain();
    ComputeCosts();
    if (!PlaceCastles(error)) return false;
    PlaceRoads();
    for (int p = 0; p < src_.players; ++p)
        if (!PlaceMines(p, error)) return false;
    PlaceMakeweights();
    // A scroll of the first guilds' adventure spell a few days' walk from every start, so that
    // every player can learn one in the first weeks whatever its guild offers.
    PlaceAtEveryStart(kScrollNear, kScrollFar,
                      [this](Point at, int) { return new SpellScrollItem(world_, at, kSeeingStone); });
    PlaceNeutralCastles();
    PlaceSites();
    PlaceGuards();
    PlaceItems();
    PlaceScenery();
    // Piles beside the way out within the first days' walk, where a new player sees them: the ore
    // and wood his first buildings take, gold, and what his dwellings take most. A way out too
    // short for them (a small map's starts are days apart, not weeks) has none.
    const int wayOut = std::max(std::abs(homes_[0].x - n_ / 2), std::abs(homes_[0].y - n_ / 2));
    for (int pile : {kIronPile, kIronPile, kWoodPile, kGoldPile, kOwnPile, kOwnPile}) {
        if (wayOut <= kPileFar + 2) break;
        PlaceAtEveryStart(kPileNear, kPileFar, [this, pile](Point at, int player) {
            const int type = pile == kOwnPile ? MostNeeded(FactionOf(player), 1, 6) : pile;
            ResourceItem* item = new ResourceItem(world_, at, type, 1);
            item->amount = 0;
            return item;
        }, true);
    }
    // And a chest within the first day's walk.
    PlaceAtEveryStart(kChestNear, kChestFar, [this](Point at, int) {
        TreasureChestItem* chest = new TreasureChestItem(world_, at, 500);
        chest->value = -1;
        return chest;
    });
    if (!CheckReachable(error)) return false;
    world_.SetDay(1);
    world_.SetMapSizeIndex(src_.sizeIndex);
    world_.Name() = ToGameString(src_.name);
    world_.Description() = ToGameString(src_.description);
    world_.RecomputeAllVisibility();
    // The pool is built again at every start; a map stores only the heroes it places.
    db_.ClearHeroPool();
    world_.Seed().SetState(src_.gameSeed);
    return true;
}

bool ParseSource(const Block& block, MapSource* map, std::string* error) {
    map->where = block.Where();
    for (const BlockField& f : block.fields) {
        long v = 0;
        auto number = [&](long lo, long hi, int* out) {
            if (!ParseInt(f.value, lo, hi, &v)) {
                *error = block.Where(&f) + f.key + " must be " + std::to_string(lo) + ".." + std::to_string(hi);
                return false;
            }
            *out = static_cast<int>(v);
            return true;
        };
        bool ok = true;
        if (f.key == "file")
            map->file = f.value;
        else if (f.key == "name")
            map->name = f.value;
        else if (f.key == "description")
            map->description = f.value;
        else if (f.key == "size")
            ok = number(0, 3, &map->sizeIndex);
        else if (f.key == "side")
            ok = number(16, 256, &map->side);
        else if (f.key == "players")
            ok = number(1, 6, &map->players);
        else if (f.key == "castle_size")
            ok = number(1, 3, &map->castleSize);
        else if (f.key == "lakes")
            ok = number(0, 64, &map->lakes);
        else if (f.key == "scenery")
            ok = number(0, 40, &map->sceneryPercent);
        else if (f.key == "mines")
            ok = number(0, 6, &map->minesPerPlayer);
        else if (f.key == "sites")
            ok = number(0, 20, &map->sitesPerPlayer);
        else if (f.key == "items")
            ok = number(0, 40, &map->itemsPerPlayer);
        else if (f.key == "guards")
            ok = number(0, 40, &map->guardsPerPlayer);
        else if (f.key == "neutral_castles")
            ok = number(0, 12, &map->neutralCastles);
        else if (f.key == "rare_mine") {
            ok = f.value == "most_needed" || f.value == "first_needed";
            map->rareMineForFirstDwelling = f.value == "first_needed";
            if (!ok) *error = block.Where(&f) + "rare_mine must be most_needed or first_needed";
        } else if (f.key == "starting_armies") {
            ok = f.value == "middle" || f.value == "drawn";
            map->drawnArmies = f.value == "drawn";
            if (!ok) *error = block.Where(&f) + "starting_armies must be middle or drawn";
        }
        else if (f.key == "seed" || f.key == "game_seed") {
            int s = 0;
            ok = number(0, 0x7FFFFFFF, &s);
            (f.key == "seed" ? map->seed : map->gameSeed) = static_cast<unsigned>(s);
        } else if (f.key == "factions") {
            std::vector<long> list;
            if (!ParseIntList(f.value, &list)) ok = false;
            for (long x : list) {
                if (x < 0 || x > 5) ok = false;
                map->factions.push_back(static_cast<int>(x));
            }
            if (!ok) *error = block.Where(&f) + "factions must be numbers 0..5";
        } else {
            *error = block.Where(&f) + "unknown field " + f.key;
            return false;
        }
        if (!ok) return false;
    }
    if (map->file.empty() || map->name.empty()) {
        *error = block.Where() + "a map needs a file and a name";
        return false;
    }
    return true;
}

}  // namespace

bool LoadMapSources(const std::string& folder, std::vector<MapSource>* maps, std::string* error) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".txt") files.push_back(entry.path().string());
    if (ec) {
        *error = "cannot read " + folder;
        return false;
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        std::vector<Block> blocks;
        if (!LoadBlocks(file, &blocks, error)) return false;
        for (const Block& block : blocks) {
            if (block.kind != "map") {
                *error = block.Where() + "unknown block [" + block.kind + "]";
                return false;
            }
            MapSource map;
            if (!ParseSource(block, &map, error)) return false;
            maps->push_back(map);
        }
    }
    return true;
}

bool BuildMap(const MapSource& source, const ObjectsData& objects, const std::vector<AvatarRecord>& avatars,
              const std::string& path, std::string* error) {
    std::string why;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        Generator generator(source, objects, avatars, source.seed + static_cast<unsigned>(attempt) * 7919u);
        if (generator.Run(&why)) {
            if (source.finish) source.finish();
            const bool saved = TheGame.GetWorld().SaveFile(ToGameString(path)) == 1;
            TheGame.GetWorld().Clear();
            if (!saved) {
                *error = "cannot write " + path;
                return false;
            }
            return true;
        }
    }
    TheGame.GetWorld().Clear();
    TheGame.Database().ClearHeroPool();
    *error = source.where + why;
    return false;
}

bool BuildMaps(const std::string& contentDir, const std::string& outDir, std::string* error) {
    ObjectsData objects;
    std::vector<AvatarRecord> avatars;
    std::vector<MapSource> maps;
    if (!LoadObjectsSources(contentDir + "/objects", &objects, error) ||
        !LoadAvatarsSources(contentDir + "/avatars", &avatars, error) ||
        !LoadMapSources(contentDir + "/maps", &maps, error))
        return false;
    GameDatabase& db = TheGame.Database();
    if (!db.LoadFrom(ToGameString(outDir + "/"))) {
        *error = std::string("cannot load the game data: ") + db.LoadError();
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(outDir + "/Maps", ec);
    bool ok = true;
    for (const MapSource& map : maps) {
        const std::string path = outDir + "/Maps/" + map.file;
        if (!BuildMap(map, objects, avatars, path, error)) {
            ok = false;
            break;
        }
        MapHeader header;
        if (!TheGame.GetWorld().LoadFile(ToGameString(path), header)) {
            *error = path + ": " + TheGame.GetWorld().LoadError();
            ok = false;
            break;
        }
        TheGame.GetWorld().Clear();
        db.ClearHeroPool();
    }
    db.Unload();
    return ok;
}

}  // namespace tools
