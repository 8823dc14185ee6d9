// Routing of the stylus and the buttons through the view tree, the pop-up and the modal
// windows, and the drawing pass, all through the frame loop on the headless back end.
#include "engine/ui/ui_root.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/gfx/image16.h"
#include "engine/platform/sys/headless/headless.h"
#include "engine/ui/drag_overlay.h"
#include "support/engine/ui_harness.h"
#include "ui_test_views.h"

namespace {

// A tap is logged as 0 in the same list as the pen events, which lets one comparison check both
// which events came and in what order.
constexpr u32 kDown = EVENT_PEN_DOWN, kUp = EVENT_PEN_UP, kMove = EVENT_PEN_MOVE, kCancel = EVENT_PEN_CANCEL, kTap = 0;
using Types = std::vector<u32>;

class UiRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui.Ok());
        ui.Root().SetMainView(&screen);
    }
    UiHarness ui;
    RecordingScreen screen{&ui.Root()};
};

TEST_F(UiRootTest, DeepestVisibleEnabledChildTakesThePen) {
    auto* panel = new PenView(&ui.Root(), Rect(100, 50, 100, 100), 1);
    auto* below = new PenView(&ui.Root(), Rect(10, 10, 50, 50), 2);
    // Overlaps the view below it and is added later, so it is the one on top where both contain
    // the point.
    auto* above = new PenView(&ui.Root(), Rect(20, 20, 50, 50), 3);
    // This view and the disabled one cover the whole panel and are added last. If either flag were
    // ignored they would take the taps meant for the children and the panel.
    auto* hidden = new PenView(&ui.Root(), Rect(0, 0, 100, 100), 4, VIEW_ENABLED);
    auto* disabled = new PenView(&ui.Root(), Rect(0, 0, 100, 100), 5, VIEW_VISIBLE);
    screen.AddChild(panel);
    panel->AddChild(below);
    panel->AddChild(above);
    panel->AddChild(hidden);
    panel->AddChild(disabled);

    ui.Tap(125, 75);   // (25, 25) in the panel: both children overlap there
    ui.Tap(115, 65);   // only the lower child
    ui.Tap(190, 140);  // no child: the panel itself
    ui.Tap(5, 5);      // outside the panel: the screen
    ASSERT_TRUE(ui.Pump());

    EXPECT_EQ(above->Types(), (Types{kDown, kUp, kTap}));
    EXPECT_EQ(above->pen[0].point, Point(125, 75)) << "pen points are screen points";
    EXPECT_EQ(below->Types(), (Types{kDown, kUp, kTap}));
    EXPECT_EQ(panel->Types(), (Types{kDown, kUp, kTap}));
    EXPECT_TRUE(hidden->pen.empty());
    EXPECT_TRUE(disabled->pen.empty());
    EXPECT_EQ(screen.pen.size(), 3u);
    EXPECT_EQ(ui.Root().CapturedView(), nullptr);
}

TEST_F(UiRootTest, PenStaysWithItsViewAndTapsOnlyInside) {
    auto* view = new PenView(&ui.Root(), Rect(10, 10, 40, 40));
    screen.AddChild(view);
    ui.PenDown(20, 20);
    // The point is far outside the view, but the view took the pen down and so keeps hearing the
    // stroke until the pen is lifted.
    ui.PenMove(200, 200);
    ui.PenUp(200, 200);  // lifted outside: pen up, no tap
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(view->Types(), (Types{kDown, kMove, kUp}));
    EXPECT_TRUE(screen.pen.empty()) << "the stroke belongs to the view that took the pen";

    view->pen.clear();
    ui.PenMove(30, 30);  // no view holds the pen: nobody hears moves
    ASSERT_TRUE(ui.Pump());
    EXPECT_TRUE(view->pen.empty());
}

