// The game database with the battle layer's spell maker: every spell is made, battle spells
// included, when the database is built and again when it is loaded after an unload.
#include <gtest/gtest.h>

#include <vector>

#include "world/game_database.h"
#include "world/spell.h"

namespace {

using Bytes = std::vector<u8>;

int Parse(GameDatabase& db, const Bytes& b) { return db.ParseObjects(b.data(), static_cast<u32>(b.size())); }

Bytes MagicAndZeroCounts() { return Bytes{0x7F, 0xC8, 0xAB, 0xAE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }

}  // namespace

TEST(GameDatabase, ConstructedWithSpellsAndCastleNames) {
    GameDatabase db;
    ASSERT_EQ(db.spells.Count(), 58u);
    for (u32 id = 0; id < 58; ++id) ASSERT_NE(db.spells[id], nullptr) << id;
    EXPECT_EQ(db.castleNames[2].Count(), 16u);
    EXPECT_EQ(db.castleNames[2][0], 802);
    EXPECT_EQ(db.castleNames[5][15], 770 + 16 * 5 + 15);
}

TEST(GameDatabase, LoadedAgainAfterUnloadingItHasItsSpellsBack) {
    GameDatabase db;
    db.Unload();
    EXPECT_EQ(db.spells.Count(), 0u);
    ASSERT_EQ(Parse(db, MagicAndZeroCounts()), 1) << db.LoadError();
    ASSERT_EQ(db.spells.Count(), 58u);
    for (u32 id = 0; id < 58; ++id) EXPECT_NE(db.SpellAt(id), nullptr) << id;
    ASSERT_EQ(Parse(db, MagicAndZeroCounts()), 1) << "a second load keeps the same 58";
    EXPECT_EQ(db.spells.Count(), 58u);
}
