/*
 * Fights whole automatic battles and checks that they end within the round cap, write the right
 * armies back, and come out the same with other battle forms or without texts. A BattleSetup goes
 * into RunBattle, and the returned BattleRun is checked by field or flattened by Describe into one
 * string. Two tests instead give RunBattleWithHost their own host, whose hooks write through
 * pointers into the test's locals, and two sides that hand back the surviving armies. The random
 * tests use fixed seeds, so a battle number in a failure names the same setup on every run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ai/auto_battle_host.h"
#include "combat/hex_pathfinder.h"
#include "combat/turn_queue.h"
#include "engine/util/setting_guard.h"
#include "support/ai/battle_runs.h"
#include "support/combat/battle_test_core.h"
#include "support/world/test_core.h"
#include "world/creature_info.h"

namespace {

// Only the variable's presence counts: TW_SOAK set to 0 turns the long run on too.
bool Soak() { return std::getenv("TW_SOAK") != nullptr; }

// All setups of a test come from one running generator, so battle i depends on every draw before
// it. Adding, dropping or reordering a draw here changes all later battles of the tests that use
// it.
BattleSetup RandomSetup(RandomSeed& master) {
    BattleSetup s;
    for (Army* army : {&s.attacker, &s.defender}) {
        const int stacks = 1 + master.Random(7);
        for (int i = 0; i < stacks; ++i) {
            // The same creature may be drawn for several slots; such stacks stay separate.
            const int creature = master.Random(kCreatureTypeCount);
            // The inner draw picks the bound first: a 0 out of three gives the wide range of 200,
            // otherwise 20, so big stacks turn up but stay the rarer case.
            const int count = 1 + master.Random(master.Random(3) == 0 ? 200 : 20);
            army->SetSlot(i, creature, count);
        }
    }
    for (StatBlock* stats : {&s.attackerStats, &s.defenderStats}) {
        (*stats)[Stat::Attack] = master.Random(8);
        (*stats)[Stat::Defence] = master.Random(8);
        (*stats)[Stat::Morale] = master.Random(9) - 4;
        (*stats)[Stat::Luck] = master.Random(9) - 4;
    }
    s.seed = static_cast<u32>(master.Next()) << 15 | static_cast<u32>(master.Next());
    return s;
}

TEST(RandomBattles, EndWithinTheRoundCap) {
    RandomSeed master(20240601);
    // Both lengths start from the same seed, so the long run's first 1000 battles are the short
    // run's.
    const int n = Soak() ? 10000 : 1000;
    for (int i = 0; i < n; ++i) {
        const BattleSetup s = RandomSetup(master);
        const BattleRun run = RunBattle(s);
        ASSERT_TRUE(run.outcome == 1 || run.outcome == 2) << "battle " << i;
        // One more than the cap is allowed because a capped fight is ended as the next round
        // begins, when the counter has already moved on.
        ASSERT_LE(run.rounds, AutoBattleHost::kRoundCap + 1) << "battle " << i;
        // The loser's army is empty unless the round cap ended the fight.
        if (run.rounds <= AutoBattleHost::kRoundCap) {
            const Army& loser = run.outcome == 1 ? run.defender : run.attacker;
            for (int slot = 0; slot < Army::kSlots; ++slot) ASSERT_EQ(loser[slot].creature, -1) << "battle " << i;
        }
    }
}

// Everything a battle leaves, as one text: result, losses, armies, generator and log.
std::string Describe(const BattleRun& r) {
    // The generator's state after the battle is part of the text, so two runs that end alike but
    // drew a different number of random values will normally still differ.
    std::string out = std::to_string(r.outcome) + " " + std::to_string(r.endKind) + " " + std::to_string(r.winnerSide) +
                      " " + std::to_string(r.winnerLosses) + " " + std::to_string(r.loserLosses) + " " +
                      std::to_string(r.experience) + " " + std::to_string(r.rounds) + " " +
                      std::to_string(r.attackerDamage) + " " + std::to_string(r.defenderDamage) + " " +
                      std::to_string(r.seedAfter);
    for (const Army* army : {&r.attacker, &r.defender})
        for (int slot = 0; slot < Army::kSlots; ++slot)
            out += " " + std::to_string((*army)[slot].creature) + "x" + std::to_string((*army)[slot].count);
    for (const String& line : r.log) out += "\n" + twtool::ToUtf8(line);
    return out;
}

TEST(RandomBattles, FastAndPlainFormsFightTheSameBattles) {
    RandomSeed master(424242);
    for (int i = 0; i < 12; ++i) {
        const BattleSetup s = RandomSetup(master);
        std::string plain;
        {
            // The inner block ends the guard before the second run, which is therefore fought with
            // the forms in force outside it.
            SettingGuard forms(TheBattleTestCore.battleForms, BattleForms{true});
            plain = Describe(RunBattle(s));
        }
        ASSERT_EQ(Describe(RunBattle(s)), plain) << "battle " << i;
    }
}

TEST(RandomBattles, PlainStacksWithoutLuckOrMoraleFightTheSameForEverySeed) {
    BattleSetup s;
    s.attacker = MakeArmy({{0, 30}, {0, 12}, {0, 5}});
    s.defender = MakeArmy({{0, 20}, {0, 25}});
    s.seed = 1;
    const BattleRun first = RunBattle(s);
    // Twenty seeds, 2 to 59 in steps of 3, spread out by the factor: the first is 2 x 7919 =
    // 15838. Even the logs must match, so no random draw may show in such a battle.
    for (u32 seed = 2; seed < 60; seed += 3) {
        s.seed = seed * 7919u;
        const BattleRun run = RunBattle(s);
        EXPECT_EQ(run.outcome, first.outcome) << seed;
        EXPECT_EQ(run.rounds, first.rounds) << seed;
        EXPECT_EQ(run.attacker, first.attacker) << seed;
        EXPECT_EQ(run.defender, first.defender) << seed;
        EXPECT_EQ(run.experience, first.experience) << seed;
        EXPECT_EQ(run.log, first.log) << seed;
    }
}

// A battle in which no stack can ever act again: every stack is held for good from the start.
class FrozenHost : public AutoBattleHost {
public:
    FrozenHost(i32* outcome, i32* endKind, i32* rounds)
        : AutoBattleHost(TheTestCore), outcome_(outcome), endKind_(endKind), rounds_(rounds) {}
    void OnStart() override {
        for (BattleUnit* u : battle.attackerArmy.units) u->disabledMode = 1;
        for (BattleUnit* u : battle.defenderArmy.units) u->disabledMode = 1;
    }
    // Must stay true: the emergency stop below sits in AddLogLine, which needs the battle to make
    // its texts.
    bool WantsTexts() const override { return true; }
    // Each new round writes a line: a battle that runs far past the cap is ended here, so that
    // a missing cap fails the test instead of hanging it.
    void AddLogLine(const String&) override {
        // Slaying the attackers lets the battle finish, but with a round count far above the cap
        // plus one, so the test's check on rounds fails.
        if (battle.round > 4 * kRoundCap)
            for (BattleUnit* u : battle.attackerArmy.units) u->state = SLAIN;
    }
    // The test keeps no pointer to the host, so the figures are copied out here.
    void OnFinish() override {
        *outcome_ = result.outcome;
        *endKind_ = result.endKind;
        *rounds_ = battle.round;
    }

private:
    i32* outcome_;
    i32* endKind_;
    i32* rounds_;
};

TEST(RandomBattles, EmptyArmiesLoseAtOnceAndStalematesHitTheCap) {
    BattleSetup s;
    s.attacker = MakeArmy({{0, 5}});
    BattleRun run = RunBattle(s);  // the defender brings nothing
    EXPECT_EQ(run.outcome, 1);
    EXPECT_EQ(run.rounds, 1);
    s.attacker = Army();
    s.defender = MakeArmy({{0, 5}});
    run = RunBattle(s);
    EXPECT_EQ(run.outcome, 2);
    EXPECT_EQ(run.defender[0].count, 5);

    // A stalemate: the cap's rounds are fought, and the defender holds the field as the next
    // round begins; nobody lost a creature.
    i32 outcome = 0, endKind = -1, rounds = 0;
    Army attacker, defender;
    BattleSides sides;
    sides.attacker = new PlainBattleSide(TheTestCore, 0, MakeArmy({{3, 5}}), StatBlock(), -1, &attacker);
    sides.defender = new PlainBattleSide(TheTestCore, 1, MakeArmy({{2, 7}}), StatBlock(), -1, &defender);
    RunBattleWithHost(new FrozenHost(&outcome, &endKind, &rounds), sides);
    EXPECT_EQ(outcome, BattleResult::DefenderWon);
    EXPECT_EQ(endKind, BattleResult::FoughtOut);
    EXPECT_EQ(rounds, AutoBattleHost::kRoundCap + 1);
    EXPECT_EQ(attacker[0].count, 5);
    EXPECT_EQ(defender[0].count, 7);
}

TEST(RandomBattles, WriteBackAndResult) {
    BattleSetup s;
    s.attacker = MakeArmy({{17, 10}});
    s.defender = MakeArmy({{0, 3}, {1, 4}});
    s.seed = 42;
    const BattleRun run = RunBattle(s);
    EXPECT_EQ(run.outcome, 1);
    EXPECT_EQ(run.winnerSide, 0);
    // The whole defending army, 3 + 4 creatures.
    EXPECT_EQ(run.loserLosses, 7);
    EXPECT_EQ(run.experience, run.attackerDamage);  // plain sides add nothing
    EXPECT_EQ(run.attacker[0].creature, 17);
    EXPECT_EQ(run.attacker[0].count, 10 - run.winnerLosses);
    for (int slot = 0; slot < Army::kSlots; ++slot) EXPECT_EQ(run.defender[slot].creature, -1);
}

// Counts the texts it is given; one that does not want them must be given none.
class TextCountingHost : public AutoBattleHost {
public:
    TextCountingHost(bool wants, int* texts, std::string* out)
        : AutoBattleHost(TheTestCore), wants_(wants), texts_(texts), out_(out) {}
    bool WantsTexts() const override { return wants_; }
    void AddLogLine(const String&) override { ++*texts_; }
    void ShowFloatingText(const String&, const Point&) override { ++*texts_; }
    void OnFinish() override {
        *out_ = std::to_string(result.outcome) + " " + std::to_string(result.endKind) + " " +
                std::to_string(result.winnerLosses) + " " + std::to_string(result.loserLosses) + " " +
                std::to_string(result.experience) + " " + std::to_string(battle.round);
    }

private:
    bool wants_;
    int* texts_;
    std::string* out_;
};

// The same battle fought for a host that does not want the log and floating texts: none are
// made, and nothing else of the battle changes.
TEST(RandomBattles, AHostWithoutTextsSeesTheSameBattles) {
    RandomSeed master(31337);
    int kept = 0;
    for (int i = 0; i < 40; ++i) {
        const BattleSetup s = RandomSetup(master);
        std::string described[2];
        int texts[2] = {0, 0};
        for (int wants = 0; wants < 2; ++wants) {
            // Both runs draw from the one global generator, so it is reset before each; otherwise
            // the second would go on from where the first stopped.
            WorldRandom().SetState(s.seed);
            Army attacker, defender;
            BattleSides sides;
            sides.attacker = new PlainBattleSide(TheTestCore, 0, s.attacker, s.attackerStats, -1, &attacker);
            sides.defender = new PlainBattleSide(TheTestCore, 1, s.defender, s.defenderStats, -1, &defender);
            RunBattleWithHost(new TextCountingHost(wants != 0, &texts[wants], &described[wants]), sides);
            // Catches texts that draw random values: the state would then differ between the two
            // runs even if the battle came out alike.
            described[wants] += " " + std::to_string(WorldRandom().State());
            for (const Army* army : {&attacker, &defender})
                for (int slot = 0; slot < Army::kSlots; ++slot)
                    described[wants] +=
                        " " + std::to_string((*army)[slot].creature) + "x" + std::to_string((*army)[slot].count);
        }
        EXPECT_EQ(texts[0], 0) << "battle " << i;
        EXPECT_EQ(described[0], described[1]) << "battle " << i;
        kept += texts[1];
    }
    // Without this the test would also pass if no battle made any text at all.
    EXPECT_GT(kept, 0);
}

}  // namespace
