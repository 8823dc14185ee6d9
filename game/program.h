// The program from start to end: brings the engine up in the order the game needs, runs the
// frame loop and takes everything down again. -1 after a start-up failure (the reason goes to
// standard error as one line), else the frame loop's result.
#pragma once

class String;

int RunProgram(const String& commandLine);

// The two halves, for tests that look at the running program. StartProgram does everything
// up to the frame loop with the given program folder; false after a failure (already
// reported and cleaned up). FinishProgram runs the frame loop and closes everything.
bool StartProgram(const String& programFolder, const String& commandLine);
int FinishProgram();
