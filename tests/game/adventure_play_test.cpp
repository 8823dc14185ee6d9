// A game played as a new player plays it, on the headless back end with the whole program:
// the duel is started from the main menu, the hero walks to a treasure chest and opens it,
// the turn ends and the computer's turn passes, and the game is saved from the game menu and
// loaded again. With TW_SHOT_DIR set every step leaves a screenshot there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <sys/stat.h>

#include "advmap/adventure_screen.h"
#include "advmap/adventure_toolbars.h"
#include "engine/platform/application.h"
#include "engine/platform/file_stream.h"
#include "engine/platform/text_table.h"
#include "engine/ui/message_dialog.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/settings.h"
#include "engine/platform/sys/headless/headless.h"
#include "engine/ui/modal_window.h"
#include "engine/ui/ui_root.h"
#include "screens/game_menu.h"
#include "screens/new_game_dialogs.h"
#include "screens/reward_dialogs.h"
#include "screens/save_load_dialog.h"
#include "support/game/game_harness.h"
#include "support/engine/temp_folder.h"
#include "game/game.h"
#include "world/hero.h"
#include "world/map_header.h"
#include "world/map_item.h"
#include "world/player.h"
#include "world/vis_cnst.h"

namespace {

ModalWindow* Top() { return TheApplication.GetUiRoot().TopModal(); }
bool TopHas(i32 id) { return Top() != nullptr && Top()->result == -1 && Top()->FindChild(id) != nullptr; }

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Ok());
        savedFolder = TheSaveFolder;
        TheSaveFolder = String::ConcatText(saves.Folder(), u"Save\\");
        if (const char* dir = std::getenv("TW_SHOT_DIR")) shots = dir;
        game.OnEachPass([this] { Pass(); });
    }
    void TearDown() override {
        game.OnEachPass(nullptr);
        TheSaveFolder = savedFolder;
    }

    // Acts on the window on top once the front step's test has held for a few passes, so that
    // what it shows has been drawn.
    void When(std::function<bool()> test, std::function<void()> act) {
        plan.push_back({std::move(test), std::move(act), 0});
    }
    void Pass() {
        ++passes;
        if (plan.empty()) return;
        if (!plan.front().test()) {
            plan.front().held = 0;
            return;
        }
        if (++plan.front().held < 3) return;
        std::function<void()> act = std::move(plan.front().act);
        plan.pop_front();
        act();
    }
    void TapButton(i32 id) {
        const Rect r = Top()->FindChild(id)->GetScreenRect();
        game.Tap(r.x + r.width / 2, r.y + r.height / 2);
    }
    void Shot(const std::string& name) {
        if (!shots.empty()) game.SaveBmp(shots + "/" + name + ".bmp");
    }
    // Frames of the game's own loop until the test holds (false after the limit).
    bool RunUntil(const std::function<bool()>& done, int limit = 6000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            if (!TheApplication.RunFrame()) return false;
        }
        return done();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) TheApplication.RunFrame();
    }
    AdventureScreen* Screen() { return static_cast<AdventureScreen*>(TheGame.ScreenAt(Game::Adventure)); }
    // The nearest of the objects of the kind in the hero's player's sight that he has a route
    // to, and the route's cost.
    template <typename T, typename Objects>
    static T* Nearest(const Objects& objects, Hero* hero, i32* cost) {
        T* nearest = nullptr;
        *cost = 1 << 30;
        for (MapObject* object : objects) {
            T* o = ObjectAs<T>(object);
            if (o == nullptr || hero->Owner()->Fog().IsHidden(o->x, o->y)) continue;
            Path trial;
            if (!hero->PlanPath(trial, o->x, o->y)) continue;
            if (trial.TotalCost() < *cost) {
                *cost = trial.TotalCost();
                nearest = o;
            }
        }
        return nearest;
    }
    void TapCell(Point cell) {
        const Point p = Screen()->GetMapView().CellToScreen(cell) + Point(20, 10);
        game.Tap(p.x, p.y);
    }

    struct Step {
        std::function<bool()> test;
        std::function<void()> act;
        int held;
    };
    GameHarness game;
    TempFolder saves;
    String savedFolder;
    std::string shots;
    std::deque<Step> plan;
    int passes = 0;
};

