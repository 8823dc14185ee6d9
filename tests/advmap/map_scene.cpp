/*
 * Lays out the same small world on every run for tests that compare drawn pictures, and gives them
 * helpers to compare and save images. The suite set-up loads pictures, fonts and avatars once, and
 * Build then makes the map and fills it through the smaller Paint and Put methods. The order
 * inside Build matters, because later steps overwrite avatars left by earlier ones. Players,
 * heroes and the mine's template stay in fixture members, so a test can change the scene between
 * two drawings.
 */
#include "map_scene.h"

#include <filesystem>

#include "engine/gfx/font_set.h"
#include "engine/platform/file_stream.h"
#include "world/castle.h"
#include "world/castle_type.h"
#include "world/hero.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/player.h"
#include "world/world.h"

namespace {

String Text(const std::string& ascii) {
    std::u16string u(ascii.begin(), ascii.end());
    return String(u.c_str());
}

String GameFolder() { return Text(std::string(TW_GAME_DIR) + "/"); }

// Wrapping unsigned arithmetic gives the same number for the same inputs on every run. The right
// shifts bring high bits down into the low ones that callers take by remainder.
u32 Mix(u32 a, u32 b) {
    u32 h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

}  // namespace

void MapScene::SetUpTestSuite() {
    const String folder = GameFolder();
    // The sprite store outlives a suite, so a later suite in the same process skips the load. The
    // fonts have no check of their own: a filled bank 0 stands for both.
    if (!TheSpriteStore.Bank(0).Count()) {
        FileStream* file = FileStream::OpenRead(String::Concat(folder, String(u"game.gfx")));
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(TheSpriteStore.LoadBank(0, *file));
        delete file;
        ASSERT_TRUE(TheFontSet.Load(folder));
    }
    if (TheTestGame().Database().avatars.Count() == 0) {
        ASSERT_TRUE(TheTestGame().Database().LoadAvatarsFile(String::Concat(folder, String(u"Avatars.dat")).Chars()));
    }
}

void MapScene::PaintGround(int size, u32 seed) {
    MakeMap(size, size);
    // Terrain patches on the corner lattice, so that neighbouring cells agree on the corners
    // they share: each corner takes the terrain of the nearest of a few scattered centres.
    struct Centre {
        int x, y, terrain;
    };
    const int count = size * size / 90 + 6;
    std::vector<Centre> centres;
    for (int i = 0; i < count; ++i) {
        const u32 h = Mix(seed, static_cast<u32>(i));
        static const int kTerrains[] = {3, 3, 3, 1, 2, 0, 4, 5, 6, 3, 2};
        // One hash serves three draws, from bits 0, 10 and 20 upward. The remainder is by size + 1
        // because corners run from 0 to size inclusive.
        centres.push_back({static_cast<int>(h % static_cast<u32>(size + 1)),
                           static_cast<int>((h >> 10) % static_cast<u32>(size + 1)), kTerrains[(h >> 20) % 11]});
    }
    std::vector<int> corner(static_cast<size_t>((size + 1) * (size + 1)));
    for (int y = 0; y <= size; ++y)
        for (int x = 0; x <= size; ++x) {
            // The strict comparison below lets the earlier centre win a tie, so the order of the
            // centres is part of the result.
            int best = 1 << 30, terrain = 3;
            for (const Centre& c : centres) {
                const int d = (c.x - x) * (c.x - x) + (c.y - y) * (c.y - y);
                if (d < best) best = d, terrain = c.terrain;
            }
            corner[static_cast<size_t>(y * (size + 1) + x)] = terrain;
        }
    auto at = [&](int x, int y) { return corner[static_cast<size_t>(y * (size + 1) + x)]; };
    // The corners go round the cell. The second corner of (x, y) is the first of (x + 1, y), so
    // the ground runs on without a break.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            world().At(x, y) =
                MapGrid::MakeWord(at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y + 1), MapGrid::kNoAvatar);
}

void MapScene::PutScenery(Point cell, u32 avatar) {
    u32& word = world().At(cell.x, cell.y);
    word = (word & 0xFFFF) | avatar << 16;
    world().SetTerrainCost(cell.x, cell.y, -1);
}

// The cell is the far corner of a 2 x 2 footprint reaching one cell back on both axes, so x and y
// must be at least 1. For (15, 17) it covers x 14..15 and y 16..17.
Castle* MapScene::PutCastle(Point cell, int faction, int ownerColour) {
    CastleType* type = const_cast<CastleType*>(AddCastleType(faction, 1));
    for (CellOffset d : {CellOffset{0, 0}, CellOffset{-1, 0}, CellOffset{0, -1}, CellOffset{-1, -1}}) {
        type->cells.Append(d);
        u32& word = world().At(cell.x + d.dx, cell.y + d.dy);
        word &= 0xFFFF;
        word |= MapGrid::kNoAvatar << 16;
    }
    Castle* castle = new Castle(world(), type, cell, String(u"Keep"));
    castle->SetOwner(ownerColour);
    world().AddCastle(castle);
    // Has to follow the loop, which would wipe it. This one cell carries the avatar for the whole
    // footprint.
    PutScenery(cell, kCastleAvatar + static_cast<u32>(faction));
    return castle;
}

