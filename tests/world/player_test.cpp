#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "support/world/small_world.h"
#include "world/castle.h"
#include "world/hero.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/own_cnst_template.h"
#include "world/vis_cnst.h"
#include "world/vis_cnst_template.h"
#include "world/world.h"

namespace {

class PlayerTest : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        for (int i = 0; i < 3; ++i) AddHeroTemplate(0);
        db().BuildHeroPool();
        MakeMap(16, 16);
    }
};

TEST_F(PlayerTest, CurrentHeroFollowsAddsAndRemovals) {
    Player* player = AddPlayer(0);
    EXPECT_EQ(player->NextHero(), nullptr);
    Hero* a = PlaceHero(0, player, Point(1, 1));
    Hero* b = PlaceHero(1, player, Point(3, 3));
    Hero* c = PlaceHero(2, player, Point(5, 5));
    EXPECT_EQ(player->CurrentHero(), a);
    EXPECT_EQ(player->NextHero(), b);
    EXPECT_EQ(player->NextHero(), c);
    EXPECT_EQ(player->CurrentHeroIndex(), 2u);
    EXPECT_EQ(player->NextHero(), a);  // wraps to the first
    EXPECT_EQ(player->PrevHero(), c);  // and back to the last
    // A castle keeps the player in the game once his heroes are gone.
    Castle* castle = new Castle(world(), AddCastleType(0, 1), Point(12, 12), String(u"Keep"));
    castle->SetOwner(0);
    world().AddCastle(castle);
    world().RemoveHero(c, true);
    EXPECT_EQ(player->CurrentHero(), a);
    world().RemoveHero(a, true);
    world().RemoveHero(b, true);
    EXPECT_EQ(player->CurrentHero(), nullptr);
    EXPECT_EQ(player->CurrentHeroIndex(), 0u);
}

TEST_F(PlayerTest, DateLine) {
    struct Case {
        int day, month, week, dayOfWeek;
    } cases[] = {{1, 1, 1, 1}, {29, 2, 1, 1}, {8, 1, 2, 1}, {28, 1, 4, 7}};
    for (const Case& c : cases) {
        const String expected = String::Format(u"#F4B4%s: #F9F9%d  #F4B4%s: #F9F9%d  #F4B4%s: #F9F9%d", GameText(210),
                                               c.month, GameText(211), c.week, GameText(212), c.dayOfWeek);
        EXPECT_EQ(FormatDateLine(c.day), expected) << c.day;
    }
}

TEST_F(PlayerTest, PathfindingLowersCostsAboveEightOnly) {
    Player* player = AddPlayer(0);
    Hero* hero = PlaceHero(0, player, Point(8, 8));
    hero->Base()[Stat::Vision] = 6;
    player->RecomputeVisibility();
    world().SetTerrainCost(9, 8, 18);
    world().SetTerrainCost(10, 8, 6);
    world().SetTerrainCost(11, 8, -3);
    struct Case {
        int percent, cost18;
    } cases[] = {{0, 18}, {50, 13}, {100, 8}, {150, 8}, {-50, 18}};
    for (const Case& c : cases) {
        hero->Bonus()[Stat::PathfindingPercent] = c.percent;
        player->SetChanged();
        player->BuildMoveCostGrid();
        EXPECT_EQ(player->MoveCostGrid().At(9, 8), c.cost18) << c.percent;
        EXPECT_EQ(player->MoveCostGrid().At(10, 8), 6);
        EXPECT_EQ(player->MoveCostGrid().At(11, 8), -3);
    }
    EXPECT_EQ(player->MoveCostGrid().At(8, 8), -2);   // the hero's own cell
    EXPECT_EQ(player->MoveCostGrid().At(0, 15), -1);  // never seen
}

TEST_F(PlayerTest, HiddenGuardsAreSeenThroughOnlyByHumans) {
    Player* human = AddPlayer(0);
    Player* computer = AddPlayer(1, PlayerKind::Computer);
    world().AddMapGuard(new MapGuard(world(), Point(4, 4), 0, 10, 50, MapGuard::MayJoin, 0));
    for (Player* p : {human, computer}) {
        // Seen once, out of sight now.
        p->Fog().Reveal(4, 4, 1);
        p->Fog().DemoteVisible();
        p->SetChanged();
        p->BuildMoveCostGrid();
    }
    EXPECT_EQ(human->MoveCostGrid().At(4, 4), 8);
    EXPECT_EQ(computer->MoveCostGrid().At(4, 4), -2);
}

