// The adventure map's viewport: which part of the isometric map is shown and where, the
// conversions between cells and map pixels, the one map animation that runs, the texts that
// rise from cells, and the drawing of all of it. It is not a view of the UI tree: the
// adventure screen owns it, gives it the map area, forwards the frame time and calls its
// drawing from its own.
#pragma once

#include "advmap/map_animation.h"
#include "advmap/map_draw_list.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/sprite_store.h"
#include "engine/ui/floating_text.h"
#include "engine/util/array.h"
#include "engine/util/fixed.h"
#include "engine/util/point.h"
#include "engine/util/rect.h"
#include "engine/util/size.h"
#include "engine/util/string.h"

class Hero;
class MapItem;
class MapObject;
class Player;
class Settings;
class View;
class World;
class GameDatabase;

// Pictures of the live map (bank 0).
struct MapSprites {
    enum : u32 {
        Flag = 134,          // + colour id: heroes facing 0..3, constructions and castles
        FlagOtherWay = 140,  // + colour id: heroes facing 4..7
        Hero = 237,          // + 72 x class + 9 x facing + frame (0 standing, 1..8 walking)
        PathToday = 669,     // a route's step within today's movement; + kind at its end
        PathBeyond = 675,    // beyond today's movement; + kind at the end
        Guard = 785,         // + creature type
    };
};
inline constexpr SpriteId kNoMapSprite = 0xFFFFFFFFu;
inline constexpr i32 kPlayerColourCount = 6;

// The flag's offset from a hero's drawing point, by facing and frame.
extern const Point HeroFlagOffsets[8][9];
// kNoMapSprite when the class, facing, frame or colour is out of range.
SpriteId HeroPicture(i32 heroClass, i32 facing, i32 frame);
SpriteId HeroFlagPicture(i32 facing, i32 colour);
// Where a hero's flag is drawn: hero point + offset - (5, 40).
Point HeroFlagPoint(Point heroPoint, i32 facing, i32 frame);
// A map text of the alpha rises from its cell's point; it shows at twice the alpha while that
// is below 128, opaque above.
Point MapTextPoint(Point cellPoint, u8 alpha);
u8 MapTextAlpha(u8 alpha);
// The text at a route's end: with TP_PATH_LENGTH the total cost and the movement points,
// else the days the route takes when today's movement does not cover it (else empty).
String PathEndText(bool showLength, i32 total, i32 movement, i32 daily);

// A cell's reference point (the top corner of its diamond) in the map's pixel plane at the
// scale a: (4a (x - y), 2a (x + y)); the map draws at a = 5.
Point IsoCellToPixel(i32 scale, Point cell);
// The exact inverse: the cell whose diamond, hung from its reference point, holds the point.
Point IsoPixelToCell(i32 scale, Point pixel);

// Where a map drawing puts things, from the map width, the target area and the scroll.
struct MapFrame {
    Point origin;  // O: the drawing origin in the map plane
    Point offset;  // S: a cell's screen point is IsoCellToPixel(5, cell) + S
    Point start;   // c0: the first cell of the ground walk
    Point walk;    // (Mx, My): the walk's position offset
    i32 rows;
    i32 columns;
};
// The live drawing's frame: the walk covers the view with a 32-pixel margin.
MapFrame MakeMapFrame(i32 mapWidth, const Rect& view, Point scroll);
// The survey drawing's frame over a target of the size, its top-left at the origin.
MapFrame MakeSurveyFrame(i32 mapWidth, Size target, Point origin);

class MapView : public AnimationListener {
public:
    static constexpr Fixed kMapTextLifetime = Fixed::FromRaw(2 * Fixed::kOneRaw);
    // Pixels the ground cache reaches beyond the view on every side.
    static constexpr i32 kCacheMargin = 32;

    // Draws the world with the pictures of the database.
    MapView(const Rect& viewRect, View* owner, const World& world, const GameDatabase& db);
    ~MapView() override;
    MapView(const MapView&) = delete;
    MapView& operator=(const MapView&) = delete;

    bool Init() { return true; }
    // The options the drawing reads (SHOW_OVERLAND_GRID, TP_PATH_LENGTH).
    void ApplySettings(const Settings& settings);
    void SetShowGrid(bool on);
    void SetShowPathLength(bool on) { showPathLength_ = on; }

