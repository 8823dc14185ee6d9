#include <gtest/gtest.h>

#include "ai/combat_ai.h"
#include "combat/battle_actions.h"
#include "combat/battle_actor.h"
#include "combat/battle_side.h"
#include "support/combat/battle_harness.h"
#include "support/combat/hero_battle.h"
#include "combat/combat_spell.h"

namespace {

class CombatAISpells : public HeroBattleTest {
protected:
    // The attacker's hero knows the spells, masters every school and has mana to spare.
    void Start(const Army& a, const Army& d, std::initializer_list<u16> spells, int power = 5) {
        for (u16 s : spells) attacker->Spells().Learn(s);
        for (int school = 0; school < 4; ++school) attacker->Base()[Stat::SchoolMastery + school] = 5;
        attacker->Base()[Stat::SpellPower] = power;
        attacker->spellPoints = 100;
        StartBattle(a, d);
        ActAs(0);
    }
    CastSpellAction* Cast() { return ObjectAs<CastSpellAction>(battle().currentAction); }
};

TEST(CombatAISpellChoice, ASideWithoutAHeroNeverCasts) {
    ManualBattle m(MakeArmy({{0, 5}}), MakeArmy({{0, 5}}));
    m.battle.Start();
    EXPECT_EQ(CombatAI::ChooseSpell(m.battle), 0);
    EXPECT_FALSE(m.battle.ActionsRunning());
}

TEST_F(CombatAISpells, CastsOncePerRoundWithinMasteryAndMana) {
    Start(MakeArmy({{0, 5}}), MakeArmy({{2, 10}}), {0});
    sides.attacker->castThisRound = 1;
    EXPECT_EQ(CombatAI::ChooseSpell(battle()), 0);
    sides.attacker->castThisRound = 0;
    attacker->Base()[Stat::SchoolMastery + 0] = 0;  // level 0 needs mastery above 0
    EXPECT_EQ(CombatAI::ChooseSpell(battle()), 0);
    attacker->Base()[Stat::SchoolMastery + 0] = 1;
    attacker->spellPoints = 4;
    EXPECT_EQ(CombatAI::ChooseSpell(battle()), 0);
    attacker->spellPoints = 5;
    EXPECT_FALSE(battle().ActionsRunning());
    ASSERT_EQ(CombatAI::ChooseSpell(battle()), 1);
    ASSERT_NE(Cast(), nullptr);
    EXPECT_EQ(Cast()->spell->Id(), 0);
    Play();
    EXPECT_EQ(attacker->spellPoints, 0);
    battle().EndTurn();
    EXPECT_EQ(CombatAI::ChooseSpell(battle()), 0);
}

TEST_F(CombatAISpells, OnlyDamageSpellsAreConsidered) {
    Start(MakeArmy({{0, 5}}), MakeArmy({{2, 10}}), {1, 2, 4, 13, 14, 45});
    EXPECT_EQ(CombatAI::ChooseSpell(battle()), 0);
    Start(MakeArmy({{0, 5}}), MakeArmy({{2, 10}}), {0}, 0);  // no power: nothing to gain
    EXPECT_EQ(CombatAI::ChooseSpell(battle()), 0);
}

TEST_F(CombatAISpells, SingleTargetGoesToTheMostValuableStack) {
    // 50 damage against 100 walkers of 1 hit point, 100 shooters of 10 and 100 walkers of 25.
    Start(MakeArmy({{0, 5}}), MakeArmy({{0, 100}, {1, 100}, {2, 100}}), {0});
    ASSERT_EQ(CombatAI::ChooseSpell(battle()), 1);
    ASSERT_EQ(Cast()->targets.Count() + Cast()->resisting.Count(), 1u);
    EXPECT_EQ(Cast()->targets.Count() ? Cast()->targets[0] : Cast()->resisting[0], D(1));
    Play();

    // Equal values: the first in the target list.
    Start(MakeArmy({{0, 5}}), MakeArmy({{2, 100}, {2, 100}}), {0});
    ASSERT_EQ(CombatAI::ChooseSpell(battle()), 1);
    EXPECT_EQ(Cast()->targetCell, D(0)->cell);
    Play();
}

TEST_F(CombatAISpells, AreaSpellsSpareOwnStacks) {
    // Every enemy is immune: the small area could only hurt the attacker's own stacks.
    Start(MakeArmy({{2, 20}, {2, 20}}), MakeArmy({{23, 2}}), {23});
    EXPECT_EQ(CombatAI::ChooseSpell(battle()), 0);

    // An enemy next to an own stack is hit where the own stack stays outside the area.
    Start(MakeArmy({{2, 20}, {0, 20}}), MakeArmy({{2, 20}}), {23});
    ASSERT_EQ(battle().ActingUnit(), A(0));
    D(0)->cell = Point(6, 4);
    A(1)->cell = Point(5, 4);
    battle().BeginTurn();
    ASSERT_EQ(CombatAI::ChooseSpell(battle()), 1);
    for (BattleUnit* u : Cast()->targets) EXPECT_EQ(u->SideIndex(), 1);
    for (BattleUnit* u : Cast()->resisting) EXPECT_EQ(u->SideIndex(), 1);
    EXPECT_EQ(Cast()->targets.Count() + Cast()->resisting.Count(), 1u);
    Play();
}

TEST_F(CombatAISpells, MassSpellsWeighOwnLossesTenfold) {
    // Spell 35 hits every stack but those without morale: worth it only when the enemy loses
    // ten times more.
    Start(MakeArmy({{2, 50}}), MakeArmy({{2, 50}}), {35});
    EXPECT_EQ(CombatAI::ChooseSpell(battle()), 0);
    Start(MakeArmy({{2, 50}}), MakeArmy({{2, 50}, {2, 50}, {2, 50}, {2, 50}, {2, 50}, {2, 50}, {2, 50}}), {35});
    EXPECT_EQ(CombatAI::ChooseSpell(battle()), 0);                    // 7 x 50 against 10 x 50
    Start(MakeArmy({{30, 50}}), MakeArmy({{2, 50}, {2, 50}}), {35});  // the own stack is spared
    ASSERT_EQ(CombatAI::ChooseSpell(battle()), 1);
    EXPECT_EQ(Cast()->targets.Count() + Cast()->resisting.Count(), 2u);
    Play();
}

}  // namespace
