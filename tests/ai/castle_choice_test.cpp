// The castle a computer player chooses for a hero: the refuge of a retreating hero and the
// tavern to hire at. The fast choice, which floods fewer castles and each no further than it
// must, is held to the straightforward one that values every castle in full.
#include <gtest/gtest.h>

#include <string>

#include "ai/castle_planner.h"
#include "ai_world.h"
#include "world/building.h"
#include "world/tavern.h"

namespace {

class CastleChoiceTest : public AiWorld, public ::testing::WithParamInterface<u32> {
protected:
    Point MapSize() const override { return Point(kSide, kSide); }
    void SetUp() override {
        AiWorld::SetUp();
        Resources hireCost;
        hireCost[0] = 2500;
        for (int i = 0; i < 24; ++i) AddHeroTemplate(i % 2, hireCost);
        db().ClearHeroPool();
        db().BuildHeroPool();
    }
    u32 Next() {
        seed_ = seed_ * 1103515245u + 12345u;
        return seed_ >> 16;
    }
    Point FreeCell() {
        for (;;) {
            const Point c(static_cast<i32>(Next() % kSide), static_cast<i32>(Next() % kSide));
            if (world().TerrainCosts().At(c.x, c.y) >= 0 && !world().ObjectGrid().At(c.x, c.y)) return c;
        }
    }
    // Ground of varied cost with walls, or open ground of the least cost, where a castle reaches
    // as far as any can; castles of the player spread over it, some of them with a visitor, and
    // every kind of target, some too strongly guarded, some in danger. The returned hero sees
    // the whole map.
    Hero* BuildScene(int castles) {
        const bool open = seed_ % 3 == 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                world().SetTerrainCost(x, y,
                                       static_cast<i8>(open              ? (Next() % 40 == 0 ? -1 : 6)
                                                       : Next() % 7 == 0 ? -1
                                                                         : 6 + Next() % 10));
        for (int i = 0; i < castles; ++i) {
            Castle* castle = AddCastle(FreeCell(), 0);
            castle->FindBuilding(42)->Complete();
            castle->UpdateBuildAvailability();
            own.Append(castle);
        }
        Hero* hero = AddHero(ai, FreeCell(), 0, static_cast<int>(3 + Next() % 10));
        hero->movementPoints = static_cast<i32>(Next() % 3 * 80);
        hero->Base()[Stat::Vision] = 2 * kSide;
        if (castles > 2 && Next() % 2) AddHero(ai, Point(own[1]->x, own[1]->y), 0, 4);
        for (int i = 0; i < 40; ++i) AddPile(FreeCell(), static_cast<int>(Next() % 7), 5);
        for (int i = 0; i < 12; ++i)
            AddGuard(FreeCell(), static_cast<int>(Next() % 3), static_cast<int>(1 + Next() % 40));
        for (int i = 0; i < 8; ++i) AddOwnCnst(FreeCell(), static_cast<int>(Next() % 3) - 1, Next() % 2 ? 0 : -1);
        for (int i = 0; i < 6; ++i) AddVisCnst(FreeCell(), Next() % 3 == 0 ? 3 : 2);
        for (int i = 0; i < 3; ++i) AddCastle(FreeCell(), Next() % 2 ? 1 : -1)->Garrison() = ArmyOfPower(Next() % 1500);
        for (int i = 0; i < 4; ++i) AddHero(enemy, FreeCell(), 0, 0)->GetArmy() = ArmyOfPower(200 + Next() % 2000);
        ai->RecomputeVisibility();
        return hero;
    }
    // The player's turn begun with the means to hire at any of its castles.
    void BeginHiringTurn() {
        for (int r = 0; r < Resources::kCount; ++r) ai->GetResources()[r] = 1000000;
        for (Castle* castle : own) castle->GetTavern(true)->SetHero(nullptr);
        world().SetCurrentPlayer(ai);
        ai->BeginTurn(false);
    }
    // The choice of both forms, the straightforward one second.
    template <class F>
    void BothForms(F choose) {
        choose(false);
        PlannerFormsGuard forms(ai->Planning().forms, PlannerForms{true, false});
        choose(true);
    }

