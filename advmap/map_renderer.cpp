// The live drawing of the adventure map and the survey drawing, which is a reduced copy of it.
#include "advmap/map_view.h"

#include <cstring>

#include "advmap/terrain_tiles.h"
#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "world/avatar.h"
#include "world/fog_map.h"
#include "world/castle.h"
#include "world/castle_type.h"
#include "world/creature_info.h"
#include "world/hero_template.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/own_cnst_template.h"
#include "world/player.h"
#include "world/vis_cnst.h"
#include "world/world.h"

// Flag places by facing, then by animation frame; frame 0 is the standing picture. HeroFlagPoint
// takes (5, 40) off each entry, so facing 0, frame 0 puts the flag at (4, 7) - (5, 40) = (-1, -33)
// from the hero's point.
const Point HeroFlagOffsets[8][9] = {
    {{4, 7}, {4, 5}, {4, 4}, {4, 5}, {4, 7}, {4, 6}, {4, 4}, {4, 5}, {4, 6}},
    {{8, 7}, {9, 7}, {8, 7}, {9, 8}, {10, 8}, {10, 7}, {9, 7}, {8, 7}, {7, 7}},
    {{11, 8}, {12, 8}, {11, 8}, {10, 8}, {10, 9}, {9, 9}, {10, 8}, {11, 8}, {10, 8}},
    {{13, 7}, {14, 7}, {13, 8}, {11, 9}, {13, 9}, {14, 10}, {14, 9}, {14, 8}, {12, 7}},
    {{32, 8}, {32, 9}, {32, 10}, {32, 8}, {32, 9}, {32, 10}, {32, 11}, {32, 8}, {32, 9}},
    {{20, 7}, {19, 7}, {20, 8}, {19, 9}, {20, 9}, {19, 10}, {19, 9}, {19, 8}, {22, 7}},
    {{22, 8}, {21, 8}, {22, 8}, {23, 8}, {23, 9}, {24, 9}, {23, 8}, {22, 8}, {23, 8}},
    {{25, 7}, {24, 7}, {25, 7}, {24, 8}, {23, 8}, {23, 7}, {24, 7}, {25, 7}, {26, 7}},
};

// Each class has 72 pictures in a row, 8 facings of 9 frames. Class 2, facing 3, frame 4 is 144 +
// 27 + 4 = 175 places after the first. Anything out of range gives kNoMapSprite, which callers
// test before they list the picture.
SpriteId HeroPicture(i32 heroClass, i32 facing, i32 frame) {
    if (heroClass < 0 || heroClass >= kHeroClassCount || facing < 0 || facing > 7 || frame < 0 || frame > 8)
        return kNoMapSprite;
    return static_cast<SpriteId>(MapSprites::Hero + 72 * heroClass + 9 * facing + frame);
}

// Facings 4 to 7 take their flags from a second run, in the same colour order. A colour of -1,
// which Draw passes for a hero without an owner, gives no flag.
SpriteId HeroFlagPicture(i32 facing, i32 colour) {
    if (facing < 0 || facing > 7 || colour < 0 || colour >= kPlayerColourCount) return kNoMapSprite;
    return static_cast<SpriteId>((facing < 4 ? MapSprites::Flag : MapSprites::FlagOtherWay) + colour);
}

// The facing is masked and a frame out of range counts as 0, so the table is never read outside
// its bounds.
Point HeroFlagPoint(Point heroPoint, i32 facing, i32 frame) {
    const Point d = HeroFlagOffsets[facing & 7][frame < 0 || frame > 8 ? 0 : frame];
    return heroPoint + d - Point(5, 40);
}

namespace {

// Plain division rounds towards zero, which would make the cell ranges too small on the negative
// side: -5 / 20 is 0, but the cell wanted is -1. The divisor must not be zero.
i32 FloorDiv(i32 a, i32 b) {
    i32 q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0))) --q;
    return q;
}

// With no viewed player there is no fog to ask, and every cell counts as visible.
bool VisibleTo(const Player* viewed, i32 x, i32 y) { return !viewed || !viewed->Fog().IsHidden(x, y); }

bool InMap(const World& world, i32 x, i32 y) { return x >= 0 && y >= 0 && x < world.Width() && y < world.Height(); }

// The box every avatar piece covers, read afresh (right and bottom exclusive).
Rect ReadAvatarReach(const GameDatabase& db) {
    i32 left = 0, top = 0, right = 0, bottom = 0;
    // The first piece sets the box instead of widening it. Starting from zeros would pull the
    // point (0, 0) into a box whose pieces all lie to one side of it.
    bool any = false;
    for (const Avatar* avatar : db.avatars) {
        if (!avatar) continue;
        for (const AvatarPiece& piece : avatar->pieces) {
            const SpriteInfo* info = TheSpriteStore.Find(piece.sprite);
            if (!info || info->width == 0 || info->height == 0) continue;
            const i32 l = piece.dx + info->anchorX, t = piece.dy + info->anchorY;
            const i32 r = l + info->width, b = t + info->height;
            if (!any) {
                left = l, top = t, right = r, bottom = b;
                any = true;
            } else {
                if (l < left) left = l;
                if (t < top) top = t;
                if (r > right) right = r;
                if (b > bottom) bottom = b;
            }
        }
    }
    return any ? Rect(left, top, right - left, bottom - top) : Rect(0, 0, 0, 0);
}

}  // namespace

