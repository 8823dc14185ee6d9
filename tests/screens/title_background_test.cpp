// The title background: its tables, the relief's range, where the lights stand in the first
// frames and that every pixel is the lit relief.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/gfx/image16.h"
#include "screens/title_background.h"

namespace {

std::unique_ptr<PlasmaBackground> Made(unsigned seed) {
    std::srand(seed);
    auto b = std::make_unique<PlasmaBackground>();
    EXPECT_TRUE(b->Init());
    return b;
}

TEST(PlasmaBackground, IntegerSquareRoot) {
    const int cases[][2] = {{0, 0},  {1, 1},       {3, 1},       {4, 2},       {15, 3},
                            {16, 4}, {65535, 255}, {65536, 256}, {131072, 362}};
    for (const auto& c : cases) EXPECT_EQ(PlasmaBackground::ISqrt(c[0]), c[1]) << c[0];
}

TEST(PlasmaBackground, LightCoordinateAndShadeTables) {
    auto b = Made(1);
    // The light: brightest (217) in the middle, dark from distance 255 out.
    EXPECT_EQ(b->Light(128, 128), 217);
    int brightest = 0;
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c) brightest = std::max<int>(brightest, b->Light(r, c));
    EXPECT_EQ(brightest, 217);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(b->Light(0, i), 0);
        EXPECT_EQ(b->Light(i, 0), 0);
    }
    EXPECT_GT(b->Light(128, 200), 0);
    EXPECT_GT(b->Light(128, 64), b->Light(128, 10));
    // A light of the distance from the middle is the same mirrored about its middle row and
    // column (the fast form reads one quarter of it).
    int unmirrored = 0;
    for (int r = 1; r < 256; ++r)
        for (int c = 1; c < 256; ++c)
            unmirrored += b->Light(r, c) != b->Light(256 - r, c) || b->Light(r, c) != b->Light(r, 256 - c);
    EXPECT_EQ(unmirrored, 0);

    const int coordinates[][2] = {{-896, 0}, {-1, 0}, {0, 0}, {1, 1}, {200, 200}, {255, 255}, {256, 0}, {1151, 0}};
    for (const auto& c : coordinates) EXPECT_EQ(b->Coordinate(c[0]), c[1]) << c[0];

    // (50 h + h * floor(16 l^1.3) / 16) / 256, at most 255.
    const int shades[][3] = {{0, 200, 0},  {255, 0, 49},  {100, 0, 19},   {200, 1, 39},   {200, 2, 40},
                             {255, 3, 53}, {10, 255, 54}, {58, 217, 255}, {57, 217, 253}, {255, 255, 255}};
    for (const auto& s : shades) EXPECT_EQ(b->Shade(s[0], s[1]), s[2]) << s[0] << ", " << s[1];
}

TEST(PlasmaBackground, ReliefStaysInRangeAndSlopesFollowIt) {
    // Corner values at the top and the bottom of the range: the clamped centres keep every
    // height from wrapping round.
    for (int corner : {0, 255}) {
        SCOPED_TRACE(corner);
        std::srand(5);
        Grid<u8> grid;
        ASSERT_TRUE(grid.Resize(512, 256));
        grid.Fill(128);
        PlasmaBackground::Subdivide(grid, 0, 0, 512 * 256, 256 * 256, corner, corner, corner, corner);
        long long sum = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 512; ++x) sum += grid.At(x, y);
        const long long mean = sum / (512 * 256);
        if (corner == 0)
            EXPECT_LT(mean, 60);
        else
            EXPECT_GT(mean, 195);
    }

    auto b = Made(9);
    const Grid<u8>& h = b->HeightMap();
    ASSERT_EQ(h.Width(), 322);
    ASSERT_EQ(h.Height(), 242);
    for (int y = 0; y < 240; y += 7) {
        for (int x = 0; x < 320; x += 5) {
            const int sx = std::min(255, std::max(0, h.At(x, y) - h.At(x + 2, y) + 128));
            const int sy = std::min(255, std::max(0, h.At(x, y) - h.At(x, y + 2) + 128));
            ASSERT_EQ(b->SlopeX(x, y), sx) << x << ", " << y;
            ASSERT_EQ(b->SlopeY(x, y), sy) << x << ", " << y;
        }
    }
    EXPECT_GE(b->CentreOffsetX(), 80);
    EXPECT_LE(b->CentreOffsetX(), 99);
    EXPECT_GE(b->CentreOffsetY(), 90);
    EXPECT_LE(b->CentreOffsetY(), 109);
}

