// The main menu over the title screen: its window and entries, and the ways out of it (a new
// game with its set-up, going back, a game that cannot start, quitting).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/platform/application.h"
#include "engine/platform/program_paths.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/modal_window.h"
#include "engine/ui/text_button.h"
#include "engine/ui/ui_root.h"
#include "screens/main_menu_screen.h"
#include "screens/new_game_dialogs.h"
#include "screens/save_load_dialog.h"
#include "engine/platform/sys/files.h"
#include "engine/platform/sys/headless/headless.h"
#include "support/game/game_harness.h"
#include "support/engine/temp_folder.h"
#include "support/engine/ui_harness.h"
#include "game/game.h"
#include "world/player.h"

namespace {

// --- the menu window on its own ------------------------------------------------------------------

class MenuDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { contentLoaded = UiHarness::LoadGameContent(); }
    static void TearDownTestSuite() { UiHarness::FreeGameContent(); }
    void SetUp() override {
        ASSERT_TRUE(contentLoaded);
        ASSERT_TRUE(ui.Ok());
    }
    static bool contentLoaded;
    UiHarness ui;
};
bool MenuDialogTest::contentLoaded = false;

TEST_F(MenuDialogTest, FiveStackedEntriesBelowTheCentre) {
    MainMenuDialog menu(&ui.Root());
    ui.Script({
        [&] {
            EXPECT_EQ(Rect(menu.x, menu.y, menu.width, menu.height), Rect(90, 75, 140, 140));
            struct Entry {
                i32 id;
                u32 text;
                bool enabled;
            } entries[] = {{100, 172, true}, {101, 173, true}, {102, 175, false}, {103, 176, false}, {104, 179, true}};
            ASSERT_EQ(menu.children.Count(), 5u);
            for (int row = 0; row < 5; ++row) {
                SCOPED_TRACE(row);
                const TextButton* b = static_cast<const TextButton*>(menu.FindChild(entries[row].id));
                ASSERT_NE(b, nullptr);
                EXPECT_EQ(Rect(b->x, b->y, b->width, b->height), Rect(10, 14 + 23 * row, 120, 20));
                EXPECT_EQ(b->text, entries[row].text);
                EXPECT_EQ(b->enabled != 0, entries[row].enabled);
            }
            ui.Tap(160, 145);  // the two disabled entries
            ui.Tap(160, 168);
        },
        [] {},
        [&] {
            EXPECT_EQ(menu.result, -1) << "disabled entries leave the menu open";
            ui.Tap(160, 122);  // load, twice in quick succession
            ui.Tap(160, 122);
        },
    });
    EXPECT_EQ(menu.RunModal(), MainMenuDialog::kLoad) << "a double tap ends it on the first tap";
}

// The menu window hides what lies under it, so the title draws no background there: over any
// picture, every pixel of its opaque rectangle comes out the same.
TEST_F(MenuDialogTest, ItsOpaqueRectangleIsTheSameOverAnyPicture) {
    MainMenuDialog menu(&ui.Root());
    ui.Script({[&] {
        menu.EndModal(MainMenuDialog::kQuit);
        EXPECT_EQ(menu.OpaqueRect(), Rect(90, 75, 140, 140));
        Image16& back = ui.Back();
        std::vector<u16> over[2];
        for (int k = 0; k < 2; ++k) {
            for (u32 y = 0; y < back.Height(); ++y)
                for (u32 x = 0; x < back.Width(); ++x) back.At(x, y) = static_cast<u16>(k == 0 ? x * 7 + y : ~(x ^ y));
            Rect present;
            menu.DrawTree(present);
            over[k].assign(back.Pixels(), back.Pixels() + back.Width() * back.Height());
        }
        const Rect r = menu.OpaqueRect();
        for (i32 y = r.y; y < r.y + r.height; ++y)
            for (i32 x = r.x; x < r.x + r.width; ++x) {
                const size_t at = static_cast<size_t>(y) * back.Width() + static_cast<size_t>(x);
                ASSERT_EQ(over[0][at], over[1][at]) << x << ", " << y;
            }
        menu.visible = 0;
        EXPECT_TRUE(menu.OpaqueRect().IsEmpty()) << "a hidden window covers nothing";
        menu.visible = 1;
    }});
    menu.RunModal();
}

// --- the menu with the game ----------------------------------------------------------------------