TEST_F(PlayTest, ChestTurnAndSaveAndLoad) {
    // The main menu: a new game of the first map with the proposed set-up.
    When([] { return Top() != nullptr && Top()->result == -1 && Top()->width == 140; },
         [&] {
             Shot("01_main_menu");
             game.Tap(160, 99);
         });
    When([] { return TopHas(MapSelectDialog::kScrollBarId); }, [&] { game.Tap(140, 38); });
    When([] { return TopHas(MapSelectDialog::kScrollBarId); }, [&] { game.Tap(130, 201); });
    When([] { return TopHas(PlayerSetupDialog::kControllerIdBase); }, [&] { game.Tap(130, 201); });
    game.RunMenu();
    ASSERT_TRUE(plan.empty());
    ASSERT_EQ(TheGame.CurrentScreenIndex(), Game::Adventure);
    ASSERT_NE(Screen(), nullptr);

    World& world = TheGame.GetWorld();
    Player* me = world.LocalPlayer();
    ASSERT_NE(me, nullptr);
    ASSERT_EQ(world.CurrentPlayer(), me);
    Hero* hero = me->CurrentHero();
    ASSERT_NE(hero, nullptr);
    Frames(30);
    Shot("02_first_turn");

    // The nearest chest the hero can reach today.
    i32 best = 0;
    TreasureChestItem* chest = Nearest<TreasureChestItem>(world.MapItems(), hero, &best);
    ASSERT_NE(chest, nullptr) << "a chest in sight of the first hero";
    ASSERT_LE(best, hero->movementPoints) << "within today's walk";
    // The chests of the first map are guarded; the guards are sent away here, as this walk is
    // about the chest (the walk test wins a fight).
    chest->guards = Army();
    const Point chestCell(chest->x, chest->y);
    const i32 goldBefore = me->GetResources()[0];

    // Help mode on the chest tells what it is.
    Screen()->GetMapView().CenterOn(chestCell);
    Frames(2);
    {
        const Point p = Screen()->GetMapView().CellToScreen(chestCell) + Point(20, 10);
        const i32 savedHelp = TheSettings.helpButton;
        if (savedHelp < 0) TheSettings.helpButton = BTN_PROG1;
        Screen()->OnKeyDown(static_cast<HardwareButton>(TheSettings.helpButton));
        sys::headless::PenDown(p.x, p.y);
        Frames(3);
        Shot("03_help_on_chest");
        EXPECT_NE(Screen()->InfoPopup(), nullptr);
        sys::headless::PenUp(p.x, p.y);
        Frames(3);
        Screen()->OnKeyUp(static_cast<HardwareButton>(TheSettings.helpButton));
        TheSettings.helpButton = savedHelp;
    }

    // First tap: the route; second tap: the walk; the chest asks gold or experience.
    TapCell(chestCell);
    Frames(4);
    Shot("04_route_planned");
    ASSERT_NE(hero->path.LastStepConst(), nullptr);
    bool asked = false;
    When([] { return TopHas(TreasureChoiceDialog::kTakeGold); },
         [&] {
             asked = true;
             Shot("05_chest_opened");
             TapButton(TreasureChoiceDialog::kTakeGold);
         });
    TapCell(chestCell);
    bool animated = false;  // the walk is played step by step on the map, not jumped
    ASSERT_TRUE(RunUntil([&] {
        animated = animated || Screen()->GetMapView().Animation() != nullptr;
        return asked && !hero->IsWalking() && Top() == nullptr;
    }));
    EXPECT_TRUE(animated);
    Frames(10);
    Shot("06_after_chest");
    EXPECT_TRUE(asked);
    EXPECT_GT(me->GetResources()[0], goldBefore);
    for (MapItem* item : world.MapItems()) EXPECT_NE(item, static_cast<MapItem*>(chest)) << "the chest is gone";

    // The end of the turn: the question when the hero can still walk, the automatic save,
    // the computer's turn under the banner, and the next day.
    const i32 day = world.Day();
    bool question = false;
    When([] { return TopHas(DialogYes); },
         [&] {
             question = true;
             Shot("07_end_turn_question");
             TapButton(DialogYes);
         });
    game.Tap(308, 229);
    ASSERT_TRUE(RunUntil([&] { return world.CurrentPlayer() != me; }, 300));
    EXPECT_EQ(question, hero->movementPoints > 27) << hero->movementPoints;
    plan.clear();
    Frames(2);
    Shot("08_computer_turn");
    EXPECT_TRUE(Screen()->Banner()->visible);
    // Whatever the new day brings (a week's news) is acknowledged.
    game.OnEachPass([&] {
        if (TopHas(DialogOk)) TapButton(DialogOk);
    });
    ASSERT_TRUE(RunUntil([&] { return world.CurrentPlayer() == me && Top() == nullptr; }));
    game.OnEachPass([this] { Pass(); });
    Frames(20);
    Shot("09_next_day");
    EXPECT_EQ(world.Day(), day + 1);
    struct stat st;
    EXPECT_EQ(stat(saves.NativePath("Save/save08.tws").c_str(), &st), 0) << "the automatic save";

    // The game menu: end game answered No keeps the game; then the save into the first slot.
    When([] { return TopHas(GameMenuDialog::kSave); },
         [&] {
             Shot("10_game_menu");
             TapButton(GameMenuDialog::kEndGame);
         });
    When([] { return TopHas(DialogNo); }, [&] { TapButton(DialogNo); });
    When([] { return TopHas(GameMenuDialog::kSave); }, [&] { TapButton(GameMenuDialog::kSave); });
    When([] { return TopHas(SaveLoadDialog::kListId); },
         [&] {
             const Rect r = Top()->FindChild(SaveLoadDialog::kListId)->GetScreenRect();
             game.Tap(r.x + 30, r.y + 7);
         });
    When([] { return TopHas(SaveLoadDialog::kListId) && Top()->FindChild(DialogOk)->IsEnabled(); },
         [&] {
             Shot("11_save_dialog");
             TapButton(DialogOk);
         });
    game.Tap(311, 7);
    ASSERT_TRUE(RunUntil([&] { return plan.empty() && Top() == nullptr; }, 600));
    EXPECT_FALSE(TheGame.IsGameOver());
    ASSERT_EQ(stat(saves.NativePath("Save/save01.tws").c_str(), &st), 0);

    const Point savedCell = hero->Cell();
    const i32 savedGold = me->GetResources()[0];
    const i32 savedDay = world.Day();

    // Loading the slot, as the main menu does: the same day, hero and treasury come back.
    MapHeader chosen;
    {
        SaveLoadDialog load(&TheApplication.GetUiRoot(), SaveLoadDialog::kLoad);
        When([] { return TopHas(SaveLoadDialog::kListId); },
             [&] {
                 const Rect r = Top()->FindChild(SaveLoadDialog::kListId)->GetScreenRect();
                 game.Tap(r.x + 30, r.y + 7);
             });
        When([] { return TopHas(SaveLoadDialog::kListId) && Top()->FindChild(DialogOk)->IsEnabled(); },
             [&] {
                 Shot("12_load_dialog");
                 TapButton(DialogOk);
             });
        ASSERT_EQ(load.RunModal(), DialogOk);
        ASSERT_NE(load.GetSelectedHeader(), nullptr);
        chosen = *load.GetSelectedHeader();
    }
    ASSERT_EQ(TheGame.StartGame(chosen), 1);
    EXPECT_EQ(Screen()->ScreenTexts().Count(), 1u) << "only the loaded day's line";
    Frames(20);
    Shot("13_loaded");
    Player* again = world.LocalPlayer();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(world.Day(), savedDay);
    EXPECT_EQ(again->GetResources()[0], savedGold);
    ASSERT_NE(again->CurrentHero(), nullptr);
    EXPECT_EQ(again->CurrentHero()->Cell(), savedCell);
}