    static constexpr int kSide = 72;
    Array<Castle*> own;
    u32 seed_ = 0;
};

TEST_P(CastleChoiceTest, RefugeIsTheStraightforwardChoice) {
    seed_ = GetParam();
    Hero* hero = BuildScene(static_cast<int>(4 + GetParam() % 9));
    Castle* chosen[2] = {};
    BothForms([&](bool reference) { chosen[reference] = ai->BestCastleForHero(hero); });
    ASSERT_NE(chosen[1], nullptr);
    EXPECT_EQ(chosen[0], chosen[1]) << chosen[0]->x << "," << chosen[0]->y << " for " << chosen[1]->x << ","
                                    << chosen[1]->y;
}

TEST_P(CastleChoiceTest, TavernIsTheStraightforwardChoice) {
    seed_ = GetParam() + 1000;
    BuildScene(static_cast<int>(3 + GetParam() % 8));
    BeginHiringTurn();
    Tavern* chosen[2] = {};
    BothForms([&](bool reference) { chosen[reference] = ai->BestCastleToHire(); });
    ASSERT_NE(chosen[1], nullptr);
    EXPECT_EQ(chosen[0], chosen[1]);
}

// The fast form takes a lone candidate without valuing it: the one castle without a visitor
// is the refuge and its tavern the one to hire at; with every castle visited there is neither.
// Both forms alike.
TEST_P(CastleChoiceTest, ALoneCandidateIsChosenAndNoneGivesNone) {
    seed_ = GetParam() + 2000;
    Hero* hero = BuildScene(2);
    AddHero(ai, Point(own[1]->x, own[1]->y), 0, 4);
    Castle* refuge[2] = {};
    BothForms([&](bool reference) { refuge[reference] = ai->BestCastleForHero(hero); });
    EXPECT_EQ(refuge[1], own[0]);
    EXPECT_EQ(refuge[0], refuge[1]);
    BeginHiringTurn();
    Tavern* tavern[2] = {};
    BothForms([&](bool reference) { tavern[reference] = ai->BestCastleToHire(); });
    EXPECT_EQ(tavern[1], own[0]->GetTavern(true));
    EXPECT_EQ(tavern[0], tavern[1]);

    AddHero(ai, Point(own[0]->x, own[0]->y), 0, 4);
    BothForms([&](bool reference) {
        refuge[reference] = ai->BestCastleForHero(hero);
        tavern[reference] = ai->BestCastleToHire();
    });
    for (bool reference : {false, true}) {
        EXPECT_EQ(refuge[reference], nullptr) << reference;
        EXPECT_EQ(tavern[reference], nullptr) << reference;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, CastleChoiceTest, ::testing::Range(1u, 25u));

// Castles of one value: the first in the player's order is chosen, by both forms. With no
// target anywhere both castles are worth nothing; with a pile halfway between them they are
// worth the same, the second one looking the better at first (a walled-in pile lies within
// its reach but is never reached).
class CastleTieTest : public AiWorld {
protected:
    Point MapSize() const override { return Point(100, 12); }
};

TEST_F(CastleTieTest, CastlesOfOneValueGiveTheFirst) {
    Castle* first = AddCastle(Point(10, 5), 0);
    AddCastle(Point(50, 5), 0);
    Hero* hero = AddHero(ai, Point(95, 10));
    hero->Base()[Stat::Vision] = 200;
    for (int y = 3; y <= 7; ++y)
        for (int x = 78; x <= 82; ++x)
            if (y == 3 || y == 7 || x == 78 || x == 82) world().SetTerrainCost(x, y, -1);
    for (bool piles : {false, true}) {
        if (piles) {
            AddPile(Point(30, 5), 1, 5);
            AddPile(Point(80, 5), 1, 5);
        }
        ai->RecomputeVisibility();
        for (bool reference : {false, true}) {
            PlannerFormsGuard forms(ai->Planning().forms, PlannerForms{reference, false});
            EXPECT_EQ(ai->BestCastleForHero(hero), first) << "piles " << piles << " reference " << reference;
        }
    }
}

// The second castle's near pile alone is worth as much as all the first one reaches; its far
// one makes it the better. A flood ended on merely matching the other castle would leave the
// first one the choice on the tie.
TEST_F(CastleTieTest, MatchingTheOtherCastleIsNotEnough) {
    AddCastle(Point(10, 5), 0);
    Castle* second = AddCastle(Point(50, 5), 0);
    Hero* hero = AddHero(ai, Point(95, 10));
    hero->Base()[Stat::Vision] = 200;
    AddPile(Point(12, 5), 1, 5);
    AddPile(Point(52, 5), 1, 5);
    AddPile(Point(68, 5), 1, 5);
    ai->RecomputeVisibility();
    for (bool reference : {false, true}) {
        PlannerFormsGuard forms(ai->Planning().forms, PlannerForms{reference, false});
        EXPECT_EQ(ai->BestCastleForHero(hero), second) << "reference " << reference;
    }
}

}  // namespace