constexpr Point kNewGame(160, 99);
constexpr Point kQuit(160, 191);
constexpr Point kDialogOk(130, 201);
constexpr Point kDialogCancel(190, 201);
Point MapRow(int row) { return Point(140, 30 + 16 * row + 8); }

enum class Shown { Nothing, Menu, MapSelect, PlayerSetup, Other };

Shown TopWindow() {
    const ModalWindow* top = TheApplication.GetUiRoot().TopModal();
    if (top == nullptr || top->result != -1) return Shown::Nothing;  // none, or ending this pass
    if (top->width == 140 && top->height == 140) return Shown::Menu;
    if (top->FindChild(MapSelectDialog::kScrollBarId) != nullptr) return Shown::MapSelect;
    if (top->FindChild(PlayerSetupDialog::kControllerIdBase) != nullptr) return Shown::PlayerSetup;
    return Shown::Other;
}

// Acts when the expected window is on top; records every window met on the way.
class MenuPlan {
public:
    explicit MenuPlan(GameHarness& game) : game_(game) {
        game.OnEachPass([this] { Pass(); });
    }
    ~MenuPlan() { game_.OnEachPass(nullptr); }

    MenuPlan& When(Shown window, std::function<void()> act) {
        steps_.push_back({window, std::move(act)});
        return *this;
    }
    MenuPlan& Tap(Shown window, Point p) {
        return When(window, [this, p] { game_.Tap(p.x, p.y); });
    }
    bool Done() const { return steps_.empty(); }
    const std::vector<Shown>& Seen() const { return seen_; }

private:
    void Pass() {
        const Shown now = TopWindow();
        if (now != Shown::Nothing &&
            (seen_.empty() || seen_.back() != now || lastTop_ != TheApplication.GetUiRoot().TopModal()))
            seen_.push_back(now);
        lastTop_ = TheApplication.GetUiRoot().TopModal();
        if (steps_.empty() || steps_.front().window != now) return;
        std::function<void()> act = std::move(steps_.front().act);
        steps_.pop_front();
        act();
    }

    struct Step {
        Shown window;
        std::function<void()> act;
    };
    GameHarness& game_;
    std::deque<Step> steps_;
    std::vector<Shown> seen_;
    const ModalWindow* lastTop_ = nullptr;
};

class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.Ok()) << "the built game folder holds the game's files"; }

    static std::vector<Player*> Players() {
        std::vector<Player*> list;
        for (Player* p : TheGame.GetWorld().Players()) list.push_back(p);
        return list;
    }

    // Saved games go to the folder's "Save" folder until the test ends.
    void UseSaveFolder(const TempFolder& folder) {
        keptSaveFolder_ = TheSaveFolder;
        TheSaveFolder = String::ConcatText(folder.Folder(), u"Save\\");
        ASSERT_TRUE(sys::CreateFolder(TheSaveFolder.Chars()));
    }
    void TearDown() override {
        if (!keptSaveFolder_.IsEmpty()) TheSaveFolder = keptSaveFolder_;
    }
    // A new game of Three Crowns through the menu, the second player's seat taken when asked.
    void StartThreeCrowns(bool secondSeat) {
        MenuPlan start(game);
        start.Tap(Shown::Menu, kNewGame).Tap(Shown::MapSelect, MapRow(3)).Tap(Shown::MapSelect, kDialogOk);
        if (secondSeat) start.Tap(Shown::PlayerSetup, Point(106 + 37 + 17, 141 + 17));
        start.Tap(Shown::PlayerSetup, kDialogOk);
        game.RunMenu();
        ASSERT_TRUE(start.Done());
    }
    // Taps the child of the top window: its middle, or the row of a list.
    void TapChild(i32 id, int row) {
        const View* v = TheApplication.GetUiRoot().TopModal()->FindChild(id);
        ASSERT_NE(v, nullptr);
        const Rect r = v->GetScreenRect();
        game.Tap(r.x + r.width / 2, row < 0 ? r.y + r.height / 2 : r.y + 15 * row + 7);
    }

    GameHarness game;

private:
    String keptSaveFolder_;
};