    const Rect& GetViewRect() const { return viewRect_; }
    void SetViewRect(const Rect& rect) { viewRect_ = rect; }

    // Clamped to 0 .. map size x cell size - view size + 80; a change marks the owner dirty.
    void SetScrollX(i32 x);
    void SetScrollY(i32 y);
    i32 ScrollX() const { return scrollX_; }
    i32 ScrollY() const { return scrollY_; }
    Point Scroll() const { return Point(scrollX_, scrollY_); }

    // Scrolls so that the cell, moved by the pixel offset, is in the view's centre.
    void CenterOn(Point cell, Point offset = Point(0, 0));
    // The cell at the centre: after CenterOn (cell, (0, 0)) without clamping, that cell.
    Point GetCenterCell() const;
    // The screen point of a cell's reference point in the current view.
    Point CellToScreen(Point cell) const;
    // The standing hero other than `except` whose drawn figure covers the screen point (the one
    // in front where figures overlap), or null. A figure rises over the cells behind his own.
    const Hero* HeroFigureAt(Point screenPoint, const Hero* except) const;
    // The construction or castle whose drawn picture covers the screen point (the one in front
    // where pictures overlap), or null; its depth key goes into *key. A building rises over the
    // cells behind its footprint; the fog does not hide its picture, only draws over it.
    const MapObject* BuildingPictureAt(Point screenPoint, u32* key) const;
    // The map item or guard whose drawn picture covers the screen point (the one in front where
    // pictures overlap), or null; its depth key goes into *key. Both are drawn only in the
    // viewed player's sight, and their pictures rise over the cells behind their own.
    const MapObject* StandingPictureAt(Point screenPoint, u32* key) const;

    // The slot of the one animation. SetAnimation takes ownership and overwrites the slot;
    // TakeAnimation hands the animation to the caller.
    MapAnimation* TakeAnimation();
    void SetAnimation(MapAnimation* animation) { animation_ = animation; }
    MapAnimation* Animation() const { return animation_; }

    // The draw list cleared and the animation deleted.
    void Reset();
    // Everything a previous game left: animation, draw list, texts, ground cache and scroll.
    void ResetForNewGame();

    // A text that rises from the cell for two seconds as it fades.
    void AddMapText(const String& text, Point cell);
    const FloatingTextList& MapTexts() const { return texts_; }

    // Once per frame: advances the animation (following a walking hero) and the texts.
    // True while either is alive: the world waits and the screen redraws.
    bool Update(Fixed elapsed);
    // Centres the view on the hero of the step it shows, as far as he has walked it.
    void FollowStep();
    void OnAnimationDone(MapAnimation* animation) override;

    // The live map into the target (the back buffer).
    void Draw(Image16& target);
    // A large piece of the map at full size into an off-screen picture whose top-left corner
    // shows the map-plane point origin (as a scroll position). Leaves the view's own list
    // and cache alone.
    void DrawSurvey(Image16& target, Point origin) const;
    // The survey picture: the piece of the map 2^shift times the target's size whose top-left
    // shows the map-plane point origin, reduced onto the target by a box filter or by taking
    // every 2^shift-th pixel. The view keeps the result and shows it again while nothing the
    // picture shows has changed (ground, fog, what is listed on the map, origin, scale).
    void DrawSurveyReduced(Image16& target, Point origin, u32 shift, bool filtered);
    // The straightforward form draws the survey afresh every time.
    void SetSurveyCaching(bool on) { surveyCaching_ = on; }
    // Survey pictures drawn afresh.
    u32 SurveyCompositions() const { return surveyCompositions_; }

    // The straightforward form of the drawing: every cell scanned and every item inserted at
    // its place. The default lists only what can reach the view and sorts once; both draw
    // the same pixels.
    void SetFullScan(bool on) { fullScan_ = on; }
    // The view keeps the box the avatars' pictures cover (see AvatarReach); the straightforward
    // form reads the avatars at every frame.
    void SetReachKeeping(bool on) { reachKeeping_ = on; }

    // What the last drawing listed and where its ground cache stands.
    const MapDrawList& DrawList() const { return drawList_; }
    Point CacheOrigin() const { return cacheOrigin_; }
    // Every time the cache was brought to a new origin.
    u32 CacheCompositions() const { return cacheCompositions_; }
    const Image16& GroundCache() const { return cache_; }

