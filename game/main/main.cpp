// The entry point: the game shows itself in a window unless TARNWICK_HEADLESS=1.
#include <string>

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
    return RunProgram(String(line.c_str()));
}
