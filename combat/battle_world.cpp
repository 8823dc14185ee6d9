// What the battle asks of the world: its texts.
#include "combat/battle_texts.h"
#include "world/game_core.h"

String BattleText(i32 n) { return GameText(n); }
