// Crowded battles read with either picture bank: in every block of neighbouring stacks the
// battle can form, a striking stack beside its target and a two-cell stack beside a one-cell
// one included, each figure keeps at least half of itself in sight, and each count and rising damage text sits over its
// own stack; the hint line keeps off the turn strip and the aimed stack; the reachable cells read darker than the
// others on every battlefield ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "combat_screen_scene.h"
#include "engine/gfx/font_set.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/file_stream.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/settings.h"
#include "support/combat/battle_harness.h"
#include "support/engine/temp_folder.h"
#include "tools/art/game_art.h"
#include "tools/art/import.h"
#include "tools/art/recipe.h"
#include "world/creature_info.h"

namespace {

constexpr u16 kBoxEdge = 0xD583;

enum class Bank { Drawn, Collection };

String Wide(const std::string& s) {
    std::u16string w(s.begin(), s.end());
    return String(w.c_str());
}

bool LoadBankFile(const std::string& path) {
    FileStream* file = FileStream::OpenRead(Wide(path));
    if (!file) return false;
    TheSpriteStore.FreeBank(0);
    const bool ok = TheSpriteStore.LoadBank(0, *file);
    delete file;
    return ok;
}

std::string GameBankPath() { return std::string(TW_GAME_DIR) + "/game.gfx"; }

// The bank file of the pictures our art code draws (the game's own where the art collection is
// not installed), or of those with the collection's battle figures and grounds over them, as
// `make game` makes them; empty with the reason when it cannot be made.
std::string BankFile(Bank which, std::string* why) {
    static TempFolder folder;
    static std::map<Bank, std::string> made, error;
    if (made.count(which) || error.count(which)) {
        *why = error[which];
        return made[which];
    }
    std::string& e = error[which];
    auto fail = [&](const std::string& reason) {
        *why = e = reason;
        return std::string();
    };
    const std::string content = std::string(TW_SOURCE_DIR) + "/content";
    std::error_code ec;
    if (which == Bank::Collection && !std::filesystem::is_directory(art::kDefaultArtCollection, ec))
        return fail(std::string("the art collection is not installed (") + art::kDefaultArtCollection + ")");
    std::vector<art::ExtraSprite> extras;
    tools::SpriteBankWriter bank;
    if (!art::ReadExtraSprites(content + "/art/extra_sprites.tsv", &extras, &e) ||
        !art::BuildGameSprites(extras, &bank, &e))
        return fail(e);
    if (which == Bank::Collection) {
        std::vector<art::RecipeLine> recipe, figures;
        if (!art::ReadRecipes(content + "/art/recipe", &recipe, &e)) return fail(e);
        // The creatures' battle pictures (standing, striking, hit, corpse and ring, both facings)
        // and the seven grounds.
        for (const art::RecipeLine& line : recipe)
            if ((line.first >= 785 && line.last < 1235) || (line.first >= 166 && line.last < 194))
                figures.push_back(line);
        art::ImportReport report;
        art::ImportPictures(figures, art::kDefaultArtCollection, &bank, &report);
        if (!report.warnings.empty()) return fail(report.warnings.front());
    }
    const std::string path = folder.NativePath(which == Bank::Drawn ? "drawn.gfx" : "collection.gfx");
    if (!bank.Write(path, &e)) return fail(e);
    return made[which] = path;
}

// The six neighbours of a cell (odd rows lie half a cell to the left).
std::vector<Point> Neighbours(const Point& p) {
    const int s = p.y & 1;
    return {Point(p.x - 1, p.y),         Point(p.x + 1, p.y),     Point(p.x - s, p.y - 1),
            Point(p.x + 1 - s, p.y - 1), Point(p.x - s, p.y + 1), Point(p.x + 1 - s, p.y + 1)};
}

// Every block of two or three neighbouring cells round (5, 5), one of each shape; then the
// three-by-two block and a stack with all six neighbours.
std::vector<std::vector<Point>> Blocks() {
    const Point base(5, 5);
    std::set<std::vector<std::pair<int, int>>> shapes;
    std::vector<std::vector<Point>> blocks;
    auto add = [&](std::vector<Point> cells) {
        // One block per shape: the cells seen from the first in row order, rows by parity.
        std::sort(cells.begin(), cells.end(),
                  [](const Point& a, const Point& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        std::vector<std::pair<int, int>> key;
        for (const Point& c : cells) key.push_back({c.x - cells[0].x, c.y - cells[0].y + 100 * (cells[0].y & 1)});
        if (shapes.insert(key).second) blocks.push_back(cells);
    };
    for (const Point& a : Neighbours(base)) {
        add({base, a});
        for (const Point& b : Neighbours(a))
            if (b != base) add({base, a, b});
        for (const Point& b : Neighbours(base))
            if (b != a) add({base, a, b});
    }
    add({Point(4, 4), Point(5, 4), Point(6, 4), Point(4, 5), Point(5, 5), Point(6, 5)});
    std::vector<Point> ring = {base};
    for (const Point& n : Neighbours(base)) ring.push_back(n);
    add(ring);
    return blocks;
}

std::string Describe(const std::vector<Point>& cells) {
    std::string s;
    for (const Point& c : cells) s += "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
    return s;
}

// The pixels a step of drawing changed against the frame before it.
struct Change {
    Rect bounds;
    int pixels = 0;
};

class CombatBlocksTest : public CombatScreenScene, public ::testing::WithParamInterface<Bank> {
protected:
    void SetUp() override {
        CombatScreenScene::SetUp();
        if (HasFatalFailure()) return;
        // The game's own data holds the collection's pictures wherever it is installed: each
        // bank is made here.
        std::string why;
        const std::string path = BankFile(GetParam(), &why);
        if (path.empty() && GetParam() == Bank::Collection) GTEST_SKIP() << why;
        ASSERT_FALSE(path.empty()) << why;
        ASSERT_TRUE(LoadBankFile(path));
        swapped = true;
        gridShown = TheSettings.combatGrid;
    }
    void TearDown() override {
        TheSettings.combatGrid = gridShown;
        if (swapped) {
            EXPECT_TRUE(LoadBankFile(GameBankPath()));
        }
        CombatScreenScene::TearDown();
    }

    const char* BankName() const { return GetParam() == Bank::Drawn ? "drawn" : "collection"; }

    // Seven stacks a side; Place puts the ones a frame needs on their cells and the rest off
    // the field. The obstacles are taken away so that only the stacks hide each other.
    void Form() {
        Army a, b;
        for (int i = 0; i < 7; ++i) a.SetSlot(i, 0, 100 + i);
        for (int i = 0; i < 7; ++i) b.SetSlot(i, 0, 20 + i);
        StartAgainstHero(a, b);
        ASSERT_TRUE(WaitForTurn());
        Screen()->obstacles.Clear();
    }
    struct Stack {
        int creature;
        Point cell;
        int side = 0;  // 1 an enemy, facing left
        UnitState state = IDLE;
        int count = 100;
    };
    std::vector<BattleUnit*> Place(const std::vector<Stack>& stacks) {
        Battle& battle = GetBattle();
        for (BattleArmy* army : {&battle.attackerArmy, &battle.defenderArmy})
            for (BattleUnit* u : army->units) u->cell = Point(-9, -9);
        std::vector<BattleUnit*> placed;
        u32 used[2] = {0, 0};
        for (const Stack& s : stacks) {
            BattleArmy& army = s.side == 0 ? battle.attackerArmy : battle.defenderArmy;
            BattleUnit* u = army.units[used[s.side]++];
            u->creatureType = s.creature;
            u->size = kCreatureInfo[s.creature].size;
            u->cell = s.cell;
            u->facing = s.side;
            u->state = s.state;
            u->count = s.count;
            placed.push_back(u);
        }
        return placed;
    }

    bool BoxWhole(const Rect& box) {
        int edge = 0;
        for (i32 x = box.x; x < box.x + box.width; ++x)
            edge += (ui->Pixel(x, box.y) == kBoxEdge) + (ui->Pixel(x, box.y + box.height - 1) == kBoxEdge);
        return edge == 2 * box.width;
    }
    std::vector<u16> Frame() {
        std::vector<u16> f(size_t(320) * 240);
        for (i32 y = 0; y < 240; ++y) std::copy_n(ui->Back().Row(y), 320, &f[size_t(y) * 320]);
        return f;
    }
    Change ChangedFrom(const std::vector<u16>& before) {
        const std::vector<u16> now = Frame();
        i32 x0 = 320, y0 = 240, x1 = -1, y1 = -1;
        Change c;
        for (i32 y = 0; y < 240; ++y)
            for (i32 x = 0; x < 320; ++x) {
                if (now[size_t(y) * 320 + size_t(x)] == before[size_t(y) * 320 + size_t(x)]) continue;
                ++c.pixels;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        if (c.pixels) c.bounds = Rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
        return c;
    }
    // The battlefield cell whose centre (its origin + (10, 9)) is nearest the point.
    static Point NearestCell(const Point& p) {
        Point best = kNonePoint;
        i32 bestDistance = 1 << 30;
        for (i32 r = 0; r < kBattleRows; ++r)
            for (i32 c = 0; c < kBattleColumns; ++c) {
                const Point o = CombatScreen::CellOrigin(Point(c, r));
                const i32 dx = o.x + 10 - p.x, dy = o.y + 9 - p.y;
                if (dx * dx + dy * dy < bestDistance) bestDistance = dx * dx + dy * dy, best = Point(c, r);
            }
        return best;
    }

    // The stacks put on their cells and the frame drawn: every figure at least half in sight
    // and, all standing, every count whole with its middle on its own stack's cells (where a
    // tap picks the stack).
    void ExpectInSight(const std::vector<Stack>& stacks, const std::string& where, const std::string& shot = "") {
        const std::vector<BattleUnit*> units = Place(stacks);
        Screen()->Draw();
        if (!shot.empty()) Shot(shot);
        bool standing = true;
        for (const Stack& s : stacks) standing = standing && s.state == IDLE;
        for (size_t i = 0; i < units.size(); ++i) {
            const std::string who =
                where + ": creature " + std::to_string(units[i]->creatureType) + " on " + Describe({stacks[i].cell});
            EXPECT_GE(VisibleShare(*units[i]), 0.5) << who;
            if (!standing) continue;
            const Rect box = CountBox(*units[i]);
            EXPECT_TRUE(
                units[i]->Occupies(CombatScreen::PixelToCell(Point(box.x + box.width / 2, box.y + box.height / 2))))
                << who << ": its count is off it";
            EXPECT_TRUE(BoxWhole(box)) << who << ": its count is covered";
        }
    }

    // Every creature in every place of each block of the size (4: the larger ones), or of
    // every parts-th of them from the part-th on; the last stack an enemy, standing, then
    // striking the stack beside it.
    void ExpectBlocksInSight(size_t cells, size_t part = 0, size_t parts = 1) {
        Form();
        const std::vector<int> tall = TallestOneCellCreatures(kCreatureTypeCount);
        size_t index = 0;
        for (const std::vector<Point>& block : Blocks()) {
            if (std::min<size_t>(block.size(), 4) != cells) continue;
            if (index++ % parts != part) continue;
            for (size_t k = 0; k < tall.size(); ++k) {
                std::vector<Stack> stacks;
                for (size_t i = 0; i < block.size(); ++i) stacks.push_back({tall[(k + 5 * i) % tall.size()], block[i]});
                stacks.back().side = 1;
                for (UnitState state : {IDLE, MELEE}) {
                    stacks.back().state = state;
                    const std::string where =
                        std::string(BankName()) + " " + Describe(block) + (state == MELEE ? " striking" : "");
                    ExpectInSight(stacks, where,
                                  k == 0 ? std::string(BankName()) + "_block_" + Describe(block) +
                                               (state == MELEE ? "_strike" : "")
                                         : "");
                }
            }
        }
    }

    // Every two-cell creature's stack, its head on (5, 5), facing right (0: our army's, its
    // tail on the left) or left (the enemy's, its tail on the right), or every parts-th of them
    // from the part-th on. Beside it (pairs false) every one-cell creature's stack of the other
    // army on each of the eight cells round it in turn; or (pairs) two one-cell stacks on each
    // two neighbouring cells of those eight, of either army, every creature on either cell.
    // Standing, then each stack striking in turn. The worst pairs are neither the largest nor
    // the tallest figures: a short one-cell figure behind the middle of a two-cell one, a
    // narrow two-cell one under the count of the stack behind it.
    void ExpectTwoCellBlocksInSight(int facing, bool pairs, size_t part, size_t parts) {
        Form();
        // The grid lies under every figure: it hides none and only slows the many frames.
        TheSettings.combatGrid = false;
        const std::vector<int> tall = TallestOneCellCreatures(kCreatureTypeCount);
        const Point head(5, 5), tail(facing == 0 ? 4 : 6, 5);
        std::vector<Point> around;
        for (const Point& c : {head, tail})
            for (const Point& n : Neighbours(c))
                if (n != head && n != tail && std::find(around.begin(), around.end(), n) == around.end())
                    around.push_back(n);
        ASSERT_EQ(around.size(), 8u);
        // The cells beside it, alone or by neighbouring pairs (the ring of eight holds eight).
        std::vector<std::vector<Point>> beside;
        for (size_t a = 0; a < around.size(); ++a) {
            if (!pairs) beside.push_back({around[a]});
            for (size_t b = a + 1; pairs && b < around.size(); ++b) {
                const std::vector<Point> n = Neighbours(around[a]);
                if (std::find(n.begin(), n.end(), around[b]) != n.end()) beside.push_back({around[a], around[b]});
            }
        }
        ASSERT_EQ(beside.size(), 8u);
        size_t index = 0;
        for (int two = 0; two < kCreatureTypeCount; ++two) {
            if (kCreatureInfo[two].size != 2 || index++ % parts != part) continue;
            for (const std::vector<Point>& cells : beside)
                for (size_t k = 0; k < tall.size(); ++k) {
                    std::vector<Stack> stacks = {{two, head, facing}};
                    for (size_t i = 0; i < cells.size(); ++i)
                        stacks.push_back({tall[(k + 5 * i) % tall.size()], cells[i], i == 0 ? 1 - facing : facing});
                    std::string block = std::string(BankName());
                    for (const Stack& s : stacks) block += " " + std::to_string(s.creature) + Describe({s.cell});
                    for (size_t striker = 0; striker <= stacks.size(); ++striker) {
                        for (size_t i = 0; i < stacks.size(); ++i) stacks[i].state = i + 1 == striker ? MELEE : IDLE;
                        const std::string where =
                            block +
                            (striker ? " creature " + std::to_string(stacks[striker - 1].creature) + " striking" : "");
                        std::string shot;
                        if (k == 0 && index == part + 1) {
                            shot = std::string(BankName()) + "_two_" + std::to_string(two);
                            for (const Stack& s : stacks) shot += Describe({s.cell});
                            if (striker) shot += "_strike" + std::to_string(striker);
                        }
                        ExpectInSight(stacks, where, shot);
                    }
                }
        }
    }

    bool swapped = false;
    bool gridShown = true;
};

// A test for each size of block, and the many blocks of three in three tests, so that each
// stays short.
TEST_P(CombatBlocksTest, EveryFigureOfEveryBlockOfTwoStaysHalfInSightWithItsCountOnIt) { ExpectBlocksInSight(2); }
TEST_P(CombatBlocksTest, EveryFigureOfTheFirstOfEachThreeBlocksOfThreeStaysHalfInSightWithItsCountOnIt) {
    ExpectBlocksInSight(3, 0, 3);
}
TEST_P(CombatBlocksTest, EveryFigureOfTheSecondOfEachThreeBlocksOfThreeStaysHalfInSightWithItsCountOnIt) {
    ExpectBlocksInSight(3, 1, 3);
}
TEST_P(CombatBlocksTest, EveryFigureOfTheThirdOfEachThreeBlocksOfThreeStaysHalfInSightWithItsCountOnIt) {
    ExpectBlocksInSight(3, 2, 3);
}
TEST_P(CombatBlocksTest, EveryFigureOfTheLargeBlocksStaysHalfInSightWithItsCountOnIt) { ExpectBlocksInSight(4); }

// A two-cell stack beside a one-cell one in each place round it, and beside two neighbouring
// ones, for each facing; the two-cell creatures in five tests for each, so that each stays
// short.
#define TWO_CELL_BLOCKS_TEST(Ordinal, part, Facing, facing)                                                   \
    TEST_P(CombatBlocksTest,                                                                                  \
           Every##Ordinal##OfEachFiveTwoCellStacksFacing##Facing##AndEveryStackBesideItStayHalfInSight) {     \
        ExpectTwoCellBlocksInSight(facing, false, part, 5);                                                   \
    }                                                                                                         \
    TEST_P(CombatBlocksTest,                                                                                  \
           Every##Ordinal##OfEachFiveTwoCellStacksFacing##Facing##AndEveryTwoStacksBesideItStayHalfInSight) { \
        ExpectTwoCellBlocksInSight(facing, true, part, 5);                                                    \
    }
TWO_CELL_BLOCKS_TEST(First, 0, Right, 0)
TWO_CELL_BLOCKS_TEST(Second, 1, Right, 0)
TWO_CELL_BLOCKS_TEST(Third, 2, Right, 0)
TWO_CELL_BLOCKS_TEST(Fourth, 3, Right, 0)
TWO_CELL_BLOCKS_TEST(Fifth, 4, Right, 0)
TWO_CELL_BLOCKS_TEST(First, 0, Left, 1)
TWO_CELL_BLOCKS_TEST(Second, 1, Left, 1)
TWO_CELL_BLOCKS_TEST(Third, 2, Left, 1)
TWO_CELL_BLOCKS_TEST(Fourth, 3, Left, 1)
TWO_CELL_BLOCKS_TEST(Fifth, 4, Left, 1)
#undef TWO_CELL_BLOCKS_TEST

TEST_P(CombatBlocksTest, ARisingTextStaysOverItsOwnStack) {
    Form();
    const std::vector<int> tall = TallestOneCellCreatures(kCreatureTypeCount);
    // A block of six, a stack on the top row and one on the bottom row.
    const std::vector<Point> cells = {Point(4, 4), Point(5, 4), Point(6, 4), Point(4, 5),
                                      Point(5, 5), Point(6, 5), Point(8, 0), Point(3, 10)};
    std::vector<Stack> stacks;
    for (size_t i = 0; i < cells.size(); ++i) stacks.push_back({tall[i], cells[i], i < 6 ? 0 : 1});
    Place(stacks);
    Screen()->FloatingTexts().Clear();
    Screen()->Draw();
    const std::vector<u16> before = Frame();
    for (const Point& cell : cells) {
        for (int alpha : {255, 200, 128, 64, 1}) {
            Screen()->FloatingTexts().Clear();
            Screen()->AddFloatingText(String(u"8888 (-88)"), cell);
            Screen()->FloatingTexts().First()->alpha = static_cast<u8>(alpha);
            Screen()->Draw();
            Change c = ChangedFrom(before);
            ASSERT_GT(c.pixels, 0) << Describe({cell}) << " at " << alpha;
            if (cell == cells[4] && alpha == 200) Shot(std::string(BankName()) + "_rising_text");
            // Its middle nearer its own cell's centre than any other: it reads as that stack's.
            const Point middle(c.bounds.x + c.bounds.width / 2, c.bounds.y + c.bounds.height / 2);
            EXPECT_EQ(NearestCell(middle), cell) << Describe({cell}) << " at alpha " << alpha;
            EXPECT_GE(c.bounds.y, CombatScreen::kSkyHeight) << Describe({cell}) << " at alpha " << alpha;
        }
    }
}

TEST_P(CombatBlocksTest, TheHintLineKeepsOffTheTurnStripAndTheAimedStack) {
    Form();
    const std::vector<int> tall = TallestOneCellCreatures(kCreatureTypeCount);
    // A full strip of ten to come, and the stacks aimed at on the top, middle and bottom rows.
    const std::vector<Point> cells = {Point(6, 0), Point(6, 1), Point(6, 4), Point(6, 5), Point(6, 9), Point(6, 10)};
    std::vector<Stack> stacks;
    for (size_t i = 0; i < cells.size(); ++i) stacks.push_back({tall[i], cells[i], 1});
    for (int i = 0; i < 7; ++i) stacks.push_back({tall[6 + i], Point(1, 1 + i)});
    Place(stacks);
    ASSERT_GE(GetBattle().turnQueue.entries.Count(), 11u);
    // The widest hint a strike shows.
    const String hint = String(u"Attack the Living Boulder (88888 - 88888 damage)");
    for (const Point& aimed : cells) {
        Screen()->statusText = String();
        Screen()->hoverCell = aimed;
        Screen()->Draw();
        const std::vector<u16> before = Frame();
        Screen()->statusText = hint;
        Screen()->Draw();
        if (aimed == cells[0]) Shot(std::string(BankName()) + "_hint_top");
        const Change c = ChangedFrom(before);
        ASSERT_GT(c.pixels, 0) << Describe({aimed});
        EXPECT_GE(c.bounds.y, CombatScreen::kStripSlotTop + CombatScreen::kStripSlotHeight) << Describe({aimed});
        const Point o = CombatScreen::CellOrigin(aimed);
        EXPECT_FALSE(c.bounds.Intersects(Rect(o.x - 11, o.y - 18, 44, 38))) << "the hint over " << Describe({aimed});
    }
    Screen()->statusText = String();
    Screen()->hoverCell = kNonePoint;
}

// A pixel's brightness, 0.299 R + 0.587 G + 0.114 B.
double Brightness(u16 p) {
    const int r = (p >> 11) * 255 / 31, g = ((p >> 5) & 63) * 255 / 63, b = (p & 31) * 255 / 31;
    return 0.299 * r + 0.587 * g + 0.114 * b;
}

// The share of a cell's middle that the second frame shows at least 10 % darker than the first
// (pixels nearly black in both are left out).
double ShareDarker(const std::vector<u16>& plain, const std::vector<u16>& reached, const Point& cell) {
    const Point o = CombatScreen::CellOrigin(cell);
    int darker = 0, n = 0;
    for (i32 y = o.y + 3; y < o.y + 16; ++y)
        for (i32 x = o.x + 4; x < o.x + 17; ++x) {
            const size_t k = size_t(y) * 320 + size_t(x);
            if (Brightness(plain[k]) < 16) continue;
            ++n;
            darker += Brightness(reached[k]) <= 0.9 * Brightness(plain[k]);
        }
    return n ? double(darker) / n : 0.0;
}

TEST_P(CombatBlocksTest, TheReachReadsDarkerOnEveryGround) {
    Form();
    const std::vector<int> tall = TallestOneCellCreatures(kCreatureTypeCount);
    BattleUnit* acting = GetBattle().ActingUnit();
    ASSERT_NE(acting, nullptr);
    Place({});
    acting->cell = Point(0, 10);
    ASSERT_TRUE(TheSettings.combatGrid);
    // The cells of the middle of the field, marked reached and not, on every ground.
    std::vector<Point> cells;
    for (i32 r = 2; r <= 8; ++r)
        for (i32 c = 2; c <= 10; ++c) cells.push_back(Point(c, r));
    for (i32 terrain = 0; terrain < 7; ++terrain) {
        Screen()->terrain = terrain;
        Screen()->DrawBackground();
        for (const Point& c : cells) acting->grid.At(c.x, c.y) &= static_cast<u8>(~CellReachable);
        Screen()->Draw();
        const std::vector<u16> plain = Frame();
        for (const Point& c : cells) acting->grid.At(c.x, c.y) |= CellReachable;
        Screen()->Draw();
        Shot(std::string(BankName()) + "_reach_" + std::to_string(terrain));
        const std::vector<u16> reached = Frame();
        // Not a denser grid on the ground's own speckles: the cell as a whole, nearly every
        // pixel of it.
        double worst = 1;
        for (const Point& c : cells) worst = std::min(worst, ShareDarker(plain, reached, c));
        EXPECT_GE(worst, 0.9) << BankName() << " ground " << terrain;
    }
}

INSTANTIATE_TEST_SUITE_P(Banks, CombatBlocksTest, ::testing::Values(Bank::Drawn, Bank::Collection),
                         [](const auto& info) { return info.param == Bank::Drawn ? "Drawn" : "Collection"; });

}  // namespace
