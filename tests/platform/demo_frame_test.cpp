// The whole path on every kind of panel: scripted stylus and keys arrive as the right events at
// the right back-buffer pixels, and the drawn picture reaches the panel where the stylus finds it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/application.h"
#include "engine/platform/screen_flags.h"
#include "engine/platform/sys/headless/headless.h"
#include "support/engine/demo_frame.h"

namespace {

using namespace ScreenFlags;
namespace headless = sys::headless;

// One point in both coordinate systems. On the plain portrait panel x = 319 - py and y = px, so
// stylus (100, 200) is back-buffer (119, 100).
struct Tap {
    i32 px, py;  // panel (stylus) pixel
    i32 x, y;    // back-buffer pixel
};

// One panel and flag combination with its expected mapping. The first two taps must be opposite
// corners of the back buffer, because the test also drags from one to the other.
struct PanelCase {
    const char* label;
    headless::PanelSpec panel;
    u32 flags;
    Tap taps[4];
    // The panel's direction keys as the engine reads them.
    HardwareButton up, down, left, right;
};

// The parameter is an index into kCases.
class DemoFrame : public ::testing::TestWithParam<int> {};

// With OtherWay a portrait panel maps by x = py and y = 239 - px, so (100, 200) becomes (200,
// 139). Direction keys turn with a portrait picture: moving up the panel raises x in the plain
// case, hence BTN_RIGHT, and lowers it the other way, hence BTN_LEFT. On landscape panels OtherWay
// turns the stylus mapping by half a turn but leaves the keys as they are.
const PanelCase kCases[] = {
    {"portrait",
     headless::PortraitPanel(),
     Rotate,
     {{0, 319, 0, 0}, {239, 0, 319, 239}, {100, 200, 119, 100}, {0, 0, 319, 0}},
     BTN_RIGHT,
     BTN_LEFT,
     BTN_UP,
     BTN_DOWN},
    {"portrait, other way",
     headless::PortraitPanel(),
     Rotate | OtherWay,
     {{239, 0, 0, 0}, {0, 319, 319, 239}, {100, 200, 200, 139}, {0, 0, 0, 239}},
     BTN_LEFT,
     BTN_RIGHT,
     BTN_DOWN,
     BTN_UP},
    {"landscape",
     headless::LandscapePanel(),
     Rotate,
     {{0, 0, 0, 0}, {319, 239, 319, 239}, {100, 200, 100, 200}, {319, 0, 319, 0}},
     BTN_UP,
     BTN_DOWN,
     BTN_LEFT,
     BTN_RIGHT},
    {"landscape, other way",
     headless::LandscapePanel(),
     Rotate | OtherWay,
     {{0, 0, 319, 239}, {319, 239, 0, 0}, {100, 200, 219, 39}, {319, 0, 0, 239}},
     BTN_UP,
     BTN_DOWN,
     BTN_LEFT,
     BTN_RIGHT},
    {"vga",
     headless::VgaPanel(),
     Rotate,
     {{0, 319, 0, 0}, {239, 0, 319, 239}, {100, 200, 119, 100}, {0, 0, 319, 0}},
     BTN_RIGHT,
     BTN_LEFT,
     BTN_UP,
     BTN_DOWN},
    {"vga, other way",
     headless::VgaPanel(),
     Rotate | OtherWay,
     {{239, 0, 0, 0}, {0, 319, 319, 239}, {100, 200, 200, 139}, {0, 0, 0, 239}},
     BTN_LEFT,
     BTN_RIGHT,
     BTN_DOWN,
     BTN_UP},
};

TEST_P(DemoFrame, TapsKeysAndPicture) {
    const PanelCase& c = kCases[GetParam()];
    SCOPED_TRACE(c.label);
    headless::Reset(c.panel);
    DemoHandler handler;
    Application app;
    ASSERT_TRUE(app.Init(u"Tarnwick", &handler, 10, c.flags));
    ASSERT_EQ(app.BackBuffer().Width(), 320u);
    DemoView view(&app.GetUiRoot(), Rect(0, 0, 320, 240));
    app.GetUiRoot().SetMainView(&view);

    // All input is scripted before the first pass, so the tick that ends the loop below has to
    // deliver everything in order.
    for (const Tap& t : c.taps) headless::Tap(t.px, t.py);
    headless::Drag(c.taps[0].px, c.taps[0].py, c.taps[1].px, c.taps[1].py, 3);
    for (i16 key : {sys::kVkUp, sys::kVkDown, sys::kVkLeft, sys::kVkRight, sys::kVkReturn, sys::kVkApp6}) {
        headless::KeyPress(key);
    }
    while (handler.updates.empty()) ASSERT_TRUE(app.RunFrame());

    // Taps: down, up, tap each; then the drag.
    ASSERT_EQ(view.pen.size(), 4u * 3u + 6u);
    // The down, up and tap records of one tap must all carry the same point, so record i * 3 + k
    // belongs to tap i.
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 3; ++k) {
            const PenRecord& r = view.pen[static_cast<size_t>(i * 3 + k)];
            EXPECT_EQ(r.point, Point(c.taps[i].x, c.taps[i].y)) << "tap " << i;
        }
    }
    EXPECT_EQ(view.pen[12].type, static_cast<u32>(EVENT_PEN_DOWN));
    EXPECT_EQ(view.pen[15].type, static_cast<u32>(EVENT_PEN_MOVE));
    EXPECT_EQ(view.pen[15].point, Point(c.taps[1].x, c.taps[1].y)) << "the drag ends where the second tap was";

    // The order matches the keys pressed above; each press gives a down at 2 * i and an up at 2 *
    // i + 1.
    const HardwareButton want[] = {c.up, c.down, c.left, c.right, BTN_ENTER, BTN_PROG6};
    ASSERT_EQ(handler.keys.size(), 12u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(handler.keys[static_cast<size_t>(2 * i)].button, want[i]) << i;
        EXPECT_TRUE(handler.keys[static_cast<size_t>(2 * i)].down);
        EXPECT_EQ(handler.keys[static_cast<size_t>(2 * i + 1)].button, want[i]) << i;
    }

    // The picture the view drew is under the stylus: where a tap landed in the back buffer,
    // the panel shows that pixel's colour at the tapped point.
    ASSERT_EQ(headless::PresentCount(), 1);
    const headless::Capture& shot = headless::LastPresent();
    // Taps are in screen pixels but the capture is in panel pixels. For a panel twice as wide as
    // its screen the scale is 2, and tap (100, 200) is looked up at (200, 400).
    const i32 scale = shot.panelWidth / c.panel.screenWidth;
    for (const Tap& t : c.taps) {
        EXPECT_EQ(shot.Panel(t.px * scale, t.py * scale), TestColour(t.x, t.y)) << t.px << "," << t.py;
    }
    // The view is declared after the application and so destroyed first; the root must let go of
    // it before that.
    app.GetUiRoot().SetMainView(nullptr);
}

