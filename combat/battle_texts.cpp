/*
 * Hands back a default-constructed string for each number, which it ignores.
 */
#include "combat/battle_texts.h"

String BattleText(i32) { return String(); }