// The box is read again when the database, its avatar array or the sprite store's change count
// differs from the key it was kept under. Between such changes the kept box relies on the piece
// offsets staying as they were.
const Rect& MapView::AvatarReach(const GameDatabase& db) const {
    const ReachKey key{&db, db.avatars.Items(), db.avatars.Count(), TheSpriteStore.Changes()};
    if (!reachKeeping_ || !reachValid_ || !(reachKey_ == key)) {
        reach_ = ReadAvatarReach(db);
        reachKey_ = key;
        reachValid_ = true;
    }
    return reach_;
}

// The order matters for equal keys. Scenery is listed first, so a hero or item is drawn over the
// upright scenery of its own cell.
void MapView::ListScene(MapDrawList& list, const World& world, const GameDatabase& db, Point s, const Rect& area,
                        bool survey, bool fullScan) const {
    ListScenery(list, world, db, s, area, survey, fullScan);
    ListObjects(list, world, db, s, survey, fullScan);
}

// Turns the area into ranges of u and v that hold every cell whose scenery could touch it. The
// ranges are wider than needed, which costs only a few extra looks, as the sprites are tested one
// by one later. Callers must check range.any, which stays unset when there is no scenery or no
// area.
MapView::SceneryRange MapView::SceneryCells(const GameDatabase& db, Point s, const Rect& area) const {
    SceneryRange range;
    const Rect reach = AvatarReach(db);
    if (reach.IsEmpty() || area.IsEmpty()) return range;
    // A cell at u = x - y, v = x + y has its point at (20 u, 10 v) + s.
    range.any = true;
    // The cell's point may lie left of the area by the reach to its right, and right of it by the
    // reach to its left. With s.x = 0, an area from 0 to 800 and a reach from -100 to 100, umin is
    // -100 / 20 - 1 = -6 and umax is 900 / 20 + 1 = 46.
    range.umin = FloorDiv(area.x - s.x - reach.x - reach.width, 20) - 1;
    range.umax = FloorDiv(area.x + area.width - s.x - reach.x, 20) + 1;
    range.vmin = FloorDiv(area.y - s.y - reach.y - reach.height, 10) - 1;
    range.vmax = FloorDiv(area.y + area.height - s.y - reach.y, 10) + 1;
    return range;
}

void MapView::ListScenery(MapDrawList& list, const World& world, const GameDatabase& db, Point s, const Rect& area,
                          bool survey, bool fullScan) const {
    const i32 w = world.Width(), h = world.Height();
    // Cells with the same x + y share a screen row. The live key orders them from left to right:
    // (2, 3) gives 52 and (3, 2) gives 53. In the survey both give 5, so the order of listing
    // decides.
    auto keyOf = [survey](i32 x, i32 y) { return survey ? static_cast<u32>(x + y) : MapDepthKey(x, y); };

    // Objects and scenery of the tile grid, whatever the fog: the fog pass covers them.
    auto listCell = [&](i32 x, i32 y) {
        const u32 index = MapGrid::AvatarIndex(world.At(x, y));
        if (index == MapGrid::kNoAvatar) return;
        const Avatar* avatar = db.AvatarAt(index);
        if (!avatar) return;
        const Point p = IsoCellToPixel(5, Point(x, y)) + s;
        const u32 key = keyOf(x, y);
        // Every piece takes the key of the cell, whatever its own offset, so the pieces of one
        // avatar keep their listed order within a pass. The kind of the sprite serves as its
        // shadow value.
        for (const AvatarPiece& piece : avatar->pieces)
            list.AddSprite(piece.sprite, p + Point(piece.dx, piece.dy),
                           static_cast<u8>(TheSpriteStore.GetKind(piece.sprite)), piece.layer, key, 255);
    };
    // Both scans must go row by row, since different cells can share a key: (10, 0) and (0, 11)
    // both give 110. Another order of listing would swap such pictures and make the two scans
    // differ.
    if (fullScan) {
        for (i32 y = 0; y < h; ++y)
            for (i32 x = 0; x < w; ++x) listCell(x, y);
    } else {
        // Only cells whose pictures can reach the area, in the same row order as the full scan.
        const SceneryRange range = SceneryCells(db, s, area);
        if (range.any) {
            const i32 umin = range.umin, umax = range.umax, vmin = range.vmin, vmax = range.vmax;
            // As y = (v - u) / 2, the lowest row comes from the smallest v and the largest u. The
            // upper bound has a row to spare; the limits on x leave nothing to list in it.
            i32 y0 = FloorDiv(vmin - umax, 2), y1 = FloorDiv(vmax - umin, 2) + 1;
            if (y0 < 0) y0 = 0;
            if (y1 > h - 1) y1 = h - 1;
            for (i32 y = y0; y <= y1; ++y) {
                // x must satisfy both x - y within the u range and x + y within the v range. With
                // u 0 to 4 and v 2 to 6, row 1 gives x from 1 to 5, row 3 only x = 3, and row 4
                // nothing, since x0 = 4 is past x1 = 2.
                i32 x0 = umin + y, x1 = umax + y;
                if (vmin - y > x0) x0 = vmin - y;
                if (vmax - y < x1) x1 = vmax - y;
                if (x0 < 0) x0 = 0;
                if (x1 > w - 1) x1 = w - 1;
                for (i32 x = x0; x <= x1; ++x) listCell(x, y);
            }
        }
    }
}

