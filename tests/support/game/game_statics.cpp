// The fixtures of the programs that link the whole game build their worlds in the Game, whose
// screens show them.
#include "game/game.h"
#include "support/screens/test_shell.h"
#include "support/world/test_game.h"

GameCore& TheTestGame() { return TheGame; }
void ClearTestGame() { TheGame.ClearGameOver(); }
GameShell& TheTestShell() { return TheGame; }
