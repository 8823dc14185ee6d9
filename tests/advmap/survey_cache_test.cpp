// The survey picture kept between entries: shown again only while it is exactly what a fresh
// drawing gives, drawn afresh after any change to what it shows.
#include <gtest/gtest.h>

#include <functional>

#include "advmap/map_view.h"
#include "map_scene.h"
#include "world/hero.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/player.h"
#include "world/world.h"

namespace {

const Rect kView(0, 18, 320, 204);

}  // namespace

class SurveyCacheTest : public MapScene {
protected:
    // Both views enter the survey at the scale, then the keeping one again with nothing
    // changed: every kept picture must equal the fresh one, the second entry must reuse it.
    void Enter(u32 shift, bool filtered, const char* what) {
        // Zooming out round the middle (160, 103) of the 320 x 206 picture keeps the same map
        // point there. At shift 1 the origin moves by -160 and -103, at shift 3 by -1120 and -721.
        const i32 scale = 1 << shift;
        const Point origin(kept->ScrollX() - 160 * scale + 160, kept->ScrollY() - 103 * scale + 103);
        Image16 a(Size(320, 206)), b(Size(320, 206)), again(Size(320, 206));
        kept->DrawSurveyReduced(a, origin, shift, filtered);
        fresh->DrawSurveyReduced(b, origin, shift, filtered);
        // A kept picture that missed the latest change would differ here. A failed ASSERT leaves
        // only this helper, and the calling test goes on.
        ASSERT_TRUE(SameImage(a, b)) << what << " at scale " << shift << (filtered ? " filtered" : "");
        // The count must stand still over the second entry. The picture is compared as well, since
        // reuse alone does not prove it is the right one.
        const u32 drawn = kept->SurveyCompositions();
        kept->DrawSurveyReduced(again, origin, shift, filtered);
        EXPECT_EQ(kept->SurveyCompositions(), drawn) << what << " at scale " << shift;
        ASSERT_TRUE(SameImage(again, b)) << what << " again at scale " << shift;
    }

    std::unique_ptr<MapView> kept, fresh;
};

// Each map size a case of its own.
class SurveyCacheMaps : public SurveyCacheTest, public testing::WithParamInterface<int> {};

TEST_P(SurveyCacheMaps, KeptPictureEqualsAFreshOneThroughEveryKindOfChange) {
    const int size = GetParam();
    Build(size);
    const int m = size / 2;
    kept.reset(new MapView(kView, &owner, world(), db()));
    fresh.reset(new MapView(kView, &owner, world(), db()));
    // With caching off, this view supplies the reference pictures.
    fresh->SetSurveyCaching(false);
    for (MapView* view : {kept.get(), fresh.get()}) view->CenterOn(Point(m, m));

    // The changes add up and run in the order listed, so a walk starts before it stops and the
    // local player returns after having been taken away. The ground change flips the lowest bit of
    // the corner terrain in bits 8..11.
    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"nothing", [] {}},
        {"a hero turns", [&] { walker->facing = (walker->facing + 3) % 8; }},
        {"a hero moves", [&] { stranger->MoveTo(stranger->Cell() + Point(1, 1)); }},
        {"a hero starts walking", [&] { guardian->StartStep(); }},
        {"a hero stops walking", [&] { guardian->StopWalk(); }},
        {"fog lifts", [&] { local->Fog().Reveal(m + 6, m - 6, 3); }},
        {"sight fades to seen", [&] { local->Fog().DemoteVisible(); }},
        {"ground changes", [&] { world().At(m - 1, m + 1) ^= 0x0100; }},
        {"scenery goes",
         [&] { world().At(m + 3, m - 4) = (world().At(m + 3, m - 4) & 0xFFFF) | MapGrid::kNoAvatar << 16; }},
        {"an item is taken", [&] { world().RemoveMapItem(world().MapItems().First()); }},
        {"a guard is beaten", [&] { world().RemoveMapGuard(world().MapGuards().First()); }},
        {"the view scrolls",
         [&] {
             // Seven is a multiple of neither 2 nor 8, so the scroll is no whole number of picture
             // pixels at either scale.
             for (MapView* view : {kept.get(), fresh.get()}) view->SetScrollX(view->ScrollX() + 7);
         }},
        {"another player looks", [&] { world().SetLocalPlayer(rival); }},
        {"no player looks", [&] { world().SetLocalPlayer(nullptr); }},
        {"the player looks again", [&] { world().SetLocalPlayer(local); }},
    };
    // The smallest and the largest scale after every change, filtered or not by turns.
    bool filtered = true;
    for (const Change& change : changes) {
        change.apply();
        Enter(1, filtered, change.what);
        Enter(3, !filtered, change.what);
        // The middle scale is tried once, on the untouched scene.
        if (&change == &changes[0]) Enter(2, filtered, change.what);
        filtered = !filtered;
    }
    // Views go first, then the game with its mine, and last the template that the mine was built
    // from.
    kept.reset();
    fresh.reset();
    ResetGame();
    mineTemplate.reset();
}

// At shift 3 the picture spans 2560 x 1648 map pixels: the 36 map (1440 x 720) fits inside, while
// the 72 map (2880 x 1440) is too wide.
INSTANTIATE_TEST_SUITE_P(Sizes, SurveyCacheMaps, testing::Values(36, 72), testing::PrintToStringParamName());

TEST_F(SurveyCacheTest, SceneryFromBelowThePictureCounts) {
    Build(72);
    kept.reset(new MapView(kView, &owner, world(), db()));
    fresh.reset(new MapView(kView, &owner, world(), db()));
    fresh->SetSurveyCaching(false);
    for (MapView* view : {kept.get(), fresh.get()}) view->CenterOn(Point(36, 36));
    const Point origin(kept->ScrollX() - 160, kept->ScrollY() - 103);
    Image16 before(Size(320, 206)), a(Size(320, 206)), b(Size(320, 206));
    // Leaves a picture in the keeping view that must not be shown again once a castle stands below
    // the edge.
    kept->DrawSurveyReduced(before, origin, 1, true);
    // The lowest free cell under the bottom edge whose castle still reaches up into the picture.
    const MapFrame frame = MakeSurveyFrame(72, Size(640, 412), origin);
    Point below = kNonePoint;
    // Goes up from row 640 towards the bottom edge at 412, which is 206 rows at scale 2, so the
    // first hit is the lowest. The 40 pixel band of columns lies round the middle, 320.
    for (int py = 640; py > 412 && below.IsNone(); --py)
        for (int y = 0; y < 72 && below.IsNone(); ++y)
            for (int x = 0; x < 72 && below.IsNone(); ++x) {
                const Point p = IsoCellToPixel(5, Point(x, y)) + frame.offset;
                if (p.y != py || p.x < 300 || p.x >= 340 ||
                    MapGrid::AvatarIndex(world().At(x, y)) != MapGrid::kNoAvatar)
                    continue;
                const u32 word = world().At(x, y);
                PutScenery(Point(x, y), kCastleAvatar);
                // The uncached view decides. If the castle changes nothing, the cell gets its old
                // word back; if it does, the castle stays, the search ends and b keeps the picture
                // for the final comparison.
                fresh->DrawSurveyReduced(b, origin, 1, true);
                if (!SameImage(b, before))
                    below = Point(x, y);
                else
                    world().At(x, y) = word;
            }
    ASSERT_FALSE(below.IsNone());
    kept->DrawSurveyReduced(a, origin, 1, true);
    EXPECT_TRUE(SameImage(a, b)) << "a castle at " << below.x << "," << below.y;
}
