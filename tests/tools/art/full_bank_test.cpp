// The whole bank made from the art collection, as `make run` builds it, checked by the
// content verifier. Needs the collection's Debian package; skipped without it. The pictures are
// made in two tests, the battle figures and the rest, and the verifier reads the bank the build
// made the same way, so that each test stays short.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tools/art/game_art.h"
#include "tools/art/import.h"
#include "tools/art/recipe.h"
#include "pieces.h"
#include "tools/lib/verify.h"
#include "tools/lib/verify_graphics.h"
#include "tools/lib/verify_map_pictures.h"
#include "world/creature_info.h"

namespace {

// An artifact lies on the map and in its dialogs over whatever is behind it: one made from the
// collection, a free-standing item (items/) or a framed icon's item cut off its frame, is
// see-through at the corners of the box its pixels fill (a square under it would fill them).
void ExpectArtifactsSeeThrough(const std::vector<art::ExtraSprite>& extras, const std::vector<art::RecipeLine>& part,
                               const tools::SpriteBankWriter& bank) {
    std::vector<int> artifacts;
    for (const art::ExtraSprite& e : extras)
        if (e.kind == "artifact") artifacts.push_back(e.index);
    for (const art::RecipeLine& line : part) {
        if (line.kind != art::RecipeLine::kCollection) continue;
        for (int i = line.first; i <= line.last; ++i) {
            if (std::find(artifacts.begin(), artifacts.end(), i) == artifacts.end()) continue;
            const tools::SpriteImage& s = bank.Get(i);
            int left = s.width, top = s.height, right = -1, bottom = -1;
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width; ++x)
                    if (s.IsOpaque(x, y)) {
                        left = std::min(left, x), right = std::max(right, x);
                        top = std::min(top, y), bottom = std::max(bottom, y);
                    }
            ASSERT_GE(right, 0) << "sprite " << i << " is empty";
            // A corner is filled when the 3 x 3 pixels in it are: the thin tip of a blade or a
            // staff laid across the box may reach a corner pixel, a square fills the block.
            auto filled = [&](int cx, int cy, int sx, int sy) {
                for (int dy = 0; dy < 3; ++dy)
                    for (int dx = 0; dx < 3; ++dx) {
                        const int x = cx + sx * dx, y = cy + sy * dy;
                        if (x < left || x > right || y < top || y > bottom || !s.IsOpaque(x, y)) return false;
                    }
                return true;
            };
            EXPECT_FALSE(filled(left, top, 1, 1) || filled(right, top, -1, 1) || filled(left, bottom, 1, -1) ||
                         filled(right, bottom, -1, -1))
                << "sprite " << i << " (" << line.Where() << ") stands on an opaque square";
            // A square left ragged where a cut-out kept some of its ground runs along every side
            // of the box; an item lies against each side in a few places.
            int topRow = 0, bottomRow = 0, leftColumn = 0, rightColumn = 0;
            for (int x = left; x <= right; ++x) topRow += s.IsOpaque(x, top), bottomRow += s.IsOpaque(x, bottom);
            for (int y = top; y <= bottom; ++y) leftColumn += s.IsOpaque(left, y), rightColumn += s.IsOpaque(right, y);
            const int w = right - left + 1, h = bottom - top + 1;
            EXPECT_FALSE(3 * topRow > w && 3 * bottomRow > w && 3 * leftColumn > h && 3 * rightColumn > h)
                << "sprite " << i << " (" << line.Where() << ") stands on what is left of a square: of its sides "
                << topRow << " and " << bottomRow << " of " << w << ", " << leftColumn << " and " << rightColumn
                << " of " << h << " pixels are opaque";
        }
    }
}

