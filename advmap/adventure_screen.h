// The screen the overland game is played on: the map view with the status bar above it, the
// bottom bar (or, while another player moves, the turn banner) below it. It turns the stylus
// into map actions (a trial path and cursor on pen down, a tap to plan and a second tap to
// walk, a tap while walking to stop), scrolls from the screen edges, the direction buttons or
// a hand-mode drag, shows the information pop-ups in help mode and a shrunken survey picture
// while the survey button is held, writes short screen texts, and ends a human player's turn
// with the automatic save. Built once and kept across switches to the other screens.
#pragma once

#include "advmap/map_view.h"
#include "engine/gfx/image16.h"
#include "engine/ui/floating_text.h"
#include "engine/ui/game_screen.h"
#include "engine/util/point.h"
#include "engine/util/rect.h"
#include "screens/game_shell.h"

class AdventureBottomBar;
class Hero;
class Player;
class Popup;
class TopStatusBar;
class TurnBanner;

class AdventureScreen : public GameScreen {
public:
    // Scroll bits of the edge zones and the direction buttons.
    enum : u8 { kScrollUp = 1, kScrollDown = 2, kScrollLeft = 4, kScrollRight = 8 };
    enum Zone { kZoneLeft = 0, kZoneRight = 1, kZoneTop = 2, kZoneBottom = 3 };
    // Cursor pictures.
    static constexpr SpriteId kCursorReachable = 681;
    static constexpr SpriteId kCursorTooFar = 682;
    static constexpr SpriteId kCursorNoPath = 683;
    static constexpr i32 kScrollSpeed = 300;   // pixels a second
    static constexpr i32 kTiredHero = 27;      // more movement than this asks before the turn ends
    static constexpr i32 kScreenTextLife = 4;  // seconds
    static inline const Rect kPopupBounds{14, 28, 292, 176};

    AdventureScreen(UiRoot* root, GameShell& shell);
    ~AdventureScreen() override;

    void Draw() override;
    void OnPenDown(const Point& point) override;
    void OnPenUp(const Point& point) override;
    void OnTap(const Point& point) override;
    void OnPenMove(const Point& point) override;
    bool OnKeyDown(HardwareButton button) override;
    bool OnKeyUp(HardwareButton button) override;
    bool Update(const Fixed& elapsed) override;
    void SetActive(bool active) override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    // Called by the game and the turn cycle.
    void UpdateHeroButtons();
    void UpdateCastleButtons();
    void OnPlayerTurn(Player* player);
    void AddMapText(const String& text, Point cell);
    void AddScreenText(const String& text);
    // The texts still standing go, and the text takes their place (quick turns would stack
    // one date line under the other).
    void ReplaceScreenText(const String& text);
    // Before a new game is loaded: no texts, pop-up, cursor, animation or scroll of the last.
    void ResetForNewGame();

    void ShowCellInfo(const Point& point);
    void SetSurveyMode(bool on);
    void DrawScreenTexts();
    void LayoutEdgeZones();

    // The end of the current human player's turn and the game menu (the two commands).
    void EndTurn();
    void RunGameMenu();

    // The map pixel and the cell under a screen point.
    Point ScreenToMap(const Point& point) const;
    Point CellAt(const Point& point) const;
    // The cell a tap there means to the hero walking: that of another hero whose figure is
    // under the pen (it rises over the cells behind him), else PictureCellAt.
    Point TargetCellAt(const Point& point, const Hero* walker) const;
    // The cell the pen means on the ground, its buildings and items, for taps and help alike:
    // the cell under the pen, or, when it is empty and has been seen, that of the building or
    // item whose picture rises over it there.
    Point PictureCellAt(const Point& point) const;
    // The detail a help-mode pop-up of an object on the cell shows to the viewed player.
    i32 DetailLevelFor(Point cell) const;

    MapView& GetMapView() { return mapView_; }
    TopStatusBar* StatusBar() const { return statusBar_; }
    AdventureBottomBar* BottomBar() const { return bottomBar_; }
    TurnBanner* Banner() const { return banner_; }
    Popup* InfoPopup() const { return infoPopup_; }
    const FloatingTextList& ScreenTexts() const { return screenTexts_; }
    const Rect& EdgeZone(i32 zone) const { return edgeZones_[zone]; }
    u8 PenEdgeBits() const { return penEdgeBits_; }
    u8 KeyScrollBits() const { return keyScrollBits_; }
    bool InHandMode() const { return handMode_ != 0; }
    bool InHelpMode() const { return helpMode_ != 0; }
    bool InSurveyMode() const { return surveyMode_ != 0; }
    const Image16& SurveyPicture() const { return surveyPicture_; }

private:
    World& GetWorld() const { return shell_.GetWorld(); }
    u8 EdgeBitsAt(const Point& point) const;
    void ShowCursorFor(Hero* hero, Point cell);
    void RemoveInfoPopup();
    void EnableBars();
    Hero* CurrentHero() const;
    // Makes the save folder (and the folders above it) when missing; a failure is shown.
    bool EnsureSaveFolder();
    // Writes the game into the file through the atomic save; true when it is there.
    bool SaveGame(const String& path);
    // The one message of a failed save: the path and the system's reason when it gave one.
    void ReportSaveFailure(const String& path, const String& title);

    GameShell& shell_;
    MapView mapView_;
    FloatingTextList screenTexts_;
    Popup* infoPopup_ = nullptr;
    TopStatusBar* statusBar_ = nullptr;
    AdventureBottomBar* bottomBar_ = nullptr;
    TurnBanner* banner_ = nullptr;
    u8 handMode_ = 0;
    Point dragStart_ = kNonePoint;
    i32 dragAnchorX_ = 0;
    i32 dragAnchorY_ = 0;
    u8 helpMode_ = 0;
    u8 penEdgeBits_ = 0;
    u8 keyScrollBits_ = 0;
    u8 strokeUsedEdge_ = 0;  // this stroke scrolled: its pen up is no tap
    u8 surveyMode_ = 0;
    u8 viewedTurn_ = 1;  // the turn is the viewed player's (the last OnPlayerTurn said so)
    Image16 surveyPicture_;
    Rect edgeZones_[4];
};
