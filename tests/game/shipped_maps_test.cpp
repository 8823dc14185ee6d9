// The shipped maps are fair and open: every start reaches every other player's castle on foot,
// the guards within a week's walk of a start are weaker than the starting army, and games of
// computer players spread their wins over the seats and last long enough to be worth playing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <queue>
#include <utility>
#include <ostream>
#include <string>
#include <vector>

#include "world/castle.h"
#include "world/building.h"
#include "world/building_tables.h"
#include "world/castle_buildings.h"
#include "world/fog_map.h"
#include "world/path.h"
#include "world/creature_info.h"
#include "world/dwelling_building.h"
#include "game/game.h"
#include "world/hero.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/own_cnst_template.h"
#include "world/player.h"
#include "world/spell_info.h"
#include "world/vis_cnst.h"
#include "world/world.h"
#include "tools/lib/play.h"

namespace {

struct ShippedMap {
    const char* file;
    int seats;
    int minMedianDays;              // 0: no bound
    bool recruitingNewPlayerGrows;  // laid out for a new player who recruits as well as builds
    bool drawnArmies;               // the first heroes' armies drawn at every start, not the middle counts
};

const ShippedMap kMaps[] = {
    {"duel.twm", 2, 30, true, false},
    {"three_crowns.twm", 3, 0, true, false},
    {"four_winds.twm", 4, 0, false, false},
    {"sixfold_realm.twm", 6, 0, false, true},
};
void PrintTo(const ShippedMap& m, std::ostream* os) { *os << m.file; }

constexpr int kGames = 40;
constexpr int kDayLimit = 150;      // a game still open then has no winner
constexpr int kFirstWeekReach = 7;  // cells from a castle a starting hero clears in its first week

twtool::PlayOptions OptionsFor(const char* map, u32 seed) {
    twtool::PlayOptions options;
    options.map = std::string(TW_GAME_DIR) + "/Maps/" + map;
    options.seed = seed;
    options.days = kDayLimit;
    options.maxUpdatesPerTurn = 20000;
    return options;
}

// Nothing a hero picks up vanishes without a word: an item that gives nothing (a plain item)
// carries a message that says so.
TEST(ShippedMaps, AnItemThatGivesNothingSaysSo) {
    int plain = 0;
    for (const ShippedMap& m : kMaps) {
        std::string error;
        ASSERT_TRUE(twtool::StartComputerGame(OptionsFor(m.file, 1), &error)) << error;
        for (const MapItem* item : TheGame.GetWorld().MapItems())
            if (item->kind == MapItem::Plain) {
                ++plain;
                EXPECT_FALSE(item->message.IsEmpty()) << m.file << ": the item at (" << item->x << ", " << item->y
                                                      << ") gives nothing and says nothing";
            }
        twtool::EndComputerGame();
    }
    EXPECT_GT(plain, 0) << "no shipped map has such an item to look at";
}

// Cells reached on foot from the start: land a hero may stand on. Guards and items are fought or
// taken on the way; scenery, water and the blocked cells of buildings stop.
std::vector<u8> ReachOnFoot(const World& world, Point start) {
    const Grid<i8>& cost = world.TerrainCosts();
    const int w = static_cast<int>(cost.Width()), h = static_cast<int>(cost.Height());
    std::vector<u8> seen(size_t(w) * h, 0);
    std::vector<Point> queue{start};
    seen[size_t(start.y) * w + start.x] = 1;
    for (size_t i = 0; i < queue.size(); ++i) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = queue[i].x + dx, y = queue[i].y + dy;
                if (x < 0 || y < 0 || x >= w || y >= h || seen[size_t(y) * w + x] || cost.At(x, y) < 0) continue;
                seen[size_t(y) * w + x] = 1;
                queue.push_back(Point(x, y));
            }
    }
    return seen;
}

int Distance(Point a, int x, int y) { return std::max(std::abs(a.x - x), std::abs(a.y - y)); }

