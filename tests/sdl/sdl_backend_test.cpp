// The SDL back end in a real X server: the window shows the engine's picture upright, the mouse
// arrives as the stylus at the right back-buffer pixel, the keys as the right buttons. Runs on
// an Xvfb of its own; skipped when no X server can be started.
#include "engine/platform/sys/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/gfx/image16.h"
#include "engine/platform/application.h"
#include "engine/platform/screen_flags.h"
#include "engine/platform/sys/time.h"
#include "engine/ui/ui_root.h"
#include "support/engine/demo_frame.h"
#include "support/engine/x_server.h"

namespace {

using namespace ScreenFlags;

// An Xvfb of this test program, stopped when the program ends (after the window system's
// last call).
test::XServer g_server(true);

class SdlBackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        unsetenv("TARNWICK_PANEL");
        unsetenv("TARNWICK_SCALE");
        available_ = g_server.Start();
        if (available_) setenv("DISPLAY", g_server.Display().c_str(), 1);
        if (!available_) {
            const char* display = std::getenv("DISPLAY");
            available_ = display != nullptr && *display != 0;
        }
    }

    void SetUp() override {
        if (!available_) GTEST_SKIP() << "no X server could be started (Xvfb missing?): SDL window not tested";
        sys::SetClock(nullptr);
        // The software renderer reads back exactly what it drew and loads no GL driver.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sys::UseBackend(&sys::sdl::Instance());
    }

    // Opens the application; false (and the test skipped) when SDL cannot open a window.
    bool Open(u32 flags) {
        view_.reset();  // a view goes before the root it was built on
        app_ = std::make_unique<Application>();
        if (!app_->Init(u"Tarnwick test", &handler_, 10, flags)) return false;
        view_ = std::make_unique<DemoView>(&app_->GetUiRoot(), Rect(0, 0, 320, 240));
        app_->GetUiRoot().SetMainView(view_.get());
        return true;
    }
    // Takes the window down again, the view before the root it was built on.
    void CloseApp() {
        app_->GetUiRoot().SetMainView(nullptr);
        app_->Close();
        view_.reset();
        app_.reset();
    }
    void TearDown() override {
        if (app_) {
            app_->GetUiRoot().SetMainView(nullptr);
            app_->Close();
        }
    }
    // Runs passes until one has ticked and the event queue has been quiet.
    void Settle() {
        const size_t before = handler_.updates.size();
        for (int i = 0; i < 200 && handler_.updates.size() < before + 2; ++i) ASSERT_TRUE(app_->RunFrame());
    }
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void PushButton(bool down, i32 x, i32 y, u8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = sys::sdl::WindowId();
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    void PushMotion(i32 x, i32 y, bool held) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = sys::sdl::WindowId();
        e.motion.state = held ? SDL_BUTTON_LMASK : 0;
        e.motion.x = x;
        e.motion.y = y;
        Push(e);
    }
    void PushKey(SDL_Keycode key, bool down, u16 modifiers = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = sys::sdl::WindowId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.mod = modifiers;
        Push(e);
    }
    // Picture pixels per back-buffer pixel: 2 on the doubled vga panel.
    static i32 Zoom() { return sys::sdl::PictureWidth() / 320; }
    // The back-buffer colour the window shows at back-buffer pixel (x, y).
    u16 Shown(const std::vector<u32>& pixels, i32 width, i32 x, i32 y) {
        i32 wx = 0;
        i32 wy = 0;
        EXPECT_TRUE(sys::sdl::PictureToWindow(x * Zoom(), y * Zoom(), &wx, &wy));
        const u32 argb = pixels[static_cast<size_t>(wy * width + wx)];
        const u32 r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
        return static_cast<u16>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    }
    void ExpectUpright(const std::string& label, bool letterboxed = false) {
        std::vector<u32> pixels;
        i32 w = 0;
        i32 h = 0;
        ASSERT_TRUE(sys::sdl::ReadWindow(&pixels, &w, &h)) << SDL_GetError();
        ASSERT_GE(w, 320);
        const Point points[] = {{0, 0}, {319, 0}, {0, 239}, {319, 239}, {100, 50}, {250, 200}};
        for (const Point& p : points) {
            EXPECT_EQ(Shown(pixels, w, p.x, p.y), TestColour(p.x, p.y)) << label << " " << p.x << "," << p.y;
        }
        if (letterboxed) {
            EXPECT_EQ(pixels[0] & 0xFFFFFF, 0u) << label << ": the letterbox is black";
        }
    }
    void ExpectClickLands(i32 x, i32 y, const std::string& label) {
        i32 wx = 0;
        i32 wy = 0;
        ASSERT_TRUE(sys::sdl::PictureToWindow(x * Zoom(), y * Zoom(), &wx, &wy));
        view_->pen.clear();
        PushButton(true, wx, wy);
        for (int i = 1; i <= 10; ++i) PushMotion(wx + i, wy, true);  // one pump: one move
        PushButton(false, wx + 10, wy);
        // The right button is the pen too (held with the help button, which this window's input
        // does not bind): down and up where it is pressed and released, a tap.
        PushButton(true, wx, wy, SDL_BUTTON_RIGHT);
        PushButton(false, wx, wy, SDL_BUTTON_RIGHT);
        Settle();
        ASSERT_EQ(view_->pen.size(), 7u) << label;
        EXPECT_EQ(view_->pen[0].type, static_cast<u32>(EVENT_PEN_DOWN)) << label;
        EXPECT_EQ(view_->pen[0].point, Point(x, y)) << label;
        EXPECT_EQ(view_->pen[1].type, static_cast<u32>(EVENT_PEN_MOVE)) << label;
        EXPECT_EQ(view_->pen[2].type, static_cast<u32>(EVENT_PEN_UP)) << label;
        EXPECT_EQ(view_->pen[4].type, static_cast<u32>(EVENT_PEN_DOWN)) << label;
        EXPECT_EQ(view_->pen[4].point, Point(x, y)) << label;
        EXPECT_EQ(view_->pen[5].type, static_cast<u32>(EVENT_PEN_UP)) << label;
        EXPECT_EQ(view_->pen[6].type, 0u) << label;
        EXPECT_EQ(view_->pen[6].point, Point(x, y)) << label;
    }
    void ExpectArrows(const std::string& label) {
        handler_.keys.clear();
        for (SDL_Keycode key : {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_RETURN, SDLK_F1, SDLK_F6}) {
            PushKey(key, true);
            PushKey(key, false);
        }
        Settle();
        const HardwareButton want[] = {BTN_UP, BTN_DOWN, BTN_LEFT, BTN_RIGHT, BTN_ENTER, BTN_PROG1, BTN_PROG6};
        ASSERT_EQ(handler_.keys.size(), 14u) << label;
        for (size_t i = 0; i < 7; ++i) EXPECT_EQ(handler_.keys[2 * i].button, want[i]) << label << " key " << i;
    }

    static bool available_;
    DemoHandler handler_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<DemoView> view_;
};

