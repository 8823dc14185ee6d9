// The program's command line and the variables that stand in for its options.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/folders.h"
#include "engine/util/types.h"

// The emulated handheld panel the window shows.
enum class PanelChoice { Portrait, Landscape, Vga };

// "portrait", "landscape" or "vga"; false for anything else (out unchanged).
bool ParsePanelName(const char* text, PanelChoice* out);
// A whole number from 1 to 16; false for anything else (out unchanged).
bool ParseScaleValue(const char* text, i32* out);

struct LaunchOptions {
    enum class Action { Play, Help, Version, Usage };
    Action action = Action::Play;
    std::string dataDir;  // --data: the shipped files; empty: found from the program's place
    std::string userDir;  // --user-dir: every file of the user's in one folder
    PanelChoice panel = PanelChoice::Portrait;
    i32 scale = 0;  // 0: the largest whole scale whose window fits the screen
    bool fullscreen = false;
    std::vector<std::string> warnings;  // bad values, each one line; their defaults hold
    std::string error;                  // why the command line is refused (Action::Usage)
};

// --help, --version, --fullscreen, --window, --scale N, --panel NAME, --data DIR and
// --user-dir DIR (each value also as --option=VALUE); TARNWICK_SCALE and TARNWICK_PANEL give
// the scale and the panel when the command line does not. The last of --fullscreen and
// --window holds. An unknown option or a missing value is a usage error.
LaunchOptions ParseCommandLine(const std::vector<std::string>& args, const EnvironmentReader& env);

// The text of --help (its first line the usage).
std::string UsageText();
