// A whole map or saved game: any bytes through the magic, the header and World::Load with the
// shipped game data. A world the loader accepts must be consistent; it is then played by the
// computer for a few hundred updates, saved and loaded again, and must come back the same (same
// hash) and still consistent.
#include <cstddef>
#include "engine/util/types.h"
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/platform/sys/headless/headless.h"
#include "engine/platform/text_table.h"
#include "fuzz/support/fuzz_support.h"
#include "support/world/world_check.h"
#include "game/game.h"
#include "world/map_header.h"
#include "world/player.h"
#include "world/world.h"

namespace {

constexpr int kUpdates = 300;

// Collects what a save writes.
class BytesOut : public Stream {
public:
    u32 Seek(i32, int) override { return Tell(); }
    u32 Tell() override { return static_cast<u32>(bytes.size()); }
    u32 Read(void*, u32) override { return 0; }
    u32 Write(const void* data, u32 n) override {
        const u8* p = static_cast<const u8*>(data);
        bytes.insert(bytes.end(), p, p + n);
        return n;
    }
    bool IsOpen() override { return true; }
    u32 Size() override { return Tell(); }
    bool Flush() override { return true; }
    std::vector<u8> bytes;
};

bool Init() {
    sys::headless::Reset();
    TheTextTable.LoadFile(fuzz::ConcatPath(fuzz::GameFolder(), u"english.lng"));
    return TheGame.Database().LoadFrom(fuzz::GameFolder()) == 1;
}

void RequireSound(World& world, const char* when) {
    const std::string problems = tw::CheckWorld(world);
    if (problems.empty()) return;
    std::fprintf(stderr, "inconsistent world %s:\n%s", when, problems.c_str());
    __builtin_trap();
}

// Magic, header and body; every player is played by the computer, as in twtool play.
bool LoadAll(const u8* data, size_t size) {
    fuzz::InputStream in(data, size);
    u32 magic = 0;
    if (in.Read(&magic, 4) != 4 || magic != MapHeader::kMagic) return false;
    MapHeader header;
    if (!header.Read(in)) return false;
    for (PlayerSlot& slot : header.players) slot.kind = PlayerKind::Computer;
    return TheGame.GetWorld().Load(header, in) == 1;
}

void Play(World& world) {
    TheGame.ClearGameOver();
    world.SetLocalPlayer(nullptr);
    world.SetCurrentPlayer(world.Players().First());
    if (Player* first = world.CurrentPlayer()) first->BeginTurn(false);
    const Fixed frame = Fixed::FromRaw((10 << 16) / 1000);
    for (int i = 0; i < kUpdates && world.CurrentPlayer() && !TheGame.IsGameOver() && world.Players().Count() > 1; ++i)
        world.Tick(frame);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    static const bool ready = Init();
    if (!ready) __builtin_trap();
    World& world = TheGame.GetWorld();
    if (LoadAll(data, size)) {
        RequireSound(world, "accepted");
        Play(world);
        RequireSound(world, "after playing");
        const u64 played = world.Hash();
        BytesOut saved;
        if (world.Save(saved) == 1) {
            if (!LoadAll(saved.bytes.data(), saved.bytes.size())) {
                std::fprintf(stderr, "a saved game does not load: %s\n", world.LoadError());
                __builtin_trap();
            }
            RequireSound(world, "loaded again");
            if (world.Hash() != played) {
                std::fprintf(stderr, "the game loaded again differs from the one saved\n");
                __builtin_trap();
            }
        }
    }
    world.Clear();
    TheGame.Database().ClearHeroPool();
    TheGame.ClearGameOver();
    return 0;
}
