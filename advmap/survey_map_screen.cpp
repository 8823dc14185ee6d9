/*
 * Shows the whole world as a small zoomable map, with a bar of buttons along the bottom. Terrain
 * colours are computed once into terrain_ when the screen is built, while fog, owners and heroes
 * are read from the world at each Draw. CellToPixel and GetOrigin place the cells around focus_,
 * and PixelToCell reverses this for the pen. While the pen is held only the frame follows it;
 * lifting the pen moves focus_ and so the map. The bar's buttons report to OnCommand, which
 * changes scale_ or returns to the adventure map.
 */
#include "advmap/survey_map_screen.h"

#include "engine/gfx/painters.h"
#include "engine/gfx/sprite_store.h"
#include "engine/ui/control.h"
#include "engine/ui/icon_button.h"
#include "engine/ui/ui_root.h"
#include "world/castle.h"
#include "screens/game_shell.h"
#include "world/hero.h"
#include "world/own_cnst.h"
#include "world/player.h"
#include "world/world.h"

// Indexed by the four terrain bits of a map word; BuildTerrainImage uses 0 for terrain numbers of
// 8 and above.
const u16 SurveyTerrainColours[8] = {0x1110, 0xDDD3, 0x69A2, 0x2323, 0x0180, 0x4208, 0x69A2, 0x0000};
const u16 PlayerColours[6] = {0xF800, 0x0600, 0x001F, 0x061F, 0xE81F, 0xEF00};

namespace {

// Rounds down where plain division truncates toward zero: FloorDiv(-3, 2) is -2, not -1.
// PixelToCell needs this for points left of or above the map's top cell, or two neighbouring cells
// would share the same result around zero.
i32 FloorDiv(i32 a, i32 b) {
    i32 q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0))) --q;
    return q;
}

u16 OwnerColour(i32 owner) { return owner >= 0 && owner < 6 ? PlayerColours[owner] : kNeutralColour; }

Image16* Target(UiRoot* root) { return root ? root->BackBuffer() : nullptr; }

}  // namespace

SurveyMapBar::SurveyMapBar(UiRoot* root, CommandListener* listener, const Rect& rect)
    : View(root, rect, VIEW_PLAIN, kId, VIEW_VISIBLE | VIEW_ENABLED) {
    const u32 flags = VIEW_VISIBLE | VIEW_ENABLED;
    AddChild(new IconButton(root, listener, Rect(0, 1, 20, 20), 62, kZoomInId, flags));
    AddChild(new IconButton(root, listener, Rect(20, 1, 20, 20), 61, kZoomOutId, flags));
    AddChild(new IconButton(root, listener, Rect(rect.width - 30, 1, 30, 20), 58, kCloseId, flags));
}

void SurveyMapBar::Draw() {
    Image16* target = Target(root);
    if (!target) return;
    const Rect r = GetScreenRect();
    target->FillRect(r, 0x0000);
    // Fills the gap between the buttons: the zoom pair ends at x 40 and the close button starts at
    // width - 30, so one black column remains on either side.
    const Rect strip(r.x + 41, r.y + 1, r.width - 72, 20);
    TheSpriteStore.FillRect(1, *target, strip);
    DrawBevel(*target, strip, 0);
}

SurveyMapScreen::SurveyMapScreen(UiRoot* root, GameShell& shell) : GameScreen(root, false), shell_(shell) {
    bar_ = new SurveyMapBar(root, this, Rect(0, height - 21, width, 21));
    AddChild(bar_);
    BuildTerrainImage();
    // Finds the buttons through FindChild, so the bar must have been added first.
    UpdateZoomButtons();
}

SurveyMapScreen::~SurveyMapScreen() { terrain_.Free(); }

void SurveyMapScreen::SetFocus(Point cell) {
    const World& world = shell_.GetWorld();
    i32 x = cell.x, y = cell.y;
    // The upper limits come before the lower ones, so a world without cells gives (0, 0) rather
    // than -1.
    if (x > world.Width() - 1) x = world.Width() - 1;
    if (y > world.Height() - 1) y = world.Height() - 1;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    focus_ = Point(x, y);
}