// A framed icon's item cut off its frame is the item whole and nothing of its ground: the cut
// does not run through the item's dark shadows, so its largest piece holds at least three
// quarters of it (a pair the two largest), and no speck of the ground's grain or glow (a piece
// of three pixels or fewer) lies beside it.
void ExpectCutoutsWhole(const std::vector<art::ExtraSprite>& extras, const std::vector<art::RecipeLine>& part,
                        const tools::SpriteBankWriter& bank) {
    for (const art::RecipeLine& line : part) {
        if (line.via.rfind("cutout", 0) != 0) continue;
        for (int i = line.first; i <= line.last; ++i) {
            const tools::SpriteImage& s = bank.Get(i);
            std::vector<int> sizes = art_test::PieceSizes(s);
            ASSERT_FALSE(sizes.empty()) << "sprite " << i << " is empty";
            std::sort(sizes.rbegin(), sizes.rend());
            bool pair = false;
            for (const art::ExtraSprite& e : extras)
                if (e.index == i) pair = e.description.find("pair of") != std::string::npos;
            int all = 0;
            for (int n : sizes) all += n;
            const int whole = sizes[0] + (pair && sizes.size() > 1 ? sizes[1] : 0);
            EXPECT_GE(4 * whole, 3 * all)
                << "sprite " << i << " (" << line.Where() << ") is cut in pieces: the largest "
                << (pair ? "two hold " : "holds ") << whole << " of its " << all << " pixels";
            EXPECT_GT(sizes.back(), 3) << "sprite " << i << " (" << line.Where() << ") has specks of " << sizes.back()
                                       << " pixels beside its item";
        }
    }
}

class FullBank : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code ec;
        if (!std::filesystem::is_directory(art::kDefaultArtCollection, ec))
            GTEST_SKIP() << "the art collection is not installed (" << art::kDefaultArtCollection
                         << "; package wesnoth-1.16-data)";
    }
};

// The recipe in three parts, each made and checked by a test of its own. The battle figures:
// every creature's standing, striking, hit, corpse and selection pictures, both facings (the
// recipe's pictures made from others of the bank are all among them); the adventure map's
// pictures; the rest (icons, portraits, the screens' pictures).
enum class Part { Figures, Map, Rest };

Part PartOf(const art::RecipeLine& line) {
    if (line.first >= 785 && line.last < 1235) return Part::Figures;
    const std::string map = "map.txt";
    const std::string file = line.file.size() >= map.size() ? line.file.substr(line.file.size() - map.size()) : "";
    return file == map ? Part::Map : Part::Rest;
}

// The drawn bank with the recipe's lines of one part (every thirds-th of them from the third-th
// on) made from
// the collection over it, every source named existing and making a picture, and each picture
// coded, of the kind and (where the recipe does not resize it) of the size of the drawn one.
void ExpectPartMadeAndLaidOut(Part which, std::vector<art::ExtraSprite>* extras, std::vector<art::RecipeLine>* part,
                              tools::SpriteBankWriter* bank, int third = 0, int thirds = 1) {
    const std::string content = std::string(TW_SOURCE_DIR) + "/content";
    std::string error;
    ASSERT_TRUE(art::ReadExtraSprites(content + "/art/extra_sprites.tsv", extras, &error)) << error;
    tools::SpriteBankWriter drawn;
    ASSERT_TRUE(art::BuildGameSprites(*extras, &drawn, &error)) << error;
    std::vector<art::RecipeLine> recipe;
    ASSERT_TRUE(art::ReadRecipes(content + "/art/recipe", &recipe, &error)) << error;
    ASSERT_TRUE(art::CheckRecipes(recipe, drawn, &error)) << error;
    int n = 0;
    for (const art::RecipeLine& line : recipe)
        if (PartOf(line) == which && n++ % thirds == third) part->push_back(line);
    ASSERT_FALSE(part->empty());

    *bank = drawn;
    art::ImportReport report;
    art::ImportPictures(*part, art::kDefaultArtCollection, bank, &report);
    // Every source the recipe names exists and makes a picture.
    for (const std::string& w : report.warnings) ADD_FAILURE() << w;
    int asked = 0;
    for (const art::RecipeLine& line : *part)
        if (line.kind != art::RecipeLine::kDrawn) asked += line.last - line.first + 1;
    EXPECT_EQ(report.imported, asked);
    ASSERT_EQ(bank->Count(), drawn.Count());

    // Coding and kind are what the screens draw them with; sizes change only where the recipe
    // says so.
    for (const art::RecipeLine& line : *part) {
        for (int i = line.first; i <= line.last; ++i) {
            const tools::SpriteImage &a = bank->Get(i), &d = drawn.Get(i);
            EXPECT_EQ(a.runLength, d.runLength) << "sprite " << i << " (" << line.Where() << ")";
            EXPECT_EQ(a.kind, d.kind) << "sprite " << i;
            const bool resized = line.hasSize || line.trimTop || line.kind == art::RecipeLine::kBank;
            if (!resized) {
                EXPECT_EQ(a.width, d.width) << "sprite " << i;
                EXPECT_EQ(a.height, d.height) << "sprite " << i;
                EXPECT_EQ(a.anchorX, d.anchorX) << "sprite " << i;
                EXPECT_EQ(a.anchorY, d.anchorY) << "sprite " << i;
            }
        }
    }
}

