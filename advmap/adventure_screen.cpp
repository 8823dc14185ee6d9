/*
 * Runs the overland map as a screen: pen strokes, buttons and elapsed time become changes of the
 * map view or orders to the current hero, and Draw paints the result. A pen down picks a cell and
 * a cursor, moves update both, and the tap compares its own cell with the stored one before
 * clearing it, so these handlers must find cells the same way. The flags for hand, help and survey
 * mode decide what a stroke does, and EnableBars derives from them what takes input. Update
 * scrolls and ages the texts. Ending a turn saves first, then passes play on.
 */
#include "advmap/adventure_screen.h"

#include <cmath>

#include "advmap/adventure_toolbars.h"
#include "advmap/info_popups.h"
#include "advmap/map_draw_list.h"
#include "engine/gfx/font_set.h"
#include "engine/platform/application.h"
#include "engine/platform/folders.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/settings.h"
#include "engine/platform/sys/files.h"
#include "engine/platform/text_table.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/question_dialog.h"
#include "engine/ui/ui_root.h"
#include "screens/game_menu.h"
#include "screens/save_load_dialog.h"
#include "world/castle.h"
#include "world/castle_type.h"
#include "screens/game_shell.h"
#include "world/hero.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/path.h"
#include "world/player.h"
#include "world/vis_cnst.h"
#include "world/world.h"

namespace {

constexpr i32 W = 320;
constexpr i32 H = 240;
// The map area of the edge zones and marks.
constexpr i32 kAreaTop = 14;
// 205 rows, from row 14 up to row 219, where the bottom bar starts. The area begins on the last
// row of the status bar, one row above the map view itself.
constexpr i32 kAreaHeight = H - 35;
constexpr u16 kWhite = 0xFFFF;
constexpr u8 kMarkAlpha = 64;
constexpr u8 kVeilAlpha = 48;
constexpr i32 kScreenTextX = 18;
constexpr i32 kScreenTextY = 33;
constexpr u32 kEndTurnQuestion = 68;

// The sizes are cast to signed so that a negative coordinate compares correctly. Callers test this
// before they ask the world or the fog about a cell, since a pen beside the map gives cells out of
// range.
bool InsideMap(const World& world, Point cell) {
    return cell.x >= 0 && cell.y >= 0 && cell.x < static_cast<i32>(world.Width()) &&
           cell.y < static_cast<i32>(world.Height());
}

// A trial route's cursor: reachable today, reachable later, or none.
SpriteId CursorForPath(Hero* hero, Point cell) {
    // The route is planned into a local path, so the hero's stored route survives a mere look at
    // another cell. A cost equal to the movement left still counts as reachable today.
    Path trial;
    if (!hero->PlanPath(trial, cell.x, cell.y)) return AdventureScreen::kCursorNoPath;
    return trial.TotalCost() <= hero->movementPoints ? AdventureScreen::kCursorReachable
                                                     : AdventureScreen::kCursorTooFar;
}

bool StoredPathEndsAt(Hero* hero, Point cell) {
    // The null test covers a hero without a stored route; such a route ends nowhere and matches no
    // cell.
    const PathStep* last = hero->path.LastStepConst();
    return last != nullptr && last->x == cell.x && last->y == cell.y;
}

// The neutral message box the screen's failures are reported in.
void ShowMessage(UiRoot* root, const String& title, const String& text) {
    // The -1 stands where other dialogs are given a player's colour.
    MessageDialog dialog(root, title, text, -1);
    dialog.RunModal();
}

}  // namespace

// ---------------------------------------------------------------------------------------------

AdventureScreen::AdventureScreen(UiRoot* root, GameShell& shell)
    : GameScreen(root, true),
      shell_(shell),
      mapView_(Rect(0, 15, W, H - 36), this, shell.GetWorld(), shell.Database()) {
    // The view is initialised before the settings are applied to it. The bars are added as
    // children after that, and the turn banner takes the same rectangle as the bottom bar, because
    // OnPlayerTurn shows one or the other.
    mapView_.Init();
    mapView_.ApplySettings(TheSettings);
    statusBar_ = new TopStatusBar(root, this, Rect(0, 0, W, 15), shell.GetWorld());
    AddChild(statusBar_);
    bottomBar_ = new AdventureBottomBar(root, this, Rect(0, H - 21, W, 21), shell);
    AddChild(bottomBar_);
    banner_ = new TurnBanner(root, Rect(0, H - 21, W, 21), shell.GetWorld());
    AddChild(banner_);
    LayoutEdgeZones();
}