TEST_F(MainMenuTest, NewGamePutsTheChosenHumanFirstWithTheHumanStartingResources) {
    MenuPlan plan(game);
    plan.Tap(Shown::Menu, kNewGame)
        .When(Shown::MapSelect,
              [&] {
                  // The shipped maps in the order of the folder listing.
                  const MapSelectDialog* d = static_cast<const MapSelectDialog*>(TheApplication.GetUiRoot().TopModal());
                  ASSERT_EQ(d->Headers().Count(), 4u);
                  EXPECT_TRUE(d->Headers()[3].name == u"Three Crowns");
                  game.Tap(MapRow(3).x, MapRow(3).y);
              })
        .Tap(Shown::MapSelect, kDialogOk)
        .Tap(Shown::PlayerSetup, Point(106 + 37 * 2 + 17, 141 + 17))  // the third player's controller
        .Tap(Shown::PlayerSetup, kDialogOk);
    game.RunMenu();
    EXPECT_TRUE(plan.Done());
    EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::Adventure);

    const std::vector<Player*> players = Players();
    ASSERT_EQ(players.size(), 3u);
    const int order[] = {2, 0, 1};
    const int human[] = {5000, 10, 10, 5, 5, 5, 5};
    const int computer[] = {10000, 20, 20, 10, 10, 10, 10};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(players[static_cast<size_t>(i)]->ColourId(), order[i]);
        EXPECT_EQ(players[static_cast<size_t>(i)]->GetKind(), i == 0 ? PlayerKind::Human : PlayerKind::Computer);
        for (int r = 0; r < 7; ++r)
            EXPECT_EQ(players[static_cast<size_t>(i)]->GetResources()[r], i == 0 ? human[r] : computer[r]) << r;
    }
    EXPECT_EQ(TheGame.GetWorld().CurrentPlayer(), players[0]) << "the human takes the first turn";
}

TEST_F(MainMenuTest, EveryCancelLeadsBackToTheMenu) {
    MenuPlan plan(game);
    plan.Tap(Shown::Menu, kNewGame)
        .Tap(Shown::MapSelect, kDialogCancel)
        .Tap(Shown::Menu, kNewGame)
        .Tap(Shown::MapSelect, MapRow(0))
        .Tap(Shown::MapSelect, kDialogOk)
        .Tap(Shown::PlayerSetup, kDialogCancel)
        .Tap(Shown::Menu, kNewGame)
        .Tap(Shown::MapSelect, MapRow(0))
        .Tap(Shown::MapSelect, kDialogOk)
        .Tap(Shown::PlayerSetup, kDialogOk);
    game.RunMenu();
    EXPECT_TRUE(plan.Done());
    const std::vector<Shown> expected = {Shown::Menu,        Shown::MapSelect, Shown::Menu,      Shown::MapSelect,
                                         Shown::PlayerSetup, Shown::Menu,      Shown::MapSelect, Shown::PlayerSetup};
    EXPECT_EQ(plan.Seen(), expected);
    EXPECT_EQ(Players().size(), 2u) << "the duel was started";
}

// A map taken away before the game starts, or whose body is damaged: the player is told over
// the main menu, nothing has switched, and the menu comes back.
TEST_F(MainMenuTest, AMapThatCannotStartIsReportedAndTheMenuReturns) {
    TempFolder maps;
    std::ifstream in(std::string(TW_GAME_DIR) + "/Maps/duel.twm", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const String saved = TheMapsFolder;
    TheMapsFolder = maps.Folder();
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "the body cut short" : "the file gone");
        ASSERT_TRUE(maps.Write("duel.twm", bytes.str()));
        String told;
        MenuPlan plan(game);
        plan.Tap(Shown::Menu, kNewGame)
            .Tap(Shown::MapSelect, MapRow(0))
            .Tap(Shown::MapSelect, kDialogOk)
            .When(Shown::PlayerSetup,
                  [&] {
                      // Spoilt before the game starts.
                      if (cut)
                          ASSERT_TRUE(maps.Write("duel.twm", bytes.str().substr(0, bytes.str().size() * 2 / 3)));
                      else
                          std::remove(maps.NativePath("duel.twm").c_str());
                      game.Tap(kDialogOk.x, kDialogOk.y);
                  })
            .When(Shown::Other,
                  [&] {
                      EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::MainMenu) << "nothing switched";
                      EXPECT_EQ(TheApplication.GetUiRoot().ModalCount(), 1u) << "over the title screen";
                      told = static_cast<const MessageDialog*>(TheApplication.GetUiRoot().TopModal())->text;
                      const View* ok = TheApplication.GetUiRoot().TopModal()->FindChild(DialogOk);
                      ASSERT_NE(ok, nullptr);
                      const Rect r = ok->GetScreenRect();
                      game.Tap(r.x + r.width / 2, r.y + r.height / 2);
                  })
            .When(Shown::Menu,
                  [&] {
                      EXPECT_FALSE(TheGame.IsGameOver());
                      ASSERT_TRUE(maps.Write("duel.twm", bytes.str()));
                      game.Tap(kNewGame.x, kNewGame.y);
                  })
            .Tap(Shown::MapSelect, MapRow(0))
            .Tap(Shown::MapSelect, kDialogOk)
            .Tap(Shown::PlayerSetup, kDialogOk);
        game.RunMenu();
        EXPECT_TRUE(plan.Done());
        EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::Adventure);
        EXPECT_EQ(told.Left(GameText(1900).Length()), GameText(1900)) << "the game's message for a file it cannot play";
        game.EndGame();
    }
    TheMapsFolder = saved;
}

