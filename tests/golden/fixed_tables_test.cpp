// The game's fixed tables, row by row: every cell of every row is typed here, so a wrong
// cell anywhere fails.
#include <gtest/gtest.h>

#include "game/game.h"
#include "engine/util/types.h"

#include "golden/text_tables.h"
#include "support/world/small_world.h"
#include "world/building_tables.h"
#include "world/creature_info.h"
#include "world/hero.h"
#include "world/hero_skills.h"
#include "world/spell_info.h"

namespace {

using namespace text_tables;

// Rows are looked up by their own type column, so the order of kCreatures is free. The count is
// asserted first because the loop can check just the rows that are typed: a dropped row would
// otherwise go unnoticed. SCOPED_TRACE puts the type into every failure message of that pass.
TEST(FixedTables, CreaturesRowByRow) {
    ASSERT_EQ(sizeof kCreatures / sizeof kCreatures[0], 45u);
    for (const CreatureRow& r : kCreatures) {
        SCOPED_TRACE(r.type);
        const CreatureInfo& c = kCreatureInfo[r.type];
        EXPECT_EQ(c.tier, r.tier);
        EXPECT_EQ(c.faction, r.faction);
        EXPECT_EQ(c.attack, r.attack);
        EXPECT_EQ(c.defence, r.defence);
        EXPECT_EQ(c.speed, r.speed);
        EXPECT_EQ(c.size, r.size);
        EXPECT_EQ(c.flies, r.flies);
        EXPECT_EQ(c.shots, r.shots);
        EXPECT_EQ(c.hitPoints, r.hp);
        EXPECT_EQ(c.minDamage, r.minDamage);
        EXPECT_EQ(c.maxDamage, r.maxDamage);
        for (int k = 0; k < 7; ++k) EXPECT_EQ(c.cost[k], r.cost[k]) << "cost " << k;
        EXPECT_EQ(c.growth, r.growth);
        EXPECT_EQ(c.power, r.power);
        EXPECT_EQ(c.abilities, r.abilities);
        // A faction's creature is 6 x (faction - 1) + (tier - 1).
        if (r.faction != 0) {
            // Faction 2, tier 3 gives 6 x 1 + 3 - 1 = 8. Creatures of faction 0 are left out
            // because the formula would turn negative for them: tier 1 would give -6.
            EXPECT_EQ(r.type, 6 * (r.faction - 1) + r.tier - 1);
        }
    }
}

// The 56 typed rows and the six zero rows after them are checked separately. Prerequisites are
// compared slot by slot, so the same two buildings in the other order fail.
TEST(FixedTables, BuildingsRowByRow) {
    ASSERT_EQ(sizeof kBuildings / sizeof kBuildings[0], 56u);
    for (const BuildingRow& r : kBuildings) {
        SCOPED_TRACE(r.type);
        EXPECT_EQ(BuildingAvailability[r.type].sizeMask, r.sizeMask);
        EXPECT_EQ(BuildingAvailability[r.type].factionMask, r.factionMask);
        for (int k = 0; k < 7; ++k) EXPECT_EQ(BuildingCosts[r.type][k], r.cost[k]) << "cost " << k;
        EXPECT_EQ(BuildingPrerequisites[r.type][0], r.prerequisites[0]);
        EXPECT_EQ(BuildingPrerequisites[r.type][1], r.prerequisites[1]);
    }
    // Types 56 to 61 exist in no castle: their rows are all zero.
    for (int t = 56; t < 62; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(BuildingAvailability[t].sizeMask, 0);
        EXPECT_EQ(BuildingAvailability[t].factionMask, 0);
        for (int k = 0; k < 7; ++k) EXPECT_EQ(BuildingCosts[t][k], 0);
        EXPECT_EQ(BuildingPrerequisites[t][0], 0);
        EXPECT_EQ(BuildingPrerequisites[t][1], 0);
    }
}

TEST(FixedTables, IncomeRowsRowByRow) {
    // Rows 0 and 1 pay 500 and 1500 of resource 0. Row r from 2 on pays a single unit of resource
    // r - 1, so row 4 pays one of resource 3.
    const i32 rows[8][7] = {{500, 0, 0, 0, 0, 0, 0}, {1500, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0},
                            {0, 0, 1, 0, 0, 0, 0},   {0, 0, 0, 1, 0, 0, 0},    {0, 0, 0, 0, 1, 0, 0},
                            {0, 0, 0, 0, 0, 1, 0},   {0, 0, 0, 0, 0, 0, 1}};
    for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 7; ++k) EXPECT_EQ(BuildingIncome[r][k], rows[r][k]) << "row " << r << " resource " << k;
}

TEST(FixedTables, MageGuildMasksAndCountsRowByRow) {
    // Byte 0 accepts both battle flags, byte 1 the guild's spell level, byte 2 the schools.
    const u32 schools[6] = {0x0B, 0x07, 0x0B, 0x07, 0x0B, 0x07};
    // The highest guild level per faction. It must agree with the counts below, which fall to 0
    // past the same level: factions 0 and 1 stop after three entries, 4 and 5 after four.
    const int topLevel[6] = {3, 3, 5, 5, 4, 4};
    const u8 counts[6][5] = {{5, 4, 3, 0, 0}, {5, 4, 3, 0, 0}, {5, 4, 3, 2, 1},
                             {5, 4, 3, 2, 1}, {5, 4, 3, 2, 0}, {5, 4, 3, 2, 0}};
    for (int f = 0; f < 6; ++f)
        for (int level = 1; level <= 5; ++level) {
            // Shifts bind tighter than the bitwise or. Faction 0 at level 3 gives 3 | 4 << 8 |
            // 0x0B << 16 = 0x0B0403. Past the faction's top level the whole word is 0, battle
            // flags included.
            const u32 word = level <= topLevel[f] ? 3u | (1u << (level - 1)) << 8 | schools[f] << 16 : 0u;
            EXPECT_EQ(GuildSpellMasks[f][level - 1], word) << "faction " << f << " level " << level;
            EXPECT_EQ(GuildSpellCounts[f][level - 1], counts[f][level - 1]) << "faction " << f << " level " << level;
        }
}

