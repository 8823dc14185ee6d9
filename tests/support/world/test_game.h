// The game the shared fixtures build their worlds in. Each test program defines it with its
// statics: the programs of the rules and of the screens their test core (support/world/
// test_core.h, support/screens/screen_test_game.h), those that link the whole game the Game
// itself, whose screens show that world.
#pragma once

class GameCore;

GameCore& TheTestGame();
// Forgets what the last test left in the game beyond its world (a game over, what was recorded).
void ClearTestGame();
