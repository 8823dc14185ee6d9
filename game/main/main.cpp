// The entry point: reads the command line, then shows the game in a window unless
// TARNWICK_HEADLESS=1.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/command_line.h"
#include "engine/platform/folders.h"
#include "engine/platform/sys/backend.h"
#include "engine/platform/sys/fatal.h"
#include "engine/platform/sys/headless/headless.h"
#include "engine/platform/sys/messages.h"
#include "engine/platform/sys/sdl/sdl_backend.h"
#include "game/program.h"
#include "tarnwick_version.h"

namespace {

// The program file itself; empty when the system does not say.
std::string ProgramFile() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return std::string();
    return std::string(path, static_cast<std::size_t>(n));
}

// The folder of the program file itself, ending in '/'.
std::string ProgramFolder() {
    const std::string whole = ProgramFile();
    if (whole.empty()) return "./";
    return whole.substr(0, whole.rfind('/') + 1);
}

}  // namespace

int main(int argc, char** argv) {
    // The game, stopped, shows the user why in a program of its own.
    if (argc == 3 && std::strcmp(argv[1], sys::kFatalNoticeOption) == 0) {
        sys::sdl::Register();
        sys::ShowStoppedNotice(argv[2]);
        return 0;
    }
    const LaunchOptions options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                                   [](const char* name) { return std::getenv(name); });
    switch (options.action) {
        case LaunchOptions::Action::Help: std::fputs(UsageText().c_str(), stdout); return 0;
        case LaunchOptions::Action::Version: std::printf("tarnwick %s\n", TW_VERSION); return 0;
        case LaunchOptions::Action::Usage:
            std::fprintf(stderr, "tarnwick: %s\n%s", options.error.c_str(), UsageText().c_str());
            return 2;
        case LaunchOptions::Action::Play: break;
    }
    for (const std::string& warning : options.warnings) std::fprintf(stderr, "tarnwick: %s\n", warning.c_str());

    sys::sdl::Register();
    // Run headless, nothing here can play the game (scripts are played through twtool shot):
    // it starts, shows its title once, waiting on the clock between passes, and stops.
    const bool undriven = std::strcmp(sys::CurrentBackend().Name(), "headless") == 0;
    // Without a window no one would see a message box.
    const std::string self = undriven ? std::string() : ProgramFile();
    sys::WatchUnexpectedEnds(self.empty() ? nullptr : self.c_str());
    if (!undriven) sys::sdl::SetWindowOptions(options.panel, options.scale, options.fullscreen);
    sys::headless::SetUndriven(undriven);
    const std::string data = options.dataDir.empty() ? FindDataFolder(ProgramFolder()) : FolderFromHere(options.dataDir);
    const ProgramPlaces places = PlacesFor(PathFromUtf8(data), options.userDir);
    const int result = RunProgram(places, String());
    sys::EndingAsMeant();
    // A start-up failure has said why and ends with -1 either way.
    if (!undriven || result == -1) return result;
    std::fprintf(stderr,
                 "tarnwick: running without a window (TARNWICK_HEADLESS=1), nothing can play the game: it stopped "
                 "after showing the title. Play it in a window, or through a script with twtool shot.\n");
    return 1;
}