TEST_F(PlayerTest, ObjectSeenAndLostBetweenUpdatesIsInNeitherList) {
    Player* player = AddPlayer(0);
    PlaceHero(0, player, Point(2, 2));
    player->UpdateKnownObjects();
    MapGuard* guard = new MapGuard(world(), Point(12, 12), 0, 10, 50, MapGuard::MayJoin, 0);
    world().AddMapGuard(guard);
    player->Fog().Reveal(12, 12, 0);
    player->Fog().DemoteVisible();
    player->UpdateKnownObjects();
    EXPECT_EQ(player->Appeared().Count(), 0u);
    EXPECT_EQ(player->Disappeared().Count(), 0u);
    player->Fog().Reveal(12, 12, 0);
    player->UpdateKnownObjects();
    ASSERT_EQ(player->Appeared().Count(), 1u);
    EXPECT_EQ(player->Appeared()[0], guard);
    player->Fog().DemoteVisible();
    player->UpdateKnownObjects();
    ASSERT_EQ(player->Disappeared().Count(), 1u);
    player->ClearObjectChanges();
    EXPECT_EQ(player->Disappeared().Count(), 0u);
}

TEST_F(PlayerTest, OtherPlayersHeroesAreKnownOwnAreNot) {
    Player* one = AddPlayer(0);
    Player* two = AddPlayer(1);
    Hero* mine = PlaceHero(0, one, Point(5, 5));
    Hero* theirs = PlaceHero(1, two, Point(6, 5));
    one->UpdateKnownObjects();
    EXPECT_FALSE(one->Knows(mine));
    EXPECT_TRUE(one->Knows(theirs));
}

// The cost of a cell by the rules: -1 where never seen, -2 on an object's own cell unless it
// may move and is out of a human player's sight, else the ground less the current hero's
// Pathfinding share of what is above 8.
int RuleCost(World& world, const Player& p, int x, int y) {
    const FogMap& fog = p.Fog();
    int c = world.TerrainCosts().At(x, y);
    const MapObject* object = world.ObjectAt(Point(x, y));
    if (fog.IsUnexplored(x, y))
        c = -1;
    else if (object && object->x == x && object->y == y &&
             !(object->movable && p.GetKind() != PlayerKind::Computer && fog.IsHidden(x, y)))
        c = -2;
    const int pf = p.CurrentHero() ? std::max(0, std::min(100, p.CurrentHero()->GetPathfinding())) : 0;
    if (pf != 0 && c > 8) c -= pf * (c - 8) / 100;
    return c;
}

// The move-cost grid against its definition, cell by cell, on random fog (any stored byte),
// terrain and objects, for a human and a computer player, with and without pathfinding.
TEST_F(PlayerTest, MoveCostGridFollowsFogTerrainAndObjects) {
    Player* human = AddPlayer(0);
    Player* computer = AddPlayer(1, PlayerKind::Computer);
    Hero* hero = PlaceHero(0, human, Point(3, 3));
    PlaceHero(1, computer, Point(12, 12));
    for (int i = 0; i < 6; ++i)
        world().AddMapGuard(new MapGuard(world(), Point(2 + 2 * i, 9), 0, 10, 50, MapGuard::MayJoin, 0));
    u32 h = 4242u;
    auto next = [&h] {
        h = h * 1103515245u + 12345u;
        return h >> 16;
    };
    const i8 costs[] = {-3, -1, 0, 6, 8, 9, 14, 60, 127};
    for (int round = 0; round < 4; ++round) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) world().SetTerrainCost(x, y, costs[next() % 9]);
        hero->Bonus()[Stat::PathfindingPercent] = round * 40;
        for (Player* p : {human, computer}) {
            const u8 values[] = {0, 0, 1, 2, 2, 9};
            FogMap& fog = p->Fog();
            for (int i = 0; i < fog.Width() * fog.Height(); ++i) fog.Cells()[i] = values[next() % 6];
            p->SetChanged();
            p->BuildMoveCostGrid();
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    ASSERT_EQ(p->MoveCostGrid().At(x, y), RuleCost(world(), *p, x, y))
                        << x << "," << y << " round " << round;
        }
    }
}