bool SdlBackendTest::available_ = false;

TEST_F(SdlBackendTest, ShowsThePictureUprightAndAnswersTheMouse) {
    for (const char* panel : {"portrait", "landscape", "vga"}) {
        setenv("TARNWICK_PANEL", panel, 1);
        ASSERT_TRUE(sys::sdl::Reconfigure());
        for (u32 flags : {Rotate, Rotate | OtherWay}) {
            const std::string label = std::string(panel) + (flags == Rotate ? ", right-handed" : ", left-handed");
            if (!Open(flags)) GTEST_SKIP() << "SDL cannot open a window here: " << SDL_GetError();
            EXPECT_EQ(app_->BackBuffer().Width(), 320u) << label;
            EXPECT_EQ(app_->GetDisplay().IsVga(), std::string(panel) == "vga") << label;
            Settle();
            ExpectUpright(label);
            ExpectClickLands(200, 60, label);
            ExpectClickLands(5, 230, label);
            ExpectArrows(label);

            // A resized window scales by whole steps and centres the picture.
            SDL_Window* window = SDL_GetWindowFromID(sys::sdl::WindowId());
            SDL_SetWindowSize(window, 700, 700);
            for (int i = 0; i < 100; ++i) {
                int w = 0, h = 0;
                SDL_GetWindowSize(window, &w, &h);
                if (w == 700 && h == 700) break;
                SDL_Delay(10);
                SDL_PumpEvents();
            }
            view_->dirty = 1;
            Settle();
            i32 wx = 0, wy = 0;
            ASSERT_TRUE(sys::sdl::PictureToWindow(0, 0, &wx, &wy));
            const i32 scale = 2 / Zoom();  // 640 x 480 fits once into 700 x 700
            EXPECT_EQ(wx, 30 + scale / 2) << label;
            EXPECT_EQ(wy, 110 + scale / 2) << label;
            ExpectUpright(label + ", resized", true);
            ExpectClickLands(319, 0, label + ", resized");
            CloseApp();
        }
    }
    unsetenv("TARNWICK_PANEL");
    sys::sdl::Reconfigure();
}

