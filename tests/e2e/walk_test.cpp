// A new player's path through the whole game, played by taps, drags and buttons on the headless
// program as it starts for a player, each stretch checking what the screen shows and what
// changed in the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "advmap/adventure_screen.h"
#include "advmap/adventure_toolbars.h"
#include "e2e/e2e_game.h"
#include "engine/gfx/image16.h"
#include "engine/platform/application.h"
#include "engine/platform/program_paths.h"
#include "support/screens/dialog_answerer.h"
#include "support/engine/temp_folder.h"
#include "screens/castle_pages.h"
#include "screens/castle_screen.h"
#include "screens/game_menu.h"
#include "screens/hero_screen.h"
#include "screens/spell_book.h"
#include "world/spell_info.h"
#include "world/artifact.h"
#include "world/hero_artifacts.h"
#include "world/building.h"
#include "world/building_tables.h"
#include "world/castle_buildings.h"
#include "screens/main_menu_screen.h"
#include "screens/save_load_dialog.h"
#include "world/castle.h"
#include "world/map_header.h"
#include "world/vis_cnst_template.h"
#include "engine/ui/dialog.h"
#include "game/game.h"
#include "world/hero.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/vis_cnst.h"
#include "world/player.h"

namespace {

using twtool::ShotLoop;
using twtool::ShotScript;

// A test first queues its steps and then plays them all with one call to Run, so the code inside a
// step runs long after the line that queued it. There is no world to read while the steps are
// being queued. Values that one step hands to a later one are therefore kept in shared pointers,
// or in locals that outlive the call to Run.
class WalkTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps googletest from running the test body, so a folder that could
    // not be built is reported once with its reason instead of as a chain of failed steps.
    void SetUp() override { ASSERT_FALSE(e2e::Folder().empty()) << e2e::FolderError(); }

    // Plays the script in the walk's folder with this test's own saves. An empty out asks for no
    // closing picture; otherwise it goes to the temp folder even when TW_SCREENSHOTS is set, since
    // that variable moves only the pictures the script takes. The result is returned unjudged, and
    // the caller checks it.
    twtool::ShotResult Run(const ShotScript& script, const std::string& out = "") {
        twtool::ShotOptions options = e2e::Options(save.NativePath("Save"));
        // With TW_SCREENSHOTS naming a folder the pictures of the walk stay there.
        const char* keep = std::getenv("TW_SCREENSHOTS");
        // A variable that is set but empty counts as not set, so the pictures go to the temp
        // folder.
        options.outDir = keep != nullptr && *keep != 0 ? std::string(keep) : save.NativePath("");
        return twtool::RunShot(script, options, out.empty() ? std::string() : save.NativePath(out));
    }

    TempFolder save;
};

// Both streams are binary, so the copy has the same bytes with no line ends translated; a
// comparison between builds depends on that.
void CopyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
}

Player* Local() { return TheGame.GetWorld().LocalPlayer(); }
// This is whichever hero is selected at the moment of the call, not a fixed one, and null when
// there is no local player or no selected hero. A step that must follow one particular hero keeps
// its own pointer, as the castle test does.
Hero* FirstHero() { return Local() != nullptr ? Local()->CurrentHero() : nullptr; }

// Distinct colours in a rectangle of the back buffer: a drawn picture has many, a blank one few.
int Colours(const Rect& r) {
    const Image16& back = TheApplication.BackBuffer();
    // One flag for each value a 16-bit pixel can have, so a pixel is looked up directly by its
    // value and counted only the first time it is met.
    std::vector<bool> seen(65536, false);
    int n = 0;
    // The rectangle is not clipped here, so the caller passes one that lies inside the back
    // buffer.
    for (i32 y = r.y; y < r.y + r.height; ++y)
        for (i32 x = r.x; x < r.x + r.width; ++x) {
            const u16 p = back.At(x, y);
            if (!seen[p]) {
                seen[p] = true;
                ++n;
            }
        }
    return n;
}

TEST_F(WalkTest, FromTheTitleToTheFirstDayOnTheMap) {
    ShotScript script;
    bool checked = false;
    script.Parse("wait 200\n", "title", nullptr);
    script.Call([&] {
        // The title's picture is drawn around the menu.
        EXPECT_GT(Colours(Rect(0, 0, 320, 60)), 20);
    });
    e2e::StartNewGame(script);
    script.Call([&] {
        // Set before the checks, so the test at the end tells whether this step ran at all. A
        // failed ASSERT inside a step leaves only that step; the script plays on.
        checked = true;
        World& world = TheGame.GetWorld();
        EXPECT_EQ(world.Name(), String(u"Walk"));
        EXPECT_EQ(world.Day(), 1);
        ASSERT_EQ(world.Players().Count(), 2u);
        Player* me = Local();
        ASSERT_NE(me, nullptr);
        EXPECT_EQ(world.CurrentPlayer(), me);
        EXPECT_EQ(me->GetKind(), PlayerKind::Human);
        ASSERT_NE(me->CurrentHero(), nullptr);
        EXPECT_NE(me->CurrentCastle(), nullptr);
        EXPECT_EQ(e2e::Top(), nullptr) << e2e::ClassOf(e2e::Top());
        // The cast relies on StartNewGame having ended on the adventure map, where the current
        // screen is an AdventureScreen.
        AdventureScreen* map = static_cast<AdventureScreen*>(TheGame.CurrentScreen());
        EXPECT_EQ(map->StatusBar()->mode, TopStatusBar::kResources);
        EXPECT_GT(Colours(map->GetMapView().GetViewRect()), 20) << "the map is drawn";
        for (int i = 0; i < Resources::kCount; ++i) {
            const int amount = me->GetResources()[i];
            EXPECT_TRUE(e2e::BarShows(i, amount)) << "resource " << i << " shows " << amount;
            // The wrong amount must be refused too. Without this, a BarShows that said yes to
            // everything would pass the line above.
            EXPECT_FALSE(e2e::BarShows(i, amount + 1)) << "resource " << i;
        }
    });
    script.Parse("shot first_day.bmp\n", "end", nullptr);
    const twtool::ShotResult r = Run(script, "end.bmp");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(checked);
}

}  // namespace