AdventureScreen::~AdventureScreen() {
    // The pop-up goes first, while this screen can still take it out of its list of children.
    RemoveInfoPopup();
    mapView_.Reset();
    surveyPicture_.Free();
    screenTexts_.Clear();
}

// The zones overlap in the corners on purpose of EdgeBitsAt, which tests each one separately. They
// start at kAreaTop, so a pen higher up on the status bar scrolls nothing.
void AdventureScreen::LayoutEdgeZones() {
    edgeZones_[kZoneLeft] = Rect(0, kAreaTop, 14, kAreaHeight);
    edgeZones_[kZoneRight] = Rect(W - 15, kAreaTop, 14, kAreaHeight);
    edgeZones_[kZoneTop] = Rect(0, kAreaTop, W, 14);
    edgeZones_[kZoneBottom] = Rect(0, H - 36, W, 14);
}

// Collects a bit for each zone that holds the point, so a corner scrolls diagonally: (5, 20) lies
// in the top and left zones and gives 1 + 4 = 5. Zero means the pen is on the free part of the
// map.
u8 AdventureScreen::EdgeBitsAt(const Point& point) const {
    u8 bits = 0;
    if (edgeZones_[kZoneTop].Contains(point)) bits |= kScrollUp;
    if (edgeZones_[kZoneBottom].Contains(point)) bits |= kScrollDown;
    if (edgeZones_[kZoneLeft].Contains(point)) bits |= kScrollLeft;
    if (edgeZones_[kZoneRight].Contains(point)) bits |= kScrollRight;
    return bits;
}

// Adds the scroll position and moves the origin by half the map's width. With a map 64 cells wide
// and no scroll, the screen point (160, 120) becomes x = 160 - 1280 - 40 = -1160 and y = 120 - 55
// = 65. Negative results are normal here.
Point AdventureScreen::ScreenToMap(const Point& point) const {
    const i32 w = static_cast<i32>(GetWorld().Width());
    return Point(mapView_.ScrollX() + point.x - (w * 40) / 2 - 40, mapView_.ScrollY() + point.y - 55);
}

Point AdventureScreen::CellAt(const Point& point) const { return IsoPixelToCell(5, ScreenToMap(point)); }

// Hero figures come before the ground and its pictures. The walker is handed to the figure test so
// that his own figure does not catch the pen; pass the same hero for pen down, move and tap, or
// their cells will differ.
Point AdventureScreen::TargetCellAt(const Point& point, const Hero* walker) const {
    if (const Hero* other = mapView_.HeroFigureAt(point, walker)) return other->Cell();
    return PictureCellAt(point);
}

Point AdventureScreen::PictureCellAt(const Point& point) const {
    const Point cell = CellAt(point);
    // A building, map item or guard drawn in front of an empty cell under the pen means itself:
    // a construction by its entry, a castle by its body (the entry is its gate), an item or a
    // guard by its cell. Whatever stands on the cell keeps the pen, also where such a picture hides it, and
    // so does a cell never seen: the fog draws it black over any picture.
    if (!InsideMap(GetWorld(), cell) || GetWorld().ObjectAt(cell) != nullptr) return cell;
    // The fog asked is that of the viewed player, not of the player whose turn it is, because his
    // view is what the screen shows.
    if (const Player* viewed = GetWorld().LocalPlayer())
        if (viewed->Fog().IsUnexplored(cell.x, cell.y)) return cell;
    // A larger depth key means drawn later, thus in front. A picture whose key is not above that
    // of the cell lies behind or level with the ground there and is dropped below.
    const u32 cellKey = MapDepthKey(cell.x, cell.y);
    u32 buildingKey = 0;
    u32 itemKey = 0;
    const MapObject* building = mapView_.BuildingPictureAt(point, &buildingKey);
    const MapObject* item = mapView_.StandingPictureAt(point, &itemKey);
    if (buildingKey <= cellKey) building = nullptr;
    if (itemKey <= cellKey) item = nullptr;
    // Where both show, the one drawn later is seen: at equal depth the item.
    if (item && (!building || itemKey >= buildingKey)) return Point(item->x, item->y);
    if (!building) return cell;
    // A castle answers with its first body cell whose offset is not (0, 0), because its own x and
    // y are the gate. OnTap tells the two apart: the body selects or opens the castle, the gate is
    // a place to walk to.
    if (const Castle* castle = ObjectAs<Castle>(building))
        if (const CastleType* type = castle->Type())
            for (const CellOffset& d : type->cells)
                if (d.dx != 0 || d.dy != 0) return Point(building->x + d.dx, building->y + d.dy);
    // Also reached by a castle that has no type or no cell besides its gate.
    return Point(building->x, building->y);
}