// The fused present (the back buffer scaled straight into the window) shows what the
// handheld's way shows: the picture turned into the emulated panel and turned back from it.
TEST_F(SdlBackendTest, TheWindowShowsTheSamePixelsAsThroughThePanel) {
    for (const char* panel : {"portrait", "landscape", "vga"}) {
        for (const char* scale : {"1", "2", "3"}) {
            if (std::string(panel) == "vga" && std::string(scale) == "3") continue;  // larger than the screen
            setenv("TARNWICK_PANEL", panel, 1);
            setenv("TARNWICK_SCALE", scale, 1);
            ASSERT_TRUE(sys::sdl::Reconfigure());
            for (u32 flags : {Rotate, Rotate | OtherWay}) {
                const std::string label =
                    std::string(panel) + " x" + scale + (flags == Rotate ? ", right-handed" : ", left-handed");
                if (!Open(flags)) GTEST_SKIP() << "SDL cannot open a window here: " << SDL_GetError();
                std::vector<std::vector<u32>> shown;
                for (bool twoStep : {false, true}) {
                    sys::sdl::UseTwoStepPresent(twoStep);
                    view_->dirty = 1;
                    Settle();
                    std::vector<u32> pixels;
                    i32 w = 0, h = 0;
                    ASSERT_TRUE(sys::sdl::ReadWindow(&pixels, &w, &h)) << SDL_GetError();
                    EXPECT_EQ(w, 320 * std::atoi(scale) * Zoom()) << label;
                    shown.push_back(pixels);
                    ExpectUpright(label + (twoStep ? ", through the panel" : ""));
                }
                sys::sdl::UseTwoStepPresent(false);
                EXPECT_TRUE(shown[0] == shown[1]) << label;
                CloseApp();
            }
        }
    }
    unsetenv("TARNWICK_PANEL");
    unsetenv("TARNWICK_SCALE");
    sys::sdl::Reconfigure();
}

u32 g_now = 0;

