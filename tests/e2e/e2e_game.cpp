#include "e2e/e2e_game.h"

#include <cxxabi.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <typeinfo>

#include "advmap/adventure_screen.h"
#include "advmap/adventure_toolbars.h"
#include "combat/battle.h"
#include "combat/battle_unit.h"
#include "combat/combat_screen.h"
#include "combat/combat_toolbar.h"
#include "combat/hex_grid.h"
#include "engine/platform/application.h"
#include "engine/platform/program_paths.h"
#include "engine/ui/dialog.h"
#include "engine/ui/modal_window.h"
#include "engine/ui/ui_root.h"
#include "screens/level_up_dialog.h"
#include "screens/reward_dialogs.h"
#include "tools/lib/avatars_data.h"
#include "tools/lib/map_builder.h"
#include "tools/lib/objects_data.h"
#include "world/game.h"
#include "world/artifact.h"
#include "world/hero.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/resources.h"
#include "world/player.h"

namespace fs = std::filesystem;
using twtool::ShotInput;
using twtool::ShotLoop;

namespace e2e {

namespace {

std::string g_error;

// A free cell of open ground: nothing on it and no hero.
bool FreeCell(Point c) {
    World& world = TheGame.GetWorld();
    if (c.x < 1 || c.y < 1 || c.x >= world.Width() - 1 || c.y >= world.Height() - 1) return false;
    if (world.TerrainCosts().At(c.x, c.y) < 0 || world.ObjectAt(c) != nullptr) return false;
    for (Player* p : world.Players())
        for (Hero* h : p->Heroes())
            if (std::abs(h->x - c.x) <= 1 && std::abs(h->y - c.y) <= 1) return false;
    return true;
}

// What the first player's hero finds on the first day, in a row from the castle towards the
// middle of the map: a pile of gold, a chest, an artifact, and a small hostile guard off to the
// side.
void PlaceWalkObjects() {
    World& world = TheGame.GetWorld();
    Player* first = world.FindPlayer(0);
    Hero* hero = first != nullptr ? first->Heroes().First() : nullptr;
    if (hero == nullptr) return;
    const Point h(hero->x, hero->y);
    const i32 sx = h.x < world.Width() / 2 ? 1 : -1;
    const i32 sy = h.y < world.Height() / 2 ? 1 : -1;
    auto near = [&](i32 along, i32 aside) {
        for (i32 r = 0; r < 4; ++r)
            for (i32 k = -r; k <= r; ++k) {
                const Point c(h.x + sx * along + k, h.y + sy * aside - k);
                if (FreeCell(c)) return c;
            }
        return kNonePoint;
    };
    Point c = near(2, 2);
    if (c != kNonePoint) world.AddMapItem(new ResourceItem(c, 0, 500));
    c = near(3, 3);
    if (c != kNonePoint) {
        TreasureChestItem* chest = new TreasureChestItem(c, 1500);
        world.AddMapItem(chest);
    }
    c = near(4, 4);
    GameDatabase& db = TheGame.Database();
    for (uint32_t id = 0; id < db.artifacts.Count() && c != kNonePoint; ++id) {
        const Artifact* a = db.ArtifactAt(id);
        if (a == nullptr || a->required_level > 1 || a->required_skill >= 0) continue;
        world.AddMapItem(new ArtifactItem(c, static_cast<int32_t>(id)));
        break;
    }
    c = near(5, 1);
    if (c != kNonePoint) world.AddMapGuard(new MapGuard(c, 0, 2, 99, MapGuard::Hostile, 1));
}

// The walk's map: two players on a small square, a few of everything close to each castle.
tools::MapSource WalkMap() {
    tools::MapSource map;
    map.where = "walk map: ";
    map.file = "walk.twm";
    map.name = "Walk";
    map.description = "A small valley to learn the game in.";
    map.size_index = 0;
    map.side = 24;
    map.players = 2;
    map.factions = {0, 3};
    map.seed = 5;
    map.game_seed = 77;
    map.lakes = 0;
    map.scenery_percent = 0;
    map.mines_per_player = 2;
    map.sites_per_player = 2;
    map.items_per_player = 8;
    map.guards_per_player = 2;
    map.finish = [] { PlaceWalkObjects(); };
    return map;
}

std::string BuildFolder() {
    const fs::path game(TW_GAME_DIR);
    const fs::path folder = fs::temp_directory_path() / ("tw_e2e_" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder / "Maps", ec);
    if (ec) {
        g_error = "cannot make " + folder.string();
        return std::string();
    }
    for (const auto& entry : fs::directory_iterator(game, ec)) {
        const std::string name = entry.path().filename().string();
        if (name == "Maps" || name == "Save" || entry.is_directory()) continue;
        fs::create_symlink(entry.path(), folder / name, ec);
        if (ec) {
            g_error = "cannot link " + name;
            return std::string();
        }
    }
    tools::ObjectsData objects;
    std::vector<tools::AvatarRecord> avatars;
    const std::string content = std::string(TW_SOURCE_DIR) + "/content";
    if (!tools::LoadObjectsSources(content + "/objects", &objects, &g_error) ||
        !tools::LoadAvatarsSources(content + "/avatars", &avatars, &g_error))
        return std::string();
    GameDatabase& db = TheGame.Database();
    const std::string data = game.string() + "/";
    if (!db.LoadFrom(String(std::u16string(data.begin(), data.end()).c_str()))) {
        g_error = "cannot load the game data";
        return std::string();
    }
    const bool built = tools::BuildMap(WalkMap(), objects, avatars, (folder / "Maps" / "walk.twm").string(), &g_error);
    TheGame.GetWorld().Clear();
    db.ClearHeroPool();
    db.Unload();
    if (!built) return std::string();
    return folder.string() + "/";
}

struct FolderRemover {
    std::string path;
    ~FolderRemover() {
        if (path.empty()) return;
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

ShotLoop Answer(ModalWindow* top, ShotInput& input, std::string* why);

}  // namespace

const std::string& Folder() {
    static FolderRemover remover;
    static const std::string folder = [] {
        std::string f = BuildFolder();
        remover.path = f;
        return f;
    }();
    return folder;
}

const std::string& FolderError() { return g_error; }

std::vector<std::string>& Answered() {
    static std::vector<std::string> answered;
    return answered;
}

twtool::ShotOptions Options(const std::string& saveDir) {
    twtool::ShotOptions options;
    options.dataDir = Folder();
    options.saveDir = saveDir;
    return options;
}

std::string ClassOf(const ModalWindow* window) {
    if (window == nullptr) return "none";
    const char* mangled = typeid(*window).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain != nullptr ? plain : mangled;
    std::free(plain);
    return name;
}

ModalWindow* Top() { return TheApplication.GetUiRoot().TopModal(); }

Point Centre(const View* view) {
    const Rect r = view->GetScreenRect();
    return Point(r.x + r.width / 2, r.y + r.height / 2);
}

View* FindView(View* parent, int id) {
    if (parent == nullptr) return nullptr;
    if (View* v = parent->FindChild(id)) return v;
    for (View* child : parent->children) {
        if (View* v = FindView(child, id)) return v;
    }
    return nullptr;
}

void TapChild(twtool::ShotScript& script, int id, const std::string& name) {
    script.TapAt(
        [id](int32_t* x, int32_t* y, std::string* why) {
            View* parent = Top() != nullptr ? static_cast<View*>(Top()) : static_cast<View*>(TheGame.CurrentScreen());
            View* v = FindView(parent, id);
            if (v == nullptr || v->visible == 0 || !v->IsEnabled()) {
                *why = "no button " + std::to_string(id) + " to tap on " + ClassOf(Top());
                return false;
            }
            const Point c = Centre(v);
            *x = c.x;
            *y = c.y;
            return true;
        },
        name);
}

bool CellPoint(Point cell, Point* out) {
    if (TheGame.CurrentScreenIndex() != Game::Adventure) return false;
    AdventureScreen* map = static_cast<AdventureScreen*>(TheGame.CurrentScreen());
    const Point p = map->GetMapView().CellToScreen(cell);
    const Rect view = map->GetMapView().GetViewRect();
    // The reference point lies near the cell's diamond; take the nearest point that is in it.
    for (i32 r = 0; r < 16; ++r) {
        for (i32 dy = -r; dy <= r; ++dy) {
            for (i32 dx = -r; dx <= r; ++dx) {
                if (std::abs(dx) != r && std::abs(dy) != r) continue;
                const Point q(p.x + dx, p.y + dy);
                if (q.x < view.x + 2 || q.y < view.y + 2 || q.x >= view.x + view.width - 2 ||
                    q.y >= view.y + view.height - 2)
                    continue;
                if (map->CellAt(q) == cell) {
                    *out = q;
                    return true;
                }
            }
        }
    }
    return false;
}

namespace {

ShotLoop Answer(ModalWindow* top, ShotInput& input, std::string* why) {
    if (top->result != -1) return ShotLoop::Again;  // ending: its loop has one more pass
    const std::string kind = ClassOf(top);
    static const ModalWindow* last = nullptr;
    if (top != last || Answered().empty()) Answered().push_back(kind);
    last = top;
    std::vector<int> order;
    if (kind == "TreasureChoiceDialog") order = {TreasureChoiceDialog::kTakeExperience};
    if (kind == "LevelUpDialog") order = {LevelUpDialog::kChoiceA};
    order.insert(order.end(), {DialogYes, DialogOk});
    for (int id : order) {
        View* v = FindView(top, id);
        if (v != nullptr && v->visible != 0 && v->IsEnabled()) {
            const Point c = Centre(v);
            input.Tap(c.x, c.y);
            return ShotLoop::Again;
        }
    }
    *why = "no answer for " + kind;
    return ShotLoop::Failed;
}

// One of the player's battle turns: strike the nearest stack that can be struck, else walk
// towards the nearest enemy, else defend.
ShotLoop BattleTurn(CombatScreen* screen, ShotInput& input, std::string* why) {
    Battle* battle = screen->GetBattle();
    BattleUnit* u = battle != nullptr ? battle->ActingUnit() : nullptr;
    if (u == nullptr) return ShotLoop::Again;
    const BattleArmy& enemies = battle->ArmyOf(battle->attackerArmy.side == u->side ? 1 : 0);
    auto centre = [](Point cell) {
        const Point o = CombatScreen::CellOrigin(cell);
        return Point(o.x + 10, o.y + 9);
    };
    for (const BattleUnit* e : enemies.units) {
        if (e->IsSlain()) continue;
        const UnitOption* option = u->FindMeleeOption(e->cell);
        if (option == nullptr) continue;
        const Point c = centre(option->cell);
        for (i32 dy = -9; dy <= 9; ++dy) {
            for (i32 dx = -10; dx <= 10; ++dx) {
                if (MeleeDirectionFromPen(dx, dy, option->value & 0xFFFF) == -1) continue;
                input.Drag(c.x, c.y, c.x + dx, c.y + dy, 2);
                return ShotLoop::Again;
            }
        }
    }
    Point best = kNonePoint;
    i32 bestDistance = 1 << 30;
    for (i32 y = 0; y < kBattleRows; ++y) {
        for (i32 x = 0; x < kBattleColumns; ++x) {
            const Point cell(x, y);
            if (!u->CanReach(cell) || u->Occupies(cell) || battle->UnitAt(cell) != nullptr) continue;
            for (const BattleUnit* e : enemies.units) {
                if (e->IsSlain()) continue;
                const Point a = centre(cell), b = centre(e->cell);
                const i32 d = (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = cell;
                }
            }
        }
    }
    if (best != kNonePoint) {
        const Point c = centre(best);
        input.Tap(c.x, c.y);
        return ShotLoop::Again;
    }
    View* defend = FindView(screen, CombatToolbar::kDefend);
    if (defend == nullptr) {
        *why = "no way to act in the battle";
        return ShotLoop::Failed;
    }
    const Point c = Centre(defend);
    input.Tap(c.x, c.y);
    return ShotLoop::Again;
}

// Dialogs answered and battles fought until the map is the player's again.
ShotLoop Settle(ShotInput& input, std::string* why) {
    if (ModalWindow* top = Top()) return Answer(top, input, why);
    if (!twtool::GameIsIdle()) return ShotLoop::Again;
    if (TheGame.CurrentScreenIndex() == Game::Combat) {
        CombatScreen* screen = static_cast<CombatScreen*>(TheGame.CurrentScreen());
        if (screen->Ending()) return ShotLoop::Again;
        return BattleTurn(screen, input, why);
    }
    return ShotLoop::Done;
}

}  // namespace

void SettleDown(twtool::ShotScript& script, const std::string& name) {
    // Two calls in a row must find everything still: a dialog may follow the last one.
    auto still = std::make_shared<int>(0);
    script.Loop(
        [still](ShotInput& input, std::string* why) {
            const ShotLoop r = Settle(input, why);
            if (r != ShotLoop::Done) {
                *still = 0;
                return r;
            }
            return ++*still >= 3 ? ShotLoop::Done : ShotLoop::Again;
        },
        name);
}

void EndTurn(twtool::ShotScript& script) {
    TapChild(script, kCmdEndTurn, "end turn");
    SettleDown(script, "the other players' turns");
}

void StartNewGame(twtool::ShotScript& script) {
    std::string error;
    script.Parse(
        "wait 200\n"
        "expect-screen main-menu\n"
        "expect-dialog MainMenuDialog\n"
        "tap 160 99          # New game\n"
        "expect-dialog MapSelectDialog\n"
        "tap 140 38          # the first map\n"
        "tap 130 201         # OK\n"
        "expect-dialog PlayerSetupDialog\n"
        "tap 130 201         # OK\n"
        "until-idle\n"
        "expect-screen adventure\n",
        "new game", &error);
}

void WalkTo(twtool::ShotScript& script, Point cell, const std::string& name) {
    WalkTo(
        script,
        [cell](Point* out, std::string*) {
            *out = cell;
            return true;
        },
        name);
}

void WalkTo(twtool::ShotScript& script, std::function<bool(Point* cell, std::string* why)> target,
            const std::string& name) {
    auto cell = std::make_shared<Point>(kNonePoint);
    // The target found, then the map dragged in hand mode until the cell is in view.
    auto phase = std::make_shared<int>(0);
    script.Loop(
        [cell, target, phase](ShotInput& input, std::string* why) {
            if (*phase == 0) {
                if (!target(cell.get(), why)) return ShotLoop::Failed;
                *phase = 1;
            }
            Point p;
            if (*phase == 1) {
                if (CellPoint(*cell, &p)) return ShotLoop::Done;
                input.KeyDown(input.HandButton());
                *phase = 2;
                return ShotLoop::Again;
            }
            if (*phase == 2) {
                AdventureScreen* map = static_cast<AdventureScreen*>(TheGame.CurrentScreen());
                const Rect view = map->GetMapView().GetViewRect();
                const Point c(view.x + view.width / 2, view.y + view.height / 2);
                const Point q = map->GetMapView().CellToScreen(*cell);
                const i32 dx = std::max(-(view.width / 2 - 12), std::min(view.width / 2 - 12, c.x - q.x));
                const i32 dy = std::max(-(view.height / 2 - 12), std::min(view.height / 2 - 12, c.y - q.y));
                input.Drag(c.x - dx / 2, c.y - dy / 2, c.x + dx / 2 + dx % 2, c.y + dy / 2 + dy % 2, 4);
                *phase = 3;
                return ShotLoop::Again;
            }
            input.KeyUp(input.HandButton());
            *phase = 1;
            return ShotLoop::Again;
        },
        name, 200);
    for (int tap = 0; tap < 2; ++tap) {
        script.TapAt(
            [cell](int32_t* x, int32_t* y, std::string* why) {
                Point p;
                if (!CellPoint(*cell, &p)) {
                    *why = "the cell is not on the screen";
                    return false;
                }
                *x = p.x;
                *y = p.y;
                return true;
            },
            name);
    }
    SettleDown(script, name);
}

}  // namespace e2e
