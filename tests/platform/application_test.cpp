/*
 * Runs an Application on the headless window, input and display, then checks what reached the
 * handler, the view and the panel. Tests script keys, stylus, focus, paint and close requests,
 * which wait until passes of the application take them up, and they set the clock by hand. A pass
 * either works through waiting messages or ticks; a tick delivers input held in the ring, calls
 * Update, presents what was redrawn and sleeps. The headless state is shared by the whole program,
 * so tests that use it reset it first, through Start or directly.
 */
#include "engine/platform/application.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/screen_flags.h"
#include "engine/platform/sys/headless/headless.h"
#include "engine/platform/sys/messages.h"
#include "engine/ui/button.h"
#include "engine/ui/command_listener.h"
#include "support/engine/demo_frame.h"

namespace {

using namespace ScreenFlags;
namespace headless = sys::headless;

class ApplicationTest : public ::testing::Test {
protected:
    // May be called again within one test: application and view are replaced, while the handler
    // keeps the updates and keys it has recorded. A failed ASSERT here leaves Start, not the test
    // that called it.
    void Start(const headless::PanelSpec& panel = headless::PortraitPanel(), u32 flags = Rotate) {
        headless::Reset(panel);
        view.reset();  // a view goes before the root it was built on
        app = std::make_unique<Application>();
        ASSERT_TRUE(app->Init(u"Tarnwick", &handler, 10, flags));
        view = std::make_unique<DemoView>(&app->GetUiRoot(), Rect(0, 0, 320, 240));
        app->GetUiRoot().SetMainView(view.get());
    }
    void TearDown() override {
        // The root was given a plain pointer, so it is detached while view and root are both
        // alive. Tests that never call Start have no application here.
        if (app) app->GetUiRoot().SetMainView(nullptr);
    }
    // Runs passes until one ticks (calls Update).
    void Tick() {
        // Passes that handle messages add no update, so several may go by first. The limit of 100
        // turns a loop that never ticks into a failure instead of a hang, and the last check rules
        // out two updates in one pass.
        const size_t before = handler.updates.size();
        for (int i = 0; i < 100 && handler.updates.size() == before; ++i) ASSERT_TRUE(app->RunFrame());
        ASSERT_EQ(handler.updates.size(), before + 1);
    }

