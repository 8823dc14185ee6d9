/*
 * Turns the argument strings into LaunchOptions in one walk from left to right, then lets
 * environment variables supply the scale and panel that no argument mentioned. A bad scale or
 * panel value only adds a warning and leaves the default in force, while an unknown option or a
 * missing value turns the action into Usage with an error text. The two value parsers serve both
 * sources and write their output only on success, which the fallback to defaults relies on.
 */
#include "engine/platform/command_line.h"

#include <cstdlib>
#include <cstring>

// The match is exact and minds case: "VGA" is refused.
bool ParsePanelName(const char* text, PanelChoice* out) {
    if (text == nullptr) return false;
    static const struct {
        const char* name;
        PanelChoice panel;
    } kPanels[] = {
        {"portrait", PanelChoice::Portrait}, {"landscape", PanelChoice::Landscape}, {"vga", PanelChoice::Vga}};
    for (const auto& p : kPanels) {
        if (std::strcmp(text, p.name) == 0) {
            *out = p.panel;
            return true;
        }
    }
    return false;
}

bool ParseScaleValue(const char* text, i32* out) {
    // strtol would skip leading blanks and accept a sign, so " 4" and "+4" are refused here first.
    if (text == nullptr || text[0] < '0' || text[0] > '9') return false;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    // The whole text must be used up: "4x" stops at the x and fails. A number too big for long
    // comes back as the largest long and fails the range test.
    if (*end != 0 || n < 1 || n > 16) return false;
    *out = static_cast<i32>(n);
    return true;
}

// The range, names and defaults told here are fixed in the parsers and in LaunchOptions, so a
// change there needs one here too.
std::string UsageText() {
    return "Usage: tarnwick [OPTION]...\n"
           "A turn-based fantasy strategy game.\n"
           "\n"
           "  --fullscreen     start full screen (F11 or Alt+Return switches)\n"
           "  --window         start in a window (the default)\n"
           "  --scale N        the window N times the game's picture, 1 to 16\n"
           "                   (default: the largest that fits the screen)\n"
           "  --panel NAME     the handheld's panel: portrait (default), landscape or vga\n"
           "  --data DIR       read the game's files from DIR\n"
           "  --user-dir DIR   keep saved games, screenshots and vrk.cfg in DIR\n"
           "  --help           show this help and exit\n"
           "  --version        show the version and exit\n"
           "\n"
           "Saved games and screenshots go to $XDG_DATA_HOME/tarnwick/Save/\n"
           "(~/.local/share/tarnwick/Save/); $XDG_CONFIG_HOME/tarnwick/vrk.cfg\n"
           "(~/.config/tarnwick/vrk.cfg) is read over the shipped settings.\n"
           "TARNWICK_SCALE, TARNWICK_PANEL and TARNWICK_USER_DIR stand in for --scale,\n"
           "--panel and --user-dir.\n";
}

namespace {

const char* const kScaleWants = "a whole number from 1 to 16";
const char* const kPanelWants = "portrait, landscape or vga";

}  // namespace

LaunchOptions ParseCommandLine(const std::vector<std::string>& args, const EnvironmentReader& env) {
    LaunchOptions out;
    // These record that the option appeared, even with a bad value, so that the environment never
    // overrides a command line that tried to set it.
    bool scaleGiven = false;
    bool panelGiven = false;
    // Keeps the first error only. Usage also replaces Help or Version, so "--help --bogus" ends as
    // Usage whichever comes first.
    auto refuse = [&out](const std::string& why) {
        if (out.action == LaunchOptions::Action::Usage) return;
        out.action = LaunchOptions::Action::Usage;
        out.error = why;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        const std::size_t equals = name.find('=');
        // Splits at the first "=", so "--data=a=b" gives the value "a=b". An argument without the
        // two dashes stays whole.
        if (name.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
            hasValue = true;
        }
        // Fetches the value from after the "=" or else from the next argument, moving i past it.
        // That argument is taken whatever it looks like: "--data --window" sets the folder to
        // "--window". An empty value, as in "--data=", counts as given.
        auto take = [&]() {
            if (hasValue) return true;
            if (i + 1 >= args.size()) {
                refuse("option " + name + " needs a value");
                return false;
            }
            value = args[++i];
            return true;
        };
        if (name == "--help" && !hasValue) {
            // Replacing only Play makes the first of --help and --version hold and keeps an
            // earlier Usage.
            if (out.action == LaunchOptions::Action::Play) out.action = LaunchOptions::Action::Help;
        } else if (name == "--version" && !hasValue) {
            if (out.action == LaunchOptions::Action::Play) out.action = LaunchOptions::Action::Version;
        } else if (name == "--fullscreen" && !hasValue) {
            out.fullscreen = true;
        } else if (name == "--window" && !hasValue) {
            out.fullscreen = false;
        } else if (name == "--scale") {
            // A value can be missing only at the end of the arguments, so nothing is left to walk;
            // the environment is still read below.
            if (!take()) break;
            scaleGiven = true;
            // A bad value puts back the default, whatever an earlier --scale said.
            if (!ParseScaleValue(value.c_str(), &out.scale)) {
                out.scale = 0;
                out.warnings.push_back("--scale " + value + " is not " + kScaleWants + "; the window fits the screen");
            }
        } else if (name == "--panel") {
            if (!take()) break;
            panelGiven = true;
            if (!ParsePanelName(value.c_str(), &out.panel)) {
                // The failed parse left out.panel alone, so an earlier good --panel would
                // otherwise outlive the warning.
                out.panel = PanelChoice::Portrait;
                out.warnings.push_back("--panel " + value + " is not " + kPanelWants + "; portrait is used");
            }
        } else if (name == "--data") {
            if (!take()) break;
            out.dataDir = value;
        } else if (name == "--user-dir") {
            if (!take()) break;
            out.userDir = value;
        } else {
            // Flags given a value, such as "--help=1", also land here; args[i] shows them in full,
            // where name has lost the value.
            refuse(name.compare(0, 1, "-") == 0 ? "unknown option " + args[i] : "unexpected argument " + args[i]);
        }
    }
    if (!scaleGiven) {
        const char* scale = env("TARNWICK_SCALE");
        // No reset is needed on failure, since out.scale still holds its default 0. A variable
        // that is set but empty fails the parse and warns too.
        if (scale != nullptr && !ParseScaleValue(scale, &out.scale))
            out.warnings.push_back(std::string("TARNWICK_SCALE=") + scale + " is not " + kScaleWants +
                                   "; the window fits the screen");
    }
    if (!panelGiven) {
        const char* panel = env("TARNWICK_PANEL");
        if (panel != nullptr && !ParsePanelName(panel, &out.panel))
            out.warnings.push_back(std::string("TARNWICK_PANEL=") + panel + " is not " + kPanelWants +
                                   "; portrait is used");
    }
    return out;
}
