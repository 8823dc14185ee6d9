// The one direction of dependence: every file of the program includes only files of its own
// layer or of the layers below it, and only the back end sees SDL2. The table:
//   1 engine   engine/ (util, platform, gfx, ui)
//   2 world    world/
//   3 battle   combat/ (the rules of a battle)
//   4 computer players  ai/
//   5 screens  advmap/, screens/ (the combat screen in screens/combat/)
//   6 game     game/
// The test programs of a layer and their support folders keep the same table, with the tools
// their programs link (the writers of plain files in the engine's, the battle harness in the
// computer players'); the rest of the tools sit on the whole game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct LayerRule {
    const char* prefix;
    int layer;
};

constexpr LayerRule kLayers[] = {
    {"engine/", 1}, {"world/", 2}, {"combat/", 3}, {"ai/", 4}, {"advmap/", 5}, {"screens/", 5}, {"game/", 6},
};

// The test programs of a layer (tests/FOLDER/) and their support (tests/support/DIR/), included
// as support/DIR/...; the programs that test across the layers are not listed.
constexpr LayerRule kTestLayers[] = {
    {"tests/util/", 1},
    {"tests/platform/", 1},
    {"tests/gfx/", 1},
    {"tests/ui/", 1},
    {"tests/sdl/", 1},
    {"tests/world/", 2},
    {"tests/combat/", 3},
    {"tests/ai/", 4},
    {"tests/advmap/", 5},
    {"tests/screens/", 5},
    {"tests/support/engine/", 1},
    {"tests/support/world/", 2},
    {"tests/support/combat/", 3},
    {"tests/support/ai/", 4},
    {"tests/support/screens/", 5},
};
constexpr LayerRule kIncludedLayers[] = {
    {"support/engine/", 1},
    {"support/world/", 2},
    {"support/combat/", 3},
    {"support/ai/", 4},
    {"support/screens/", 5},
    {"support/game/", 6},
    {"tools/lib/avatars_data.", 1},
    {"tools/lib/block_file.", 1},
    {"tools/lib/file_bytes.", 1},
    {"tools/lib/font_writer.", 1},
    {"tools/lib/language_writer.", 1},
    {"tools/lib/objects_data.", 1},
    {"tools/lib/sprite_bank_writer.", 1},
    {"tools/lib/window_class_name.", 1},
    {"tools/lib/plain_battle_side.", 3},
    {"tools/lib/battle_harness.", 4},
    {"tools/", 7},
};

// The layer of a path relative to the source root; 0 for files outside the layers (the tools,
// the benchmarks, the tests across the layers), which may include anything.
int LayerOf(const std::string& path) {
    for (const LayerRule& rule : kLayers)
        if (path.rfind(rule.prefix, 0) == 0) return rule.layer;
    for (const LayerRule& rule : kTestLayers)
        if (path.rfind(rule.prefix, 0) == 0) return rule.layer;
    return 0;
}

// The layer of what an include line names: a file of the program, of the tests' support or of
// the tools.
int IncludedLayer(const std::string& target) {
    for (const LayerRule& rule : kIncludedLayers)
        if (target.rfind(rule.prefix, 0) == 0) return rule.layer;
    return LayerOf(target);
}

// The breaches of one line of a file: an include of a higher layer, SDL2 outside the back end,
// a screen or dialog type named in a header of the rules. Empty when the line keeps the table.
std::string Breach(const std::string& file, const std::string& line) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    static const std::regex screenType(R"(^\s*(class|struct)\s+\w*(Screen|Dialog)\b)");
    const int from = LayerOf(file);
    if (from == 0) return std::string();
    std::smatch m;
    if (std::regex_search(line, m, include)) {
        const std::string target = m[2].str();
        if (m[1].str() == "<") {
            const bool sdl = target.rfind("SDL", 0) == 0;
            const bool backEnd = file.rfind("engine/platform/sys/sdl/", 0) == 0 || file.rfind("tests/sdl/", 0) == 0;
            if (sdl && !backEnd) return "SDL2 outside the back end";
            return std::string();
        }
        const int to = target.find('/') == std::string::npos ? from : IncludedLayer(target);
        if (to > from)
            return "layer " + std::to_string(from) + " includes layer " + std::to_string(to) + " (" + target + ")";
        return std::string();
    }
    const bool header = file.size() > 2 && file.compare(file.size() - 2, 2, ".h") == 0;
    if (header && from >= 2 && from <= 4 && std::regex_search(line, m, screenType))
        return "a header below the screens names a screen or dialog type";
    return std::string();
}