namespace {
// Whether the sprite drawn with its point at `at` has an opaque pixel at the screen point: the
// pixel is drawn over two different backgrounds, and an opaque one changes at least one.
bool OpaqueAt(SpriteId sprite, Point at, Point point) {
    const Size size = TheSpriteStore.GetSize(sprite);
    const Point anchor = TheSpriteStore.GetAnchor(sprite);
    // The point is brought into the sprite's own coordinates, where (0, 0) is its top left pixel.
    // Points outside the sprite are turned away before anything is drawn.
    const Point inside = point - at - anchor;
    if (inside.x < 0 || inside.y < 0 || inside.x >= size.width || inside.y >= size.height) return false;
    Image16 probe(Size(1, 1));
    // One background is not enough: a black pixel leaves a black probe unchanged and shows only on
    // the white one.
    for (const u16 background : {u16(0x0000), u16(0xFFFF)}) {
        probe.At(0, 0) = background;
        // Drawing adds the sprite's anchor to the point, so the anchor is taken off here and the
        // chosen pixel lands on the probe's single pixel.
        TheSpriteStore.DrawPart(sprite, probe, Rect(inside.x, inside.y, 1, 1), -anchor.x, -anchor.y);
        if (probe.At(0, 0) != background) return true;
    }
    return false;
}
}  // namespace

// The heroes as ListObjects draws them: standing, on the map and in the viewed player's sight.
const Hero* MapView::HeroFigureAt(Point screenPoint, const Hero* except) const {
    const World& world = world_;
    const Player* viewed = world.LocalPlayer();
    const Hero* front = nullptr;
    u32 frontKey = 0;
    for (const Player* player : world.Players())
        for (const Hero* hero : player->Heroes()) {
            // A walking hero is passed over because his picture comes from the running animation,
            // away from the place tested here. The tests have to stay in step with those of
            // ListObjects, or a hero could be found where none is drawn.
            if (hero == except || hero->IsWalking() || !InMap(world, hero->x, hero->y) ||
                !VisibleTo(viewed, hero->x, hero->y))
                continue;
            const SpriteId picture = HeroPicture(hero->GetClass(), hero->facing, 0);
            if (picture == kNoMapSprite || !OpaqueAt(picture, CellToScreen(hero->Cell()), screenPoint)) continue;
            const u32 key = MapDepthKey(hero->x, hero->y);
            // Of heroes with equal keys the later one wins, as it is also listed later and so
            // drawn on top.
            if (!front || key >= frontKey) {
                front = hero;
                frontKey = key;
            }
        }
    return front;
}

const MapObject* MapView::BuildingPictureAt(Point screenPoint, u32* key) const {
    const World& world = world_;
    const GameDatabase& db = db_;
    // The offset that turns a cell's pixel point into a screen point, which SceneryCells needs.
    // The area is the one pixel asked about, so only cells whose scenery could cover that pixel
    // are looked at.
    const Point s = CellToScreen(Point(0, 0)) - IsoCellToPixel(5, Point(0, 0));
    const SceneryRange range = SceneryCells(db, s, Rect(screenPoint.x, screenPoint.y, 1, 1));
    const MapObject* front = nullptr;
    u32 frontKey = 0;
    // A building's pictures stand on its entry cell, where a visiting hero stands in its place.
    // They are drawn whatever the fog, as the scenery is: out of sight they show darker.
    for (i32 v = range.vmin; range.any && v <= range.vmax; ++v)
        for (i32 u = range.umin; u <= range.umax; ++u) {
            // x - y and x + y are both even or both odd, so a mixed pair belongs to no cell. u = 3
            // and v = 7 give cell (5, 2), while u = 3 and v = 6 would fall between cells.
            if (((u + v) & 1) != 0) continue;
            const i32 x = (u + v) / 2, y = (v - u) / 2;
            if (!InMap(world, x, y)) continue;
            const Object* thing = world.ObjectAt(Point(x, y));
            if (const Hero* visitor = ObjectAs<Hero>(thing)) thing = visitor->objectUnder;
            const MapObject* object = nullptr;
            if (const OwnCnst* owned = ObjectAs<OwnCnst>(thing))
                object = owned;
            else if (const VisCnst* visited = ObjectAs<VisCnst>(thing))
                object = visited;
            else if (const Castle* castle = ObjectAs<Castle>(thing))
                object = castle;
            // A building can be met on a cell other than its own; only its own cell counts here,
            // so it is tested once and with its own avatar.
            if (!object || object->x != x || object->y != y) continue;
            const Avatar* avatar = db.AvatarAt(MapGrid::AvatarIndex(world.At(x, y)));
            if (!avatar) continue;
            const Point at = CellToScreen(Point(x, y));
            // Ground pieces do not count, since upright pictures are drawn after all of them. One
            // opaque upright piece is enough.
            bool covers = false;
            for (const AvatarPiece& piece : avatar->pieces)
                if (piece.layer != 0 && OpaqueAt(piece.sprite, at + Point(piece.dx, piece.dy), screenPoint))
                    covers = true;
            const u32 k = MapDepthKey(x, y);
            // The walk does not run in key order, so the keys are compared. Ties still agree with
            // the drawing: (10, 0) and (0, 11) share key 110, and the second comes later both
            // here, by v, and in the drawing, by row.
            if (covers && (!front || k >= frontKey)) {
                front = object;
                frontKey = k;
            }
        }
    // The key is 0 when nothing was found, but cell (0, 0) has key 0 as well. Callers have to test
    // the returned pointer and not the key.
    if (key) *key = frontKey;
    return front;
}

