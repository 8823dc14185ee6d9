// The world's spell factory with the battle code's maker: which class each spell is, and the
// effects the battle spells carry.
#include <gtest/gtest.h>

#include <memory>

#include "combat/combat_spell.h"
#include "world/object.h"
#include "world/spell.h"
#include "world/spell_info.h"

TEST(Spells, FactoryBuildsTheClassOfEachKind) {
    for (int id = 0; id < kSpellCount; ++id) {
        std::unique_ptr<Spell> s(CreateSpell(id));
        ASSERT_NE(s, nullptr) << id;
        EXPECT_EQ(s->Id(), id);
        const bool battle = kSpellInfo[id].battle == 1;
        EXPECT_EQ(ObjectAs<CombatSpell>(s.get()) != nullptr, battle) << id;
        EXPECT_EQ(ObjectAs<OverlandSpell>(s.get()) != nullptr, !battle) << id;
    }
    EXPECT_EQ(CreateSpell(58), nullptr);
    EXPECT_EQ(CreateSpell(-1), nullptr);
}

// The battle spells keep their base's tag apart from the world's: a battle spell is neither a
// plain Spell nor an OverlandSpell, and a world spell no CombatSpell.
TEST(TypeTags, BattleSpellsAnswerTheirOwnClassNotTheWorlds) {
    std::unique_ptr<Spell> damage(CreateSpell(0));
    std::unique_ptr<Spell> heal(CreateSpell(13));
    std::unique_ptr<Spell> portal(CreateSpell(24));
    EXPECT_NE(ObjectAs<CombatSpell>(damage.get()), nullptr);
    EXPECT_NE(ObjectAs<CombatSpell>(heal.get()), nullptr);
    EXPECT_EQ(ObjectAs<Spell>(damage.get()), nullptr);
    EXPECT_EQ(ObjectAs<OverlandSpell>(damage.get()), nullptr);
    EXPECT_EQ(ObjectAs<CombatSpell>(portal.get()), nullptr);
}

TEST(Spells, EffectPolarityAndNames) {
    struct Case {
        int id, polarity, name;
    } cases[] = {
        {0, 0, 0},     // damage: no effect
        {2, 1, 868},   // property, effect 1
        {16, 2, 882},  // property, effect 7 (bad)
        {4, 2, 870},   // defence drop
        {30, 2, 896},  // damage roll, effect 13
        {39, 2, 905},  // disable, effect 17
        {53, 1, 919},  // anti-magic: effect number value 1 = 22
        {55, 1, 921},  // stat boost: effect number value 2 = 23
    };
    for (const Case& c : cases) {
        std::unique_ptr<Spell> s(CreateSpell(c.id));
        CombatSpell* combat = ObjectAs<CombatSpell>(s.get());
        ASSERT_NE(combat, nullptr) << c.id;
        EXPECT_EQ(combat->GetEffectPolarity(), c.polarity) << c.id;
        EXPECT_EQ(combat->GetEffectNameTextId(), c.name) << c.id;
    }
    std::unique_ptr<Spell> heal(CreateSpell(13));
    EXPECT_TRUE(ObjectAs<CombatSpell>(heal.get())->CanTargetDead());
    std::unique_ptr<Spell> damage(CreateSpell(0));
    EXPECT_FALSE(ObjectAs<CombatSpell>(damage.get())->CanTargetDead());
}
