// A hero's secondary skills, in the order learned. Every held (skill, level) adds its table
// amount to one stat of the hero's bonus block.
#pragma once

#include "engine/util/types.h"

#include "engine/util/array.h"
#include "world/hero_template.h"
#include "world/stat_block.h"

// The stat each skill raises and its amount per level.
struct SecondarySkillRow {
    i32 stat;
    i32 amount[kSkillLevelCount];
};
extern const SecondarySkillRow SecondarySkillTable[kSkillCount];

// The skill's name is language text 237 + skill.
inline int SkillNameText(int skill) { return 237 + skill; }
inline int SkillPicture(int skill) { return 684 + skill; }

class HeroSkills {
public:
    explicit HeroSkills(StatBlock* bonus) : bonus_(bonus) {}

    // Appends the pair and adds its amount; does not look for the skill first.
    void Add(int skill, int level);
    // Raises a held skill by one level, or learns a new one at level 0.
    void Upgrade(int skill);
    // Add for each pair of a list (a template's list, a hero record): any pair type with
    // skill and level members.
    template <class Pair>
    void AddAll(const Array<Pair>& pairs) {
        for (const Pair& pair : pairs) Add(pair.skill, pair.level);
    }
    // Takes every held amount out of the bonus block and forgets the skills.
    void Clear();
    // The held level, or -1.
    int LevelOf(int skill) const;

    u32 Count() const { return skills_.Count(); }
    const SecondarySkill& operator[](u32 i) const { return skills_[i]; }
    const Array<SecondarySkill>& List() const { return skills_; }

private:
    void Apply(int skill, int level, int sign);

    StatBlock* bonus_;
    Array<SecondarySkill> skills_;
};
