/*
 * Builds small pictures pixel by pixel, runs the map-picture makers on them and checks single
 * pixels or averages of the result. The first tests work purely in memory on terrain cells,
 * shores, shadow removal and ground cutting. The fixture's tests hand an importer a job that
 * points at a recipe line, a sprite bank and a temporary folder with a rider and a flag in it. The
 * test colours are far apart, so a pixel's colour tells which source it came from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "support/engine/temp_folder.h"
#include "tools/art/game_art.h"
#include "tools/art/import.h"
#include "tools/art/import_map.h"
#include "tools/art/import_terrain.h"

namespace {

using art::Canvas;
using art::RgbaImage;

// Four zero bytes a pixel make the picture fully transparent, so whatever a test does not draw
// counts as empty.
RgbaImage Clear(int w, int h) {
    RgbaImage img;
    img.w = w;
    img.h = h;
    img.px.assign(size_t(w) * h * 4, 0);
    return img;
}

// Writes red, green, blue and alpha in that order. The values are cut to a byte and the position
// is not checked here, so callers stay inside the picture and within 0 to 255.
void Put(RgbaImage* img, int x, int y, int r, int g, int b, int a = 255) {
    u8* p = img->At(x, y);
    p[0] = u8(r), p[1] = u8(g), p[2] = u8(b), p[3] = u8(a);
}

// A 72 x 72 hex tile of coarse noise (blobs of 6 pixels), corners transparent, as the
// collection's ground textures are.
RgbaImage NoiseHex(u32 seed) {
    RgbaImage img = Clear(72, 72);
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 72; ++x) {
            const double dy = std::fabs(y + 0.5 - 36);
            const double half = 36 - dy / 2;  // flat-topped hex: 36 wide at the top, 72 across the middle
            if (std::fabs(x + 0.5 - 36) > half) continue;
            // Dividing by 6 gives each 6 x 6 block one hash and so one colour. Green falls as red
            // rises, which makes neighbouring blocks differ in two channels.
            const int v = int(60 + 140 * art::Hash01(seed, u32(x / 6), u32(y / 6)));
            Put(&img, x, y, v, 255 - v, 80);
        }
    return img;
}

// Sum of the three channel differences: 0 for equal colours, 765 at most. (40, 90, 200) against
// (10, 70, 90) gives 30 + 20 + 110 = 160.
int Diff(art::Rgb a, art::Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The colour of map pixel (x, y) in a field where every cell is `cell` (cells repeat by
// (20, 10) and (20, -10)), and which cell of the field it lies in.
art::Rgb FieldAt(const Canvas& cell, int x, int y, int* which) {
    // Tries the cells around the origin and takes the first whose diamond holds the pixel. Cell
    // (i, j) has its corner at (20i + 20j, 10i - 10j), so i = 1, j = 0 puts map pixel (45, 15) at
    // (25, 5) of the cell. Four steps each way are enough for the pixels asked for below; a wider
    // field needs a wider search.
    for (int i = -4; i <= 4; ++i)
        for (int j = -4; j <= 4; ++j) {
            const int cx = x - 20 * i - 20 * j, cy = y - 10 * i + 10 * j;
            // As j stays within -4 to 4, i * 100 + j is different for every cell: i = 1, j = -2
            // gives 98. Callers only compare these numbers for equality.
            if (cx >= 0 && cy >= 0 && cx < 40 && cy < 20 && art::InDiamond(cx, cy)) {
                *which = i * 100 + j;
                return cell.Get(cx, cy);
            }
        }
    ADD_FAILURE() << "no cell covers " << x << ", " << y;
    return art::RGB(0, 0, 0);
}

TEST(TerrainDiamond, AFieldOfOneTerrainShowsNoSeams) {
    const art::TexturePlane plane(NoiseHex(7));
    ASSERT_FALSE(plane.Empty());
    const Canvas cell = art::TerrainDiamond(plane, nullptr, art::TerrainLook());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(cell.On(x, y), art::InDiamond(x, y)) << x << ", " << y;
    // Neighbouring pixels across a cell edge differ no more than neighbours inside a cell.
    double inside = 0, across = 0;
    int n_inside = 0, n_across = 0;
    // The area is larger than one 40 x 20 cell on every side, so edges between neighbouring cells
    // are met as well as pixels inside them. Each pixel is compared with the one to its right and
    // the one below, which counts every pair once.
    for (int y = -20; y < 40; ++y)
        for (int x = -40; x < 80; ++x) {
            int ca, cb, cc;
            const art::Rgb a = FieldAt(cell, x, y, &ca), b = FieldAt(cell, x + 1, y, &cb),
                           c = FieldAt(cell, x, y + 1, &cc);
            (ca == cb ? inside : across) += Diff(a, b);
            (ca == cb ? n_inside : n_across) += 1;
            (ca == cc ? inside : across) += Diff(a, c);
            (ca == cc ? n_inside : n_across) += 1;
        }
    // Both counts are divisors below, so a field without pairs of either sort has to stop the test
    // here.
    ASSERT_GT(n_inside, 0);
    ASSERT_GT(n_across, 0);
    // The limit follows the texture's own contrast: if neighbours inside a cell differ by 10 on
    // average, those across an edge may differ by less than 17.
    EXPECT_LT(across / n_across, 1.5 * inside / n_inside + 2);
    // And the texture is not smoothed away.
    EXPECT_GT(inside / n_inside, 3.0);
}

TEST(TerrainDiamond, VariantsShareTheirBorderAndDifferInside) {
    const art::TexturePlane base(NoiseHex(1)), other(NoiseHex(2));
    art::TerrainLook look;
    const Canvas plain = art::TerrainDiamond(base, nullptr, look);
    // Set after the plain cell is made, so only the variant is shifted. It gets a second texture
    // as well, and its border must still match for the two to lie side by side in any mix.
    look.offsetX = 37;
    const Canvas variant = art::TerrainDiamond(base, &other, look);
    int inner_diff = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            if (!art::InDiamond(x, y)) continue;
            // A border pixel is one inside the diamond with at least one of its four direct
            // neighbours outside it.
            const bool border = !art::InDiamond(x - 1, y) || !art::InDiamond(x + 1, y) || !art::InDiamond(x, y - 1) ||
                                !art::InDiamond(x, y + 1);
            if (border) {
                EXPECT_EQ(Diff(plain.Get(x, y), variant.Get(x, y)), 0) << x << ", " << y;
            } else {
                inner_diff += Diff(plain.Get(x, y), variant.Get(x, y));
            }
        }
    EXPECT_GT(inner_diff, 1000);
}

TEST(TerrainDiamond, OpaqueTexturesRepeatAsRectanglesAndEmptyOnesGiveNothing) {
    // With no transparent corners the picture is not a hex. It is smaller than the cell, so it has
    // to repeat to reach (1, 10) near the left tip, and its single colour shows that the default
    // look leaves colours as they are.
    RgbaImage square = Clear(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) Put(&square, x, y, 40, 90, 200);
    const Canvas water = art::TerrainDiamond(art::TexturePlane(square), nullptr, art::TerrainLook());
    const art::Rgb c = water.Get(20, 10);
    EXPECT_EQ(Diff(c, art::RGB(40, 90, 200)), 0);
    EXPECT_EQ(Diff(water.Get(1, 10), c), 0);

    const art::TexturePlane empty(Clear(72, 72));
    EXPECT_TRUE(empty.Empty());
    int x, y, w, h;
    // An empty plane still yields a canvas, but one with nothing drawn on it, which Bounds reports
    // as width 0.
    art::TerrainDiamond(empty, nullptr, art::TerrainLook()).Bounds(&x, &y, &w, &h);
    EXPECT_EQ(w, 0);
}

TEST(ShoreDiamond, LandCornersTakeTheLandAndTheWholeCellIsCovered) {
    Canvas water(40, 20), land(40, 20), shape(40, 20);
    water.Fill(art::RGB(20, 60, 160));
    land.Fill(art::RGB(220, 200, 130));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x)
            if (art::InDiamond(x, y)) shape.Put(x, y, art::RGB(255, 255, 255));  // the top half is land
    const Canvas shore = art::ShoreDiamond(water, land, shape);
    bool foam = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(shore.On(x, y), art::InDiamond(x, y)) << x << ", " << y;
            if (!shore.On(x, y)) continue;
            if (y < 10) {
                EXPECT_EQ(Diff(shore.Get(x, y), land.Get(x, y)), 0);
            }
            // The rows just under the land may be blended or foamy, so plain water is demanded
            // only from row 14 down.
            if (y >= 14) {
                EXPECT_EQ(Diff(shore.Get(x, y), water.Get(x, y)), 0) << x << ", " << y;
            }
            // Water has blue 160 and land 130, so a blue above 200 cannot be a mixture of the two
            // and must be foam.
            if (y == 12 && shore.Get(x, y).b > 200) foam = true;
        }
    EXPECT_TRUE(foam);
}

TEST(DropSoftShadow, HalfTransparentPixelsGoTheRestBecomeOpaque) {
    // The three alphas fix the rule from both sides: 153 must vanish and 200 must become solid, so
    // the cut-off lies between them.
    RgbaImage img = Clear(3, 1);
    Put(&img, 0, 0, 10, 10, 10, 153);  // the collection's shadow
    Put(&img, 1, 0, 10, 10, 10, 200);
    Put(&img, 2, 0, 10, 10, 10, 0);
    art::DropSoftShadow(&img);
    EXPECT_EQ(img.At(0, 0)[3], 0);
    EXPECT_EQ(img.At(1, 0)[3], 255);
    EXPECT_EQ(img.At(2, 0)[3], 0);
}

TEST(CutGround, TheFloorAroundTheKeepGoesItsInsideAndTheKeepStay) {
    // Floor: a checker of two browns. Keep: the floor with a grey block on it, a floor-coloured
    // window inside the block, and a single grey speck out on the floor.
    RgbaImage floor = Clear(20, 20), keep;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) Put(&floor, x, y, (x + y) % 2 ? 120 : 100, 80, 40);
    keep = floor;
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x) Put(&keep, x, y, 150, 150, 150);
    // The floor at (9, 9) is the darker brown, since 9 + 9 is even. The window takes the lighter
    // one, so it has a floor colour without equalling the floor pixel at its own place.
    Put(&keep, 9, 9, 120, 80, 40);
    // The same grey as the block, so colour cannot tell the two apart; the speck has to go because
    // it stands alone.
    Put(&keep, 2, 2, 150, 150, 150);
    art::CutGround(&keep, floor);
    EXPECT_EQ(keep.At(0, 0)[3], 0);
    EXPECT_EQ(keep.At(4, 10)[3], 0);
    EXPECT_EQ(keep.At(2, 2)[3], 0) << "a speck";
    EXPECT_EQ(keep.At(5, 5)[3], 255);
    EXPECT_EQ(keep.At(14, 14)[3], 255);
    EXPECT_EQ(keep.At(9, 9)[3], 255) << "floor colour inside the building stays";
}

// Importers run on a small collection written into a temporary folder.
class MapImporters : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A rider facing right: a body, and a head on the right; a soft shadow under it.
        RgbaImage rider = Clear(72, 72);
        for (int y = 30; y < 60; ++y)
            for (int x = 20; x < 50; ++x) Put(&rider, x, y, 120, 80, 40);
        // The head lies right of the picture's middle column, 36, so a mirrored rider can be told
        // from an unmirrored one.
        for (int y = 20; y < 34; ++y)
            for (int x = 44; x < 56; ++x) Put(&rider, x, y, 230, 0, 230);  // team colour
        // Two rows below the body's last row, 59. If the shadow were kept, it would count as the
        // rider's lowest row and lift the feet off the ground.
        for (int x = 14; x < 58; ++x) Put(&rider, x, 62, 0, 0, 0, 153);
        ASSERT_TRUE(art::SavePng(folder_.NativePath("rider.png"), rider, &error)) << error;
        // A flag: a brown pole and green cloth.
        RgbaImage flag = Clear(20, 30);
        for (int y = 0; y < 30; ++y) Put(&flag, 2, y, 120, 80, 40), Put(&flag, 3, y, 100, 70, 30);
        for (int y = 2; y < 10; ++y)
            for (int x = 4; x < 15; ++x) Put(&flag, x, y, 0, 160 + y * 4, 0);
        ASSERT_TRUE(art::SavePng(folder_.NativePath("flag.png"), flag, &error)) << error;
    }

    // The job keeps pointers to the recipe line and to the fixture's bank, so the line must
    // outlive the job. The collection path is passed without its last character, the closing
    // separator.
    art::ImportJob Job(int index, int w, int h, const art::RecipeLine* line) {
        art::ImportJob job;
        job.line = line;
        job.index = index;
        job.width = w;
        job.height = h;
        job.bank = &bank_;
        job.collection = folder_.NativePath("").substr(0, folder_.NativePath("").size() - 1);
        return job;
    }

    // Each test gets a fresh fixture, so the folder and the bank, empty until a test fills it, are
    // not shared between tests.
    TempFolder folder_;
    tools::SpriteBankWriter bank_;
};

TEST_F(MapImporters, RidersStandOnTheCellCentreAndFaceTheirWay) {
    art::RecipeLine line;
    line.source = "rider.png";
    line.first = 237;
    line.last = 308;
    line.tintPlayer = 2;
    std::string why;
    // The 72 indexes from 237 to 308 are 8 facings of 9 frames: facing 6, frame 0 is 237 + 54 =
    // 291.
    auto make = [&](int facing, int frame) {
        Canvas out(48, 46);
        EXPECT_TRUE(art::ImportRider(Job(237 + 9 * facing + frame, 48, 46, &line), RgbaImage(), &out, &why)) << why;
        return out;
    };
    const Canvas right = make(2, 0), left = make(6, 0), walking = make(2, 2);
    int x, y, w, h;
    right.Bounds(&x, &y, &w, &h);
    ASSERT_GT(w, 0);
    // Feet (with the outline under them) on the ground point 39; the shadow row is gone.
    EXPECT_EQ(y + h - 1, 39);
    // The head is on the right facing right, on the left facing left.
    auto head_side = [](const Canvas& c) {
        // Averages the columns of the head's pixels. The body's blue is 40, well under the limit
        // of 100, and -1 means that no head was found.
        long sum = 0, n = 0;
        for (int yy = 0; yy < c.h(); ++yy)
            for (int xx = 0; xx < c.w(); ++xx)
                if (c.On(xx, yy) && c.Get(xx, yy).b > 100) sum += xx, ++n;  // the recoloured (blue) team colour
        return n ? double(sum) / n : -1.0;
    };
    EXPECT_GT(head_side(right), 24);
    EXPECT_LT(head_side(left), 24);
    // Without this, a missing head (-1) would pass the check above as facing left.
    EXPECT_GT(head_side(left), 0);
    // A walking frame of a side view bobs up a pixel.
    int wx, wy, ww, wh;
    walking.Bounds(&wx, &wy, &ww, &wh);
    // The walking frame's last row is 38, one above the standing rider's 39.
    EXPECT_EQ(wy + wh, y + h - 1);
}

TEST_F(MapImporters, ImportersRefuseWhatTheyCannotMake) {
    art::RecipeLine line;
    line.source = "missing.png";
    std::string why;
    Canvas out(48, 46);
    EXPECT_FALSE(art::ImportRider(Job(237, 48, 46, &line), RgbaImage(), &out, &why));
    EXPECT_FALSE(why.empty());
    line.source = "rider.png";
    // The source exists this time, so the refusal comes from index 100, which lies outside the
    // riders' range.
    EXPECT_FALSE(art::ImportRider(Job(100, 48, 46, &line), RgbaImage(), &out, &why));
    Canvas cell(40, 20);
    EXPECT_FALSE(art::ImportTerrain(Job(194, 40, 20, &line), RgbaImage(), &cell, &why)) << "a mask, not a terrain cell";
    line.source = "missing.png";
    EXPECT_FALSE(art::ImportTerrain(Job(166, 40, 20, &line), RgbaImage(), &cell, &why));
    EXPECT_FALSE(art::ImportShore(Job(208, 40, 20, &line), Clear(10, 10), &cell, &why));
    EXPECT_FALSE(art::ImportRefill(Job(1546, 80, 40, &line), Clear(10, 10), &cell, &why));
}

TEST_F(MapImporters, RidersTakeAPlainTeamColourToo) {
    art::RecipeLine line;
    line.source = "rider.png";
    line.first = 237;
    line.last = 308;
    line.tintTeam = true;
    line.tintTeamColour = art::RGB(150, 150, 160);
    std::string why;
    Canvas out(48, 46);
    ASSERT_TRUE(art::ImportRider(Job(237 + 18, 48, 46, &line), RgbaImage(), &out, &why)) << why;
    int magenta = 0, grey = 0;
    for (int y = 0; y < out.h(); ++y)
        for (int x = 0; x < out.w(); ++x) {
            if (!out.On(x, y)) continue;
            const art::Rgb c = out.Get(x, y);
            // Counts pixels still close to the source's team colour (230, 0, 230); one left over
            // means the tint missed a part.
            magenta += c.r > 150 && c.b > 150 && c.g < 80;
            // The body's brown (120, 80, 40) fails this on every count, so what is found comes
            // from the tinted head.
            grey += std::abs(c.r - c.g) < 30 && c.b > 100 && c.g > 100;
        }
    EXPECT_EQ(magenta, 0);
    EXPECT_GT(grey, 0);
}

TEST_F(MapImporters, FlagsTakeThePlayerColourAndStandWhereOurFlagStands) {
    // Our drawn flag fills rows 4..17 of a 12 x 20 sprite.
    tools::SpriteImage drawn(12, 20, true);
    for (int y = 4; y < 18; ++y) drawn.Set(5, y, 0xFFFF);
    // Every index below 146 holds the drawn flag, including the ones asked for here: 134, 136 and
    // 139.
    for (int i = 0; i < 146; ++i) bank_.Set(i, drawn);
    RgbaImage flag;
    std::string why;
    ASSERT_TRUE(art::LoadPng(folder_.NativePath("flag.png"), &flag, &why)) << why;
    art::RecipeLine line;
    for (int colour : {0, 2, 5}) {
        Canvas out(12, 20);
        ASSERT_TRUE(art::ImportFlag(Job(134 + colour, 12, 20, &line), flag, &out, &why)) << why;
        int x, y, w, h;
        out.Bounds(&x, &y, &w, &h);
        // Row 18 is the first one below the drawn flag's foot in row 17. The source flag is 30
        // rows high, so it must shrink to fit the 14 rows from 4 to 17.
        EXPECT_EQ(y + h, 18) << "stands on our flag's foot";
        EXPECT_LE(h, 14);
        // The brightest cloth pixel leans to the player colour's main channel.
        const art::Rgb want = art::PlayerColour(colour);
        art::Rgb best = art::RGB(0, 0, 0);
        for (int yy = 0; yy < 20; ++yy)
            for (int xx = 0; xx < 12; ++xx)
                if (out.On(xx, yy) &&
                    out.Get(xx, yy).r + out.Get(xx, yy).g + out.Get(xx, yy).b > best.r + best.g + best.b)
                    best = out.Get(xx, yy);
        // The cloth was green in the source, so its brightest pixel must now be nearer to the
        // player's colour than to that green.
        EXPECT_LT(Diff(art::Scale(want, 1.0), best), Diff(art::RGB(0, 200, 0), best)) << "colour " << colour;
    }
}

TEST_F(MapImporters, PondsTakeTheWaterOfTheMapCells) {
    Canvas pond(40, 20);
    pond.Ellipse(20, 10, 15, 7, art::RGB(40, 100, 220));  // our water
    pond.Put(20, 10, art::RGB(60, 160, 40));              // a lily pad
    Canvas water(40, 20);
    water.Fill(art::RGB(10, 70, 90));
    art::RecipeLine line;
    std::string why;
    // The canvas is input and output at once: the importer replaces the water in the picture it is
    // given and leaves other pixels alone.
    Canvas out = pond;
    ASSERT_TRUE(art::ImportRefill(Job(1547, 40, 20, &line), art::FromCanvas(water), &out, &why)) << why;
    EXPECT_EQ(Diff(out.Get(12, 10), art::RGB(10, 70, 90)), 0);
    EXPECT_EQ(Diff(out.Get(20, 10), art::RGB(60, 160, 40)), 0);
    EXPECT_FALSE(out.On(0, 0));
}

TEST_F(MapImporters, CastleIconsFillTheirWholePictureWithTheCastleStandingOnTheMeadow) {
    RgbaImage castle = Clear(80, 60);
    for (int y = 10; y < 50; ++y)
        for (int x = 20; x < 60; ++x) Put(&castle, x, y, 200, 200, 200);
    art::RecipeLine line;
    std::string why;
    Canvas out(32, 20);
    ASSERT_TRUE(art::ImportCastleIcon(Job(706, 32, 20, &line), castle, &out, &why)) << why;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_TRUE(out.On(x, y)) << "a plain picture: " << x << ", " << y;
    // The castle ends at row 49 of 60. Scaling the whole picture to 20 rows would put source rows
    // 51 to 53 here, below the castle, so its empty margin must not be scaled along with it.
    EXPECT_EQ(Diff(out.Get(16, 17), art::RGB(200, 200, 200)), 0) << "the castle stands down to the meadow";
    EXPECT_NE(Diff(out.Get(1, 1), art::RGB(200, 200, 200)), 0) << "sky beside it";
    EXPECT_FALSE(art::ImportCastleIcon(Job(706, 32, 20, &line), Clear(80, 60), &out, &why));
}

}  // namespace
