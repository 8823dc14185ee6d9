// The game run headless through a script of stylus taps, drags, buttons and waits, as a player
// would play it, with pictures of the back buffer taken on the way and at the end. The program
// starts exactly as the game executable starts it; the script is fed in from the system
// layer's message pump, so it also acts inside every nested modal loop of the game.
//
// Script text, one command a line, '#' starts a comment, coordinates in back-buffer pixels:
//   tap X Y                 pen down and up at (X, Y)
//   drag X0 Y0 X1 Y1 [MS]   pen down, one move a frame for MS milliseconds (300), up
//   key NAME [COUNT]        a hardware button pressed and released COUNT times (1)
//   key-down NAME / key-up NAME   a button held down / let go (help or hand mode)
//   wait MS                 the game runs MS milliseconds of its virtual clock
//   until-idle [MS]         frames until nothing moves and the player may act (at most MS, 60000)
//   shot FILE.bmp           the back buffer now, relative to the output folder
//   expect-screen NAME      main-menu, adventure, combat, castle, hero, meeting or survey
//   expect-dialog NAME      the class of the window on top, or "none"
//   close                   the window's close box
// Button names: enter, up, down, left, right, prog1 .. prog6 (also BTN_ENTER ... BTN_PROG6),
// and help, hand, survey for the buttons the settings give those modes.
//
// C++ callers (the end-to-end tests) add their own steps between the lines: code that looks at
// or checks the running game at that moment.
#pragma once

#include "engine/util/types.h"
#include <functional>
#include <string>
#include <vector>

#include "tools/lib/window_class_name.h"

class ModalWindow;

namespace twtool {

struct ShotOptions {
    std::string dataDir;  // the program folder with the built data; empty: DefaultDataDir()
    std::string saveDir;  // where saved games go; empty: Save/ in the program folder
    std::string outDir;   // the folder shot FILE names are relative to; empty: current folder
    u32 seed = 1;         // the C library's generator and the clock's start: a new game's draw
    // Virtual milliseconds after which a script that has not ended counts as stuck.
    u32 timeLimit = 3600000;
};

// Input a step of the caller's hands to the game, in back-buffer pixels; it reaches the game in
// the next frame, and the script goes on after that frame.
class ShotInput {
public:
    virtual ~ShotInput() = default;
    virtual void Tap(i32 x, i32 y) = 0;
    // Down, `moves` moves to the end, up, all in one frame.
    virtual void Drag(i32 x0, i32 y0, i32 x1, i32 y1, i32 moves) = 0;
    // A hardware button pressed and released (a HardwareButton).
    virtual void Key(i32 button) = 0;
    virtual void KeyDown(i32 button) = 0;
    virtual void KeyUp(i32 button) = 0;
    // The buttons the settings give the help and hand modes.
    virtual i32 HelpButton() const = 0;
    virtual i32 HandButton() const = 0;
};

// What a repeated step says after each call.
enum class ShotLoop { Again, Done, Failed };

struct ShotCommand {
    enum Kind {
        Tap,
        Drag,
        Key,
        KeyDown,
        KeyUp,
        Wait,
        UntilIdle,
        Shot,
        ExpectScreen,
        ExpectDialog,
        Close,
        Step,
        Loop,
    };
    Kind kind = Tap;
    int line = 0;      // in the script text; 0 for steps added from code
    i32 a[5] = {};     // coordinates, milliseconds, button, count, screen
    std::string text;  // the file of a shot, the class name of expect-dialog, a step's name
    // A step: false with the reason stops the script as failed.
    std::function<bool(std::string* why)> step;
    // A repeated step: called again (after its input was taken) until Done or Failed, at most
    // a[0] times.
    std::function<ShotLoop(ShotInput& input, std::string* why)> loop;
};

class ShotScript {
public:
    // Appends the commands of the text; false with "NAME:LINE: reason" on the first bad line
    // (nothing of the text is kept then).
    bool Parse(const std::string& text, const std::string& name, std::string* error);
    bool ParseFile(const std::string& path, std::string* error);

    // A step of the caller's at this point of the script.
    void Step(std::function<bool(std::string* why)> step, const std::string& name = "step");
    // A step that only looks (its own checks report what it finds).
    void Call(std::function<void()> call, const std::string& name = "call");

    // A step called again and again, each call after the frames its input needed, until it
    // says Done (Failed stops the script, and so does a step still going after `most` calls).
    void Loop(std::function<ShotLoop(ShotInput& input, std::string* why)> loop, const std::string& name,
              i32 most = 5000);
    // One tap at a point found when the script gets there; false with the reason stops it.
    void TapAt(std::function<bool(i32* x, i32* y, std::string* why)> where, const std::string& name);

    const std::vector<ShotCommand>& Commands() const { return commands_; }
    bool Empty() const { return commands_.empty(); }

private:
    std::vector<ShotCommand> commands_;
};

struct ShotResult {
    bool ok = false;
    std::string error;  // why it failed: the command and line, or the start-up
    int exitCode = 0;   // of the program's frame loop (-1: it did not start)
    int commandsRun = 0;
    u32 virtualMs = 0;          // clock time the run took
    bool programEnded = false;  // the game quit by itself (a Quit in the script)
};

// Runs the program through the script and writes the back buffer into outBmp at its end (not
// when outBmp is empty). The same script, data and seed give the same pictures, byte for byte.
ShotResult RunShot(const ShotScript& script, const ShotOptions& options, const std::string& outBmp);

// The program folder the game data is taken from by default: game/ beside this program when it
// holds game.gfx, else the folder of this program itself.
std::string DefaultDataDir();

// The game screen a name stands for (-1 for none), and back.
int ScreenByName(const std::string& name);
const char* ScreenName(int screen);

// True when nothing is moving and the player may act: no computer turn, no hero walking, no
// map or battle animation (a dialog waiting for an answer counts as idle).
bool GameIsIdle();

}  // namespace twtool