namespace {

// The larger of the two differences, which counts a diagonal step as one. From (2, 3) to (5, 4)
// the differences are 3 and 1, so the distance is 3.
int Distance(Point a, Point b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// The nearest object of the list the test picks, by cells from the current hero.
template <typename List, typename Pick>
bool Nearest(const List& list, Pick pick, Point* cell, std::string* why) {
    // Distances are measured straight across the cells, with no regard for terrain or whether a
    // way exists. Of two equally near objects the earlier in the list wins. When nothing matches,
    // cell is left as it was and why gets the reason, which is the form WalkTo expects from a
    // target.
    Hero* hero = FirstHero();
    if (hero == nullptr) {
        *why = "no hero";
        return false;
    }
    // A start value far above any distance on a map. If it is still there after the loop, no
    // object was picked.
    int best = 1 << 30;
    for (auto* object : list) {
        if (!pick(object)) continue;
        const int d = Distance(Point(object->x, object->y), Point(hero->x, hero->y));
        if (d < best) {
            best = d;
            *cell = Point(object->x, object->y);
        }
    }
    if (best == 1 << 30) *why = "nothing of the kind on the map";
    return best != 1 << 30;
}

TEST_F(WalkTest, AHeroTakesWhatLiesAroundAndWinsAFight) {
    ShotScript script;
    e2e::StartNewGame(script);
    // Resources: the pile leaves the map and its amount goes to the player.
    struct Pile {
        Point cell = kNonePoint;
        int type = 0;
        int amount = 0;
        int before = 0;
    };
    // Filled by the target function when the walk begins and read by the check after it. Shared
    // ownership keeps it alive in both stored functions.
    auto pile = std::make_shared<Pile>();
    e2e::WalkTo(
        script,
        [pile](Point* cell, std::string* why) {
            const World& world = TheGame.GetWorld();
            // Piles with guards are passed over, so this walk tests the taking alone, without a
            // battle in between.
            const bool found = Nearest(
                world.MapItems(),
                [](MapItem* item) { return item->kind == MapItem::Resource && item->guards.IsEmpty(); }, cell, why);
            if (!found) return false;
            // The cast depends on the pick above, which lets through only items of the Resource
            // kind. The amounts are copied now because the item is gone from the map once the hero
            // has taken it.
            const ResourceItem* item = static_cast<const ResourceItem*>(world.ObjectAt(*cell));
            pile->cell = *cell;
            pile->type = item->type;
            pile->amount = item->amount;
            pile->before = Local()->GetResources()[item->type];
            return true;
        },
        "walk to a pile");
    script.Call([pile] {
        // A distance of one is allowed, since the hero may take the pile from a neighbouring cell
        // without stepping onto it.
        EXPECT_LE(Distance(Point(FirstHero()->x, FirstHero()->y), pile->cell), 1) << "the hero stands by the pile";
        // No item may be left at that cell, whatever its kind; the loop compares places and not
        // pointers, as the pile's own object may no longer exist.
        for (MapItem* item : TheGame.GetWorld().MapItems()) EXPECT_NE(Point(item->x, item->y), pile->cell);
        EXPECT_GT(pile->amount, 0);
        EXPECT_EQ(Local()->GetResources()[pile->type], pile->before + pile->amount);
        EXPECT_TRUE(e2e::BarShows(pile->type, pile->before + pile->amount)) << "the bar shows the new amount";
    });
    // A chest: the experience is chosen.
    auto experience = std::make_shared<i64>(0);
    e2e::WalkTo(
        script,
        [experience](Point* cell, std::string* why) {
            *experience = FirstHero()->experience;
            // Cleared as the walk begins, so the list compared afterwards holds only the windows
            // this walk brought up.
            e2e::Answered().clear();
            const bool f = Nearest(
                TheGame.GetWorld().MapItems(),
                [](MapItem* item) { return item->kind == MapItem::TreasureChest && item->guards.IsEmpty(); }, cell,
                why);
            return f;
        },
        "walk to a chest");
    script.Call([experience] {
        // The whole list is compared, so an extra window fails the test as well as a missing one.
        // The level-up window after the choice shows that the experience was taken and that it was
        // enough for level 2.
        EXPECT_EQ(e2e::Answered(), (std::vector<std::string>{"TreasureChoiceDialog", "LevelUpDialog"}));
        EXPECT_EQ(FirstHero()->level, 2);
        EXPECT_GT(FirstHero()->experience, *experience);
    });
    // A new day: the computer's turn passes and the hero may walk again.
    auto day = std::make_shared<int>(0);
    // The day has to be read in a step of its own: when the script is being put together, the game
    // has not started.
    script.Call([day] { *day = TheGame.GetWorld().Day(); });
    e2e::EndTurn(script);
    script.Call([day] {
        EXPECT_EQ(TheGame.GetWorld().Day(), *day + 1);
        EXPECT_EQ(TheGame.GetWorld().CurrentPlayer(), Local());
        // The new day has filled the movement points up again, which the walks further on count
        // on.
        EXPECT_EQ(FirstHero()->movementPoints, FirstHero()->MaxMovement());
    });
    // A guard: a battle on the combat screen, won.
    auto guards = std::make_shared<u32>(0);
    // The target notes the number of guards and the hero's experience just before the fight, so
    // the check can measure the change from this battle alone and not from the chest before it.
    e2e::WalkTo(
        script,
        [guards, experience](Point* cell, std::string* why) {
            e2e::Answered().clear();
            *experience = FirstHero()->experience;
            *guards = TheGame.GetWorld().MapGuards().Count();
            // The map's own guards near a start are too few to stand and fight; the hostile one is.
            return Nearest(
                TheGame.GetWorld().MapGuards(), [](MapGuard* g) { return g->disposition == MapGuard::Hostile; }, cell,
                why);
        },
        "walk to a guard");
    script.Call([guards, experience] {
        // The result window must be the only one answered. A level gained in this battle would add
        // a LevelUpDialog and fail the comparison.
        EXPECT_EQ(e2e::Answered(), std::vector<std::string>{"CombatResultDialog"});
        EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::Adventure) << "back on the map after the battle";
        EXPECT_EQ(TheGame.GetWorld().MapGuards().Count(), *guards - 1);
        EXPECT_GT(FirstHero()->experience, *experience);
    });
    // Gives the hero a full day's movement again before the way to the mine.
    e2e::EndTurn(script);
    // A mine: it becomes the player's.
    auto mine = std::make_shared<Point>();
    e2e::WalkTo(
        script,
        [mine](Point* cell, std::string* why) {
            e2e::Answered().clear();
            // Only objects without an owner and without guards are candidates, so the mine is
            // gained by walking in, with no battle.
            const bool found = Nearest(
                TheGame.GetWorld().NeutralOwnCnsts(), [](OwnCnst* c) { return c->Guards().IsEmpty(); }, cell, why);
            *mine = *cell;
            return found;
        },
        "walk to a mine");
    script.Call([mine] {
        // The mine is looked for by its cell in the player's own list. Finding it there shows the
        // change of owner, which an unchanged place on the map would not.
        const OwnCnst* taken = nullptr;
        for (OwnCnst* c : Local()->OwnedObjects())
            if (Point(c->x, c->y) == *mine) taken = c;
        EXPECT_NE(taken, nullptr) << "the mine is the player's";
        EXPECT_EQ(e2e::Answered(), std::vector<std::string>{"PictureMessageDialog"}) << "the capture is told";
    });
    // A site out in the dark: walked towards until it comes into sight, then into it; the visit
    // is told.
    auto site = std::make_shared<Point>(kNonePoint);
    // The target of every walk below, worked out afresh each time one begins. The first call picks
    // the site and later calls keep it, so all the walks head for the same place even when another
    // site has become nearer. The value kNonePoint means that none has been picked yet.
    auto towards = [site](Point* cell, std::string* why) {
        if (*site == kNonePoint &&
            !Nearest(
                TheGame.GetWorld().VisCnsts(), [](VisCnst* c) { return c->Guards().IsEmpty(); }, site.get(), why))
            return false;
        if (!Local()->Fog().IsUnexplored(site->x, site->y)) {
            // The list is emptied only while the hero is still on his way. Once he stands on the
            // site it holds the record of the visit, and a later walk must not wipe it before the
            // check.
            if (Point(FirstHero()->x, FirstHero()->y) != *site) e2e::Answered().clear();
            *cell = *site;
            return true;
        }
        // The explored open cell nearest to it.
        const World& world = TheGame.GetWorld();
        // Takes the open cell with the smallest distance to the site. With the site at (10, 10),
        // the cell (7, 9) at distance 3 beats (6, 10) at distance 4; on a tie the cell met first,
        // row by row, stays.
        int best = 1 << 30;
        for (i32 y = 0; y < world.Height(); ++y)
            for (i32 x = 0; x < world.Width(); ++x) {
                // Skips cells still in the dark, cells with a negative terrain cost and cells with
                // an object on them, so that a step on the way does not set off a visit or a fight
                // of its own.
                if (Local()->Fog().IsUnexplored(x, y) || world.TerrainCosts().At(x, y) < 0 ||
                    world.ObjectAt(Point(x, y)) != nullptr)
                    continue;
                const int d = Distance(Point(x, y), *site);
                if (d < best) {
                    best = d;
                    *cell = Point(x, y);
                }
            }
        return best != 1 << 30;
    };
    // Up to six walks, two on each of three days. The first walk of a day may uncover more of the
    // map, and the second then aims from what is known by that time. Walks queued after the
    // arrival simply get the hero's own cell as their target.
    for (int day = 0; day < 3; ++day) {
        e2e::EndTurn(script);
        e2e::WalkTo(script, towards, "towards the site");
        e2e::WalkTo(script, towards, "towards the site");
    }
    script.Call([site] {
        EXPECT_EQ(Point(FirstHero()->x, FirstHero()->y), *site) << "the hero stands in the site's entry";
        // A dwelling offers its creatures (the answerer takes them) and a teacher tells its skill
        // instead of telling the visit.
        int kind = -1;
        // The template's kind decides which windows the visit brings. If no site stands at the
        // cell, kind stays -1 and the ordinary ThreeTextDialog is expected.
        for (VisCnst* c : TheGame.GetWorld().VisCnsts())
            if (Point(c->x, c->y) == *site) kind = c->Template()->kind;
        const std::vector<std::string> told = kind == 8
                                                  ? std::vector<std::string>{"QuestionDialog", "PictureMessageDialog"}
                                              : kind == 9 ? std::vector<std::string>{"PictureMessageDialog"}
                                                          : std::vector<std::string>{"ThreeTextDialog"};
        // A hero who reached it before the last day is asked at the ends of the later turns
        // whether to end them with his walk unused; those questions come after.
        const std::vector<std::string>& answered = e2e::Answered();
        // The shorter of the two lengths keeps the range inside the list. If one window was
        // answered and two are expected, a list of one is compared with a list of two and the
        // check fails, instead of reading past the end.
        const std::vector<std::string> visit(answered.begin(),
                                             answered.begin() + std::min(answered.size(), told.size()));
        EXPECT_EQ(visit, told) << "the visit is told";
        for (size_t i = told.size(); i < answered.size(); ++i)
            EXPECT_EQ(answered[i], "QuestionDialog") << "only the end-of-turn questions come after the visit";
    });
    const twtool::ShotResult r = Run(script, "walk.bmp");
    ASSERT_TRUE(r.ok) << r.error;
}

}  // namespace