// On one ground the grid is made again only where the fog was written or objects came and
// went: heroes stepping, hired and dismissed, guards appearing and taken away, the fog revealed
// and written from outside a step, a saved game loaded. It stays what the rules make of it, for
// a human player, who sees through movable objects out of sight, and a computer one.
TEST_F(PlayerTest, MoveCostGridKeptOnOneGroundFollowsEveryWayTheWorldChanges) {
    Player* human = AddPlayer(0);
    Player* computer = AddPlayer(1, PlayerKind::Computer);
    std::vector<Hero*> heroes = {PlaceHero(0, human, Point(3, 3)), PlaceHero(1, computer, Point(12, 12))};
    std::vector<MapGuard*> guards;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Costs a saved game may hold, above 8 for Pathfinding to lower.
            const i8 costs[] = {-1, 6, 8, 9, 11};
            world().SetTerrainCost(x, y, costs[(x * 7 + y * 3) % 5]);
        }
    u32 h = 977u;
    auto next = [&h](u32 n) {
        h = h * 1103515245u + 12345u;
        return static_cast<int>((h >> 16) % n);
    };
    auto check = [&](int step) {
        for (Player* p : world().Players()) {
            p->SetChanged();
            p->BuildMoveCostGrid();
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    ASSERT_EQ(p->MoveCostGrid().At(x, y), RuleCost(world(), *p, x, y))
                        << x << "," << y << " step " << step << " player " << p->ColourId();
        }
    };
    for (Player* p : {human, computer}) p->RecomputeVisibility();
    check(-1);
    if (HasFatalFailure()) return;
    for (int step = 0; step < 600; ++step) {
        const int what = next(12);
        const Point cell(next(16), next(16));
        if (what < 6 && !heroes.empty()) {
            // A step to a free neighbour.
            Hero* hero = heroes[static_cast<size_t>(next(static_cast<u32>(heroes.size())))];
            const Point to(std::max(0, std::min(15, hero->x + next(3) - 1)),
                           std::max(0, std::min(15, hero->y + next(3) - 1)));
            if (!world().ObjectAt(to)) {
                const Point from = hero->Cell();
                hero->x = to.x;
                hero->y = to.y;
                world().MoveHero(from, to);
                hero->Owner()->RecomputeVisibility();
            }
        } else if (what == 6 && !world().ObjectAt(cell)) {
            guards.push_back(new MapGuard(world(), cell, 0, 10, 50, MapGuard::MayJoin, 0));
            world().AddMapGuard(guards.back());
        } else if (what == 7 && !guards.empty()) {
            const size_t i = static_cast<size_t>(next(static_cast<u32>(guards.size())));
            world().RemoveMapGuard(guards[i]);
            guards.erase(guards.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (what == 8 && !world().ObjectAt(cell)) {
            Player* owner = next(2) == 0 ? human : computer;
            if (Hero* hero = PlaceHero(static_cast<u16>(next(3)), owner, cell)) {
                heroes.push_back(hero);
                owner->RecomputeVisibility();
            }
        } else if (what == 9) {
            // Dismissed while the player keeps another, so that no player leaves the game.
            const size_t i = static_cast<size_t>(next(static_cast<u32>(heroes.size())));
            Player* owner = heroes[i]->Owner();
            if (owner->Heroes().Count() < 2) continue;
            world().RemoveHero(heroes[i], false);
            heroes.erase(heroes.begin() + static_cast<std::ptrdiff_t>(i));
            owner->RecomputeVisibility();
        } else if (what == 10) {
            (next(2) == 0 ? human : computer)->Fog().Reveal(cell.x, cell.y, next(4));
        } else {
            FogMap& fog = (next(2) == 0 ? human : computer)->Fog();
            fog.At(cell.x + FogMap::kMargin, cell.y + FogMap::kMargin) = static_cast<u8>(next(3));
        }
        check(step);
        if (HasFatalFailure()) return;
    }
    // A saved game loaded into the world brings players of its own.
    ASSERT_EQ(LoadSaved(SavedBytes()), 1) << world().LoadError();
    check(600);
}

// Objects joining and leaving the world between collections, in and out of sight: the known
// list follows them.
TEST_F(PlayerTest, KnownObjectsFollowObjectsAddedAndRemoved) {
    Player* one = AddPlayer(0);
    Player* two = AddPlayer(1, PlayerKind::Computer);
    Hero* hero = PlaceHero(0, one, Point(4, 4));
    hero->Base()[Stat::Vision] = 4;
    PlaceHero(1, two, Point(6, 4));
    one->RecomputeVisibility();
    Array<MapObject*> fast, scanned;
    auto expectSame = [&](const char* when) {
        one->UpdateKnownObjects();
        fast = one->KnownObjects();
        one->ScanKnownObjects(scanned);
        ASSERT_EQ(fast.Count(), scanned.Count()) << when;
        for (u32 i = 0; i < fast.Count(); ++i) EXPECT_EQ(fast[i], scanned[i]) << when << " " << i;
    };
    expectSame("start");
    MapGuard* near = new MapGuard(world(), Point(5, 5), 0, 10, 50, MapGuard::MayJoin, 0);
    MapGuard* far = new MapGuard(world(), Point(14, 14), 0, 10, 50, MapGuard::MayJoin, 0);
    world().AddMapGuard(near);
    world().AddMapGuard(far);
    expectSame("guards added");
    EXPECT_EQ(fast.Count(), 2u);  // the other player's hero and the near guard
    world().AddMapItem(new PlainItem(world(), Point(3, 4), 5));
    expectSame("item added");
    world().RemoveMapGuard(near);
    expectSame("guard removed");
    one->Fog().Reveal(14, 14, 1);
    expectSame("far side revealed");
    one->Fog().DemoteVisible();
    expectSame("all out of sight");
    EXPECT_EQ(fast.Count(), 0u);
}

// The known lists kept between scans against lists made by a scan at every update: the same
// game played both ways, after every change each player's known objects, and what appeared and
// disappeared at his last update, are the same. The changes: heroes walking (onto castles and
// mines, which they take), castles and mines taken from another player, guards and items coming
// and going, heroes hired and dismissed, a hero's vision growing and shrinking, the fog written
// from outside the sight, a saved game loaded. Objects stand on free cells, as a map's do.
TEST_F(PlayerTest, KnownObjectsKeptBetweenScansAreTheScans) {
    auto play = [this](bool byScan, std::vector<std::string>& trace) {
        ResetGame();
        for (int i = 0; i < 9; ++i) AddHeroTemplate(0);
        db().BuildHeroPool();
        MakeMap(24, 24);
        std::vector<Player*> players = {AddPlayer(0), AddPlayer(1, PlayerKind::Computer),
                                        AddPlayer(2, PlayerKind::Computer)};
        // Castles and mines with footprints reaching out of the box of a small sight.
        CastleType* keep = const_cast<CastleType*>(AddCastleType(0, 1));
        for (const CellOffset c : {CellOffset{-2, 0}, CellOffset{-1, -1}, CellOffset{0, -1}, CellOffset{1, -1},
                                   CellOffset{2, 0}, CellOffset{0, -2}})
            keep->cells.Append(c);
        const Point castleCells[] = {{4, 3}, {18, 4}, {12, 20}, {3, 21}};
        for (const Point cell : castleCells) world().AddCastle(new Castle(world(), keep, cell, String(u"Keep")));
        auto* mine =
            new OwnCnstTemplate(0, static_cast<u16>(db().ownCnstTemplates.Count()), 0, OwnCnstTemplate::kNoPicture, 2);
        db().ownCnstTemplates.Append(mine);
        for (const CellOffset c : {CellOffset{-1, 0}, CellOffset{-1, -1}, CellOffset{0, -1}}) mine->cells.Append(c);
        for (const Point cell : {Point(9, 9), Point(20, 12), Point(6, 15), Point(15, 15)})
            world().AddOwnCnst(ObjectAs<OwnCnst>(mine->CreateInstance(world(), cell)));
        auto* site =
            new ExperienceCnstTemplate(i16(0), static_cast<u16>(db().visCnstTemplates.Count()), i16(1), i16(2), i16(3));
        db().visCnstTemplates.Append(site);
        for (const Point cell : {Point(12, 6), Point(21, 19)})
            world().AddVisCnst(ObjectAs<VisCnst>(site->CreateInstance(world(), cell)));
        // As on a map, the ground under a footprint is not walked on.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                if (const MapObject* o = world().ObjectAt(Point(x, y)))
                    if (o->x != x || o->y != y) world().SetTerrainCost(x, y, -3);
        for (u32 i = 0; i < players.size(); ++i)
            PlaceHero(static_cast<u16>(i), players[i], Point(6 + 6 * static_cast<int>(i), 11))->Base()[Stat::Vision] =
                3;
        for (Player* p : world().Players()) p->RecomputeVisibility();
        u32 h = 5151u;
        auto next = [&h](u32 n) {
            h = h * 1103515245u + 12345u;
            return static_cast<int>((h >> 16) % n);
        };
        auto pick = [&next](const auto& list) {
            std::vector<std::decay_t<decltype(*list.begin())>> all;
            for (auto* o : list) all.push_back(o);
            return all.empty() ? nullptr : all[static_cast<size_t>(next(static_cast<u32>(all.size())))];
        };
        auto heroes = [&] {
            std::vector<Hero*> all;
            for (Player* p : world().Players())
                for (Hero* hero : p->Heroes()) all.push_back(hero);
            return all;
        };
        auto castles = [&] {
            std::vector<Castle*> all;
            for (Castle* castle : world().NeutralCastles()) all.push_back(castle);
            for (Player* p : world().Players())
                for (Castle* castle : p->Castles()) all.push_back(castle);
            return all;
        };
        auto mines = [&] {
            std::vector<OwnCnst*> all;
            for (OwnCnst* c : world().NeutralOwnCnsts()) all.push_back(c);
            for (Player* p : world().Players())
                for (OwnCnst* c : p->OwnedObjects()) all.push_back(c);
            return all;
        };
        // Objects by what they are and where they stand: the two games' objects are not the same.
        auto names = [](const Array<MapObject*>& list) {
            std::vector<std::string> out;
            for (const MapObject* o : list) {
                const char* kind = ObjectAs<Hero>(o)       ? "hero"
                                   : ObjectAs<Castle>(o)   ? "castle"
                                   : ObjectAs<OwnCnst>(o)  ? "mine"
                                   : ObjectAs<VisCnst>(o)  ? "site"
                                   : ObjectAs<MapGuard>(o) ? "guard"
                                                           : "item";
                out.push_back(std::string(kind) + " " + std::to_string(o->x) + "," + std::to_string(o->y));
            }
            std::sort(out.begin(), out.end());
            std::string line;
            for (const std::string& name : out) line += name + "; ";
            return line;
        };
        Array<MapObject*> scanned;
        for (int round = 0; round < 3; ++round) {
            for (Player* p : world().Players()) p->SetKnownByScan(byScan);
            for (int step = 0; step < 300; ++step) {
                Hero* hero = pick(heroes());
                ASSERT_NE(hero, nullptr);
                Player* owner = hero->Owner();
                const int what = next(14);
                // Near him for a walk, anywhere else.
                const Point cell = what < 6 ? Point(std::max(0, std::min(23, hero->x + next(9) - 4)),
                                                    std::max(0, std::min(23, hero->y + next(9) - 4)))
                                            : Point(next(24), next(24));
                const bool free = world().ObjectAt(cell) == nullptr;
                if (what < 6) {
                    // A walk of his own, step by step, to a free cell or a castle's or mine's
                    // entry.
                    const MapObject* target = world().ObjectAt(cell);
                    const bool entry = target && target->x == cell.x && target->y == cell.y &&
                                       (ObjectAs<Castle>(target) || ObjectAs<OwnCnst>(target));
                    if (free || entry) {
                        hero->movementPoints = 800;
                        hero->MoveTo(cell);
                        hero->MoveTo(cell);
                    }
                } else if (what == 6) {
                    if (free)
                        world().AddMapGuard(new MapGuard(world(), cell, 0, 10, 50, MapGuard::MayJoin, 0));
                    else if (MapGuard* guard = pick(world().MapGuards()))
                        world().RemoveMapGuard(guard);
                } else if (what == 7) {
                    if (free)
                        world().AddMapItem(new PlainItem(world(), cell, 5));
                    else if (MapItem* item = pick(world().MapItems()))
                        world().RemoveMapItem(item);
                } else if (what == 8) {
                    if (free) PlaceHero(static_cast<u16>(next(9)), pick(world().Players()), cell);
                } else if (what == 9) {
                    // Dismissed while the player keeps another, so that no player leaves the game.
                    if (owner->Heroes().Count() > 1) world().RemoveHero(hero, next(2) == 0);
                } else if (what == 10) {
                    // Taken from its owner or neutral, from where the hero stands.
                    if (next(2) == 0) {
                        hero->EnterCastle(pick(castles()), false);
                    } else {
                        OwnCnst* taken = pick(mines());
                        if (taken->Owner() != owner->ColourId()) taken->OnVisit(hero);
                    }
                } else if (what == 11) {
                    hero->Base()[Stat::Vision] = next(5);
                    owner->RefreshSight();
                } else if (what == 12) {
                    owner->NewDay();
                } else {
                    FogMap& fog = owner->Fog();
                    const int how = next(5);
                    if (how < 2) fog.Reveal(cell.x, cell.y, next(4));
                    if (how == 2) fog.At(cell.x + FogMap::kMargin, cell.y + FogMap::kMargin) = static_cast<u8>(next(3));
                    if (how == 3) fog.Fill(FogMap::Unexplored);
                }
                // Not every player every time: the others' lists stand while a hero walks.
                for (Player* p : world().Players()) {
                    if (next(2) == 0) {
                        p->UpdateKnownObjects();
                        p->ScanKnownObjects(scanned);
                        EXPECT_EQ(names(p->KnownObjects()), names(scanned))
                            << "round " << round << " step " << step << " player " << p->ColourId();
                    }
                    trace.push_back(names(p->KnownObjects()) + "| appeared " + names(p->Appeared()) + "| disappeared " +
                                    names(p->Disappeared()));
                }
            }
            ASSERT_EQ(LoadSaved(SavedBytes()), 1) << world().LoadError();
        }
    };
    std::vector<std::string> kept, scanned;
    play(false, kept);
    if (HasFatalFailure()) return;
    play(true, scanned);
    if (HasFatalFailure()) return;
    ASSERT_EQ(kept.size(), scanned.size());
    for (size_t i = 0; i < kept.size(); ++i)
        ASSERT_EQ(kept[i], scanned[i]) << "change " << i / 3 << " player " << i % 3;
}

// Where the kept list is most easily wrong: the fog written at one tile of an object only, or
// an object come while no update was made before a step.
TEST_F(PlayerTest, KnownObjectsKeptFollowWhatTheFogAndTheWorldShowAtOneTile) {
    struct Case {
        const char* what;
        void (*change)(World& world, Player* me, Hero* walker);
    } const cases[] = {
        {"a mine under another player's hero is seen before, the hero not",
         [](World&, Player* me, Hero*) {
             me->Fog().At(12 + FogMap::kMargin, 12 + FogMap::kMargin) = FogMap::Seen;
             me->UpdateKnownObjects();
         }},
        {"a castle comes into sight at a tile of its footprint only",
         [](World&, Player* me, Hero*) {
             me->Fog().Reveal(16, 18, 0);
             me->UpdateKnownObjects();
         }},
        {"a guard comes in sight of one hero, and the other steps",
         [](World& world, Player*, Hero* walker) {
             world.AddMapGuard(new MapGuard(world, Point(21, 21), 0, 10, 50, MapGuard::MayJoin, 0));
             walker->MoveTo(Point(4, 3));
             walker->MoveTo(Point(4, 3));
             ASSERT_EQ(walker->Cell(), Point(4, 3));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetGame();
        for (int i = 0; i < 3; ++i) AddHeroTemplate(0);
        db().BuildHeroPool();
        MakeMap(24, 24);
        Player* me = AddPlayer(0);
        Player* other = AddPlayer(1, PlayerKind::Computer);
        auto* mine =
            new OwnCnstTemplate(0, static_cast<u16>(db().ownCnstTemplates.Count()), 0, OwnCnstTemplate::kNoPicture, 1);
        db().ownCnstTemplates.Append(mine);
        world().AddOwnCnst(ObjectAs<OwnCnst>(mine->CreateInstance(world(), Point(12, 12))));
        CastleType* keep = const_cast<CastleType*>(AddCastleType(0, 1));
        keep->cells.Append(CellOffset{-2, 0});
        world().AddCastle(new Castle(world(), keep, Point(18, 18), String(u"Keep")));
        Hero* walker = PlaceHero(0, me, Point(3, 3));
        PlaceHero(1, me, Point(20, 20));
        PlaceHero(2, other, Point(12, 12));
        for (Hero* hero : me->Heroes()) hero->Base()[Stat::Vision] = 1;
        walker->movementPoints = 800;
        me->RecomputeVisibility();
        c.change(world(), me, walker);
        Array<MapObject*> scanned;
        me->ScanKnownObjects(scanned);
        ASSERT_EQ(me->KnownObjects().Count(), scanned.Count());
        for (u32 i = 0; i < scanned.Count(); ++i) EXPECT_EQ(me->KnownObjects()[i], scanned[i]) << i;
    }
}

// A hero's vision that grows or shrinks while he stands shows at once: the circle around him
// is the new one, and the game saved then is the game that loads (loading computes the sight
// from the circles again).
TEST_F(PlayerTest, SightFollowsAVisionRadiusThatChangesWhileTheHeroStands) {
    constexpr int kVisionSkill = 15;  // one more cell of sight a level
    StatBlock farSight;
    farSight[Stat::Vision] = 2;
    VisCnstTemplate teacherTemplate(9, 0, 0, 0, 0, 0);
    using Change = void (*)(Hero * hero, u16 lens, VisCnstTemplate * teacher);
    struct Case {
        const char* what;
        Change before, change;
        int radiusBefore, radiusAfter;  // a base vision of 3
    } const cases[] = {
        {"a level-up takes the sight skill",
         [](Hero* hero, u16, VisCnstTemplate*) {
             // Seven skills at their top level and sight at its first: the level-up can offer
             // nothing but sight's next level.
             for (int skill = 0; skill < 7; ++skill) hero->Skills().Add(skill, 3);
             hero->Skills().Add(kVisionSkill, 0);
         },
         [](Hero* hero, u16, VisCnstTemplate*) {
             hero->AddExperience(500);
             ASSERT_EQ(hero->level, 2);
             ASSERT_EQ(hero->Skills().LevelOf(kVisionSkill), 1);
         },
         4, 5},
        {"a teacher teaches it", [](Hero*, u16, VisCnstTemplate*) {},
         [](Hero* hero, u16, VisCnstTemplate* teacher) {
             SkillTeacher site(hero->GetWorld(), teacher, Point(0, 0));
             site.skill = kVisionSkill;
             site.ApplyEffect(hero);
             ASSERT_EQ(hero->Skills().LevelOf(kVisionSkill), 0);
         },
         3, 4},
        {"an artifact is found", [](Hero*, u16, VisCnstTemplate*) {},
         [](Hero* hero, u16 lens, VisCnstTemplate*) { hero->Artifacts().Add(lens); }, 3, 5},
        {"an artifact is taken off", [](Hero* hero, u16 lens, VisCnstTemplate*) { hero->Artifacts().Equip(lens, 0); },
         [](Hero* hero, u16, VisCnstTemplate*) { hero->Artifacts().Unequip(0); }, 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetGame();
        const u16 lens = AddArtifact(ArtifactSlotTypes[0], 0, -1, farSight);
        for (int i = 0; i < 3; ++i) AddHeroTemplate(0);
        db().BuildHeroPool();
        MakeMap(24, 24);
        Player* player = AddPlayer(0);
        Hero* hero = PlaceHero(0, player, Point(10, 10));
        hero->Base()[Stat::Vision] = 3;
        c.before(hero, lens, &teacherTemplate);
        player->RecomputeVisibility();
        ASSERT_EQ(hero->GetVisionRadius(), c.radiusBefore);
        c.change(hero, lens, &teacherTemplate);
        ASSERT_EQ(hero->GetVisionRadius(), c.radiusAfter);
        // The tiles of the circle are wholly in sight, and the next one shares their corners.
        for (int dx = 1; dx <= 7; ++dx)
            EXPECT_EQ(player->Fog().IsHidden(10 + dx, 10), dx > c.radiusAfter + 1) << dx << " cells to the east";

        const std::vector<u8> saved = SavedBytes();
        ASSERT_EQ(LoadSaved(saved), 1) << world().LoadError();
        EXPECT_TRUE(SavedBytes() == saved) << "the loaded game saves other bytes";
    }
}

}  // namespace
