// Floods of random input: thousands of seeded taps, drags, half-finished strokes and button
// presses through the headless back end into the running game, from the main menu and its
// dialogs, on a castle's screen and on the battlefield. Nothing may crash, hang or trip the
// sanitizers, and afterwards every hero and object must still be where the lists say.
#include <gtest/gtest.h>

#include "engine/util/types.h"
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/platform/application.h"
#include "engine/platform/file_stream.h"
#include "engine/platform/program_paths.h"
#include "engine/util/fixed.h"
#include "support/world/small_world.h"
#include "support/engine/soak.h"
#include "support/engine/temp_folder.h"
#include "support/engine/ui_harness.h"
#include "support/world/world_check.h"
#include "world/castle.h"
#include "game/game.h"
#include "world/hero.h"
#include "world/map_header.h"
#include "world/world.h"

namespace {

String Wide(const std::string& text) {
    std::u16string wide(text.begin(), text.end());
    return String(wide.c_str());
}

struct Rng {
    u32 state;
    u32 Next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<u32>(n)); }
};

class InputFlood : public SmallWorld {
protected:
    // The first hero of the last other player who has one.
    Hero* EnemyHero(const Player* me) {
        Hero* theirs = nullptr;
        for (Player* p : world().Players())
            if (p != me && !p->Heroes().IsEmpty()) theirs = p->Heroes().First();
        return theirs;
    }
    static void SetUpTestSuite() { UiHarness::LoadGameContent(); }
    static void TearDownTestSuite() { UiHarness::FreeGameContent(); }

    void SetUp() override {
        SmallWorld::SetUp();
        ASSERT_TRUE(UiHarness::HasGamePictures());
        ASSERT_TRUE(db().LoadFrom(Wide(std::string(TW_GAME_DIR) + "/"))) << db().LoadError();
        // The program folder is a scratch copy: the menu lists its maps and saves go there.
        savedProgram_ = TheProgramFolder;
        savedSaves_ = TheSaveFolder;
        savedMaps_ = TheMapsFolder;
        TheProgramFolder = folder_.Folder();
        TheSaveFolder = String::ConcatText(TheProgramFolder, u"Save\\");
        TheMapsFolder = String::ConcatText(TheProgramFolder, u"Maps\\");
        ASSERT_TRUE(CopyMap("duel.twm"));
        ASSERT_TRUE(CopyMap("three_crowns.twm"));
    }
    void TearDown() override {
        // A battle the flood left running ends with the game (its host deleted at once).
        TheGame.EndCombat();
        TheGame.DeleteScreens();
        TheGame.ClearGameOver();
        TheGame.Update(Fixed());
        world().Clear();
        db().ClearHeroPool();
        db().Unload();
        TheGame.ClearGameOver();
        TheProgramFolder = savedProgram_;
        TheSaveFolder = savedSaves_;
        TheMapsFolder = savedMaps_;
        SmallWorld::TearDown();
    }

