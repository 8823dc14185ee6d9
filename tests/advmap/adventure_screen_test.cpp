// The adventure screen driven through the headless harness: the map area and its edge zones,
// the cell under the pen, planning and walking by taps, scrolling, the end of the turn with
// its question and automatic save, the status bar, the bottom bar and the help-mode pop-ups.
#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

#include "advmap/adventure_screen.h"
#include "advmap/adventure_toolbars.h"
#include "advmap/info_popups.h"
#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/settings.h"
#include "engine/platform/text_table.h"
#include "engine/platform/sys/time.h"
#include "engine/ui/icon_button.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/modal_window.h"
#include "engine/ui/popup.h"
#include "engine/ui/ui_root.h"
#include "screens/save_load_dialog.h"
#include "support/screens/screen_test_game.h"
#include "support/screens/test_shell.h"
#include "support/world/small_world.h"
#include "support/engine/temp_folder.h"
#include "support/engine/ui_harness.h"
#include "world/player.h"
#include "world/vis_cnst.h"
#include "world/vis_cnst_template.h"

#include <algorithm>
#include <vector>

namespace {

const Fixed kTenMs = Fixed::FromRaw((10 << 16) / 1000);

Fixed Ms(i32 ms) { return Fixed::FromRaw((ms << 16) / 1000); }

// Taps the centre of a button of the top modal window (run from a script step).
void TapModalButton(UiHarness& ui, i32 id) {
    ModalWindow* top = ui.Root().TopModal();
    ASSERT_NE(top, nullptr);
    View* button = top->FindChild(id);
    ASSERT_NE(button, nullptr) << id;
    const Rect r = button->GetScreenRect();
    ui.Tap(r.x + r.width / 2, r.y + r.height / 2);
}

class AdventureScreenTest : public SmallWorld {
protected:
    static void SetUpTestSuite() { contentLoaded = UiHarness::LoadGameContent(); }
    static void TearDownTestSuite() { UiHarness::FreeGameContent(); }

    void SetUp() override {
        SmallWorld::SetUp();
        ASSERT_TRUE(contentLoaded) << "the built game folder holds fonts, texts and pictures";
        ASSERT_TRUE(ui.Ok());
        savedSettings = TheSettings;
        savedSaveFolder = TheSaveFolder;
        TheSettings.helpButton = BTN_PROG1;
        TheSettings.handButton = BTN_PROG2;
        TheSettings.surveyButton = BTN_PROG3;
        TheSettings.confirmEndTurn = true;
        TheSaveFolder = String::ConcatText(folder.Folder(), u"Save\\");
        MakeMap(36, 36);
        for (int i = 0; i < 6; ++i) AddHeroTemplate(i);
        db().BuildHeroPool();
        player = AddPlayer(0);
        world().SetCurrentPlayer(player);
        world().SetLocalPlayer(player);
        hero = PlaceHero(heroType, player, Point(12, 12));
        ASSERT_NE(hero, nullptr);
        player->SetCurrentHero(hero);
        player->Fog().Reveal(12, 12, 8);
        hero->movementPoints = 100;
        screen = std::make_unique<AdventureScreen>(&ui.Root(), TheTestShell());
        ui.Root().SetMainView(screen.get());
        screen->OnPlayerTurn(player);
        screen->GetMapView().CenterOn(hero->Cell());
    }
    void TearDown() override {
        ui.Root().SetMainView(nullptr);
        screen.reset();
        TheSettings = savedSettings;
        TheSaveFolder = savedSaveFolder;
        SmallWorld::TearDown();
    }

    // The screen point whose pen selects the cell: the middle of its diamond.
    Point PointOf(Point cell) { return screen->GetMapView().CellToScreen(cell) + Point(20, 10); }
    void TapCell(Point cell) {
        const Point p = PointOf(cell);
        ui.Tap(p.x, p.y);
        ui.Pump();
    }

