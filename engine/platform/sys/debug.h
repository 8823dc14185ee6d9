// System layer: the debugger output. Lines of UTF-16 text go to standard error (as UTF-8)
// when the environment variable TARNWICK_DEBUG is set (to anything but "0"), else they are
// dropped. Texts carry their own line breaks, as the engine writes them. The variable is read
// as the program starts.
#pragma once

namespace sys {

void DebugOutput(const char16_t* text);
bool DebugEnabled();
// Reads TARNWICK_DEBUG again (tests that change it).
void ReadDebugSetting();
// Tests may listen to every text, whether or not TARNWICK_DEBUG is set; null stops listening.
using DebugHook = void (*)(const char16_t* text);
void SetDebugHook(DebugHook hook);
// Whether a text would go anywhere (TARNWICK_DEBUG set or a hook listening), so that callers
// can skip formatting what nobody reads.
bool DebugListening();

}  // namespace sys
