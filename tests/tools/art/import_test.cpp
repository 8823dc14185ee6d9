#include "tools/art/import.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "support/engine/temp_folder.h"
#include "pieces.h"
#include "tools/art/game_art.h"

namespace {

using art::RgbaImage;
using tools::SpriteImage;

RgbaImage Clear(int w, int h) {
    RgbaImage img;
    img.w = w;
    img.h = h;
    img.px.assign(size_t(w) * h * 4, 0);
    return img;
}

void Fill(RgbaImage* img, int x, int y, int w, int h, art::Rgb c, int a = 255) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            u8* p = img->At(i, j);
            p[0] = u8(c.r);
            p[1] = u8(c.g);
            p[2] = u8(c.b);
            p[3] = u8(a);
        }
}

SpriteImage Drawn(int w, int h, bool rle, int ax, int ay, int kind, u16 colour) {
    SpriteImage s(w, h, rle);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.Set(x, y, colour);
    s.anchorX = ax;
    s.anchorY = ay;
    s.kind = kind;
    return s;
}

struct Bounds {
    int x, y, w, h;
    bool operator==(const Bounds& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};
std::ostream& operator<<(std::ostream& os, const Bounds& b) {
    return os << "(" << b.x << ", " << b.y << ", " << b.w << " x " << b.h << ")";
}

Bounds OpaqueOf(const SpriteImage& s) {
    Bounds b{0, 0, 0, 0};
    art::CanvasFromSprite(s).Bounds(&b.x, &b.y, &b.w, &b.h);
    return b;
}

art::Rgb Colour(const SpriteImage& s, int x, int y) { return art::From565(s.At(x, y)); }

const art::Rgb kRed = art::RGB(220, 30, 30), kGreen = art::RGB(30, 200, 40);
constexpr u16 kDrawnBlue = 0x001F;

// A small collection written by the test and a bank of drawn pictures:
// 0 a 20 x 30 run-length figure (anchor -10, -15: its bottom row is the ground line 14 below
// the origin; kind 1), 1 a 10 x 10 plain tile, 2 a 20 x 30 run-length picture, 3 a run-length
// picture without any opaque pixel, 4 and 5 6 x 6 run-length pictures.
class Import : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // block.png: a 10 x 20 block at (15, 30) of a 40 x 60 frame, red on the left half
        // and green on the right.
        RgbaImage block = Clear(40, 60);
        Fill(&block, 15, 30, 5, 20, kRed);
        Fill(&block, 20, 30, 5, 20, kGreen);
        ASSERT_TRUE(art::SavePng(Path("block.png"), block, &error)) << error;
        // tc.png: team-colour magenta in three shades, and a red that is not team colour.
        RgbaImage tc = Clear(4, 1);
        Fill(&tc, 0, 0, 1, 1, art::RGB(236, 0, 140));
        Fill(&tc, 1, 0, 1, 1, art::RGB(105, 0, 57));
        Fill(&tc, 2, 0, 1, 1, art::RGB(244, 154, 193));
        Fill(&tc, 3, 0, 1, 1, art::RGB(200, 30, 30));
        ASSERT_TRUE(art::SavePng(Path("tc.png"), tc, &error)) << error;
        ASSERT_TRUE(art::SavePng(Path("clear.png"), Clear(8, 8), &error)) << error;
        ASSERT_TRUE(collection_.Write("broken.png", "\x89PNG\r\n\x1a\n but then nothing"));