// The weakest army a first hero of the class can start with: the fewest of each starting stack.
i32 WeakestStartingArmy(int heroClass) {
    const StartingArmyRow& row = StartingArmyTable[heroClass];
    Army army;
    army.Add(row.creature1, row.min1);
    if (row.min2 > 0) army.Add(row.creature2, row.min2);
    return army.Power();
}

// Every start reaches every other player's castle; every guard within a week's walk of a
// player's castle has less power than that player's starting army, whatever the draw.
void ExpectOpenAndGentleStart(const char* map, u32 seed) {
    std::string error;
    ASSERT_TRUE(twtool::StartComputerGame(OptionsFor(map, seed), &error)) << error;
    World& world = TheGame.GetWorld();
    const int w = static_cast<int>(world.TerrainCosts().Width());
    for (Player* player : world.Players()) {
        for (Hero* hero : player->Heroes()) {
            const std::vector<u8> reach = ReachOnFoot(world, Point(hero->x, hero->y));
            for (Player* other : world.Players())
                for (Castle* castle : other->Castles())
                    EXPECT_TRUE(reach[size_t(castle->y) * w + castle->x])
                        << map << ": the hero of player " << player->ColourId() << " cannot walk to the castle at ("
                        << castle->x << ", " << castle->y << ")";
        }
        i32 army = 0;
        for (Hero* hero : player->Heroes())
            army = std::max(army, std::min(hero->GetArmy().Power(), WeakestStartingArmy(hero->GetClass())));
        for (Castle* castle : player->Castles()) {
            const Point home(castle->x, castle->y);
            auto expectWeak = [&](const char* what, int x, int y, i32 power) {
                if (Distance(home, x, y) > kFirstWeekReach) return;
                EXPECT_LT(power, army) << map << " seed " << seed << ": " << what << " at (" << x << ", " << y
                                       << "), power " << power << ", near the castle of player " << player->ColourId()
                                       << " (starting army " << army << ")";
            };
            for (MapGuard* guard : world.MapGuards()) {
                Army stack;
                stack.Add(guard->stack.creature, guard->stack.count);
                expectWeak("a creature stack", guard->x, guard->y, stack.Power());
            }
            for (MapItem* item : world.MapItems()) expectWeak("a guarded item", item->x, item->y, item->guards.Power());
            for (VisCnst* site : world.VisCnsts())
                expectWeak("a guarded site", site->x, site->y, site->Guards().Power());
            for (OwnCnst* mine : world.NeutralOwnCnsts())
                expectWeak("a guarded construction", mine->x, mine->y, mine->Guards().Power());
        }
    }
    twtool::EndComputerGame();
}

// Every first hero starts with his faction's two starting stacks, each count within its range;
// on a map that leaves the armies to the game, games on other seeds start with other counts,
// and on the others every game starts with the middle counts, the same on every seed.
TEST(ShippedMaps, FirstArmiesAreTheFactionsStartingStacks) {
    constexpr u32 kSeeds = 6;
    for (const ShippedMap& m : kMaps) {
        std::vector<std::vector<i32>> counts;  // per seed: both stacks' counts of every seat
        for (u32 seed = 1; seed <= kSeeds; ++seed) {
            std::string error;
            ASSERT_TRUE(twtool::StartComputerGame(OptionsFor(m.file, seed), &error)) << error;
            counts.emplace_back();
            for (Player* player : TheGame.GetWorld().Players()) {
                ASSERT_FALSE(player->Heroes().IsEmpty()) << m.file;
                const Hero& hero = *player->Heroes().First();
                const StartingArmyRow& row = StartingArmyTable[hero.GetClass()];
                i32 first = 0, second = 0, others = 0;
                for (int s = 0; s < Army::kSlots; ++s) {
                    const CreatureStack& stack = hero.GetArmy()[s];
                    if (stack.IsEmpty()) continue;
                    (stack.creature == row.creature1 ? first : stack.creature == row.creature2 ? second : others) +=
                        stack.count;
                }
                const std::string where = std::string(m.file) + " seed " + std::to_string(seed) + " player " +
                                          std::to_string(player->ColourId());
                EXPECT_EQ(others, 0) << where;
                EXPECT_TRUE(first >= row.min1 && first < row.max1) << where << ": " << first << " of the first stack";
                EXPECT_TRUE(second >= row.min2 && second < row.max2) << where << ": " << second << " of the second";
                if (!m.drawnArmies) {
                    EXPECT_EQ(first, row.min1 + (row.max1 - row.min1 - 1) / 2) << where;
                    EXPECT_EQ(second, row.min2 + (row.max2 - row.min2 - 1) / 2) << where;
                }
                counts.back().push_back(first);
                counts.back().push_back(second);
            }
            twtool::EndComputerGame();
        }
        const bool differ = std::any_of(counts.begin(), counts.end(), [&](const auto& c) { return c != counts[0]; });
        EXPECT_EQ(differ, m.drawnArmies) << m.file;
    }
}

