/*
 * Builds a temporary game folder with three small maps made for the end-to-end tests, and supplies
 * the script steps that play on them through taps, drags and keys. Folder() builds it at the first
 * call and Options() points a script at it. The steps only queue callbacks: they look at the game
 * when the script plays, give a little input and return Again until they are through. Settle is
 * the common core, answering dialogs and fighting battles for both SettleDown and WalkTo. What was
 * answered and told on the way gathers in lists that live as long as the program.
 */
#include "e2e/e2e_game.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "advmap/adventure_screen.h"
#include "advmap/adventure_toolbars.h"
#include "combat/battle.h"
#include "combat/battle_unit.h"
#include "screens/combat/combat_screen.h"
#include "screens/combat/combat_toolbar.h"
#include "combat/hex_grid.h"
#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/platform/application.h"
#include "engine/platform/program_paths.h"
#include "engine/ui/dialog.h"
#include "engine/ui/message_dialog.h"
#include "support/screens/dialog_answerer.h"
#include "engine/ui/modal_window.h"
#include "engine/ui/ui_root.h"
#include "screens/level_up_dialog.h"
#include "screens/new_game_dialogs.h"
#include "world/map_header.h"
#include "screens/reward_dialogs.h"
#include "tools/lib/avatars_data.h"
#include "tools/lib/map_builder.h"
#include "tools/lib/objects_data.h"
#include "game/game.h"
#include "world/army.h"
#include "world/artifact.h"
#include "world/castle.h"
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

// Why the folder could not be built. BuildFolder fills it and returns an empty path, and
// FolderError hands it out.
std::string g_error;

constexpr int kStoneLore = 5;  // the school of the walk's spell

// A free cell of open ground: nothing on it and no hero.
bool FreeCell(Point c) {
    World& world = TheGame.GetWorld();
    // The outermost ring of cells is never free. This test also comes first so that the lookups
    // below get a cell inside the map.
    if (c.x < 1 || c.y < 1 || c.x >= world.Width() - 1 || c.y >= world.Height() - 1) return false;
    if (world.TerrainCosts().At(c.x, c.y) < 0 || world.ObjectAt(c) != nullptr) return false;
    // The cells next to a hero are ruled out too, diagonals included: a hero at (10,10) blocks 9
    // to 11 both ways.
    for (Player* p : world.Players())
        for (Hero* h : p->Heroes())
            if (std::abs(h->x - c.x) <= 1 && std::abs(h->y - c.y) <= 1) return false;
    return true;
}

// What the first player's hero finds on the first day, in a row from the castle towards the
// middle of the map: a pile of gold, a chest, an artifact, and a small hostile guard off to the
// side.
void PlaceWalkObjects() {
    // Does nothing when the first player has no hero. An object for which no free cell is found is
    // left out without an error.
    World& world = TheGame.GetWorld();
    Player* first = world.FindPlayer(0);
    Hero* hero = first != nullptr ? first->Heroes().First() : nullptr;
    if (hero == nullptr) return;
    // A spell for the map, to cast on the first day.
    hero->Spells().Learn(kWalkSpell);
    hero->Skills().Add(kStoneLore, 1);
    hero->spellPoints = hero->MaxSpellPoints();
    const Point h(hero->x, hero->y);
    // The signs point from the hero to the middle of the map. On a map 24 wide a hero at x 5 gets
    // 1 and a hero at x 18 gets -1.
    const i32 sx = h.x < world.Width() / 2 ? 1 : -1;
    const i32 sy = h.y < world.Height() / 2 ? 1 : -1;
    // Tries the wanted cell first, then cells further and further along the diagonal through it,
    // up to 3 steps each way. For a hero at (5,5) with signs 1, near(2,2) tries (7,7), then (6,8)
    // and (8,6), and so on. kNonePoint means that none was free.
    auto near = [&](i32 along, i32 aside) {
        for (i32 r = 0; r < 4; ++r)
            for (i32 k = -r; k <= r; ++k) {
                const Point c(h.x + sx * along + k, h.y + sy * aside - k);
                if (FreeCell(c)) return c;
            }
        return kNonePoint;
    };
    Point c = near(2, 2);
    if (c != kNonePoint) world.AddMapItem(new ResourceItem(TheGame.GetWorld(), c, 0, 500));
    c = near(3, 3);
    if (c != kNonePoint) {
        TreasureChestItem* chest = new TreasureChestItem(TheGame.GetWorld(), c, 1500);
        world.AddMapItem(chest);
    }
    c = near(4, 4);
    GameDatabase& db = TheGame.Database();
    // Takes the first artifact that asks for no skill and for no level above 1, so that a
    // beginning hero meets its demands. Without a cell the loop does not run at all.
    for (u32 id = 0; id < db.artifacts.Count() && c != kNonePoint; ++id) {
        const Artifact* a = db.ArtifactAt(id);
        if (a == nullptr || a->requiredLevel > 1 || a->requiredSkill >= 0) continue;
        world.AddMapItem(new ArtifactItem(TheGame.GetWorld(), c, static_cast<i32>(id)));
        break;
    }
    // Five along and one aside leaves the diagonal on which the three finds lie.
    c = near(5, 1);
    if (c != kNonePoint) world.AddMapGuard(new MapGuard(TheGame.GetWorld(), c, 0, 2, 99, MapGuard::Hostile, 1));
}