    static bool contentLoaded;
    UiHarness ui;
    TempFolder folder;
    Settings savedSettings;
    String savedSaveFolder;
    u16 heroType = 0;
    Player* player = nullptr;
    Hero* hero = nullptr;
    std::unique_ptr<AdventureScreen> screen;
};
bool AdventureScreenTest::contentLoaded = false;

TEST_F(AdventureScreenTest, MapAreaBarsAndEdgeZones) {
    EXPECT_EQ(screen->GetMapView().GetViewRect(), Rect(0, 15, 320, 204));
    EXPECT_EQ(screen->StatusBar()->GetScreenRect(), Rect(0, 0, 320, 15));
    EXPECT_EQ(screen->BottomBar()->GetScreenRect(), Rect(0, 219, 320, 21));
    EXPECT_EQ(screen->Banner()->GetScreenRect(), Rect(0, 219, 320, 21));
    EXPECT_EQ(screen->EdgeZone(AdventureScreen::kZoneLeft), Rect(0, 14, 14, 205));
    EXPECT_EQ(screen->EdgeZone(AdventureScreen::kZoneRight), Rect(305, 14, 14, 205));
    EXPECT_EQ(screen->EdgeZone(AdventureScreen::kZoneTop), Rect(0, 14, 320, 14));
    EXPECT_EQ(screen->EdgeZone(AdventureScreen::kZoneBottom), Rect(0, 204, 320, 14));

    struct Case {
        Point pen;
        u8 bits;
    } cases[] = {
        {{160, 110}, 0},
        {{5, 110}, AdventureScreen::kScrollLeft},
        {{310, 110}, AdventureScreen::kScrollRight},
        {{319, 110}, 0},  // the right zone stops one pixel short of the edge
        {{160, 20}, AdventureScreen::kScrollUp},
        {{160, 210}, AdventureScreen::kScrollDown},
        {{5, 20}, AdventureScreen::kScrollUp | AdventureScreen::kScrollLeft},
        {{310, 215}, AdventureScreen::kScrollDown | AdventureScreen::kScrollRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pen.x << "," << c.pen.y);
        ui.PenDown(c.pen.x, c.pen.y);
        ui.Pump();
        EXPECT_EQ(screen->PenEdgeBits(), c.bits);
        ui.PenUp(c.pen.x, c.pen.y);
        ui.Pump();
        EXPECT_EQ(screen->PenEdgeBits(), 0);
    }
}

TEST_F(AdventureScreenTest, CellUnderThePen) {
    // Map pixel = scroll + point - (width x 40) / 2 - 40 across, scroll + point - 55 down.
    MapView& view = screen->GetMapView();
    view.SetScrollX(600);
    view.SetScrollY(100);
    EXPECT_EQ(screen->ScreenToMap(Point(160, 110)), Point(600 + 160 - 720 - 40, 100 + 110 - 55));
    for (const Point cell : {Point(12, 12), Point(10, 14), Point(15, 9), Point(13, 12)}) {
        SCOPED_TRACE(testing::Message() << cell.x << "," << cell.y);
        const Point s = view.CellToScreen(cell);
        // The diamond the pen selects has its bounding box's top-left corner at the cell's
        // screen point.
        EXPECT_EQ(screen->CellAt(s + Point(20, 10)), cell);
        EXPECT_EQ(screen->CellAt(s + Point(20, 2)), cell);
        EXPECT_EQ(screen->CellAt(s + Point(20, 18)), cell);
        EXPECT_EQ(screen->CellAt(s + Point(3, 10)), cell);
        EXPECT_EQ(screen->CellAt(s + Point(37, 10)), cell);
    }
}

TEST_F(AdventureScreenTest, PenWithoutHeroShowsTheNoPathCursor) {
    player->SetCurrentHero(nullptr);
    const Point cell(14, 12);
    const Point p = PointOf(cell);
    ui.PenDown(p.x, p.y);
    ui.Pump();
    EXPECT_EQ(screen->GetMapView().cursorCell, cell);
    EXPECT_EQ(screen->GetMapView().cursorSprite, AdventureScreen::kCursorNoPath);
    // The cursor follows the pen into new cells.
    const Point q = PointOf(Point(15, 12));
    ui.PenMove(q.x, q.y);
    ui.Pump();
    EXPECT_EQ(screen->GetMapView().cursorCell, Point(15, 12));
    ui.PenUp(q.x, q.y);
    ui.Pump();
    EXPECT_TRUE(screen->GetMapView().cursorCell.IsNone()) << "a tap hides the cursor";
}

TEST_F(AdventureScreenTest, PenOnTheHeroOrOffTheMapPlansNothing) {
    const Point own = PointOf(hero->Cell());
    ui.PenDown(own.x, own.y);
    ui.Pump();
    EXPECT_TRUE(screen->GetMapView().cursorCell.IsNone());
    ui.PenUp(own.x, own.y);
    ui.Pump();
    EXPECT_TRUE(hero->path.LastStepConst() == nullptr);
}

TEST_F(AdventureScreenTest, FirstTapPlansAndSecondTapWalks) {
    const Point target(15, 12);
    const Point p = PointOf(target);
    ui.PenDown(p.x, p.y);
    ui.Pump();
    EXPECT_EQ(screen->GetMapView().cursorCell, target);
    EXPECT_EQ(screen->GetMapView().cursorSprite, AdventureScreen::kCursorReachable);
    ui.PenUp(p.x, p.y);
    ui.Pump();
    ASSERT_NE(hero->path.LastStepConst(), nullptr) << "the first tap stores the route";
    EXPECT_EQ(Point(hero->path.LastStepConst()->x, hero->path.LastStepConst()->y), target);
    EXPECT_EQ(hero->Cell(), Point(12, 12));

    // The second tap lands on the stored route's end, where the pen down showed no cursor.
    ui.PenDown(p.x, p.y);
    ui.Pump();
    EXPECT_TRUE(screen->GetMapView().cursorCell.IsNone());
    ui.PenUp(p.x, p.y);
    for (int i = 0; i < 400 && hero->Cell() != target; ++i) {
        ui.Frame();
        if (screen->Update(kTenMs)) world().Tick(kTenMs);
    }
    EXPECT_EQ(hero->Cell(), target);
}

TEST_F(AdventureScreenTest, AFarTargetShowsTheTooFarCursor) {
    hero->movementPoints = 10;
    const Point p = PointOf(Point(16, 12));
    ui.PenDown(p.x, p.y);
    ui.Pump();
    EXPECT_EQ(screen->GetMapView().cursorSprite, AdventureScreen::kCursorTooFar);
    ui.PenUp(p.x, p.y);
    ui.Pump();
}

TEST_F(AdventureScreenTest, AStrokeThroughAnEdgeZoneIsNoTap) {
    // A player scrolls by holding the pen at the top edge and lifts it over a map cell: the
    // stroke must not plan or walk, and the cursor the pen down put there goes away.
    player->SetCurrentHero(nullptr);
    const Point inside = PointOf(Point(14, 12));
    ui.PenDown(inside.x, inside.y);
    ui.PenMove(inside.x, 20);
    ui.PenMove(inside.x, inside.y);
    ui.Pump();
    EXPECT_EQ(screen->PenEdgeBits(), 0);
    player->SetCurrentHero(hero);
    ui.PenUp(inside.x, inside.y);
    ui.Pump();
    EXPECT_TRUE(hero->path.LastStepConst() == nullptr);
    EXPECT_TRUE(screen->GetMapView().cursorCell.IsNone());

    // The same pen down and up without the detour is a tap on the cursor cell.
    ui.PenDown(inside.x, inside.y);
    ui.PenUp(inside.x, inside.y);
    ui.Pump();
    EXPECT_NE(hero->path.LastStepConst(), nullptr);
}

TEST_F(AdventureScreenTest, ScrollSpeedIsRoundedUpToWholePixels) {
    struct Case {
        i32 ms;
        i32 pixels;
    } cases[] = {{10, 3}, {1, 1}, {16, 5}, {100, 30}, {0, 0}};
    MapView& view = screen->GetMapView();
    ui.KeyDown(BTN_RIGHT);
    ui.Pump();
    ASSERT_EQ(screen->KeyScrollBits(), AdventureScreen::kScrollRight);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        view.SetScrollX(100);
        EXPECT_TRUE(screen->Update(Ms(c.ms)));
        EXPECT_EQ(view.ScrollX(), 100 + c.pixels);
    }
}

TEST_F(AdventureScreenTest, DirectionButtonsAddAndReleaseOneDirectionEach) {
    MapView& view = screen->GetMapView();
    view.SetScrollX(200);
    view.SetScrollY(200);
    ui.KeyDown(BTN_UP);
    ui.KeyDown(BTN_LEFT);
    ui.Pump();
    screen->Update(kTenMs);
    EXPECT_EQ(view.Scroll(), Point(197, 197));
    ui.KeyUp(BTN_LEFT);
    ui.Pump();
    EXPECT_EQ(screen->KeyScrollBits(), AdventureScreen::kScrollUp);
    screen->Update(kTenMs);
    EXPECT_EQ(view.Scroll(), Point(197, 194));
    ui.KeyUp(BTN_UP);
    ui.Pump();
    screen->Update(kTenMs);
    EXPECT_EQ(view.Scroll(), Point(197, 194));
}

