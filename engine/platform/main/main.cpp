#include <cstdio>

#include "engine/platform/sys/sdl/sdl_backend.h"

int main() {
    // The game shows itself in a window unless TARNWICK_HEADLESS=1.
    sys::sdl::Register();
    std::printf("Tarnwick: the game is not playable yet; the engine is being built.\n");
    return 0;
}