TEST(ShippedMaps, StartsAreOpenAndTheirGuardsBeatable) {
    for (const ShippedMap& m : kMaps)
        for (u32 seed : {1u, 2u, 3u}) ExpectOpenAndGentleStart(m.file, seed);
}

// Walking cost from the cell to every cell of the map, as a hero pays it: the step's terrain
// cost, half as much again for a diagonal. Guards and items are fought or taken on the way.
std::vector<int> WalkCost(const World& world, Point start) {
    const Grid<i8>& cost = world.TerrainCosts();
    const int w = static_cast<int>(cost.Width()), h = static_cast<int>(cost.Height());
    std::vector<int> best(size_t(w) * h, 1 << 30);
    using Entry = std::pair<int, int>;  // cost, cell
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    best[size_t(start.y) * w + start.x] = 0;
    open.push({0, start.y * w + start.x});
    while (!open.empty()) {
        const auto [c, cell] = open.top();
        open.pop();
        if (c > best[size_t(cell)]) continue;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = cell % w + dx, y = cell / w + dy;
                if ((!dx && !dy) || x < 0 || y < 0 || x >= w || y >= h || cost.At(x, y) < 0) continue;
                const int step = dx && dy ? cost.At(x, y) * 3 / 2 : cost.At(x, y);
                if (c + step >= best[size_t(y) * w + x]) continue;
                best[size_t(y) * w + x] = c + step;
                open.push({c + step, y * w + x});
            }
    }
    return best;
}

i32 FirstWeekRecruits(const Castle& castle) {
    i32 power = 0;
    const CastleBuildings& buildings = castle.Buildings();
    for (u32 i = 0; i < buildings.Count(); ++i)
        if (const DwellingBuilding* dwelling = ObjectAs<DwellingBuilding>(buildings.At(i)))
            if (dwelling->IsBuilt()) power += dwelling->stock * i32(kCreatureInfo[dwelling->Creature()].power);
    return power;
}

constexpr int kGrowingDays = 3;  // a few days' walk from the castle

