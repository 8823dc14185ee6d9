#include <gtest/gtest.h>

#include "game/game.h"
#include "engine/util/types.h"
#include <cstring>
#include <string>
#include <vector>

#include "ai/combat_ai.h"
#include "ai/auto_battle_host.h"
#include "combat/battle_actor.h"
#include "combat/battle_side.h"
#include "support/combat/battle_harness.h"
#include "combat/fortification.h"
#include "combat/hex_pathfinder.h"
#include "combat/turn_queue.h"
#include "engine/util/setting_guard.h"
#include "support/combat/hero_battle.h"
#include "world/building.h"
#include "world/castle.h"
#include "world/creature_info.h"
#include "combat/combat_spell.h"
#include "world/world.h"

namespace {

// Random heroes, garrisons and castles, all drawn from one master generator.
class SiegeBattles : public HeroBattleTest {
protected:
    void NewWorld() {
        TearDown();
        SetUp();
    }

    static Army RandomArmy(RandomSeed& master, int minStacks) {
        Army army;
        const int stacks = minStacks + master.Random(8 - minStacks);
        for (int i = 0; i < stacks; ++i) {
            const int creature = master.Random(kCreatureTypeCount);
            army.SetSlot(i, creature, 1 + master.Random(master.Random(3) == 0 ? 150 : 20));
        }
        return army;
    }

    static void RandomHero(RandomSeed& master, Hero* hero) {
        StatBlock& s = hero->Base();
        s[Stat::Attack] = master.Random(8);
        s[Stat::Defence] = master.Random(8);
        s[Stat::SpellPower] = master.Random(6);
        s[Stat::Knowledge] = master.Random(6);
        s[Stat::SpellEffectPercent] = master.Random(4) * 10;
        s[Stat::Morale] = master.Random(9) - 4;
        s[Stat::Luck] = master.Random(9) - 4;
        s[Stat::CatapultLevel] = master.Random(5);
        for (int school = 0; school < 4; ++school) s[Stat::SchoolMastery + school] = master.Random(6);
        for (int school = 0; school < 4; ++school) s[Stat::SchoolResistancePercent + school] = master.Random(4) * 20;
        hero->spellPoints = master.Random(120);
        for (int id = 0; id < kSpellCount; ++id)
            if (master.Random(3) == 0) hero->Spells().Learn(static_cast<u16>(id));
    }

    // A castle at (10, 10) of a random faction and size, of the computer player or nobody, its
    // fortification buildings built at random, a random garrison and sometimes a hero in it.
    Castle* RandomCastle(RandomSeed& master) {
        const int faction = master.Random(6);
        Castle* c = new Castle(world(), AddCastleType(faction, 1 + master.Random(3), master.Random(2)), Point(10, 10),
                               String(u"Keep"));
        const bool owned = master.Random(3) != 0;
        if (owned) c->SetOwner(computer->ColourId());
        world().AddCastle(c);
        for (int type : {52, 53, 54, 55})
            if (Building* b = c->FindBuilding(type))
                if (master.Random(2) == 0) b->Complete();
        c->Garrison() = RandomArmy(master, 0);
        if (owned && master.Random(3) == 0) {
            world().MoveHero(defender->Cell(), Point(c->x, c->y));
            RandomHero(master, defender);
            defender->GetArmy() = RandomArmy(master, 0);
        }
        return c;
    }

    // A fresh world with a random siege, fought out by the game with its consequences.
    void AutomaticSiege(RandomSeed& master, int i) {
        NewWorld();
        Castle* castle = RandomCastle(master);
        RandomHero(master, attacker);
        attacker->GetArmy() = RandomArmy(master, 1);
        world().Seed().SetState(static_cast<u32>(master.Next()) << 15 | static_cast<u32>(master.Next()));
        BattleSides pair;
        BattleSides::HeroVsCastle(&pair, attacker, castle);
        TheGame.StartCombat(pair);
        ASSERT_EQ(TheGame.CurrentBattleHost(), nullptr) << "siege " << i;
    }

