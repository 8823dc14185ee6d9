// The map picture check against hand-made pictures of a 2 x 2 construction: cells (0, 0),
// (-1, 0), (0, -1), (-1, -1), whose diamonds fill the box x -20 .. 59, y -20 .. 19 around the
// entry cell's reference point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/lib/map_footprint.h"
#include "tools/lib/verify_map_pictures.h"
#include "world/avatar.h"

namespace {

const std::vector<tools::CellEntry> kSquare = {{0, 0}, {-1, 0}, {0, -1}, {-1, -1}};

// A picture opaque where `opaque` says (x, y counted from the entry cell's point), in a box
// reaching 20 pixels past the footprint's box on every side.
template <typename F>
tools::SpriteImage Picture(F opaque) {
    tools::SpriteImage s(120, 80, true);
    s.anchorX = -40;
    s.anchorY = -40;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            if (opaque(x - 40, y - 40)) s.Set(x, y, 0x1234);
    return s;
}

// A 12 x 24 flag whose pole's foot is its pixel (10, 23).
tools::SpriteImage Flag() {
    tools::SpriteImage s(12, 24, true);
    for (int y = 0; y < 24; ++y) s.Set(10, y, 0xF800);
    return s;
}

std::vector<std::string> Check(const tools::SpriteImage& picture, std::vector<AvatarCell> flags = {},
                               std::vector<tools::CellEntry> cells = kSquare) {
    std::vector<tools::SpriteImage> bank(200);
    bank[134] = Flag();
    bank[150] = picture;
    Avatar avatar(1);
    avatar.pieces.Append(AvatarPiece{150, 0, 0, 1});
    for (const AvatarCell& f : flags) avatar.flagPoints.Append(f);
    tools::VerifyReport report;
    tools::VerifyMapPicture({7, "mine", cells}, avatar, bank, "Avatars.dat", &report);
    return report.Failures();
}

bool Contains(const std::vector<std::string>& failures, const std::string& part) {
    for (const std::string& f : failures)
        if (f.find(part) != std::string::npos) return true;
    return false;
}

TEST(MapPictures, APictureOnItsFootprintWithATowerBehindPasses) {
    const tools::MapFootprint shape(kSquare);
    // The footprint's diamonds and a tower straight above the back cell, over the cells behind.
    const auto on = [&](int x, int y) { return shape.Covers(x, y) || (x >= 10 && x < 30 && y < -10); };
    EXPECT_TRUE(Check(Picture(on), {{10, -13}}).empty());
}

TEST(MapPictures, APictureDrawnTwentyPixelsLeftOfItsFootprintFails) {
    // The castles and mines as they were: the footprint's shape, drawn 20 pixels to the left.
    const tools::MapFootprint shape(kSquare);
    const std::vector<std::string> f = Check(Picture([&](int x, int y) { return shape.Covers(x + 20, y); }));
    EXPECT_TRUE(Contains(f, "cell (0, -1) shows bare ground")) << f.size();
    EXPECT_TRUE(Contains(f, "cell (0, 0) shows bare ground"));
    EXPECT_FALSE(Contains(f, "cell (-1, 0) shows bare ground"));  // its diamond lies inside the shifted one's
    EXPECT_TRUE(Contains(f, "pixels stand over cells beside or in front of the footprint"));
}

TEST(MapPictures, PixelsOverTheCellsInFrontOrBesideFail) {
    const tools::MapFootprint shape(kSquare);
    struct Case {
        const char* what;
        int x, y;  // one extra opaque pixel
        bool fails;
    };
    const Case cases[] = {
        {"in front of the entry cell (cell (1, 1))", 20, 25, true},
        {"left of the footprint (cell (-2, 0))", -21, -5, true},
        {"right of the footprint (cell (0, -2))", 60, -5, true},
        {"below the left edge (cell (-1, 1))", -5, 12, true},
        {"straight above the back cell", 20, -30, false},
        {"above the left cell, over cell (-2, -1)", -10, -18, false},
    };
    for (const Case& c : cases) {
        const auto on = [&](int x, int y) { return shape.Covers(x, y) || (x == c.x && y == c.y); };
        EXPECT_EQ(Contains(Check(Picture(on)), "beside or in front"), c.fails) << c.what;
    }
}

TEST(MapPictures, FlagsMustStandOnThePicture) {
    const tools::MapFootprint shape(kSquare);
    const auto on = [&](int x, int y) { return shape.Covers(x, y); };
    // The pole's foot is the flag point + (10, 23).
    EXPECT_TRUE(Check(Picture(on), {{10, -23}}).empty());                                     // foot (20, 0)
    EXPECT_TRUE(Contains(Check(Picture(on), {{-8, -62}}), "the owner's flag at (-8, -62)"));  // foot (2, -39)
    EXPECT_TRUE(Contains(Check(Picture(on), {{30, -10}}), "off the picture"));                // foot (40, 13), in front
}

TEST(MapPictures, TheEntryCellMustBeTheFrontCell) {
    const std::vector<tools::CellEntry> back_entry = {{0, 0}, {1, 0}};
    const tools::MapFootprint shape(back_entry);
    const auto on = [&](int x, int y) { return shape.Covers(x, y); };
    tools::SpriteImage s = Picture(on);
    EXPECT_TRUE(Contains(Check(s, {}, back_entry), "cell (1, 0) stands in front of the entry cell"));
}

}  // namespace