// The strongest creature of the faction's six, and its weakest.
constexpr i32 TopCreature(int faction) { return 6 * faction + 5; }
// Creature ids run in sixes by faction: faction 3 has 18 as its weakest and 23 as its strongest.
constexpr i32 LowCreature(int faction) { return 6 * faction; }

// Null when the player is missing or has no hero, so callers test the result before use.
Hero* FirstHeroOf(int colour) {
    Player* p = TheGame.GetWorld().FindPlayer(colour);
    return p != nullptr ? p->Heroes().First() : nullptr;
}

// The slots are emptied first, so the hero ends up with this one stack and nothing of the army the
// map gave him.
void SetArmy(Hero* hero, i32 creature, i32 count) {
    Army& army = hero->GetArmy();
    for (int s = 0; s < Army::kSlots; ++s) army[s] = CreatureStack();
    army.Add(creature, count);
}

// The other player's only castle handed back to nobody and its hero put a few cells from the
// first player's hero: one battle between the two heroes decides the game.
void MoveHero(Hero* hero, Point to) {
    // The world is told first, while the hero's own fields still hold the old cell. Set earlier,
    // they would give the same cell as start and end.
    TheGame.GetWorld().MoveHero(Point(hero->x, hero->y), to);
    hero->x = to.x;
    hero->y = to.y;
}

// Sets up a game that the next battle decides. The second player always loses his castle, the
// first one only when firstKeepsCastle is false. Both heroes get a single stack, and its size
// settles who wins.
void OneBattleLeft(i32 firstCreature, i32 firstCount, i32 secondCreature, i32 secondCount, bool firstKeepsCastle) {
    World& world = TheGame.GetWorld();
    Player* first = world.FindPlayer(0);
    Player* second = world.FindPlayer(1);
    Hero* a = FirstHeroOf(0);
    Hero* b = FirstHeroOf(1);
    if (first == nullptr || second == nullptr || a == nullptr || b == nullptr) return;
    if (!firstKeepsCastle) {
        // Out in the open in front of a castle that is nobody's: losing the hero loses the game.
        const Point out(a->x + (a->x < world.Width() / 2 ? 2 : -2), a->y + (a->y < world.Height() / 2 ? 2 : -2));
        // The cell is two steps off both ways, so the hero himself does not make it count as
        // taken. If something else does, he stays where he is.
        if (FreeCell(out)) MoveHero(a, out);
        // The castle passes from the player's list to the world's: taken out first, then marked as
        // nobody's with owner -1, then added. First() is read before the removal, as the pointer
        // is needed afterwards.
        if (Castle* castle = first->Castles().First()) {
            first->RemoveCastle(castle);
            castle->SetOwner(-1);
            world.AddCastle(castle);
        }
    }
    if (Castle* castle = second->Castles().First()) {
        second->RemoveCastle(castle);
        castle->SetOwner(-1);
        world.AddCastle(castle);
    }
    SetArmy(a, firstCreature, firstCount);
    SetArmy(b, secondCreature, secondCount);
    // Worked out from where the first hero stands now, since he may just have been moved.
    const i32 sx = a->x < world.Width() / 2 ? 1 : -1;
    const i32 sy = a->y < world.Height() / 2 ? 1 : -1;
    // Looks along the diagonal towards the middle, 3 to 7 cells away, and takes the first free
    // cell. With the first hero at (5,5) that is (8,8), or else (9,9) up to (12,12). If none is
    // free the second hero keeps his place.
    for (i32 r = 3; r < 8; ++r) {
        const Point c(a->x + sx * r, a->y + sy * r);
        if (!FreeCell(c)) continue;
        MoveHero(b, c);
        break;
    }
    // Comes last, after the heroes have moved and the castles have changed hands, so that sight is
    // worked out from the final state.
    world.RecomputeAllVisibility();
}

