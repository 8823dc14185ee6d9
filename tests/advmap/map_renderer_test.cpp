/*
 * Checks what a map view puts in its draw list and which pixels come of it, on small maps built by
 * the scene fixture. Draw fills the list, so a test draws first and then looks for items by
 * sprite, depth key and position; after changing the world it must draw again before reading.
 * Other tests draw the same place with two views set up differently and demand equal lists or
 * pixels. The views read one shared world, so a change to a hero, the fog or the local player
 * reaches them at their next Draw.
 */
#include <gtest/gtest.h>

#include <vector>

#include "advmap/map_draw_list.h"
#include "advmap/map_view.h"
#include "map_scene.h"
#include "world/avatar.h"
#include "world/castle.h"
#include "world/hero.h"
#include "world/map_guard.h"
#include "world/player.h"
#include "world/world.h"

namespace {

// The view takes rows 18 to 221 of a 240 row frame, which leaves 18 rows above it and 18 below.
const Rect kView(0, 18, 320, 204);

// The pointers lead to the list's own items, in drawing order, so a test can compare them with the
// address of list[i]. Fetch them again after another Draw, which fills the list anew.
std::vector<const MapDrawItem*> ItemsOf(const MapDrawList& list, SpriteId sprite) {
    std::vector<const MapDrawItem*> out;
    for (const MapDrawItem& item : list.Items())
        if (item.sprite == sprite) out.push_back(&item);
    return out;
}

}  // namespace

TEST(MapDrawList, EqualKeysKeepTheirOrder) {
    // Each item carries its insertion index as its sprite, so the result shows where it came from.
    // Key 7 was given at positions 1, 2, 4 and 11 and must come out in that order; an unstable
    // sort could let pictures of equal depth swap places. The items are made without their key,
    // which InsertSorted stores from its second argument.
    const u32 keys[] = {40, 7, 7, 90, 7, 40, 0, 1024, 40, 3, 90, 7};
    MapDrawList list;
    for (u32 i = 0; i < sizeof keys / sizeof keys[0]; ++i)
        list.InsertSorted(MapDrawItem{0, i, 0, 0, 0, 0, 255}, keys[i]);
    const u32 order[] = {6, 9, 1, 2, 4, 11, 0, 5, 8, 3, 10, 7};
    ASSERT_EQ(list.Count(), 12u);
    for (u32 i = 0; i < 12; ++i) {
        EXPECT_EQ(list[i].sprite, order[i]) << i;
        EXPECT_EQ(list[i].key, keys[order[i]]);
    }
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_TRUE(list.Clip().IsNone());
}

class MapRendererTest : public MapScene {};

TEST_F(MapRendererTest, FastFormDrawsWhatTheFullScanDraws) {
    for (int size : {36, 72, 144, 256}) {
        Build(size);
        MapView fast(kView, &owner, world(), db()), full(kView, &owner, world(), db());
        full.SetFullScan(true);
        const int m = size / 2;
        // The corner cells make the view reach past the map's edges, where a wrong bound in the
        // fast form would drop or add cells.
        const Point cells[] = {{0, 0},        {m, m},        {m + 4, m - 2}, {size - 1, size - 1},
                               {size - 1, 0}, {0, size - 1}, {m - 9, m + 7}};
        for (Point c : cells) {
            fast.CenterOn(c);
            full.CenterOn(c);
            Image16 a(Size(320, 240)), b(Size(320, 240));
            fast.Draw(a);
            full.Draw(b);
            // The lists are compared before the pixels, so that a failure names the first
            // differing item and not just a differing picture.
            ASSERT_EQ(fast.DrawList().Count(), full.DrawList().Count()) << size << " at " << c.x << "," << c.y;
            for (u32 i = 0; i < fast.DrawList().Count(); ++i) {
                ASSERT_EQ(fast.DrawList()[i].sprite, full.DrawList()[i].sprite) << i;
                ASSERT_EQ(fast.DrawList()[i].key, full.DrawList()[i].key) << i;
                ASSERT_EQ(fast.DrawList()[i].x, full.DrawList()[i].x) << i;
            }
            ASSERT_TRUE(SameImage(a, b)) << size << " at " << c.x << "," << c.y;
        }
        // The survey picture too.
        Image16 a(Size(640, 412)), b(Size(640, 412));
        // Moving the origin left by (640 - 320) / 2 = 160 and up by 103 puts the view's place near
        // the middle of the larger picture.
        fast.DrawSurvey(a, fast.Scroll() - Point(160, 103));
        full.DrawSurvey(b, full.Scroll() - Point(160, 103));
        ASSERT_TRUE(SameImage(a, b)) << "survey " << size;
        // Build runs again for the next size, so the game and the mine template of this one have
        // to go first.
        ResetGame();
        mineTemplate.reset();
    }
}