// A site's message at the end of a shown walk comes up while its step is being taken: the walk
// stands still under the dialog and ends once it is answered.
TEST_F(PlayTest, AWalkStandsStillUnderTheDialogItsStepOpened) {
    When([] { return Top() != nullptr && Top()->result == -1 && Top()->width == 140; }, [&] { game.Tap(160, 99); });
    When([] { return TopHas(MapSelectDialog::kScrollBarId); }, [&] { game.Tap(140, 38); });
    When([] { return TopHas(MapSelectDialog::kScrollBarId); }, [&] { game.Tap(130, 201); });
    When([] { return TopHas(PlayerSetupDialog::kControllerIdBase); }, [&] { game.Tap(130, 201); });
    game.RunMenu();
    ASSERT_TRUE(plan.empty());
    ASSERT_NE(Screen(), nullptr);
    World& world = TheGame.GetWorld();
    Player* me = world.LocalPlayer();
    ASSERT_NE(me, nullptr);
    Hero* hero = me->CurrentHero();
    ASSERT_NE(hero, nullptr);
    Frames(30);

    // The nearest site, the map shown and the hero given the day's walk to reach it: the walk
    // is what is tested, not how far the first map puts its sites.
    me->Fog().Reveal(hero->x, hero->y, static_cast<int>(world.Width() + world.Height()));
    me->UpdateKnownObjects();
    me->ClearObjectChanges();
    i32 best = 0;
    VisCnst* site = Nearest<VisCnst>(world.VisCnsts(), hero, &best);
    ASSERT_NE(site, nullptr) << "a site the first hero can reach";
    hero->movementPoints = best;
    const Point siteCell(site->x, site->y);
    Screen()->GetMapView().CenterOn(siteCell);
    Frames(2);
    TapCell(siteCell);
    Frames(4);
    ASSERT_NE(hero->path.LastStepConst(), nullptr);
    bool dialog = false, walkingUnderIt = false;
    Point cellUnderIt;
    When([] { return Top() != nullptr && Top()->result == -1; },
         [&] {
             dialog = true;
             walkingUnderIt = hero->IsWalking();
             cellUnderIt = hero->Cell();
             Top()->result = DialogOk;
         });
    TapCell(siteCell);
    ASSERT_TRUE(RunUntil([&] { return dialog && !hero->IsWalking() && Top() == nullptr; }))
        << "a dialog came: " << dialog << "; the walk ended at " << hero->x << ", " << hero->y;
    EXPECT_TRUE(walkingUnderIt) << "still taking the step that opened the dialog";
    EXPECT_EQ(cellUnderIt, siteCell);
    EXPECT_EQ(hero->Cell(), siteCell);
    EXPECT_EQ(hero->GetWalkState(), WalkState::Stopped);
}