// The items and guards as ListObjects draws them: on the map and in the viewed player's sight
// (guards only when a player is viewed).
const MapObject* MapView::StandingPictureAt(Point screenPoint, u32* key) const {
    const World& world = world_;
    const Player* viewed = world.LocalPlayer();
    const MapObject* front = nullptr;
    u32 frontKey = 0;
    // Keeps the frontmost candidate so far. Items are offered before guards, as in ListObjects, so
    // a guard wins over an item with the same key.
    auto consider = [&](const MapObject* object, i32 avatar) {
        if (!OpaqueAt(static_cast<SpriteId>(avatar), CellToScreen(Point(object->x, object->y)), screenPoint)) return;
        const u32 k = MapDepthKey(object->x, object->y);
        if (!front || k >= frontKey) {
            front = object;
            frontKey = k;
        }
    };
    for (const MapItem* item : world.MapItems())
        if (InMap(world, item->x, item->y) && VisibleTo(viewed, item->x, item->y)) consider(item, item->avatar);
    if (viewed)
        for (const MapGuard* guard : world.MapGuards())
            if (InMap(world, guard->x, guard->y) && VisibleTo(viewed, guard->x, guard->y) &&
                guard->avatar >= i32(MapSprites::Guard) && guard->avatar < i32(MapSprites::Guard + kCreatureTypeCount))
                consider(guard, guard->avatar);
    if (key) *key = frontKey;
    return front;
}

void MapView::ListObjects(MapDrawList& list, const World& world, const GameDatabase& db, Point s, bool survey,
                          bool fullScan) const {
    const Player* viewed = world.LocalPlayer();
    auto keyOf = [survey](i32 x, i32 y) { return survey ? static_cast<u32>(x + y) : MapDepthKey(x, y); };
    for (const Player* player : world.Players()) {
        const i32 colour = player->ColourId();
        for (const Hero* hero : player->Heroes()) {
            // Walking heroes are left out here; Draw lists the moving one from the running
            // animation. DrawSurvey has no such step, so a walking hero is absent from the survey.
            if (hero->IsWalking() || !InMap(world, hero->x, hero->y) || !VisibleTo(viewed, hero->x, hero->y)) continue;
            const i32 f = hero->facing;
            const SpriteId picture = HeroPicture(hero->GetClass(), f, 0);
            if (picture == kNoMapSprite) continue;
            const SpriteId flag = HeroFlagPicture(f, colour);
            const Point p = IsoCellToPixel(5, hero->Cell()) + s;
            const Point fp = HeroFlagPoint(p, f, 0);
            const u32 key = keyOf(hero->x, hero->y);
            list.AddSprite(picture, p, 1, 2, key, 255);
            if (flag != kNoMapSprite) list.AddSprite(flag, fp, 0, 2, key, 255);
            // The top copies belong to the live drawing only. Their key is 1024 higher, so a hero
            // at (3, 2) with key 53 is drawn again at 1077, after upright pictures with smaller
            // keys that may have covered him.
            if (survey) continue;
            // A faint copy over whatever stands in front, and the flag kept in sight.
            list.AddSprite(picture, p, 0, 2, key + kTopCopyKey, 32);
            if (flag != kNoMapSprite) list.AddSprite(flag, fp, 0, 2, key + kTopCopyKey, 255);
        }
        const SpriteId ownerFlag =
            colour >= 0 && colour < kPlayerColourCount ? MapSprites::Flag + colour : kNoMapSprite;
        if (ownerFlag == kNoMapSprite) continue;
        // Owners' flags at the flag points of every visible footprint cell's picture.
        auto listFlags = [&](const ObjectTemplate* footprint, const MapObject* object, bool keyOfOwnCell) {
            if (!footprint) return;
            for (const CellOffset& d : footprint->cells) {
                const i32 cx = object->x + d.dx, cy = object->y + d.dy;
                if (!InMap(world, cx, cy)) continue;
                const u32 index = MapGrid::AvatarIndex(world.At(cx, cy));
                if (index == MapGrid::kNoAvatar) continue;
                const Avatar* avatar = db.AvatarAt(index);
                if (!avatar) continue;
                const Point p = IsoCellToPixel(5, Point(cx, cy)) + s;
                // Reaches makes the same test as AddSprite, so leaving a cell early changes
                // nothing in the list. One flag point within the clip is enough to go on.
                if (!fullScan) {
                    // Flags out of the area would be dropped anyway: spare the fog its look.
                    bool reaches = false;
                    for (const AvatarCell& fp : avatar->flagPoints)
                        if (list.Reaches(ownerFlag, p + Point(fp.dx, fp.dy))) reaches = true;
                    if (!reaches) continue;
                }
                if (!VisibleTo(viewed, cx, cy)) continue;
                // Decides whether a flag sorts with the cell it stands on or with the whole
                // object. For an object at (5, 5), a flag over cell (4, 5) gets 94 in the first
                // case and 105 in the second.
                const u32 key = keyOfOwnCell ? keyOf(cx, cy) : keyOf(object->x, object->y);
                for (const AvatarCell& fp : avatar->flagPoints)
                    list.AddSprite(ownerFlag, p + Point(fp.dx, fp.dy), 0, 2, key, 255);
            }
        };
        // An owned object's flags share one depth, that of the object's own cell. A castle's flags
        // are sorted cell by cell with the footprint they stand on.
        for (const OwnCnst* cnst : player->OwnedObjects()) listFlags(cnst->Template(), cnst, false);
        for (const Castle* castle : player->Castles()) listFlags(castle->Type(), castle, true);
    }

    // Items and guards out of the area would be dropped anyway: the fast form asks the fog
    // only about those that reach it.
    for (const MapItem* item : world.MapItems()) {
        if (!InMap(world, item->x, item->y)) continue;
        const SpriteId picture = static_cast<SpriteId>(item->avatar);
        const Point p = IsoCellToPixel(5, Point(item->x, item->y)) + s;
        if (!fullScan && !list.Reaches(picture, p)) continue;
        if (!VisibleTo(viewed, item->x, item->y)) continue;
        list.AddSprite(picture, p, 1, 2, keyOf(item->x, item->y), 255);
    }
    if (viewed) {
        for (const MapGuard* guard : world.MapGuards()) {
            if (!InMap(world, guard->x, guard->y)) continue;
            const SpriteId picture = static_cast<SpriteId>(guard->avatar);
            const Point p = IsoCellToPixel(5, Point(guard->x, guard->y)) + s;
            if (!fullScan && !list.Reaches(picture, p)) continue;
            if (viewed->Fog().IsHidden(guard->x, guard->y)) continue;
            // BuildingPictureAt has no such test, but StandingPictureAt repeats it: guards whose
            // avatar is not a creature picture are neither drawn nor found at a point.
            if (picture < MapSprites::Guard || picture >= MapSprites::Guard + kCreatureTypeCount) continue;
            list.AddSprite(picture, p, 1, 2, keyOf(guard->x, guard->y), 255);
        }
    }
}