TEST(PlasmaBackground, LightsOfTheFirstFramesAndTheTime) {
    auto b = Made(3);
    Image16 back(Size(320, 240));
    struct Frame {
        int dx, dy;
        int ox[3], oy[3];
    } frames[] = {
        {62, 45, {43, -14, 22}, {27, -11, 17}},
        {60, 47, {43, -16, 22}, {27, -12, 18}},
    };
    for (const Frame& f : frames) {
        b->Render(back);
        EXPECT_EQ(b->LightCentreX(), b->CentreOffsetX() + f.dx);
        EXPECT_EQ(b->LightCentreY(), b->CentreOffsetY() + f.dy);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(b->LightOffsetX(k), f.ox[k]) << k;
            EXPECT_EQ(b->LightOffsetY(k), f.oy[k]) << k;
        }
    }
    EXPECT_FLOAT_EQ(b->Time(), 0.06f);
}

TEST(PlasmaBackground, EveryPixelIsTheLitRelief) {
    auto b = Made(11);
    Image16 back(Size(320, 240));
    for (int frame = 0; frame < 40; ++frame) {
        back.Fill(0x5A5A);
        b->Render(back);
        if (frame % 13 != 0) continue;
        SCOPED_TRACE(frame);
        int mismatches = 0;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                const int bx = x + b->SlopeX(x, y) - b->LightCentreX();
                const int by = y + b->SlopeY(x, y) - b->LightCentreY();
                const int h = b->HeightMap().At(x + 1, y);
                int s[3];
                for (int k = 0; k < 3; ++k)
                    s[k] = b->Shade(
                        h, b->Light(b->Coordinate(by + b->LightOffsetY(k)), b->Coordinate(bx + b->LightOffsetX(k))));
                const u16 expected = static_cast<u16>(((s[0] & 0xF8) << 8) | ((s[1] & 0xFC) << 3) | (s[2] >> 3));
                mismatches += back.At(x, y) != expected;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(PlasmaBackground, SameGeneratorStateSamePictures) {
    auto a = Made(21);
    auto b = Made(21);
    Image16 pa(Size(320, 240)), pb(Size(320, 240));
    for (int frame = 0; frame < 3; ++frame) {
        a->Render(pa);
        b->Render(pb);
    }
    EXPECT_TRUE(std::equal(pa.Pixels(), pa.Pixels() + 320 * 240, pb.Pixels()));
    // A new background continues the generator: another relief.
    auto c = Made(21);
    auto d = std::make_unique<PlasmaBackground>();
    ASSERT_TRUE(d->Init());
    int differ = 0;
    for (int y = 0; y < 242; ++y)
        for (int x = 0; x < 322; ++x) differ += c->HeightMap().At(x, y) != d->HeightMap().At(x, y);
    EXPECT_GT(differ, 1000);
}

TEST(PlasmaBackground, EmptyDrawsNothing) {
    PlasmaBackground empty;
    Image16 back(Size(320, 240));
    back.Fill(0x1111);
    empty.Render(back);
    EXPECT_EQ(back.At(0, 0), 0x1111);
    EXPECT_EQ(back.At(319, 239), 0x1111);
    EXPECT_FLOAT_EQ(empty.Time(), 0.0f);
}

// The two forms compared on reliefs of several seeds, a test for each seed (the straightforward
// form is slow under the sanitizers).
class PlasmaFramesInARow : public ::testing::TestWithParam<unsigned> {};
class PlasmaFramesFarApart : public ::testing::TestWithParam<unsigned> {};

// The fast form gives the straightforward form's pixels frame after frame, as the lights
// wander over the relief.
TEST_P(PlasmaFramesInARow, FastFormDrawsTheStraightforwardPixelsEveryFrame) {
    auto fast = Made(GetParam()), plain = Made(GetParam());
    Image16 a(Size(320, 240)), c(Size(320, 240));
    for (int frame = 0; frame < 150; ++frame) {
        fast->Render(a);
        PlasmaBackground::useReferenceForm = true;
        plain->Render(c);
        PlasmaBackground::useReferenceForm = false;
        ASSERT_EQ(std::memcmp(a.Pixels(), c.Pixels(), 320 * 240 * sizeof(u16)), 0) << "frame " << frame;
    }
    EXPECT_EQ(fast->FastFrames(), 150u);
    EXPECT_EQ(plain->FastFrames(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlasmaFramesInARow, ::testing::Values(1u, 9u));

// The same over the lights' whole wander: frames far apart (their slowest swing comes round in
// about 870 frames), every pixel of both forms. About half the picture lies beyond every light,
// and the fast form draws a good part of it without looking one up.
TEST_P(PlasmaFramesFarApart, FastFormDrawsTheStraightforwardPixelsWhereverTheLightsGo) {
    auto fast = Made(GetParam()), plain = Made(GetParam());
    Image16 a(Size(320, 240)), c(Size(320, 240));
    u32 fewestUnlit = 320 * 240, mostUnlit = 0;
    u64 unlit = 0;
    constexpr int kFrames = 90;
    for (int n = 0; n < kFrames; ++n) {
        const float time = 0.03f * static_cast<float>(n * 41);
        fast->SetTime(time);
        plain->SetTime(time);
        a.Fill(0x5A5A);
        fast->Render(a);
        PlasmaBackground::useReferenceForm = true;
        plain->Render(c);
        PlasmaBackground::useReferenceForm = false;
        ASSERT_EQ(std::memcmp(a.Pixels(), c.Pixels(), 320 * 240 * sizeof(u16)), 0) << "frame " << n * 41;
        fewestUnlit = std::min(fewestUnlit, fast->UnlitPixels());
        mostUnlit = std::max(mostUnlit, fast->UnlitPixels());
        unlit += fast->UnlitPixels();
    }
    EXPECT_EQ(fast->FastFrames(), static_cast<u32>(kFrames));
    // Some frames with the lights over the middle, some with them near an edge.
    EXPECT_LT(fewestUnlit, 320u * 240 / 5);
    EXPECT_GT(mostUnlit, 320u * 240 / 2);
    EXPECT_GT(unlit, u64{kFrames} * 320 * 240 / 4);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlasmaFramesFarApart, ::testing::Values(2u, 5u, 13u));

// A window drawn over the background: the covered pixels are left as they were and every other
// one is the whole frame's, frame after frame, in both forms, wherever the window lies.
TEST(PlasmaBackground, ACoveredRectangleIsLeftAndTheRestIsTheWholeFrame) {
    const Rect windows[] = {Rect(90, 75, 140, 140), Rect(-20, -5, 60, 40), Rect(300, 230, 50, 50),
                            Rect(0, 0, 320, 240),   Rect(1, 100, 318, 1),  Rect(40, 40, 0, 30),
                            Rect(-400, 0, 10, 10),  Rect(0, 239, 320, 5)};
    auto whole = Made(4), covered = Made(4);
    Image16 a(Size(320, 240)), c(Size(320, 240)), expected(Size(320, 240));
    for (const bool reference : {false, true}) {
        PlasmaBackground::useReferenceForm = reference;
        int frame = 0;
        for (const Rect& window : windows) {
            for (int k = 0; k < (reference ? 1 : 12); ++k, ++frame) {
                const float time = 0.03f * static_cast<float>(frame * 23);
                whole->SetTime(time);
                covered->SetTime(time);
                whole->Render(a);
                const u16 before = static_cast<u16>(0x5A5A + frame);
                c.Fill(before);
                covered->Render(c, window);
                std::memcpy(expected.Pixels(), a.Pixels(), 320 * 240 * sizeof(u16));
                for (int y = 0; y < 240; ++y)
                    for (int x = 0; x < 320; ++x)
                        if (window.Contains(Point(x, y))) expected.At(x, y) = before;
                if (std::memcmp(c.Pixels(), expected.Pixels(), 320 * 240 * sizeof(u16)) != 0) {
                    PlasmaBackground::useReferenceForm = false;
                    FAIL() << (reference ? "straightforward" : "fast") << " form, frame " << frame << ", window "
                           << window.x << ", " << window.y << " " << window.width << " x " << window.height;
                }
            }
        }
    }
    PlasmaBackground::useReferenceForm = false;
}

// What several opaque things hide on a row: one run of columns, the widest offered, inside the
// picture; a row offered nothing hides nothing.
TEST(PlasmaBackground, ACoverKeepsTheWidestRunOfEachRowInsideThePicture) {
    PlasmaBackground::Cover cover(Rect(90, 75, 140, 140));
    cover.Add(Rect(100, 70, 200, 10));  // wider on rows 75 to 79, alone on 70 to 74
    cover.Add(Rect(0, 200, 20, 30));    // narrower: rows 200 to 214 keep the window
    cover.AddRow(239, -50, 400);        // clipped to the picture
    cover.AddRow(240, 0, 320);          // below it: nothing
    cover.AddRow(3, 30, 20);            // backwards: nothing
    struct Row {
        i32 y, from, to;
    } rows[] = {{69, 0, 0},   {70, 100, 300}, {79, 100, 300}, {80, 90, 230}, {214, 90, 230},
                {215, 0, 20}, {229, 0, 20},   {230, 0, 0},    {239, 0, 320}, {3, 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.y);
        EXPECT_EQ(cover.from[row.y], row.from);
        EXPECT_EQ(cover.to[row.y], row.to);
    }
}

}  // namespace