// An animated screen draws in every pass. The loop waits for the window's next frame, so every
// picture goes as soon as it is drawn, sixty a second, and a tap is answered in the present of
// the pass that read it: at once on a still screen, when the next frame begins on a moving one.
TEST_F(SdlBackendTest, AnimatedScreensPresentSixtyTimesASecondAndAnswerATapInTheNextFrame) {
    constexpr u16 kAnswer = 0x07E0;
    struct Flicker : View {
        using View::View;
        void Draw() override {
            ++draws;
            root->BackBuffer()->Fill(pressed ? kAnswer : (draws % 2 != 0 ? 0x001F : 0xF800));
        }
        void OnPenDown(const Point&) override {
            pressed = true;
            pressedAt = g_now;
            dirty = 1;
        }
        int draws = 0;
        bool pressed = false;
        u32 pressedAt = 0;
    };
    if (!Open(Rotate)) GTEST_SKIP() << "SDL cannot open a window here: " << SDL_GetError();
    Flicker flicker(&app_->GetUiRoot(), Rect(0, 0, 320, 240), VIEW_PLAIN, 1, VIEW_VISIBLE | VIEW_ENABLED);
    app_->GetUiRoot().SetMainView(&flicker);
    Settle();
    sys::Clock clock = sys::SystemClock();
    g_now = 5000;  // a frame begins here: 5000 ms are 300 sixtieths
    clock.tickCount = [] { return g_now; };
    clock.sleep = [](u32 ms) { g_now += ms; };
    sys::SetClock(&clock);
    bool animated = true;
    bool tap = false;  // a tap comes 5 ms into the next pass
    handler_.onUpdate = [&] {
        if (animated) flicker.dirty = 1;
        if (!tap) return;
        tap = false;
        g_now += 5;
        i32 wx = 0, wy = 0;
        sys::sdl::PictureToWindow(160, 120, &wx, &wy);
        PushButton(true, wx, wy);
        PushButton(false, wx, wy);
    };
    auto shownColour = [&] {
        std::vector<u32> pixels;
        i32 w = 0, h = 0;
        EXPECT_TRUE(sys::sdl::ReadWindow(&pixels, &w, &h)) << SDL_GetError();
        return pixels.empty() ? u16(0) : Shown(pixels, w, 160, 120);
    };

    // One second: a pass at the start of each of its sixty frames, each presenting its picture.
    const u32 before = sys::sdl::PresentCount();
    flicker.draws = 0;
    while (g_now < 6000) ASSERT_TRUE(app_->RunFrame());
    EXPECT_EQ(g_now, 6000u);
    EXPECT_EQ(flicker.draws, 60);
    EXPECT_EQ(sys::sdl::PresentCount() - before, 60u);

    // Runs passes until one has presented; the tick at which it began.
    auto untilPresented = [&] {
        const u32 was = sys::sdl::PresentCount();
        u32 began = 0;
        for (int i = 0; i < 20 && sys::sdl::PresentCount() == was; ++i) {
            began = g_now;
            EXPECT_TRUE(app_->RunFrame());
        }
        EXPECT_EQ(sys::sdl::PresentCount(), was + 1);
        return began;
    };

    // A tap 5 ms into a frame whose picture has gone is read when the next frame begins (6017),
    // by the pass whose picture answers it.
    tap = true;
    EXPECT_EQ(untilPresented(), 6000u);
    EXPECT_EQ(untilPresented(), 6017u);
    EXPECT_EQ(flicker.pressedAt, 6017u);
    EXPECT_EQ(shownColour(), kAnswer);

    // On a still screen a tap is read at once and answered in the pass that read it.
    animated = false;
    flicker.pressed = false;
    flicker.dirty = 1;
    untilPresented();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(app_->RunFrame());
    ASSERT_NE(shownColour(), kAnswer);
    tap = true;
    const u32 frame = g_now;
    EXPECT_EQ(untilPresented(), frame + 5) << "the pass that reads the tap presents";
    EXPECT_EQ(flicker.pressedAt, frame + 5);
    EXPECT_EQ(shownColour(), kAnswer);

    // A second picture in one frame is held, and goes by itself when the next frame begins,
    // though nothing is drawn then; once.
    flicker.pressed = false;
    flicker.dirty = 1;
    bool twice = true;
    handler_.onUpdate = [&] {
        if (!twice) return;
        twice = false;
        app_->BackBuffer().Fill(0xFFFF);
        app_->GetDisplay().Present(app_->BackBuffer().Bounds());
    };
    const u32 start = untilPresented();  // the white picture; the pass's own is held
    EXPECT_EQ(untilPresented(), start + 17);
    const u16 drawn = shownColour();
    EXPECT_TRUE(drawn == 0x001F || drawn == 0xF800) << drawn;
    const u32 presents = sys::sdl::PresentCount();
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(app_->RunFrame());
    EXPECT_EQ(sys::sdl::PresentCount(), presents);
    handler_.onUpdate = nullptr;
    app_->GetUiRoot().SetMainView(view_.get());
    sys::SetClock(nullptr);
}

// Without a scale the window starts as large as the screen's usable area holds (on the
// 1280 x 1024 test screen: 4 times 320 x 240); TARNWICK_SCALE may ask for up to 16 times the
// picture, but the window starts no larger than what fits, and a scale that fits is kept.
TEST_F(SdlBackendTest, TheStartingScaleIsAtMostWhatFitsTheScreen) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    const int fits = std::min(usable.w / 320, usable.h / 240);
    ASSERT_GE(fits, 2);
    for (const char* scale : {"", "16", "2", "1"}) {
        SCOPED_TRACE(scale);
        if (scale[0] != 0)
            setenv("TARNWICK_SCALE", scale, 1);
        else
            unsetenv("TARNWICK_SCALE");
        ASSERT_TRUE(sys::sdl::Reconfigure());
        if (!Open(Rotate)) GTEST_SKIP() << "SDL cannot open a window here: " << SDL_GetError();
        int w = 0, h = 0;
        SDL_GetWindowSize(SDL_GetWindowFromID(sys::sdl::WindowId()), &w, &h);
        const int expected = scale[0] != 0 ? std::min(std::atoi(scale), fits) : fits;
        EXPECT_EQ(w, 320 * expected);
        EXPECT_EQ(h, 240 * expected);
        EXPECT_LE(w, usable.w);
        EXPECT_LE(h, usable.h);
        CloseApp();
    }
    unsetenv("TARNWICK_SCALE");
    sys::sdl::Reconfigure();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// F11 and Alt+Return switch full screen and back, the picture a whole multiple, centred; the