// Every start has, within a few days' walk and behind guards its starting army and first week's
// recruits beat, a gold mine, a sawmill, an iron mine, a mine of a rare resource and a scroll of
// an adventure spell; and the guards grow stronger away from the castles.
void ExpectRoomToGrow(const char* map, u32 seed) {
    std::string error;
    ASSERT_TRUE(twtool::StartComputerGame(OptionsFor(map, seed), &error)) << error;
    World& world = TheGame.GetWorld();
    const int w = static_cast<int>(world.TerrainCosts().Width());
    for (Player* player : world.Players()) {
        ASSERT_FALSE(player->Heroes().IsEmpty() || player->Castles().IsEmpty()) << map;
        Hero* hero = player->Heroes().First();
        const Castle* castle = player->Castles().First();
        const std::vector<int> walk = WalkCost(world, Point(hero->x, hero->y));
        const int reach = kGrowingDays * hero->MaxMovement();
        const i32 strength = hero->GetArmy().Power() + FirstWeekRecruits(*castle);
        auto near = [&](const MapObject* object, const Army& guards) {
            return walk[size_t(object->y) * w + object->x] <= reach && guards.Power() < strength;
        };
        bool mine[7] = {};
        for (OwnCnst* site : world.NeutralOwnCnsts()) {
            const BonusOwnCnstTemplate* t = ObjectAs<BonusOwnCnstTemplate>(site->Template());
            if (!t || !near(site, site->Guards())) continue;
            for (int r = 0; r < 7; ++r)
                if (t->bonuses[Stat::Income + r] > 0) mine[r] = true;
        }
        const char* const kNames[3] = {"gold mine", "sawmill", "iron mine"};
        for (int r = 0; r < 3; ++r)
            EXPECT_TRUE(mine[r]) << map << " seed " << seed << ": player " << player->ColourId() << " has no "
                                 << kNames[r] << " within reach";
        EXPECT_TRUE(mine[3] || mine[4] || mine[5] || mine[6])
            << map << " seed " << seed << ": player " << player->ColourId() << " has no rare mine within reach";
        bool spell = false;
        for (MapItem* item : world.MapItems())
            if (const SpellScrollItem* scroll = ObjectAs<SpellScrollItem>(item))
                spell = spell || (!kSpellInfo[scroll->spell].battle && near(item, item->guards));
        EXPECT_TRUE(spell) << map << " seed " << seed << ": player " << player->ColourId()
                           << " has no adventure spell to learn within reach";
    }
    // Every guard by its distance from the nearest player's castle: the farthest third is half
    // as strong again as the nearest third.
    std::vector<std::pair<int, i32>> guards;
    auto add = [&](const MapObject* at, i32 power) {
        if (power <= 0) return;
        int d = 1 << 30;
        for (Player* player : world.Players())
            for (Castle* castle : player->Castles())
                d = std::min(d, Distance(Point(castle->x, castle->y), at->x, at->y));
        guards.push_back({d, power});
    };
    for (MapGuard* guard : world.MapGuards()) {
        if (guard->disposition == MapGuard::Joins) continue;
        Army stack;
        stack.Add(guard->stack.creature, guard->stack.count);
        add(guard, stack.Power());
    }
    for (OwnCnst* site : world.NeutralOwnCnsts()) add(site, site->Guards().Power());
    for (MapItem* item : world.MapItems()) add(item, item->guards.Power());
    std::sort(guards.begin(), guards.end());
    ASSERT_GE(guards.size(), 9u) << map;
    const size_t third = guards.size() / 3;
    i64 nearPower = 0, farPower = 0;
    for (size_t i = 0; i < third; ++i) {
        nearPower += guards[i].second;
        farPower += guards[guards.size() - 1 - i].second;
    }
    EXPECT_GT(2 * farPower, 3 * nearPower) << map << ": the far guards are not stronger than the near ones";
    twtool::EndComputerGame();
}

TEST(ShippedMaps, EveryStartHasRoomToGrow) {
    for (const ShippedMap& m : kMaps)
        for (u32 seed : {1u, 2u, 3u}) ExpectRoomToGrow(m.file, seed);
}

// A walk by the movement rule: each day the hero has his full movement points, and he takes the
// next step only while he has its cost left.
struct Walk {
    i32 perDay = 0;
    int day = 1;
    i32 left = 0;
    // Walks the route; the day he arrives.
    int Along(Path& route) {
        while (!route.IsEmpty()) {
            const i32 cost = route.FirstStepCost();
            if (cost > left) {
                ++day;
                left = perDay;
            }
            left -= cost;
            route.PopFront();
        }
        return day;
    }
};

bool GivesOneOf(const OwnCnst& mine, std::initializer_list<int> resources) {
    const BonusOwnCnstTemplate* t = ObjectAs<BonusOwnCnstTemplate>(mine.Template());
    for (int r : resources)
        if (t && t->bonuses[Stat::Income + r] > 0) return true;
    return false;
}

