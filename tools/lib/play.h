// A game of computer players only on one map: every player is played by the computer, no
// player is shown (dialogs and messages are answered as a computer would, battles are fought
// out at once), and a line per day sums up the world.
#pragma once

#include "engine/util/types.h"
#include <functional>
#include <string>

class Game;

namespace twtool {

struct PlayOptions {
    std::string map;      // the map file
    std::string dataDir;  // objects.dat, Avatars.dat (and a language file); empty: beside Maps/
    u32 seed = 1;
    i32 days = 7;
    std::string logPath;   // the computer players' reasoning; empty: none
    std::string savePath;  // where the game is saved when the play ends; empty: not saved
    // Update calls one player's turn may take before the game counts as stuck.
    i64 maxUpdatesPerTurn = 200000;
    // For StartComputerGame: the colour a new person takes (-1: none). His slot is a human's,
    // with the resources a new game gives a human, and nobody plays it.
    i32 newPlayerColour = -1;
};

struct PlayerSummary {
    i32 colour = 0;
    i32 castles = 0;
    i32 buildings = 0;      // built in its castles
    i32 constructions = 0;  // captured
    i32 heroes = 0;
    i32 bestLevel = 0;
    i64 experience = 0;
    i32 armyPower = 0;
    i32 gold = 0;
};

struct PlayResult {
    bool ok = false;
    std::string error;
    i32 daysPlayed = 0;
    u64 hash = 0;
    i64 turns = 0;
    i64 updates = 0;
    i64 battles = 0;
    i64 heroesLost = 0;
    i64 guardsBeaten = 0;
    double slowestUpdateMs = 0;
    bool gameOver = false;
    PlayerSummary players[6];
    i32 playerCount = 0;
    bool saved = false;  // the game went to savePath
};

// A seed as given on the command line: a decimal number from 1 to 4294967295 and nothing else.
bool ParseSeed(const std::string& text, u32* seed);

// Loads the map into the game with every player played by the computer and starts the first
// turn; false with the reason when it cannot. EndComputerGame frees the game again. Without a
// game, the program's.
bool StartComputerGame(Game& game, const PlayOptions& options, std::string* error);
void EndComputerGame(Game& game);
bool StartComputerGame(const PlayOptions& options, std::string* error);
void EndComputerGame();

// Plays the game; each finished day's line goes to line. The same options give the same lines.
PlayResult PlayMap(const PlayOptions& options, const std::function<void(const std::string&)>& line);

// The summary line of a player.
std::string DescribePlayer(const PlayerSummary& p);

}  // namespace twtool