// Whatever takes the view holding the pen out of the pen's reach ends its stroke without a
// pen-up or a tap: what the pen-up would drop on is no longer what the player sees.
TEST_F(UiRootTest, AStrokeCutShortEndsWithACancelAndNoTap) {
    // A button turns the page the holder lies on.
    struct PagedScreen : RecordingScreen {
        using RecordingScreen::RecordingScreen;
        // Returning true marks the button as handled. The page is hidden inside the button's
        // dispatch, while the holder on it still has the pen.
        bool OnKeyDown(HardwareButton b) override {
            if (b != BTN_RIGHT) return false;
            page->visible = 0;
            return true;
        }
        // Has to be set before a button is pumped, because the handler uses it without a check.
        View* page = nullptr;
    };
    RecordingScreen other(&ui.Root());
    RecordingWindow window(&ui.Root(), Size(100, 60));
    struct Case {
        const char* name;
        std::function<void()> cut;  // between the pen's last move and its pen-up
        // Undoes a cut that would outlast its case. The window is shared by all the cases, so it
        // must leave the modal stack before the next one begins.
        std::function<void()> after;
    } cases[] = {
        {"a button turns the page", [&] { ui.KeyPress(BTN_RIGHT); }, [] {}},
        {"the page is turned by the game between events", [&] {}, [] {}},
        {"a second pen goes down", [&] { ui.PenDown(200, 200); }, [] {}},
        {"the window loses the focus",
         [&] {
             sys::headless::FocusLost();
             sys::headless::FocusGained();
         },
         [] {}},
        {"a window opens over the screen",
         [&] {
             // The window is pushed without RunModal, so the test switches its visible flag
             // itself.
             window.visible = 1;
             ui.Root().PushModal(&window);
         },
         [&] {
             ui.Root().PopModal();
             window.visible = 0;
         }},
        {"another screen is shown", [&] { ui.Root().SetMainView(&other); }, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PagedScreen paged(&ui.Root());
        auto* page = new PenView(&ui.Root(), Rect(0, 0, 320, 200), 1);
        auto* holder = new PenView(&ui.Root(), Rect(10, 10, 100, 100), 2);
        paged.AddChild(page);
        page->AddChild(holder);
        paged.page = page;
        ui.Root().SetMainView(&paged);
        ui.PenDown(20, 20);
        ui.PenMove(30, 30);
        // The pen down and the move are delivered before the cut, so the holder really has the pen
        // when the cut comes.
        ASSERT_TRUE(ui.Pump());
        ASSERT_TRUE(ui.Root().PenReaches(holder));
        c.cut();
        // The page is a local of this loop and the table above cannot capture it, so this case is
        // picked out by its name. The two strings must stay equal, or the case cuts nothing.
        if (std::string(c.name) == "the page is turned by the game between events") page->visible = 0;
        ui.PenMove(40, 40);
        ui.PenUp(40, 40);
        ASSERT_TRUE(ui.Pump());
        // The cancel stands in the place of the pen up. Neither the move to (40, 40) nor the lift
        // there is delivered, although both points lie inside the holder.
        EXPECT_EQ(holder->Types(), (Types{kDown, kMove, kCancel}));
        EXPECT_TRUE(page->pen.empty());
        EXPECT_TRUE(paged.pen.empty()) << "nobody takes the rest of the stroke";
        EXPECT_TRUE(other.pen.empty());
        EXPECT_TRUE(window.Types().empty());
        EXPECT_EQ(ui.Root().CapturedView(), nullptr);
        c.after();
        // The paged screen dies with this pass, so the root is pointed at a longer-lived view
        // first.
        ui.Root().SetMainView(&screen);
    }
}

// Only a shown view of the tree in front can be reached: a drag drops on nothing else.
TEST_F(UiRootTest, PenReachesOnlyShownViewsOfTheTreeInFront) {
    auto* page = new PenView(&ui.Root(), Rect(0, 0, 100, 100), 1);
    auto* inside = new PenView(&ui.Root(), Rect(10, 10, 20, 20), 2);
    screen.AddChild(page);
    page->AddChild(inside);
    // Visible and enabled but never added to a parent, so its own flags alone would let it
    // through.
    PenView loose(&ui.Root(), Rect(0, 0, 10, 10));
    EXPECT_TRUE(ui.Root().PenReaches(inside));
    EXPECT_FALSE(ui.Root().PenReaches(&loose)) << "in no tree shown";
    // The view inside keeps its own visible flag, so the answer has to come from checking its
    // parents as well.
    page->visible = 0;
    EXPECT_FALSE(ui.Root().PenReaches(inside)) << "on a hidden page";
    page->visible = 1;

    auto* popup = new BoxPopup(&ui.Root(), Size(40, 40));
    ui.Root().ShowPopup(popup, Point(200, 100), Rect(0, 0, 320, 240), 0);
    EXPECT_TRUE(ui.Root().PenReaches(inside)) << "a pop-up leaves the screen under it";
    EXPECT_TRUE(ui.Root().PenReaches(popup));
    ui.Root().DestroyPopup();

    RecordingWindow window(&ui.Root(), Size(40, 40));
    window.visible = 1;
    ui.Root().PushModal(&window);
    EXPECT_FALSE(ui.Root().PenReaches(inside)) << "under a window";
    EXPECT_TRUE(ui.Root().PenReaches(&window));
    ui.Root().PopModal();
}

TEST_F(UiRootTest, DisabledRootTargetTakesThePenWithoutPenDown) {
    // Without VIEW_ENABLED the view is disabled. As the main view it still takes the pen, but it
    // is not told of the pen down.
    PenView plain(&ui.Root(), Rect(0, 0, 100, 100), 1, VIEW_VISIBLE);
    ui.Root().SetMainView(&plain);
    ui.Tap(40, 40);
    ui.PenDown(40, 40);
    ui.PenUp(300, 10);
    ASSERT_TRUE(ui.Pump());
    // The first stroke gives a pen up and a tap. The second is lifted at (300, 10), outside the
    // view, and gives a pen up alone.
    EXPECT_EQ(plain.Types(), (Types{kUp, kTap, kUp}));
    // The plain view is a local, so the root stops using it before it is destroyed.
    ui.Root().SetMainView(&screen);
}

TEST_F(UiRootTest, TapOutsidePopupOnlyClosesIt) {
    // Two flags, because closing and deleting are separate stages: the pen down hides the pop-up
    // and the pen up deletes it.
    bool closed = false, deleted = false;
    auto* popup = new BoxPopup(&ui.Root(), Size(60, 40), Size(0, 0), &closed, &deleted);
    ui.Root().ShowPopup(popup, Point(100, 100), Rect(0, 0, 320, 240), PlaceBelow | PlaceRight);
    ASSERT_EQ(popup->GetScreenRect(), Rect(100, 100, 60, 40));

    // Pumped apart from the pen up so that the state between the two can be checked. The hidden
    // pop-up stays with the root during that time, and the lift is not passed to the screen.
    ui.PenDown(10, 10);
    ASSERT_TRUE(ui.Pump());
    EXPECT_TRUE(closed);
    EXPECT_EQ(popup->visible, 0);
    EXPECT_FALSE(deleted) << "kept until the pen is lifted";
    EXPECT_TRUE(screen.pen.empty());

    ui.PenUp(10, 10);
    ASSERT_TRUE(ui.Pump());
    EXPECT_TRUE(deleted);
    EXPECT_EQ(ui.Root().GetPopup(), nullptr);
    EXPECT_TRUE(screen.pen.empty()) << "neither the pen down nor the pen up reached the screen";

    ui.Tap(10, 10);
    ASSERT_TRUE(ui.Pump());
    EXPECT_EQ(screen.pen.size(), 3u) << "with the pop-up gone the screen has the pen again";
}

TEST_F(UiRootTest, TapInsidePopupReachesIt) {
    auto* popup = new BoxPopup(&ui.Root(), Size(60, 40));
    ui.Root().ShowPopup(popup, Point(100, 100), Rect(0, 0, 320, 240), PlaceBelow | PlaceRight);
    ui.Tap(120, 120);
    ASSERT_TRUE(ui.Pump());
    ASSERT_EQ(ui.Root().GetPopup(), popup);
    EXPECT_EQ(popup->pen.size(), 2u);
    EXPECT_TRUE(screen.pen.empty());
}

TEST_F(UiRootTest, ButtonsGoToTheGameWhilePopupIsShown) {
    // Both the screen and the window would handle this button if they were asked. That it arrives
    // at the game, as a down and an up, shows the pop-up keeps it from both.
    screen.handles = BTN_ENTER;
    RecordingWindow window(&ui.Root(), Size(100, 60));
    window.handles = BTN_ENTER;
    // The pop-up is opened from inside the nested loop, so it is shown while the window is already
    // the top modal one. The empty steps give the button passes to be delivered in before the
    // window ends.
    ui.Script({[&] {
                   ui.Root().ShowPopup(new BoxPopup(&ui.Root(), Size(40, 40)), Point(0, 0), Rect(0, 0, 320, 240), 0);
                   ui.KeyPress(BTN_ENTER);
               },
               [] {}, [] {}, [&] { window.EndModal(0); }});
    window.RunModal();
    ASSERT_EQ(ui.Handler().keys.size(), 2u);
    EXPECT_EQ(ui.Handler().keys[0].button, BTN_ENTER);
    EXPECT_TRUE(window.keys.empty());
    EXPECT_TRUE(screen.keys.empty());
    ui.Root().DestroyPopup();
}

TEST_F(UiRootTest, ButtonsGoToTopWindowOrScreenThenToTheGame) {
    screen.handles = BTN_UP;
    ui.KeyPress(BTN_UP);
    ui.KeyPress(BTN_DOWN);
    ASSERT_TRUE(ui.Pump());
    // The screen is offered both buttons, since it is asked first; its answer then decides whether
    // the game hears them.
    EXPECT_EQ(screen.keys, (std::vector<HardwareButton>{BTN_UP, BTN_DOWN}));
    ASSERT_EQ(ui.Handler().keys.size(), 2u) << "only the unhandled button's down and up";
    EXPECT_EQ(ui.Handler().keys[0].button, BTN_DOWN);

    RecordingWindow window(&ui.Root(), Size(100, 60));
    window.handles = BTN_LEFT;
    // Both logs are emptied so that the second half counts just its own buttons.
    ui.Handler().keys.clear();
    screen.keys.clear();
    ui.Script({[&] {
                   ui.KeyPress(BTN_LEFT);
                   ui.KeyPress(BTN_UP);
               },
               [] {}, [&] { window.EndModal(0); }});
    window.RunModal();
    // The window refuses BTN_UP. It then goes straight to the game, although the screen below
    // would have handled it.
    EXPECT_EQ(window.keys, (std::vector<HardwareButton>{BTN_LEFT, BTN_UP}));
    EXPECT_TRUE(screen.keys.empty()) << "the screen under a window hears no buttons";
    ASSERT_EQ(ui.Handler().keys.size(), 2u);
    EXPECT_EQ(ui.Handler().keys[0].button, BTN_UP);
}

TEST_F(UiRootTest, ModalWindowTakesEveryPenDownAndTapsOnlyInside) {
    RecordingWindow window(&ui.Root(), Size(100, 60));  // centred: (110, 90, 100, 60)
    // The place of the lift decides the tap, not that of the pen down. The stroke from (5, 5) to
    // (6, 6) gives none, while the one from (5, 5) to (150, 100) gives one, as that point lies
    // inside (110, 90, 100, 60).
    ui.Script({[&] {
                   ui.PenDown(5, 5);  // outside the window
                   ui.PenUp(6, 6);
               },
               [] {},
               [&] {
                   ui.PenDown(5, 5);
                   ui.PenUp(150, 100);  // lifted inside
               },
               [] {}, [&] { window.EndModal(3); }});
    EXPECT_EQ(window.RunModal(), 3);
    EXPECT_EQ(window.GetScreenRect(), Rect(110, 90, 100, 60));
    EXPECT_EQ(window.Types(), (Types{kDown, kUp, kDown, kUp, kTap}));
    EXPECT_EQ(window.pen[0].point, Point(5, 5));
    EXPECT_EQ(window.pen[1].point, Point(6, 6));
    EXPECT_TRUE(screen.pen.empty());
    EXPECT_EQ(ui.Root().ModalCount(), 0u);
}

TEST_F(UiRootTest, DestroyedViewsAreForgotten) {
    auto* holder = new PenView(&ui.Root(), Rect(0, 0, 50, 50));
    screen.AddChild(holder);
    // The pen is left down, so the view is deleted while it is still the captured one.
    ui.PenDown(10, 10);
    ASSERT_TRUE(ui.Pump());
    ASSERT_EQ(ui.Root().CapturedView(), holder);
    // Taking the view out of the tree leaves it to the caller, hence the delete that follows.
    screen.RemoveChild(holder);
    delete holder;
    EXPECT_EQ(ui.Root().CapturedView(), nullptr);
    ui.PenMove(20, 20);
    ui.PenUp(20, 20);
    ASSERT_TRUE(ui.Pump()) << "no event reaches the deleted view";

    auto* popup = new BoxPopup(&ui.Root(), Size(40, 40));
    ui.Root().ShowPopup(popup, Point(0, 0), Rect(0, 0, 320, 240), 0);
    // Deleted directly and not through DestroyPopup, so the root has to learn of it from the
    // destruction itself.
    delete popup;
    EXPECT_EQ(ui.Root().GetPopup(), nullptr);

    {
        // The block ends the screen's life while it is still the main view. The root must drop its
        // pointer, or the tap and the button below would reach a destroyed object.
        RecordingScreen other(&ui.Root());
        ui.Root().SetMainView(&other);
    }
    EXPECT_EQ(ui.Root().MainView(), nullptr);
    ui.Tap(5, 5);
    ui.KeyPress(BTN_UP);
    ASSERT_TRUE(ui.Pump());

    auto* window = new RecordingWindow(&ui.Root(), Size(40, 40));
    // Deleted while on the modal stack, without PopModal; the count must fall back to zero by
    // itself.
    ui.Root().PushModal(window);
    delete window;
    EXPECT_EQ(ui.Root().ModalCount(), 0u);
    ui.Root().SetMainView(&screen);
}

// A screen whose own tap handler replaces it: the switch is at once, the deletion waits.
class LeavingScreen : public Screen {
public:
    LeavingScreen(UiRoot* root, bool* deleted, Screen* next) : Screen(root), deleted_(deleted), next_(next) {}
    ~LeavingScreen() override { *deleted_ = true; }
    // The screen puts its successor in place first and then hands itself over for deletion. The
    // lines after that still write to its members, so the deletion has to wait until this handler
    // has returned.
    void OnTap(const Point&) override {
        root->SetMainView(next_);
        root->DeleteWhenIdle(this);
        stillHere = !*deleted_;
        ++taps;  // touches the screen after handing it over
    }
    bool stillHere = false;
    int taps = 0;

private:
    // Points outside the screen, so the flag can be read after the screen is gone.
    bool* deleted_;
    Screen* next_;
};

TEST_F(UiRootTest, ScreenLeftFromItsOwnHandlerIsDeletedAfterTheDispatch) {
    bool deleted = false;
    // Not to be used after the pump, which deletes it; the checks read the flag instead.
    auto* leaving = new LeavingScreen(&ui.Root(), &deleted, &screen);
    ui.Root().SetMainView(leaving);
    ui.Tap(50, 50);
    ASSERT_TRUE(ui.Pump());
    EXPECT_TRUE(deleted);
    EXPECT_EQ(ui.Root().MainView(), &screen);

    bool deletedNow = false;
    ui.Root().DeleteWhenIdle(new LeavingScreen(&ui.Root(), &deletedNow, &screen));
    EXPECT_TRUE(deletedNow) << "outside any dispatch the deletion is at once";

    bool deletedLater = false;
    {
        // Holding the scope counts as being inside a dispatch. The queued screen survives until
        // the closing brace and is deleted as the scope ends.
        UiRoot::BusyScope busy(ui.Root());
        ui.Root().DeleteWhenIdle(new LeavingScreen(&ui.Root(), &deletedLater, &screen));
        EXPECT_FALSE(deletedLater);
    }
    EXPECT_TRUE(deletedLater);
}

TEST_F(UiRootTest, ScreenLeftInsideNestedLoopWaitsForTheOuterDispatch) {
    bool deleted = false;
    bool aliveAfterModal = false;
    // Opens a window from its tap handler and is replaced while that window's loop runs. Two
    // levels are then active, the outer dispatch and the nested loop, and this object is in use by
    // the outer one.
    struct OpensDialog : Screen {
        OpensDialog(UiRoot* root, UiHarness* ui, bool* deleted, bool* alive, Screen* next)
            : Screen(root), ui_(ui), deleted_(deleted), alive_(alive), next_(next) {}
        ~OpensDialog() override { *deleted_ = true; }
        void OnTap(const Point&) override {
            RecordingWindow window(root, Size(50, 50));
            ui_->Script({[&] {
                root->SetMainView(next_);
                // Queued from inside the nested loop. Deleting when that loop ends would be too
                // early, because OnTap is still running on this object.
                root->DeleteWhenIdle(this);
                window.EndModal(0);
            }});
            // After the loop returns the handler still reads deleted_ and writes through alive_,
            // both members of this object.
            window.RunModal();
            *alive_ = !*deleted_;
        }
        UiHarness* ui_;
        bool* deleted_;
        bool* alive_;
        Screen* next_;
    };
    ui.Root().SetMainView(new OpensDialog(&ui.Root(), &ui, &deleted, &aliveAfterModal, &screen));
    ui.Tap(10, 10);
    ASSERT_TRUE(ui.Pump());
    EXPECT_TRUE(aliveAfterModal);
    EXPECT_TRUE(deleted);
}

TEST_F(UiRootTest, DrawingOrderAndPresentRectangle) {
    // Fills its rectangle with one flat colour, so a single pixel tells which view was drawn last
    // at that place.
    struct Painter : View {
        Painter(UiRoot* root, Rect r, u16 colour)
            : View(root, r, VIEW_PLAIN, 0, VIEW_VISIBLE | VIEW_ENABLED), c(colour) {}
        void Draw() override { root->BackBuffer()->FillRect(GetScreenRect(), c); }
        u16 c;
    };
    struct Overlay : DragOverlay {
        void Draw(Image16& target) override { target.FillRect(Rect(0, 0, 4, 4), 0x1234); }
    } overlay;
    Painter main(&ui.Root(), Rect(0, 0, 320, 240), 0x0101);
    ui.Root().SetMainView(&main);
    RecordingWindow window(&ui.Root(), Size(40, 40));
    window.SetRect(Rect(0, 0, 40, 40));
    window.AddChild(new Painter(&ui.Root(), Rect(0, 0, 20, 20), 0x0202));
    window.visible = 1;
    ui.Root().PushModal(&window);
    // A 10 by 10 pop-up in bounds of the same size can only lie at (0, 0), in the window's corner.
    ui.Root().ShowPopup(new BoxPopup(&ui.Root(), Size(10, 10)), Point(0, 0), Rect(0, 0, 10, 10), 0);
    ui.Root().GetPopup()->AddChild(new Painter(&ui.Root(), Rect(0, 0, 10, 10), 0x0303));
    ui.Root().SetOverlay(&overlay);

    Rect present(0, 0, 0, 0);
    ui.Root().Draw(present);
    // The four sizes are nested from the same corner: overlay 4, pop-up 10, painted child 20, main
    // view 320 by 240. Each pixel lies just past the smaller layers, so (6, 6) misses the overlay
    // and (15, 15) the pop-up.
    EXPECT_EQ(ui.Pixel(2, 2), 0x1234) << "the overlay lies over everything";
    EXPECT_EQ(ui.Pixel(6, 6), 0x0303) << "the pop-up over the window";
    EXPECT_EQ(ui.Pixel(15, 15), 0x0202) << "the window over the main view";
    EXPECT_EQ(ui.Pixel(100, 100), 0x0101);

    ui.Root().SetOverlay(nullptr);
    // Draw adds to the rectangle it is given, so it is emptied before a frame whose own area is to
    // be checked.
    present = Rect(0, 0, 0, 0);
    ui.Root().Draw(present);
    EXPECT_EQ(present, Rect(0, 0, 320, 240)) << "the frame after a drag shows that it ended";
    present = Rect(0, 0, 0, 0);
    ui.Root().Draw(present);
    EXPECT_EQ(present, Rect(0, 0, 0, 0)) << "nothing dirty: nothing to present";

    // Marking just the child limits the presented area to its 20 by 20; the window around it stays
    // out of it.
    window.children[0]->dirty = 1;
    ui.Root().Draw(present);
    EXPECT_EQ(present, Rect(0, 0, 20, 20));
    // The window is marked dirty and then hidden. Its flag must survive the frame, so that the
    // window is drawn when it is shown again.
    window.dirty = 1;
    window.visible = 0;
    present = Rect(0, 0, 0, 0);
    ui.Root().Draw(present);
    EXPECT_EQ(present, Rect(0, 0, 0, 0)) << "a hidden view keeps its dirty flag";
    EXPECT_EQ(window.dirty, 1);

    ui.Root().DestroyPopup();
    EXPECT_EQ(ui.Root().PopModal(), &window);
    // The earlier frames had left the main view clean, so the mark comes from taking the pop-up
    // and the window away.
    EXPECT_EQ(main.dirty, 1) << "whoever hides a root view marks the main view";
    ui.Root().SetMainView(&screen);
}

TEST(UnionRect, EmptyTakesTheAddedRectElseCovering) {
    // A width of 0 is enough to count as empty, whatever the height. If its corner (5, 5) took
    // part, the result would be (5, 5, 10, 20).
    Rect present(5, 5, 0, 10);
    UnionRect(present, Rect(10, 20, 5, 5));
    EXPECT_EQ(present, Rect(10, 20, 5, 5));
    UnionRect(present, Rect(0, 30, 2, 2));
    // Across, the cover runs from 0 to max(15, 2) = 15; down, from 20 to max(25, 32) = 32, which
    // makes the height 12.
    EXPECT_EQ(present, Rect(0, 20, 15, 12));
}

}  // namespace

