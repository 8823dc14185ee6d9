/*
 * Keeps a hero's secondary skills and carries their effects into a shared table of stat bonuses.
 * Changes to the list go along with Apply, which adds a level's amount with sign 1 and takes it
 * back with sign -1. The bonus table is not owned here and holds other contributions too, so it is
 * adjusted, never reset.
 */
#include "world/hero_skills.h"

// The row is the skill number, the column the level from 0. Amounts are totals, not increments:
// raising the first skill from level 0 to 1 takes back 125 and adds 250.
const SecondarySkillRow SecondarySkillTable[kSkillCount] = {
    {Stat::Income + 0, {125, 250, 500, 1000}},
    {Stat::Morale, {1, 2, 3, 4}},
    {Stat::Luck, {1, 2, 3, 4}},
    {Stat::Persuasion, {5, 15, 30, 60}},
    {Stat::SchoolMastery + 0, {1, 2, 3, 4}},
    {Stat::SchoolMastery + 1, {1, 2, 3, 4}},
    {Stat::SchoolMastery + 2, {1, 2, 3, 4}},
    {Stat::SchoolMastery + 3, {1, 2, 3, 4}},
    {Stat::SpellLevelLimit, {1, 2, 3, 4}},
    {Stat::RaiseDeadPercent, {10, 20, 30, 40}},
    {Stat::ManaRegen, {1, 2, 3, 4}},
    {Stat::ManaPercent, {25, 50, 75, 100}},
    {Stat::MagicResistancePercent, {5, 10, 15, 20}},
    {Stat::SpellEffectPercent, {5, 10, 15, 20}},
    {Stat::ExperiencePercent, {5, 10, 15, 20}},
    {Stat::Vision, {1, 2, 3, 4}},
    {Stat::MovePercent, {5, 10, 20, 30}},
    {Stat::PathfindingPercent, {25, 50, 75, 100}},
    {Stat::RangedDamagePercent, {5, 15, 30, 50}},
    {Stat::CatapultLevel, {1, 2, 3, 4}},
    {Stat::MeleeDamagePercent, {5, 10, 20, 30}},
    {Stat::DamageReductionPercent, {5, 10, 15, 20}},
};

void HeroSkills::Apply(int skill, int level, int sign) {
    // Records from files may name skills or levels outside the table: they give nothing.
    if (skill < 0 || skill >= kSkillCount || level < 0 || level >= kSkillLevelCount) return;
    const SecondarySkillRow& row = SecondarySkillTable[skill];
    (*bonus_)[row.stat] += sign * row.amount[level];
}

void HeroSkills::Add(int skill, int level) {
    SecondarySkill pair;
    pair.skill = static_cast<u8>(skill);
    pair.level = static_cast<u8>(level);
    // A pair that could not be stored gives no bonus, as Clear could never take it back.
    if (!skills_.Append(pair)) return;
    Apply(pair.skill, pair.level, 1);
}

void HeroSkills::Upgrade(int skill) {
    for (SecondarySkill& pair : skills_) {
        if (pair.skill != skill) continue;
        Apply(pair.skill, pair.level, -1);
        pair.level = static_cast<u8>(pair.level + 1);
        Apply(pair.skill, pair.level, 1);
        return;
    }
    // A skill the hero lacks is learned at the lowest level, 0.
    Add(skill, 0);
}

void HeroSkills::Clear() {
    // The bonuses are taken back while the pairs still tell their amounts.
    for (const SecondarySkill& pair : skills_) Apply(pair.skill, pair.level, -1);
    skills_.Clear();
}

int HeroSkills::LevelOf(int skill) const {
    for (const SecondarySkill& pair : skills_)
        if (pair.skill == skill) return pair.level;
    // Level 0 is a real level, so a missing skill gives -1.
    return -1;
}