void SurveyMapScreen::BuildTerrainImage() {
    const World& world = shell_.GetWorld();
    const i32 w = world.Width(), h = world.Height();
    // The test on both sizes keeps two negative ones from multiplying to a positive count.
    terrain_.Resize(static_cast<u32>(w > 0 && h > 0 ? w * h : 0));
    u16* out = terrain_.Values();
    for (i32 y = 0; y < h; ++y)
        for (i32 x = 0; x < w; ++x) {
            const u32 word = world.At(x, y);
            const u32 terrain = (word >> 8) & 15;
            u16 c = terrain < 8 ? SurveyTerrainColours[terrain] : 0;
            if (MapGrid::AvatarIndex(word) != MapGrid::kNoAvatar) {
                // Darkens cells that carry an avatar to about three quarters, as a half plus a
                // quarter. The mask 0xF7DE clears the lowest bit of each 5-6-5 channel so that the
                // shift cannot carry it into the channel below: 0x2323 gives d = 0x1181 and ends
                // as 0x1A41.
                const u16 d = static_cast<u16>((c & 0xF7DE) >> 1);
                c = static_cast<u16>(d + ((d & 0xF7DE) >> 1));
            }
            *out++ = c;
        }
}

// Gives the top-left corner of a cell's rectangle, which Draw makes 2 * scale_ wide and scale_
// high. Each row of equal x + y is shifted by half a rectangle from the next, like bricks.
Point SurveyMapScreen::CellToPixel(Point cell) const {
    return Point((cell.x - cell.y) * scale_ + width / 2, (cell.x + cell.y) * scale_);
}

// r is x + y and q is x - y, or one more in the right half of the rectangle; the floored halving
// drops that extra one. At scale 4, a point 13 right of the middle and 17 down gives q = 3 and r =
// 4, hence cell (3, 1). The result may lie outside the map.
Point SurveyMapScreen::PixelToCell(Point point) const {
    const i32 r = FloorDiv(point.y, scale_);
    const i32 q = FloorDiv(point.x - width / 2, scale_);
    const i32 cx = FloorDiv(q + r, 2);
    return Point(cx, r - cx);
}

// The shift that brings the focus cell's corner to the middle of the screen; the width / 2 inside
// CellToPixel cancels out.
Point SurveyMapScreen::GetOrigin() const { return Point(width / 2, height / 2) - CellToPixel(focus_); }

void SurveyMapScreen::UpdateZoomButtons() {
    View* bar = FindChild(SurveyMapBar::kId);
    if (!bar) return;
    View* in = bar->FindChild(SurveyMapBar::kZoomInId);
    View* out = bar->FindChild(SurveyMapBar::kZoomOutId);
    if (in) {
        in->enabled = scale_ < kMaxScale ? 1 : 0;
        in->dirty = 1;
    }
    if (out) {
        out->enabled = scale_ > kMinScale ? 1 : 0;
        out->dirty = 1;
    }
    dirty = 1;
}

void SurveyMapScreen::OnCommand(Control* sender, i32 code, i32 value) {
    (void)code;
    (void)value;
    if (!sender) return;
    switch (sender->id) {
        case SurveyMapBar::kZoomInId:
            if (scale_ < kMaxScale) ++scale_;
            UpdateZoomButtons();
            break;
        case SurveyMapBar::kZoomOutId:
            if (scale_ > kMinScale) --scale_;
            UpdateZoomButtons();
            break;
        case SurveyMapBar::kCloseId: shell_.ShowAdventureMap(); break;
        default: break;
    }
}

void SurveyMapScreen::TrackPen(const Point& point) {
    // Takes off the offsets that Draw adds. As focus_ stays put during a drag, the map does not
    // slide under the pen.
    penCell_ = PixelToCell(point - Point(x, y) - GetOrigin());
    dirty = 1;
}

