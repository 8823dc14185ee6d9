// A game of computer players only on one map: every player is played by the computer, no
// player is shown (dialogs and messages are answered as a computer would, battles are fought
// out at once), and a line per day sums up the world.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace twtool {

struct PlayOptions {
    std::string map;       // the map file
    std::string dataDir;   // objects.dat, Avatars.dat (and a language file); empty: beside Maps/
    uint32_t seed = 1;
    int32_t days = 7;
    std::string logPath;   // the computer players' reasoning; empty: none
    std::string savePath;  // where the game is saved when the play ends; empty: not saved
    // Update calls one player's turn may take before the game counts as stuck.
    int64_t maxUpdatesPerTurn = 200000;
};

struct PlayerSummary {
    int32_t colour = 0;
    int32_t castles = 0;
    int32_t buildings = 0;     // built in its castles
    int32_t constructions = 0; // captured
    int32_t heroes = 0;
    int32_t bestLevel = 0;
    int64_t experience = 0;
    int32_t armyPower = 0;
    int32_t gold = 0;
};

struct PlayResult {
    bool ok = false;
    std::string error;
    int32_t daysPlayed = 0;
    uint64_t hash = 0;
    int64_t turns = 0;
    int64_t updates = 0;
    int64_t battles = 0;
    int64_t heroesLost = 0;
    int64_t guardsBeaten = 0;
    double slowestUpdateMs = 0;
    bool gameOver = false;
    PlayerSummary players[6];
    int32_t playerCount = 0;
    bool saved = false;        // the game went to savePath
};

// A seed as given on the command line: a decimal number from 1 to 4294967295 and nothing else.
bool ParseSeed(const std::string& text, uint32_t* seed);

// Loads the map with every player played by the computer and starts the first turn; false
// with the reason when it cannot. EndComputerGame frees the game again.
bool StartComputerGame(const PlayOptions& options, std::string* error);
void EndComputerGame();

// Plays the game; each finished day's line goes to line. The same options give the same lines.
PlayResult PlayMap(const PlayOptions& options, const std::function<void(const std::string&)>& line);

// The summary line of a player.
std::string DescribePlayer(const PlayerSummary& p);

}  // namespace twtool
