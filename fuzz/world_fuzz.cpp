// A whole map or saved game: any bytes through the magic, the header and World::Load with the
// shipped game data. A world the loader accepts must be consistent, hash, save and take a
// turn's visibility.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "engine/platform/sys/headless/headless.h"
#include "fuzz/support/fuzz_support.h"
#include "support/world_check.h"
#include "game/game.h"
#include "world/map_header.h"
#include "world/world.h"

namespace {

// Counts what a save writes.
class NullStream : public Stream {
public:
    u32 Seek(i32, int) override { return written; }
    u32 Tell() override { return written; }
    u32 Read(void*, u32) override { return 0; }
    u32 Write(const void*, u32 n) override {
        written += n;
        return n;
    }
    bool IsOpen() override { return true; }
    u32 Size() override { return written; }
    bool Flush() override { return true; }
    u32 written = 0;
};

bool Init() {
    sys::headless::Reset();
    return TheGame.Database().LoadFrom(fuzz::GameFolder()) == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Init();
    if (!ready) __builtin_trap();
    fuzz::InputStream in(data, size);
    uint32_t magic = 0;
    if (in.Read(&magic, 4) != 4 || magic != MapHeader::kMagic) return 0;
    MapHeader header;
    if (!header.Read(in)) return 0;
    World& world = TheGame.GetWorld();
    if (world.Load(header, in)) {
        // Accepted means sound: every hero and object where the lists say.
        if (!tw::CheckWorld(world).empty()) {
            std::fprintf(stderr, "inconsistent world accepted:\n%s", tw::CheckWorld(world).c_str());
            __builtin_trap();
        }
        (void)world.Hash();
        NullStream out;
        world.Save(out);
        world.RecomputeAllVisibility();
    }
    world.Clear();
    return 0;
}
