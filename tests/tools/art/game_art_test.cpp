#include "tools/art/game_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "world/creature_info.h"

namespace {

using tools::SpriteImage;

class GameArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        writer_ = new tools::SpriteBankWriter();
        art::ExtraSprite castle;
        castle.index = 1400;
        castle.kind = "castle";
        castle.width = 80;
        castle.height = 60;
        castle.anchorX = -40;
        castle.anchorY = -40;
        castle.description = "map castle of Ashfall, size class 2";
        art::ExtraSprite plain = castle;
        plain.index = 1401;
        plain.kind = "portrait_large";
        plain.width = 48;
        plain.height = 48;
        plain.runLength = false;
        plain.description = "hero portrait, a woman with a crown";
        std::string error;
        ok_ = art::BuildGameSprites({castle, plain}, writer_, &error);
        error_ = new std::string(error);
    }
    static void TearDownTestSuite() {
        delete writer_;
        delete error_;
    }
    const SpriteImage& S(int i) const { return writer_->Get(i); }
    static int Opaque(const SpriteImage& s) {
        int n = 0;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) n += s.IsOpaque(x, y);
        return n;
    }

    static tools::SpriteBankWriter* writer_;
    static bool ok_;
    static std::string* error_;
};

tools::SpriteBankWriter* GameArt::writer_ = nullptr;
bool GameArt::ok_ = false;
std::string* GameArt::error_ = nullptr;

TEST_F(GameArt, BankHoldsEveryFixedIndexAndTheRequestedExtras) {
    ASSERT_TRUE(ok_) << *error_;
    ASSERT_EQ(writer_->Count(), 1402);
    std::vector<u8> bytes;
    std::string error;
    ASSERT_TRUE(writer_->Serialize(&bytes, &error)) << error;
    // The gaps of the index stay empty placeholders; everything else shows something.
    const std::vector<int> gaps = {9,  10, 11, 12,  13,  14,  39,  40,  41,  79,   86,   89,   91,
                                   92, 93, 94, 108, 109, 110, 111, 119, 724, 1321, 1322, 1324, 1325};
    for (int i = 0; i < art::kFixedSpriteCount; ++i) {
        const bool gap = std::find(gaps.begin(), gaps.end(), i) != gaps.end();
        if (!gap) {
            EXPECT_GT(Opaque(S(i)), 0) << "sprite " << i;
        }
    }
    EXPECT_EQ(S(1400).width, 80);
    EXPECT_EQ(S(1400).anchorY, -40);
    EXPECT_TRUE(S(1400).runLength);
    EXPECT_GT(Opaque(S(1400)), 200);
    EXPECT_FALSE(S(1401).runLength);
    EXPECT_EQ(S(1401).width, 48);
}

TEST_F(GameArt, TerrainMasksAndFogTileTheMapExactly) {
    ASSERT_TRUE(ok_) << *error_;
    // The whole-cell shape is a diamond whose copies on the cell lattice cover every pixel once.
    const SpriteImage& whole = S(208);
    ASSERT_TRUE(whole.runLength);
    ASSERT_EQ(whole.width, 40);
    ASSERT_EQ(whole.height, 20);
    std::vector<int> cover(80 * 40, 0);
    for (int cy = -1; cy <= 3; ++cy)
        for (int cx = -2; cx <= 3; ++cx)
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 40; ++x) {
                    const int px = cx * 40 + (cy & 1) * 20 + x, py = cy * 10 + y;
                    if (whole.IsOpaque(x, y) && px >= 0 && py >= 0 && px < 80 && py < 40) ++cover[size_t(py) * 80 + px];
                }
    for (int i = 0; i < 80 * 40; ++i) ASSERT_EQ(cover[size_t(i)], 1) << "pixel " << i % 80 << "," << i / 80;

    for (int t = 166; t <= 193; ++t) {
        EXPECT_FALSE(S(t).runLength) << t;
        EXPECT_EQ(S(t).width, 40);
        EXPECT_EQ(S(t).height, 20);
    }
    // Each corner mask is the union of its corners' single masks, the four single corners split
    // the diamond, and the fog shapes follow the same corners.
    auto shape = [&](int sprite, int x, int y) { return S(sprite).IsOpaque(x, y); };
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool in = shape(208, x, y);
            int owners = 0;
            for (int bit : {1, 2, 4, 8}) owners += shape(193 + bit, x, y);
            ASSERT_EQ(owners, in ? 1 : 0) << x << "," << y;
            for (int m = 1; m <= 14; ++m) {
                bool expected = false;
                for (int bit : {1, 2, 4, 8})
                    if (m & bit) expected = expected || shape(193 + bit, x, y);
                ASSERT_EQ(shape(193 + m, x, y), expected) << "mask " << m << " at " << x << "," << y;
                // Shore cells (and 208 as the shore of corner 1) are whole diamonds.
                ASSERT_EQ(shape(207 + m, x, y), in) << "edge " << m;
            }
            ASSERT_EQ(shape(236, x, y), in);
            for (int m = 1; m <= 14; ++m) {
                if (shape(221 + m, x, y)) {
                    ASSERT_TRUE(shape(193 + m, x, y)) << "fog " << m << " outside its corners";
                }
            }
        }
    }
    // The top corner is corner bit 1, the right one 2, the bottom 4, the left 8.
    EXPECT_TRUE(shape(194, 20, 1));
    EXPECT_TRUE(shape(195, 38, 10));
    EXPECT_TRUE(shape(197, 20, 18));
    EXPECT_TRUE(shape(201, 1, 10));
}

