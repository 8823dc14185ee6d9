// Target evaluation, one case per rule: the items' Indexes, what declines a visitable site,
// the weights of an own castle, and the strength threshold T = S - S / 4.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ai_world.h"
#include "world/artifact.h"
#include "world/dwelling_building.h"
#include "world/mage_guild.h"

namespace {

// Checks how a HeroPlanner rates one target at a time. Each Case puts a single situation on a
// fresh map, and Run floods the map from the hero's cell, evaluates the object and compares the
// result, the debugger line and, for an accepted target, the index.
class TargetRules : public AiWorld {
protected:
    struct Outcome {
        MapObject* object;
        int result;                              // 0 accepted, 2 declined
        std::string line;                        // a part of the debugger line
        // Gets the flood's walk value w and interaction value i at the object's cell. Declined
        // cases leave it null, which is fine because Run calls it only for result 0.
        std::function<u32(u32 w, u32 i)> index;  // when accepted
    };
    struct Case {
        const char* name;
        // S in the rules. It goes straight to the planner, so the hero's own army does not set the
        // threshold.
        u32 strength;
        std::function<Outcome(TargetRules&, Hero*)> make;
    };

    void Run(const Case& c) {
        SCOPED_TRACE(c.name);
        // All cases run inside one test, so the world is rebuilt by hand for each. Otherwise
        // objects of earlier cases would still stand on cells that are used again, such as (13,
        // 10).
        TearDown();
        SetUp();
        Hero* hero = AddHero(ai, Point(10, 10));
        hero->movementPoints = 100;
        // The case must be set up before the planner is made and floods the map, so that both see
        // its objects and any change to the hero, such as fewer movement points.
        const Outcome o = c.make(*this, hero);
        auto p = std::make_unique<HeroPlanner>(TheTestCore, hero, &ai->GetDangerMap(), ai, hero->Cell(), c.strength);
        p->Flood(hero->Cell(), c.strength, 0, 0, 300);
        const u32 w = p->WalkAt(o.object->x, o.object->y), i = p->InteractionAt(o.object->x, o.object->y);
        // The starting values of k and result stand for "not written": -1 matches neither expected
        // result, and an accepted target whose index was never set fails the comparison.
        u32 k = 0xDEAD;
        int result = -1;
        const std::string text = Traced([&] { result = p->EvaluateTarget(o.object, &k, 0); });
        EXPECT_EQ(result, o.result) << text;
        EXPECT_NE(text.find(o.line), std::string::npos) << text;
        if (o.result == 0) {
            // With an unreached cell the expected index would be worked out from a marker instead
            // of a distance. The assertion leaves Run only, so the remaining cases are still
            // tried.
            ASSERT_NE(w, FloodCell::kUnreached);
            // The expectation is built from the flood's own values, so a case pins down the
            // divisor and not the path costs of the map.
            EXPECT_EQ(k, o.index(w, i)) << "W " << w << ", I " << i;
        }
    }
};

// The lambdas reach ai, world() and db() through the fixture when they are called, after Run has
// rebuilt it. A pointer fetched here, ahead of the table, would belong to the world that Run tears
// down.
TEST_F(TargetRules, ItemsSitesOwnCastlesAndThresholds) {
    auto item = [](MapItem* it, std::function<u32(u32, u32)> index) {
        return Outcome{it, 0, "Accepted: (Distance = ", index};
    };
    const Case cases[] = {
        // Items: I over the kind's weight.
        {"wood pile while 6 wood are lacking: I / (3 + 3)", 1000,
         [&](TargetRules&, Hero*) {
             ai->buildNeed[1] = 6;
             // Integer division, as in all these indexes: an i of 20 gives 3.
             return item(AddPile(Point(13, 10), 1, 5), [](u32, u32 i) { return i / 6; });
         }},
        {"rare pile while 2 are lacking: I / (2 + 3)", 1000,
         [&](TargetRules&, Hero*) {
             ai->buildNeed[4] = 2;
             return item(AddPile(Point(13, 10), 4, 3), [](u32, u32 i) { return i / 5; });
         }},
        {"plain item: I / 2", 1000,
         [&](TargetRules&, Hero*) {
             MapItem* it = new PlainItem(world(), Point(13, 11), 9);
             world().AddMapItem(it);
             return item(it, [](u32, u32 i) { return i / 2; });
         }},
        {"camp: I / 3", 1000,
         [&](TargetRules&, Hero*) {
             MapItem* it = new CampItem(world(), Point(13, 12), 500, 2, 4);
             world().AddMapItem(it);
             return item(it, [](u32, u32 i) { return i / 3; });
         }},
        {"chest: I / 4", 1000,
         [&](TargetRules&, Hero*) {
             MapItem* it = new TreasureChestItem(world(), Point(14, 10), 700);
             world().AddMapItem(it);
             return item(it, [](u32, u32 i) { return i / 4; });
         }},
        {"artifact of rank 2: I / (3 x 2 + 3)", 1000,
         [&](TargetRules&, Hero*) {
             db().artifacts.Append(new BonusArtifact(0, 0, 2, 0, 0, -1, 0, StatBlock()));
             // The new artifact is the last in the list, so its index is the count after the
             // append, less one.
             MapItem* it = new ArtifactItem(world(), Point(10, 14), static_cast<i32>(db().artifacts.Count() - 1));
             world().AddMapItem(it);
             return item(it, [](u32, u32 i) { return i / 9; });
         }},
        {"spell scroll: I / 3", 1000,
         [&](TargetRules&, Hero*) {
             MapItem* it = new SpellScrollItem(world(), Point(7, 7), 4);
             world().AddMapItem(it);
             return item(it, [](u32, u32 i) { return i / 3; });
         }},
        // Thresholds: T = 1000 - 250 = 750.
        {"item guarded by exactly T", 1000,
         [&](TargetRules&, Hero*) {
             MapItem* it = AddPile(Point(13, 10), 0, 500);
             // 50 x 15 = 750 equals T, and a guard is too strong only above T. The next case adds
             // one creature for 765 and is declined.
             it->guards.SetSlot(0, 0, 50);  // 50 x 15
             return item(it, [](u32, u32 i) { return i / 3; });
         }},
        {"item guarded by more than T", 1000,
         [&](TargetRules&, Hero*) {
             MapItem* it = AddPile(Point(13, 10), 0, 500);
             it->guards.SetSlot(0, 0, 51);
             return Outcome{it, 2, "Declined (army is too strong)", nullptr};
         }},
        {"guard of exactly T: I / 2", 1000,
         [&](TargetRules&, Hero*) {
             return Outcome{AddGuard(Point(13, 10), 0, 50), 0,
                            "Accepted: (Distance = ", [](u32, u32 i) { return i / 2; }};
         }},
        {"guard above T", 1000,
         [&](TargetRules&, Hero*) {
             return Outcome{AddGuard(Point(13, 10), 0, 51), 2, "Declined (guard is too strong)", nullptr};
         }},
        {"enemy hero of exactly T in the open: I / 10", 1000,
         [&](TargetRules&, Hero*) {
             return Outcome{AddHero(enemy, Point(13, 10), 0, 50), 0,
                            "Accepted: (Distance = ", [](u32, u32 i) { return i / 10; }};
         }},
        {"enemy hero above T", 1000,
         [&](TargetRules&, Hero*) {
             return Outcome{AddHero(enemy, Point(13, 10), 0, 51), 2, "Declined (army is too strong)", nullptr};
         }},
        {"enemy castle of defence T: W / 10", 1000,
         [&](TargetRules&, Hero*) {
             Castle* c = AddCastle(Point(14, 12), 1);
             c->Garrison().SetSlot(0, 0, 50);
             return Outcome{c, 0, "Accepted: (to capture)", [](u32 w, u32) { return w / 10; }};
         }},
        {"enemy castle whose tower lifts its defence above T", 3000,
         [&](TargetRules&, Hero*) {
             Castle* c = AddCastle(Point(14, 12), 1);
             // The garrison's 1500 alone would pass under T = 3000 - 750 = 2250, so it is the
             // completed tower that tips this case.
             c->Garrison().SetSlot(0, 0, 100);  // 1500, + 1000 for the tower: 2500 > 2250
             c->FindBuilding(53)->Complete();
             return Outcome{c, 2, "Declined (guard is too strong)", nullptr};
         }},
        // Visitable sites.
        {"site: W / 2", 1000,
         [&](TargetRules&, Hero*) {
             return Outcome{AddVisCnst(Point(13, 10)), 0, "Accepted: (Distance = ", [](u32 w, u32) { return w / 2; }};
         }},
        {"site with a hero on it", 1000,
         [&](TargetRules&, Hero*) {
             VisCnst* v = AddVisCnst(Point(13, 10));
             // A single creature is far below T, so the refusal can only come from the site being
             // occupied.
             AddHero(enemy, Point(13, 10), 0, 1);
             return Outcome{v, 2, "Declined (has visitor)", nullptr};
         }},
        {"site already visited", 1000,
         [&](TargetRules&, Hero* hero) {
             VisCnst* v = AddVisCnst(Point(13, 10));
             // Visits are recorded by the index of the hero's template, not by the hero object.
             v->visitors.Append(hero->Template()->index);
             return Outcome{v, 2, "Declined (already visited)", nullptr};
         }},
        {"site guarded above T", 1000,
         [&](TargetRules&, Hero*) {
             VisCnst* v = AddVisCnst(Point(13, 10));
             v->Guards().SetSlot(0, 0, 51);
             return Outcome{v, 2, "Declined (guard is too strong)", nullptr};
         }},
        {"mana site beyond the hero's movement points", 1000,
         [&](TargetRules&, Hero* hero) {
             // Replaces the 100 points Run gave the hero; the site lies four cells away.
             hero->movementPoints = 10;
             return Outcome{AddVisCnst(Point(14, 10), 3), 2, "Declined (Mana source is too far)", nullptr};
         }},
        {"dwelling whose creatures find no room", 1000,
         [&](TargetRules&, Hero* hero) {
             // Seven different creatures fill the slots, none of them the dwelling's, so recruits
             // can neither join a stack nor start one.
             for (int s = 0; s < 7; ++s) hero->GetArmy().SetSlot(s, 30 + s, 1);
             CreatureDwellingTemplate* tt = new CreatureDwellingTemplate(0, 0, 0, 0, 0, 5);
             visTemplates.emplace_back(tt);
             CreatureDwelling* d = static_cast<CreatureDwelling*>(tt->CreateInstance(world(), Point(13, 10)));
             d->available = 10;
             world().AddVisCnst(d);
             return Outcome{d, 2, "Declined (not enough space in army to recruit creatures)", nullptr};
         }},
        {"dwelling whose creatures are too weak: count x power x 10 below S", 1000,
         [&](TargetRules&, Hero*) {
             CreatureDwellingTemplate* tt = new CreatureDwellingTemplate(0, 0, 0, 0, 0, 0);
             visTemplates.emplace_back(tt);
             CreatureDwelling* d = static_cast<CreatureDwelling*>(tt->CreateInstance(world(), Point(13, 10)));
             // 900 lies above T = 750 but below S = 1000, so the refusal shows that the comparison
             // is with S itself.
             d->available = 6;  // 6 x 15 x 10 = 900
             world().AddVisCnst(d);
             return Outcome{d, 2, "Declined (dweling creatures is to weak)", nullptr};
         }},
        // Own castles: 3 for spells to learn, 5 x (R / S) for the army to recruit, 1 when
        // R / S is 0 but R is above S / 3.
        {"own castle with nothing to do", 1000,
         [&](TargetRules&, Hero*) {
             return Outcome{AddCastle(Point(14, 12), 0), 2, "Declined (nothing to do)", nullptr};
         }},
        {"own castle with spells to learn: W / 3", 1000,
         [&](TargetRules&, Hero* hero) {
             Castle* c = AddCastle(Point(14, 12), 0);
             c->FindBuilding(36)->Complete();
             hero->Base()[Stat::SpellLevelLimit] = 1;
             return Outcome{c, 0, "Accepted: (to learn new spells)", [](u32 w, u32) { return w / 3; }};
         }},
        {"own castle with three times S to recruit: W / 15", 1000,
         [&](TargetRules&, Hero*) {
             Castle* c = AddCastle(Point(14, 12), 0);
             c->FindBuilding(0)->Complete();
             ObjectAs<DwellingBuilding>(c->FindBuilding(0))->stock = 200;  // 200 x 15 = 3000
             // Plenty of gold, so that the stock and not the purse limits what can be recruited. R
             // / S is then 3000 / 1000 = 3, and the weight 5 x 3 = 15.
             ai->GetResources()[0] = 100000;
             return Outcome{c, 0, "Accepted: (to recruit army)", [](u32 w, u32) { return w / 15; }};
         }},
        {"own castle with spells and army: W / 18", 1000,
         [&](TargetRules&, Hero* hero) {
             Castle* c = AddCastle(Point(14, 12), 0);
             c->FindBuilding(36)->Complete();
             hero->Base()[Stat::SpellLevelLimit] = 1;
             c->FindBuilding(0)->Complete();
             ObjectAs<DwellingBuilding>(c->FindBuilding(0))->stock = 200;
             ai->GetResources()[0] = 100000;
             // Both reasons are written one after the other into the same line, and their weights
             // add up: 3 + 15 = 18.
             return Outcome{c, 0, "Accepted: (to learn new spells)Accepted: (to recruit army)",
                            [](u32 w, u32) { return w / 18; }};
         }},
        {"own castle with less than S but more than S / 3 to recruit: W / 1", 1000,
         [&](TargetRules&, Hero*) {
             Castle* c = AddCastle(Point(14, 12), 0);
             c->FindBuilding(0)->Complete();
             // 450 / 1000 is 0 in whole numbers, which would leave no weight; but 450 is above
             // 1000 / 3 = 333, so the weight becomes 1 and the index is W itself.
             ObjectAs<DwellingBuilding>(c->FindBuilding(0))->stock = 30;  // 450
             ai->GetResources()[0] = 100000;
             return Outcome{c, 0, " (Distance = ", [](u32 w, u32) { return w; }};
         }},
    };
    for (const Case& c : cases) Run(c);
}

}  // namespace