// The common ground of the three maps. Both seeds are fixed so that the map does not change from
// run to run, and there are no lakes or scenery to stand in the way of the placed heroes and
// objects.
tools::MapSource SmallMap(const char* file, const char* name) {
    tools::MapSource map;
    map.where = std::string(file) + ": ";
    map.file = file;
    map.name = name;
    map.description = "A small valley to learn the game in.";
    map.sizeIndex = 0;
    map.side = 24;
    map.players = 2;
    map.factions = {0, 0};
    map.seed = 5;
    map.gameSeed = 77;
    map.lakes = 0;
    map.sceneryPercent = 0;
    map.minesPerPlayer = 2;
    map.sitesPerPlayer = 4;
    map.itemsPerPlayer = 8;
    map.guardsPerPlayer = 2;
    return map;
}

// The finish callbacks work on TheGame's world, so they can run only while the map being built is
// in it. They turn the same valley into three different games.
std::vector<tools::MapSource> Maps() {
    std::vector<tools::MapSource> maps;
    maps.push_back(SmallMap("a_walk.twm", "Walk"));
    maps.back().finish = [] {
        PlaceWalkObjects();
        // A start strong enough that no neighbour dares to attack in the first week.
        if (Hero* h = FirstHeroOf(0)) h->GetArmy().Add(TopCreature(0), 10);
    };
    maps.push_back(SmallMap("b_last_rival.twm", "Last Rival"));
    // Twenty of creature 5 against a single creature 18: the first player is meant to win this
    // one.
    maps.back().finish = [] { OneBattleLeft(TopCreature(0), 20, LowCreature(3), 1, true); };
    maps.push_back(SmallMap("c_last_stand.twm", "Last Stand"));
    // The other way round: a single creature 0 against twenty of creature 23, and no castle to
    // fall back on.
    maps.back().finish = [] { OneBattleLeft(LowCreature(0), 1, TopCreature(3), 20, false); };
    return maps;
}

// Returns the folder with a closing slash, or an empty string with the reason in g_error. It uses
// TheGame's own database and world for the building and empties them again after the maps.
std::string BuildFolder() {
    const fs::path game(TW_GAME_DIR);
    const fs::path folder = fs::temp_directory_path() / ("tw_e2e_" + std::to_string(::getpid()));
    std::error_code ec;
    // An earlier process with the same id may have left its folder behind.
    fs::remove_all(folder, ec);
    fs::create_directories(folder / "Maps", ec);
    if (ec) {
        g_error = "cannot make " + folder.string();
        return std::string();
    }
    // The game's files are linked, not copied. Directories are passed over, so Maps holds just the
    // maps built here and no saved games come along.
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
    bool built = true;
    for (const tools::MapSource& map : Maps()) {
        // After one failure the remaining maps are skipped, so g_error keeps the first reason.
        built = built && tools::BuildMap(map, objects, avatars, (folder / "Maps" / map.file).string(), &g_error);
        // Maps are built in the one world of TheGame. It and the hero pool are emptied after each
        // map, also after a failed one, so that nothing runs over into the next.
        TheGame.GetWorld().Clear();
        db.ClearHeroPool();
    }
    // Unloaded before the result is looked at, so the database is empty on both ways out.
    db.Unload();
    if (!built) return std::string();
    return folder.string() + "/";
}

// Deletes the folder when the program ends. The links in it go, but the game's files they point to
// stay, as remove_all does not follow links. The error code form keeps the destructor from
// throwing.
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
    // Both statics are set up once, at the first call. A failed build is kept as well: later calls
    // return the same empty path and do not try again.
    static FolderRemover remover;
    static const std::string folder = [] {
        std::string f = BuildFolder();
        remover.path = f;
        return f;
    }();
    return folder;
}

const std::string& FolderError() { return g_error; }