TEST_F(MainMenuTest, TheTitleKeepsMovingBehindTheMenu) {
    std::vector<u16> first, later;
    int framesWithMenu = 0;
    MenuPlan plan(game);
    auto grab = [&](std::vector<u16>& into) {
        Image16& back = game.Back();
        into.assign(back.Pixels(), back.Pixels() + back.Width() * 60);  // above the menu window
    };
    plan.When(Shown::Menu, [&] {})
        .When(Shown::Menu, [&] { grab(first); })
        .When(Shown::Menu,
              [&] {
                  framesWithMenu = 1;
                  GameScreen* title = TheGame.CurrentScreen();
                  ASSERT_NE(title, nullptr);
                  EXPECT_TRUE(title->Update(Fixed()));
                  EXPECT_TRUE(title->dirty) << "redrawn every frame";
              })
        .When(Shown::Menu, [&] { grab(later); })
        .Tap(Shown::Menu, kNewGame)
        .Tap(Shown::MapSelect, MapRow(0))
        .Tap(Shown::MapSelect, kDialogOk)
        .Tap(Shown::PlayerSetup, kDialogOk);
    game.RunMenu();
    ASSERT_EQ(framesWithMenu, 1);
    ASSERT_EQ(first.size(), later.size());
    EXPECT_NE(first, later) << "the lights moved between the frames";
}