// Every breach under the source root, as "file:line: why: text".
std::vector<std::string> Breaches(const fs::path& root) {
    std::vector<LayerRule> folders(std::begin(kLayers), std::end(kLayers));
    folders.insert(folders.end(), std::begin(kTestLayers), std::end(kTestLayers));
    std::vector<std::string> out;
    for (const LayerRule& rule : folders) {
        const fs::path dir = root / rule.prefix;
        if (!fs::is_directory(dir)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".inc")) continue;
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            // Each file is read once, under the folder whose rule is its own.
            if (LayerOf(rel) != rule.layer || rel.rfind(rule.prefix, 0) != 0) continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                const std::string why = Breach(rel, line);
                if (!why.empty()) out.push_back(rel + ":" + std::to_string(n) + ": " + why + ": " + line);
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Layers, TheTableSortsTheFolders) {
    const struct {
        const char* path;
        int layer;
    } cases[] = {
        {"engine/ui/dialog.h", 1},
        {"engine/platform/sys/sdl/sdl_backend.cpp", 1},
        {"world/hero.cpp", 2},
        {"combat/battle.h", 3},
        {"screens/combat/combat_screen.h", 5},
        {"ai/combat_ai.h", 4},
        {"advmap/map_view.h", 5},
        {"screens/hero_screen.h", 5},
        {"game/game.h", 6},
        {"tests/world/hero_test.cpp", 2},
        {"tests/screens/castle_screen_test.cpp", 5},
        {"tests/support/screens/screen_test_game.h", 5},
        {"tests/game/play_test.cpp", 0},
        {"tests/support/game/game_harness.h", 0},
        {"tools/lib/shot.h", 0},
        {"worldly/x.h", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(LayerOf(c.path), c.layer) << c.path;
}

TEST(Layers, AnIncludeUpwardsIsNamedAndOneDownwardsIsNot) {
    const struct {
        const char* file;
        const char* line;
        bool breach;
    } cases[] = {
        {"world/hero.cpp", "#include \"screens/level_up_dialog.h\"", true},
        {"world/hero.cpp", "  #  include \"combat/battle.h\"  // sides", true},
        {"combat/battle.cpp", "#include \"screens/combat/combat_screen.h\"", true},
        {"combat/battle.cpp", "#include \"ai/combat_ai.h\"", true},
        {"ai/ai_player.cpp", "#include \"game/game.h\"", true},
        {"engine/ui/view.h", "#include \"world/army.h\"", true},
        {"screens/hero_screen.cpp", "#include \"game/game.h\"", true},
        {"screens/combat/combat_screen.cpp", "#include \"ai/combat_ai.h\"", false},
        {"screens/hero_screen.cpp", "#include \"advmap/map_view.h\"", false},
        {"ai/ai_player.cpp", "#include \"combat/battle.h\"", false},
        {"game/game.cpp", "#include \"screens/main_menu_screen.h\"", false},
        {"world/hero.cpp", "#include \"world/army.h\"", false},
        {"world/hero.cpp", "#include <vector>", false},
        {"world/hero.cpp", "// #include \"screens/level_up_dialog.h\" was here", false},
        {"tests/world/hero_test.cpp", "#include \"game/game.h\"", true},
        {"tests/screens/castle_screen_test.cpp", "#include \"game/game.h\"", true},
        {"tests/screens/castle_screen_test.cpp", "#include \"support/game/dialog_answerer.h\"", true},
        {"tests/advmap/map_scene.cpp", "#include \"tools/lib/shot.h\"", true},
        {"tests/support/screens/dialog_answerer.cpp", "#include \"tools/lib/window_class_name.h\"", false},
        {"tests/combat/battle_test.cpp", "#include \"tools/lib/battle_harness.h\"", true},
        {"tests/ai/retreat_test.cpp", "#include \"tools/lib/battle_harness.h\"", false},
        {"tests/screens/castle_screen_test.cpp", "#include \"support/screens/test_shell.h\"", false},
        {"tests/screens/castle_screen_test.cpp", "#include \"screens/castle_screen.h\"", false},
        {"tests/advmap/map_scene.cpp", "#include \"map_scene.h\"", false},
        {"tests/game/play_test.cpp", "#include \"game/game.h\"", false},
        {"engine/platform/sys/sdl/sdl_backend.cpp", "#include <SDL2/SDL.h>", false},
        {"engine/platform/application.cpp", "#include <SDL2/SDL.h>", true},
        {"tests/sdl/sdl_backend_test.cpp", "#include <SDL.h>", false},
        {"tests/ui/ui_root_test.cpp", "#include <SDL.h>", true},
        {"world/hero.h", "class LevelUpDialog;", true},
        {"combat/battle_host.h", "class CombatScreen;", true},
        {"screens/hero_screen.h", "class LevelUpDialog;", false},
        {"world/hero.cpp", "class LevelUpDialog;", false},
    };
    for (const auto& c : cases) EXPECT_EQ(!Breach(c.file, c.line).empty(), c.breach) << c.file << ": " << c.line;
}

TEST(Layers, NoFileOfTheProgramIncludesAHigherLayer) {
    const std::vector<std::string> breaches = Breaches(fs::path(TW_SOURCE_DIR));
    std::string list;
    for (const std::string& b : breaches) list += b + "\n";
    EXPECT_TRUE(breaches.empty()) << breaches.size() << " lines break the layer table:\n" << list;
}

}  // namespace