// A part other than the figures, made and laid out, with its artifacts.
void ExpectPartWithArtifacts(Part which, int third, int thirds) {
    std::vector<art::ExtraSprite> extras;
    std::vector<art::RecipeLine> part;
    tools::SpriteBankWriter bank;
    ExpectPartMadeAndLaidOut(which, &extras, &part, &bank, third, thirds);
    if (::testing::Test::HasFatalFailure()) return;
    ExpectArtifactsSeeThrough(extras, part, bank);
    ExpectCutoutsWhole(extras, part, bank);
}

TEST_F(FullBank, BattleFiguresFromTheCollectionStandOnTheirCells) {
    std::vector<art::ExtraSprite> extras;
    std::vector<art::RecipeLine> part;
    tools::SpriteBankWriter bank;
    ExpectPartMadeAndLaidOut(Part::Figures, &extras, &part, &bank);
    if (HasFatalFailure()) return;
    // Battle figures stand on their cells: the lowest pixel of a creature's standing, striking
    // and hit pictures (their outline) 14 pixels below the cell origin, 11 for flyers, which
    // hover (see-through ghostly tails may end a little higher); the figures 44 wide and no
    // taller than the 56 rows the screens leave them.
    for (int t = 0; t < kCreatureTypeCount; ++t) {
        int lowest = -1000;
        for (int i : {785 + t, 830 + t, 875 + t}) {
            const tools::SpriteImage& s = bank.Get(i);
            EXPECT_EQ(s.width, 44) << "sprite " << i;
            EXPECT_GE(s.anchorY, -38) << "sprite " << i;
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width; ++x)
                    if (s.IsOpaque(x, y)) lowest = std::max(lowest, s.anchorY + y);
        }
        for (int i : {785 + t, 830 + t, 875 + t})
            EXPECT_EQ(art::FigureTooLarge(bank.Get(i), kCreatureInfo[t].size == 2), "") << "sprite " << i;
        const int ground = kCreatureInfo[t].flies ? 11 : 14;
        EXPECT_LE(lowest, ground) << "creature " << t;
        EXPECT_GE(lowest, ground - 2) << "creature " << t;
    }
}

// The map's pictures, the most work, a third of its lines in each.
class FullBankMap : public FullBank, public ::testing::WithParamInterface<int> {};

TEST_P(FullBankMap, TheMapsCollectionPicturesKeepTheLayout) { ExpectPartWithArtifacts(Part::Map, GetParam(), 3); }

INSTANTIATE_TEST_SUITE_P(Thirds, FullBankMap, ::testing::Range(0, 3));

TEST_F(FullBank, TheScreensCollectionPicturesKeepTheLayout) { ExpectPartWithArtifacts(Part::Rest, 0, 1); }