// The id column picks the entry, so kSpells may stand in any order. The unused field has no column
// of its own and is held to 0 for all 58 spells.
TEST(FixedTables, SpellsRowByRow) {
    ASSERT_EQ(sizeof kSpells / sizeof kSpells[0], 58u);
    for (const SpellRow& r : kSpells) {
        SCOPED_TRACE(r.id);
        const SpellInfo& s = kSpellInfo[r.id];
        EXPECT_EQ(s.battle, r.battle);
        EXPECT_EQ(s.level, r.level);
        EXPECT_EQ(s.school, r.school);
        EXPECT_EQ(s.mana, r.mana);
        EXPECT_EQ(s.kind, r.kind);
        EXPECT_EQ(s.unused, 0);
        EXPECT_EQ(s.targetFlags, r.targetFlags);
        EXPECT_EQ(s.targetKind, r.targetKind);
        EXPECT_EQ(s.value1, r.value1);
        EXPECT_EQ(s.value2, r.value2);
        EXPECT_EQ(s.effect, r.effect);
    }
}

// A row is three numbers: the effect's index, its polarity and its name text. The index is used
// for the lookup and is not itself compared.
TEST(FixedTables, SpellEffectsRowByRow) {
    ASSERT_EQ(sizeof kSpellEffects / sizeof kSpellEffects[0], 24u);
    for (const auto& r : kSpellEffects) {
        SCOPED_TRACE(r[0]);
        EXPECT_EQ(kSpellEffectInfo[r[0]].polarity, r[1]);
        EXPECT_EQ(kSpellEffectInfo[r[0]].nameText, r[2]);
        EXPECT_EQ(kSpellEffectInfo[r[0]].unused, 0);
    }
}

// The amounts cover levels 0 to 3, so a skill has four of them, with level 0 as the first.
TEST(FixedTables, SkillAmountsPerLevelRowByRow) {
    ASSERT_EQ(sizeof kSkills / sizeof kSkills[0], 22u);
    for (const SkillRow& r : kSkills) {
        SCOPED_TRACE(r.skill);
        EXPECT_EQ(SecondarySkillTable[r.skill].stat, r.stat);
        for (int level = 0; level < 4; ++level)
            EXPECT_EQ(SecondarySkillTable[r.skill].amount[level], r.amount[level]) << "level " << level;
    }
}

// These tables have no key column. Class and skill are the positions themselves, so reordering
// either side breaks the match.
TEST(FixedTables, LevelUpWeightsRowByRow) {
    for (int c = 0; c < 6; ++c) {
        for (int s = 0; s < 4; ++s) EXPECT_EQ(LevelUpPrimaryWeights[c][s], kPrimaryWeights[c][s]) << c << " " << s;
        for (int s = 0; s < 22; ++s) EXPECT_EQ(LevelUpSkillWeights[c][s], kSkillWeights[c][s]) << c << " " << s;
    }
}

// A typed row is laid out as creature, minimum, maximum for the first stack and then the same
// three for the second.
TEST(FixedTables, StartingArmiesRowByRow) {
    for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE(c);
        const StartingArmyRow& r = StartingArmyTable[c];
        EXPECT_EQ(r.creature1, kStartingArmies[c][0]);
        EXPECT_EQ(r.min1, kStartingArmies[c][1]);
        EXPECT_EQ(r.max1, kStartingArmies[c][2]);
        EXPECT_EQ(r.creature2, kStartingArmies[c][3]);
        EXPECT_EQ(r.min2, kStartingArmies[c][4]);
        EXPECT_EQ(r.max2, kStartingArmies[c][5]);
    }
}

// The step from level L to L + 1 comes at L x L x 500 experience.
class ExperienceLevels : public SmallWorld {};

// Two fresh heroes per row take one point each, from either side of the threshold. For level 3 the
// first goes from 4498 to 4499 and must stay, the second from 4499 to 4500 and must become level
// 4. Separate heroes keep the first gain out of the second check. The point goes through
// AddExperience because assigning the field does no levelling.
TEST_F(ExperienceLevels, EachLevelStepsAtItsThreshold) {
    const u16 type = AddHeroTemplate(0);
    // The thresholds are typed out instead of being computed, so the test does not repeat the
    // formula it checks: 20 x 20 x 500 is the 200000 of the last row.
    const struct {
        int level;
        i64 threshold;
    } rows[] = {{1, 500},   {2, 2000},  {3, 4500},  {4, 8000},   {5, 12500},  {6, 18000},
                {7, 24500}, {8, 32000}, {9, 40500}, {10, 50000}, {20, 200000}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.level);
        Hero below(TheGame.GetWorld(), db().heroPool.TemplateAt(type));
        below.level = static_cast<u8>(r.level);
        below.experience = r.threshold - 2;
        below.AddExperience(1);
        EXPECT_EQ(below.level, r.level) << "one short of the threshold";
        Hero at(TheGame.GetWorld(), db().heroPool.TemplateAt(type));
        at.level = static_cast<u8>(r.level);
        at.experience = r.threshold - 1;
        at.AddExperience(1);
        EXPECT_EQ(at.level, r.level + 1) << "at the threshold";
    }
}

}  // namespace