    Point cursorCell = kNonePoint;
    SpriteId cursorSprite = 0;

private:
    // What a survey picture is asked for, and the boxes of cells whose ground words and fog
    // corners it shows (clipped to the map and the fog grid).
    struct SurveyRequest {
        Point origin;
        Size size;
        u32 shift = 0;
        bool filtered = false;
        const World* world = nullptr;
        const Player* viewer = nullptr;
        i32 mapWidth = 0;
        i32 mapHeight = 0;
        Rect groundBox;  // the cells of the ground walk and those whose scenery reaches the picture
        Rect fogBox;
        bool operator==(const SurveyRequest& o) const;
    };
    // Everything the kept survey picture depends on besides the pictures of the bank.
    struct SurveyKey {
        bool valid = false;
        SurveyRequest request;
        Array<u32> ground;         // the words of the ground box, row by row
        Array<u8> fog;             // the viewer's fog corners of the fog box, row by row
        Array<MapDrawItem> items;  // heroes, flags, items and guards as listed
    };
    SurveyRequest MakeSurveyRequest(const Image16& target, Point origin, u32 shift, bool filtered) const;
    // Lists what the request shows besides the tile grid into surveyList_ (appended).
    void ListSurveyScene(const SurveyRequest& request);
    // Whether the world and surveyList_ still give what the key holds.
    bool SurveyKeyHolds(const SurveyRequest& request) const;
    void StoreSurveyKey(const SurveyRequest& request);

    void ComposeCache(const World& world, const MapFrame& frame);
    // The scene: scenery and objects of the tile grid, then heroes, owners' flags, items and
    // guards.
    void ListScene(MapDrawList& list, const World& world, const GameDatabase& db, Point offset, const Rect& area,
                   bool survey, bool fullScan) const;
    void ListScenery(MapDrawList& list, const World& world, const GameDatabase& db, Point offset, const Rect& area,
                     bool survey, bool fullScan) const;
    void ListObjects(MapDrawList& list, const World& world, const GameDatabase& db, Point offset, bool survey,
                     bool fullScan) const;
    // The cells whose tile-grid pictures can reach the area: u = x - y and v = x + y within
    // these bounds; none when no avatar has a picture.
    struct SceneryRange {
        bool any = false;
        i32 umin = 0, umax = 0, vmin = 0, vmax = 0;
    };
    SceneryRange SceneryCells(const GameDatabase& db, Point offset, const Rect& area) const;
    // The box every avatar piece covers, relative to its cell's point (empty when no avatar
    // has a picture). Every frame asks for it and it reads every avatar, so the view keeps it
    // while the database's list of avatars and the picture banks stay the ones it was read
    // from (both are loaded as a whole, never changed piece by piece).
    const Rect& AvatarReach(const GameDatabase& db) const;
    void ListPathMarkers(const World& world, Point offset, i32* movementLeft);
    void DrawPathEnd(Image16& target, const World& world, Point offset, i32 movementLeft);
    void DrawMapTexts(Image16& target, Point offset);

    const World& world_;
    const GameDatabase& db_;
    View* owner_;
    Rect viewRect_;
    i32 scrollX_ = 0;
    i32 scrollY_ = 0;
    Point cacheOrigin_ = kNonePoint;
    Image16 cache_;
    MapDrawList drawList_;
    MapAnimation* animation_ = nullptr;
    FloatingTextList texts_;
    bool showGrid_ = false;
    bool showPathLength_ = false;
    bool fullScan_ = false;
    u32 cacheCompositions_ = 0;
    bool surveyCaching_ = true;
    u32 surveyCompositions_ = 0;
    SurveyKey surveyKey_;
    struct ReachKey {
        const GameDatabase* db = nullptr;
        const void* avatars = nullptr;
        u32 count = 0;
        u32 bankChanges = 0;
        bool operator==(const ReachKey& o) const {
            return db == o.db && avatars == o.avatars && count == o.count && bankChanges == o.bankChanges;
        }
    };
    bool reachKeeping_ = true;
    mutable bool reachValid_ = false;
    mutable ReachKey reachKey_;
    mutable Rect reach_;
    MapDrawList surveyList_;
    Image16 surveyPicture_;
};