// What a new player's hero walks to in his first days: the mines and the piles of resources he
// sees beside his way out, behind guards weaker than his army.
struct Find {
    MapObject* object = nullptr;
    int day = 0;
};
using Tour = std::vector<Find>;

// The find the hero reaches first from where he stands, among those he sees beside his way out
// whose guards are weaker than his army and that the wanted test accepts; and the day he arrives.
Find NearestFind(World& world, Hero& hero, const FogMap& wayOut, Walk walk,
                 const std::function<bool(MapObject*)>& wanted, const Tour& taken = Tour()) {
    Find best;
    auto consider = [&](MapObject* object, const Army& guards) {
        if (!wanted(object) || guards.Power() >= hero.GetArmy().Power() || wayOut.IsUnexplored(object->x, object->y) ||
            std::any_of(taken.begin(), taken.end(), [&](const Find& t) { return t.object == object; }))
            return;
        Path route(Point(hero.x, hero.y));
        if (!hero.PlanPath(route, object->x, object->y)) return;
        const int day = Walk(walk).Along(route);
        if (!best.object || day < best.day) best = {object, day};
    };
    for (OwnCnst* mine : world.NeutralOwnCnsts()) consider(mine, mine->Guards());
    for (MapItem* item : world.MapItems())
        if (ObjectAs<ResourceItem>(item)) consider(item, item->guards);
    return best;
}

Find NearestMine(World& world, Hero& hero, const FogMap& wayOut, Walk walk, std::initializer_list<int> resources) {
    return NearestFind(world, hero, wayOut, walk, [&](MapObject* object) {
        const OwnCnst* mine = ObjectAs<OwnCnst>(object);
        return mine && GivesOneOf(*mine, resources);
    });
}

constexpr int kFirstDays = 14;
constexpr int kWalkDays = 2;
constexpr int kGold = 0, kWood = 1, kIron = 2;

// How much a new player wants a building, the most wanted first: the next creature dwelling, the
// mage guild, what brings resources in, then the rest. A person goes for these, not for the
// cheapest.
int Want(const Building& b) {
    const i32 t = b.Type();
    if (t >= kFirstDwelling && t <= kLastDwelling) return t;
    if (t >= kMageGuild1 && t <= kMageGuild5) return 100 + t;
    if (t >= kFirstIncome && t <= kLastIncome) return 200 + t;
    return 300 + t;
}

// After the day's building a person recruits: a dwelling's whole offer once he can pay for it,
// the best creatures first (he hires a week's creatures in one go, not a few a day as coins come
// in). An army is what the buildings are for, and its cost is why a start's gold runs short in
// the second week. The creatures wait in the castle; his hero is out on his tour. What he hired,
// as " 8x19" (count and creature) for each dwelling.
std::string Recruit(Castle& castle, Player& player) {
    std::vector<DwellingBuilding*> dwellings;
    for (u32 i = 0; i < castle.Buildings().Count(); ++i)
        if (DwellingBuilding* d = ObjectAs<DwellingBuilding>(castle.Buildings().At(i)))
            if (d->IsBuilt() && d->stock > 0) dwellings.push_back(d);
    std::stable_sort(dwellings.begin(), dwellings.end(), [](const DwellingBuilding* a, const DwellingBuilding* b) {
        return kCreatureInfo[a->Creature()].tier > kCreatureInfo[b->Creature()].tier;
    });
    std::string bought;
    for (DwellingBuilding* d : dwellings) {
        const Resources& cost = kCreatureInfo[d->Creature()].cost;
        const i32 n = d->stock;
        if (player.GetResources().TimesAffordable(cost) < n || castle.Garrison().CountRoomFor(d->Creature()) < n)
            continue;
        castle.Garrison().Add(d->Creature(), n);
        d->stock -= n;
        for (int r = 0; r < Resources::kCount; ++r) player.GetResources()[r] -= n * cost[r];
        bought += " " + std::to_string(n) + "x" + std::to_string(d->Creature());
    }
    return bought;
}