// A tar pit lies on the ground of its cell as a pool of tar, not as a dark diamond filling the
// cell: the ground shows all round it (the two outermost pixels at both ends of each row of
// the cell's diamond stay see-through), it covers at least a third of the diamond, and its
// surface catches the light (a few pixels far lighter than most of it: shine, bubbles).
TEST_F(FullBank, TheTarPitIsAPoolOnTheGroundOfItsCell) {
    const std::string content = std::string(TW_SOURCE_DIR) + "/content";
    std::string error;
    std::vector<art::ExtraSprite> extras;
    ASSERT_TRUE(art::ReadExtraSprites(content + "/art/extra_sprites.tsv", &extras, &error)) << error;
    tools::SpriteBankWriter bank;
    ASSERT_TRUE(art::BuildGameSprites(extras, &bank, &error)) << error;
    std::vector<art::RecipeLine> recipe, pits;
    ASSERT_TRUE(art::ReadRecipes(content + "/art/recipe", &recipe, &error)) << error;
    std::vector<int> indexes;
    for (const art::ExtraSprite& e : extras)
        if (e.kind == "scenery" && e.description.find("tar pool") != std::string::npos) indexes.push_back(e.index);
    ASSERT_FALSE(indexes.empty());
    for (const art::RecipeLine& line : recipe)
        for (int i : indexes)
            if (line.first <= i && i <= line.last) pits.push_back(line);
    art::ImportReport report;
    art::ImportPictures(pits, art::kDefaultArtCollection, &bank, &report);
    for (const std::string& w : report.warnings) ADD_FAILURE() << w;
    for (int i : indexes) {
        const tools::SpriteImage& s = bank.Get(i);
        ASSERT_EQ(s.width, 40) << "sprite " << i;
        ASSERT_EQ(s.height, 20) << "sprite " << i;
        int diamond = 0, covered = 0, atTheEdge = 0;
        std::vector<int> light;
        for (int y = 0; y < 20; ++y) {
            const int from = y < 10 ? 19 - 2 * y : 1 + 2 * (y - 10), to = 39 - from;
            for (int x = from; x <= to; ++x) {
                ++diamond;
                if (!s.IsOpaque(x, y)) continue;
                ++covered;
                atTheEdge += x <= from + 1 || x >= to - 1;
                const art::Rgb c = art::From565(s.At(x, y));
                light.push_back(std::max({c.r, c.g, c.b}));
            }
        }
        EXPECT_EQ(atTheEdge, 0) << "sprite " << i << " reaches the edge of its cell's diamond";
        EXPECT_GE(3 * covered, diamond) << "sprite " << i << " covers " << covered << " of " << diamond << " pixels";
        if (light.empty()) continue;
        std::sort(light.begin(), light.end());
        const int most = light[light.size() / 2];
        const long lit = std::count_if(light.begin(), light.end(), [&](int v) { return v >= most + 40; });
        EXPECT_GE(lit, 3) << "sprite " << i << " is flat: " << lit << " pixels catch the light";
    }
}

// The bank the build made, the drawn pictures with all of the recipe's made from the collection
// by the same code as above (twtool build-data), through the content verifier.
TEST_F(FullBank, CollectionPicturesOfTheBuiltGamePassTheVerifier) {
    const std::string game = std::string(TW_GAME_DIR) + "/";
    std::error_code ec;
    ASSERT_TRUE(std::filesystem::exists(game + "art-copyright.txt", ec))
        << "the game's data in " << game << " was built without the art collection";
    const std::string content = std::string(TW_SOURCE_DIR) + "/content";
    std::string error;
    tools::RequiredList required;
    ASSERT_TRUE(tools::LoadContentRequirements(content, &required, &error)) << error;
    tools::VerifyReport verify;
    tools::VerifySpriteFile(game, required, &verify);
    // The castles and constructions of this bank on their footprints, with the built avatars.
    tools::VerifyMapPictures(game, required, &verify);
    for (const std::string& f : verify.Failures()) ADD_FAILURE() << f;
}

}  // namespace
