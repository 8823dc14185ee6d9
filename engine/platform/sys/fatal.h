// System layer: the ends of the program that are not its own. A fault, an abort, a signal from
// outside, an error nothing handles, running out of memory or a library that calls exit would
// otherwise take the window away without a word. Each says why in one line on standard error
// and, where there is a window system, in a message box that a program of its own shows: no
// message box can be shown from inside a crashed program.
#pragma once

namespace sys {

// The option the notice program is started with: `PROGRAM --fatal-notice TEXT` shows TEXT in a
// message box and ends.
constexpr const char* kFatalNoticeOption = "--fatal-notice";

// Watches for every end other than the program's own from now on. noticeProgram is the
// program that shows the message box (the game itself), or null where no one would see one.
// Every message is made here, so that a signal handler only writes and starts it.
void WatchUnexpectedEnds(const char* noticeProgram);

// The end that follows is the program's own (the player quit, or a start-up failure that has
// already said why): the exit it makes is not reported.
void EndingAsMeant();

}  // namespace sys