const char* const kResourceNames[Resources::kCount] = {"gold", "timber", "iron", "amber", "quartz", "silk", "pearls"};

// What the player lacks for the buildings he cannot pay for, as a line: "gold quartz".
std::string ShortOf(const Castle& castle, const Player& player) {
    bool shortOf[Resources::kCount] = {};
    for (u32 i = 0; i < castle.Buildings().Count(); ++i) {
        const Building* b = castle.Buildings().At(i);
        if (b->State() != BuildingState::TooExpensive) continue;
        for (int r = 0; r < Resources::kCount; ++r)
            if (b->Cost()[r] > player.GetResources()[r]) shortOf[r] = true;
    }
    std::string line;
    for (int r = 0; r < Resources::kCount; ++r)
        if (shortOf[r]) line += std::string(line.empty() ? "" : " ") + kResourceNames[r];
    return line;
}

// A person new to the game, on every seat of every map: within two days' walk of his castle,
// beside the way to the middle and guarded by less than his starting army, he finds a gold mine
// and a mine of a rare resource. His hero takes the nearest mine or pile of resources he sees
// beside the way, then the nearest from there, and so on; every day his castle builds the most
// wanted building he can pay for, and, as a person does, he may recruit too. On most days of his
// first two weeks there is something to build, and on no more than one day in four is there
// nothing and too little ore for the building he wants most.
void ExpectANewPlayerGrows(const char* map, u32 seat, bool recruits) {
    twtool::PlayOptions options = OptionsFor(map, 1);
    options.newPlayerColour = static_cast<i32>(seat);
    std::string error;
    ASSERT_TRUE(twtool::StartComputerGame(options, &error)) << error;
    struct Ending {
        ~Ending() { twtool::EndComputerGame(); }
    } ending;
    World& world = TheGame.GetWorld();
    Player* player = world.FindPlayer(static_cast<i32>(seat));
    ASSERT_TRUE(player && !player->Heroes().IsEmpty() && !player->Castles().IsEmpty()) << map << " seat " << seat;
    ASSERT_EQ(player->GetKind(), PlayerKind::Human);
    Hero& hero = *player->Heroes().First();
    Castle& castle = *player->Castles().First();
    const std::string where = std::string(map) + " seat " + std::to_string(seat) + (recruits ? ", recruiting" : "");
    // What he sees from his castle and walking from it straight towards the middle.
    FogMap wayOut;
    wayOut.Init(world.Width(), world.Height());
    wayOut.Reveal(castle.x, castle.y, castle.VisionRadius());
    const Point middle(world.Width() / 2, world.Height() / 2);
    const int steps = std::max(std::abs(middle.x - castle.x), std::abs(middle.y - castle.y));
    for (int k = 0; k <= steps; ++k)
        wayOut.Reveal(castle.x + (middle.x - castle.x) * k / std::max(steps, 1),
                      castle.y + (middle.y - castle.y) * k / std::max(steps, 1), hero.GetVisionRadius());
    // Routes over the whole map, as they are once he has walked it.
    player->Fog().Reveal(middle.x, middle.y, 2 * (world.Width() + world.Height()));
    player->SetChanged();
    Walk walk{hero.MaxMovement(), 1, hero.MaxMovement()};
    const Find gold = NearestMine(world, hero, wayOut, walk, {kGold});
    const Find rare = NearestMine(world, hero, wayOut, walk, {3, 4, 5, 6});
    ASSERT_TRUE(gold.object) << where << ": no gold mine beside the way out behind guards his army beats";
    ASSERT_TRUE(rare.object) << where << ": no rare mine beside the way out behind guards his army beats";
    EXPECT_LE(gold.day, kWalkDays) << where << ": the gold mine is " << gold.day << " days' walk away";
    EXPECT_LE(rare.day, kWalkDays) << where << ": the rare mine is " << rare.day << " days' walk away";
    // His tour: the nearest find next, each taken on the day he arrives (its guards are weaker
    // than his army: beaten).
    Tour tour;
    auto any = [](MapObject* object) {
        const OwnCnst* mine = ObjectAs<OwnCnst>(object);
        return !mine || GivesOneOf(*mine, {kGold, kWood, kIron, 3, 4, 5, 6});
    };
    for (Find next = NearestFind(world, hero, wayOut, walk, any); next.object && next.day <= kFirstDays;
         next = NearestFind(world, hero, wayOut, walk, any, tour)) {
        Path route(Point(hero.x, hero.y));
        ASSERT_TRUE(hero.PlanPath(route, next.object->x, next.object->y));
        walk.Along(route);
        const Point from(hero.x, hero.y);
        hero.x = next.object->x;
        hero.y = next.object->y;
        world.MoveHero(from, Point(hero.x, hero.y));
        tour.push_back(next);
    }
    std::string builds;
    int daysWithABuilding = 0, daysShortOfOre = 0;
    for (int day = 1; day <= kFirstDays; ++day) {
        if (day > 1) {
            world.NewDay();
            if (world.Day() % 7 == 1) world.NewWeek();
        }
        for (const Find& find : tour)
            if (find.day == day) {
                if (OwnCnst* mine = ObjectAs<OwnCnst>(find.object)) {
                    mine->Guards().Clear();
                    mine->OnVisit(&hero);
                    EXPECT_EQ(mine->Owner(), player->ColourId()) << where;
                    for (int r = 0; r < Resources::kCount; ++r)
                        if (GivesOneOf(*mine, {r})) builds += std::string(" (") + kResourceNames[r] + " mine)";
                } else if (const ResourceItem* pile = ObjectAs<ResourceItem>(find.object)) {
                    player->AddResource(pile->type, pile->amount);
                    builds += " (pile)";
                }
            }
        castle.UpdateBuildAvailability();
        Building *chosen = nullptr, *wanted = nullptr;
        for (u32 i = 0; i < castle.Buildings().Count(); ++i) {
            Building* b = castle.Buildings().At(i);
            if (b->State() == BuildingState::Buildable && (!chosen || Want(*b) < Want(*chosen))) chosen = b;
            if ((b->State() == BuildingState::Buildable || b->State() == BuildingState::TooExpensive) &&
                (!wanted || Want(*b) < Want(*wanted)))
                wanted = b;
        }
        // A day with nothing to build on which ore is short for the building he wants most.
        if (!chosen && wanted && wanted->Cost()[kIron] > player->GetResources()[kIron]) {
            ++daysShortOfOre;
            builds += " (ore)";
        }
        builds += " " + std::to_string(day) + (chosen ? "+" : "-");
        if (!chosen) builds += "(" + ShortOf(castle, *player) + ")";
        if (chosen && castle.Build(chosen)) ++daysWithABuilding;
        if (recruits) builds += Recruit(castle, *player);
    }
    std::printf("%s: gold mine on day %d, rare mine on day %d, %d days with a building, %d short of ore:%s\n",
                where.c_str(), gold.day, rare.day, daysWithABuilding, daysShortOfOre, builds.c_str());
    EXPECT_GT(2 * daysWithABuilding, kFirstDays) << where << ": something to build on " << daysWithABuilding
                                                 << " of the first " << kFirstDays << " days:" << builds;
    EXPECT_LE(daysShortOfOre, kFirstDays / 4) << where << ": nothing to build and short of ore on " << daysShortOfOre
                                               << " days:" << builds;
}