        bank_.Set(0, Drawn(20, 30, true, -10, -15, 1, kDrawnBlue));
        bank_.Set(1, Drawn(10, 10, false, 0, 0, 0, kDrawnBlue));
        bank_.Set(2, Drawn(20, 30, true, 0, 0, 0, kDrawnBlue));
        bank_.Set(3, SpriteImage(20, 30, true));
        bank_.Set(4, Drawn(6, 6, true, 0, 0, 0, kDrawnBlue));
        bank_.Set(5, Drawn(6, 6, true, 0, 0, 0, kDrawnBlue));
    }

    std::string Path(const std::string& name) const { return collection_.NativePath(name); }
    std::string Folder() const { return collection_.NativePath("."); }

    // Applies recipe text; the report comes back.
    art::ImportReport Apply(const std::string& recipe) {
        std::vector<art::RecipeLine> lines;
        std::string error;
        EXPECT_TRUE(art::ParseRecipes({{"test.txt", recipe}}, &lines, &error)) << error;
        EXPECT_TRUE(art::CheckRecipes(lines, bank_, &error)) << error;
        art::ImportReport report;
        art::ImportPictures(lines, Folder(), &bank_, &report);
        return report;
    }

    TempFolder collection_;
    tools::SpriteBankWriter bank_;
};

TEST_F(Import, PlacesThePictureInItsBoxKeepingTheSpriteLayout) {
    struct Case {
        const char* options;
        int w, h, ax, ay;
        Bounds opaque;
    } cases[] = {
        // The opaque 10 x 20 block fills the 20 x 30 sprite's height, centred across.
        {"", 20, 30, -10, -15, {2, 0, 15, 30}},
        {"box=0,0,20,10 align=top", 20, 30, -10, -15, {7, 0, 5, 10}},
        {"box=4,10,12,20 align=bottom", 20, 30, -10, -15, {5, 10, 10, 20}},
        {"scale=1 align=bottom", 20, 30, -10, -15, {5, 10, 10, 20}},
        {"scale=1 align=top dx=3 dy=2", 20, 30, -10, -15, {8, 2, 10, 20}},
        {"scale=0.5", 20, 30, -10, -15, {7, 10, 5, 10}},
        // fit=width overflows the height, which the box cuts.
        {"fit=width", 20, 30, -10, -15, {0, 0, 20, 30}},
        {"fit=height box=0,0,20,10", 20, 30, -10, -15, {7, 0, 5, 10}},
        // A crop takes source pixels as they are: the red half only.
        {"crop=15,30,5,20 scale=1", 20, 30, -10, -15, {7, 5, 5, 20}},
        {"crop=10,25,20,30 scale=1 align=bottom", 20, 30, -10, -15, {5, 5, 10, 20}},
        {"size=30,40 anchor=-15,-35 scale=1 align=bottom", 30, 40, -15, -35, {10, 20, 10, 20}},
        // Trimming the empty rows above keeps one and moves the anchor down by the rest.
        {"scale=1 align=bottom trim=top", 20, 21, -10, -6, {5, 1, 10, 20}},
    };
    for (const Case& c : cases) {
        SetUp();
        const art::ImportReport report = Apply(std::string("0 block.png ") + c.options);
        EXPECT_EQ(report.imported, 1) << c.options;
        EXPECT_TRUE(report.warnings.empty()) << c.options;
        const SpriteImage& s = bank_.Get(0);
        EXPECT_EQ(std::vector<int>({s.width, s.height, s.anchorX, s.anchorY}), std::vector<int>({c.w, c.h, c.ax, c.ay}))
            << c.options;
        EXPECT_TRUE(s.runLength) << c.options;
        EXPECT_EQ(s.kind, 1) << c.options;
        EXPECT_EQ(OpaqueOf(s), c.opaque) << c.options;
    }
}