// Title and text of the message dialogs that Answer has closed, oldest first, in the form "title:
// text". The list is shared by all scripts of the program, and the caller gets a reference to it.
std::vector<std::string>& Told() {
    static std::vector<std::string> told;
    return told;
}

// Class names of the windows answered so far, in order. Answer also lists them in its error, to
// show how far the game had come.
std::vector<std::string>& Answered() {
    static std::vector<std::string> answered;
    return answered;
}

// The first call builds the folder and its maps through Folder(). If that failed, dataDir is empty
// and FolderError() has the reason.
twtool::ShotOptions Options(const std::string& saveDir) {
    twtool::ShotOptions options;
    options.dataDir = Folder();
    options.saveDir = saveDir;
    return options;
}

std::string ClassOf(const ModalWindow* window) { return twtool::WindowClassName(window); }

ModalWindow* Top() { return TheApplication.GetUiRoot().TopModal(); }

Point Centre(const View* view) {
    const Rect r = view->GetScreenRect();
    return Point(r.x + r.width / 2, r.y + r.height / 2);
}

// Searches the whole tree below parent, depth first: its own FindChild, then the children one
// after another. With an id used twice the first one found wins. A null parent gives null, so the
// result of Top() can be passed straight in.
View* FindView(View* parent, int id) {
    if (parent == nullptr) return nullptr;
    if (View* v = parent->FindChild(id)) return v;
    for (View* child : parent->children) {
        if (View* v = FindView(child, id)) return v;
    }
    return nullptr;
}