    // The acting unit's reach must be what a flood of the field as it stands gives, also where
    // the turn took the reach kept from the unit's last flood.
    static void ExpectFreshReach(Battle& b, int i) {
        BattleUnit* u = b.ActingUnit();
        if (!u) return;
        const std::vector<u8> grid(u->grid.Cells(), u->grid.Cells() + kBattleColumns * kBattleRows);
        const std::vector<ReachCell> reach(u->reach.Cells(), u->reach.Cells() + kBattleColumns * kBattleRows);
        const Array<UnitOption> melee = u->meleeOptions, move = u->moveOptions, shot = u->shotOptions;
        const BattleUnit::ReachMemo memo = u->reachMemo;
        b.RefreshUnitGrids();
        HexPathfinder(u).ComputeReach(SideIsComputerControlled(u->side));
        ASSERT_EQ(std::memcmp(grid.data(), u->grid.Cells(), grid.size()), 0) << "battle " << i << " round " << b.round;
        ASSERT_EQ(std::memcmp(reach.data(), u->reach.Cells(), reach.size() * sizeof(ReachCell)), 0)
            << "battle " << i << " round " << b.round;
        u->meleeOptions = melee;
        u->moveOptions = move;
        u->shotOptions = shot;
        u->reachMemo = memo;
    }

    // The turn order as its entries name it.
    static std::vector<std::string> Order(const TurnQueue& q) {
        std::vector<std::string> out;
        for (const BattleActor* a : q.entries) {
            std::string e = std::to_string(a->kind) + " " + std::to_string(a->side ? a->side->sideIndex : -1);
            if (const UnitActor* ua = ObjectAs<UnitActor>(const_cast<BattleActor*>(a)))
                e += " " + std::to_string(reinterpret_cast<uintptr_t>(ua->unit));
            if (a->kind == BattleActor::KindTower)
                e += " " + std::to_string(static_cast<const TowerActor*>(a)->element);
            out.push_back(e);
        }
        return out;
    }

    // The order after an action, where the rebuild may have kept the entries of the one
    // before, must be the order a rebuild from what the units read now gives: one without
    // entries makes them all afresh.
    static void ExpectFreshOrder(Battle& b, int i) {
        const std::vector<std::string> kept = Order(b.turnQueue);
        b.turnQueue.ClearEntries();
        b.turnQueue.Rebuild(TurnQueue::Resort | TurnQueue::Readmit);
        ASSERT_EQ(kept, Order(b.turnQueue)) << "battle " << i << " round " << b.round;
    }