// The menu window keeps its picture between frames and draws only its shadow and overhang
// on the moving background, the background is not drawn under the logo and the version line
// is written from kept pixels: through presses,
// highlights, enabling, a move of the window, a message over it and a dialog in its place,
// every frame is the one a draw of everything afresh gives.
TEST_F(MainMenuTest, TheKeptMenuWindowShowsWhatADrawAfreshShows) {
    namespace headless = sys::headless;
    const Point off(20, 120);  // beside the window
    auto menu = [] { return dynamic_cast<MainMenuDialog*>(TheApplication.GetUiRoot().TopModal()); };
    auto button = [&](i32 id) { return static_cast<TextButton*>(menu()->FindChild(id)); };
    // A button's look changed behind the window's back, without marking anything dirty.
    auto setState = [&](i32 id, u32 bits, bool on) {
        TextButton* b = button(id);
        b->state = on ? (b->state | bits) : (b->state & ~bits);
    };
    // Each step waits for its window on top, acts, then lets `frames` passes go by.
    struct Step {
        Shown window;
        int frames;
        std::function<void()> act;
    };
    const std::vector<Step> steps = {
        {Shown::Menu, 90, [] {}},  // the lights wander over the shadow and ornaments
        {Shown::Menu, 3, [&] { headless::PenDown(kNewGame.x, kNewGame.y); }},
        {Shown::Menu, 3, [&] { headless::PenMove(off.x, off.y); }},  // dragged off: raised again
        {Shown::Menu, 3, [&] { headless::PenMove(kNewGame.x, kNewGame.y + 3); }},
        {Shown::Menu, 3, [&] { headless::PenUp(off.x, off.y); }},  // let go off it: nothing chosen
        {Shown::Menu, 3, [&] { setState(MainMenuDialog::kLoad, DRAW_HIGHLIGHTED, true); }},
        {Shown::Menu, 3, [&] { setState(MainMenuDialog::kLoad, DRAW_HIGHLIGHTED, false); }},
        {Shown::Menu, 3, [&] { setState(MainMenuDialog::kQuit, DRAW_PRESSED, true); }},
        {Shown::Menu, 3, [&] { setState(MainMenuDialog::kQuit, DRAW_PRESSED, false); }},
        {Shown::Menu, 3, [&] { button(MainMenuDialog::kTutorial)->enabled = 1; }},
        {Shown::Menu, 3, [&] { button(MainMenuDialog::kTutorial)->enabled = 0; }},
        {Shown::Menu, 3, [&] { button(MainMenuDialog::kCredits)->text = 173; }},
        {Shown::Menu, 3, [&] { button(MainMenuDialog::kCredits)->text = 176; }},
        {Shown::Menu, 3, [&] { button(MainMenuDialog::kLoad)->visible = 0; }},
        {Shown::Menu, 3, [&] { button(MainMenuDialog::kLoad)->visible = 1; }},
        {Shown::Menu, 3, [&] { menu()->x -= 7; }},
        {Shown::Menu, 3, [&] { menu()->x += 7; }},
        {Shown::Menu, 0,
         [&] {
             MessageDialog message(&TheApplication.GetUiRoot(), String(u"Title"), String(u"Over the menu"), -1);
             message.RunModal();
         }},
        {Shown::Other, 3, [&] { TapChild(DialogOk, -1); }},
        {Shown::Menu, 3, [&] { game.Tap(160, 122); }},  // the load dialog in the menu's place
        {Shown::Other, 3, [&] { TapChild(DialogCancel, -1); }},
        {Shown::Menu, 3, [&] { game.Tap(kNewGame.x, kNewGame.y); }},
        {Shown::MapSelect, 0, [&] { game.Tap(MapRow(0).x, MapRow(0).y); }},
        {Shown::MapSelect, 0, [&] { game.Tap(kDialogOk.x, kDialogOk.y); }},
        {Shown::PlayerSetup, 0, [&] { game.Tap(kDialogOk.x, kDialogOk.y); }},
    };
    std::vector<std::vector<u16>> frames[2];
    for (int kept = 0; kept < 2; ++kept) {
        SCOPED_TRACE(kept != 0 ? "kept" : "afresh");
        MainMenuDialog::keepPicture = MainMenuScreen::coverUnderLogo = MainMenuScreen::keepVersionLine = kept != 0;
        std::srand(11);  // the same relief
        size_t next = 0;
        int wait = 0;
        bool started = false;
        game.OnEachPass([&] {
            // From the menu's first frame on: up to the pass that shows it, the picture is what
            // the last run left.
            if (!started) {
                started = TopWindow() == Shown::Menu;
                return;
            }
            const Image16& back = game.Back();
            frames[kept].emplace_back(back.Pixels(), back.Pixels() + back.Width() * back.Height());
            if (next >= steps.size() || wait-- > 0 || TopWindow() != steps[next].window) return;
            wait = steps[next].frames;
            steps[next++].act();
        });
        game.RunMenu();
        game.OnEachPass(nullptr);
        MainMenuDialog::keepPicture = MainMenuScreen::coverUnderLogo = MainMenuScreen::keepVersionLine = true;
        ASSERT_EQ(next, steps.size());
        ASSERT_EQ(TheGame.CurrentScreenIndex(), Game::Adventure);
        game.EndGame();
    }
    ASSERT_EQ(frames[0].size(), frames[1].size());
    ASSERT_GT(frames[0].size(), 150u);
    for (size_t f = 0; f < frames[0].size(); ++f) {
        if (frames[0][f] == frames[1][f]) continue;
        size_t at = 0;
        while (frames[0][f][at] == frames[1][f][at]) ++at;
        FAIL() << "frame " << f << " differs first at " << at % 320 << ", " << at / 320;
    }
}

TEST_F(MainMenuTest, LoadingASlotGoesOnWithTheSavedGame) {
    TempFolder folder;
    UseSaveFolder(folder);
    // A game of three players, the human's gold changed, saved into the third slot.
    StartThreeCrowns(true);
    ASSERT_EQ(Players().size(), 3u);
    Players()[0]->GetResources()[0] = 1234;
    String slotPath;
    MakeSavePath(slotPath, 2);
    ASSERT_TRUE(TheGame.GetWorld().SaveFile(slotPath));
    game.EndGame();

    MenuPlan load(game);
    load.Tap(Shown::Menu, Point(160, 122))
        .When(Shown::Other, [&] { TapChild(DialogCancel, -1); })  // back to the menu first
        .Tap(Shown::Menu, Point(160, 122))
        .When(Shown::Other, [&] { TapChild(SaveLoadDialog::kListId, 2); })
        .When(Shown::Other, [&] { TapChild(DialogOk, -1); });
    game.RunMenu();
    EXPECT_TRUE(load.Done());
    EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::Adventure);
    const std::vector<Player*> players = Players();
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(players[0]->ColourId(), 1);
    EXPECT_EQ(players[0]->GetResources()[0], 1234) << "a saved game keeps its amounts";
    EXPECT_EQ(players[1]->GetResources()[0], 10000);
}