TEST_F(AdventureScreenTest, PenInTheTopZoneScrollsUntilItLeaves) {
    MapView& view = screen->GetMapView();
    view.SetScrollY(200);
    ui.PenDown(160, 20);
    ui.Pump();
    screen->Update(Ms(100));
    EXPECT_EQ(view.ScrollY(), 170);
    ui.PenMove(160, 110);
    ui.Pump();
    screen->Update(Ms(100));
    EXPECT_EQ(view.ScrollY(), 170);
    ui.PenUp(160, 110);
    ui.Pump();
}

TEST_F(AdventureScreenTest, HandModeDragsTheMapAndIgnoresTheEdges) {
    MapView& view = screen->GetMapView();
    view.SetScrollX(300);
    view.SetScrollY(200);
    ui.KeyDown(BTN_PROG2);
    ui.Pump();
    EXPECT_TRUE(screen->InHandMode());
    EXPECT_FALSE(screen->BottomBar()->IsEnabled());
    ui.PenDown(5, 110);
    ui.PenMove(35, 90);
    ui.Pump();
    EXPECT_EQ(screen->PenEdgeBits(), 0);
    EXPECT_EQ(view.Scroll(), Point(270, 220));
    ui.PenUp(35, 90);
    ui.KeyUp(BTN_PROG2);
    ui.Pump();
    EXPECT_FALSE(screen->InHandMode());
    EXPECT_TRUE(screen->BottomBar()->IsEnabled());
}

// Unlike hand mode, help mode leaves the edge zones as they are: a press in one scrolls and
// shows nothing, while just inside the zone's inner side it shows the pop-up and scrolls not.
TEST_F(AdventureScreenTest, HelpModeKeepsTheEdgeZonesScrolling) {
    MapView& view = screen->GetMapView();
    ui.KeyDown(BTN_PROG1);
    ui.Pump();
    ASSERT_TRUE(screen->InHelpMode());
    struct Case {
        Point pen;
        u8 bits;
        Point scroll;  // after 100 ms from (300, 200)
    } cases[] = {
        {{160, 210}, AdventureScreen::kScrollDown, {300, 230}},
        {{160, 203}, 0, {300, 200}},  // the row above the bottom zone
        {{5, 110}, AdventureScreen::kScrollLeft, {270, 200}},
        {{14, 110}, 0, {300, 200}},  // the column right of the left zone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pen.x << "," << c.pen.y);
        view.SetScrollX(300);
        view.SetScrollY(200);
        ui.PenDown(c.pen.x, c.pen.y);
        ui.Pump();
        EXPECT_EQ(screen->PenEdgeBits(), c.bits);
        EXPECT_EQ(screen->InfoPopup() != nullptr, c.bits == 0);
        screen->Update(Ms(100));
        EXPECT_EQ(view.Scroll(), c.scroll);
        ui.PenUp(c.pen.x, c.pen.y);
        ui.Pump();
    }
    ui.KeyUp(BTN_PROG1);
    ui.Pump();
}

TEST_F(AdventureScreenTest, AModeOnADirectionButtonScrolls) {
    TheSettings.helpButton = BTN_UP;
    ui.KeyDown(BTN_UP);
    ui.Pump();
    EXPECT_FALSE(screen->InHelpMode());
    EXPECT_EQ(screen->KeyScrollBits(), AdventureScreen::kScrollUp);
    ui.KeyUp(BTN_UP);
    ui.Pump();
}

TEST_F(AdventureScreenTest, SurveyModeShowsAShrunkenPictureWhileHeld) {
    ui.KeyDown(BTN_PROG3);
    ui.Pump();
    EXPECT_TRUE(screen->InSurveyMode());
    EXPECT_FALSE(screen->IsEnabled());
    EXPECT_EQ(screen->SurveyPicture().Width(), 320u);
    EXPECT_EQ(screen->SurveyPicture().Height(), 206u);
    ui.KeyUp(BTN_PROG3);
    ui.Pump();
    EXPECT_FALSE(screen->InSurveyMode());
    EXPECT_TRUE(screen->IsEnabled());
    EXPECT_EQ(screen->SurveyPicture().Width(), 0u);
}

TEST_F(AdventureScreenTest, ScreenTextsFadeAndRiseInTheirLastHalfSecond) {
    screen->AddScreenText(String(u"one"));
    screen->AddScreenText(String(u"two"));
    const FloatingText* first = screen->ScreenTexts().First();
    ASSERT_NE(first, nullptr);
    screen->Update(Ms(3500));
    EXPECT_EQ(first->alpha, 0);
    screen->Update(Ms(250));
    EXPECT_EQ(first->alpha, 5);  // ceil(0.25 x 18)
    screen->Update(Ms(249));
    EXPECT_EQ(first->alpha, 9);
    screen->Update(Ms(10));
    EXPECT_TRUE(screen->ScreenTexts().IsEmpty());
}

TEST_F(AdventureScreenTest, NothingAdvancesWhileAModalWindowIsOpen) {
    ui.KeyDown(BTN_RIGHT);
    ui.Pump();
    screen->GetMapView().SetScrollX(100);
    bool inside = true;
    ui.Script({[&] {
        inside = screen->Update(kTenMs);
        TapModalButton(ui, DialogNo);
    }});
    screen->EndTurn();  // the hero can still move: while the question is open nothing moves
    EXPECT_FALSE(inside);
    EXPECT_EQ(screen->GetMapView().ScrollX(), 100);
}

