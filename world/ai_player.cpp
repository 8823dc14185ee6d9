/*
 * Constructs a computer player by passing its arguments to Player and the colour to the danger
 * map; destruction runs DeletePlans.
 */
#include "world/ai_player.h"

#include "ai/castle_planner.h"
#include "world/creature_info.h"
#include "world/game.h"
#include "world/hero.h"
#include "world/map_item.h"
#include "world/world.h"

AIPlayer::AIPlayer(int32_t colourId, int32_t flagPicture, int32_t mapWidth, int32_t mapHeight)
    : Player(colourId, flagPicture, mapWidth, mapHeight), dangerMap_(colourId) {}

AIPlayer::~AIPlayer() { DeletePlans(); }