// The view keeps the box the avatars' pictures cover; when the list of avatars changes it must
// read it again and list what a view reading it at every frame lists. The added avatar draws
// its picture 400 pixels right of cells far left of the view, beyond any shipped avatar's reach.
TEST_F(MapRendererTest, KeptAvatarReachFollowsTheAvatarsList) {
    Build(36);
    Array<Avatar*>& avatars = TheTestGame().Database().avatars;
    // The count is also the index the added avatar will get, since it is appended at the end.
    const u32 shipped = avatars.Count();
    const AvatarPiece model = db().AvatarAt(kSceneryAvatar)->pieces[0];
    MapView keeping(kView, &owner, world(), db()), plain(kView, &owner, world(), db());
    plain.SetReachKeeping(false);
    keeping.CenterOn(Point(18, 18));
    plain.CenterOn(Point(18, 18));
    // The column of cells that takes the added avatar, bare but for it.
    for (int y = 0; y < 36; ++y) PutScenery(Point(0, y), MapGrid::kNoAvatar);
    // The added avatar shares its sprite with ordinary scenery, so its items are told apart by the
    // depth keys of column 0, which holds nothing else.
    auto farOnes = [&](const MapView& view) {
        bool any = false;
        for (const MapDrawItem& item : view.DrawList().Items())
            for (int y = 0; y < 36; ++y)
                if (item.key == MapDepthKey(0, y)) any = true;
        return any;
    };
    struct Change {
        const char* name;
        bool add;  // else the added avatar is taken away again
        bool farItems;
    } changes[] = {{"as shipped", false, false}, {"an avatar reaching far", true, true}, {"taken away", false, false}};
    // The first round changes nothing and lets the keeping view store its reach. The second must
    // widen that reach and the third must cope with the avatar gone.
    for (const Change& change : changes) {
        if (change.add) {
            Avatar* far = new Avatar(0);
            // A step along y moves a cell 20 pixels left, so cell (0, 26) lies about 520 pixels
            // left of the view's centre. Drawn 400 further right it is about 120 left of it,
            // inside a view that reaches 160 to each side.
            far->pieces.Append(AvatarPiece{model.sprite, static_cast<i16>(model.dx + 400), model.dy, 1});
            avatars.Append(far);
            for (int y = 0; y < 36; ++y) PutScenery(Point(0, y), shipped);
        } else if (avatars.Count() > shipped) {
            // The cells let go of the index before the avatar is deleted, so no cell names an
            // entry that is gone when the views draw.
            for (int y = 0; y < 36; ++y) PutScenery(Point(0, y), MapGrid::kNoAvatar);
            delete avatars[shipped];
            avatars.Truncate(shipped);
        }
        Image16 a(Size(320, 240)), b(Size(320, 240));
        keeping.Draw(a);
        plain.Draw(b);
        // This confirms on the view that reads the reach at every frame that the far items really
        // come and go; otherwise the comparison below could pass with nothing to find.
        EXPECT_EQ(farOnes(plain), change.farItems) << change.name;
        ASSERT_EQ(keeping.DrawList().Count(), plain.DrawList().Count()) << change.name;
        for (u32 i = 0; i < plain.DrawList().Count(); ++i) {
            ASSERT_EQ(keeping.DrawList()[i].sprite, plain.DrawList()[i].sprite) << change.name << " " << i;
            ASSERT_EQ(keeping.DrawList()[i].x, plain.DrawList()[i].x) << change.name << " " << i;
        }
        ASSERT_TRUE(SameImage(a, b)) << change.name;
    }
}