void MapScene::Build(int size) {
    PaintGround(size, 11);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const u32 h = Mix(static_cast<u32>(x) * 977u + 5, static_cast<u32>(y));
            if (h % 9 == 0 && MapGrid::CornerTerrain(world().At(x, y), 0) != 0)
                PutScenery(Point(x, y), kSceneryAvatar + (h >> 8) % 16);
        }
    local = AddPlayer(0);
    rival = AddPlayer(1);
    for (int c = 0; c < 6; ++c) AddHeroTemplate(c);
    db().BuildHeroPool();

    // The farthest offsets used below are m + 9 and m - 8, so the map needs a size of at least 19.
    const int m = size / 2;
    PutCastle(Point(m - 3, m - 1), 0, 0);
    PutCastle(Point(m + 5, m + 4), 2, 1);
    PutCastle(Point(m - 6, m + 6), 4, -1);

    mineTemplate = std::make_unique<OwnCnstTemplate>(1000, 0, 1001, 0, 4);
    mineTemplate->cells.Append(CellOffset{0, 0});
    OwnCnst* mine = new OwnCnst(world(), mineTemplate.get(), Point(m + 3, m - 4));
    mine->SetOwner(0);
    local->AddOwnedObject(mine);
    PutScenery(Point(m + 3, m - 4), kMineAvatar);

    // Cells round the heroes stay free of scenery.
    auto clear = [&](Point c) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                u32& word = world().At(c.x + dx, c.y + dy);
                // Mine and castle avatars have numbers below kSceneryAvatar and are left alone.
                if (MapGrid::AvatarIndex(word) >= kSceneryAvatar) word = (word & 0xFFFF) | MapGrid::kNoAvatar << 16;
            }
    };
    const Point walkerCell(m, m), guardianCell(m - 2, m + 2), strangerCell(m + 3, m + 1);
    // Must run before the tree is put at (m - 1, m + 3), which lies inside the guardian's cleared
    // square.
    for (Point c : {walkerCell, guardianCell, strangerCell}) clear(c);
    walker = PlaceHero(1, local, walkerCell);
    guardian = PlaceHero(3, local, guardianCell);
    stranger = PlaceHero(5, rival, strangerCell);
    walker->facing = 4;
    guardian->facing = 1;
    stranger->facing = 6;
    // A tree just in front of the guardian.
    PutScenery(guardianCell + Point(1, 1), kSceneryAvatar);

    world().AddMapItem(new ResourceItem(world(), Point(m + 1, m - 2), 0, 500));
    world().AddMapItem(new ResourceItem(world(), Point(m - 1, m - 3), 1, 5));
    world().AddMapGuard(new MapGuard(world(), Point(m + 2, m + 3), 40, 12, 50, MapGuard::Hostile, 0));
    world().AddMapGuard(new MapGuard(world(), Point(m + 9, m - 8), 3, 7, 50, MapGuard::Hostile, 0));

    // A route south-east: three steps within today's movement, then more beyond.
    walker->movementPoints = 250;
    walker->path.Reset(walkerCell);
    const Point steps[] = {{1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 3}};
    // Pushed from the last step to the first, so the front of the path is the step next to the
    // walker. At 70 a step, three cost 210 of the 250 points and a fourth would bring it to 280.
    for (int i = 4; i >= 0; --i)
        walker->path.PushFront(walkerCell.x + steps[i].x, walkerCell.y + steps[i].y, 70,
                               i == 4 ? PathStepKind::Attack : PathStepKind::Move);

    world().SetCurrentPlayer(local);
    world().SetLocalPlayer(local);
    local->SetCurrentHero(walker);

    // Sight: a wide circle seen before, a smaller one in sight now.
    FogMap& fog = local->Fog();
    fog.Init(size, size);
    fog.Reveal(m, m, 11);
    fog.Reveal(m + 6, m + 6, 5);
    // Has to stand between the two pairs of reveals: called last, it would leave nothing in sight.
    fog.DemoteVisible();
    fog.Reveal(m, m, 5);
    fog.Reveal(m - 3, m - 1, 4);
}

bool MapScene::SameImage(const Image16& a, const Image16& b) const {
    // The loop indexes both images by the size of the first, so the sizes must agree before it
    // starts.
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (u32 i = 0; i < a.Width() * a.Height(); ++i)
        if (a.Pixels()[i] != b.Pixels()[i]) return false;
    return true;
}

bool MapScene::SameArea(const Image16& a, const Image16& b, const Rect& area) const {
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            if (a.At(x, y) != b.At(x, y)) return false;
    return true;
}

void MapScene::Shot(const Image16& image, const std::string& name) const {
    std::filesystem::create_directories("advmap_shots");
    EXPECT_TRUE(image.SaveBmp(Text("advmap_shots/" + name + ".bmp")));
}