// A new player who builds only, on every map; one who recruits as well, on the maps laid out for
// him (on Four Winds and Sixfold Realm his gold runs short in the second week: something to
// build on 7 days of 14 on some seats).
TEST(ShippedMaps, ANewPlayerOnEverySeatHasAWayToGrowInHisFirstTwoWeeks) {
    for (const ShippedMap& m : kMaps)
        for (int seat = 0; seat < m.seats; ++seat)
            for (bool recruits : {false, true})
                if (!recruits || m.recruitingNewPlayerGrows)
                    ExpectANewPlayerGrows(m.file, static_cast<u32>(seat), recruits);
}

// The colours of the players a day line of a computer game names.
std::vector<int> PlayersOfLine(const std::string& line) {
    std::vector<int> colours;
    for (size_t at = line.find('['); at != std::string::npos; at = line.find('[', at + 1))
        colours.push_back(std::atoi(line.c_str() + at + 1));
    return colours;
}

// Seeded games of computer players per map, and every run of forty consecutive seeds among them:
// every seat wins at least once, no seat wins or is the first put out in more than twice its
// share of the forty games (nor in more than two thirds), the median game is over by the day
// limit, and the two-player map's lasts a month. The seats' factions were chosen on other seeds
// (from 1001 on), so these judge the maps on games they were not fitted to.
// One test a map, so that the maps play side by side.
class ShippedMapsSoak : public ::testing::TestWithParam<ShippedMap> {};