// Draws the ground for one frame and notes the frame's origin, from which Draw later measures how
// far the view has moved. The fill leaves places outside the map at 0 instead of the previous
// ground.
void MapView::ComposeCache(const World& world, const MapFrame& frame) {
    ++cacheCompositions_;
    cacheOrigin_ = frame.origin;
    cache_.Fill(0);
    ForEachWalkCell(frame.start, frame.rows, frame.columns, frame.walk, [&](Point cell, Point at) {
        if (!InMap(world, cell.x, cell.y)) return;
        DrawTerrainTile(cache_, world, cell, at);
        // The grid becomes part of the cached ground, so a change of showGrid_ is seen only after
        // the next composition.
        if (showGrid_) DrawGridOverlay(cache_, at);
    });
}

// The current player's selected hero and his stored route, when that player is the one shown.
static const Hero* RouteHero(const World& world) {
    const Player* current = world.CurrentPlayer();
    if (!current || current != world.LocalPlayer()) return nullptr;
    const Hero* hero = current->CurrentHero();
    if (!hero || hero->path.IsEmpty()) return nullptr;
    return hero;
}

// Lists a marker for each step ahead except the last and passes on the movement left before that
// last step. DrawPathEnd goes on from this number. Without a route hero the caller's value is left
// alone.
void MapView::ListPathMarkers(const World& world, Point s, i32* movementLeft) {
    const Hero* hero = RouteHero(world);
    if (!hero) return;
    i32 m = hero->movementPoints;
    const i32 n = hero->path.StepCount();
    // A route of one step has only its end, so nothing is listed and its cost is not taken off
    // here; DrawPathEnd does that.
    if (n >= 2) {
        i32 first = 0;
        // A walking hero is already on his first step: its cost is counted, but it gets no marker.
        if (hero->IsWalking()) {
            m -= hero->path.StepAt(0).cost;
            first = 1;
        }
        for (i32 i = first; i < n - 1; ++i) {
            const PathStep& step = hero->path.StepAt(i);
            m -= step.cost;
            // The cost is taken off before the choice, so a step that uses up exactly the last
            // point still counts as today's. With 10 points and steps of 4, the markers see 6, 2
            // and -2, and the third is the first one beyond.
            drawList_.AddSprite(m < 0 ? MapSprites::PathBeyond : MapSprites::PathToday,
                                IsoCellToPixel(5, Point(step.x, step.y)) + s, 2, 2, MapDepthKey(step.x, step.y), 255);
        }
    }
    *movementLeft = m;
}

// Expects m as ListPathMarkers left it, with all costs but the last taken off, so the end is
// marked by the whole route's cost.
void MapView::DrawPathEnd(Image16& target, const World& world, Point s, i32 m) {
    const Hero* hero = RouteHero(world);
    if (!hero) return;
    const PathStep* last = hero->path.LastStepConst();
    if (!last) return;
    m -= last->cost;
    const Point q = IsoCellToPixel(5, Point(last->x, last->y)) + s;
    // The kind is used as an offset from the step marker, and both runs of pictures are laid out
    // alike. Kinds outside this range get no end picture, though the text is still drawn.
    if (last->kind >= PathStepKind::Move && last->kind <= PathStepKind::Meet) {
        const SpriteId end = (m < 0 ? MapSprites::PathBeyond : MapSprites::PathToday) + static_cast<u32>(last->kind);
        TheSpriteStore.DrawWithEffect(end, target, q.x, q.y, 3);
        TheSpriteStore.Draw(end, target, q.x, q.y);
    }
    const String text = PathEndText(showPathLength_, hero->path.TotalCost(), hero->movementPoints, hero->MaxMovement());
    if (text.Length() != 0)
        TheFontSet.DrawLineDefault(target, q + (showPathLength_ ? Point(28, 14) : Point(25, 11)), text);
}

// Gives either the route's full cost with the movement in hand, or the days the route takes. The
// second form is empty when the movement is enough, and DrawPathEnd then writes nothing.
String PathEndText(bool showLength, i32 total, i32 movement, i32 daily) {
    if (showLength) return String::Format(u"#S0#B000#FFFF%d (%d)", total, movement);
    if (movement >= total) return String();
    if (daily < 1) daily = 1;
    // With a cost of 2300, 500 points in hand and 1000 a day, 1800 are missing: one full day and a
    // rest, which gives 2. The daily value is raised to at least 1 so that the division cannot
    // fail.
    return String::Format(u"#S1#B000#FFC0%d", (total - movement) / daily + 1);
}

