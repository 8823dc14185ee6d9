#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/world/small_world.h"
#include "world/castle.h"
#include "world/hero.h"
#include "world/map_guard.h"
#include "world/map_item.h"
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
