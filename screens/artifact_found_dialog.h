// Shows the player at the device the artifacts a hero took after a battle. It changes
// nothing; until it is drawn it ends at once. The list must outlive the dialog.
#pragma once

#include <cstdint>

#include "engine/util/array.h"

class UiRoot;

class ArtifactFoundDialog {
public:
    ArtifactFoundDialog(UiRoot* root, int frame, const Array<uint16_t>* list)
        : root_(root), frame_(frame), list_(list) {}

    int RunModal() { return 0; }

private:
    [[maybe_unused]] UiRoot* root_;
    [[maybe_unused]] int frame_;
    [[maybe_unused]] const Array<uint16_t>* list_;
};