TEST_F(GameArt, CreaturePicturesShareTheirPlacementAndMirror) {
    ASSERT_TRUE(ok_) << *error_;
    for (int t = 0; t < 45; ++t) {
        const SpriteImage& stand = S(785 + t);
        for (int k = 0; k < 5; ++k) {
            for (int base : {785, 1010}) {
                const SpriteImage& s = S(base + 45 * k + t);
                EXPECT_TRUE(s.runLength) << base + 45 * k + t;
                EXPECT_EQ(s.width, stand.width);
                EXPECT_EQ(s.height, stand.height);
                EXPECT_EQ(s.anchorX, stand.anchorX);
                EXPECT_EQ(s.anchorY, stand.anchorY);
            }
        }
        // Standing on the cell: the bottom row lies a little below the cell's centre.
        EXPECT_GE(stand.height + stand.anchorY, 12) << t;
        EXPECT_LE(stand.height + stand.anchorY, 20) << t;
        const SpriteImage& left = S(1010 + t);
        for (int y = 0; y < stand.height; ++y)
            for (int x = 0; x < stand.width; ++x)
                ASSERT_EQ(stand.IsOpaque(x, y), left.IsOpaque(stand.width - 1 - x, y)) << "creature " << t;
        // The status-bar icon fits the 15-pixel bar.
        EXPECT_LE(S(1235 + t).height, 14);
        // Standing, striking and hit, the figure keeps to the box the battlefield gives it.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(art::FigureTooLarge(S(785 + 45 * k + t), kCreatureInfo[t].size == 2), "")
                << "creature " << t << " pose " << k;
    }
}

TEST_F(GameArt, MapPicturesCarryTheirShadowKind) {
    ASSERT_TRUE(ok_) << *error_;
    for (int i = 237; i <= 668; ++i) {
        EXPECT_TRUE(S(i).runLength) << i;
        EXPECT_EQ(S(i).kind, 1) << i;
    }
    for (int i = 1280; i <= 1286; ++i) {
        EXPECT_LE(S(i).width, 18) << i;
        EXPECT_LE(S(i).height, 14) << i;
    }
    EXPECT_EQ(S(1400).kind, 1);  // a castle on the map casts a sheared shadow
}

TEST_F(GameArt, BuildingIsDeterministic) {
    ASSERT_TRUE(ok_) << *error_;
    tools::SpriteBankWriter again;
    std::string error;
    ASSERT_TRUE(art::BuildGameSprites({}, &again, &error)) << error;
    std::vector<u8> a, b;
    ASSERT_TRUE(again.Serialize(&a, nullptr));
    tools::SpriteBankWriter fixed_only;
    for (int i = 0; i < art::kFixedSpriteCount; ++i) fixed_only.Set(i, S(i));
    ASSERT_TRUE(fixed_only.Serialize(&b, nullptr));
    EXPECT_EQ(a, b);
}

