// The map builder's rare mine beside every start: by default it gives what the seat faction's
// dwellings need most; with rare_mine = first_needed, what the first of them to need a rare
// resource needs, so that a start is not left waiting on a resource it has no mine of.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "tools/lib/map_builder.h"
#include "world/castle.h"
#include "world/own_cnst.h"
#include "world/own_cnst_template.h"
#include "world/player.h"
#include "world/world.h"

namespace {

constexpr int kAmber = 3, kQuartz = 4, kSilk = 5, kPearls = 6;  // resources

// The rare resources of the neutral mines within the reach of the rare mine beside the player's
// castle (the map has no other rare mines: four mines a player).
std::vector<int> RareMinesNear(World& world, Player& player) {
    std::vector<int> found;
    const Castle* castle = player.Castles().First();
    for (OwnCnst* mine : world.NeutralOwnCnsts()) {
        const BonusOwnCnstTemplate* t = ObjectAs<BonusOwnCnstTemplate>(mine->Template());
        if (!t || std::max(std::abs(mine->x - castle->x), std::abs(mine->y - castle->y)) > 8) continue;
        for (int r = kAmber; r <= kPearls; ++r)
            if (t->bonuses[Stat::Income + r] > 0) found.push_back(r);
    }
    return found;
}

TEST(MapBuilder, TheRareMineBesideAStartGivesWhatTheSettingAsks) {
    // From the buildings table: faction 3's fourth dwelling needs 10 quartz, its fifth 10 pearls
    // and its top one 30 pearls; of faction 1's only the top one needs a rare resource (silk).
    struct Case {
        const char* rareMine;  // nullptr: the default
        std::vector<int> factions;
        std::vector<int> expected;  // per seat
    };
    const Case cases[] = {
        {nullptr, {3, 1}, {kPearls, kSilk}},
        {"most_needed", {3, 1}, {kPearls, kSilk}},
        {"first_needed", {3, 1}, {kQuartz, kSilk}},
        {"first_needed", {1, 3}, {kSilk, kQuartz}},
    };
    std::string error;
    ASSERT_TRUE(tools::LoadDatabaseNear(std::string(TW_GAME_DIR) + "/Maps/duel.twm", &error, TW_GAME_DIR)) << error;
    tools::ObjectsData objects;
    std::vector<tools::AvatarRecord> avatars;
    ASSERT_TRUE(tools::LoadObjectsSources(std::string(TW_SOURCE_DIR) + "/content/objects", &objects, &error)) << error;
    ASSERT_TRUE(tools::LoadAvatarsSources(std::string(TW_SOURCE_DIR) + "/content/avatars", &avatars, &error)) << error;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tw_map_builder_test";
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        std::string factions, label = c.rareMine ? c.rareMine : "default";
        for (int f : c.factions) factions += (factions.empty() ? "" : ", ") + std::to_string(f);
        label += ", factions " + factions;
        {
            std::ofstream out(dir / "maps.txt");
            out << "[map]\nfile = t.twm\nname = T\nsize = 0\nside = 44\nplayers = 2\nfactions = " << factions
                << "\nseed = 5\nmines = 4\n";
            if (c.rareMine) out << "rare_mine = " << c.rareMine << "\n";
        }
        std::vector<tools::MapSource> sources;
        ASSERT_TRUE(tools::LoadMapSources(dir.string(), &sources, &error)) << error;
        ASSERT_EQ(sources.size(), 1u);
        const std::string path = (dir / "t.twm").string();
        ASSERT_TRUE(tools::BuildMap(sources[0], objects, avatars, path, &error)) << label << ": " << error;
        ASSERT_TRUE(tools::LoadWorldFile(path, &error)) << label << ": " << error;
        World& world = TheGame.GetWorld();
        for (int seat = 0; seat < 2; ++seat) {
            Player* player = world.FindPlayer(seat);
            ASSERT_TRUE(player && !player->Castles().IsEmpty()) << label;
            EXPECT_EQ(RareMinesNear(world, *player), std::vector<int>{c.expected[size_t(seat)]})
                << label << ", seat " << seat;
        }
        world.Clear();
        TheGame.Database().ClearHeroPool();
    }
    // A value it does not know is refused with the line it stands on.
    {
        std::ofstream out(dir / "maps.txt");
        out << "[map]\nfile = t.twm\nname = T\nrare_mine = nearest\n";
    }
    std::vector<tools::MapSource> sources;
    EXPECT_FALSE(tools::LoadMapSources(dir.string(), &sources, &error));
    EXPECT_NE(error.find("rare_mine"), std::string::npos) << error;
    TheGame.Database().Unload();
    std::filesystem::remove_all(dir);
}

}  // namespace