    // A random battle, a siege or not, where the heroes also cast any battle spell at random,
    // wherever the spell can go; the combat AI does the rest.
    void SpellStorm(RandomSeed& master, int i, bool checkReach = false, bool checkOrder = false) {
        NewWorld();
        Castle* castle = master.Random(2) == 0 ? RandomCastle(master) : nullptr;
        RandomHero(master, attacker);
        if (!castle) RandomHero(master, defender);
        world().Seed().SetState(static_cast<u32>(master.Next()) << 15 | static_cast<u32>(master.Next()));
        const Army defenders =
            castle ? (castle->GetVisitingHero() ? defender->GetArmy() : castle->Garrison()) : RandomArmy(master, 1);
        StartBattle(RandomArmy(master, 1), defenders, castle);
        Battle& b = battle();
        for (;;) {
            if (b.CheckVictory() != 0 || b.round > AutoBattleHost::kRoundCap) break;
            if (checkReach) {
                ExpectFreshReach(b, i);
                if (HasFatalFailure()) return;
            }
            BattleActor* acting = b.ActingEntry();
            if (!acting) {
                b.NewRound();
                b.BeginTurn();
                continue;
            }
            i32 cast = 0;
            if (acting->side && acting->side->GetHero() && !acting->side->castThisRound && master.Random(3) == 0) {
                CombatSpell* spell = nullptr;
                while (!spell) spell = SpellOf(master.Random(kSpellCount));
                Array<Point> cells;
                b.SpellTargetCells(spell, cells);
                Point cell(master.Random(kBattleColumns), master.Random(kBattleRows));
                if (!cells.IsEmpty() && master.Random(4) != 0)
                    cell = cells[static_cast<u32>(master.Random(static_cast<int>(cells.Count())))];
                cast = b.CommandCastSpell(spell, cell);
                if (cast) {
                    ASSERT_NE(ObjectAs<HeroCasterActor>(b.ActingEntry()), nullptr) << "battle " << i;
                }
            } else {
                cast = CombatAI::ChooseSpell(b);
            }
            if (!cast && CombatAI::ChooseAction(b) == CombatAI::TurnMovedOn) continue;
            // Every second action checked: the check rebuilds the order anew, and the one
            // between may keep the entries of the one before.
            for (int played = 0; b.ActionsRunning(); ++played) {
                delete b.AdvanceActions();
                // An action that ends the battle leaves the order as it was.
                if (checkOrder && played % 2 == 1 && b.CheckVictory() == 0) {
                    ExpectFreshOrder(b, i);
                    if (HasFatalFailure()) return;
                }
            }
            if (b.CheckVictory() != 0) break;
            b.EndTurn();
        }
        ASSERT_LE(b.round, AutoBattleHost::kRoundCap + 1) << "battle " << i;
        EndBattle();
    }
};

TEST_F(SiegeBattles, ATakenNeutralCastleChangesLists) {
    Castle* castle = new Castle(world(), AddCastleType(0, 2), Point(10, 10), String(u"Keep"));
    world().AddCastle(castle);
    castle->Garrison().SetSlot(0, 0, 1);
    attacker->GetArmy().SetSlot(0, 17, 5);
    BattleSides pair;
    BattleSides::HeroVsCastle(&pair, attacker, castle);
    TheGame.StartCombat(pair);
    EXPECT_EQ(castle->Owner(), human->ColourId());
    EXPECT_EQ(world().NeutralCastles().Count(), 0u);
    ASSERT_EQ(human->Castles().Count(), 1u);
    EXPECT_EQ(human->Castles().First(), castle);
}

TEST_F(SiegeBattles, AutomaticSiegesEnd) {
    RandomSeed master(77031);
    const int n = 300;
    for (int i = 0; i < n; ++i) {
        AutomaticSiege(master, i);
        if (HasFatalFailure()) return;
    }
}

// Sieges put a moat on the field: the reach floods take their bucketed and plain forms there;
// fast and plain floods and turn-order rebuilds must fight the same sieges.
TEST_F(SiegeBattles, FastAndPlainFormsFightTheSameSieges) {
    for (int i = 0; i < 16; ++i) {
        u64 hash[2] = {0, 0};
        u32 generator[2] = {0, 0};
        for (int plain = 0; plain < 2; ++plain) {
            {
                SettingGuard forms(TheGame.battleForms, BattleForms{plain != 0});
                RandomSeed master(31337 + i);
                AutomaticSiege(master, i);
            }
            if (HasFatalFailure()) return;
            hash[plain] = world().Hash();
            generator[plain] = WorldRandom().State();
        }
        EXPECT_EQ(hash[0], hash[1]) << "siege " << i;
        EXPECT_EQ(generator[0], generator[1]) << "siege " << i;
    }
}

TEST_F(SiegeBattles, BattlesWithEverySpellEnd) {
    RandomSeed master(5150);
    const int n = 150;
    for (int i = 0; i < n; ++i) {
        SpellStorm(master, i);
        if (HasFatalFailure()) return;
    }
}

// Spells change speeds, fields and units between turns; after every turn's start the reach is
// checked against a new flood.
TEST_F(SiegeBattles, EveryTurnsReachIsTheFieldsFlood) {
    RandomSeed master(8086);
    for (int i = 0; i < 120; ++i) {
        SpellStorm(master, i, true);
        if (HasFatalFailure()) return;
    }
}

// Spells change speeds and moves change rows between actions; the turn order kept over an
// action is the order made anew.
TEST_F(SiegeBattles, EveryActionsTurnOrderIsAFreshOne) {
    RandomSeed master(6502);
    for (int i = 0; i < 120; ++i) {
        SpellStorm(master, i, false, true);
        if (HasFatalFailure()) return;
    }
}

TEST_F(SiegeBattles, SoakSiegesAndSpellStorms) {
    RandomSeed master(424242);
    for (int i = 0; i < 3000; ++i) {
        AutomaticSiege(master, i);
        if (HasFatalFailure()) return;
        SpellStorm(master, i);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