TEST_F(MapRendererTest, GroundCacheReusedUpTo32PixelsAndRecomposedAt33) {
    Build(72);
    MapView view(kView, &owner, world(), db());
    view.CenterOn(Point(36, 36));
    Image16 frame(Size(320, 240));
    view.Draw(frame);
    EXPECT_EQ(view.CacheCompositions(), 1u);
    const Point origin = view.CacheOrigin();

    // Each axis is measured by itself: (32, -32) keeps the cache although the diagonal distance is
    // about 45 pixels, while 33 on one axis is enough to compose again.
    struct Case {
        int dx, dy;
        u32 compositions;
    } cases[] = {{32, 0, 1}, {-32, 0, 1}, {0, 32, 1}, {32, -32, 1}, {33, 0, 2}, {0, -33, 2}};
    for (const Case& c : cases) {
        // Every case starts from a view of its own, drawn once at the centre, so its distance
        // counts from that composition and not from the previous case.
        MapView moved(kView, &owner, world(), db());
        moved.CenterOn(Point(36, 36));
        moved.Draw(frame);
        moved.SetScrollX(moved.ScrollX() + c.dx);
        moved.SetScrollY(moved.ScrollY() + c.dy);
        Image16 fromCache(Size(320, 240));
        moved.Draw(fromCache);
        EXPECT_EQ(moved.CacheCompositions(), c.compositions) << c.dx << "," << c.dy;
        // Whether reused or not, the view shows what a fresh view draws there (outside the
        // view the adventure screen's bars cover the rest of the cache).
        MapView fresh(kView, &owner, world(), db());
        fresh.SetScrollX(moved.ScrollX());
        fresh.SetScrollY(moved.ScrollY());
        Image16 fromScratch(Size(320, 240));
        fresh.Draw(fromScratch);
        EXPECT_TRUE(SameArea(fromCache, fromScratch, kView)) << c.dx << "," << c.dy;
    }
    EXPECT_EQ(view.CacheOrigin(), origin);
    // The scroll stays as it was, so the second composition can only come from the changed height.
    view.SetViewRect(Rect(0, 18, 320, 180));
    view.Draw(frame);
    EXPECT_EQ(view.CacheCompositions(), 2u) << "a new view size composes the ground again";
}

TEST_F(MapRendererTest, HeroItemsKeysAndFlags) {
    Build(36);
    MapView view(kView, &owner, world(), db());
    view.CenterOn(guardian->Cell());
    Image16 frame(Size(320, 240));
    view.Draw(frame);
    const Point p = view.CellToScreen(guardian->Cell());
    const u32 key = MapDepthKey(guardian->x, guardian->y);
    // Hero pictures start at 237, with 72 for each class and 9 for each facing: class 3, facing 1,
    // frame 0 is 237 + 216 + 9 = 462.
    const SpriteId picture = 237 + 72 * 3 + 9 * 1;
    const auto heroes = ItemsOf(view.DrawList(), picture);
    ASSERT_EQ(heroes.size(), 2u);
    EXPECT_EQ(heroes[0]->key, key);
    EXPECT_EQ(heroes[0]->shadow, 1);
    EXPECT_EQ(heroes[0]->alpha, 255);
    EXPECT_EQ(Point(heroes[0]->x, heroes[0]->y), p);
    // The second item is a faint copy without a shadow. Adding 1024 to the key sorts it after the
    // scenery in front of the hero, so he shows through what hides him.
    EXPECT_EQ(heroes[1]->key, key + 1024);
    EXPECT_EQ(heroes[1]->shadow, 0);
    EXPECT_EQ(heroes[1]->alpha, 32);
    // The tree in front of him lies between the hero and his faint copy.
    const u32 treeKey = MapDepthKey(guardian->x + 1, guardian->y + 1);
    EXPECT_GT(treeKey, key);
    u32 heroAt = 0, treeAt = 0, copyAt = 0;
    for (u32 i = 0; i < view.DrawList().Count(); ++i) {
        const MapDrawItem& it = view.DrawList()[i];
        if (&it == heroes[0]) heroAt = i;
        if (&it == heroes[1]) copyAt = i;
        if (it.key == treeKey && it.sprite != picture) treeAt = i;
    }
    EXPECT_LT(heroAt, treeAt);
    EXPECT_LT(treeAt, copyAt);
    // Flags: facing 1 uses the one-way flag of colour 0 at offset (8, 7) - (5, 40).
    const auto flags = ItemsOf(view.DrawList(), 134);
    bool heroFlag = false, topFlag = false;
    for (const MapDrawItem* f : flags) {
        if (Point(f->x, f->y) != p + Point(3, -33)) continue;
        if (f->key == key) heroFlag = true;
        if (f->key == key + 1024) topFlag = true;
    }
    EXPECT_TRUE(heroFlag);
    EXPECT_TRUE(topFlag);
}

