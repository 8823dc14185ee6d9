// Every random draw of a battle comes from the world's one generator, in the order the rules
// make them.
#pragma once

#include "world/random_seed.h"

RandomSeed& BattleRandom();