namespace {

// A tap on a row of the save-slot list of the window on top.
void TapSlot(ShotScript& script, int row) {
    // The point is worked out when the tap is due, because the window is not open yet while the
    // script is being built. Rows are 15 pixels high and the tap lands 7 below a row's top: row 0
    // at r.y + 7, row 2 at r.y + 37. Rows count from 0, but the step's name counts from 1.
    script.TapAt(
        [row](i32* x, i32* y, std::string* why) {
            View* list = e2e::FindView(e2e::Top(), SaveLoadDialog::kListId);
            if (list == nullptr) {
                *why = "no slot list on " + e2e::ClassOf(e2e::Top());
                return false;
            }
            const Rect r = list->GetScreenRect();
            *x = r.x + 20;
            *y = r.y + 15 * row + 7;
            return true;
        },
        "slot " + std::to_string(row + 1));
}

// Puts the check into the script as a text command. The dialog's name also serves as the script's
// name, so it appears in a parse error.
void ExpectDialog(ShotScript& script, const char* kind) {
    script.Parse(std::string("expect-dialog ") + kind + "\n", kind, nullptr);
}

TEST_F(WalkTest, ASavedGameComesBackAsItWasSaved) {
    ShotScript script;
    e2e::StartNewGame(script);
    e2e::WalkTo(
        script,
        [](Point* cell, std::string* why) {
            // Guards are not excluded here; WalkTo fights any battle that comes. What matters is
            // that the hero has moved and the world has changed, so that the game loaded later can
            // be told from a newly started one.
            return Nearest(
                TheGame.GetWorld().MapItems(), [](MapItem* item) { return item->kind == MapItem::Resource; }, cell,
                why);
        },
        "walk to a pile");
    // Saved from the game menu into the first slot.
    e2e::TapChild(script, kCmdGameMenu, "game menu");
    ExpectDialog(script, "GameMenuDialog");
    e2e::TapChild(script, GameMenuDialog::kSave, "save");
    ExpectDialog(script, "SaveLoadDialog");
    TapSlot(script, 0);
    e2e::TapChild(script, DialogOk, "save into the slot");
    auto saved = std::make_shared<u64>(0);
    auto hero = std::make_shared<Point>();
    // The first row of the list, row 0, is written as save01.tws in the run's save folder.
    const std::string slot = save.NativePath("Save/save01.tws");
    // The hash and the hero's place are taken once the save window has closed and before anything
    // else happens, so they describe the same state the file holds.
    script.Call([saved, hero, slot] {
        EXPECT_EQ(e2e::Top(), nullptr) << e2e::ClassOf(e2e::Top());
        // Opened only to show that the file exists. EXPECT lets the step go on after a failure, so
        // the pointer is tested again before it is closed.
        std::FILE* f = std::fopen(slot.c_str(), "rb");
        EXPECT_NE(f, nullptr) << "the slot's file is written";
        if (f != nullptr) std::fclose(f);
        // With TW_KEEP_SAVE naming a file the saved game's bytes stay there, to compare builds.
        const char* keep = std::getenv("TW_KEEP_SAVE");
        if (keep != nullptr && *keep != 0) CopyFile(slot, keep);
        *saved = TheGame.GetWorld().Hash();
        *hero = Point(FirstHero()->x, FirstHero()->y);
    });
    script.Parse("shot saved.bmp\n", "saved", nullptr);
    // The game ended from the menu: asked first, then the title comes back.
    e2e::TapChild(script, kCmdGameMenu, "game menu");
    e2e::TapChild(script, GameMenuDialog::kEndGame, "end game");
    // Ending the game asks first, and the check has to come before the tap on Yes so that the
    // answer goes to the right window.
    ExpectDialog(script, "QuestionDialog");
    e2e::TapChild(script, DialogYes, "yes, end it");
    script.Parse("wait 100\nexpect-screen main-menu\nexpect-dialog MainMenuDialog\n", "ended", nullptr);
    // Loaded from the main menu: the slot shows the game, and the game is the one saved.
    e2e::TapChild(script, MainMenuDialog::kLoad, "load game");
    ExpectDialog(script, "SaveLoadDialog");
    TapSlot(script, 0);
    script.Call([] {
        // The cast relies on the ExpectDialog queued above, which ends the run if another window
        // is on top. The tap on the row has selected the slot by now, so its header can be read.
        const SaveLoadDialog* dialog = static_cast<const SaveLoadDialog*>(e2e::Top());
        ASSERT_NE(dialog->GetSelectedHeader(), nullptr);
        EXPECT_EQ(dialog->GetSelectedHeader()->name, String(u"Walk"));
    });
    e2e::TapChild(script, DialogOk, "load the slot");
    // Waits for the loading to finish before the screen is checked and the world is read.
    script.Parse("until-idle\nexpect-screen adventure\n", "loaded", nullptr);
    script.Call([saved, hero] {
        // One comparison stands for everything the hash covers. The hero's place is compared as
        // well, so a failure there says more than two unequal numbers.
        EXPECT_EQ(TheGame.GetWorld().Hash(), *saved);
        ASSERT_NE(FirstHero(), nullptr);
        EXPECT_EQ(Point(FirstHero()->x, FirstHero()->y), *hero);
        EXPECT_EQ(e2e::Top(), nullptr) << e2e::ClassOf(e2e::Top());
    });
    script.Parse("shot loaded.bmp\n", "loaded", nullptr);
    const twtool::ShotResult r = Run(script);
    ASSERT_TRUE(r.ok) << r.error;
}

}  // namespace

