/*
 * Draws an army strip and a spell's level pips into small images and checks chosen pixels against
 * positions and colours worked out by hand. The strip needs only an army filled in place. The pips
 * need more: sprites written into bank 0 of the shared sprite store and a hero from the pool, both
 * ready before the drawing call.
 */
#include "screens/widgets/game_painters.h"

#include <gtest/gtest.h>

#include "engine/gfx/blend.h"
#include "engine/gfx/image16.h"
#include "world/army.h"

namespace {

TEST(ArmyStrip, CellPositions) {
    constexpr u16 kBackground = 0x4208;
    Image16 image(Size(160, 80));
    image.Fill(kBackground);
    Army army;
    army.Clear();
    army.SetSlot(4, 0, 10);
    DrawArmyStrip(image, Point(10, 5), Size(28, 20), army, 2);
    // An empty cell is a black fill at alpha 32 inside its bevel.
    const u16 empty = blend::Blend256(kBackground, 0, 32);
    // Cells are 28 wide with gaps of 3, so they step by 31. The upper row of three starts half a
    // step in, at 10 + 15 = 25; the lower row of four starts at 10, one pixel below the first, at
    // 5 + 20 + 1 = 26. Slot 4 is thus the lower row's second cell.
    const Point cells[] = {{25, 5}, {56, 5}, {87, 5}, {10, 26}, {41, 26}, {72, 26}, {103, 26}};
    const u16 occupied = blend::Blend256(kBackground, 0x8410, 32);
    for (const Point& c : cells) {
        const u16 fill = c.x == cells[4].x && c.y == cells[4].y ? occupied : empty;
        EXPECT_EQ(image.At(c.x + 1, c.y + 1), fill) << c.x << "," << c.y;
        EXPECT_EQ(image.At(c.x + 26, c.y + 5), fill) << c.x << "," << c.y;
        EXPECT_EQ(image.At(c.x + 29, c.y + 5), kBackground) << c.x << "," << c.y;  // gap of 3
    }
    EXPECT_EQ(image.At(24, 10), kBackground);
    EXPECT_EQ(image.At(20, 25), kBackground);  // the row gap
    EXPECT_EQ(image.At(134, 30), kBackground);
}

}  // namespace

#include "engine/gfx/sprite_store.h"
#include "support/engine/gfx_fixtures.h"
#include "support/world/small_world.h"
#include "world/spell_info.h"
#include "world/stat_block.h"

namespace {

class SpellPipsTest : public SmallWorld {};

TEST_F(SpellPipsTest, FilledUpToTheHerosMasteryOfTheSchool) {
    // A level-2 spell: three pips 12 apart, centred in the rect's width.
    i32 spell = -1;
    for (i32 id = 0; id < kSpellCount && spell < 0; ++id)
        if (kSpellInfo[id].level == 2) spell = id;
    ASSERT_GE(spell, 0);
    const i32 school = kSpellInfo[spell].school;
    tools::SpriteBankWriter writer;
    // Each sprite's colour carries its k, so a pixel tells both filled from empty and which
    // school's sprite was drawn.
    for (i32 k = 0; k < 4; ++k) {
        tools::SpriteImage on(3, 3), off(3, 3);
        for (int i = 0; i < 9; ++i) on.Set(i % 3, i / 3, u16(0x100 + k)), off.Set(i % 3, i / 3, u16(0x200 + k));
        writer.Set(122 + k, on);
        writer.Set(126 + k, off);
    }
    testgfx::ByteStream bank(testgfx::BankBytes(writer));
    ASSERT_TRUE(TheSpriteStore.LoadBank(0, bank));

    AddHeroTemplate(0);
    db().BuildHeroPool();
    ASSERT_GT(db().heroPool.heroes.Count(), 0u);
    Hero& hero = *db().heroPool.heroes[0];
    hero.Base()[Stat::SchoolMastery + school] = 2;
    ASSERT_EQ(hero.GetStat(Stat::SchoolMastery + school), 2);

    Image16 image(Size(100, 20));
    DrawSpellLevelPips(image, Rect(0, 4, 100, 10), spell, hero);
    // Three steps of 12 take 36 of the 100 pixels, so the first pip starts at (100 - 36) / 2 = 32.
    // Mastery 2 fills the pips at 32 and 44 and leaves the one at 56 empty.
    EXPECT_EQ(image.At(32, 4), 0x100 + school);
    EXPECT_EQ(image.At(44, 4), 0x100 + school);
    EXPECT_EQ(image.At(56, 4), 0x200 + school);
    EXPECT_EQ(image.At(31, 4), 0);
    EXPECT_EQ(image.At(68, 4), 0);
    TheSpriteStore.FreeBank(0);
}

}  // namespace
