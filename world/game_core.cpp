#include "world/game_core.h"

#include "engine/platform/text_table.h"
#include "world/player.h"

PlayerChoices& GameCore::ChoicesFor(Player* player) {
    if (!player) return unshown_;
    return player == world_.LocalPlayer() ? *choices_ : player->Choices();
}

String GameText(int number) { return number < 0 ? String() : TheTextTable.Get(static_cast<u32>(number)); }