TEST(HeroFlags, PicturesAndOffsets) {
    // The picture is 134 plus the colour, and facing 4 uses a second row six further on: 134 + 2 =
    // 136, and 140 + 2 = 142. Colour 6 is past the end of a row and gives no picture.
    EXPECT_EQ(HeroFlagPicture(3, 2), 136u);
    EXPECT_EQ(HeroFlagPicture(4, 2), 142u);
    EXPECT_EQ(HeroFlagPicture(5, 6), kNoMapSprite);
    EXPECT_EQ(HeroFlagPoint(Point(100, 100), 5, 0), Point(115, 67));
    EXPECT_EQ(HeroFlagPoint(Point(100, 100), 4, 6), Point(127, 71));
    // 237 + 72 * 5 + 9 * 7 + 8 = 668, the last hero picture.
    EXPECT_EQ(HeroPicture(5, 7, 8), 668u);
    EXPECT_EQ(HeroPicture(0, 0, 0), 237u);
    // Unchecked, these would land on other pictures: class 6 gives 237 + 432 = 669, a path marker,
    // and frame 9 of facing 0 gives 246, the first frame of facing 1.
    struct Bad {
        int heroClass, facing, frame;
    } bad[] = {{6, 0, 0}, {-1, 0, 0}, {0, 8, 0}, {0, 0, 9}};
    for (const Bad& b : bad) EXPECT_EQ(HeroPicture(b.heroClass, b.facing, b.frame), kNoMapSprite);
}

TEST_F(MapRendererTest, OwnersFlagsOnCastlesAndMines) {
    Build(36);
    MapView view(kView, &owner, world(), db());
    view.CenterOn(Point(18, 18));
    Image16 frame(Size(320, 240));
    view.Draw(frame);
    // The local castle at (15, 17) and the mine at (21, 14) are in sight: colour 0 flags at
    // their avatars' flag points; the neutral castle has none.
    auto flagPoint = [](u32 avatar) {
        // A flag point is an offset from the screen position of the avatar's cell, so it has to be
        // added to CellToScreen.
        const AvatarCell& f = TheTestGame().Database().AvatarAt(avatar)->flagPoints[0];
        return Point(f.dx, f.dy);
    };
    const Point castle = view.CellToScreen(Point(15, 17)) + flagPoint(kCastleAvatar);
    const Point mine = view.CellToScreen(Point(21, 14)) + flagPoint(kMineAvatar);
    bool castleFlag = false, mineFlag = false;
    for (const MapDrawItem* f : ItemsOf(view.DrawList(), 134)) {
        if (Point(f->x, f->y) == castle && f->key == MapDepthKey(15, 17)) castleFlag = true;
        if (Point(f->x, f->y) == mine && f->key == MapDepthKey(21, 14)) mineFlag = true;
    }
    EXPECT_TRUE(castleFlag);
    EXPECT_TRUE(mineFlag);
    EXPECT_TRUE(ItemsOf(view.DrawList(), 134 + 4).empty());
    // The rival's castle at (23, 22) in sight: its owner's flag, colour 1. Out of sight (seen
    // before) it shows none: it may have changed hands since.
    const Point rivals = view.CellToScreen(Point(23, 22)) + flagPoint(kCastleAvatar);
    // This reads the list of the latest Draw, so after the fog changes the view must draw before
    // asking again.
    auto rivalFlag = [&] {
        for (const MapDrawItem* f : ItemsOf(view.DrawList(), 135))
            if (Point(f->x, f->y) == rivals) return true;
        return false;
    };
    ASSERT_FALSE(local->Fog().IsHidden(23, 22));
    EXPECT_TRUE(rivalFlag());
    local->Fog().DemoteVisible();
    view.Draw(frame);
    EXPECT_FALSE(rivalFlag());
}

