/*
 * Picks the root for dialogs: an override wins even before the application is initialised,
 * otherwise the application's root or null.
 */
#include "screens/dialog_root.h"

#include "engine/platform/application.h"
#include "engine/platform/program_paths.h"

namespace {
UiRoot* dialogRootOverride = nullptr;
}  // namespace

UiRoot* DialogRoot() {
    if (dialogRootOverride) return dialogRootOverride;
    return TheApplication.IsInitialised() ? &TheApplication.GetUiRoot() : nullptr;
}

void SetDialogRoot(UiRoot* root) { dialogRootOverride = root; }
