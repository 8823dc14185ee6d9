// System layer: the debugger output. Lines of UTF-16 text go to standard error (as UTF-8)
// when the environment variable TARNWICK_DEBUG is set (to anything but "0"), else they are
// dropped. Texts carry their own line breaks, as the engine writes them.
#pragma once

namespace sys {

void DebugOutput(const char16_t* text);
bool DebugEnabled();
// Tests may listen to every text, whether or not TARNWICK_DEBUG is set; null stops listening.
using DebugHook = void (*)(const char16_t* text);
void SetDebugHook(DebugHook hook);
// Whether a text would go anywhere (TARNWICK_DEBUG set or a hook listening), so that callers
// can skip formatting what nobody reads.
bool DebugListening();

}  // namespace sys
