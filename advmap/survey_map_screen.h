// Screen 6: the whole map at a glance, each cell a small coloured rectangle laid out
// isometrically, with fog, darkened objects, owners' colours and visible heroes, and a frame
// round the area the adventure map shows. Two buttons zoom, the stylus picks a new centre and
// the third button goes back to the adventure map, which then centres on the chosen cell.
#pragma once

#include "engine/gfx/image16.h"
#include "engine/ui/game_screen.h"
#include "engine/util/point.h"

class GameShell;
class IconButton;

// RGB565 colours of the survey: by terrain value, by player colour id, and neutral.
extern const u16 SurveyTerrainColours[8];
extern const u16 PlayerColours[6];
inline constexpr u16 kNeutralColour = 0xC618;

class SurveyMapBar : public View {
public:
    static constexpr i32 kId = 65557;
    static constexpr i32 kZoomInId = 65837;
    static constexpr i32 kZoomOutId = 65838;
    static constexpr i32 kCloseId = 65839;

    SurveyMapBar(UiRoot* root, CommandListener* listener, const Rect& rect);
    void Draw() override;
};

class SurveyMapScreen : public GameScreen {
public:
    static constexpr i32 kMinScale = 1;
    static constexpr i32 kMaxScale = 4;

    SurveyMapScreen(UiRoot* root, GameShell& shell);
    ~SurveyMapScreen() override;

    // Clamped into the map.
    void SetFocus(Point cell);
    Point Focus() const { return focus_; }
    i32 Scale() const { return scale_; }
    Point PenCell() const { return penCell_; }

    // One colour per cell from the terrain of its corner in bits 8..11, three quarters
    // bright where an object stands.
    void BuildTerrainImage();
    const PixelBuffer16& TerrainImage() const { return terrain_; }

    // A cell's point relative to the origin, and back (floor division).
    Point CellToPixel(Point cell) const;
    Point PixelToCell(Point point) const;
    // Puts the focus cell's point at the screen's centre.
    Point GetOrigin() const;
    void UpdateZoomButtons();

    void OnCommand(Control* sender, i32 code, i32 value) override;
    void OnPenDown(const Point& point) override;
    void OnPenMove(const Point& point) override;
    void OnPenUp(const Point& point) override;
    // Only a pen-up chooses the view: a stroke cut short leaves the focus where it was.
    void OnPenCancel() override;
    bool Update(const Fixed& elapsed) override {
        (void)elapsed;
        return true;
    }
    void Draw() override;

private:
    void TrackPen(const Point& point);

    GameShell& shell_;

    i32 scale_ = 3;
    PixelBuffer16 terrain_;
    Point focus_{0, 0};
    Point penCell_{0, 0};
    bool penHeld_ = false;
    SurveyMapBar* bar_ = nullptr;
};