// The text rises as it fades: at alpha 255 it stands 10 pixels above the cell point, at alpha 3 it
// is 252 / 7 + 10 = 46 above.
Point MapTextPoint(Point cellPoint, u8 alpha) { return cellPoint + Point(20, -((255 - alpha) / 7) - 10); }

// The text stays opaque for the first half of the fade and then loses strength at double speed:
// 128 gives 255, 127 gives 254 and 50 gives 100.
u8 MapTextAlpha(u8 alpha) { return alpha < 128 ? static_cast<u8>(2 * alpha) : 255; }

void MapView::DrawMapTexts(Image16& target, Point s) {
    TextStyle style(1, 0xFFE0, 0, 255);
    for (const FloatingText* node = texts_.First(); node; node = texts_.Next(node)) {
        const Point at = MapTextPoint(IsoCellToPixel(5, Point(node->x, node->y)) + s, node->alpha);
        String line = String::Format(u"#A%02X", static_cast<u32>(MapTextAlpha(node->alpha)));
        line.Append(node->text);
        TheFontSet.DrawLine(style, target, at, line, Rect(at, Size(0, 0)), ALIGN_TOP);
    }
}

// Builds the picture from back to front: ground, listed pictures, fog, then the end of the route,
// the cursor and the texts. What comes after the fog stays readable over hidden cells; what is
// listed before it gets covered.
void MapView::Draw(Image16& target) {
    const World& world = world_;
    const GameDatabase& db = db_;
    const Rect& v = viewRect_;
    const MapFrame frame = MakeMapFrame(world.Width(), v, Scroll());

    // Ground: from the cache, composed again once the view has moved 33 pixels or more.
    const Size cacheSize(v.width + 2 * kCacheMargin, v.height + 2 * kCacheMargin);
    // A new size makes the old ground useless, so the origin is set to none, which forces a
    // composition below.
    if (static_cast<i32>(cache_.Width()) != cacheSize.width || static_cast<i32>(cache_.Height()) != cacheSize.height) {
        cache_.Resize(cacheSize);
        cacheOrigin_ = kNonePoint;
    }
    if (cacheOrigin_.IsNone() || frame.origin.x - cacheOrigin_.x >= 33 || cacheOrigin_.x - frame.origin.x >= 33 ||
        frame.origin.y - cacheOrigin_.y >= 33 || cacheOrigin_.y - frame.origin.y >= 33) {
        ComposeCache(world, frame);
    }
    // The cache is larger than the view by the margin on each side and is moved against the view's
    // drift. If the view went 10 pixels right, the ground is put 10 further left. The margin has
    // to cover the 32 pixels of drift allowed before a new composition.
    cache_.Blit(target, Point(v.x - kCacheMargin - (frame.origin.x - cacheOrigin_.x),
                              v.y - kCacheMargin - (frame.origin.y - cacheOrigin_.y)));

    // Clear also resets the clip, so SetClip must follow it; with the none rect still in place the
    // sprites would be tested against the wrong area.
    drawList_.Clear();
    drawList_.SetClip(v);
    drawList_.SetAppending(!fullScan_);
    const Point s = frame.offset;
    ListScene(drawList_, world, db, s, v, false, fullScan_);

    // The running animation.
    if (animation_) {
        const Point p = IsoCellToPixel(5, animation_->Cell()) + s;
        const u32 key = MapDepthKey(animation_->x, animation_->y);
        // The moving hero is shifted by the step's offset, but keeps the depth of the animation's
        // cell during the step. His flag uses the same shifted point and frame, so the two stay
        // together.
        if (const HeroStepAnimation* step = ObjectAs<HeroStepAnimation>(animation_)) {
            i32 frameIndex = 1;
            Point offset;
            step->GetFrame(&frameIndex, &offset);
            const Hero* hero = step->hero;
            const SpriteId picture = HeroPicture(hero->GetClass(), hero->facing, frameIndex);
            if (picture != kNoMapSprite) {
                drawList_.AddSprite(picture, p + offset, 1, 2, key, 255);
                const Player* owner = hero->Owner();
                const SpriteId flag = HeroFlagPicture(hero->facing, owner ? owner->ColourId() : -1);
                if (flag != kNoMapSprite)
                    drawList_.AddSprite(flag, HeroFlagPoint(p + offset, hero->facing, frameIndex), 1, 2, key, 255);
            }
        } else if (const FadeAnimation* fade = ObjectAs<FadeAnimation>(animation_)) {
            SpriteId sprite = 0;
            u8 alpha = 0;
            fade->GetSpriteAndAlpha(&sprite, &alpha);
            drawList_.AddSprite(sprite, p, 0, 2, key, alpha);
        }
    }

    i32 movementLeft = 0;
    // The markers must be in the list before it is sorted, since they take their depth among the
    // scenery.
    ListPathMarkers(world, s, &movementLeft);
    if (drawList_.IsAppending()) drawList_.Sort();
    drawList_.DrawPasses(target);

    const Player* viewed = world.LocalPlayer();
    // The scenery was listed whatever the fog, so the fog has to be drawn over it afterwards. The
    // frame's walk is meant for the cache, whose corner lies a margin outside the view, and is
    // shifted to match the target.
    if (viewed) {
        const FogMap& fog = viewed->Fog();
        ForEachWalkCell(frame.start, frame.rows, frame.columns,
                        frame.walk - Point(v.x - kCacheMargin, v.y - kCacheMargin),
                        [&](Point cell, Point at) { DrawFogTile(target, fog, cell, at); });
    }

    DrawPathEnd(target, world, s, movementLeft);

    if (!cursorCell.IsNone()) {
        const Point c = IsoCellToPixel(5, cursorCell) + s;
        TheSpriteStore.DrawWithEffect(cursorSprite, target, c.x, c.y, 3);
        TheSpriteStore.Draw(cursorSprite, target, c.x, c.y);
    }

    DrawMapTexts(target, s);
}

