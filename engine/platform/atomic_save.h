// The one way the game writes a file it must not lose: the data goes to NAME.tmp in the
// target's folder, is flushed, closed and checked, and only then renamed over the target. A
// failed save removes the temporary file and leaves the old file exactly as it was.
#pragma once

#include <functional>

class Stream;
class String;

// write gets the open temporary file and answers whether every write succeeded. True when
// the target now holds the new data.
bool SaveFileAtomically(const String& path, const std::function<bool(Stream&)>& write);
bool SaveFileAtomically(const char16_t* path, const std::function<bool(Stream&)>& write);