// keys reach the game as no button (Return without Alt is still the action button).
TEST_F(SdlBackendTest, F11AndAltReturnSwitchFullScreen) {
    if (!Open(Rotate)) GTEST_SKIP() << "SDL cannot open a window here: " << SDL_GetError();
    SDL_Window* window = SDL_GetWindowFromID(sys::sdl::WindowId());
    auto full = [window] { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
    auto settleSize = [window](bool fullscreen) {
        SDL_DisplayMode desktop;
        SDL_GetDesktopDisplayMode(0, &desktop);
        for (int i = 0; i < 100; ++i) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            if ((w == desktop.w && h == desktop.h) == fullscreen) return;
            SDL_Delay(10);
            SDL_PumpEvents();
        }
    };
    Settle();
    EXPECT_FALSE(full());
    handler_.keys.clear();
    PushKey(SDLK_F11, true);
    PushKey(SDLK_F11, false);
    Settle();
    EXPECT_TRUE(full());
    settleSize(true);
    view_->dirty = 1;
    Settle();
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const i32 scale = std::min(w / 320, h / 240);
    i32 wx = 0, wy = 0;
    ASSERT_TRUE(sys::sdl::PictureToWindow(0, 0, &wx, &wy));
    EXPECT_EQ(wx, (w - 320 * scale) / 2 + scale / 2);
    EXPECT_EQ(wy, (h - 240 * scale) / 2 + scale / 2);

    PushKey(SDLK_RETURN, true, KMOD_LALT);
    PushKey(SDLK_RETURN, false, KMOD_LALT);
    Settle();
    EXPECT_FALSE(full());
    EXPECT_TRUE(handler_.keys.empty()) << "the switch is no button of the game";
    // The window made smaller again holds the whole picture, though none of it changed.
    settleSize(false);
    Settle();
    ExpectUpright("back from full screen");
    PushKey(SDLK_RETURN, true);
    PushKey(SDLK_RETURN, false);
    Settle();
    ASSERT_EQ(handler_.keys.size(), 2u);
    EXPECT_EQ(handler_.keys[0].button, BTN_ENTER);
    CloseApp();
}

TEST_F(SdlBackendTest, TheWindowShowsWhatWasDrawnWhileItHadNoFocus) {
    // A drag cut short by a focus loss is drawn away while the window may not present: back
    // in focus, the window shows that picture, not the one it was left with.
    struct Flat : View {
        using View::View;
        void Draw() override { root->BackBuffer()->Fill(colour); }
        u16 colour = 0xF800;
    };
    if (!Open(Rotate)) GTEST_SKIP() << "SDL cannot open a window here: " << SDL_GetError();
    Flat flat(&app_->GetUiRoot(), Rect(0, 0, 320, 240), VIEW_PLAIN, 1, VIEW_VISIBLE | VIEW_ENABLED);
    app_->GetUiRoot().SetMainView(&flat);
    Settle();
    auto shown = [&] {
        std::vector<u32> pixels;
        i32 w = 0, h = 0;
        EXPECT_TRUE(sys::sdl::ReadWindow(&pixels, &w, &h)) << SDL_GetError();
        return pixels.empty() ? u16(0) : Shown(pixels, w, 160, 120);
    };
    ASSERT_EQ(shown(), 0xF800);
    auto focus = [&](u8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = sys::sdl::WindowId();
        e.window.event = event;
        Push(e);
        Settle();
    };
    focus(SDL_WINDOWEVENT_FOCUS_LOST);
    flat.colour = 0x07E0;
    flat.dirty = 1;
    Settle();
    focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(shown(), 0x07E0);
    app_->GetUiRoot().SetMainView(view_.get());
}

TEST_F(SdlBackendTest, CloseBoxEndsTheRun) {
    if (!Open(Rotate)) GTEST_SKIP() << "SDL cannot open a window here: " << SDL_GetError();
    Settle();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = sys::sdl::WindowId();
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(e);
    EXPECT_EQ(app_->Run(), 0);
    EXPECT_TRUE(app_->IsQuitting());
}

}  // namespace
