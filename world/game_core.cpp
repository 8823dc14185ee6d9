#include "world/game_core.h"

#include "engine/platform/application.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/text_table.h"
#include "world/player.h"

namespace {
UiRoot* dialogRootOverride = nullptr;
}  // namespace

UiRoot* DialogRoot() {
    if (dialogRootOverride) return dialogRootOverride;
    return TheApplication.IsInitialised() ? &TheApplication.GetUiRoot() : nullptr;
}

void SetDialogRoot(UiRoot* root) { dialogRootOverride = root; }

PlayerChoices& GameCore::ChoicesFor(Player* player) {
    if (!player) return unshown_;
    return player == world_.LocalPlayer() ? *choices_ : player->Choices();
}

String GameText(int number) { return number < 0 ? String() : TheTextTable.Get(static_cast<u32>(number)); }