// Draws the survey at full size with its own frame and without the ground cache, animation, route,
// cursor or texts. DrawSurveyReduced shrinks the result.
void MapView::DrawSurvey(Image16& target, Point origin) const {
    const World& world = world_;
    const GameDatabase& db = db_;
    const Size size(static_cast<i32>(target.Width()), static_cast<i32>(target.Height()));
    const MapFrame frame = MakeSurveyFrame(world.Width(), size, origin);

    ForEachWalkCell(frame.start, frame.rows, frame.columns, frame.walk, [&](Point cell, Point at) {
        if (InMap(world, cell.x, cell.y)) DrawTerrainTile(target, world, cell, at);
    });

    // A list of its own leaves surveyList_ as ListSurveyScene filled it, which StoreSurveyKey
    // relies on after this drawing.
    MapDrawList list;
    const Rect area(0, 0, size.width, size.height);
    list.SetClip(area);
    list.SetAppending(!fullScan_);
    ListScene(list, world, db, frame.offset, area, true, fullScan_);
    if (list.IsAppending()) list.Sort();
    list.DrawPasses(target);

    if (const Player* viewed = world.LocalPlayer()) {
        const FogMap& fog = viewed->Fog();
        ForEachWalkCell(frame.start, frame.rows, frame.columns, frame.walk,
                        [&](Point cell, Point at) { DrawFogTile(target, fog, cell, at); });
    }
}

bool MapView::SurveyRequest::operator==(const SurveyRequest& o) const {
    return origin == o.origin && size.width == o.size.width && size.height == o.size.height && shift == o.shift &&
           filtered == o.filtered && world == o.world && viewer == o.viewer && mapWidth == o.mapWidth &&
           mapHeight == o.mapHeight && groundBox == o.groundBox && fogBox == o.fogBox;
}

// Gathers what the reduced picture depends on, so that two requests can be compared. The boxes say
// which map words and fog values have to be looked at; with an empty walk both stay empty.
MapView::SurveyRequest MapView::MakeSurveyRequest(const Image16& target, Point origin, u32 shift, bool filtered) const {
    const World& world = world_;
    SurveyRequest r;
    r.origin = origin;
    r.size = Size(static_cast<i32>(target.Width()), static_cast<i32>(target.Height()));
    r.shift = shift;
    r.filtered = filtered;
    r.world = &world;
    r.viewer = world.LocalPlayer();
    r.mapWidth = world.Width();
    r.mapHeight = world.Height();
    r.groundBox = Rect(0, 0, 0, 0);
    r.fogBox = Rect(0, 0, 0, 0);
    // The frame is that of the large picture before reduction, as DrawSurveyReduced makes it: a
    // target of 80 by 60 with shift 2 is drawn at 320 by 240.
    const MapFrame frame = MakeSurveyFrame(world.Width(), Size(r.size.width << shift, r.size.height << shift), origin);
    if (frame.rows <= 0 || frame.columns <= 0) return r;
    // The cells of the walk lie in a box: x from start.x up, y from start.y - columns + 1.
    const i32 x0 = frame.start.x, x1 = frame.start.x + (frame.rows - 1) / 2 + frame.columns;
    const i32 y0 = frame.start.y - (frame.columns - 1), y1 = frame.start.y + frame.rows / 2 + 1;
    // Cuts the box to the array it will read from; right and bottom are exclusive. Columns -3 to 5
    // and rows 2 to 9 become Rect(0, 2, 5, 7), and a box wholly outside becomes empty.
    auto box = [](i32 left, i32 top, i32 right, i32 bottom, i32 width, i32 height) {
        auto clamp = [](i32 v, i32 hi) { return v < 0 ? 0 : v > hi ? hi : v; };
        left = clamp(left, width), right = clamp(right, width), top = clamp(top, height),
        bottom = clamp(bottom, height);
        return right > left && bottom > top ? Rect(left, top, right - left, bottom - top) : Rect(0, 0, 0, 0);
    };
    // The words: those of the walk, and those whose scenery can reach the picture.
    i32 gx0 = x0, gx1 = x1, gy0 = y0, gy1 = y1;
    const SceneryRange range =
        SceneryCells(db_, frame.offset, Rect(0, 0, r.size.width << shift, r.size.height << shift));
    if (range.any) {
        // The corners of the u and v ranges are turned back into x and y, with a cell to spare on
        // each side. Such a box holds more cells than the slanted area needs; an extra word can
        // only cause a needless redraw.
        const i32 sx0 = FloorDiv(range.umin + range.vmin, 2) - 1, sx1 = FloorDiv(range.umax + range.vmax, 2) + 2;
        const i32 sy0 = FloorDiv(range.vmin - range.umax, 2) - 1, sy1 = FloorDiv(range.vmax - range.umin, 2) + 2;
        if (sx0 < gx0) gx0 = sx0;
        if (sx1 > gx1) gx1 = sx1;
        if (sy0 < gy0) gy0 = sy0;
        if (sy1 > gy1) gy1 = sy1;
    }
    r.groundBox = box(gx0, gy0, gx1, gy1, world.Width(), world.Height());
    // A cell's fog reads the corners to its right and below too.
    if (r.viewer) {
        const FogMap& fog = r.viewer->Fog();
        // Fog values lie kMargin further in than the map cells they belong to, hence the shift of
        // both corners.
        r.fogBox = box(x0 + FogMap::kMargin, y0 + FogMap::kMargin, x1 + FogMap::kMargin + 1, y1 + FogMap::kMargin + 1,
                       fog.Width(), fog.Height());
    }
    return r;
}