void TapChild(twtool::ShotScript& script, int id, const std::string& name) {
    // The button is looked up when the step plays, not when the script is put together, because
    // its window does not exist before then.
    script.TapAt(
        [id](i32* x, i32* y, std::string* why) {
            // An open window takes the taps, so the screen below is searched only when there is
            // none.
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

// Finds a point on the screen at which a tap hits this cell. False when the adventure map is not
// showing or the cell has no such point in view, which WalkTo takes as the sign to drag the map.
bool CellPoint(Point cell, Point* out) {
    if (TheGame.CurrentScreenIndex() != Game::Adventure) return false;
    AdventureScreen* map = static_cast<AdventureScreen*>(TheGame.CurrentScreen());
    const Point p = map->GetMapView().CellToScreen(cell);
    const Rect view = map->GetMapView().GetViewRect();
    // The reference point lies near the cell's diamond; take the nearest point that is in it.
    for (i32 r = 0; r < 16; ++r) {
        for (i32 dy = -r; dy <= r; ++dy) {
            for (i32 dx = -r; dx <= r; ++dx) {
                // Keeps just the edge of the square, as the inner points were tried with smaller
                // r. At r 2 that is 16 of the 25 points.
                if (std::abs(dx) != r && std::abs(dy) != r) continue;
                const Point q(p.x + dx, p.y + dy);
                // Points within 2 pixels of the view's edge are passed over.
                if (q.x < view.x + 2 || q.y < view.y + 2 || q.x >= view.x + view.width - 2 ||
                    q.y >= view.y + view.height - 2)
                    continue;
                // Asks the map itself which cell lies under the point, so the answer is the one
                // the map view gives for it.
                if (map->CellAt(q) == cell) {
                    *out = q;
                    return true;
                }
            }
        }
    }
    return false;
}

// Reads the bar by its pixels. The expected number is drawn with the bar's style and place onto a
// copy of the picture: where it already stands, drawing it again changes nothing and both pictures
// stay equal.
bool BarShows(int r, int amount) {
    if (TheGame.CurrentScreenIndex() != Game::Adventure) return false;
    const AdventureScreen* map = static_cast<const AdventureScreen*>(TheGame.CurrentScreen());
    const Rect bar = map->StatusBar()->GetScreenRect();
    // Has to agree with the place where the bar draws its numbers; one pixel off and the
    // comparison fails.
    const Point at(bar.x + TopStatusBar::ResourceX(r) + 18, bar.y + 1);
    const Image16& back = TheApplication.BackBuffer();
    Image16 copy(Size(static_cast<i32>(back.Width()), static_cast<i32>(back.Height())));
    std::copy(back.Pixels(), back.Pixels() + back.Width() * back.Height(), copy.Pixels());
    TextStyle style = kBarTextStyle;
    TheFontSet.DrawLine(style, copy, at, String::Format(u"%d", amount));
    return std::equal(back.Pixels(), back.Pixels() + back.Width() * back.Height(), copy.Pixels());
}

namespace {

// Closes the topmost window with one tap and returns Again, so that the next call sees what came
// of it. Windows with a choice of their own have that button tried first, then Yes, then OK.
// Hidden and disabled buttons are passed over, and a window with none of these fails the script.
ShotLoop Answer(ModalWindow* top, ShotInput& input, std::string* why) {
    if (top->result != -1) return ShotLoop::Again;  // ending: its loop has one more pass
    const std::string kind = ClassOf(top);
    std::vector<int> order;
    if (kind == "TreasureChoiceDialog") order = {TreasureChoiceDialog::kTakeExperience};
    if (kind == "LevelUpDialog") order = {LevelUpDialog::kChoiceA};
    order.insert(order.end(), {DialogYes, DialogOk});
    for (int id : order) {
        View* v = FindView(top, id);
        if (v != nullptr && v->visible != 0 && v->IsEnabled()) {
            // Every answer closes its window: each tap is one window answered.
            Answered().push_back(kind);
            if (kind == "MessageDialog") {
                // The cast rests on the class name compared just above. The text is taken before
                // the tap, as the window is gone afterwards.
                const MessageDialog* m = static_cast<const MessageDialog*>(top);
                Told().push_back(Utf8(m->title) + ": " + Utf8(m->text));
            }
            const Point c = Centre(v);
            input.Tap(c.x, c.y);
            return ShotLoop::Again;
        }
    }
    *why = "no answer for " + kind + " after";
    for (const std::string& a : Answered()) *why += " " + a;
    *why += " on day " + std::to_string(TheGame.GetWorld().Day());
    return ShotLoop::Failed;
}

// One of the player's battle turns: strike the nearest stack that can be struck, else walk
// towards the nearest enemy, else defend.
ShotLoop BattleTurn(CombatScreen* screen, ShotInput& input, std::string* why) {
    Battle* battle = screen->GetBattle();
    BattleUnit* u = battle != nullptr ? battle->ActingUnit() : nullptr;
    if (u == nullptr) return ShotLoop::Again;
    // ArmyOf takes 0 or 1. When the acting unit is on the attacker's side the enemies are army 1,
    // otherwise army 0.
    const BattleArmy& enemies = battle->ArmyOf(battle->attackerArmy.side == u->side ? 1 : 0);
    auto centre = [](Point cell) {
        const Point o = CombatScreen::CellOrigin(cell);
        return Point(o.x + 10, o.y + 9);
    };
    // Goes through the enemies in the order of their army, and the first living one that can be
    // struck is taken.
    for (const BattleUnit* e : enemies.units) {
        if (e->IsSlain()) continue;
        const UnitOption* option = u->FindMeleeOption(e->cell);
        if (option == nullptr) continue;
        const Point c = centre(option->cell);
        // The blow is a short drag from the middle of the cell to strike from. The offsets are
        // tried until one gives a direction that the low 16 bits of the option's value allow.
        for (i32 dy = -9; dy <= 9; ++dy) {
            for (i32 dx = -10; dx <= 10; ++dx) {
                if (MeleeDirectionFromPen(dx, dy, option->value & 0xFFFF) == -1) continue;
                input.Drag(c.x, c.y, c.x + dx, c.y + dy, 2);
                return ShotLoop::Again;
            }
        }
    }
    Point best = kNonePoint;
    // Larger than any squared distance between two cells on the screen, so the first cell looked
    // at is taken as best.
    i32 bestDistance = 1 << 30;
    for (i32 y = 0; y < kBattleRows; ++y) {
        for (i32 x = 0; x < kBattleColumns; ++x) {
            const Point cell(x, y);
            // Leaves out the unit's own cells and those of others: a walk has to end on an empty
            // cell somewhere else.
            if (!u->CanReach(cell) || u->Occupies(cell) || battle->UnitAt(cell) != nullptr) continue;
            for (const BattleUnit* e : enemies.units) {
                if (e->IsSlain()) continue;
                const Point a = centre(cell), b = centre(e->cell);
                // Squared distance in pixels between the cell centres. Only the order matters, so
                // no root is needed, and on equal distances the cell found first stays.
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
    // Reached when there is nobody to strike and no cell to walk to. Defending uses up the turn,
    // so the battle cannot stand still here.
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
    // The game is over: the title's menu is the player's to answer.
    if (TheGame.CurrentScreenIndex() == Game::MainMenu) return ShotLoop::Done;
    // Windows come before everything else: one may lie over the map or over a battle, and what is
    // below gets no taps until it is closed.
    if (ModalWindow* top = Top()) return Answer(top, input, why);
    // While something still moves no input is given; the next call looks again.
    if (!twtool::GameIsIdle()) return ShotLoop::Again;
    if (TheGame.CurrentScreenIndex() == Game::Combat) {
        CombatScreen* screen = static_cast<CombatScreen*>(TheGame.CurrentScreen());
        // The battle is decided and the screen is on its way out, so no further turn is played.
        if (screen->Ending()) return ShotLoop::Again;
        return BattleTurn(screen, input, why);
    }
    return ShotLoop::Done;
}

}  // namespace

void SettleDown(twtool::ShotScript& script, const std::string& name) {
    // Two calls in a row must find everything still: a dialog may follow the last one.
    auto still = std::make_shared<int>(0);
    // The counter is shared because the callback outlives this function. The step is done at the
    // third quiet call in a row; anything else that Settle returns sets the count back to 0.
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

// Queues the tap and the wait together, so the next step of the script finds the map free for the
// player again.
void EndTurn(twtool::ShotScript& script) {
    TapChild(script, kCmdEndTurn, "end turn");
    SettleDown(script, "the other players' turns");
}

// Queues the way from the title to the adventure map. The expect lines between the taps stop the
// script at the first wrong window, and until-idle lets the map come up before the last check.
void StartNewGame(twtool::ShotScript& script, const std::string& mapName) {
    script.Parse(
        "wait 200\n"
        "expect-screen main-menu\n"
        "expect-dialog MainMenuDialog\n"
        "tap 160 99          # New game\n"
        "expect-dialog MapSelectDialog\n",
        "new game", nullptr);
    script.TapAt(
        [mapName](i32* x, i32* y, std::string* why) {
            // The expect-dialog line just before makes sure that the top window is this dialog.
            const MapSelectDialog* dialog = static_cast<const MapSelectDialog*>(Top());
            View* list = FindView(Top(), MapSelectDialog::kListId);
            if (list == nullptr) {
                *why = "no map list";
                return false;
            }
            const Array<MapHeader>& headers = dialog->Headers();
            for (u32 i = 0; i < headers.Count(); ++i) {
                // Rows are 16 pixels high and stand in the order of the headers, so the tap goes
                // to the middle of the row: the third map, i = 2, is tapped 40 pixels below the
                // list's top.
                if (headers[i].name != String(std::u16string(mapName.begin(), mapName.end()).c_str())) continue;
                const Rect r = list->GetScreenRect();
                *x = r.x + 30;
                *y = r.y + 16 * static_cast<i32>(i) + 8;
                return true;
            }
            *why = "no map " + mapName + " in the list";
            return false;
        },
        "the map " + mapName);
    script.Parse(
        "tap 130 201         # OK\n"
        "expect-dialog PlayerSetupDialog\n"
        "tap 130 201         # OK\n"
        "until-idle\n"
        "expect-screen adventure\n",
        "new game", nullptr);
}

// The form for a cell known beforehand. It wraps the cell in a target function and leaves the work
// to the other form.
void WalkTo(twtool::ShotScript& script, Point cell, const std::string& name) {
    WalkTo(
        script,
        [cell](Point* out, std::string*) {
            *out = cell;
            return true;
        },
        name);
}

// Walks the current hero to the cell that target names. The callback goes through phases: 0 asks
// for the cell, 1 looks for it and taps, 2 and 3 drag the map and let go, 4 taps again, 5 waits
// out the walk. Each call gives one input at most and then returns, so the game can take it in
// before the next.
void WalkTo(twtool::ShotScript& script, std::function<bool(Point* cell, std::string* why)> target,
            const std::string& name) {
    // Kept between the calls through a shared pointer, as the callback outlives this function.
    struct State {
        int phase = 0;
        int attempts = 0;
        int still = 0;
        Point cell = kNonePoint;
        // What stood on the cell at the start. It is only compared with what stands there later
        // and never followed, so it does no harm if the object is gone by then.
        const MapObject* there = nullptr;
    };
    auto s = std::make_shared<State>();
    script.Loop(
        [s, target](ShotInput& input, std::string* why) {
            // Looked up anew at each call, since the walk may lead into a battle or end the game.
            AdventureScreen* map = TheGame.CurrentScreenIndex() == Game::Adventure
                                       ? static_cast<AdventureScreen*>(TheGame.CurrentScreen())
                                       : nullptr;
            Point p;
            switch (s->phase) {
                case 0:  // the target
                    // Asked once, when the step begins, so the target can depend on what earlier
                    // steps did. A new attempt goes on with the same cell.
                    if (!target(&s->cell, why)) return ShotLoop::Failed;
                    s->there = TheGame.GetWorld().ObjectAt(s->cell);
                    s->phase = 1;
                    [[fallthrough]];
                case 1:  // in view, else the map dragged in hand mode
                    if (map == nullptr) {
                        *why = "not on the adventure map";
                        return ShotLoop::Failed;
                    }
                    if (CellPoint(s->cell, &p)) {
                        input.Tap(p.x, p.y);  // the route planned
                        s->phase = 4;
                        return ShotLoop::Again;
                    }
                    // The button stays down through the drag of phase 2 and is let go in phase 3.
                    // One phase for each keeps the order of press, drag and release.
                    input.KeyDown(input.HandButton());
                    s->phase = 2;
                    return ShotLoop::Again;
                case 2: {
                    const Rect view = map->GetMapView().GetViewRect();
                    const Point c(view.x + view.width / 2, view.y + view.height / 2);
                    const Point q = map->GetMapView().CellToScreen(s->cell);
                    // The shift that would bring the cell to the middle, cut to half the view less
                    // 12 pixels so that the drag stays inside it. In a view 300 wide a cell 400
                    // pixels to the right gives -138. A cell far away takes several rounds through
                    // phase 1.
                    const i32 dx = std::max(-(view.width / 2 - 12), std::min(view.width / 2 - 12, c.x - q.x));
                    const i32 dy = std::max(-(view.height / 2 - 12), std::min(view.height / 2 - 12, c.y - q.y));
                    // The drag is centred on the view. The remainder makes up for the halving of
                    // odd shifts: 7 goes from -3 to +4.
                    input.Drag(c.x - dx / 2, c.y - dy / 2, c.x + dx / 2 + dx % 2, c.y + dy / 2 + dy % 2, 4);
                    s->phase = 3;
                    return ShotLoop::Again;
                }
                case 3:
                    input.KeyUp(input.HandButton());
                    s->phase = 1;
                    return ShotLoop::Again;
                case 4:  // the second tap sets off
                    // The point is worked out again, as the map may have moved since the first
                    // tap.
                    if (!CellPoint(s->cell, &p)) {
                        *why = "the cell left the screen";
                        return ShotLoop::Failed;
                    }
                    input.Tap(p.x, p.y);
                    s->phase = 5;
                    s->still = 0;
                    return ShotLoop::Again;
                case 5: {  // the walk, its dialogs and battles
                    const ShotLoop r = Settle(input, why);
                    if (r != ShotLoop::Done) {
                        s->still = 0;
                        return r;
                    }
                    // Three quiet calls in a row, as in SettleDown, because a dialog or battle may
                    // still follow the last step.
                    if (++s->still < 3) return ShotLoop::Again;
                    // A walk stops when something new comes into sight: it is taken up again.
                    Hero* hero = TheGame.GetWorld().LocalPlayer() != nullptr
                                     ? TheGame.GetWorld().LocalPlayer()->CurrentHero()
                                     : nullptr;
                    // Counts as arrived when the map has gone, there is no hero, the object on the
                    // cell has changed, as after a find is picked up, or the hero is on the cell
                    // or next to it. The neighbouring cell is enough because some objects are not
                    // stepped on.
                    const bool arrived = map == nullptr || hero == nullptr ||
                                         TheGame.GetWorld().ObjectAt(s->cell) != s->there ||
                                         std::max(std::abs(hero->x - s->cell.x), std::abs(hero->y - s->cell.y)) <= 1;
                    // After the third try the step ends as Done too, so a script that needs the
                    // arrival has to check for it itself.
                    if (arrived || ++s->attempts >= 3) return ShotLoop::Done;
                    s->phase = 1;
                    return ShotLoop::Again;
                }
            }
            return ShotLoop::Done;
        },
        name, 20000);
}

}  // namespace e2e
