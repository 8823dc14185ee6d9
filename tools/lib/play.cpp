/*
 * Starts a map with computer players and drives the world in fixed small steps until the asked
 * days are over, the game ends or a turn runs too long. PlayMap opens the log, calls
 * StartComputerGame, ticks the world and counts what changes between ticks, then saves, summarises
 * the players and clears the game. It works on TheGame, and the log goes through the file-level
 * g_log, so two plays cannot run side by side. Whoever calls StartComputerGame directly should
 * call EndComputerGame afterwards, also after a failure, since what was loaded stays in the game.
 */
#include "tools/lib/play.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>

#include "engine/platform/file_stream.h"
#include "engine/platform/sys/debug.h"
#include "engine/platform/text_table.h"
#include "engine/util/fixed.h"
#include "engine/util/string.h"
#include "world/building.h"
#include "world/castle.h"
#include "game/game.h"
#include "world/hero.h"
#include "world/map_guard.h"
#include "world/map_header.h"
#include "world/own_cnst.h"
#include "world/player.h"
#include "world/world.h"

namespace twtool {

namespace {

// Each byte becomes one UTF-16 unit with no decoding, so paths are expected to be plain ASCII.
String Wide(const std::string& s) {
    std::u16string w(s.begin(), s.end());
    return String(w.c_str());
}

// The debug hook receives the text and nothing else, so the open log has to be reachable from
// here; null means no log.
std::FILE* g_log = nullptr;

void WriteLog(const char16_t* text) {
    if (!g_log) return;
    for (const char16_t* p = text; *p; ++p) {
        const char16_t c = *p;
        if (c < 0x80) {
            std::fputc(static_cast<int>(c), g_log);
        } else if (c < 0x800) {
            // Two-byte UTF-8: U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            std::fputc(0xC0 | (c >> 6), g_log);
            std::fputc(0x80 | (c & 0x3F), g_log);
        } else {
            std::fputc(0xE0 | (c >> 12), g_log);
            std::fputc(0x80 | ((c >> 6) & 0x3F), g_log);
            std::fputc(0x80 | (c & 0x3F), g_log);
        }
    }
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool FileExists(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

PlayerSummary Summarise(Player* player) {
    PlayerSummary s;
    s.colour = player->ColourId();
    for (Castle* castle : player->Castles()) {
        ++s.castles;
        const CastleBuildings& b = castle->Buildings();
        for (u32 i = 0; i < b.Count(); ++i)
            if (b.At(i)->IsBuilt()) ++s.buildings;
    }
    for (OwnCnst* c : player->OwnedObjects()) {
        (void)c;
        ++s.constructions;
    }
    // The powers are added in 64 bits and cut to the 32-bit range once at the end, so many strong
    // armies cannot wrap the sum.
    i64 power = 0;
    for (Hero* hero : player->Heroes()) {
        ++s.heroes;
        if (hero->level > s.bestLevel) s.bestLevel = hero->level;
        s.experience += hero->experience;
        power += hero->GetArmy().Power();
    }
    s.armyPower = SaturateToInt32(power);
    s.gold = player->GetResources()[0];
    return s;
}

i32 CountGuards(World& world) {
    i32 n = 0;
    for (MapGuard* g : world.MapGuards()) {
        (void)g;
        ++n;
    }
    return n;
}

i32 CountHeroes(World& world) {
    i32 n = 0;
    for (Player* p : world.Players()) n += static_cast<i32>(p->Heroes().Count());
    return n;
}

std::string DayLine(World& world, i32 day) {
    char buf[96];
    std::string line = "day " + std::to_string(day) + ": players " + std::to_string(world.Players().Count());
    for (Player* p : world.Players()) {
        const PlayerSummary s = Summarise(p);
        std::snprintf(buf, sizeof buf, " [%d: castles %d, heroes %d]", s.colour, s.castles, s.heroes);
        line += buf;
    }
    // The world's hash closes the line, so two runs with the same options can be compared day by
    // day.
    std::snprintf(buf, sizeof buf, " hash %016" PRIx64, world.Hash());
    return line + buf;
}

}  // namespace

std::string DescribePlayer(const PlayerSummary& p) {
    char buf[256];
    std::snprintf(
        buf, sizeof buf,
        "player %d: castles %d (buildings %d), constructions %d, heroes %d (best level %d, experience %" PRId64
        ", army power %d), gold %d",
        p.colour, p.castles, p.buildings, p.constructions, p.heroes, p.bestLevel, p.experience, p.armyPower, p.gold);
    return buf;
}

bool StartComputerGame(Game& game, const PlayOptions& options, std::string* error) {
    World& world = game.GetWorld();
    std::string dataDir = options.dataDir;
    if (dataDir.empty()) {
        // Without a folder, the map's own is tried first and then its parent: for game/Maps/a.map
        // that is game/Maps, then game.
        dataDir = FolderOf(options.map);
        if (!FileExists(dataDir + "/objects.dat")) dataDir = FolderOf(dataDir);
    }
    if (game.Database().LoadFrom(Wide(dataDir + "/")) != 1) {
        *error = "cannot load the game data from " + dataDir + ": " + game.Database().LoadError();
        return false;
    }
    if (FileExists(dataDir + "/english.lng")) TheTextTable.LoadFile(Wide(dataDir + "/english.lng"));

    FileStream* file = FileStream::OpenRead(Wide(options.map));
    if (!file) {
        *error = "cannot open " + options.map;
        return false;
    }
    MapHeader header;
    u32 magic = 0;
    // The reads follow one another on the same stream: four bytes of magic, the header, and then
    // the world from where the header stopped.
    if (file->Read(&magic, 4) != 4 || magic != MapHeader::kMagic || !header.Read(*file)) {
        delete file;
        *error = options.map + " is not a map";
        return false;
    }
    // The header read from the map is adjusted here because Load takes it next; a change made
    // later would come after the world is built.
    header.newGame = 1;
    header.startingResourcesRow = 2;
    header.seed = options.seed;
    for (PlayerSlot& slot : header.players)
        slot.kind = slot.colourId == options.newPlayerColour ? PlayerKind::Human : PlayerKind::Computer;
    const int loaded = world.Load(header, *file);
    delete file;
    if (!loaded) {
        *error = std::string("cannot load ") + options.map + ": " + world.LoadError();
        return false;
    }
    game.ClearGameOver();
    // Nobody watches: no local player, so every battle is fought out at once.
    world.SetLocalPlayer(nullptr);
    world.SetCurrentPlayer(world.Players().First());
    if (Player* first = world.CurrentPlayer()) first->BeginTurn(false);
    return true;
}

bool ParseSeed(const std::string& text, u32* seed) {
    // Ten digits are the length of 4294967295, and the largest ten-digit value, 9999999999, fits
    // u64, so the sum cannot overflow before the range check.
    if (text.empty() || text.size() > 10) return false;
    u64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<u64>(c - '0');
    }
    if (value == 0 || value > 0xFFFFFFFFu) return false;
    *seed = static_cast<u32>(value);
    return true;
}

bool StartComputerGame(const PlayOptions& options, std::string* error) {
    return StartComputerGame(TheGame, options, error);
}

void EndComputerGame(Game& game) {
    game.GetWorld().Clear();
    game.Database().ClearHeroPool();
    game.ClearGameOver();
}

void EndComputerGame() { EndComputerGame(TheGame); }

PlayResult PlayMap(const PlayOptions& options, const std::function<void(const std::string&)>& line) {
    PlayResult result;
    Game& game = TheGame;
    World& world = game.GetWorld();
    if (!options.logPath.empty()) {
        g_log = std::fopen(options.logPath.c_str(), "wb");
        if (!g_log) {
            result.error = "cannot write " + options.logPath;
            return result;
        }
        sys::SetDebugHook(WriteLog);
    }
    if (!StartComputerGame(options, &result.error)) {
        // The hook is removed before the file closes, so no debug text can reach a closed file.
        if (g_log) {
            sys::SetDebugHook(nullptr);
            std::fclose(g_log);
            g_log = nullptr;
        }
        EndComputerGame();
        return result;
    }

    // 655360 / 1000 gives 655 raw, just under 0.01 with 16 fraction bits. The step does not depend
    // on the real clock, which only feeds slowestUpdateMs.
    const Fixed frame = Fixed::FromRaw((10 << 16) / 1000);
    i32 day = world.Day();
    Player* turnOf = world.CurrentPlayer();
    i64 updatesThisTurn = 0;
    i32 guards = CountGuards(world), heroes = CountHeroes(world);
    const i64 battlesBefore = game.BattlesStarted();
    result.ok = true;
    while (world.CurrentPlayer() && !game.IsGameOver() && world.Players().Count() > 1) {
        const auto start = std::chrono::steady_clock::now();
        world.Tick(frame);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (ms > result.slowestUpdateMs) result.slowestUpdateMs = ms;
        ++result.updates;

        // Drops are net per update: 12 guards before and 10 after add 2, while a rise just moves
        // the baseline.
        const i32 g = CountGuards(world), h = CountHeroes(world);
        if (g < guards) result.guardsBeaten += guards - g;
        if (h < heroes) result.heroesLost += heroes - h;
        guards = g;
        heroes = h;

        // A new current player restarts the count; with the default limit, the 200001st update
        // without a change of player ends the play as stuck.
        if (world.CurrentPlayer() != turnOf) {
            turnOf = world.CurrentPlayer();
            ++result.turns;
            updatesThisTurn = 0;
        } else if (++updatesThisTurn > options.maxUpdatesPerTurn) {
            result.ok = false;
            result.error = "the turn of player " + std::to_string(turnOf ? turnOf->ColourId() : -1) + " on day " +
                           std::to_string(world.Day()) + " does not end";
            break;
        }
        if (world.Day() != day) {
            // day still holds the finished day, while the counts and the hash already show the
            // world after the update that began the next one.
            line(DayLine(world, day));
            ++result.daysPlayed;
            day = world.Day();
            if (result.daysPlayed >= options.days) break;
        }
    }
    result.gameOver = game.IsGameOver() || world.Players().Count() <= 1;
    // A game decided partway through a day still reports that day, which would otherwise be
    // missing from the lines and the count.
    if (result.ok && result.gameOver && world.Day() == day) {
        line(DayLine(world, day));
        ++result.daysPlayed;
    }
    result.battles = game.BattlesStarted() - battlesBefore;
    result.hash = world.Hash();
    // The save and the summaries must come before EndComputerGame, which clears the world they
    // read.
    if (!options.savePath.empty()) {
        result.saved = world.SaveFile(Wide(options.savePath)) == 1;
        if (!result.saved) {
            result.ok = false;
            result.error = "cannot save the game to " + options.savePath;
        }
    }
    for (Player* p : world.Players())
        if (result.playerCount < 6) result.players[result.playerCount++] = Summarise(p);

    if (g_log) {
        sys::SetDebugHook(nullptr);
        std::fclose(g_log);
        g_log = nullptr;
    }
    EndComputerGame();
    return result;
}

}  // namespace twtool