void MapView::ListSurveyScene(const SurveyRequest& request) {
    const World& world = world_;
    const Size large(request.size.width << request.shift, request.size.height << request.shift);
    const MapFrame frame = MakeSurveyFrame(world.Width(), large, request.origin);
    surveyList_.Clear();
    const Rect area(0, 0, large.width, large.height);
    surveyList_.SetClip(area);
    // The list is never sorted: it is compared with the stored items in listing order, which is
    // the same for an unchanged scene.
    surveyList_.SetAppending(true);
    // The scenery follows from the words the key holds; the rest is listed.
    ListObjects(surveyList_, world, db_, frame.offset, true, false);
}

// Tells whether the kept picture still fits, going from cheap tests to dear ones. ListSurveyScene
// must have run for the same request, since surveyList_ is compared here.
bool MapView::SurveyKeyHolds(const SurveyRequest& request) const {
    const SurveyKey& key = surveyKey_;
    if (!key.valid || !(key.request == request)) return false;
    const World& world = world_;
    const Rect& g = request.groundBox;
    if (key.ground.Count() != static_cast<u32>(g.width * g.height)) return false;
    // The box is only a part of each map row, so the rows are compared one by one with the tightly
    // packed copy. An empty box has no rows and passes.
    for (i32 row = 0; row < g.height; ++row)
        if (std::memcmp(&world.At(g.x, g.y + row), key.ground.Items() + row * g.width,
                        static_cast<size_t>(g.width) * sizeof(u32)) != 0)
            return false;
    const Rect& f = request.fogBox;
    if (key.fog.Count() != static_cast<u32>(f.width * f.height)) return false;
    if (request.viewer) {
        const FogMap& fog = request.viewer->Fog();
        for (i32 row = 0; row < f.height; ++row)
            if (std::memcmp(&fog.At(f.x, f.y + row), key.fog.Items() + row * f.width, static_cast<size_t>(f.width)) !=
                0)
                return false;
    }
    const Array<MapDrawItem>& items = surveyList_.Items();
    if (items.Count() != key.items.Count()) return false;
    // The fields are compared singly because the items may have padding bytes whose values mean
    // nothing.
    for (u32 i = 0; i < items.Count(); ++i) {
        const MapDrawItem& p = items[i];
        const MapDrawItem& q = key.items[i];
        if (p.key != q.key || p.sprite != q.sprite || p.x != q.x || p.y != q.y || p.shadow != q.shadow ||
            p.layer != q.layer || p.alpha != q.alpha)
            return false;
    }
    return true;
}

// Copies what SurveyKeyHolds compares, row by row in the same order, so that row * width finds the
// start of each row. Without a viewer the fog copy stays empty, which agrees with the empty fog
// box.
void MapView::StoreSurveyKey(const SurveyRequest& request) {
    SurveyKey& key = surveyKey_;
    const World& world = world_;
    key.valid = true;
    key.request = request;
    key.ground.Truncate(0);
    key.fog.Truncate(0);
    key.items.Truncate(0);
    const Rect& g = request.groundBox;
    for (i32 y = g.y; y < g.y + g.height; ++y)
        for (i32 x = g.x; x < g.x + g.width; ++x) key.ground.Append(world.At(x, y));
    if (request.viewer) {
        const FogMap& fog = request.viewer->Fog();
        const Rect& f = request.fogBox;
        for (i32 y = f.y; y < f.y + f.height; ++y)
            for (i32 x = f.x; x < f.x + f.width; ++x) key.fog.Append(fog.At(x, y));
    }
    for (const MapDrawItem& item : surveyList_.Items()) key.items.Append(item);
}

// Reuses the kept picture when nothing it depends on has changed; otherwise draws the survey
// large, shrinks it and keeps the result with its key. The request is filled in only while caching
// is on.
void MapView::DrawSurveyReduced(Image16& target, Point origin, u32 shift, bool filtered) {
    const Size size(static_cast<i32>(target.Width()), static_cast<i32>(target.Height()));
    SurveyRequest request;
    if (surveyCaching_) {
        request = MakeSurveyRequest(target, origin, shift, filtered);
        ListSurveyScene(request);
        if (SurveyKeyHolds(request) && static_cast<i32>(surveyPicture_.Width()) == size.width &&
            static_cast<i32>(surveyPicture_.Height()) == size.height) {
            surveyPicture_.Blit(target, Point(0, 0));
            return;
        }
    }
    ++surveyCompositions_;
    {
        // Shift 2 makes the large picture four times as wide and as high, sixteen times the
        // pixels. The block lets it go before the result is copied.
        Image16 large(Size(size.width << shift, size.height << shift));
        DrawSurvey(large, origin);
        if (filtered)
            large.DownscaleBox(target, shift);
        else
            large.DownscalePoint(target, shift);
    }
    if (!surveyCaching_) return;
    if (static_cast<i32>(surveyPicture_.Width()) != size.width ||
        static_cast<i32>(surveyPicture_.Height()) != size.height)
        surveyPicture_.Create(size);
    // The picture and its key are renewed together, so the next call compares against the state
    // this picture shows.
    target.Blit(surveyPicture_, Point(0, 0));
    StoreSurveyKey(request);
}