TEST(ExtraSprites, ReadsRowsAndRefusesBadOnes) {
    const std::string path = std::string(::testing::TempDir()) + "extra_sprites_test.tsv";
    std::remove(path.c_str());
    std::vector<art::ExtraSprite> rows;
    std::string error;
    // A missing table is created with its header and has no rows.
    ASSERT_TRUE(art::ReadExtraSprites(path, &rows, &error)) << error;
    EXPECT_TRUE(rows.empty());
    {
        std::ifstream in(path);
        std::string header;
        std::getline(in, header);
        EXPECT_EQ(header, art::kExtraSpritesHeader);
    }
    struct Case {
        const char* name;
        const char* row;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"good row", "1335\tartifact\t28\t26\t0\t0\trle\tsilver ring", true},
        {"plain coding", "1336\tportrait_large\t48\t48\t0\t0\tplain\ta hero", true},
        {"index among the fixed ones", "1200\tartifact\t28\t26\t0\t0\trle\tring", false},
        {"unknown coding", "1337\tartifact\t28\t26\t0\t0\tpacked\tring", false},
        {"too few columns", "1338\tartifact\t28\t26", false},
        {"zero size", "1339\tartifact\t0\t26\t0\t0\trle\tring", false},
    };
    for (const Case& c : cases) {
        {
            std::ofstream out(path);
            out << art::kExtraSpritesHeader << "\n" << c.row << "\n";
        }
        EXPECT_EQ(art::ReadExtraSprites(path, &rows, &error), c.ok) << c.name;
        if (c.ok) {
            ASSERT_EQ(rows.size(), 1u) << c.name;
        } else {
            EXPECT_NE(error.find(":2:"), std::string::npos) << c.name << ": " << error;
        }
    }
    {
        std::ofstream out(path);
        out << art::kExtraSpritesHeader
            << "\n1340\tartifact\t28\t26\t0\t0\trle\ta\n1340\tartifact\t28\t26\t0\t0\trle\tb\n";
    }
    EXPECT_FALSE(art::ReadExtraSprites(path, &rows, &error));
    EXPECT_NE(error.find("twice"), std::string::npos);
    ASSERT_TRUE(art::ReadExtraSprites(path + ".none", &rows, &error));
    std::remove((path + ".none").c_str());
    std::remove(path.c_str());
}

}  // namespace

namespace {

// A construction of 2 x 2 cells seated on its yard: the building stands behind the entry cell,
// which stays open ground in front for a visiting hero (who stands on its centre).
TEST(SeatedConstructions, LeaveTheEntryCellOpenInFront) {
    art::Canvas drawing(80, 60);
    drawing.Fill(art::RGB(0, 0, 255));
    const art::Canvas seated = art::SeatMapPiece(drawing, -20, -40, -1, 7);
    auto building = [&](int x, int y) {
        return seated.On(x, y) && seated.Get(x, y).b > 150 && seated.Get(x, y).r < 80;
    };
    // The entry cell's diamond is rows 40..59 of the picture around column 40; a hero there
    // reaches up from its centre (row 50) over the rows above.
    int inFront = 0, behind = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 30; x < 50; ++x) (y > 40 ? inFront : behind) += building(x, y);
    EXPECT_EQ(inFront, 0);
    EXPECT_GT(behind, 200);
}

// Castle roofs are plain tones: no castle wears a player's colour, which only the owner's flag
// shows.
TEST(CastleRoofs, NeverAPlayersColour) {
    for (int faction = 0; faction < 6; ++faction) {
        art::Rgb wall, roof;
        art::CastleColours(faction, &wall, &roof);
        const int spread = std::max({roof.r, roof.g, roof.b}) - std::min({roof.r, roof.g, roof.b});
        EXPECT_LT(spread, 80) << "faction " << faction << ": a strong colour reads as an owner's";
        for (int p = 0; p < 6; ++p) {
            const art::Rgb c = art::PlayerColour(p);
            EXPECT_GT(std::abs(c.r - roof.r) + std::abs(c.g - roof.g) + std::abs(c.b - roof.b), 90)
                << faction << " " << p;
        }
    }
}

}  // namespace