// A map that cannot be played says what the loader found wrong (a good map refused because the
// game data are damaged would otherwise look like a damaged map).
TEST_F(PlayTest, AMapThatCannotBeLoadedSaysWhy) {
    std::FILE* in = std::fopen((std::string(TW_GAME_DIR) + "/Maps/duel.twm").c_str(), "rb");
    ASSERT_NE(in, nullptr);
    std::string bytes(20000, '\0');
    bytes.resize(std::fread(&bytes[0], 1, bytes.size(), in));
    std::fclose(in);
    ASSERT_TRUE(saves.Write("cut.twm", bytes.substr(0, bytes.size() * 2 / 3)));  // the body cut short
    MapHeader header;
    header.path = saves.Path("cut.twm");
    {
        FileStream* file = FileStream::OpenRead(header.path);
        ASSERT_NE(file, nullptr);
        u32 magic = 0;
        ASSERT_EQ(file->Read(&magic, 4), 4u);
        ASSERT_EQ(header.Read(*file), 1);
        delete file;
    }
    String shown;
    When([] { return Top() != nullptr && Top()->result == -1; },
         [&] {
             shown = static_cast<MessageDialog*>(Top())->text;
             TapButton(DialogOk);
         });
    EXPECT_EQ(TheGame.StartGame(header), 0);
    const std::string reason = TheGame.GetWorld().LoadError();
    ASSERT_FALSE(reason.empty());
    String expected = TheTextTable.Get(1900);
    expected.Append(u"\n");
    expected.Append(std::u16string(reason.begin(), reason.end()).c_str());
    EXPECT_EQ(shown, expected);
}

}  // namespace
