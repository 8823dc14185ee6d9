#pragma once
// The headless back end: a panel of any kind in memory, a virtual clock that sleeping advances,
// scripted window messages and a copy of every presented frame. Tests and tools drive the whole
// platform side through it without a display.
#include <string>
#include <vector>

#include "engine/util/types.h"

namespace sys {
namespace headless {

struct PanelSpec {
    i32 screenWidth = 240;  // what the screen metrics report
    i32 screenHeight = 320;
    u32 width = 240;  // the display's properties
    u32 height = 320;
    i32 xPitch = 2;
    i32 yPitch = 480;
    u32 format = 0;
    i32 rawWidth = 0;  // a raw frame buffer behind the display; 0 when there is none
    i32 rawHeight = 0;
};

PanelSpec PortraitPanel();          // 240 x 320, x pitch 2, y pitch 480
PanelSpec LandscapePanel();         // 320 x 240 with the landscape bit
PanelSpec VgaPanel();               // 240 x 320 display over a 480 x 640 raw frame buffer
PanelSpec MirroredPortraitPanel();  // 240 x 320 stored from its far corner: both pitches negative
PanelSpec TurnedPortraitPanel();    // 240 x 320 stored column by column (x pitch -640, y pitch 2)

enum class Failure { None, Window, Input, Display };

// Makes the headless back end current with a fresh state: the given panel, no window, no
// messages, clock at tick 0, no captures, no failures. Installs the virtual clock.
void Reset(const PanelSpec& panel = PortraitPanel());
// Makes the given opening fail from now on (Failure::None clears it).
void SetFailure(Failure failure);
// For the program run headless with nothing to play it (no script): every sleep of the virtual
// clock is slept on the system clock as well, so the frame loop waits as it does in a window,
// and the first present posts the quit message, as nothing could ever answer what it shows.
// Cleared by Reset.
void SetUndriven(bool undriven);
bool Undriven();

// --- failures of the file functions, for tests of saving (cleared by Reset) ---
struct FileFaults {
    i32 failWrite = 0;        // the n-th write from now (1 = the next) stores nothing and fails
    bool failFlush = false;   // every flush fails
    bool failClose = false;   // every close reports a failed delayed write (the handle is freed)
    bool failRename = false;  // every rename fails and leaves both files as they were
    i64 diskSpace = -1;       // bytes the disk still takes (-1: no limit); a write beyond them
                              // stores what fits and fails with ERR_DISK_FULL
};
void SetFileFaults(const FileFaults& faults);
void ClearFileFaults();
i32 WritesSeen();  // write calls since the faults were last set

namespace detail {
// Consulted by the file functions: how many of n bytes a write may store (error set when
// fewer), and whether a flush, close or rename must fail.
u32 AllowWrite(u32 n, u32* error);
bool FlushFails();
bool CloseFails();
bool RenameFails();
}  // namespace detail

// --- virtual clock (installed whenever the headless back end is in use) ---
u32 Now();
void SetTick(u32 tick);          // a jump, backwards or forwards (wrap-around included)
void Advance(u32 milliseconds);  // time passing without a sleep
u32 SleptMilliseconds();         // total of every sleep since Reset
u32 SleepCount();

// --- scripted messages, in panel pixels, queued behind what is waiting ---
void PenDown(i32 x, i32 y);
void PenMove(i32 x, i32 y);   // with the left button held
void PenHover(i32 x, i32 y);  // a move without the button
void PenUp(i32 x, i32 y);
void Tap(i32 x, i32 y);  // down and up at one point
// Down at the start, `steps` moves ending at the end point, up there.
void Drag(i32 x0, i32 y0, i32 x1, i32 y1, i32 steps);
// `count` moves in a row (a flood of stylus motion) along a line.
void MoveBurst(i32 x0, i32 y0, i32 x1, i32 y1, i32 count);
void KeyDown(i16 virtualKey);
void KeyRepeat(i16 virtualKey);  // a key down with the repeat bit: the key was already down
void KeyUp(i16 virtualKey);
void KeyPress(i16 virtualKey);  // down and up
void RightButtonDown(i32 x, i32 y);
void RightButtonUp(i32 x, i32 y);
void Close();  // the window's close box
void FocusLost();
void FocusGained();
void PaintRequest();
void EraseBackground();

// --- state of the pretended system ---
bool WindowOpen();
std::u16string WindowTitle();
bool WindowMinimized();
bool StylusCaptured();
bool DisplayOpen();
bool DisplaySuspended();
u32 DisplayHints();
bool InputOpen();
i32 BeginDrawCount();  // BeginDraw calls that gave a frame
i32 EndDrawCount();

// --- the panel ---
// Pixel (x, y) of the display as the engine addresses it, through the pitches.
u16 DisplayPixel(i32 x, i32 y);
// Pixel (x, y) of the panel the viewer sees: the raw frame buffer when there is one, else the
// display.
u16 PanelPixel(i32 x, i32 y);
i32 PanelWidth();
i32 PanelHeight();
void FillPanel(u16 colour);

// --- captures, one per present ---
struct Capture {
    i32 backWidth = 0;
    i32 backHeight = 0;
    std::vector<u16> back;  // the back buffer, row by row
    i32 panelWidth = 0;
    i32 panelHeight = 0;
    std::vector<u16> panel;  // the panel the viewer sees, row by row

    u16 Back(i32 x, i32 y) const { return back[static_cast<size_t>(y * backWidth + x)]; }
    u16 Panel(i32 x, i32 y) const { return panel[static_cast<size_t>(y * panelWidth + x)]; }
};
i32 PresentCount();
// The capture of the latest present (empty before the first).
const Capture& LastPresent();

// Writes width x height RGB565 pixels as a 24-bit BMP; false when the file cannot be written.
bool WriteBmp(const char* path, const u16* pixels, i32 width, i32 height);
bool WriteBackBufferBmp(const char* path);
bool WritePanelBmp(const char* path);

}  // namespace headless
}  // namespace sys