    bool CopyMap(const char* name) {
        std::string bytes;
        FILE* in = std::fopen((std::string(TW_GAME_DIR) + "/Maps/" + name).c_str(), "rb");
        if (!in) return false;
        char buffer[8192];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, n);
        std::fclose(in);
        std::error_code ignored;
        std::filesystem::create_directories(folder_.NativePath("Maps"), ignored);
        return folder_.Write(std::string("Maps/") + name, bytes);
    }

    // duel.twm as a game of a human (first slot) against the computer, the human's turn begun.
    void StartDuel() {
        FileStream* file = FileStream::OpenRead(Wide(std::string(TW_GAME_DIR) + "/Maps/duel.twm"));
        ASSERT_NE(file, nullptr);
        MapHeader header;
        u32 magic = 0;
        const bool read = file->Read(&magic, 4) == 4 && magic == MapHeader::kMagic && header.Read(*file);
        if (read) {
            header.newGame = 1;
            header.startingResourcesRow = 2;
            header.seed = 4242;
            for (u32 i = 0; i < header.players.Count(); ++i)
                header.players[i].kind = i == 0 ? PlayerKind::Human : PlayerKind::Computer;
            header.PutHumansFirst();
        }
        const int loaded = read ? world().Load(header, *file) : 0;
        delete file;
        ASSERT_EQ(loaded, 1) << world().LoadError();
        world().BeginGame();
        ASSERT_NE(world().LocalPlayer(), nullptr);
    }

    // One random action, in back-buffer pixels.
    static void RandomAction(UiHarness& ui, Rng& rng) {
        const int x = rng.Below(336) - 8, y = rng.Below(256) - 8;
        switch (rng.Below(12)) {
            case 0:
            case 1:
            case 2:
            case 3: ui.Tap(x, y); break;
            case 4: ui.Drag(x, y, rng.Below(320), rng.Below(240), 1 + rng.Below(8)); break;
            case 5: ui.PenDown(x, y); break;
            case 6: ui.PenMove(x, y); break;
            case 7: ui.PenUp(x, y); break;
            case 8: ui.KeyPress(static_cast<HardwareButton>(rng.Below(kHardwareButtonCount))); break;
            case 9: ui.KeyDown(static_cast<HardwareButton>(rng.Below(kHardwareButtonCount))); break;
            case 10: ui.KeyUp(static_cast<HardwareButton>(rng.Below(kHardwareButtonCount))); break;
            default: ui.Wait(static_cast<u32>(rng.Below(400))); break;
        }
    }

    // Runs start (which may run modal loops of its own) and frames on the game's own
    // application while one random action a pass goes in; after `actions` of them the window
    // is closed, which ends every loop. When the random input quits the game (its menus have
    // a quit), the game is brought up again and the flood goes on.
    void Flood(u32 seed, int actions, const std::function<void()>& start) {
        Rng rng{seed};
        int left = actions;
        for (int run = 0; left >= 0 && run < 400; ++run) {
            UiHarness ui(TheApplication, &TheGame);
            ASSERT_TRUE(ui.Ok());
            ui.OnEachPass([&] {
                if (left > 0) {
                    // A few actions a pass: the stylus and buttons come faster than frames.
                    for (int i = 0; i < 4 && left > 0; ++i, --left) RandomAction(ui, rng);
                } else if (left == 0) {
                    --left;
                    ui.CloseWindow();
                }
            });
            start();
            const int kMaxPasses = actions * 5 + 1000;
            int passes = 0;
            // A modal loop that was running when the close box came took the quit; the game's
            // loop then stops on the application's quitting flag.
            while (!ui.App().IsQuitting() && ui.Frame() && ++passes < kMaxPasses) {}
            ui.OnEachPass(nullptr);
            ASSERT_LT(passes, kMaxPasses) << "the game did not take the close box";
            ASSERT_EQ(tw::CheckWorld(world()), "") << "after " << actions - left << " actions";
        }
        EXPECT_LT(left, 0) << "the flood was not used up";
    }

    int Actions() const { return tw::SoakMode() ? 30000 : 3000; }

    // The flood on the main menu and the dialogs it opens, then the game put away.
    void FloodTheMenu(u32 seed) {
        Flood(seed, Actions(), [] {
            TheGame.SwitchScreen(Game::MainMenu);
            RunMainMenu(TheGame.ScreenAt(Game::MainMenu));
        });
        EXPECT_EQ(tw::CheckWorld(world()), "");
        TheGame.DeleteScreens();
        world().Clear();
        db().ClearHeroPool();
    }

    TempFolder folder_;
    String savedProgram_, savedSaves_, savedMaps_;
};

// A test for each seed: the title draws its moving background at every pass.
class InputFloodOnTheMenu : public InputFlood, public ::testing::WithParamInterface<u32> {};

TEST_P(InputFloodOnTheMenu, MainMenuAndItsDialogs) { FloodTheMenu(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Seeds, InputFloodOnTheMenu, ::testing::Values(11u, 12u));

TEST_F(InputFlood, CastleScreen) {
    ASSERT_NO_FATAL_FAILURE(StartDuel());
    Player* me = world().LocalPlayer();
    ASSERT_GT(me->Castles().Count(), 0u);
    me->SetCurrentCastle(me->Castles().First());
    me->GetResources()[0] = 50000;
    Flood(21, Actions(), [me] {
        if (!me->Castles().IsEmpty()) me->SetCurrentCastle(me->Castles().First());
        TheGame.SwitchScreen(me->Castles().IsEmpty() ? Game::Adventure : Game::CastleView);
    });
    EXPECT_EQ(tw::CheckWorld(world()), "");
}

TEST_F(InputFlood, Battlefield) {
    ASSERT_NO_FATAL_FAILURE(StartDuel());
    Player* me = world().LocalPlayer();
    Hero* mine = me->Heroes().First();
    Hero* theirs = EnemyHero(me);
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    bool attacked = false;
    Flood(31, Actions(), [&] {
        // The battle once; after a quit the flood goes on on the map.
        if (!attacked)
            mine->AttackHero(theirs);
        else
            TheGame.SwitchScreen(Game::Adventure);
        attacked = true;
    });
    EXPECT_EQ(tw::CheckWorld(world()), "");
}

TEST_F(InputFlood, ABattleLeftUnfinishedWhenTheProgramClosesLeaksNothing) {
    ASSERT_NO_FATAL_FAILURE(StartDuel());
    Player* me = world().LocalPlayer();
    Hero* mine = me->Heroes().First();
    Hero* theirs = EnemyHero(me);
    ASSERT_NE(theirs, nullptr);
    UiHarness ui(TheApplication, &TheGame);
    ASSERT_TRUE(ui.Ok());
    mine->AttackHero(theirs);
    ASSERT_NE(TheGame.CurrentBattleHost(), nullptr);
    ui.CloseWindow();
    while (!ui.App().IsQuitting() && ui.Frame()) {}
    // The leak checker at exit finds the sides if the host left them behind.
    EXPECT_NE(TheGame.CurrentBattleHost(), nullptr);
}

TEST_F(InputFlood, LongFloodsSoak) {
    for (u32 seed = 100; seed < 110; ++seed) {
        SCOPED_TRACE(seed);
        FloodTheMenu(seed);
    }
}

}  // namespace
