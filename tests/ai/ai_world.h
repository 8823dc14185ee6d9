// A small world for the computer-player tests: a 32 x 32 map of cost 8, the computer player 0
// and its enemy, player 1, with helpers that put castles, constructions, guards and items on it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ai/ai_player.h"
#include "ai/danger_map.h"
#include "ai/hero_planner.h"
#include "engine/platform/sys/debug.h"
#include "support/world/small_world.h"
#include "support/world/test_core.h"
#include "world/castle.h"
#include "world/creature_info.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/own_cnst_template.h"
#include "world/vis_cnst.h"
#include "world/vis_cnst_template.h"
#include "world/world.h"

// Test fixture on top of SmallWorld. SetUp makes the map, the two players and a filled hero pool;
// each Add helper then creates one object, registers it with the world and returns it, so that a
// test can go on changing it. Objects placed this way do not refresh the AI's visibility or danger
// map: a test that reads those calls for the update itself.
class AiWorld : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        // MapSize is virtual, so a derived fixture changes the map by overriding it; SetUp runs
        // after construction, when the override is in force.
        MakeMap(MapSize().x, MapSize().y);
        ai = static_cast<AIPlayer*>(AddPlayer(0, PlayerKind::Computer));
        enemy = AddPlayer(1, PlayerKind::Computer);
        Resources hireCost;
        hireCost[0] = 2500;
        heroType = AddHeroTemplate(0, hireCost);
        for (int i = 0; i < 8; ++i) AddHeroTemplate(0, hireCost);
        // The pool is rebuilt once the templates are registered. A fixture that adds more of them
        // afterwards clears and builds it again.
        db().ClearHeroPool();
        db().BuildHeroPool();
    }
    virtual Point MapSize() const { return Point(32, 32); }
    void TearDown() override {
        sys::SetDebugHook(nullptr);
        SmallWorld::TearDown();
    }

    // A hero of the player at the cell with one stack.
    Hero* AddHero(Player* owner, Point cell, int creature = 0, int count = 10) {
        // Uses the template of the first hero in the pool, or index 0 when the pool is empty. The
        // result is null if the pool has no such hero to give.
        Hero* hero = db().heroPool.Take(db().heroPool.heroes.Count() ? db().heroPool.heroes[0]->Template()->index : 0);
        if (!hero) return nullptr;
        world().PlaceHero(hero, owner, cell, 0);
        // Clearing first makes the army exactly the requested stack. A count of 0 leaves it empty
        // for the caller to fill, for instance with ArmyOfPower.
        hero->GetArmy().Clear();
        if (count > 0) hero->GetArmy().SetSlot(0, creature, count);
        hero->movementPoints = 100;
        return hero;
    }

    Castle* AddCastle(Point cell, int owner, int faction = 0, int sizeClass = 1) {
        Castle* castle = new Castle(world(), AddCastleType(faction, sizeClass), cell, String(u"Keep"));
        // An owner of -1 leaves the castle unowned.
        if (owner != -1) castle->SetOwner(owner);
        world().AddCastle(castle);
        castle->UpdateBuildAvailability();
        return castle;
    }

    OwnCnst* AddOwnCnst(Point cell, int owner, int incomeResource = -1) {
        StatBlock bonuses;
        // Resource 0 is a valid income, so "no income" is -1 and the test is for 0 and above.
        if (incomeResource >= 0) bonuses[Stat::Income + incomeResource] = 1;
        OwnCnstTemplate* t = incomeResource >= 0
                                 ? new BonusOwnCnstTemplate(0, 0, 0, OwnCnstTemplate::kNoPicture, 1, bonuses)
                                 : new OwnCnstTemplate(0, 0, 0, OwnCnstTemplate::kNoPicture, 1);
        ownTemplates.emplace_back(t);
        OwnCnst* c = static_cast<OwnCnst*>(t->CreateInstance(world(), cell));
        if (owner != -1) c->SetOwner(owner);
        world().AddOwnCnst(c);
        return c;
    }

    VisCnst* AddVisCnst(Point cell, int kind = 2) {
        VisCnstTemplate* t = kind == 3 ? static_cast<VisCnstTemplate*>(new ManaCnstTemplate(0, 0, 0, 0, 0, 1))
                                       : new ExperienceCnstTemplate(0, 0, 0, 0, 0);
        visTemplates.emplace_back(t);
        VisCnst* c = static_cast<VisCnst*>(t->CreateInstance(world(), cell));
        world().AddVisCnst(c);
        return c;
    }

    MapGuard* AddGuard(Point cell, int creature, int count) {
        MapGuard* g = new MapGuard(world(), cell, creature, count, 0, MapGuard::Hostile, 1);
        world().AddMapGuard(g);
        return g;
    }

    ResourceItem* AddPile(Point cell, int type, int amount) {
        ResourceItem* item = new ResourceItem(world(), cell, type, amount);
        world().AddMapItem(item);
        return item;
    }

    // An army of exactly that power from at most two kinds of creature.
    static Army ArmyOfPower(u32 power) {
        // Tries each pair of kinds with a <= b and a growing count of the first. For a power of
        // 100 with kinds worth 30 and 20: one of the first leaves 70, which 20 does not divide;
        // two leave 40, so the army is two of each.
        Army army;
        for (int a = 0; a < kCreatureTypeCount; ++a)
            for (int b = a; b < kCreatureTypeCount; ++b) {
                const u32 pa = kCreatureInfo[a].power, pb = kCreatureInfo[b].power;
                for (u32 na = 1; na * pa <= power; ++na) {
                    const u32 rest = power - na * pa;
                    if (rest == 0) {
                        army.SetSlot(0, a, static_cast<i32>(na));
                        return army;
                    }
                    // With a == b a divisible rest needs no second stack: a larger na reaches rest
                    // 0 and gives one stack instead of two of the same creature.
                    if (a != b && rest % pb == 0) {
                        army.SetSlot(0, a, static_cast<i32>(na));
                        army.SetSlot(1, b, static_cast<i32>(rest / pb));
                        return army;
                    }
                }
            }
        // Reached when no pair adds up exactly; the army is then empty.
        return army;
    }

    // Everything written to the debugger output while the function runs.
    template <class F>
    static std::string Traced(F f) {
        Captured().clear();
        // The hook captures nothing and so keeps its text in the static string behind Captured.
        // Characters outside ASCII become '?', which tests comparing text must allow for.
        sys::SetDebugHook([](const char16_t* text) {
            for (const char16_t* p = text; *p; ++p) Captured() += static_cast<char>(*p < 128 ? *p : '?');
        });
        f();
        sys::SetDebugHook(nullptr);
        return Captured();
    }
    static std::string& Captured() {
        static std::string text;
        return text;
    }

    AIPlayer* ai = nullptr;
    Player* enemy = nullptr;
    u16 heroType = 0;
    // These own the templates made by AddOwnCnst and AddVisCnst, keeping them alive for as long as
    // the fixture.
    std::vector<std::unique_ptr<OwnCnstTemplate>> ownTemplates;
    std::vector<std::unique_ptr<VisCnstTemplate>> visTemplates;
};