    // Members are destroyed in reverse order: the view before the application whose root it was
    // built on, and the handler last because the application was given its address.
    DemoHandler handler;
    std::unique_ptr<Application> app;
    std::unique_ptr<DemoView> view;
};

TEST_F(ApplicationTest, InitOpensEverything) {
    Start();
    EXPECT_TRUE(app->IsInitialised());
    EXPECT_TRUE(headless::WindowOpen());
    EXPECT_TRUE(headless::InputOpen());
    EXPECT_TRUE(headless::DisplayOpen());
    EXPECT_EQ(headless::WindowTitle(), u"Tarnwick");
    EXPECT_EQ(app->ScreenWidth(), 240);
    EXPECT_EQ(app->ScreenHeight(), 320);
    // The screen is 240 by 320, and Rotate makes the back buffer 320 by 240.
    EXPECT_EQ(app->BackBuffer().Width(), 320u);
    EXPECT_EQ(app->BackBuffer().Height(), 240u);
    EXPECT_EQ(app->GetUiRoot().BackBuffer(), &app->BackBuffer());
    app->Close();
    EXPECT_FALSE(headless::WindowOpen());
    EXPECT_FALSE(headless::InputOpen());
    EXPECT_FALSE(headless::DisplayOpen());
    EXPECT_EQ(app->Handler(), nullptr);
}

TEST_F(ApplicationTest, LandscapeScreenKeepsItsSize) {
    Start(headless::LandscapePanel(), Rotate);
    EXPECT_EQ(app->Flags(), Rotate) << "the landscape bit is only passed on";
    EXPECT_EQ(app->BackBuffer().Width(), 320u);
    EXPECT_EQ(app->BackBuffer().Height(), 240u);
}

TEST_F(ApplicationTest, InitFailureClosesWhatWasOpened) {
    // Each round resets the headless state and uses a fresh Application, so nothing carries over.
    // Whichever device fails to open, all three must read closed afterwards.
    for (headless::Failure failure :
         {headless::Failure::Window, headless::Failure::Input, headless::Failure::Display}) {
        headless::Reset();
        headless::SetFailure(failure);
        Application a;
        EXPECT_FALSE(a.Init(u"Tarnwick", &handler, 10, Rotate));
        EXPECT_FALSE(a.IsInitialised());
        EXPECT_FALSE(headless::WindowOpen());
        EXPECT_FALSE(headless::InputOpen());
        EXPECT_FALSE(headless::DisplayOpen());
    }
}

TEST_F(ApplicationTest, CloseOfANeverInitialisedApplicationDoesNothing) {
    headless::Reset();
    Application a;
    a.Close();
    EXPECT_FALSE(a.IsInitialised());
    EXPECT_EQ(a.FrameSleep(), 1u);
}

TEST_F(ApplicationTest, ElapsedTime) {
    // Raw values are 16.16 fixed point seconds, ms * 65536 / 1000 rounded down: 16 ms gives
    // 1048576 / 1000 = 1048. At 32768 ms the product reaches 2^31, too large for a signed 32-bit
    // value, and from there on the result is one second.
    struct Case {
        u32 ms;
        i32 raw;
    } cases[] = {{0, 0},           {1, 65},           {10, 655},
                 {16, 1048},       {1000, 0x10000},   {32767, 2147418},
                 {32768, 0x10000}, {600000, 0x10000}, {0xFFFFFFFFu, 0x10000}};
    for (const Case& c : cases) EXPECT_EQ(Application::ElapsedTime(c.ms).Raw(), c.raw) << c.ms;
}

TEST_F(ApplicationTest, TicksFollowTheClock) {
    Start();
    headless::SetTick(5000);
    Tick();  // the first ticked pass: 0 however long start-up took
    // Each ticked pass sleeps 10 ms, then the test moves the clock on by the rest of the gap.
    struct Step {
        u32 extra;  // ms beyond the 10 ms sleep
        i32 raw;
    } steps[] = {{0, 655}, {990, 0x10000}, {6, 1048}, {40000, 0x10000}};
    for (const Step& s : steps) {
        headless::Advance(s.extra);
        Tick();
        EXPECT_EQ(handler.updates.back(), s.raw) << s.extra;
    }
    EXPECT_EQ(handler.updates.front(), 0);
}

TEST_F(ApplicationTest, SameMillisecondAndWrapOfTheTickCount) {
    Start();
    Tick();
    headless::SetTick(0xFFFFFFF0u);  // a jump: this gap counts as one second
    Tick();
    EXPECT_EQ(handler.updates.back(), 0x10000);
    // The previous tick read this same value before it slept, so setting the clock back makes the
    // gap 0 instead of 10 ms.
    headless::SetTick(0xFFFFFFF0u);  // as if the 10 ms sleep took no time
    Tick();
    EXPECT_EQ(handler.updates.back(), 0) << "same millisecond";
    // The sum wraps to 0x10, and unsigned subtraction of 0xFFFFFFF0 from it still gives 32 ms, or
    // 2097 raw.
    headless::SetTick(0xFFFFFFF0u + 32);  // wraps past 2^32
    Tick();
    EXPECT_EQ(handler.updates.back(), (32 << 16) / 1000);
}

TEST_F(ApplicationTest, APassWithWaitingMessagesDoesNotTick) {
    Start();
    Tick();
    headless::KeyPress(sys::kVkReturn);
    headless::PaintRequest();
    // Both totals are noted before the single RunFrame, so the checks show what that one pass
    // added.
    const u32 slept = headless::SleptMilliseconds();
    const i32 presents = headless::PresentCount();
    ASSERT_TRUE(app->RunFrame());
    EXPECT_EQ(handler.updates.size(), 1u) << "no update";
    EXPECT_TRUE(handler.keys.empty()) << "no input events";
    EXPECT_EQ(app->GetInputDevice().Ring().Pending(), 2u) << "the keys wait in the ring";
    EXPECT_EQ(headless::SleptMilliseconds(), slept) << "no sleep";
    EXPECT_EQ(headless::PresentCount(), presents + 1) << "only the paint presented";
    Tick();
    ASSERT_EQ(handler.keys.size(), 2u);
    EXPECT_TRUE(handler.keys[0].down);
    EXPECT_EQ(handler.keys[0].button, BTN_ENTER);
    EXPECT_EQ(headless::SleptMilliseconds(), slept + 10);
}

TEST_F(ApplicationTest, PresentsOnlyWhatWasRedrawn) {
    Start();
    Tick();  // the new view is dirty: presented
    EXPECT_EQ(headless::PresentCount(), 1);
    EXPECT_GE(view->draws, 1);
    Tick();
    Tick();
    EXPECT_EQ(headless::PresentCount(), 1) << "nothing dirty, nothing presented";
    EXPECT_EQ(view->draws, 1) << "an idle frame draws nothing";
    view->dirty = 1;
    Tick();
    EXPECT_EQ(headless::PresentCount(), 2);
    // This is the last pixel of the back buffer, so a picture cut short on either axis would fail
    // here.
    EXPECT_EQ(headless::LastPresent().Back(319, 239), TestColour(319, 239));
}

TEST_F(ApplicationTest, QuitEndsTheLoop) {
    Start();
    // The request is already waiting when Run starts, so the loop has to end on it without a call
    // to Quit.
    headless::Close();
    EXPECT_EQ(app->Run(), 0);
    EXPECT_TRUE(app->IsQuitting());

    Start();
    // The handler outlives the second Start, so the size counts updates since the test began.
    handler.onUpdate = [this] {
        if (handler.updates.size() == 3) app->Quit();
    };
    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(handler.updates.size(), 3u);
}

TEST_F(ApplicationTest, QuitDuringANestedLoopReachesEveryLoop) {
    Start();
    int nestedPasses = 0;
    bool nestedEnded = false;
    // This runs inside the outer pass while it delivers the key. The first nested RunFrame takes
    // the quit message and returns false, hence zero nested passes; the application has to
    // remember the quit, because the message is gone when Run looks again.
    handler.onKeyDown = [&](HardwareButton) {
        // A modal loop: runs passes until a pass removes the quit message.
        headless::Close();
        while (app->RunFrame()) ++nestedPasses;
        nestedEnded = true;
    };
    headless::KeyDown(sys::kVkReturn);
    EXPECT_EQ(app->Run(), 0);
    EXPECT_TRUE(nestedEnded);
    EXPECT_TRUE(app->IsQuitting()) << "the outer loops see the quit too";
    EXPECT_EQ(nestedPasses, 0);
    EXPECT_EQ(handler.updates.size(), 1u) << "the pass that ran the nested loop finishes, then Run stops";
}

TEST_F(ApplicationTest, FocusSuspendsAndPaintPresents) {
    Start();
    Tick();
    EXPECT_EQ(headless::PresentCount(), 1);
    headless::FocusLost();
    Tick();
    EXPECT_TRUE(headless::DisplaySuspended());
    // Ticks go on while the display is suspended, but neither this redraw nor the paint request
    // may raise the present count.
    view->dirty = 1;
    Tick();
    headless::PaintRequest();
    Tick();
    EXPECT_EQ(headless::PresentCount(), 1) << "nothing reaches the panel in the background";
    headless::FocusGained();
    headless::PaintRequest();
    Tick();
    EXPECT_FALSE(headless::DisplaySuspended());
    EXPECT_EQ(headless::PresentCount(), 2) << "the paint presents once more";
}

TEST_F(ApplicationTest, MinimizeAndEventOrder) {
    Start();
    app->Minimize();
    EXPECT_TRUE(headless::WindowMinimized());
    // The tap is scripted between the two halves of a key press, and one tick delivers all of it.
    headless::KeyDown(sys::kVkApp1 + 2);
    headless::Tap(120, 160);
    headless::KeyUp(sys::kVkApp1 + 2);
    Tick();
    ASSERT_EQ(handler.keys.size(), 2u);
    EXPECT_EQ(handler.keys[0].button, BTN_PROG3);
    EXPECT_FALSE(handler.keys[1].down);
    ASSERT_EQ(view->pen.size(), 3u);
    EXPECT_EQ(view->pen[0].type, static_cast<u32>(EVENT_PEN_DOWN));
    EXPECT_EQ(view->pen[1].type, static_cast<u32>(EVENT_PEN_UP));
    EXPECT_EQ(view->pen[2].type, 0u) << "a tap inside the view";
}

TEST_F(ApplicationTest, FocusLostDuringAPressCancelsItInTheUi) {
    struct Taps : CommandListener {
        int count = 0;
        void OnCommand(Control*, i32, i32) override { ++count; }
    } taps;
    Start();
    // The rectangle is x, y, width, height, so the button covers 100 to 139 on both axes.
    auto* button = new Button(&app->GetUiRoot(), &taps, Rect(100, 100, 40, 40), 7, VIEW_VISIBLE | VIEW_ENABLED);
    view->AddChild(button);
    // Portrait panel without OtherWay: back-buffer (x, y) is panel (y, 319 - x).
    headless::PenDown(120, 319 - 120);
    Tick();
    ASSERT_EQ(app->GetUiRoot().CapturedView(), button);
    ASSERT_NE(button->state & 1u, 0u) << "pressed";
    // Both focus changes are queued before one tick, so the press must be cancelled even though
    // focus has already returned when that tick runs.
    headless::FocusLost();
    headless::FocusGained();
    Tick();
    EXPECT_EQ(app->GetUiRoot().CapturedView(), nullptr) << "the stroke ended in the UI too";
    EXPECT_EQ(button->penDown, 0);
    EXPECT_EQ(button->state & 1u, 0u) << "drawn released";
    EXPECT_EQ(taps.count, 0) << "a cancelled press sends no tap";
    // This is back-buffer (20, 20), outside the button. A capture left over from the cancelled
    // press would keep the tap from the view.
    headless::Tap(20, 319 - 20);
    Tick();
    EXPECT_EQ(taps.count, 0);
    ASSERT_FALSE(view->pen.empty());
    EXPECT_EQ(view->pen.back().type, 0u) << "the next tap reaches the view under it";
    EXPECT_EQ(view->pen.back().point, Point(20, 20));
}

}  // namespace
