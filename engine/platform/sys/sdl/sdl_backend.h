#pragma once
// The SDL2 back end of the system layer: an emulated handheld panel shown upright in a scaled,
// resizable desktop window; the mouse is the stylus, the keyboard gives the buttons.
//
// The program sets the panel, the scale and full screen from its command line; without that
// TARNWICK_PANEL=portrait|landscape|vga chooses the emulated panel (portrait 240 x 320 by
// default) and TARNWICK_SCALE the window scale. Without a scale the window is the largest
// whole multiple of the picture that the screen's usable area holds. F11 and Alt+Return
// switch full screen; the window shows the game's icon.
#include <vector>

#include "engine/platform/command_line.h"
#include "engine/platform/sys/backend.h"
#include "engine/util/types.h"

namespace sys {
namespace sdl {

// Offers the SDL back end to the system layer; the program calls it before anything else of
// the layer. TARNWICK_HEADLESS=1 still selects the headless back end.
void Register();
// The SDL back end itself (for tests that pick it explicitly).
Backend& Instance();
// The window the program opens: its panel, scale (0: fit the screen) and full screen.
void SetWindowOptions(PanelChoice panel, i32 scale, bool fullscreen);

// --- for tests ---
// Reads the options (or TARNWICK_PANEL and TARNWICK_SCALE) again; false (nothing changed)
// while a window is open.
bool Reconfigure();
// The SDL id of the window, 0 when there is none.
u32 WindowId();
// Size of the upright picture the window shows (320 x 240, or 640 x 480 for the vga panel).
i32 PictureWidth();
i32 PictureHeight();
// The window point at the centre of picture pixel (x, y) at the current window size.
bool PictureToWindow(i32 x, i32 y, i32* windowX, i32* windowY);
// How many pictures have gone to the window.
u32 PresentCount();
// True: every present goes the handheld's way, turned into the emulated panel and turned back
// from it, as the picture of a back buffer of another size always does (for comparing).
void UseTwoStepPresent(bool twoStep);
// Renders the latest picture and reads back what the window shows: ARGB pixels of the whole
// window's drawable area, row by row.
bool ReadWindow(std::vector<u32>* pixels, i32* width, i32* height);

}  // namespace sdl
}  // namespace sys