// The range excludes its end, and the end is the table's length, so a new entry in kCases is
// tested without a change here.
INSTANTIATE_TEST_SUITE_P(EveryPanel, DemoFrame,
                         ::testing::Range(0, static_cast<int>(sizeof kCases / sizeof kCases[0])));

TEST(DemoFrameCapture, WritesBitmaps) {
    headless::Reset();
    DemoHandler handler;
    Application app;
    ASSERT_TRUE(app.Init(u"Tarnwick", &handler, 10, Rotate));
    DemoView view(&app.GetUiRoot(), Rect(0, 0, 320, 240));
    app.GetUiRoot().SetMainView(&view);
    // A path in a folder that does not exist must be reported as false.
    EXPECT_FALSE(headless::WriteBackBufferBmp("/nonexistent/x.bmp"));
    ASSERT_TRUE(app.RunFrame());
    const std::string path = ::testing::TempDir() + "tarnwick_panel.bmp";
    EXPECT_TRUE(headless::WritePanelBmp(path.c_str()));
    // This writes over the panel picture at the same path, so the checks below read the back
    // buffer's file.
    EXPECT_TRUE(headless::WriteBackBufferBmp(path.c_str()));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // 26 bytes reach just past the width at offset 18 and the height at offset 22 of a BMP header.
    unsigned char header[26];
    ASSERT_EQ(std::fread(header, 1, sizeof header, f), sizeof header);
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    std::remove(path.c_str());
    EXPECT_EQ(header[0], 'B');
    // BMP numbers are little-endian, and two bytes are enough here: 320 is stored as 0x40, 0x01.
    EXPECT_EQ(header[18] | header[19] << 8, 320);
    EXPECT_EQ(header[22] | header[23] << 8, 240);
    // 54 bytes of headers, then 24-bit pixels. A row is 960 bytes, already a multiple of 4, so the
    // format adds no padding and the total is 230454.
    EXPECT_EQ(size, 54 + 320 * 3 * 240);
    app.GetUiRoot().SetMainView(nullptr);
}

}  // namespace
