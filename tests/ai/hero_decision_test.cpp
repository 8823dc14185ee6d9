// The hero planner's decision, one case per branch: waiting in, giving up or counter-attacking
// from a threatened castle, exploring against a target six days away, finding nothing at all
// ("None!"), and acting on the object under the hero.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ai_world.h"
#include "world/path.h"

namespace {

// Builds a castle, a raider and fog around one computer player, runs the planner once for a hero
// and keeps what it wrote. The danger map is a snapshot: it has to be updated after the castle and
// the raider are placed and before the threat is read or a decision is made.
class HeroDecision : public AiWorld {
protected:
    // Every corner of the player's fog seen: nothing left to explore.
    void ExploreAll() {
        // This overwrites the whole fog, so a corner that should stay hidden has to be cleared
        // afterwards.
        FogMap& fog = ai->Fog();
        for (i32 i = 0; i < fog.Width() * fog.Height(); ++i) fog.Cells()[i] = 1;
    }
    // Everything seen, a castle of the player at (10, 10) and an enemy raider four cells below
    // it; the threat's power on the castle.
    u32 ThreatenCastle(Hero** raider = nullptr) {
        // The threat is measured before the player's own hero exists, so that a case can size his
        // army from the returned number.
        ExploreAll();
        Castle* castle = AddCastle(Point(10, 10), 0);
        Hero* r = AddHero(enemy, Point(10, 14), 0, 40);
        ai->UpdateDangerMap();
        if (raider) *raider = r;
        return ai->GetDangerMap().ThreatAt(castle->x, castle->y);
    }
    // One corner of the tile never seen: the tiles around it are at the explored edge.
    void HideCorner(Point tile) { ai->Fog().At(tile.x + 16, tile.y + 16) = 0; }