// The hero of the player whose turn it is, who need not be the viewed player. Null when nobody is
// on turn or that player has no hero chosen.
Hero* AdventureScreen::CurrentHero() const {
    Player* player = GetWorld().CurrentPlayer();
    return player != nullptr ? player->CurrentHero() : nullptr;
}

// Stores the cell even when no route leads there, since OnTap needs it to recognise a tap on the
// cursor. The null test must stay first, as the later tests read the hero.
void AdventureScreen::ShowCursorFor(Hero* hero, Point cell) {
    mapView_.cursorCell = cell;
    if (hero == nullptr || !InsideMap(GetWorld(), cell) || hero->Cell() == cell)
        mapView_.cursorSprite = kCursorNoPath;
    else
        mapView_.cursorSprite = CursorForPath(hero, cell);
}

// ---------------------------------------------------------------------------------------------
// The stylus.

void AdventureScreen::OnPenDown(const Point& point) {
    // Cleared at the start of a stroke and only set after that, so one touch of an edge zone keeps
    // the whole stroke from counting as a tap, even if the pen returns to the middle.
    strokeUsedEdge_ = 0;
    if (handMode_) {
        // Remembers both the pen and the scroll position, from which OnPenMove works out the drag.
        // The return keeps a drag from planning a route or scrolling by the edges.
        dragStart_ = point;
        dragAnchorX_ = mapView_.ScrollX();
        dragAnchorY_ = mapView_.ScrollY();
        return;
    }
    penEdgeBits_ = EdgeBitsAt(point);
    if (penEdgeBits_ != 0) strokeUsedEdge_ = 1;
    if (penEdgeBits_ == 0) {
        if (helpMode_) {
            ShowCellInfo(point);
        } else {
            Hero* hero = CurrentHero();
            const Point cell = TargetCellAt(point, hero);
            if (hero == nullptr) {
                // Without a hero the cell is still stored, because a tap on a castle's body needs
                // a matching cursor cell to select the castle.
                mapView_.cursorCell = cell;
                mapView_.cursorSprite = kCursorNoPath;
            } else if (hero->IsWalking()) {
                // A touch during the walk asks the hero to stop and leaves the cursor alone, so no
                // new route is tried while he is moving.
                hero->RequestStop();
            } else if (cell == hero->Cell() || !InsideMap(GetWorld(), cell)) {
                // nothing to plan
            } else if (StoredPathEndsAt(hero, cell)) {
                // the cursor stays: the tap that follows walks
            } else {
                // A trial route is worked out for the cursor picture only; the hero gets his order
                // in OnTap.
                mapView_.cursorCell = cell;
                mapView_.cursorSprite = CursorForPath(hero, cell);
            }
        }
    }
    dirty = 1;
}

void AdventureScreen::OnPenMove(const Point& point) {
    if (handMode_) {
        // The start is still unset when the hand button went down in the middle of a stroke. The
        // first move then becomes the start, together with the scroll position OnKeyDown saved.
        if (dragStart_.IsNone()) dragStart_ = point;
        // The map follows the pen: a move 10 pixels to the right lowers the horizontal scroll by
        // 10. Working from the start of the drag, not from the last move, keeps errors from adding
        // up.
        mapView_.SetScrollX(dragAnchorX_ + (dragStart_.x - point.x));
        mapView_.SetScrollY(dragAnchorY_ + (dragStart_.y - point.y));
        dirty = 1;
        return;
    }
    const u8 bits = EdgeBitsAt(point);
    if (bits != penEdgeBits_) {
        penEdgeBits_ = bits;
        dirty = 1;
    }
    // Must be set before the return below, which skips the cursor work as long as the pen is in a
    // zone.
    if (bits != 0) strokeUsedEdge_ = 1;
    // An unset cursor means the pen down chose no cell, for example because it began in an edge
    // zone or stopped a walking hero. Sliding on does not start planning then.
    if (bits != 0 || mapView_.cursorCell.IsNone()) return;
    Hero* hero = CurrentHero();
    const Point cell = TargetCellAt(point, hero);
    // The route search runs again only when the pen reaches another cell, not for each small move
    // within one.
    if (cell == mapView_.cursorCell) return;
    ShowCursorFor(hero, cell);
    dirty = 1;
}

void AdventureScreen::OnPenUp(const Point& point) {
    (void)point;
    // The help pop-up lasts as long as the pen is down. The edge bits are cleared to stop the
    // scrolling, but strokeUsedEdge_ is left for OnTap, which reads and clears it.
    RemoveInfoPopup();
    if (penEdgeBits_ != 0) dirty = 1;
    penEdgeBits_ = 0;
    dragStart_ = kNonePoint;
}