void SurveyMapScreen::OnPenDown(const Point& point) {
    penHeld_ = true;
    TrackPen(point);
}

void SurveyMapScreen::OnPenMove(const Point& point) { TrackPen(point); }

void SurveyMapScreen::OnPenUp(const Point& point) {
    (void)point;
    penHeld_ = false;
    // Uses the cell from the last TrackPen call, not this point; SetFocus clamps it if the pen was
    // beyond the map.
    SetFocus(penCell_);
    dirty = 1;
}

// Leaves focus_ alone, so the frame jumps back to where it was before the pen went down.
void SurveyMapScreen::OnPenCancel() {
    penHeld_ = false;
    dirty = 1;
}

void SurveyMapScreen::Draw() {
    Image16* target = Target(root);
    if (!target) return;
    const World& world = shell_.GetWorld();
    const Rect screen = GetScreenRect();
    const Point o = GetOrigin() + screen.Origin();
    const i32 s = scale_;
    target->FillRect(screen, 0x0200);

    const Player* viewed = world.LocalPlayer();
    const i32 w = world.Width(), h = world.Height();
    const u16* colours = terrain_.Values();
    // The world may no longer have the size the colours were built for; cells are then filled with
    // 0 instead of being read from the wrong place.
    const bool haveColours = terrain_.Count() == static_cast<u32>(w * h);
    for (i32 cy = 0; cy < h; ++cy)
        for (i32 cx = 0; cx < w; ++cx) {
            const Rect r(CellToPixel(Point(cx, cy)) + o, Size(2 * s, s));
            if (!r.Intersects(screen)) continue;
            u32 unexplored = 0, hidden = 0;
            if (viewed) viewed->Fog().GetCornerMasks(cx, cy, &unexplored, &hidden);
            // A single unexplored corner blacks out the whole cell, including its owner colour.
            if (unexplored != 0) {
                target->FillRect(r, 0x0000);
                continue;
            }
            target->FillRect(r, haveColours ? colours[cy * w + cx] : 0);
            if (MapGrid::AvatarIndex(world.At(cx, cy)) != MapGrid::kNoAvatar)
                target->FillRect(r, 0x0000, world.TerrainCosts().At(cx, cy) == -1 ? 128 : 32);
            // Hidden cells keep their shaded terrain but skip the owner colours below.
            if (hidden != 0) {
                target->FillRect(r, 0x0000, 64);
                continue;
            }
            const Grid<MapObject*>& objects = world.ObjectGrid();
            MapObject* object = objects.InBounds(cx, cy) ? objects.At(cx, cy) : nullptr;
            if (const OwnCnst* cnst = ObjectAs<OwnCnst>(object))
                target->FillRect(r, OwnerColour(cnst->Owner()));
            else if (const Castle* castle = ObjectAs<Castle>(object))
                target->FillRect(r, OwnerColour(castle->Owner()));
        }

    // Heroes come after all cells, so no cell rectangle can cover them. Each marker fills the left
    // half of its cell, and without a local player no fog test applies.
    for (const Player* player : world.Players())
        for (const Hero* hero : player->Heroes()) {
            if (viewed && viewed->Fog().IsHidden(hero->x, hero->y)) continue;
            const Point p = CellToPixel(hero->Cell()) + o;
            if (!screen.Contains(p)) continue;
            target->FillRect(Rect(p, Size(s, s)), OwnerColour(player->ColourId()));
        }

    // The frame is centred on the cell's top-left corner: at scale 4 it measures 64 by 72 and
    // starts 32 left and 36 above. It shows the pen's cell during a drag and the focus otherwise.
    const Point c = penHeld_ ? penCell_ : focus_;
    target->FrameRect(Rect(CellToPixel(c) + o - Point(8 * s, 9 * s), Size(16 * s, 18 * s)), penHeld_ ? 0xFFE0 : 0xFFFF);
}