TEST_F(MapRendererTest, PathMarkersByTodaysMovement) {
    Build(36);
    // Four steps of 100 for a hero with 250 points: two within today, the third beyond.
    walker->path.Reset(walker->Cell());
    // PushFront puts each step before the others, so the route is built from its far end back to
    // the hero.
    for (int i = 4; i >= 1; --i)
        walker->path.PushFront(walker->x + i, walker->y, 100, i == 4 ? PathStepKind::Enter : PathStepKind::Move);
    walker->movementPoints = 250;
    MapView view(kView, &owner, world(), db());
    view.CenterOn(walker->Cell());
    Image16 frame(Size(320, 240));
    view.Draw(frame);
    std::vector<std::pair<SpriteId, Point>> markers;
    for (const MapDrawItem& it : view.DrawList().Items())
        if (it.sprite == 669 || it.sprite == 675) markers.push_back({it.sprite, Point(it.x, it.y)});
    // Running costs of 100 and 200 fit into 250 and give sprite 669, while 300 does not and gives
    // 675. The fourth step, of kind Enter, gets neither marker.
    ASSERT_EQ(markers.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(markers[static_cast<size_t>(i)].first, i < 2 ? 669u : 675u);
        EXPECT_EQ(markers[static_cast<size_t>(i)].second, view.CellToScreen(walker->Cell() + Point(i + 1, 0)));
    }
    // While the first step is being walked it is paid already and not marked.
    walker->StartStep();
    view.Draw(frame);
    int count = 0;
    for (const MapDrawItem& it : view.DrawList().Items())
        if (it.sprite == 669 || it.sprite == 675) ++count;
    EXPECT_EQ(count, 2);
    // Another player's turn, or the hero of someone else: no markers.
    walker->StopWalk();
    world().SetCurrentPlayer(rival);
    view.Draw(frame);
    EXPECT_TRUE(ItemsOf(view.DrawList(), 669).empty());
}

TEST(PathEnd, Texts) {
    // The number is (cost - points) / daily maximum + 1, with the division truncated: 150 / 100 +
    // 1 = 2.
    EXPECT_EQ(PathEndText(false, 400, 250, 100), String(u"#S1#B000#FFC0"
                                                        u"2"));
    // An exact multiple still adds one: 150 / 150 + 1 = 2.
    EXPECT_EQ(PathEndText(false, 400, 250, 150), String(u"#S1#B000#FFC0"
                                                        u"2"));
    EXPECT_EQ(PathEndText(false, 1000, 0, 100), String(u"#S1#B000#FFC0"
                                                       u"11"));
    // A cost that today's points just cover gives no text at all, not a 1.
    EXPECT_EQ(PathEndText(false, 250, 250, 100), String());
    // With the flag set, the text after the colour code FFFF is the whole cost with the points in
    // brackets.
    EXPECT_EQ(PathEndText(true, 400, 250, 100), String(u"#S0#B000#FFFF400 (250)"));
    EXPECT_EQ(PathEndText(false, 400, 250, 0), String(u"#S1#B000#FFC0"
                                                      u"151"))
        << "a daily maximum of 0 counts as 1";
}

TEST_F(MapRendererTest, WithoutAViewedPlayerNoGuardsNoFogFlagsEverywhere) {
    Build(36);
    MapView view(kView, &owner, world(), db());
    view.CenterOn(Point(18, 18));
    Image16 withFog(Size(320, 240)), without(Size(320, 240));
    view.Draw(withFog);
    // Exactly one guard shows while there is a local player, which gives the empty result further
    // down its meaning.
    const u32 guardsSeen = static_cast<u32>(ItemsOf(view.DrawList(), 785 + 40).size());
    EXPECT_EQ(guardsSeen, 1u);
    world().SetLocalPlayer(nullptr);
    view.Draw(without);
    EXPECT_TRUE(ItemsOf(view.DrawList(), 785 + 40).empty());
    EXPECT_FALSE(SameImage(withFog, without));
    // The rival's castle, out of the local player's sight, now shows its flag.
    bool rivalFlag = false;
    for (const MapDrawItem* f : ItemsOf(view.DrawList(), 135))
        if (f->key == MapDepthKey(23, 22)) rivalFlag = true;
    EXPECT_TRUE(rivalFlag);
}

TEST_F(MapRendererTest, OutOfRangeIndexesAreNotDrawn) {
    Build(36);
    // The avatar index sits in the upper 16 bits of the cell; the mask keeps the lower half as it
    // was.
    world().At(17, 19) = (world().At(17, 19) & 0xFFFF) | 5000u << 16;  // no such avatar
    guardian->facing = 9;
    for (const MapGuard* g : world().MapGuards()) const_cast<MapGuard*>(g)->avatar = 785 + 45;
    MapView view(kView, &owner, world(), db());
    view.CenterOn(Point(18, 18));
    Image16 frame(Size(320, 240));
    view.Draw(frame);
    for (const MapDrawItem& it : view.DrawList().Items()) {
        EXPECT_NE(it.sprite, 785u + 45);
        // The range 453 to 524 holds all 72 pictures of the guardian's class, whatever the facing
        // or frame.
        EXPECT_FALSE(it.sprite >= 237 + 72 * 3 && it.sprite < 237 + 72 * 4) << "a hero of facing 9 is not drawn";
    }
}