namespace {

TEST_F(WalkTest, TurnsGoByThroughTheComputersTurnsIntoANewWeekAndTheGameQuits) {
    ShotScript script;
    e2e::StartNewGame(script);
    script.Call([] { e2e::Answered().clear(); });
    // The game starts on day 1, so seven turns lead to day 8, the first day of the second week.
    for (int day = 2; day <= 8; ++day) {
        e2e::EndTurn(script);
        // The day is captured by value. When the step runs the loop is long over, and a reference
        // to its counter would no longer be valid.
        script.Call([day] {
            World& world = TheGame.GetWorld();
            EXPECT_EQ(world.Day(), day);
            EXPECT_EQ(world.CurrentPlayer(), Local()) << "the computer's turn is over";
            EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::Adventure);
            // The list was cleared only once, before the first turn, so this searches everything
            // answered since then. On days 2 to 7 the week's window must be absent from it, and on
            // day 8 it must be there.
            const bool weekShown =
                std::find(e2e::Answered().begin(), e2e::Answered().end(), "WeekEventDialog") != e2e::Answered().end();
            EXPECT_EQ(weekShown, day == 8) << "day " << day;
        });
    }
    script.Parse("shot new_week.bmp\n", "week", nullptr);
    // Quit from the game menu, asked first: the program ends.
    e2e::TapChild(script, kCmdGameMenu, "game menu");
    e2e::TapChild(script, GameMenuDialog::kQuit, "quit");
    ExpectDialog(script, "QuestionDialog");
    e2e::TapChild(script, DialogYes, "yes, quit");
    const twtool::ShotResult r = Run(script, "quit.bmp");
    ASSERT_TRUE(r.ok) << r.error;
    // Tells the quit from a script that merely came to its end: both give an ok result, but only
    // here has the program stopped by itself.
    EXPECT_TRUE(r.programEnded);
    EXPECT_EQ(r.exitCode, 0);
}

}  // namespace