// A saved game whose body is damaged is refused over the load dialog, which stays open with
// the title behind it: the player may choose another slot at once.
TEST_F(MainMenuTest, ADamagedSavedGameIsRefusedOverTheLoadDialogWhichStaysOpen) {
    TempFolder folder;
    UseSaveFolder(folder);
    StartThreeCrowns(false);
    String good;
    MakeSavePath(good, 0);
    ASSERT_TRUE(TheGame.GetWorld().SaveFile(good));
    game.EndGame();
    // The third slot: the same game with its body cut short; its header still lists it.
    {
        std::ifstream in(folder.NativePath("Save/save01.tws"), std::ios::binary);
        std::stringstream whole;
        whole << in.rdbuf();
        ASSERT_TRUE(folder.Write("Save/save03.tws", whole.str().substr(0, whole.str().size() * 2 / 3)));
    }

    const ModalWindow* loadDialog = nullptr;
    String told;
    MenuPlan load(game);
    load.Tap(Shown::Menu, Point(160, 122))
        .When(Shown::Other,
              [&] {
                  loadDialog = TheApplication.GetUiRoot().TopModal();
                  ASSERT_NE(loadDialog->FindChild(SaveLoadDialog::kListId), nullptr);
                  TapChild(SaveLoadDialog::kListId, 2);
              })
        .When(Shown::Other, [&] { TapChild(DialogOk, -1); })
        .When(Shown::Other,
              [&] {
                  // The message, over the load dialog and the title screen.
                  const UiRoot& root = TheApplication.GetUiRoot();
                  ASSERT_NE(root.TopModal(), loadDialog);
                  EXPECT_EQ(root.ModalCount(), 2u);
                  EXPECT_EQ(loadDialog->result, -1);
                  EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::MainMenu) << "no adventure map behind it";
                  told = static_cast<const MessageDialog*>(root.TopModal())->text;
                  TapChild(DialogOk, -1);
              })
        .When(Shown::Other,
              [&] {
                  EXPECT_EQ(TheApplication.GetUiRoot().TopModal(), loadDialog) << "back in the load dialog";
                  TapChild(SaveLoadDialog::kListId, 0);
              })
        .When(Shown::Other, [&] { TapChild(DialogOk, -1); });
    game.RunMenu();
    EXPECT_TRUE(load.Done());
    String expected = GameText(1900);
    expected.Append(u"\n");
    EXPECT_EQ(told.Left(expected.Length()), expected) << "the game's message for a file it cannot play, and why";
    EXPECT_GT(told.Length(), expected.Length());
    EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::Adventure) << "the good slot loads";
}

// Quitting ends the program's frame loop with exit code 0: run in a child process, which keeps
// the quit flag away from the other tests.
int QuitBy(const std::function<void(GameHarness&, MenuPlan&)>& plan) {
    int code = 1;
    {
        GameHarness game;
        if (!game.Ok()) return 3;
        MenuPlan steps(game);
        plan(game, steps);
        game.RunMenu();
        if (!steps.Done()) return 4;
        if (TheGame.CurrentScreenIndex() != Game::MainMenu) return 5;
        code = TheApplication.Run();
    }
    return code;
}

TEST(MainMenuQuit, QuitEntryOrClosedWindowEndsTheProgramWithZero) {
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    EXPECT_EXIT(std::exit(QuitBy([](GameHarness&, MenuPlan& p) { p.Tap(Shown::Menu, kQuit); })),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(QuitBy([](GameHarness& g, MenuPlan& p) { p.When(Shown::Menu, [&g] { g.CloseWindow(); }); })),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(QuitBy([](GameHarness& g, MenuPlan& p) {
                    p.Tap(Shown::Menu, kNewGame).When(Shown::MapSelect, [&g] { g.CloseWindow(); });
                })),
                ::testing::ExitedWithCode(0), "");
}

}  // namespace
