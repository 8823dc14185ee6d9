/*
 * Converts between map cells and isometric pixels, derives the frame that a drawing walks, and
 * holds the scroll position, the running animation and the floating texts. Scrolling goes through
 * SetScrollX and SetScrollY, which clamp and mark the owner dirty, except that ResetForNewGame
 * zeroes it directly. Update drives the rest: it advances the animation, lets FollowStep recentre
 * on a walking hero, then ages the texts. An animation whose end arrives at OnAnimationDone is
 * deleted there, so the slot can become empty in the middle of Update.
 */
#include "advmap/map_view.h"

#include "engine/platform/settings.h"
#include "engine/ui/view.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/world.h"

Point IsoCellToPixel(i32 scale, Point cell) {
    return Point(4 * scale * (cell.x - cell.y), 2 * scale * (cell.x + cell.y));
}

// Rounds each axis to the nearest cell; the sign picks s - b or s + b because integer division
// truncates toward zero. At scale 5, a is 40, b is 20 and k is 9: pixel (20, 10) gives s = 20 + 2
// = 22 and t = -20 + 2 = -18, hence cell (1, 0).
Point IsoPixelToCell(i32 scale, Point pixel) {
    const i32 a = 8 * scale;
    const i32 b = 4 * scale;
    const i32 k = ((8 * scale - 1) / 2) / 2;
    const i32 x = a * pixel.x;
    const i32 y = a * (pixel.y - k);
    const i32 e = y >= x / 2 ? a : 0;
    const i32 u = y / b;
    const i32 s = x / a + u;
    const i32 t = -(x + e) / a + u;
    return Point(s <= 0 ? (s - b) / a : (s + b) / a, t <= 0 ? (t - b) / a : (t + b) / a);
}

MapFrame MakeMapFrame(i32 mapWidth, const Rect& view, Point scroll) {
    MapFrame f;
    f.origin = Point(scroll.x - ((mapWidth * 40) / 2 + 60), scroll.y - 40);
    // The same sums as in CellToScreen, so a cell drawn with this offset lands where that method
    // reports it; change both together.
    f.offset = Point(view.x - f.origin.x - 40, view.y - f.origin.y);
    const i32 m = MapView::kCacheMargin;
    // Stepping back by (1, 1) moves the start 20 pixels straight up.
    f.start = IsoPixelToCell(5, f.origin - Point(m, m)) - Point(1, 1);
    const Point a = IsoCellToPixel(5, f.start) + Point(m, m);
    f.walk = Point(f.origin.x + 40 - a.x, f.origin.y - a.y);
    // Rows lie 10 pixels apart and columns 40: a view of 640 by 480 gives 544 / 10 + 5 = 59 rows
    // and 704 / 40 + 3 = 20 columns.
    f.rows = (view.height + 2 * m) / 10 + 5;
    f.columns = (view.width + 2 * m) / 40 + 3;
    return f;
}

MapFrame MakeSurveyFrame(i32 mapWidth, Size target, Point origin) {
    MapFrame f;
    f.origin = Point(origin.x - ((mapWidth * 40) / 2 + 60), origin.y - 40);
    f.offset = Point(-f.origin.x - 40, -f.origin.y);
    f.start = IsoPixelToCell(5, f.origin) - Point(1, 1);
    const Point a = IsoCellToPixel(5, f.start);
    f.walk = Point(f.origin.x + 40 - a.x, f.origin.y - a.y);
    f.rows = target.height / 10 + 5;
    f.columns = target.width / 40 + 3;
    return f;
}

MapView::MapView(const Rect& viewRect, View* owner, const World& world, const GameDatabase& db)
    : world_(world), db_(db), owner_(owner), viewRect_(viewRect) {}

MapView::~MapView() {
    Reset();
    texts_.Clear();
}

void MapView::ApplySettings(const Settings& settings) {
    SetShowGrid(settings.overlandGrid);
    showPathLength_ = settings.pathLength;
}

void MapView::SetShowGrid(bool on) {
    if (showGrid_ == on) return;
    showGrid_ = on;
    // The grid is part of the cached ground.
    cacheOrigin_ = kNonePoint;
    if (owner_) owner_->dirty = 1;
}