class EndTurnTest : public AdventureScreenTest {
protected:
    void SetUp() override {
        AdventureScreenTest::SetUp();
        other = AddPlayer(1);
        ASSERT_EQ(mkdir(folder.NativePath("Save").c_str(), 0755), 0);
    }
    // Every message box and question the end of the turn shows is answered (questions with
    // the given button) and its text kept.
    void AnswerEverything(i32 answer) {
        ui.OnEachPass([this, answer] {
            // A box is marked once answered: the next one may be built at the same address.
            ModalWindow* top = ui.Root().TopModal();
            if (top == nullptr || top->id == kAnswered) return;
            top->id = kAnswered;
            MessageDialog* box = static_cast<MessageDialog*>(top);
            const bool question = top->FindChild(DialogNo) != nullptr;
            (question ? questions : messages).Append(box->text);
            if (question) frames.Append(box->frameStyle);
            TapModalButton(ui, question ? answer : DialogOk);
        });
    }
    void TearDown() override {
        ui.OnEachPass(nullptr);
        AdventureScreenTest::TearDown();
    }
    static constexpr i32 kAnswered = 0x5EE;
    Player* other = nullptr;
    Array<String> questions;
    Array<String> messages;
    Array<i32> frames;
};

TEST_F(EndTurnTest, AHeroWith27PointsAsksNothing) {
    hero->movementPoints = 27;
    AnswerEverything(DialogNo);
    screen->EndTurn();
    EXPECT_EQ(questions.Count(), 0u);
    EXPECT_EQ(world().CurrentPlayer(), other);
}

TEST_F(EndTurnTest, AHeroWith28PointsAsksAndNoKeepsTheTurn) {
    hero->movementPoints = 28;
    AnswerEverything(DialogNo);
    screen->EndTurn();
    ASSERT_EQ(questions.Count(), 1u);
    EXPECT_EQ(questions[0], TheTextTable.Get(68));
    EXPECT_EQ(frames[0], 0) << "framed in the player's colour";
    EXPECT_EQ(messages.Count(), 0u) << "nothing saved";
    EXPECT_EQ(world().CurrentPlayer(), player);
}

TEST_F(EndTurnTest, YesEndsTheTurnAfterTheFirstTiredHero) {
    hero->movementPoints = 28;
    Hero* second = PlaceHero(1, player, Point(20, 20));
    ASSERT_NE(second, nullptr);
    second->movementPoints = 200;
    AnswerEverything(DialogYes);
    screen->EndTurn();
    EXPECT_EQ(questions.Count(), 1u);
    EXPECT_EQ(world().CurrentPlayer(), other);
}

TEST_F(EndTurnTest, TheAutomaticSaveGoesToTheEighthSlot) {
    hero->movementPoints = 0;
    AnswerEverything(DialogNo);
    screen->EndTurn();
    EXPECT_EQ(messages.Count(), 0u);
    struct stat st;
    EXPECT_EQ(stat(folder.NativePath("Save/save08.tws").c_str(), &st), 0);
    EXPECT_GT(st.st_size, 0);
    EXPECT_EQ(world().CurrentPlayer(), other);
    String path;
    MakeSavePath(path, kAutoSaveSlot);
    EXPECT_EQ(path, String::ConcatText(folder.Folder(), u"Save\\save08.tws"));
}

// A user's save folder may not exist yet, nor the folders above it: all are made.
TEST_F(EndTurnTest, TheAutomaticSaveMakesTheFoldersAboveTheSaveFolder) {
    TheSaveFolder = String::ConcatText(folder.Folder(), u"share/tarnwick/Save/");
    hero->movementPoints = 0;
    AnswerEverything(DialogNo);
    screen->EndTurn();
    EXPECT_EQ(messages.Count(), 0u);
    struct stat st;
    EXPECT_EQ(stat(folder.NativePath("share/tarnwick/Save/save08.tws").c_str(), &st), 0);
}

TEST_F(EndTurnTest, AFailedSaveIsShownAndTheTurnStillPasses) {
    // A file where the folder should be: the folder cannot be made.
    rmdir(folder.NativePath("Save").c_str());
    ASSERT_TRUE(folder.Write("Save", "x"));
    hero->movementPoints = 0;
    AnswerEverything(DialogNo);
    screen->EndTurn();
    // One message, naming the folder as the system writes it and the system's reason.
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages[0], String::Format(u"Unable to create '%sSave' folder: File exists", folder.Folder()));
    EXPECT_EQ(world().CurrentPlayer(), other);
}

TEST_F(EndTurnTest, BarsFollowWhoseTurnItIs) {
    screen->OnPlayerTurn(other);
    EXPECT_FALSE(screen->IsEnabled());
    EXPECT_FALSE(screen->BottomBar()->visible);
    EXPECT_TRUE(screen->Banner()->visible);
    screen->OnPlayerTurn(player);
    EXPECT_TRUE(screen->IsEnabled());
    EXPECT_TRUE(screen->BottomBar()->visible);
    EXPECT_FALSE(screen->Banner()->visible);
}

TEST_F(AdventureScreenTest, AComputersTurnStaysOutOfReachOfThePen) {
    // While the computer moves, nothing the human presses or opens gives him the screen back:
    // a tap would plan, stop or walk the computer's own hero.
    Player* computer = AddPlayer(1, PlayerKind::Computer);
    Hero* theirs = PlaceHero(1, computer, Point(14, 14));
    ASSERT_NE(theirs, nullptr);
    theirs->movementPoints = 100;
    computer->Fog().Reveal(14, 14, 8);
    world().SetCurrentPlayer(computer);
    computer->SetCurrentHero(theirs);
    theirs->MoveTo(Point(17, 14));
    ASSERT_NE(theirs->path.LastStepConst(), nullptr);
    const int steps = theirs->path.StepCount();
    screen->OnPlayerTurn(computer);
    auto expectUntouched = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_FALSE(screen->IsEnabled());
        TapCell(Point(14, 11));
        TapCell(Point(14, 11));
        ASSERT_NE(theirs->path.LastStepConst(), nullptr);
        EXPECT_EQ(Point(theirs->path.LastStepConst()->x, theirs->path.LastStepConst()->y), Point(17, 14));
        EXPECT_EQ(theirs->path.StepCount(), steps);
        EXPECT_EQ(theirs->Cell(), Point(14, 14));
        EXPECT_TRUE(hero->path.LastStepConst() == nullptr);
    };
    expectUntouched("the turn began");
    for (HardwareButton button : {BTN_UP, BTN_DOWN, BTN_LEFT, BTN_RIGHT, BTN_PROG1, BTN_PROG2, BTN_PROG3}) {
        ui.KeyDown(button);
        ui.KeyUp(button);
        ui.Pump();
        expectUntouched(std::to_string(button).c_str());
    }
    // Switching to the survey (or the hero screen, or a battle) and back.
    screen->SetActive(false);
    screen->SetActive(true);
    expectUntouched("back from another screen");

    // The human's own turn gives the pen back, and keeps it through the same switches.
    world().SetCurrentPlayer(player);
    screen->OnPlayerTurn(player);
    EXPECT_TRUE(screen->IsEnabled());
    screen->SetActive(false);
    screen->SetActive(true);
    ui.KeyDown(BTN_PROG3);
    ui.KeyUp(BTN_PROG3);
    ui.Pump();
    EXPECT_TRUE(screen->IsEnabled());
}