constexpr u32 kLastSeed = 160;

TEST_P(ShippedMapsSoak, EveryFortyConsecutiveGamesAreFair) {
    const ShippedMap& m = GetParam();
    struct Outcome {
        int winner = -1, firstOut = -1, days = kDayLimit + 1;
    };
    std::vector<Outcome> games;
    for (u32 seed = 1; seed <= kLastSeed; ++seed) {
        ExpectOpenAndGentleStart(m.file, seed);
        std::vector<int> playing;
        Outcome game;
        const twtool::PlayResult r = twtool::PlayMap(OptionsFor(m.file, seed), [&](const std::string& line) {
            const std::vector<int> now = PlayersOfLine(line);
            for (int colour : playing)
                if (game.firstOut < 0 && std::find(now.begin(), now.end(), colour) == now.end()) game.firstOut = colour;
            playing = now;
        });
        ASSERT_TRUE(r.ok) << m.file << " seed " << seed << ": " << r.error;
        if (r.gameOver) game.days = r.daysPlayed;
        if (r.gameOver && r.playerCount == 1) game.winner = r.players[0].colour;
        games.push_back(game);
    }
    const int most = std::min(2 * kGames / m.seats, 2 * kGames / 3);
    for (size_t first = 0; first + kGames <= games.size(); ++first) {
        std::vector<int> wins(6, 0), firstOut(6, 0), days;
        for (size_t g = first; g < first + kGames; ++g) {
            if (games[g].winner >= 0 && games[g].winner < 6) ++wins[size_t(games[g].winner)];
            if (games[g].firstOut >= 0 && games[g].firstOut < 6) ++firstOut[size_t(games[g].firstOut)];
            days.push_back(games[g].days);
        }
        std::sort(days.begin(), days.end());
        const int median = days[days.size() / 2];
        std::string figures;
        for (int s = 0; s < m.seats; ++s)
            figures += " seat " + std::to_string(s) + ": " + std::to_string(wins[s]) + " won, " +
                       std::to_string(firstOut[s]) + " first out;";
        const std::string seeds = "seeds " + std::to_string(first + 1) + " to " + std::to_string(first + kGames);
        if (first % kGames == 0)
            std::printf("%s, %s:%s median %d days\n", m.file, seeds.c_str(), figures.c_str(), median);
        for (int s = 0; s < m.seats; ++s) {
            EXPECT_GE(wins[s], 1) << m.file << ", " << seeds << ": seat " << s << " never wins";
            EXPECT_LE(wins[s], most) << m.file << ", " << seeds << ": seat " << s << " wins " << wins[s];
            EXPECT_LE(firstOut[s], most) << m.file << ", " << seeds << ": seat " << s << " is the first out "
                                         << firstOut[s];
        }
        EXPECT_LE(median, kDayLimit) << m.file << ", " << seeds;
        EXPECT_GE(median, m.minMedianDays) << m.file << ", " << seeds;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMap, ShippedMapsSoak, ::testing::ValuesIn(kMaps),
                         [](const ::testing::TestParamInfo<ShippedMap>& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

}  // namespace
