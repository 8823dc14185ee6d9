// Marked-up text: any UTF-16 units measured, wrapped, cut and drawn with the shipped fonts and
// pictures (icons included).
#include <cstddef>
#include "engine/util/types.h"
#include <cstring>
#include <vector>

#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/file_stream.h"
#include "engine/platform/sys/headless/headless.h"
#include "engine/util/string.h"
#include "fuzz/support/fuzz_support.h"

namespace {

bool Init() {
    sys::headless::Reset();
    if (!TheFontSet.Load(fuzz::GameFolder())) return false;
    FileStream* bank = FileStream::OpenRead(fuzz::ConcatPath(fuzz::GameFolder(), u"game.gfx"));
    // A null bank stops at the first test; deleting null below is harmless.
    const bool ok = bank && TheSpriteStore.LoadBank(0, *bank);
    delete bank;
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    static const bool ready = Init();
    // Without the fonts and pictures no input would test anything, so a failed setup stops the run
    // loudly.
    if (!ready) __builtin_trap();
    static Image16* target = new Image16(Size(240, 120));
    // An odd last byte is dropped: 5 bytes give 2 units.
    std::vector<char16_t> units(size / 2);
    // Copied bytewise, as data need not be aligned for char16_t; an empty vector is skipped
    // because its pointer may be null.
    if (!units.empty()) std::memcpy(units.data(), data, units.size() * 2);
    // The count is passed because no terminator follows the units.
    const String text(units.data(), static_cast<u32>(units.size()));

    TextStyle style = TheFontSet.DefaultStyle();
    TheFontSet.MeasureLine(style, text);
    // Reset before the next line call, so a style changed by the last one does not carry over.
    style = TheFontSet.DefaultStyle();
    TheFontSet.DrawLine(style, *target, Point(3, 4), text);
    style = TheFontSet.DefaultStyle();
    TheFontSet.DrawLine(style, *target, Point(0, 0), text, Rect(10, 60, 200, 20), 0x5);
    const TextStyle plain = TheFontSet.DefaultStyle();
    TheFontSet.MeasureWrapped(text, 120, plain);
    TheFontSet.DrawWrapped(plain, *target, text, Rect(-5, 20, 130, 110));
    TheFontSet.Ellipsize(text, plain, 60);
    return 0;
}
