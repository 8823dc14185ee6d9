// The title screen, game screen 0: the animated background, the logo and the version line;
// and the main menu run over it as nested modal loops, which leads to a new game (map
// selection, then player setup), to a saved game or to quitting. The screen is built anew
// whenever the game comes back to it.
#pragma once

#include <vector>

#include "engine/gfx/image16.h"
#include "engine/gfx/sprite_store.h"
#include "engine/ui/dialog.h"
#include "engine/ui/game_screen.h"
#include "screens/title_background.h"
#include "tarnwick_version.h"

class GameShell;
class MapHeader;

class MainMenuScreen : public GameScreen {
public:
    // The version is the build's one (CMake's project version).
    static constexpr const char16_t* kVersionLine = u"Tarnwick v" TW_VERSION " (18 Dec, 2026)";
    static constexpr SpriteId kLogo = 0;
    static constexpr i32 kLogoX = 44, kLogoY = 2;

    MainMenuScreen(UiRoot* root, GameShell& shell);
    ~MainMenuScreen() override = default;

    void Draw() override;
    void OnTap(const Point& point) override { (void)point; }
    bool OnKeyDown(HardwareButton button) override {
        (void)button;
        return false;
    }
    bool OnKeyUp(HardwareButton button) override {
        (void)button;
        return false;
    }
    // Redrawn every frame: the background moves.
    bool Update(const Fixed& elapsed) override;
    void OnCommand(Control* sender, i32 code, i32 value) override {
        (void)sender;
        (void)code;
        (void)value;
    }

    // Runs the menu until a game was started or quitting was chosen (or the window closed).
    // Once a game has started the screen may be gone: nothing of it is touched after that.
    void RunMenu();

    const PlasmaBackground& Background() const { return background_; }
    // The background is not drawn under the logo's opaque pixels, which hide it in the same
    // frame. Off: drawn there too (the tests compare the two).
    static bool coverUnderLogo;
    // The version line's pixels are kept from one draw of it and written every frame. Off:
    // drawn every frame.
    static bool keepVersionLine;

private:
    // Draws the version line in the band, from the kept pixels where it can.
    void DrawVersionLine(Image16& back, const Rect& band);
    // Makes the kept pixels of the line in the band for a picture of back's size, once; false
    // when the line mixes with what lies under it and cannot be kept.
    bool KeepVersionLine(const Image16& back, const Rect& band);

    GameShell& shell_;
    PlasmaBackground background_;
    // On each row, the logo's widest run of opaque pixels.
    PlasmaBackground::Cover logoCover_;
    // The line's runs of pixels: where each starts in the picture, how long it is, and all their
    // pixels one run after another.
    struct Run {
        u32 at, length;
    };
    std::vector<Run> versionRuns_;
    std::vector<u16> versionPixels_;
    Rect versionBand_;
    Size versionPicture_;
    bool versionKept_ = false;
};

// The five stacked buttons of the main menu; ends with the id of the one tapped.
class MainMenuDialog : public Dialog {
public:
    enum : i32 { kNewGame = 100, kLoad = 101, kTutorial = 102, kCredits = 103, kQuit = 104 };
    static constexpr i32 kButtonHeight = 20;
    static constexpr i32 kRowStep = 23;

    explicit MainMenuDialog(UiRoot* root) : Dialog(root, -1) {}

    void CreateControls() override;
    void AdjustPlacement(Rect& rect) override { rect.y += 25; }
    void MeasureClient(Size& size) override { size = Size(120, 112); }
    void DrawClient(const Rect& client) override { (void)client; }
    void OnCommand(Control* sender, i32 code, i32 value) override;
    // The window with its buttons (which draw only through it). The title redraws every frame
    // under the window, which stays the same until a press or a highlight: its own rectangle is
    // kept from the frame that drew it and put back while the window's place and every
    // button's place, state and text are as then; the shadow and the overhanging corners and
    // ornaments lie on the moving background and are drawn every frame.
    void Draw() override;
    // Off: drawn afresh every frame (the tests compare the two).
    static bool keepPicture;

private:
    // What the kept rectangle shows: the window's place and style, then each button's (none
    // when something else is drawn in it).
    void Look(std::vector<i32>& look);

    Image16 kept_;
    std::vector<i32> keptLook_;  // empty: nothing kept
    std::vector<i32> look_;      // this frame's, its room kept from frame to frame
};