namespace {

// The other player's hero on the map, for the last battle.
bool RivalHero(Point* cell, std::string* why) {
    // Takes the first hero of the first other player who has one. It is called as the walk begins,
    // so the cell is where the rival stands at that moment.
    for (Player* p : TheGame.GetWorld().Players()) {
        if (p == Local()) continue;
        if (Hero* h = p->Heroes().First()) {
            *cell = Point(h->x, h->y);
            return true;
        }
    }
    *why = "no rival hero";
    return false;
}

TEST_F(WalkTest, TheLastBattleEndsTheGameEitherWay) {
    struct Case {
        const char* map;
        bool won;
    } cases[] = {{"Last Rival", true}, {"Last Stand", false}};
    // Each map gets a script and a run of its own. The steps may hold the case by reference,
    // because the run is over before the loop moves on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        ShotScript script;
        e2e::StartNewGame(script, c.map);
        auto players = std::make_shared<u32>(0);
        // The number of players is noted before the battle, since the game is over and back at the
        // main menu by the time it is checked. Both lists are cleared here too, so windows from
        // the start of the game do not count.
        script.Call([players] {
            *players = TheGame.GetWorld().Players().Count();
            e2e::Answered().clear();
            e2e::Told().clear();
        });
        e2e::WalkTo(script, RivalHero, "attack the rival");
        script.Parse(std::string("wait 100\nshot ") + (c.won ? "won" : "lost") + ".bmp\n", "over", nullptr);
        script.Call([&c, players] {
            EXPECT_EQ(*players, 2u);
            // A copy, so that taking out the level-up windows leaves the shared list as it is.
            std::vector<std::string> answered = e2e::Answered();
            // A won battle may raise the hero a level first.
            answered.erase(std::remove(answered.begin(), answered.end(), "LevelUpDialog"), answered.end());
            EXPECT_EQ(answered, (std::vector<std::string>{"CombatResultDialog", "MessageDialog", "MessageDialog"}));
            // The fallen player is named, then the end of the game is told.
            const std::string fallen = Utf8(String::Format(GameText(66), GameText(191 + (c.won ? 1 : 0))));
            // A victory expects title 31 with text 64, and a defeat title 32 with text 65. The
            // message about the fallen player is built from text 66, with text 192 put in after a
            // victory and 191 after a defeat.
            const int title = c.won ? 31 : 32, text = c.won ? 64 : 65;
            // Entries have the form "title: text". The first message has no title, so its entry
            // begins with the colon.
            EXPECT_EQ(e2e::Told(),
                      (std::vector<std::string>{": " + fallen, Utf8(GameText(title)) + ": " + Utf8(GameText(text))}));
        });
        script.Parse("expect-screen main-menu\nexpect-dialog MainMenuDialog\n", "over", nullptr);
        const twtool::ShotResult r = Run(script, c.won ? "victory.bmp" : "defeat.bmp");
        ASSERT_TRUE(r.ok) << r.error;
    }
}

}  // namespace