// ---------------------------------------------------------------------------------------------
// The status bar.

TEST(StatusBarDate, MonthWeekAndDayOfTheCounter) {
    struct Case {
        i32 day, month, week, weekday;
    } cases[] = {{1, 1, 1, 1}, {7, 1, 1, 7}, {8, 1, 2, 1}, {28, 1, 4, 7}, {29, 2, 1, 1}, {57, 3, 1, 1}, {60, 3, 1, 4}};
    for (const Case& c : cases) {
        const CalendarDate d = DateOfDay(c.day);
        EXPECT_EQ(d.month, c.month) << c.day;
        EXPECT_EQ(d.week, c.week) << c.day;
        EXPECT_EQ(d.day, c.weekday) << c.day;
    }
}

TEST(StatusBarBattery, UnknownAndEmptyShowQuestionMarks) {
    EXPECT_EQ(BatteryText(sys::kBatteryUnknown), String(u"???%"));
    EXPECT_EQ(BatteryText(0), String(u"???%"));
    EXPECT_EQ(BatteryText(1), String(u"1%"));
    EXPECT_EQ(BatteryText(100), String(u"100%"));
}

TEST_F(AdventureScreenTest, ThreeTapsOnTheStatusBarComeBackToResources) {
    TopStatusBar* bar = screen->StatusBar();
    EXPECT_EQ(bar->mode, TopStatusBar::kResources);
    for (const i32 expected : {TopStatusBar::kArmy, TopStatusBar::kDate, TopStatusBar::kResources}) {
        ui.Tap(100, 7);
        ui.Pump();
        EXPECT_EQ(bar->mode, expected);
    }
    // The menu button takes its own taps.
    EXPECT_EQ(bar->menuButton->GetScreenRect(), Rect(302, 0, 18, 15));
}

// Pixels of the bar that differ between two drawings.
std::vector<Point> Changed(const Image16& a, const Image16& b, i32 height) {
    std::vector<Point> out;
    for (i32 y = 0; y < height; ++y)
        for (i32 x = 0; x < static_cast<i32>(a.Width()); ++x)
            if (a.At(x, y) != b.At(x, y)) out.push_back(Point(x, y));
    return out;
}

Image16 Copy(const Image16& source) {
    Image16 copy(Size(static_cast<i32>(source.Width()), static_cast<i32>(source.Height())));
    source.Blit(copy, Point(0, 0));
    return copy;
}

// A ground cache kept after a scroll is placed by the scroll and leaves rows above or below
// the map area as the last frame left them: the bars cover them, so the whole screen is what
// a freshly composed cache gives.
TEST_F(AdventureScreenTest, AKeptGroundCacheShowsTheScreenAFreshOneShows) {
    ui.Pump();
    MapView& view = screen->GetMapView();
    const Point base = view.Scroll();
    auto composeAgain = [&view] {
        view.SetShowGrid(!TheSettings.overlandGrid);
        view.SetShowGrid(TheSettings.overlandGrid);
    };
    const Point moves[] = {{0, 21}, {0, -21}, {32, 32}, {-32, -32}, {-7, 3}};
    for (const Point& d : moves) {
        SCOPED_TRACE(testing::Message() << d.x << "," << d.y);
        view.SetScrollX(base.x);
        view.SetScrollY(base.y);
        composeAgain();
        ui.Pump();
        const u32 compositions = view.CacheCompositions();
        view.SetScrollX(base.x + d.x);
        view.SetScrollY(base.y + d.y);
        ui.Pump();
        ASSERT_EQ(view.Scroll(), base + d);
        ASSERT_EQ(view.CacheCompositions(), compositions) << "the cache was kept";
        const Image16 kept = Copy(ui.Back());
        composeAgain();
        ui.Pump();
        i32 differing = 0;
        for (i32 y = 0; y < 240; ++y)
            for (i32 x = 0; x < 320; ++x) differing += kept.At(x, y) != ui.Back().At(x, y);
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(AdventureScreenTest, HorizontalEdgeMarksEndWhereTheirSegmentsEnd) {
    // On y 28 and y 204 the marks cover x 0..18, 151..169 and 301..319, both ends included, and
    // nothing else of the row.
    ui.Pump();
    screen->GetMapView().Draw(ui.Back());
    const Image16 map = Copy(ui.Back());
    screen->Draw();
    for (const i32 y : {28, 204}) {
        for (i32 x = 0; x < 320; ++x) {
            const bool marked = x <= 18 || (x >= 151 && x <= 169) || x >= 301;
            EXPECT_EQ(ui.Back().At(x, y) != map.At(x, y), marked) << x << "," << y;
        }
    }
}

TEST_F(AdventureScreenTest, ArmyModeSeparatorsAndAStackInSlotThree) {
    TopStatusBar* bar = screen->StatusBar();
    bar->mode = TopStatusBar::kArmy;
    for (i32 i = 0; i < Army::kSlots; ++i) hero->GetArmy()[i] = CreatureStack();
    player->SetCurrentHero(nullptr);
    bar->Draw();
    const Image16 plain = Copy(ui.Back());
    player->SetCurrentHero(hero);
    bar->Draw();
    const Image16 lines = Copy(ui.Back());
    std::vector<Point> diff = Changed(plain, lines, 15);
    const i32 xs[6] = {42, 85, 128, 171, 214, 257};
    ASSERT_EQ(diff.size(), 6u * 13u);
    for (const Point& p : diff) {
        EXPECT_GE(p.y, 1);
        EXPECT_LE(p.y, 13);
        EXPECT_TRUE(std::find(std::begin(xs), std::end(xs), p.x) != std::end(xs)) << p.x;
    }
    hero->GetArmy()[3] = CreatureStack(2, 17);
    bar->Draw();
    diff = Changed(lines, ui.Back(), 15);
    ASSERT_FALSE(diff.empty());
    i32 left = 320;
    for (const Point& p : diff) left = std::min(left, p.x);
    EXPECT_GE(left, 1 + 3 * 43) << "the icon stands at the fourth cell";
    EXPECT_LT(left, 1 + 4 * 43);
}

TEST_F(AdventureScreenTest, ResourceAmountsStayBeforeTheNextIcon) {
    // Icons at x 1, 55, 96, ... 260 (41 apart, 13 more after the currency, so that the largest
    // amount a player holds fits after every icon); each amount is written from 18 pixels right
    // of its icon and must end before the next icon (the last one before the menu button at
    // 302).
    TopStatusBar* bar = screen->StatusBar();
    const i32 icons[8] = {1, 55, 96, 137, 178, 219, 260, 302};
    struct Case {
        i32 gold, other;
    } cases[] = {{0, 0},    {999999, 99999},          {1234567, 10000},
                 {-5, -12}, {1000000000, 1000000000}, {444444444, 444444444}};
    for (i32 i = 0; i < Resources::kCount; ++i) player->GetResources()[i] = 0;
    bar->Draw();
    const Image16 zero = Copy(ui.Back());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other);
        for (i32 i = 0; i < Resources::kCount; ++i) player->GetResources()[i] = i == 0 ? c.gold : c.other;
        bar->Draw();
        for (const Point& p : Changed(zero, ui.Back(), 15)) {
            i32 r = 0;
            while (r < 6 && p.x >= icons[r + 1]) ++r;
            EXPECT_GE(p.x, icons[r] + 18) << p.x << "," << p.y;
            EXPECT_LT(p.x, icons[r + 1] - 1) << p.x << "," << p.y;
        }
    }
}