// Acts only for a stroke that stayed out of the edge zones with hand and help mode off. The cursor
// is cleared at the end in either case, so that no later tap can match an old cell.
void AdventureScreen::OnTap(const Point& point) {
    if (!strokeUsedEdge_ && !handMode_ && !helpMode_) {
        const Point cell = TargetCellAt(point, CurrentHero());
        MapObject* object = InsideMap(GetWorld(), cell) ? GetWorld().ObjectAt(cell) : nullptr;
        const bool onCursor = cell == mapView_.cursorCell;
        Player* player = GetWorld().CurrentPlayer();
        Castle* castle = ObjectAs<Castle>(object);
        // Takes taps on a castle's body but not on its gate, which goes on to the hero's branch.
        // One's own castle is selected by the first tap and opened by a tap when it is already
        // current; the body of another owner's castle does nothing, and the hero stays put.
        if (onCursor && castle != nullptr && !(cell.x == castle->x && cell.y == castle->y)) {
            if (player != nullptr && castle->Owner() == player->ColourId()) {
                if (player->CurrentCastle() == castle)
                    shell_.SwitchScreen(GameShell::CastleView);
                else
                    player->SetCurrentCastle(castle);
            }
        } else if (Hero* hero = CurrentHero()) {
            // The hero is sent to the object's own x and y, which can differ from the cell under
            // the pen.
            if (onCursor && (ObjectAs<OwnCnst>(object) != nullptr || ObjectAs<VisCnst>(object) != nullptr))
                hero->MoveTo(Point(object->x, object->y));
            else if (onCursor || StoredPathEndsAt(hero, cell))
                hero->MoveTo(cell);
        }
    }
    strokeUsedEdge_ = 0;
    mapView_.cursorCell = kNonePoint;
    mapView_.cursorSprite = 0;
    dirty = 1;
}

// ---------------------------------------------------------------------------------------------
// Buttons.

bool AdventureScreen::OnKeyDown(HardwareButton button) {
    const Settings& settings = TheSettings;
    if (button >= BTN_UP && button <= BTN_RIGHT) {
        // The shift gives 1, 2, 4 and 8 for button values 1 to 4, so the direction buttons must
        // keep the order up, down, left, right of the scroll bits. The bits stay set until the
        // release, and Update scrolls as long as they are.
        keyScrollBits_ |= static_cast<u8>(1 << (button - 1));
        return true;
    }
    if (button == settings.surveyButton) {
        // The survey picture is drawn once here. The screen stops taking the pen, and EnableBars
        // gives it back on release.
        SetSurveyMode(true);
        enabled = 0;
        return true;
    }
    if (button == settings.handButton) {
        bottomBar_->enabled = 0;
        handMode_ = 1;
        // The scroll position is saved here as well as in OnPenDown, for a pen that already
        // touches the screen when the button goes down.
        dragAnchorX_ = mapView_.ScrollX();
        dragAnchorY_ = mapView_.ScrollY();
        return true;
    }
    if (button == settings.helpButton) {
        bottomBar_->enabled = 0;
        helpMode_ = 1;
        return true;
    }
    return false;
}

bool AdventureScreen::OnKeyUp(HardwareButton button) {
    const Settings& settings = TheSettings;
    if (button >= BTN_UP && button <= BTN_RIGHT) {
        // Takes out just this direction, so another button still held goes on scrolling.
        keyScrollBits_ &= static_cast<u8>(~(1 << (button - 1)));
    } else if (button == settings.surveyButton) {
        SetSurveyMode(false);
    } else if (button == settings.handButton) {
        handMode_ = 0;
    } else if (button == settings.helpButton) {
        helpMode_ = 0;
    } else {
        return false;
    }
    // Runs after the flags were changed, because it works out the state of the bars from them.
    EnableBars();
    return true;
}

void AdventureScreen::EnableBars() {
    const bool wasEnabled = bottomBar_->enabled != 0;
    // The bar comes back only when none of the three modes is left: with hand and help both held,
    // releasing one keeps it disabled.
    bottomBar_->enabled = !handMode_ && !helpMode_ && !surveyMode_ ? 1 : 0;
    // Another player's turn keeps the pen out whatever mode ends or screen comes back.
    enabled = surveyMode_ || !viewedTurn_ ? 0 : 1;
    if (wasEnabled != (bottomBar_->enabled != 0)) bottomBar_->dirty = 1;
    bottomBar_->dirty = 1;
    dirty = 1;
}

void AdventureScreen::SetActive(bool active) {
    (void)active;
    // Held directions and modes are dropped on both entering and leaving, since a button released
    // on another screen would otherwise leave the map scrolling or a mode switched on.
    keyScrollBits_ = 0;
    SetSurveyMode(false);
    handMode_ = 0;
    helpMode_ = 0;
    EnableBars();
}