namespace {

// The castle selected at the moment of the call, or null when there is no local player.
Castle* OwnCastle() { return Local() != nullptr ? Local()->CurrentCastle() : nullptr; }

// Guarded piles count as well, unlike in the walk to a pile further up; WalkTo fights for them if
// it must.
bool NearestPile(Point* cell, std::string* why) {
    return Nearest(
        TheGame.GetWorld().MapItems(), [](MapItem* item) { return item->kind == MapItem::Resource; }, cell, why);
}

// The order of the stretches matters. The marketplace has to be built before its tab can be traded
// in, the trade raises the gold before the hire and the recruiting are paid for, and the hired
// hero is needed for the meeting at the end.
TEST_F(WalkTest, InTheOwnCastleTheHeroBuildsRecruitsTradesAndHires) {
    ShotScript script;
    e2e::StartNewGame(script);
    // Out of the castle first: its gate takes one hero, and a hired one starts there.
    e2e::WalkTo(script, NearestPile, "walk to a pile");
    script.Parse(
        "tap 210 232     # the castle screen button of the castle toolbar\n"
        "expect-screen castle\n"
        "shot castle.bmp\n",
        "castle", nullptr);
    // Confirms that the screen shows the selected castle and has opened on its building page,
    // which the row positions below are meant for.
    script.Call([] {
        const CastleScreen* screen = static_cast<const CastleScreen*>(TheGame.CurrentScreen());
        EXPECT_EQ(screen->GetCastle(), OwnCastle());
        EXPECT_EQ(screen->CurrentPage(), CastleScreen::kBuildPage);
    });
    // Build: the first building that can be built, its row, then Build.
    struct Build {
        int index = -1;
        Resources before;
    };
    // Carries the chosen building and the resources from before the purchase over to the check
    // after it.
    auto build = std::make_shared<Build>();
    script.TapAt(
        [build](i32* x, i32* y, std::string* why) {
            // The marketplace, to trade in it at once.
            const CastleBuildings& buildings = OwnCastle()->Buildings();
            // The position in the list is also the row on the screen. Rows are 16 pixels high from
            // y = 40 and the tap goes to the middle: building 3 is tapped at 40 + 48 + 8 = 96.
            // Only the first ten are considered, which puts the lowest tap at y = 192.
            for (u32 i = 0; i < buildings.Count() && i < 10; ++i) {
                // Both must hold: it is the marketplace, and it can be built now. If it stands
                // already or cannot be built yet, the step fails with its reason and the run ends
                // there.
                if (buildings.At(i)->Type() != kMarketplace || buildings.At(i)->State() != BuildingState::Buildable)
                    continue;
                build->index = static_cast<int>(i);
                build->before = Local()->GetResources();
                *x = 200;
                *y = 40 + 16 * static_cast<i32>(i) + 8;
                return true;
            }
            *why = "nothing to build";
            return false;
        },
        "a building's row");
    // No window is up at this point, so the button is looked for among the views of the castle
    // screen itself.
    e2e::TapChild(script, BuildInfoPanel::kBuildId, "build");
    script.Call([build] {
        const Building* b = OwnCastle()->Buildings().At(static_cast<u32>(build->index));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->IsBuilt());
        const Resources cost = b->Cost();
        // Each resource is compared, including those the building does not cost, so nothing may be
        // charged beyond the price.
        for (int r = 0; r < Resources::kCount; ++r)
            EXPECT_EQ(Local()->GetResources()[r], build->before[r] - cost[r]) << "resource " << r;
    });
    script.Parse("shot built.bmp\n", "built", nullptr);
    // Trade: all the timber for gold.
    auto stock = std::make_shared<Resources>();
    script.Parse("tap 144 230     # the market tab\n", "market", nullptr);
    // The stock is noted after the building was paid for and before the trade, so the trade alone
    // explains the difference.
    script.Call([stock] {
        EXPECT_EQ(static_cast<const CastleScreen*>(TheGame.CurrentScreen())->CurrentPage(), CastleScreen::kMarketPage);
        *stock = Local()->GetResources();
    });
    script.Parse(
        "tap 128 78      # give timber\n"
        "tap 283 160     # take gold\n"
        "tap 130 205     # as much as there is\n"
        "shot market.bmp\n"
        "tap 190 205     # trade\n",
        "trade", nullptr);
    script.Call([stock] {
        // Resource 1 is the timber given and resource 0 the gold received. The timber must be used
        // up, while for the gold any gain will do, so the check does not depend on the rate.
        EXPECT_EQ(Local()->GetResources()[1], 0);
        EXPECT_GT(Local()->GetResources()[0], (*stock)[0]);
    });
    // Hire the tavern's hero.
    script.Parse("tap 176 230     # the tavern tab\n", "tavern", nullptr);
    script.Call([] {
        EXPECT_EQ(static_cast<const CastleScreen*>(TheGame.CurrentScreen())->CurrentPage(), CastleScreen::kTavernPage);
        // One hero before the tap and two after it, so the second one can only have come from this
        // hire.
        EXPECT_EQ(Local()->Heroes().Count(), 1u);
    });
    script.Parse("tap 127 109     # hire\nshot hired.bmp\n", "hire", nullptr);
    script.Call([] { EXPECT_EQ(Local()->Heroes().Count(), 2u); });
    // Recruit everything the first dwelling has.
    auto recruit = std::make_shared<std::pair<int, int>>();
    script.Parse("tap 48 230      # the army tab\n", "army", nullptr);
    // Notes the gold after the trade and the hire, so that only the recruiting lies between this
    // and the comparison below.
    script.Call([recruit] {
        EXPECT_EQ(static_cast<const CastleScreen*>(TheGame.CurrentScreen())->CurrentPage(), CastleScreen::kArmyPage);
        recruit->first = Local()->GetResources()[0];
    });
    script.Parse(
        "tap 53 63       # the first dwelling\n"
        "expect-dialog RecruitDialog\n"
        "tap 115 171     # as many as can be paid\n"
        "shot recruit.bmp\n"
        "tap 160 171     # recruit\n",
        "recruit", nullptr);
    // The window must have closed by itself after the recruit button. The gold need only have
    // fallen, which keeps the check free of the price and the number bought.
    script.Call([recruit] {
        EXPECT_EQ(e2e::Top(), nullptr) << e2e::ClassOf(e2e::Top());
        EXPECT_LT(Local()->GetResources()[0], recruit->first) << "the creatures were paid for";
    });
    script.Parse("tap 305 230     # close\nexpect-screen adventure\n", "close", nullptr);
    // The new hero walks over to the first one: the two meet.
    auto heroes = std::make_shared<std::pair<Hero*, Hero*>>();
    // The selected hero is kept as the first and the other one as the second. Nothing is loaded
    // from here on, so the two pointers can be used in the later steps.
    script.Call([heroes] {
        heroes->first = Local()->CurrentHero();
        for (Hero* h : Local()->Heroes())
            if (h != heroes->first) heroes->second = h;
        ASSERT_NE(heroes->second, nullptr);
        EXPECT_EQ(Point(heroes->second->x, heroes->second->y), Point(OwnCastle()->x, OwnCastle()->y))
            << "the hired hero stands in the castle's gate";
    });
    // Called again and again, at most 400 times, until the meeting screen is up. The target is
    // whichever of the two heroes is not selected, so it does not matter which one is current when
    // a pass begins.
    script.Loop(
        [heroes](twtool::ShotInput& input, std::string*) {
            // Tap-and-walk onto the first hero; the meeting screen is the end of it.
            if (TheGame.CurrentScreenIndex() == Game::HeroMeeting) return ShotLoop::Done;
            // A tap on the other hero plans the way to him, the next one walks it.
            const Hero* to = Local()->CurrentHero() == heroes->second ? heroes->first : heroes->second;
            Point p;
            // While the game is busy, or the cell gives no point to tap, the pass goes by without
            // a tap. Tapping during a walk could interfere with the move under way.
            if (!twtool::GameIsIdle() || !e2e::CellPoint(Point(to->x, to->y), &p)) return ShotLoop::Again;
            input.Tap(p.x, p.y);
            return ShotLoop::Again;
        },
        "meet", 400);
    script.Parse("expect-screen meeting\nshot meeting.bmp\n", "meeting", nullptr);
    const twtool::ShotResult r = Run(script);
    ASSERT_TRUE(r.ok) << r.error;
}

}  // namespace