static i32 ClampScroll(i32 value, i32 limit) {
    if (value < 0) return 0;
    if (value > limit) return limit;
    return value;
}

void MapView::SetScrollX(i32 x) {
    const i32 limit = world_.Width() * 40 - viewRect_.width + 80;
    const i32 v = ClampScroll(x, limit);
    // Compared after clamping, so pushing on against a map edge causes no redraw.
    if (v == scrollX_) return;
    scrollX_ = v;
    if (owner_) owner_->dirty = 1;
}

void MapView::SetScrollY(i32 y) {
    const i32 limit = world_.Height() * 20 - viewRect_.height + 80;
    const i32 v = ClampScroll(y, limit);
    if (v == scrollY_) return;
    scrollY_ = v;
    if (owner_) owner_->dirty = 1;
}

void MapView::CenterOn(Point cell, Point offset) {
    const Point p = IsoCellToPixel(5, cell);
    const i32 w = world_.Width();
    SetScrollX(p.x + (w * 40) / 2 + 40 - viewRect_.width / 2 + offset.x);
    SetScrollY(p.y + 40 - viewRect_.height / 2 + offset.y);
}

// Undoes the sums of CenterOn, but takes off 30 where that adds 40: the point tested lies 10
// pixels below the cell's reference point, inside its diamond.
Point MapView::GetCenterCell() const {
    const i32 w = world_.Width();
    return IsoPixelToCell(
        5, Point(scrollX_ + viewRect_.width / 2 - (w * 40) / 2 - 40, scrollY_ + viewRect_.height / 2 - 30));
}

Point MapView::CellToScreen(Point cell) const {
    const i32 w = world_.Width();
    return IsoCellToPixel(5, cell) + Point(viewRect_.x + (w * 40) / 2 + 20 - scrollX_, viewRect_.y + 40 - scrollY_);
}

MapAnimation* MapView::TakeAnimation() {
    MapAnimation* a = animation_;
    // The slot must be emptied here, or Reset would delete an animation that the caller now owns.
    animation_ = nullptr;
    return a;
}

void MapView::Reset() {
    drawList_.Clear();
    delete animation_;
    animation_ = nullptr;
}

void MapView::ResetForNewGame() {
    Reset();
    texts_.Clear();
    cacheOrigin_ = kNonePoint;
    // Makes the next survey draw afresh instead of matching the previous game's picture.
    surveyKey_.valid = false;
    cursorCell = kNonePoint;
    if (scrollX_ != 0 || scrollY_ != 0) {
        scrollX_ = scrollY_ = 0;
        if (owner_) owner_->dirty = 1;
    }
}

void MapView::AddMapText(const String& text, Point cell) {
    texts_.PushBack(new FloatingText(kMapTextLifetime, text, cell));
}

bool MapView::Update(Fixed elapsed) {
    bool result = false;
    if (animation_) {
        result = true;
        animation_->Advance(elapsed);
        FollowStep();
    }
    for (FloatingText* node = texts_.First(); node;) {
        result = true;
        // Fetched before the node can be unlinked and deleted below.
        FloatingText* next = texts_.Next(node);
        node->remaining -= elapsed;
        if (node->remaining < Fixed()) {
            texts_.Unlink(node);
            delete node;
        } else {
            // Scales the time left to 0..255 and rounds up: one second of the two gives 127.5,
            // hence 128. A text with exactly zero left stays for this frame with alpha 0.
            const Fixed share = (node->remaining * Fixed::FromInt(255)) / kMapTextLifetime;
            i32 alpha = static_cast<i32>((static_cast<i64>(share.raw) + 0xFFFF) >> 16);
            if (alpha < 0) alpha = 0;
            if (alpha > 255) alpha = 255;
            node->alpha = static_cast<u8>(alpha);
        }
        node = next;
    }
    return result;
}

void MapView::FollowStep() {
    if (HeroStepAnimation* step = ObjectAs<HeroStepAnimation>(animation_))
        CenterOn(step->hero->Cell(), step->GetOffset());
}

// A step's end is the world's to see (the game asks whether the step is still shown).
void MapView::OnAnimationDone(MapAnimation* animation) {
    (void)animation;
    // Deletes whatever the slot holds, not the argument; the slot is already null while the
    // destructor runs.
    delete TakeAnimation();
}
