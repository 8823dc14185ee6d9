// twtool play MAP --seed N --days D [--log FILE] [--data DIR] [--save FILE] [--summary]: a game of
// computer players only on the map; one line per day, then the final hash (and, with --summary,
// how each player stands and how long the slowest update took). --save writes the game as it
// stands at the end into FILE, a saved game like any other.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "tools/lib/play.h"
#include "tools/twtool/command.h"

namespace {

int Play(const twtool::Args& args) {
    twtool::PlayOptions options;
    bool summary = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--seed" && hasValue) {
            // Seed 0 would make the game take one from the clock: never the same game twice.
            if (!twtool::ParseSeed(args[++i], &options.seed)) {
                std::fprintf(stderr, "twtool play: '%s' is not a seed: a seed is a positive number\n", args[i].c_str());
                return 2;
            }
        } else if (a == "--days" && hasValue) {
            options.days = std::atoi(args[++i].c_str());
        } else if (a == "--log" && hasValue) {
            options.logPath = args[++i];
        } else if (a == "--save" && hasValue) {
            options.savePath = args[++i];
        } else if (a == "--data" && hasValue) {
            options.dataDir = args[++i];
        } else if (a == "--summary") {
            summary = true;
        } else if (options.map.empty() && a.rfind("--", 0) != 0) {
            options.map = a;
        } else {
            std::fprintf(stderr, "twtool play: unexpected argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (options.map.empty() || options.days < 1) {
        std::fprintf(stderr, "twtool play: a map and at least one day are needed\n");
        return 2;
    }
    const twtool::PlayResult r =
        twtool::PlayMap(options, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
    if (!r.ok) {
        std::fprintf(stderr, "twtool play: %s\n", r.error.c_str());
        return 1;
    }
    std::printf("final: %d days, hash %016" PRIx64 "\n", r.daysPlayed, r.hash);
    if (summary) {
        for (int i = 0; i < r.playerCount; ++i) std::printf("%s\n", twtool::DescribePlayer(r.players[i]).c_str());
        std::printf("turns %" PRId64 ", updates %" PRId64 ", battles %" PRId64 ", guards gone %" PRId64
                    ", heroes lost %" PRId64 ", game over %s, slowest update %.2f ms\n",
                    r.turns, r.updates, r.battles, r.guardsBeaten, r.heroesLost, r.gameOver ? "yes" : "no",
                    r.slowestUpdateMs);
    }
    return 0;
}

}  // namespace

TWTOOL_COMMAND("play", "MAP --seed N --days D [--log FILE] [--data DIR] [--save FILE] [--summary]", Play);
