/*
 * Loads the game's data and a map or saved game into the global TheGame, then describes the result
 * as text. All three entry points share that one game object, so DescribeWorld reports whatever
 * the last load left there. Wide and Narrow convert between the tools' UTF-8 strings and the
 * game's UTF-16 String at this border.
 */
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/util/string.h"
#include "tools/lib/language_writer.h"
#include "tools/lib/map_builder.h"
#include "world/castle.h"
#include "game/game.h"
#include "world/hero.h"
#include "world/map_header.h"
#include "world/player.h"
#include "world/world.h"

namespace tools {

namespace {
// Text that is not valid UTF-8 becomes an empty String, with no error of its own.
String Wide(const std::string& utf8) {
    std::u16string wide;
    if (!Utf8ToUtf16(utf8, &wide)) return String();
    return String(wide.data(), static_cast<u32>(wide.size()));
}

std::string Narrow(const String& text) { return Utf16ToUtf8(std::u16string(text.Chars(), text.Length())); }
}  // namespace

bool LoadDatabaseNear(const std::string& path, std::string* error, const std::string& dataDir) {
    namespace fs = std::filesystem;
    // Made absolute first: a bare "duel.twm" has an empty parent path, and the folder above it
    // could not be found either.
    const fs::path folder = fs::absolute(fs::path(path)).parent_path();
    std::vector<fs::path> dirs = {folder, folder.parent_path()};
    if (!dataDir.empty()) dirs = {fs::path(dataDir)};
    for (const fs::path& dir : dirs) {
        // A folder counts only when it holds both files. The first such folder decides: if loading
        // from it fails, the next one is not tried.
        if (!fs::exists(dir / "objects.dat") || !fs::exists(dir / "Avatars.dat")) continue;
        GameDatabase& db = TheGame.Database();
        if (db.LoadFrom(Wide(dir.string() + "/"))) return true;
        *error = std::string("cannot load the game data: ") + db.LoadError();
        return false;
    }
    *error = dataDir.empty() ? "no objects.dat and Avatars.dat beside the file or in the folder above it"
                             : "no objects.dat and Avatars.dat in " + dataDir;
    return false;
}

bool LoadWorldFile(const std::string& path, std::string* error) {
    MapHeader header;
    if (TheGame.GetWorld().LoadFile(Wide(path), header)) return true;
    *error = TheGame.GetWorld().LoadError();
    return false;
}

std::string DescribeWorld() {
    World& world = TheGame.GetWorld();
    // Shared by all the rows; snprintf cuts a row at 255 characters, so a long map name cannot run
    // past the buffer.
    char line[256];
    std::string out;
    std::snprintf(line, sizeof line, "map \"%s\": %d x %d cells, size index %d, day %d, seed %u\n",
                  Narrow(world.Name()).c_str(), world.Width(), world.Height(), world.MapSizeIndex(), world.Day(),
                  world.Seed().State());
    out += line;
    for (Player* p : world.Players()) {
        const Resources& r = p->GetResources();
        std::snprintf(line, sizeof line,
                      "player %d (%s): %u heroes, %u castles, %u constructions; resources %d %d %d %d %d %d %d\n",
                      p->ColourId(), p->GetKind() == PlayerKind::Human ? "human" : "computer", p->Heroes().Count(),
                      p->Castles().Count(), p->OwnedObjects().Count(), r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
        out += line;
    }
    std::snprintf(line, sizeof line,
                  "%u visitable and %u neutral ownable constructions, %u neutral castles, %u items, %u guards, "
                  "%u heroes in the pool\n",
                  world.VisCnsts().Count(), world.NeutralOwnCnsts().Count(), world.NeutralCastles().Count(),
                  world.MapItems().Count(), world.MapGuards().Count(), TheGame.Database().heroPool.heroes.Count());
    out += line;
    std::snprintf(line, sizeof line, "world hash %016llx\n", static_cast<unsigned long long>(world.Hash()));
    out += line;
    return out;
}

}  // namespace tools
