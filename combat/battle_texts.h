// The language texts the battle writes into its log and floating texts.
#pragma once

#include "engine/util/string.h"
#include "engine/util/types.h"

// Language text number n (empty when the table has none).
String BattleText(i32 n);