TEST_F(AdventureScreenTest, DateModeBatteryTextStandsRightOfTheIcon) {
    struct Battery {
        static int Full() { return 100; }
        static int Unknown() { return sys::kBatteryUnknown; }
    };
    TopStatusBar* bar = screen->StatusBar();
    bar->mode = TopStatusBar::kDate;
    sys::Clock clock = sys::CurrentClock();
    clock.batteryPercent = &Battery::Full;
    sys::SetClock(&clock);
    bar->Draw();
    const Image16 full = Copy(ui.Back());
    clock.batteryPercent = &Battery::Unknown;
    bar->Draw();
    sys::SetClock(nullptr);
    const std::vector<Point> diff = Changed(full, ui.Back(), 15);
    ASSERT_FALSE(diff.empty());
    for (const Point& p : diff) EXPECT_GE(p.x, 272);
}

TEST_F(AdventureScreenTest, DateModeClockIsNotHiddenByTheBatteryIcon) {
    // 23:58 and 23:57 differ in the last digit only: the pixels that change in the bar are
    // that digit's, and they must be all of it, as it looks written on its own.
    struct Times {
        static sys::LocalTime A() { return At(58); }
        static sys::LocalTime B() { return At(57); }
        static sys::LocalTime At(u16 minute) {
            sys::LocalTime t{};
            t.hour = 23;
            t.minute = minute;
            return t;
        }
    };
    TopStatusBar* bar = screen->StatusBar();
    bar->mode = TopStatusBar::kDate;
    sys::Clock clock = sys::CurrentClock();
    clock.localTime = &Times::A;
    sys::SetClock(&clock);
    bar->Draw();
    const Image16 a = Copy(ui.Back());
    clock.localTime = &Times::B;
    bar->Draw();
    sys::SetClock(nullptr);
    const size_t inBar = Changed(a, ui.Back(), 15).size();

    Image16 alone(Size(320, 240));
    Image16 other(Size(320, 240));
    for (auto [image, text] : {std::pair<Image16*, const char16_t*>{&alone, u"23 : 58"}, {&other, u"23 : 57"}}) {
        image->FillRect(Rect(0, 0, 320, 240), 0x0000);
        TextStyle style = kBarTextStyle;
        TheFontSet.DrawLine(style, *image, Point(100, 1), String(text));
    }
    const size_t written = Changed(alone, other, 15).size();
    ASSERT_GT(written, 0u);
    EXPECT_EQ(inBar, written);
}

// ---------------------------------------------------------------------------------------------
// The bottom bar.

// The innermost visible view under a screen point, enabled or not.
View* DeepestAt(View* view, Point p) {
    for (u32 i = view->children.Count(); i-- > 0;) {
        View* c = view->children[i];
        if (c->visible && c->GetScreenRect().Contains(p)) return DeepestAt(c, p);
    }
    return view;
}

TEST_F(AdventureScreenTest, BottomBarButtons) {
    struct Case {
        Rect rect;
        SpriteId icon;
        i32 id;
    } cases[] = {
        {{33, 224, 20, 16}, 42, kCmdToolScreen},  {{54, 224, 20, 16}, 49, kCmdToolSelect},
        {{75, 224, 20, 16}, 47, kCmdToolNext},    {{96, 224, 20, 16}, 44, kCmdContinueMove},
        {{117, 224, 20, 16}, 45, kCmdSpellBook},  {{138, 224, 20, 16}, 46, kCmdMessage},
        {{200, 224, 20, 16}, 43, kCmdToolScreen}, {{221, 224, 20, 16}, 49, kCmdToolSelect},
        {{242, 224, 20, 16}, 48, kCmdToolNext},   {{271, 220, 24, 20}, 50, kCmdSurveyMap},
        {{296, 220, 24, 20}, 57, kCmdEndTurn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.x << "," << c.rect.y);
        View* view = DeepestAt(screen.get(), Point(c.rect.x + 2, c.rect.y + 2));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetScreenRect(), c.rect);
        EXPECT_EQ(view->id, c.id);
        IconButton* button = static_cast<IconButton*>(view);
        EXPECT_EQ(button->icon, c.icon);
    }
    EXPECT_EQ(static_cast<Control*>(DeepestAt(screen.get(), Point(300, 225)))->listener,
              static_cast<CommandListener*>(screen.get()))
        << "end turn reports to the screen";
}

TEST_F(AdventureScreenTest, ToolbarsFollowTheCurrentHeroAndCastle) {
    screen->UpdateHeroButtons();
    screen->UpdateCastleButtons();
    EXPECT_TRUE(screen->BottomBar()->heroToolbar->IsEnabled());
    EXPECT_FALSE(screen->BottomBar()->castleToolbar->IsEnabled()) << "no castle";
    player->SetCurrentHero(nullptr);
    screen->UpdateHeroButtons();
    EXPECT_FALSE(screen->BottomBar()->heroToolbar->IsEnabled());
    // Tapping the movement bar does nothing at all.
    player->SetCurrentHero(hero);
    screen->UpdateHeroButtons();
    const Point before = hero->Cell();
    ui.Tap(50, 221);
    ui.Pump();
    EXPECT_EQ(hero->Cell(), before);
    EXPECT_EQ(ui.Root().TopModal(), nullptr);
}

