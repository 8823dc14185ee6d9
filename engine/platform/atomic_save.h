// The one way the game writes a file it must not lose: the data goes to a temporary file of its
// own in the target's folder (NAME.<process>-<n>.tmp, created exclusively, so two writers never
// share one), is flushed, closed and checked, and only then renamed over the target; the folder
// is then synced so that the rename lasts. A failed save removes its temporary file and leaves
// the old file exactly as it was. Temporary files of the target that a cut-off save left behind
// (this form, or the NAME.tmp of earlier versions) are removed once they are old.
#pragma once

#include <functional>

class Stream;
class String;

// write gets the open temporary file and answers whether every write succeeded. True when
// the target now holds the new data.
bool SaveFileAtomically(const String& path, const std::function<bool(Stream&)>& write);
bool SaveFileAtomically(const char16_t* path, const std::function<bool(Stream&)>& write);

// A leftover temporary file is old after this long: no save takes nearly as long.
inline constexpr int kLeftoverTempSeconds = 10 * 60;
