// The entry point: the game shows itself in a window unless TARNWICK_HEADLESS=1.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/sys/backend.h"
#include "engine/platform/sys/headless/headless.h"
#include "game/program.h"
#include "engine/platform/sys/sdl/sdl_backend.h"
#include "engine/util/string.h"

int main(int argc, char** argv) {
    sys::sdl::Register();
    // The command line is handed on to the game, which does not use it.
    std::u16string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += u' ';
        for (const char* c = argv[i]; *c; ++c) line += static_cast<char16_t>(static_cast<unsigned char>(*c));
    }
    // Run headless, nothing here can play the game (scripts are played through twtool shot):
    // it starts, shows its title once, waiting on the clock between passes, and stops.
    const bool undriven = std::strcmp(sys::CurrentBackend().Name(), "headless") == 0;
    sys::headless::SetUndriven(undriven);
    const int result = RunProgram(String(line.c_str()));
    // A start-up failure has said why and ends with -1 either way.
    if (!undriven || result == -1) return result;
    std::fprintf(stderr,
                 "tarnwick: running without a window (TARNWICK_HEADLESS=1), nothing can play the game: it stopped "
                 "after showing the title. Play it in a window, or through a script with twtool shot.\n");
    return 1;
}