namespace {

// The harness speaks back-buffer pixels and hardware buttons on every kind of panel.
TEST(UiHarnessPanels, TapsAndButtonsArriveWhereScripted) {
    namespace headless = sys::headless;
    struct Case {
        const char* label;
        headless::PanelSpec panel;
        u32 flags;
    } cases[] = {
        {"portrait", headless::PortraitPanel(), ScreenFlags::Rotate},
        {"portrait, other way", headless::PortraitPanel(), ScreenFlags::Rotate | ScreenFlags::OtherWay},
        {"landscape", headless::LandscapePanel(), ScreenFlags::Rotate},
        {"landscape, other way", headless::LandscapePanel(), ScreenFlags::Rotate | ScreenFlags::OtherWay},
        {"vga", headless::VgaPanel(), ScreenFlags::Rotate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Panel and flags are given at construction, so each case gets a harness of its own, and
        // the screen declared after it is destroyed first.
        UiHarness ui(c.panel, c.flags);
        ASSERT_TRUE(ui.Ok());
        RecordingScreen screen(&ui.Root());
        ui.Root().SetMainView(&screen);
        // Opposite corners show a mirrored axis, since (0, 0) would arrive at another corner. The
        // point (200, 30) is off centre both ways and shows swapped axes too.
        ui.Tap(0, 0);
        ui.Tap(319, 239);
        ui.Tap(200, 30);
        ui.KeyPress(BTN_LEFT);
        ui.KeyPress(BTN_PROG2);
        ASSERT_TRUE(ui.Pump());
        // Three taps give three records each, pen down, pen up and tap, so the pen downs are at 0,
        // 3 and 6.
        ASSERT_EQ(screen.pen.size(), 9u);
        EXPECT_EQ(screen.pen[0].point, Point(0, 0));
        EXPECT_EQ(screen.pen[3].point, Point(319, 239));
        EXPECT_EQ(screen.pen[6].point, Point(200, 30));
        EXPECT_EQ(screen.keys, (std::vector<HardwareButton>{BTN_LEFT, BTN_PROG2}));
    }
}

}  // namespace
