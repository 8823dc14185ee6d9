// The shell the screens of a test are given: the game their test program plays in. Each test
// program that builds screens defines it with its statics.
#pragma once

class GameShell;

GameShell& TheTestShell();
