#include "engine/platform/display.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/screen_flags.h"
#include "engine/platform/sys/headless/headless.h"
#include "support/engine/demo_frame.h"

namespace {

using namespace ScreenFlags;
namespace headless = sys::headless;

constexpr u16 kUntouched = 0xBEEF;

struct Placement {
    i32 x, y;
};
using Mapping = std::function<Placement(i32 x, i32 y)>;

struct PresentCase {
    const char* label;
    headless::PanelSpec panel;
    u32 flags;
    Mapping where;  // panel pixel of back-buffer pixel (x, y)
    bool doubled;
};

// The panel with another size than the screen's, stored row by row.
headless::PanelSpec Resized(headless::PanelSpec p, u32 w, u32 h) {
    p.width = w;
    p.height = h;
    p.yPitch = (p.yPitch < 0 ? -2 : 2) * static_cast<i32>(w);
    return p;
}

class DisplayTest : public ::testing::Test {
protected:
    bool Open(const headless::PanelSpec& panel, u32 flags) {
        headless::Reset(panel);
        headless::FillPanel(kUntouched);
        if (!window.Create(u"test", Size(panel.screenWidth, panel.screenHeight))) return false;
        Size screen(panel.screenWidth, panel.screenHeight);
        if (screen.height < screen.width) flags |= Landscape;
        return display.Open(screen, flags);
    }
    Window window;
    Display display;
};

TEST_F(DisplayTest, EveryPresentPath) {
    const PresentCase cases[] = {
        {"portrait", headless::PortraitPanel(), Rotate,
         [](i32 x, i32 y) {
             return Placement{y, 319 - x};
         },
         false},
        {"portrait, other way", headless::PortraitPanel(), Rotate | OtherWay,
         [](i32 x, i32 y) {
             return Placement{239 - y, x};
         },
         false},
        {"negative pitches", headless::MirroredPortraitPanel(), Rotate,
         [](i32 x, i32 y) {
             return Placement{y, 319 - x};
         },
         false},
        {"column-wise panel, other way", headless::TurnedPortraitPanel(), Rotate | OtherWay,
         [](i32 x, i32 y) {
             return Placement{239 - y, x};
         },
         false},
        {"landscape", headless::LandscapePanel(), Rotate,
         [](i32 x, i32 y) {
             return Placement{x, y};
         },
         false},
        {"landscape, other way", headless::LandscapePanel(), Rotate | OtherWay,
         [](i32 x, i32 y) {
             return Placement{319 - x, 239 - y};
         },
         false},
        {"vga", headless::VgaPanel(), Rotate,
         [](i32 x, i32 y) {
             return Placement{2 * y, 638 - 2 * x};
         },
         true},
        {"vga, other way", headless::VgaPanel(), Rotate | OtherWay,
         [](i32 x, i32 y) {
             return Placement{478 - 2 * y, 2 * x};
         },
         true},
    };
    for (const PresentCase& c : cases) {
        ASSERT_TRUE(Open(c.panel, c.flags)) << c.label;
        ASSERT_EQ(display.BackBufferSize(), Size(320, 240)) << c.label;
        EXPECT_EQ(display.IsVga(), c.doubled) << c.label;
        DrawTestPicture(display.BackBuffer());
        display.Present(display.BackBuffer().Bounds());
        ASSERT_EQ(headless::PresentCount(), 1) << c.label;
        const headless::Capture& shot = headless::LastPresent();
        // The panel's pixel count equals the picture's (four times with doubling), so a picture
        // that lands right everywhere covers the whole panel.
        int wrong = 0;
        for (i32 y = 0; y < 240; ++y) {
            for (i32 x = 0; x < 320; ++x) {
                const Placement p = c.where(x, y);
                const u16 want = TestColour(x, y);
                wrong += shot.Panel(p.x, p.y) != want;
                if (c.doubled) {
                    wrong += shot.Panel(p.x + 1, p.y) != want;
                    wrong += shot.Panel(p.x, p.y + 1) != want;
                    wrong += shot.Panel(p.x + 1, p.y + 1) != want;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << c.label;
        EXPECT_EQ(shot.Back(7, 9), TestColour(7, 9)) << c.label;
        EXPECT_EQ(headless::BeginDrawCount(), c.doubled ? 0 : 1) << c.label << ": the raw frame buffer needs no draw";
        display.Close();
        window.Destroy();
    }
}

TEST_F(DisplayTest, TopLeftPixelCorners) {
    struct Case {
        u32 flags;
        i32 px, py;
    } cases[] = {{Rotate, 0, 319}, {Rotate | OtherWay, 239, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Open(headless::PortraitPanel(), c.flags));
        display.BackBuffer().Fill(0);
        display.BackBuffer().At(0, 0) = 0xF800;
        display.Present(display.BackBuffer().Bounds());
        EXPECT_EQ(headless::DisplayPixel(c.px, c.py), 0xF800) << c.flags;
        display.Close();
        window.Destroy();
    }
}

// A display of another size than the screen: every path stays inside the frame buffer (the
// headless panel's memory ends where the panel does, so a stray write is reported).
TEST_F(DisplayTest, PresentsClipToTheFrameBuffer) {
    const PresentCase cases[] = {
        {"portrait, smaller", Resized(headless::PortraitPanel(), 200, 300), Rotate,
         [](i32 x, i32 y) {
             return Placement{y, 299 - x};
         },
         false},
        {"portrait, smaller, other way", Resized(headless::PortraitPanel(), 200, 300), Rotate | OtherWay,
         [](i32 x, i32 y) {
             return Placement{199 - y, x};
         },
         false},
        {"mirrored, smaller", Resized(headless::MirroredPortraitPanel(), 100, 100), Rotate,
         [](i32 x, i32 y) {
             return Placement{y, 99 - x};
         },
         false},
        {"landscape, smaller", Resized(headless::LandscapePanel(), 300, 200), Rotate,
         [](i32 x, i32 y) {
             return Placement{x, y};
         },
         false},
        {"landscape, smaller, other way", Resized(headless::LandscapePanel(), 300, 200), Rotate | OtherWay,
         [](i32 x, i32 y) {
             return Placement{299 - x, 199 - y};
         },
         false},
    };
    for (const PresentCase& c : cases) {
        const headless::PanelSpec& spec = c.panel;
        ASSERT_TRUE(Open(spec, c.flags)) << c.label;
        DrawTestPicture(display.BackBuffer());
        display.Present(display.BackBuffer().Bounds());
        int wrong = 0;
        for (i32 y = 0; y < 240; ++y) {
            for (i32 x = 0; x < 320; ++x) {
                const Placement p = c.where(x, y);
                if (p.x < 0 || p.y < 0 || p.x >= static_cast<i32>(spec.width) || p.y >= static_cast<i32>(spec.height))
                    continue;
                wrong += headless::DisplayPixel(p.x, p.y) != TestColour(x, y);
            }
        }
        EXPECT_EQ(wrong, 0) << c.label;
        display.Close();
        window.Destroy();
    }
}

TEST_F(DisplayTest, LargerPanelKeepsTheRest) {
    ASSERT_TRUE(Open(Resized(headless::PortraitPanel(), 250, 330), Rotate));
    DrawTestPicture(display.BackBuffer());
    display.Present(display.BackBuffer().Bounds());
    EXPECT_EQ(headless::DisplayPixel(0, 329), TestColour(0, 0));
    EXPECT_EQ(headless::DisplayPixel(245, 100), kUntouched);
    EXPECT_EQ(headless::DisplayPixel(0, 5), kUntouched);
}

TEST_F(DisplayTest, DoublingOnlyForTheQuarterPicture) {
    // A system that reports the whole 480 x 640 panel gets a 640 x 480 back buffer, presented
    // through the display without doubling.
    headless::PanelSpec spec = headless::VgaPanel();
    spec.screenWidth = 480;
    spec.screenHeight = 640;
    spec.width = 480;
    spec.height = 640;
    spec.yPitch = 960;
    ASSERT_TRUE(Open(spec, Rotate));
    EXPECT_EQ(display.BackBufferSize(), Size(640, 480));
    DrawTestPicture(display.BackBuffer());
    display.Present(display.BackBuffer().Bounds());
    EXPECT_EQ(headless::BeginDrawCount(), 1);
    EXPECT_EQ(headless::DisplayPixel(0, 639), TestColour(0, 0));
    EXPECT_EQ(headless::DisplayPixel(479, 0), TestColour(639, 479));
}

TEST_F(DisplayTest, NothingIsWrittenWhileSuspended) {
    for (const headless::PanelSpec& panel : {headless::PortraitPanel(), headless::VgaPanel()}) {
        ASSERT_TRUE(Open(panel, Rotate));
        DrawTestPicture(display.BackBuffer());
        display.OnFocusLost();
        EXPECT_TRUE(headless::DisplaySuspended());
        display.Present(display.BackBuffer().Bounds());
        display.OnPaint(nullptr);
        EXPECT_EQ(headless::PresentCount(), 0);
        EXPECT_EQ(headless::PanelPixel(0, 0), kUntouched);
        display.OnFocusGained();
        EXPECT_FALSE(headless::DisplaySuspended());
        display.OnPaint(nullptr);
        EXPECT_EQ(headless::PresentCount(), 1);
        EXPECT_NE(headless::PanelPixel(0, 0), kUntouched);
        display.Close();
        window.Destroy();
    }
}

TEST_F(DisplayTest, OpenFails) {
    headless::Reset();
    ASSERT_TRUE(window.Create(u"test", Size(240, 320)));
    headless::SetFailure(headless::Failure::Display);
    EXPECT_FALSE(display.Open(Size(240, 320), Rotate));
    display.Present(Rect(0, 0, 1, 1));  // harmless
    EXPECT_EQ(headless::PresentCount(), 0);
}

}  // namespace