namespace {

// The equipment slot holding the artifact, or -1.
int EquippedAt(const Hero* hero, u16 artifact) {
    // Looks through every slot in order and gives the first match; the result is used later as an
    // index into the page's slot views.
    for (int i = 0; i < kArtifactSlotCount; ++i)
        if (hero->Artifacts().Slot(i).artifact == artifact) return i;
    return -1;
}

bool InBackpack(const Hero* hero, u16 artifact) {
    for (u16 a : hero->Artifacts().Backpack())
        if (a == artifact) return true;
    return false;
}

TEST_F(WalkTest, TheHeroScreenTakesAnArtifactOffAndOnAndShowsTheSpells) {
    ShotScript script;
    e2e::StartNewGame(script);
    auto artifact = std::make_shared<u16>(ArtifactSlot::kNoArtifact);
    e2e::WalkTo(
        script,
        [artifact](Point* cell, std::string* why) {
            // Leaves artifact untouched when nothing is found. The reason is already in why, and
            // the walk fails with it.
            if (!Nearest(
                    TheGame.GetWorld().MapItems(), [](MapItem* item) { return item->kind == MapItem::ArtifactKind; },
                    cell, why))
                return false;
            *artifact = static_cast<u16>(static_cast<ArtifactItem*>(TheGame.GetWorld().ObjectAt(*cell))->artifact);
            return true;
        },
        "walk to an artifact");
    script.Call([artifact] {
        // Either place is accepted here, as a found artifact may be put on at once or go to the
        // backpack.
        EXPECT_TRUE(EquippedAt(FirstHero(), *artifact) >= 0 || InBackpack(FirstHero(), *artifact))
            << "the hero carries what he found";
    });
    script.Parse(
        "tap 43 232      # the hero screen button of the hero toolbar\n"
        "expect-screen hero\n"
        "tap 81 230      # the artifacts tab\n"
        "shot hero_artifacts.bmp\n",
        "hero screen", nullptr);
    // Page 1 is the artifacts page. The drags below cast pages[1] to that type and need it to be
    // the one shown.
    script.Call([] {
        const HeroScreen* screen = static_cast<const HeroScreen*>(TheGame.CurrentScreen());
        EXPECT_EQ(screen->hero, FirstHero());
        EXPECT_EQ(screen->shownPage, 1);
    });
    // Dragged off into the backpack, then back onto its slot.
    auto slot = std::make_shared<int>(-1);
    // The slot is remembered from the first pass to the second. Once the artifact is off,
    // EquippedAt can no longer tell where it was, so the way back has to use the number found
    // before.
    for (int pass = 0; pass < 2; ++pass) {
        script.Loop(
            [artifact, slot, pass](twtool::ShotInput& input, std::string* why) {
                const HeroScreen* screen = static_cast<const HeroScreen*>(TheGame.CurrentScreen());
                const HeroArtifactsPage* page = static_cast<const HeroArtifactsPage*>(screen->pages[1]);
                if (pass == 0) *slot = EquippedAt(FirstHero(), *artifact);
                if (*slot < 0) {
                    // Carried only: it goes onto the first slot of its kind.
                    const Artifact* a = TheGame.Database().ArtifactAt(*artifact);
                    for (int i = 0; i < kArtifactSlotCount && a != nullptr; ++i)
                        if (ArtifactSlotTypes[i] == a->slotType) *slot = i;
                }
                if (*slot < 0) {
                    *why = "no slot for the artifact";
                    return ShotLoop::Failed;
                }
                // The drag's ends are read from the views as they stand on the screen, so moving
                // the page's layout does not break this end of it.
                const Point s = e2e::Centre(page->slots[*slot]);
                // The column's first cell is reached by passing the 16 pixels of the arrow button
                // and then 14 more. A column whose corner is at (280, 40) gives the point (295,
                // 70).
                const Rect b = page->backpack->GetScreenRect();
                // The first cell of the column, under its arrow button.
                const Point first(b.x + 15, b.y + 16 + 14);
                if (pass == 0)
                    input.Drag(s.x, s.y, first.x, first.y, 6);
                else
                    input.Drag(first.x, first.y, s.x, s.y, 6);
                // The drag is given once and the loop is done with its first pass. A Loop is used
                // because its function receives the input, which that of a Call does not.
                return ShotLoop::Done;
            },
            pass == 0 ? "take the artifact off" : "put it on again", 1);
        script.Call([artifact, slot, pass] {
            // Both places are checked after each drag: the artifact must have appeared in one and
            // vanished from the other, so it is neither doubled nor lost.
            if (pass == 0) {
                EXPECT_TRUE(InBackpack(FirstHero(), *artifact)) << "taken off";
                EXPECT_EQ(EquippedAt(FirstHero(), *artifact), -1);
            } else {
                EXPECT_EQ(EquippedAt(FirstHero(), *artifact), *slot) << "put on";
                EXPECT_FALSE(InBackpack(FirstHero(), *artifact));
            }
        });
    }
    script.Parse(
        "tap 113 230     # the spells tab\n"
        "shot hero_spells.bmp\n",
        "spells", nullptr);
    script.Call([] { EXPECT_EQ(static_cast<const HeroScreen*>(TheGame.CurrentScreen())->shownPage, 2); });
    script.Parse("tap 305 230     # close\nexpect-screen adventure\n", "close", nullptr);
    const twtool::ShotResult r = Run(script);
    ASSERT_TRUE(r.ok) << r.error;
}

}  // namespace