// ---------------------------------------------------------------------------------------------
// The frame.

bool AdventureScreen::Update(const Fixed& elapsed) {
    // An open modal dialog halts scrolling, text ageing and map animation together; the texts keep
    // their remaining time.
    if (root != nullptr && root->ModalCount() != 0) return false;
    const u8 scroll = penEdgeBits_ | keyScrollBits_;
    if (scroll != 0) {
        // Distance is time times speed in 16.16 fixed point, rounded up so that the shortest step
        // still moves a pixel. A 1/64 second is raw 1024: 1024 * 300 / 65536 = 4.69, thus 5
        // pixels. The product is taken in 64 bits to keep a long frame from overflowing.
        const i32 step = static_cast<i32>((static_cast<i64>(elapsed.raw) * kScrollSpeed + 0xFFFF) >> 16);
        i32 sx = mapView_.ScrollX();
        i32 sy = mapView_.ScrollY();
        // Opposite directions held together cancel out, and two neighbouring ones scroll
        // diagonally.
        if (scroll & kScrollUp) sy -= step;
        if (scroll & kScrollDown) sy += step;
        if (scroll & kScrollLeft) sx -= step;
        if (scroll & kScrollRight) sx += step;
        mapView_.SetScrollX(sx);
        mapView_.SetScrollY(sy);
        dirty = 1;
    }
    bool textsChanged = false;
    const Fixed half = Fixed::FromRaw(Fixed::kOneRaw / 2);
    for (FloatingText* node = screenTexts_.First(); node != nullptr;) {
        // The next node is fetched first, because this one may be deleted below.
        FloatingText* next = screenTexts_.Next(node);
        node->remaining = node->remaining - elapsed;
        if (node->remaining.raw < 0) {
            screenTexts_.Unlink(node);
            delete node;
            textsChanged = true;
        } else if (node->remaining.raw < half.raw) {
            // Over the last half second the fade climbs from 0 to 9. With a quarter of a second
            // left it is 0.25 * 18 = 4.5, rounded up to 5. DrawScreenTexts relies on this upper
            // limit of 9.
            const i64 left = static_cast<i64>(half.raw - node->remaining.raw) * 18;
            const u8 fade = static_cast<u8>((left + 0xFFFF) >> 16);
            if (fade != node->alpha) {
                node->alpha = fade;
                textsChanged = true;
            }
        }
        node = next;
    }
    if (mapView_.Update(elapsed)) {
        // The frame is redrawn here anyway, so textsChanged need not be looked at on this path.
        dirty = 1;
        return false;
    }
    if (textsChanged) dirty = 1;
    return true;
}

void AdventureScreen::Draw() {
    Image16* target = root != nullptr ? root->BackBuffer() : nullptr;
    if (target == nullptr) return;
    if (surveyMode_) {
        // The picture made by SetSurveyMode replaces the map, marks, veils and texts, so nothing
        // else is painted while the mode lasts.
        surveyPicture_.Blit(*target, Point(0, kAreaTop));
        return;
    }
    mapView_.Draw(*target);

    // Marks on the inner sides of the edge zones.
    const i32 bottom = kAreaTop + kAreaHeight;
    // Row 116, the centre for the middle marks of both side columns.
    const i32 middle = kAreaTop + kAreaHeight / 2;
    // Rows 28 and 204, each with a short line at either end and one in the centre.
    for (const i32 y : {kAreaTop + 14, kAreaTop + kAreaHeight - 15}) {
        // HLine draws its end too.
        target->HLine(Point(0, y), 18, kWhite, kMarkAlpha);
        target->HLine(Point(W / 2 - 9, y), W / 2 + 9, kWhite, kMarkAlpha);
        target->HLine(Point(W - 19, y), W - 1, kWhite, kMarkAlpha);
    }
    for (const i32 x : {14, W - 15}) {
        target->VLine(Point(x, kAreaTop), kAreaTop + 19, kWhite, kMarkAlpha);
        target->VLine(Point(x, middle - 9), middle + 10, kWhite, kMarkAlpha);
        target->VLine(Point(x, bottom - 19), bottom, kWhite, kMarkAlpha);
    }

    // The same union of pen and button bits that Update scrolls by, so the veil shows on a side
    // whichever of the two causes the scrolling.
    const u8 active = penEdgeBits_ | keyScrollBits_;
    if (active & kScrollUp) target->FillRect(Rect(0, kAreaTop, W, 14), kWhite, kVeilAlpha);
    if (active & kScrollDown) target->FillRect(Rect(0, kAreaTop + kAreaHeight - 14, W, 14), kWhite, kVeilAlpha);
    if (active & kScrollLeft) target->FillRect(Rect(0, kAreaTop, 14, kAreaHeight), kWhite, kVeilAlpha);
    if (active & kScrollRight) target->FillRect(Rect(W - 14, kAreaTop, 14, kAreaHeight), kWhite, kVeilAlpha);

    DrawScreenTexts();

    // The status bar's shadow on the map.
    target->Darken50(Rect(0, kAreaTop, W, 1));
    // The first row takes both darkenings, the next only Darken50 and the third only Darken75.
    // This comes after the texts and veils, so the shadow falls on them too.
    target->Darken75(Rect(0, kAreaTop, W, 1));
    target->Darken50(Rect(0, kAreaTop + 1, W, 1));
    target->Darken75(Rect(0, kAreaTop + 2, W, 1));
}

