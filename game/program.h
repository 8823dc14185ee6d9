// The program from start to end: brings the engine up in the order the game needs, runs the
// frame loop and takes everything down again. -1 after a start-up failure (the reason goes to
// standard error as one line, and to a message box where there is a window system), else the
// frame loop's result.
#pragma once

#include <string>

#include "engine/util/string.h"

// Where the program's files are: the shipped data, only ever read, and the user's own.
struct ProgramPlaces {
    String data;      // the shipped files, ending in a separator
    String saves;     // saved games and screenshots
    String settings;  // the folder of the user's own vrk.cfg, read over the shipped one; may be empty
};

// The shipped data's folder for a program in programFolder (UTF-8, slashes): that folder when
// it holds the data (the build tree), else the installed data folder found from it.
std::string FindDataFolder(const std::string& programFolder);
// The places of a program reading dataFolder, with the user's folders (FindUserFolders) from
// userDir or the environment.
ProgramPlaces PlacesFor(const String& dataFolder, const std::string& userDir = std::string());

int RunProgram(const ProgramPlaces& places, const String& commandLine);

// The two halves, for tests that look at the running program. StartProgram does everything
// up to the frame loop with the given places (or with a data folder and the user's folders
// from the environment); false after a failure (already reported and cleaned up).
// FinishProgram runs the frame loop and closes everything.
bool StartProgram(const ProgramPlaces& places, const String& commandLine);
bool StartProgram(const String& programFolder, const String& commandLine);
int FinishProgram();