TEST_F(AdventureScreenTest, MovementAndManaBarsCountOutOf250And100) {
    // The bars stand at (33, 220) and (96, 220), 62 x 3 each; the lit length is value x 62 /
    // maximum, the rest is the colour at half brightness.
    struct Case {
        i32 movement, mana, movementLit, manaLit;
    } cases[] = {
        {125, 50, 31, 31},
        {250, 100, 62, 62},
        {72, 10, 17, 6},  // a day's walk at speed 4 and ten mana light a quarter and a tenth
        {0, 0, 0, 0},
    };
    // The end columns lie under the bar's shaded edges: only the 60 pixels between them show
    // the colour itself, so a length L lights L - 1 of them (60 at most).
    const auto lit = [&](i32 left, u16 colour) {
        const u16 dim = static_cast<u16>((colour >> 1) & 0x7BEF);
        i32 n = 0;
        for (i32 x = left + 1; x < left + 61; ++x) {
            if (ui.Pixel(x, 221) == colour)
                ++n;
            else
                EXPECT_EQ(ui.Pixel(x, 221), dim) << x;
        }
        return n;
    };
    const auto interior = [](i32 length) { return length <= 1 ? 0 : length - 1 > 60 ? 60 : length - 1; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movement);
        hero->movementPoints = c.movement;
        hero->spellPoints = c.mana;
        screen->dirty = 1;
        ui.Pump();
        EXPECT_EQ(lit(33, 0x05E0), interior(c.movementLit));
        EXPECT_EQ(lit(96, 0x241F), interior(c.manaLit));
    }
}

// ---------------------------------------------------------------------------------------------
// Help mode.

TEST_F(AdventureScreenTest, UnchartedTerritoryOnACellNeverSeen) {
    ui.KeyDown(BTN_PROG1);
    ui.Pump();
    ASSERT_TRUE(screen->InHelpMode());
    // An enemy hero stands far out in the fog: the cell still shows as uncharted.
    Player* enemy = AddPlayer(2);
    Hero* stranger = PlaceHero(2, enemy, Point(30, 30));
    ASSERT_NE(stranger, nullptr);
    screen->GetMapView().CenterOn(Point(30, 30));
    const Point p = PointOf(Point(30, 30));
    ui.PenDown(p.x, p.y);
    ui.Pump();
    TextInfoPopup* popup = static_cast<TextInfoPopup*>(screen->InfoPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->text, String(u"Uncharted territory"));
    ui.PenUp(p.x, p.y);
    ui.Pump();
    EXPECT_EQ(screen->InfoPopup(), nullptr) << "the pop-up lives until the pen is lifted";
    EXPECT_EQ(hero->path.LastStepConst(), nullptr) << "help mode plans nothing";
}

TEST_F(AdventureScreenTest, PopupsStayInsideTheMapBounds) {
    ui.KeyDown(BTN_PROG1);
    ui.Pump();
    // Pen points all over the map: every pop-up lies inside (14, 28, 292, 176), left of and
    // above the pen where there is room.
    for (const Point cell : {Point(12, 12), Point(9, 12), Point(12, 9), Point(14, 14), Point(14, 10)}) {
        SCOPED_TRACE(testing::Message() << cell.x << "," << cell.y);
        const Point p = PointOf(cell);
        ui.PenDown(p.x, p.y);
        ui.Pump();
        Popup* popup = screen->InfoPopup();
        ASSERT_NE(popup, nullptr);
        const Rect r = popup->GetScreenRect();
        EXPECT_GE(r.x, 14);
        EXPECT_GE(r.y, 28);
        EXPECT_LE(r.x + r.width, 14 + 292);
        EXPECT_LE(r.y + r.height, 28 + 176);
        if (p.x - r.width >= 14) {
            EXPECT_EQ(r.x + r.width, p.x);
        }
        if (p.y - r.height >= 28) {
            EXPECT_EQ(r.y + r.height, p.y);
        }
        ui.PenUp(p.x, p.y);
        ui.Pump();
    }
}

TEST_F(AdventureScreenTest, TheOwnHeroShowsEverything) {
    ui.KeyDown(BTN_PROG1);
    ui.Pump();
    const Point p = PointOf(hero->Cell());
    ui.PenDown(p.x, p.y);
    ui.Pump();
    HeroInfoPopup* popup = static_cast<HeroInfoPopup*>(screen->InfoPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->hero, hero);
    EXPECT_EQ(popup->detail, 2);
    EXPECT_EQ(popup->frameStyle, 0);
    EXPECT_EQ(popup->GetSize(), Size(139, 134));
    ui.PenUp(p.x, p.y);
    ui.Pump();
}

TEST_F(AdventureScreenTest, HelpOnAHerosCellShowsHimWhoeverOwnsHim) {
    Player* enemy = AddPlayer(2);
    Hero* stranger = PlaceHero(2, enemy, Point(14, 13));
    ASSERT_NE(stranger, nullptr);
    ui.KeyDown(BTN_PROG1);
    ui.Pump();
    for (Hero* shown : {hero, stranger}) {
        SCOPED_TRACE(shown == hero ? "his own hero" : "another player's hero");
        // Anywhere on the hero's own diamond, its middle and near its corners.
        const Point middle = PointOf(shown->Cell());
        for (const Point pen :
             {middle, middle + Point(-14, 0), middle + Point(14, 0), middle + Point(0, -6), middle + Point(0, 6)}) {
            ASSERT_EQ(screen->CellAt(pen), shown->Cell());
            ui.PenDown(pen.x, pen.y);
            ui.Pump();
            HeroInfoPopup* popup = dynamic_cast<HeroInfoPopup*>(screen->InfoPopup());
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->hero, shown);
            ui.PenUp(pen.x, pen.y);
            ui.Pump();
        }
        // On the cell behind him, where his figure rises, help tells what a tap there takes:
        // another hero's figure means him, the current hero's figure is no target and leaves
        // the ground.
        const Point behind = PointOf(shown->Cell() - Point(1, 1));
        ui.PenDown(behind.x, behind.y);
        ui.Pump();
        if (shown == hero) {
            EXPECT_NE(dynamic_cast<TextInfoPopup*>(screen->InfoPopup()), nullptr);
        } else {
            HeroInfoPopup* popup = dynamic_cast<HeroInfoPopup*>(screen->InfoPopup());
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->hero, stranger);
        }
        ui.PenUp(behind.x, behind.y);
        ui.Pump();
    }
}