TEST_F(Import, MirrorTintAndOutlineChangeColoursWhereTheySay) {
    Apply(
        "0 block.png scale=1 align=bottom\n2 block.png scale=1 align=bottom mirror outline=#000000\n"
        "1 tc.png fit=width tint=player:2\n");
    const SpriteImage &plain = bank_.Get(0), &mirrored = bank_.Get(2);
    EXPECT_NEAR(Colour(plain, 5, 20).r, kRed.r, 8);
    EXPECT_NEAR(Colour(plain, 14, 20).g, kGreen.g, 8);
    EXPECT_NEAR(Colour(mirrored, 5, 20).g, kGreen.g, 8);
    EXPECT_NEAR(Colour(mirrored, 14, 20).r, kRed.r, 8);
    // The outline rings the block on the three free sides (the block stands on the bottom).
    EXPECT_EQ(OpaqueOf(mirrored), (Bounds{4, 9, 12, 21}));
    EXPECT_EQ(mirrored.At(4, 20), 0);
    EXPECT_EQ(mirrored.At(10, 9), 0);

    // The 4 x 1 strip is widened to 10 pixels: magenta shades turn to the player colour
    // (blue), keeping their light and dark; the red stays red.
    const SpriteImage& tinted = bank_.Get(1);
    const art::Rgb mid = Colour(tinted, 1, 5), dark = Colour(tinted, 3, 5), pale = Colour(tinted, 6, 5),
                   red = Colour(tinted, 9, 5);
    const art::Rgb blue = art::PlayerColour(2);
    EXPECT_NEAR(mid.r, blue.r, 10);
    EXPECT_NEAR(mid.g, blue.g, 10);
    EXPECT_NEAR(mid.b, blue.b, 10);
    EXPECT_LT(dark.b, mid.b);
    EXPECT_GT(pale.r + pale.g, mid.r + mid.g);
    EXPECT_GT(pale.b, pale.r);
    EXPECT_GT(red.r, 180);
    EXPECT_LT(red.b, 50);
    // The rows outside the strip are transparent, which a plain sprite paints black.
    EXPECT_EQ(tinted.At(5, 0), 0);

    // Mixes apply in their order: half way to white, then half way from there to black.
    SetUp();
    Apply(
        "0 block.png scale=1 tint=#ffffff,0.5\n2 block.png scale=1 tint=#ffffff,0.5 tint=#000000,0.5\n"
        "1 tc.png fit=width tint=team:#00ff00\n");
    const art::Rgb mixed = Colour(bank_.Get(0), 5, 15), twice = Colour(bank_.Get(2), 5, 15);
    EXPECT_NEAR(mixed.r, (kRed.r + 255) / 2, 8);
    EXPECT_NEAR(mixed.g, (kRed.g + 255) / 2, 8);
    EXPECT_NEAR(twice.r, (kRed.r + 255) / 4, 8);
    EXPECT_NEAR(twice.g, (kRed.g + 255) / 4, 8);
    // A team colour of our choosing instead of a player's.
    const art::Rgb team = Colour(bank_.Get(1), 1, 5);
    EXPECT_LT(team.r, 30);
    EXPECT_GT(team.g, 230);
    EXPECT_GT(Colour(bank_.Get(1), 9, 5).r, 180);  // the plain red stays
}

TEST_F(Import, NoShadowDropsTheCollectionsShadowBeforeTheFit) {
    // A figure over its see-through dark shadow: without the shadow the figure alone is fitted.
    RgbaImage img = Clear(30, 30);
    Fill(&img, 10, 5, 10, 15, kRed);
    Fill(&img, 4, 20, 22, 6, art::RGB(22, 0, 52), 153);
    std::string error;
    ASSERT_TRUE(art::SavePng(Path("shadowed.png"), img, &error)) << error;
    Apply("0 shadowed.png scale=1 align=bottom\n2 shadowed.png scale=1 align=bottom noshadow\n");
    EXPECT_EQ(OpaqueOf(bank_.Get(0)), (Bounds{0, 9, 20, 21}));  // 22 wide with the shadow, cut by the box
    EXPECT_EQ(OpaqueOf(bank_.Get(2)), (Bounds{5, 15, 10, 15}));
    EXPECT_NEAR(Colour(bank_.Get(2), 5, 29).r, kRed.r, 8);
}