TEST_F(MapRendererTest, SurveyDrawingKeysAndWalkingHeroes) {
    Build(36);
    MapView view(kView, &owner, world(), db());
    view.CenterOn(Point(18, 18));
    // Facing his first step, as he does once he starts it.
    walker->facing = static_cast<u8>(walker->path.FirstStepFacing());
    Image16 before(Size(640, 412)), after(Size(640, 412));
    view.DrawSurvey(before, view.Scroll() - Point(160, 103));
    walker->StartStep();
    // The view keeps this animation to the end of the test, so the last survey is drawn with it
    // still set. Only StopWalk lies between the picture without the hero and the one with him
    // again.
    view.SetAnimation(new HeroStepAnimation(&view, walker));
    view.DrawSurvey(after, view.Scroll() - Point(160, 103));
    EXPECT_FALSE(SameImage(before, after)) << "a walking hero leaves the survey picture";
    walker->StopWalk();
    Image16 again(Size(640, 412));
    view.DrawSurvey(again, view.Scroll() - Point(160, 103));
    EXPECT_TRUE(SameImage(before, again)) << "the running animation is not part of it";
}

// The pictures of the scene (saved as well) at the map's centre, corners and a side, with the
// grid, cursor and a map text, without fog, and the survey picture: the ground cache's copy
// covers the whole view wherever it looks, and each extra layer changes the picture.
TEST_F(MapRendererTest, PicturesCoverTheViewAndShowEachLayer) {
    Build(48);
    MapView view(kView, &owner, world(), db());
    // A marker colour laid under the picture: a pixel that still has it after Draw was not
    // painted. This relies on the scene itself not using that colour.
    constexpr u16 kUnder = 0xF81F;
    Image16 frame(Size(320, 240));
    auto coversTheView = [&](const char* what) {
        i32 left = 0;
        for (i32 y = kView.y; y < kView.y + kView.height; ++y)
            for (i32 x = kView.x; x < kView.x + kView.width; ++x) left += frame.At(x, y) == kUnder;
        EXPECT_EQ(left, 0) << what;
    };
    struct Place {
        Point cell;
        const char* name;
    } shots[] = {
        {{24, 24}, "map_centre"}, {{0, 0}, "map_top_corner"}, {{30, 20}, "map_east"}, {{47, 47}, "map_bottom_corner"}};
    for (const Place& s : shots) {
        view.CenterOn(s.cell);
        frame.Fill(kUnder);
        view.Draw(frame);
        coversTheView(s.name);
        Shot(frame, s.name);
    }
    view.CenterOn(Point(24, 24));
    frame.Fill(kUnder);
    view.Draw(frame);
    Image16 plain(Size(320, 240));
    // Blit copies frame into its argument. The copy is needed because the next Draw paints over
    // frame.
    frame.Blit(plain, Point(0, 0));

    view.cursorCell = Point(27, 25);
    view.cursorSprite = 682;
    view.AddMapText(String(u"+1000"), Point(22, 25));
    view.Update(Fixed::FromRaw(40000));
    view.Draw(frame);
    Image16 marked(Size(320, 240));
    frame.Blit(marked, Point(0, 0));
    EXPECT_FALSE(SameImage(plain, marked)) << "the cursor and the text show";
    // The cursor and the text stay on, so the grid is the only thing that sets this picture apart
    // from the marked one.
    view.SetShowGrid(true);
    view.Draw(frame);
    EXPECT_FALSE(SameImage(marked, frame)) << "the grid shows";
    Shot(frame, "map_grid_cursor_text");

    world().SetLocalPlayer(nullptr);
    // The grid goes off again so that the comparison with the marked picture shows the effect of
    // having no local player, not that of the grid.
    view.SetShowGrid(false);
    view.Draw(frame);
    EXPECT_FALSE(SameImage(marked, frame)) << "no fog without a viewed player";
    Shot(frame, "map_no_fog");
    world().SetLocalPlayer(local);

    Image16 survey(Size(1280, 824));
    survey.Fill(kUnder);
    view.DrawSurvey(survey, view.Scroll() - Point(160 * 3, 103 * 3));
    i32 untouched = 0;
    for (i32 y = 0; y < 824; ++y)
        for (i32 x = 0; x < 1280; ++x) untouched += survey.At(x, y) == kUnder;
    // The map need not fill so large a picture, so it is enough that some pixels were painted.
    EXPECT_LT(untouched, 1280 * 824) << "the survey picture holds the map";
    Shot(survey, "survey_picture");
}