TEST_F(AdventureScreenTest, DetailOfAnEnemyHeroByScoutingAndDistance) {
    Player* enemy = AddPlayer(2);
    Hero* near = PlaceHero(2, enemy, Point(15, 15));
    Hero* far = PlaceHero(3, enemy, Point(23, 12));
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    player->Fog().Reveal(23, 12, 3);
    EXPECT_EQ(screen->DetailLevelFor(near->Cell()), 0) << "no scouts and no castle";
    hero->GetArmy()[0] = CreatureStack(36, 1);  // scouts in the army
    EXPECT_EQ(screen->DetailLevelFor(near->Cell()), 2);
    EXPECT_EQ(screen->DetailLevelFor(far->Cell()), 1) << "11 cells away";
    EXPECT_EQ(screen->DetailLevelFor(Point(30, 30)), 1) << "hidden in the fog";
}
}  // namespace
namespace {

// A tap on another hero of the player means him, wherever on his figure it lands: most of the
// figure rises over the cell behind his own. Two taps from any side or from afar end in the
// meeting, the walker on the last cell of his way and the other where he stood.
TEST_F(AdventureScreenTest, TwoTapsOnAnOwnHerosFigureMeetHimFromEverySideAndFromAfar) {
    const Point at(16, 16);
    Hero* other = PlaceHero(1, player, at);
    ASSERT_NE(other, nullptr);
    player->Fog().Reveal(at.x, at.y, 10);
    struct Case {
        Point from;
        Point before;  // where the walker stands when he meets
    } cases[] = {
        {{15, 15}, {15, 15}}, {{16, 15}, {16, 15}}, {{17, 15}, {17, 15}}, {{17, 16}, {17, 16}},
        {{17, 17}, {17, 17}}, {{16, 17}, {16, 17}}, {{15, 17}, {15, 17}}, {{15, 16}, {15, 16}},
        {{12, 16}, {15, 16}}, {{16, 12}, {16, 15}}, {{20, 20}, {17, 17}}, {{12, 12}, {15, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from.x << "," << c.from.y);
        world().MoveHero(hero->Cell(), c.from);
        hero->x = c.from.x;
        hero->y = c.from.y;
        hero->ResetPath();
        hero->movementPoints = 500;
        player->SetChanged();
        player->RecomputeVisibility();
        player->ClearObjectChanges();
        screen->GetMapView().CenterOn(at);
        // The middle of his figure, over the diamond of the cell behind him.
        const Point pen = PointOf(at - Point(1, 1));
        ASSERT_EQ(screen->CellAt(pen), at - Point(1, 1));
        ASSERT_EQ(screen->GetMapView().HeroFigureAt(pen, nullptr), other) << "the pen is on his figure";
        for (int tap = 0; tap < 2; ++tap) {
            ui.Tap(pen.x, pen.y);
            ui.Pump();
            for (int i = 0; i < 400 && hero->IsWalking(); ++i) {
                ui.Frame();
                if (screen->Update(kTenMs)) world().Tick(kTenMs);
            }
        }
        ASSERT_EQ(TheScreenTestGame.meetings.size(), 1u) << "the world tells the game they met";
        EXPECT_EQ(TheScreenTestGame.meetings[0], std::make_pair(hero, other));
        EXPECT_EQ(hero->Cell(), c.before);
        EXPECT_EQ(other->Cell(), at);
        EXPECT_TRUE(hero->path.IsEmpty());
        TheScreenTestGame.meetings.clear();
    }
}

TEST_F(AdventureScreenTest, ATapOnAnEnemyHerosFigurePlansTheAttackOnHim) {
    Player* enemy = AddPlayer(2);
    Hero* stranger = PlaceHero(2, enemy, Point(15, 15));
    ASSERT_NE(stranger, nullptr);
    const Point pen = PointOf(stranger->Cell() - Point(1, 1));
    ASSERT_EQ(screen->GetMapView().HeroFigureAt(pen, hero), stranger);
    ui.Tap(pen.x, pen.y);
    ui.Pump();
    const PathStep* last = hero->path.LastStepConst();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Point(last->x, last->y), stranger->Cell());
    EXPECT_EQ(last->kind, PathStepKind::Attack);
    // His own figure is no target: the pen over it plans to the cell under the pen.
    const Point own = PointOf(hero->Cell() - Point(1, 1));
    EXPECT_EQ(screen->GetMapView().HeroFigureAt(own, hero), nullptr);
    ui.Tap(own.x, own.y);
    ui.Pump();
    last = hero->path.LastStepConst();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Point(last->x, last->y), hero->Cell() - Point(1, 1));
}

// "Continue the route" goes on with a stored route only: standing on a site's entrance with
// none left, it visits nothing again.
TEST_F(AdventureScreenTest, ContinueWithoutARouteLeftDoesNothing) {
    VisCnstTemplate site(0, 0, 0, 0, 0, 0);
    site.cells.Append(CellOffset{0, 0});
    site.cells.Append(CellOffset{-1, 0});
    VisCnst* shrine = static_cast<VisCnst*>(site.CreateInstance(world(), Point(15, 12)));
    shrine->silent = 1;  // no dialog: each visit records the hero once more
    world().AddVisCnst(shrine);
    player->RecomputeVisibility();
    player->ClearObjectChanges();
    screen->UpdateHeroButtons();
    hero->MoveTo(Point(15, 12));
    ASSERT_TRUE(hero->path.EndsAt(Point(15, 12)));
    const Point button(96 + 10, 224 + 8);
    ui.Tap(button.x, button.y);
    ui.Pump();
    ASSERT_EQ(hero->Cell(), Point(15, 12));
    ASSERT_EQ(shrine->visitors.Count(), 1u) << "the route ends in the visit";
    ui.Tap(button.x, button.y);
    ui.Pump();
    EXPECT_EQ(shrine->visitors.Count(), 1u) << "no second visit";
    EXPECT_EQ(hero->Cell(), Point(15, 12));
}

}  // namespace