void AdventureScreen::DrawScreenTexts() {
    Image16* target = root != nullptr ? root->BackBuffer() : nullptr;
    if (target == nullptr || GetWorld().LocalPlayer() == nullptr) return;
    i32 y = kScreenTextY;
    for (FloatingText* node = screenTexts_.First(); node != nullptr; node = screenTexts_.Next(node)) {
        // The shift adds up down the list: a line with fade 5 is drawn at 33 - 5 = 28 and the one
        // under it at 38 instead of 43. At fade 9 the next line stands at 34, so it moves a single
        // pixel when the faded one is removed.
        y -= node->alpha;
        // Opacity as two hex digits of markup: fade 0 gives FF, fade 5 gives 255 - 125 = 130, thus
        // 82. The limit of 9 keeps the value at 30 or more; a fade above 10 would turn it
        // negative.
        String line = String::Format(u"#A%02X", 255 - 25 * node->alpha);
        line.Append(node->text);
        TheFontSet.DrawLineDefault(*target, Point(kScreenTextX, y), line);
        y += 10;
    }
}

void AdventureScreen::SetSurveyMode(bool on) {
    // A repeated call for the same state does nothing, so the picture is not drawn again and
    // SetActive may switch the mode off without asking.
    if ((surveyMode_ != 0) == on) return;
    surveyMode_ = on ? 1 : 0;
    dirty = 1;
    if (!on) {
        surveyPicture_.Free();
        return;
    }
    const Settings& settings = TheSettings;
    // A negative setting counts as 0, since a shift by a negative amount is undefined.
    const u32 s = static_cast<u32>(settings.surveyScale < 0 ? 0 : settings.surveyScale);
    const i32 scale = 1 << s;
    // Keeps the centre of the view in the centre of the picture. At s = 1 the scale is 2 and the
    // origin lies 160 pixels left of the scroll position; the picture then spans 640 map pixels,
    // whose middle is again 160 to the right of the scroll position.
    const Point origin(mapView_.ScrollX() - 160 * scale + 160, mapView_.ScrollY() - 103 * scale + 103);
    surveyPicture_.Create(Size(320, 206));
    mapView_.DrawSurveyReduced(surveyPicture_, origin, s, settings.surveyFiltering);
}

// ---------------------------------------------------------------------------------------------
// Help mode.

i32 AdventureScreen::DetailLevelFor(Point cell) const {
    World& world = GetWorld();
    Player* viewed = world.LocalPlayer();
    Player* current = world.CurrentPlayer();
    Hero* hero = current != nullptr ? current->CurrentHero() : nullptr;
    i32 level = 1;
    if (viewed != nullptr && !viewed->Fog().IsHidden(cell.x, cell.y) && hero != nullptr) {
        level = hero->ScoutingLevel();
        if (level == 2) {
            const double dx = cell.x - hero->x;
            const double dy = cell.y - hero->y;
            // The distance is cut to a whole number before the test. Offsets of 7 and 8 give 10.6,
            // cut to 10, and keep level 2; offsets of 8 and 8 give 11.3, cut to 11, and drop to
            // level 1.
            if (static_cast<i32>(std::sqrt(dx * dx + dy * dy)) > 10) level = 1;
        }
    }
    return level;
}