TEST_F(Import, IconsShowTheUpperPartOfTallFigures) {
    // A tall 10 x 40 figure: red head and body over green legs. The icon keeps its upper part
    // (as tall as the figure is wide, at least 62 % of it), fitted into a 10 x 10 sprite.
    RgbaImage tall = Clear(10, 40);
    Fill(&tall, 0, 0, 10, 24, kRed);
    Fill(&tall, 0, 24, 10, 16, kGreen);
    std::string error;
    ASSERT_TRUE(art::SavePng(Path("tall.png"), tall, &error)) << error;
    Apply("2 tall.png via=icon size=10,10\n");
    const SpriteImage& icon = bank_.Get(2);
    EXPECT_EQ(icon.width, 10);
    EXPECT_EQ(icon.height, 10);
    const Bounds b = OpaqueOf(icon);
    EXPECT_EQ(b, (Bounds{3, 0, 4, 10}));  // 10 x 24 of the figure, scaled to 4 x 10, on the bottom
    for (int y = 0; y < 10; ++y) EXPECT_GT(Colour(icon, 5, y).r, 150) << y;  // no legs
}

TEST_F(Import, EachPictureThatCannotBeMadeKeepsItsDrawingWithOneWarning) {
    const SpriteImage before0 = bank_.Get(0), before1 = bank_.Get(1), before2 = bank_.Get(2);
    const art::ImportReport report = Apply(
        "0 units/missing.png\n"
        "1 broken.png\n"
        "2 clear.png\n"
        "4 bank:3 via=selection\n"                   // nothing to ring: the importer refuses
        "3 block.png crop=0,0,5,5\n"                 // the crop holds only transparent pixels
        "5 block.png crop=0,0,4000,300 scale=2\n");  // far too large to scale
    EXPECT_EQ(report.imported, 0);
    ASSERT_EQ(report.warnings.size(), 6u);
    const char* where[] = {"test.txt:1: sprite 0", "test.txt:2: sprite 1", "test.txt:3: sprite 2",
                           "test.txt:4: sprite 4", "test.txt:5: sprite 3", "test.txt:6: sprite 5"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(report.warnings[size_t(i)].rfind(where[i], 0), 0u) << report.warnings[size_t(i)];
    EXPECT_NE(report.warnings[0].find("missing.png"), std::string::npos);
    EXPECT_EQ(bank_.Get(0).pixels, before0.pixels);
    EXPECT_EQ(bank_.Get(1).pixels, before1.pixels);
    EXPECT_EQ(bank_.Get(2).pixels, before2.pixels);
    EXPECT_EQ(bank_.Get(0).anchorY, -15);
}

TEST_F(Import, BankSourcesLineUpWithTheSpriteTheyComeFrom) {
    const art::ImportReport report = Apply(
        "0 block.png scale=1 align=bottom trim=top\n"
        "2 bank:0 via=selection\n"
        "3 bank:0 mirror\n"
        "4 bank:0 via=corpse\n");
    EXPECT_EQ(report.imported, 4);
    EXPECT_TRUE(report.warnings.empty());
    const SpriteImage &figure = bank_.Get(0), &ring = bank_.Get(2), &mirrored = bank_.Get(3);
    for (const SpriteImage* s : {&ring, &mirrored}) {
        EXPECT_EQ(std::vector<int>({s->width, s->height, s->anchorX, s->anchorY}),
                  std::vector<int>({figure.width, figure.height, figure.anchorX, figure.anchorY}));
        EXPECT_TRUE(s->runLength);
        EXPECT_EQ(s->kind, 0);  // the kind of the index, not of the source
    }
    // The ring surrounds the figure without covering it.
    EXPECT_EQ(OpaqueOf(ring), (Bounds{3, 0, 14, 21}));
    for (int y = 0; y < figure.height; ++y)
        for (int x = 0; x < figure.width; ++x)
            if (figure.IsOpaque(x, y)) {
                EXPECT_FALSE(ring.IsOpaque(x, y)) << x << ", " << y;
            }
    // Mirroring a bank picture copies it pixel for pixel.
    for (int y = 0; y < figure.height; ++y)
        for (int x = 0; x < figure.width; ++x) {
            ASSERT_EQ(mirrored.IsOpaque(figure.width - 1 - x, y), figure.IsOpaque(x, y));
            if (figure.IsOpaque(x, y)) {
                ASSERT_EQ(mirrored.At(figure.width - 1 - x, y), figure.At(x, y));
            }
        }
    // The corpse lies on the figure's ground line (14 below the anchor origin, here the
    // bottom row): low and wide where the figure stood tall.
    const Bounds corpse = OpaqueOf(bank_.Get(4));
    EXPECT_EQ(corpse.y + corpse.h - 1, 14 - figure.anchorY);
    EXPECT_LT(corpse.h, 10);
    EXPECT_GT(corpse.w, 10);
}

TEST_F(Import, FramedItemsSitOnTheEmptyIconFrame) {
    // A 20 x 20 dark frame, grey inside; the red and green block goes into its middle, the
    // whole square fitted into the 10 x 10 sprite 2 is given.
    RgbaImage frame = Clear(20, 20);
    Fill(&frame, 0, 0, 20, 20, art::RGB(10, 10, 10));
    Fill(&frame, 2, 2, 16, 16, art::RGB(90, 90, 90));
    std::filesystem::create_directories(Path("attacks"));
    std::string error;
    ASSERT_TRUE(art::SavePng(Path("attacks/blank-attack.png"), frame, &error)) << error;
    const art::ImportReport report = Apply("2 block.png via=framed size=10,10\n");
    ASSERT_TRUE(report.warnings.empty()) << report.warnings[0];
    const SpriteImage& s = bank_.Get(2);
    EXPECT_EQ(OpaqueOf(s), (Bounds{0, 0, 10, 10}));
    EXPECT_LT(Colour(s, 0, 0).r, 30);        // the frame's dark edge
    EXPECT_GT(Colour(s, 4, 5).r, 120);       // the block's red half in the middle
    EXPECT_GT(Colour(s, 5, 5).g, 100);       // and its green half
    EXPECT_NEAR(Colour(s, 1, 5).r, 90, 20);  // the frame's inside beside it

    // Without the frame in the collection the index keeps its drawing.
    std::filesystem::remove(Path("attacks/blank-attack.png"));
    SetUp();
    EXPECT_EQ(Apply("2 block.png via=framed\n").warnings.size(), 1u);
    EXPECT_EQ(bank_.Get(2).At(0, 0), kDrawnBlue);
}

TEST_F(Import, CutoutsKeepTheWholeItemAndNothingOfItsGround) {
    // A 60 x 60 framed icon (a light line between dark ones in its outer 5 pixels, black ground
    // inside) with an item on it, cut out into a 28 x 26 sprite: one piece, and no colourless
    // pixel, which only the ground's glow and grain have here.
    const art::Rgb kBrown = art::RGB(150, 100, 50), kShadow = art::RGB(26, 14, 4), kOrange = art::RGB(240, 120, 20);
    struct Case {
        const char* what;
        const char* via;
        std::function<void(RgbaImage*)> draw;
    } cases[] = {
        // The item's shadow across its middle is nearly as dark as the ground and reaches it at
        // both sides: the cut must not run through it.
        {"a purse with a dark neck", "cutout",
         [&](RgbaImage* icon) {
             Fill(icon, 16, 12, 28, 14, kBrown);
             Fill(icon, 16, 26, 28, 5, kShadow);
             Fill(icon, 16, 31, 28, 18, kBrown);
         }},
        // Grey specks of the ground's grain around the item go with the ground.
        {"a box among specks", "cutout",
         [&](RgbaImage* icon) {
             Fill(icon, 20, 14, 20, 30, kBrown);
             for (int k = 0; k < 4; ++k) Fill(icon, 8 + 12 * k, 48, 2, 2, art::RGB(70, 70, 70));
             Fill(icon, 46, 10, 2, 2, art::RGB(70, 70, 70));
         }},
        // A glowing gem: the grey light it casts fades from it into the ground, and goes too.
        {"a gem in its glow", "cutoutglow",
         [&](RgbaImage* icon) {
             for (int y = 5; y < 55; ++y)
                 for (int x = 5; x < 55; ++x) {
                     const double r = std::hypot(x + 0.5 - 30, y + 0.5 - 30);
                     const int grey = r < 22 ? int(90 * (22 - r) / 22) : 0;
                     Fill(icon, x, y, 1, 1, r < 8 ? kOrange : art::RGB(grey, grey, grey));
                 }
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        RgbaImage icon = Clear(60, 60);
        Fill(&icon, 0, 0, 60, 60, art::RGB(30, 30, 30));
        Fill(&icon, 2, 2, 56, 56, art::RGB(160, 160, 160));
        Fill(&icon, 3, 3, 54, 54, art::RGB(30, 30, 30));
        Fill(&icon, 5, 5, 50, 50, art::RGB(0, 0, 0));
        c.draw(&icon);
        std::string error;
        ASSERT_TRUE(art::SavePng(Path("icon.png"), icon, &error)) << error;
        const art::ImportReport report = Apply(std::string("2 icon.png via=") + c.via + " size=28,26\n");
        ASSERT_TRUE(report.warnings.empty()) << c.what << ": " << report.warnings[0];
        const SpriteImage& s = bank_.Get(2);
        EXPECT_EQ(art_test::PieceSizes(s).size(), 1u) << c.what;
        int grey = 0;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                const art::Rgb p = Colour(s, x, y);
                if (s.IsOpaque(x, y) && std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) < 12) ++grey;
            }
        EXPECT_EQ(grey, 0) << c.what;
        // The item fills the sprite's height (all of these are taller than wide once cut).
        EXPECT_EQ(OpaqueOf(s).h, 26) << c.what;
    }
}

TEST_F(Import, OverDrawnPastesOntoOurPicture) {
    Apply("2 block.png scale=1 over=drawn\n");
    const SpriteImage& s = bank_.Get(2);
    EXPECT_EQ(OpaqueOf(s), (Bounds{0, 0, 20, 30}));
    EXPECT_EQ(s.At(0, 0), kDrawnBlue);
    EXPECT_NEAR(Colour(s, 6, 10).r, kRed.r, 8);
}

TEST_F(Import, RecipesMustNameSpritesOfTheBank) {
    struct Case {
        const char* recipe;
        const char* says;
    } cases[] = {
        {"\n5-6 block.png\n", "test.txt:2: index 6 is not a sprite of the bank"},
        {"6 bank:1\n", "test.txt:1: index 6"},
        {"0-1 bank:5\n", "test.txt:1: bank:5 is not a sprite"},
    };
    for (const Case& c : cases) {
        std::vector<art::RecipeLine> lines;
        std::string error;
        ASSERT_TRUE(art::ParseRecipes({{"test.txt", c.recipe}}, &lines, &error)) << error;
        EXPECT_FALSE(art::CheckRecipes(lines, bank_, &error)) << c.recipe;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(ArtCollection, FolderComesFromTheEnvironmentWhenItExists) {
    TempFolder folder;
    const char* old = std::getenv("TARNWICK_ART_COLLECTION");
    const std::string saved = old ? old : "";
    ::setenv("TARNWICK_ART_COLLECTION", "none", 1);
    EXPECT_EQ(art::ArtCollectionFolder(), "");
    ::setenv("TARNWICK_ART_COLLECTION", folder.NativePath("absent").c_str(), 1);
    EXPECT_EQ(art::ArtCollectionFolder(), "");
    ::setenv("TARNWICK_ART_COLLECTION", (folder.NativePath("") + "/").c_str(), 1);
    EXPECT_EQ(art::ArtCollectionFolder() + "/", folder.NativePath(""));
    if (old)
        ::setenv("TARNWICK_ART_COLLECTION", saved.c_str(), 1);
    else
        ::unsetenv("TARNWICK_ART_COLLECTION");
}

}  // namespace
