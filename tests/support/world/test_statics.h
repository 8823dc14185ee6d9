// The static objects of a rules' test program: the program's one owner of its statics with the
// world's stamps and the layer's test game among them, and the names the fixtures reach them by.
// Each program's statics file makes one with its layer's test core.
#pragma once

#include "engine/platform/program_statics.h"
#include "support/world/test_core.h"
#include "support/world/test_game.h"
#include "world/world_stamps.h"

template <typename Core>
struct TestLayerStatics {
    WorldStamps worldStamps;
    Core core;
};

#define TW_TEST_PROGRAM_STATICS(Core)                                   \
    TW_PROGRAM_STATICS(TestLayerStatics<Core>, TheProgramStatics);      \
    WorldStamps& TheWorldStamps = TheProgramStatics.layers.worldStamps; \
    TestCore& TheTestCore = TheProgramStatics.layers.core;              \
    GameCore& TheTestGame() { return TheTestCore; }                     \
    void ClearTestGame() { TheTestCore.ClearRecords(); }