namespace {

TEST_F(WalkTest, AnAdventureSpellIsCastFromTheSpellBook) {
    ShotScript script;
    e2e::StartNewGame(script);
    struct Before {
        i32 mana = 0;
        i32 movement = 0;
    };
    auto before = std::make_shared<Before>();
    // Taken before the book is opened. The spell must not be in force yet, otherwise finding it
    // there afterwards would prove nothing about the cast.
    script.Call([before] {
        before->mana = FirstHero()->spellPoints;
        before->movement = FirstHero()->movementPoints;
        EXPECT_FALSE(FirstHero()->HasDailySpell(e2e::kWalkSpell));
    });
    script.Parse("tap 127 232     # the spell book of the hero toolbar\nexpect-dialog SpellBookDialog\n", "book",
                 nullptr);
    // Presses the down button until the spell is selected, looking at the selection before each
    // press. It counts on the book listing spells by rising number: from 4 over 11 to 19 takes two
    // presses, and a selection above 19 means the spell was passed without being found. At most 20
    // passes are allowed.
    script.Loop(
        [](twtool::ShotInput& input, std::string* why) {
            const SpellBookDialog* book = static_cast<const SpellBookDialog*>(e2e::Top());
            if (book->GetSelectedSpell() == e2e::kWalkSpell) return ShotLoop::Done;
            if (book->GetSelectedSpell() > e2e::kWalkSpell) {
                *why = "the spell is not in the book";
                return ShotLoop::Failed;
            }
            input.Key(BTN_DOWN);
            return ShotLoop::Again;
        },
        "choose the spell", 20);
    script.Parse("shot spell_book.bmp\n", "book", nullptr);
    e2e::TapChild(script, SpellBookDialog::kCast, "cast");
    script.Call([before] {
        EXPECT_EQ(e2e::Top(), nullptr) << e2e::ClassOf(e2e::Top());
        // The same figure is taken from the spell points and from the movement points. With a cost
        // of 5, a hero with 20 and 100 would be left with 15 and 95.
        const i32 cost = kSpellInfo[e2e::kWalkSpell].mana;
        EXPECT_TRUE(FirstHero()->HasDailySpell(e2e::kWalkSpell));
        EXPECT_EQ(FirstHero()->spellPoints, before->mana - cost);
        EXPECT_EQ(FirstHero()->movementPoints, before->movement - cost);
    });
    const twtool::ShotResult r = Run(script);
    ASSERT_TRUE(r.ok) << r.error;
}

}  // namespace

namespace {

// The script's own drag and buttons: the map dragged in hand mode, and the survey view held.
TEST_F(WalkTest, AScriptDragsTheMapInHandModeAndHoldsTheSurveyView) {
    ShotScript script;
    e2e::StartNewGame(script);
    auto scroll = std::make_shared<Point>();
    auto hero = std::make_shared<Point>();
    // Asks for the screen by its index each time a step runs, so nothing is fetched while the
    // script is being built and the game has no screens yet.
    auto map = [] { return static_cast<AdventureScreen*>(TheGame.ScreenAt(Game::Adventure)); };
    script.Call([scroll, hero, map] {
        *scroll = map()->GetMapView().Scroll();
        *hero = Point(FirstHero()->x, FirstHero()->y);
    });
    // The button has to be down before the drag begins and come up only after it ends; without it
    // the same drag would not be made in hand mode.
    script.Parse(
        "key-down hand\n"
        "drag 200 130 140 100 200\n"
        "key-up hand\n",
        "drag", nullptr);
    script.Call([scroll, hero, map] {
        EXPECT_FALSE(map()->InHandMode());
        // The pen goes from (200, 130) to (140, 100), 60 to the left and 30 up. The picture moves
        // with it, so the scroll position grows by the same 60 and 30.
        EXPECT_EQ(map()->GetMapView().Scroll(), Point(scroll->x + 60, scroll->y + 30)) << "the map follows the pen";
        EXPECT_EQ(Point(FirstHero()->x, FirstHero()->y), *hero) << "a drag in hand mode sends nobody off";
        // The hero's place alone would not show a route that was planned but not yet walked, so
        // the path must be empty as well.
        EXPECT_EQ(FirstHero()->path.StepCount(), 0);
    });
    // The survey view lasts only while the button is held, so the picture and the check come
    // between key-down and key-up. The waits give the program time to act on the button before it
    // is looked at.
    script.Parse("key-down survey\nwait 100\nshot survey.bmp\n", "survey", nullptr);
    script.Call([map] { EXPECT_TRUE(map()->InSurveyMode()); });
    script.Parse("key-up survey\nwait 100\n", "survey", nullptr);
    script.Call([map] { EXPECT_FALSE(map()->InSurveyMode()); });
    const twtool::ShotResult r = Run(script);
    ASSERT_TRUE(r.ok) << r.error;
}

}  // namespace