    // Several branches return the same result 0, so the trace is what tells them apart.
    struct Decision {
        u8 result;
        std::string trace;
    };
    // Runs one decision inside Traced, which returns the text written meanwhile, while the lambda
    // stores the result through its reference to d. The planner may also give the hero a route and
    // move him, so the cases check his path and cell afterwards.
    Decision Decide(Hero* hero, const Array<MapObject*>& known) {
        HeroPlanner planner(TheTestCore, hero, &ai->GetDangerMap());
        Decision d{0, ""};
        d.trace = Traced([&] { d.result = planner.DecideHero(known); });
        return d;
    }
    static bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
    // An empty path gives kNonePoint, so comparing with it asks whether any route was laid.
    static Point RouteEnd(Hero* hero) {
        const PathStep* last = hero->path.LastStepConst();
        return last ? Point(last->x, last->y) : kNonePoint;
    }
};

TEST_F(HeroDecision, EveryBranchOfTheDecision) {
    // The name labels failures through SCOPED_TRACE. The lambdas capture the fixture by reference,
    // so they work on whatever world is set up when they run, not when the table is built.
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"in a threatened castle with an army like the threat's: waits",
         [&] {
             ExploreAll();
             Castle* castle = AddCastle(Point(10, 10), 0);
             Hero* raider = AddHero(enemy, Point(10, 14), 0, 40);
             ai->UpdateDangerMap();
             const u32 d = ai->GetDangerMap().ThreatAt(castle->x, castle->y);
             // Every army here is a fraction or multiple of d, so a zero threat would leave
             // nothing to compare.
             ASSERT_GT(d, 0u);
             ASSERT_EQ(ai->GetDangerMap().ThreatHeroAt(castle->x, castle->y), raider);
             Hero* hero = AddHero(ai, Point(10, 10), 0, 0);
             // With a threat of 1000 this is 1250, inside the similar range of 1000 to 1499.
             hero->GetArmy() = ArmyOfPower(d + d / 4);  // d <= P < d + d / 2
             // Plenty of movement, so that waiting cannot be put down to the raider being out of
             // reach.
             hero->movementPoints = 1000;
             const Decision r = Decide(hero, Array<MapObject*>());
             EXPECT_EQ(r.result, 0);
             EXPECT_TRUE(Has(r.trace, "Castle ")) << r.trace;
             // The pooled army's dump stands between the two.
             EXPECT_TRUE(Has(r.trace, "(In danger) : ")) << r.trace;
             EXPECT_TRUE(Has(r.trace, "Danger hero has army similar to ours, so, lets wait\n")) << r.trace;
             EXPECT_EQ(RouteEnd(hero), kNonePoint);
             EXPECT_EQ(hero->Cell(), Point(10, 10));
         }},
        // The edges of "similar": an army exactly as strong as the threat waits; one at one and a
        // half times the threat (d + d / 2, already past similar) goes for the danger hero; one a
        // point weaker than the threat gives up.
        {"in a threatened castle with an army exactly the threat's: waits",
         [&] {
             const u32 d = ThreatenCastle();
             Hero* hero = AddHero(ai, Point(10, 10), 0, 0);
             hero->GetArmy() = ArmyOfPower(d);
             // The case sits exactly on an edge, so an army even a point off would test a
             // different branch.
             ASSERT_EQ(static_cast<u32>(hero->GetArmy().Power()), d);
             hero->movementPoints = 1000;
             const Decision r = Decide(hero, Array<MapObject*>());
             EXPECT_EQ(r.result, 0);
             EXPECT_TRUE(Has(r.trace, "Danger hero has army similar to ours, so, lets wait\n")) << r.trace;
             EXPECT_EQ(RouteEnd(hero), kNonePoint);
             EXPECT_EQ(hero->Cell(), Point(10, 10));
         }},
        {"in a threatened castle with an army of the threat and its half: attacks the danger hero",
         [&] {
             Hero* raider = nullptr;
             const u32 d = ThreatenCastle(&raider);
             Hero* hero = AddHero(ai, Point(10, 10), 0, 0);
             // The halving is integer division: a threat of 1001 gives 1501. The similar range
             // excludes this value, so it is the smallest army that attacks.
             hero->GetArmy() = ArmyOfPower(d + d / 2);
             ASSERT_EQ(static_cast<u32>(hero->GetArmy().Power()), d + d / 2);
             hero->movementPoints = 1000;
             const Decision r = Decide(hero, Array<MapObject*>());
             EXPECT_TRUE(Has(r.trace, "Try to attack danger hero\n")) << r.trace;
             EXPECT_EQ(RouteEnd(hero), raider->Cell());
         }},
        {"in a threatened castle with an army a point weaker than the threat: gives it up",
         [&] {
             const u32 d = ThreatenCastle();
             Hero* hero = AddHero(ai, Point(10, 10), 0, 0);
             // One point below the lower edge. Together with the case of exactly d it pins the
             // comparison: equal waits, less gives up.
             hero->GetArmy() = ArmyOfPower(d - 1);
             ASSERT_EQ(static_cast<u32>(hero->GetArmy().Power()), d - 1);
             hero->movementPoints = 1000;
             const Decision r = Decide(hero, Array<MapObject*>());
             EXPECT_EQ(r.result, 0);
             EXPECT_TRUE(Has(r.trace, "Our army is too weak to protect castle, so, disappear!!!\n")) << r.trace;
             EXPECT_EQ(RouteEnd(hero), kNonePoint);
         }},
        {"in a threatened castle with a weaker army: gives it up and does nothing more",
         [&] {
             ExploreAll();
             Castle* castle = AddCastle(Point(10, 10), 0);
             AddHero(enemy, Point(10, 14), 0, 40);
             ai->UpdateDangerMap();
             const u32 d = ai->GetDangerMap().ThreatAt(castle->x, castle->y);
             Hero* hero = AddHero(ai, Point(10, 10), 0, 0);
             // Half the threat is well clear of the edge. Movement points are left as AddHero set
             // them, unlike in the neighbouring cases.
             hero->GetArmy() = ArmyOfPower(d / 2);
             const Decision r = Decide(hero, Array<MapObject*>());
             EXPECT_EQ(r.result, 0);
             EXPECT_TRUE(Has(r.trace, "Our army is too weak to protect castle, so, disappear!!!\n")) << r.trace;
             EXPECT_EQ(RouteEnd(hero), kNonePoint);
         }},
        {"in a threatened castle with a much stronger army: attacks the danger hero in reach",
         [&] {
             ExploreAll();
             Castle* castle = AddCastle(Point(10, 10), 0);
             Hero* raider = AddHero(enemy, Point(10, 14), 0, 40);
             ai->UpdateDangerMap();
             const u32 d = ai->GetDangerMap().ThreatAt(castle->x, castle->y);
             Hero* hero = AddHero(ai, Point(10, 10), 0, 0);
             hero->GetArmy() = ArmyOfPower(2 * d);
             hero->movementPoints = 1000;
             const Decision r = Decide(hero, Array<MapObject*>());
             EXPECT_TRUE(Has(r.trace, "Try to attack danger hero\n")) << r.trace;
             // DecideHero does more than plan: the hero has already left the castle when it
             // returns, and the route still ends at the raider.
             EXPECT_NE(hero->Cell(), Point(10, 10)) << "the first step is taken";
             EXPECT_EQ(RouteEnd(hero), raider->Cell());
         }},
        {"in a threatened castle with a stronger army but the danger hero out of reach: waits",
         [&] {
             ExploreAll();
             Castle* castle = AddCastle(Point(10, 10), 0);
             AddHero(enemy, Point(10, 14), 0, 40);
             ai->UpdateDangerMap();
             const u32 d = ai->GetDangerMap().ThreatAt(castle->x, castle->y);
             Hero* hero = AddHero(ai, Point(10, 10), 0, 0);
             hero->GetArmy() = ArmyOfPower(2 * d);
             // The army is again twice the threat, as in the attacking case, so only the shortage
             // of movement turns the attack into waiting.
             hero->movementPoints = 10;
             const Decision r = Decide(hero, Array<MapObject*>());
             EXPECT_EQ(r.result, 0);
             EXPECT_TRUE(Has(r.trace, "Danger hero is too far, so, lets wait\n")) << r.trace;
             EXPECT_EQ(hero->Cell(), Point(10, 10));
         }},
        {"nothing in one day, a target in six, and an explorable edge nearer than its Index: explores",
         [&] {
             ExploreAll();
             // Clears fog cell (21, 18), the tile plus 16 on each axis. It has to follow
             // ExploreAll, which would set it again.
             HideCorner(Point(5, 2));
             Hero* hero = AddHero(ai, Point(2, 2));
             // Without movement points nothing can be reached today, which sends the planner on to
             // the six-turn scan.
             hero->movementPoints = 0;
             Array<MapObject*> known;
             known.Append(AddPile(Point(28, 28), 1, 5));
             const Decision r = Decide(hero, known);
             EXPECT_TRUE(Has(r.trace, ":::Scan objects (6 turns):::")) << r.trace;
             EXPECT_TRUE(Has(r.trace, "----- Found cell to explore at (")) << r.trace;
             EXPECT_FALSE(Has(r.trace, "Select object at")) << r.trace;
             // The hidden corner is three columns from the hero and the pile 26 cells away on both
             // axes, so exploring wins and the route must not lead to the pile.
             EXPECT_NE(RouteEnd(hero), Point(28, 28));
         }},
        {"the same target with the explorable edge beyond its Index: goes for the target",
         [&] {
             ExploreAll();
             // The hidden corner is now 28 columns from the hero instead of three. The hero and
             // the pile are the same as before, so the edge's distance alone reverses the choice.
             HideCorner(Point(30, 1));
             Hero* hero = AddHero(ai, Point(2, 2));
             hero->movementPoints = 0;
             Array<MapObject*> known;
             known.Append(AddPile(Point(28, 28), 1, 5));
             const Decision r = Decide(hero, known);
             EXPECT_TRUE(Has(r.trace, "Select object at (28,28)")) << r.trace;
             EXPECT_FALSE(Has(r.trace, "----- Found cell to explore")) << r.trace;
             EXPECT_EQ(RouteEnd(hero), Point(28, 28));
         }},
        {"no target and nothing to explore: None!",
         [&] {
             ExploreAll();
             Hero* hero = AddHero(ai, Point(12, 12));
             // With no known objects and the fog fully seen, both the object scan and the search
             // for an edge come up empty.
             const Decision r = Decide(hero, Array<MapObject*>());
             EXPECT_EQ(r.result, 0);
             EXPECT_TRUE(Has(r.trace, "\tFound nothing, lets explore map at:")) << r.trace;
             EXPECT_TRUE(Has(r.trace, "None!")) << r.trace;
             EXPECT_FALSE(Has(r.trace, "<<<")) << "nothing more is written after None!";
             EXPECT_EQ(RouteEnd(hero), kNonePoint);
             EXPECT_EQ(hero->Cell(), Point(12, 12));
         }},
        {"the best target under the hero: acts on it where it stands",
         [&] {
             // A neutral mine under the hero (a site with a hero on it would be declined).
             ExploreAll();
             // Owner -1 makes the mine neutral. It is placed before the hero, and the assertion
             // below confirms that he stands on it.
             OwnCnst* mine = AddOwnCnst(Point(12, 12), -1, 1);
             Hero* hero = AddHero(ai, Point(12, 12));
             ASSERT_EQ(hero->objectUnder, mine);
             Array<MapObject*> known;
             known.Append(mine);
             const Decision r = Decide(hero, known);
             EXPECT_TRUE(Has(r.trace, "Select object at (12,12)")) << r.trace;
             // Ownership changes during the decision itself, without a step being taken.
             EXPECT_EQ(mine->Owner(), ai->ColourId()) << "the hero took the mine it stands on";
             EXPECT_EQ(hero->Cell(), Point(12, 12));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already called SetUp before the body, so each pass first drops the
        // standing world and then builds a fresh one. The last world is left for the framework's
        // own TearDown.
        TearDown();
        SetUp();
        // A failed ASSERT inside a case returns only from its lambda, so the remaining cases still
        // run.
        c.run();
    }
}

}  // namespace