void AdventureScreen::ShowCellInfo(const Point& point) {
    // Help tells of what a tap there takes: another hero's figure, a building or an item drawn
    // over the cell under the pen. The current hero's figure is no tap target, so the cell
    // behind him tells of its ground.
    const Point cell = TargetCellAt(point, CurrentHero());
    if (!InsideMap(GetWorld(), cell)) return;
    World& world = GetWorld();
    Player* viewed = world.LocalPlayer();
    const i32 viewedColour = viewed != nullptr ? viewed->ColourId() : -2;
    // The old pop-up must go before infoPopup_ is overwritten, or nothing would remove it later.
    RemoveInfoPopup();

    Popup* popup = nullptr;
    u32 unexplored = 0;
    u32 hidden = 0;
    if (viewed != nullptr) viewed->Fog().GetCornerMasks(cell.x, cell.y, &unexplored, &hidden);
    // One mask bit for each corner of the cell: only when the four are unexplored is the cell
    // called uncharted. A cell seen in part is described like any other.
    if (viewed != nullptr && unexplored == 0xF) {
        popup = new TextInfoPopup(root, String(u"Uncharted territory"), -1);
    } else {
        String name;
        MapObject* object = world.DescribeCell(cell, name);
        // With no object on the cell the text filled in by DescribeCell is shown by itself.
        if (object == nullptr) {
            popup = new TextInfoPopup(root, name, -1);
        } else {
            // Measured at the object's own position, which for a large building can differ from
            // the cell under the pen.
            const i32 level = DetailLevelFor(Point(object->x, object->y));
            Player* current = world.CurrentPlayer();
            Hero* viewer = current != nullptr ? current->CurrentHero() : nullptr;
            if (VisCnst* vis = ObjectAs<VisCnst>(object)) {
                popup = new VisCnstInfoPopup(root, vis, level, viewer);
            } else if (OwnCnst* own = ObjectAs<OwnCnst>(object)) {
                // The viewed player's own property is shown at level 2 whatever the hero's
                // scouting says; castles and heroes below follow the same rule.
                popup = new OwnCnstInfoPopup(root, own, own->Owner() == viewedColour ? 2 : level);
            } else if (Castle* castle = ObjectAs<Castle>(object)) {
                popup = new CastleInfoPopup(root, castle, castle->Owner() == viewedColour ? 2 : level);
            } else if (MapItem* item = AsMapItem(object)) {
                popup = new TextInfoPopup(root, TheTextTable.Get(static_cast<u32>(item->GetNameTextId())), -1);
            } else if (MapGuard* guard = ObjectAs<MapGuard>(object)) {
                popup = new MapGuardInfoPopup(root, guard, level, viewer);
            } else if (Hero* hero = ObjectAs<Hero>(object)) {
                popup = new HeroInfoPopup(root, hero, hero->Owner() != nullptr && hero->Owner() == viewed ? 2 : level);
            }
        }
    }
    // An object of a kind the chain above does not know leaves no pop-up.
    if (popup == nullptr) return;
    infoPopup_ = popup;
    AddChild(popup);
    popup->PlaceNear(point, kPopupBounds, PlaceLeft | PlaceAbove);
    popup->dirty = 1;
}

void AdventureScreen::RemoveInfoPopup() {
    if (infoPopup_ == nullptr) return;
    Popup* popup = infoPopup_;
    // The field is cleared and the child taken out before the delete, so neither the screen nor
    // its list of children keeps a pointer to freed memory. Calling this without a pop-up is
    // harmless.
    infoPopup_ = nullptr;
    RemoveChild(popup);
    delete popup;
    dirty = 1;
}

// ---------------------------------------------------------------------------------------------
// Calls from the game.

void AdventureScreen::UpdateHeroButtons() {
    World& world = GetWorld();
    // The toolbar is usable only when there is a viewed player and the player on turn has a
    // current hero. The children are marked one by one because their faces depend on that hero.
    const bool on = world.LocalPlayer() != nullptr && world.CurrentPlayer() != nullptr &&
                    world.CurrentPlayer()->CurrentHero() != nullptr;
    bottomBar_->heroToolbar->enabled = on ? 1 : 0;
    for (View* child : bottomBar_->heroToolbar->children) child->dirty = 1;
    bottomBar_->heroToolbar->dirty = 1;
}

void AdventureScreen::UpdateCastleButtons() {
    World& world = GetWorld();
    // The same rule with the current castle in place of the hero.
    const bool on = world.LocalPlayer() != nullptr && world.CurrentPlayer() != nullptr &&
                    world.CurrentPlayer()->CurrentCastle() != nullptr;
    bottomBar_->castleToolbar->enabled = on ? 1 : 0;
    for (View* child : bottomBar_->castleToolbar->children) child->dirty = 1;
    bottomBar_->castleToolbar->dirty = 1;
}

