// Where the game's dialogs run.
#pragma once

class UiRoot;

// The root the game's screens and dialogs run on: the application's, once it runs; null
// before (dialogs then show nothing and end at once).
UiRoot* DialogRoot();
// Makes the game's dialogs run on another root (a test's headless harness); null returns to
// the application's.
void SetDialogRoot(UiRoot* root);
