#include "world/ai_player.h"

#include "world/game.h"
#include "world/world.h"

void AIPlayer::Update(Fixed) { TheGame.GetWorld().NextPlayer(); }

void AIPlayer::BeginTurn(bool) { RecomputeVisibility(); }

void AIPlayer::OnCastleCaptured(Castle* castle) { SetCurrentCastle(castle); }