void AdventureScreen::OnPlayerTurn(Player* player) {
    const bool viewed = player != nullptr && player == GetWorld().LocalPlayer();
    // Kept for EnableBars, which would otherwise hand the pen back during another player's turn as
    // soon as a mode ends. A null player counts as not viewed and brings up the banner.
    viewedTurn_ = viewed ? 1 : 0;
    enabled = viewed ? 1 : 0;
    bottomBar_->visible = viewed ? 1 : 0;
    banner_->visible = viewed ? 0 : 1;
    bottomBar_->dirty = 1;
    banner_->dirty = 1;
    dirty = 1;
    // The toolbars come last, as their state depends on the player now on turn.
    UpdateHeroButtons();
    UpdateCastleButtons();
}

void AdventureScreen::ResetForNewGame() {
    RemoveInfoPopup();
    screenTexts_.Clear();
    mapView_.ResetForNewGame();
    mapView_.cursorSprite = 0;
    penEdgeBits_ = 0;
    strokeUsedEdge_ = 0;
    dragStart_ = kNonePoint;
    // Clears the held buttons and the three modes. It leaves viewedTurn_ as it was, so whether the
    // pen is accepted depends on the last OnPlayerTurn.
    SetActive(true);
    dirty = 1;
}

void AdventureScreen::AddMapText(const String& text, Point cell) { mapView_.AddMapText(text, cell); }

void AdventureScreen::AddScreenText(const String& text) {
    // New lines join at the end and so stand below the older ones. Update deletes the node when
    // its time has run out.
    screenTexts_.PushBack(new FloatingText(Fixed::FromInt(kScreenTextLife), text, kNonePoint));
    dirty = 1;
}

void AdventureScreen::ReplaceScreenText(const String& text) {
    screenTexts_.Clear();
    AddScreenText(text);
}

// ---------------------------------------------------------------------------------------------
// Commands: the end of the turn and the game menu.

void AdventureScreen::OnCommand(Control* sender, i32 code, i32 value) {
    (void)code;
    (void)value;
    // Both senders, the menu button in the status bar and the end-turn button in the bottom bar,
    // were given this screen as their listener and are told apart by id.
    if (sender == nullptr) return;
    if (sender->id == kCmdEndTurn)
        EndTurn();
    else if (sender->id == kCmdGameMenu)
        RunGameMenu();
}

bool AdventureScreen::EnsureSaveFolder() {
    if (CreateFolders(TheSaveFolder)) return true;
    ShowMessage(root, String(), FolderFailureText(TheSaveFolder));
    return false;
}

bool AdventureScreen::SaveGame(const String& path) {
    // Clears an older error first, so that the code ReportSaveFailure reads comes from this save.
    // Report a failure directly after it, before another system call can change the code.
    sys::SetLastError(0);
    return GetWorld().SaveFile(path) != 0;
}

void AdventureScreen::ReportSaveFailure(const String& path, const String& title) {
    // One message: the system's reason with the path when it gave one.
    if (sys::LastError() != 0)
        ShowMessage(root, title, SaveFailureText(path));
    else
        ShowMessage(root, title, String(u"Unable to save game!"));
}

void AdventureScreen::EndTurn() {
    World& world = GetWorld();
    Player* player = world.CurrentPlayer();
    if (player == nullptr) return;
    if (TheSettings.confirmEndTurn) {
        // Asks once at most: the first hero with more than 27 points left brings up the question,
        // and a yes ends the loop. Any other answer leaves the turn running with nothing saved.
        for (Hero* hero : player->Heroes()) {
            if (hero->movementPoints <= kTiredHero) continue;
            QuestionDialog question(root, String(), TheTextTable.Get(kEndTurnQuestion), player->ColourId());
            if (question.RunModal() != DialogYes) return;
            break;
        }
    }
    // A save that fails is reported once, and the turn passes all the same.
    if (EnsureSaveFolder()) {
        String path;
        MakeSavePath(path, kAutoSaveSlot);
        if (!SaveGame(path)) ReportSaveFailure(path, String(u"ERROR!"));
    }
    // Comes after the save, so the automatic save holds the game with this player still on turn.
    world.NextPlayer();
}

void AdventureScreen::RunGameMenu() {
    GameMenuDialog menu(root);
    const i32 choice = menu.RunModal();
    if (choice == GameMenuDialog::kSave) {
        SaveLoadDialog dialog(root, SaveLoadDialog::kSave);
        // Backing out of the dialog writes nothing. A folder that cannot be made was already
        // reported by EnsureSaveFolder, so the next line just returns.
        if (dialog.RunModal() != DialogOk) return;
        if (!EnsureSaveFolder()) return;
        String file;
        dialog.GetSelectedPath(file);
        if (!SaveGame(file)) ReportSaveFailure(file, String());
    } else if (choice == GameMenuDialog::kEndGame) {
        shell_.SetGameOver();
    } else if (choice == GameMenuDialog::kQuit) {
        shell_.Quit();
    }
}
