#include "engine/platform/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/sys/headless/headless.h"
#include "engine/platform/sys/input.h"

namespace {

namespace headless = sys::headless;
using sys::MessageKind;

struct Recorder : InputSink, FocusSink {
    std::vector<std::string> calls;
    void KeyDown(i16 k) override { calls.push_back("down " + std::to_string(k)); }
    void KeyUp(i16 k) override { calls.push_back("up " + std::to_string(k)); }
    void PenMove(i32 x, i32 y) override { calls.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
    void PenDown(i32 x, i32 y) override { calls.push_back("pendown " + std::to_string(x) + "," + std::to_string(y)); }
    void PenUp(i32 x, i32 y) override { calls.push_back("penup " + std::to_string(x) + "," + std::to_string(y)); }
    void PenCancel() override { calls.push_back("pencancel"); }
    void OnFocusLost() override { calls.push_back("lost"); }
    void OnFocusGained() override { calls.push_back("gained"); }
    void OnPaint(void*) override { calls.push_back("paint"); }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Reset();
        ASSERT_TRUE(window.Create(u"Tarnwick", Size(240, 320)));
        window.SetInputSink(&sink);
        window.SetFocusSink(&sink);
    }
    // Dispatches every waiting message, as the frame loop does.
    void Pump() {
        sys::Message m;
        while (sys::GetMessage(&m)) {
            if (m.kind == MessageKind::Quit) {
                quits++;
                continue;
            }
            sys::DispatchMessage(m);
        }
    }
    Window window;
    Recorder sink;
    int quits = 0;
};

TEST_F(WindowTest, CreatesTheWindow) {
    EXPECT_TRUE(headless::WindowOpen());
    EXPECT_EQ(headless::WindowTitle(), u"Tarnwick");
    EXPECT_TRUE(window.IsActive());
    window.Destroy();
    EXPECT_FALSE(headless::WindowOpen());
    window.Destroy();  // harmless twice
}

TEST_F(WindowTest, StylusStrokes) {
    headless::PenUp(1, 1);  // no stroke: ignored
    headless::PenDown(10, 20);
    EXPECT_FALSE(headless::StylusCaptured());
    Pump();
    EXPECT_TRUE(headless::StylusCaptured());
    headless::PenMove(12, -22);
    headless::PenHover(13, 23);  // no button: nothing
    headless::PenUp(14, 24);
    headless::PenUp(15, 25);  // after the stroke: ignored
    Pump();
    EXPECT_FALSE(headless::StylusCaptured());
    const std::vector<std::string> want = {"pendown 10,20", "move 12,-22", "penup 14,24"};
    EXPECT_EQ(sink.calls, want);
}

TEST_F(WindowTest, ASecondPenEndsTheStrokeUnderWay) {
    headless::PenDown(10, 20);
    headless::PenDown(11, 21);  // the stroke ends; this press is not taken
    headless::PenUp(14, 24);    // the end of a stroke already cancelled: ignored
    Pump();
    EXPECT_FALSE(headless::StylusCaptured());
    EXPECT_FALSE(window.IsPenDown());
    headless::PenDown(30, 30);  // and the next stroke starts normally
    Pump();
    const std::vector<std::string> want = {"pendown 10,20", "pencancel", "pendown 30,30"};
    EXPECT_EQ(sink.calls, want);
}

TEST_F(WindowTest, Keys) {
    headless::KeyDown(sys::kVkUp);
    headless::KeyRepeat(sys::kVkUp);  // auto-repeat: only the first down counts
    headless::KeyRepeat(sys::kVkUp);
    headless::KeyUp(sys::kVkUp);
    Pump();
    const std::vector<std::string> want = {"down 38", "up 38"};
    EXPECT_EQ(sink.calls, want);
}

// The right button is its key held with the pen: the key goes down before the pen and up after
// it, and moves with the button held drag the pen. The left button pressed meanwhile is a second
// pen: the stroke ends without its pen-up and the key goes up.
TEST_F(WindowTest, TheRightButtonIsItsKeyHeldWithThePen) {
    headless::RightButtonDown(5, 6);
    Pump();
    EXPECT_TRUE(headless::StylusCaptured());
    EXPECT_TRUE(window.IsPenDown());
    sys::PostMessage(sys::MakeMessage(MessageKind::MouseMove, sys::kRButtonHeld, sys::PackPoint(7, 8)));
    headless::RightButtonUp(10, 11);
    headless::RightButtonUp(12, 12);  // after the stroke: ignored
    Pump();
    EXPECT_FALSE(headless::StylusCaptured());
    EXPECT_FALSE(window.IsPenDown());
    const std::vector<std::string> want = {"down 12", "pendown 5,6", "move 7,8", "penup 10,11", "up 12"};
    EXPECT_EQ(sink.calls, want);

    sink.calls.clear();
    headless::RightButtonDown(5, 6);
    headless::PenDown(9, 9);  // the left button during the stroke: a second pen
    headless::PenUp(9, 9);
    headless::RightButtonUp(10, 11);  // the stroke is over already
    Pump();
    EXPECT_FALSE(headless::StylusCaptured());
    EXPECT_FALSE(window.IsPenDown());
    const std::vector<std::string> second = {"down 12", "pendown 5,6", "pencancel", "up 12"};
    EXPECT_EQ(sink.calls, second);

    // A focus loss during the stroke cancels it and lets the key go.
    sink.calls.clear();
    headless::RightButtonDown(1, 2);
    headless::FocusLost();
    headless::RightButtonUp(1, 2);
    Pump();
    const std::vector<std::string> cut = {"down 12", "pendown 1,2", "pencancel", "up 12", "lost"};
    EXPECT_EQ(sink.calls, cut);
}

TEST_F(WindowTest, FocusAndPaint) {
    headless::PaintRequest();
    headless::PaintRequest();  // one-shot: a paint already waiting is not queued twice
    headless::EraseBackground();
    Pump();
    EXPECT_EQ(sink.calls, std::vector<std::string>{"paint"});

    sink.calls.clear();
    headless::FocusLost();
    headless::PaintRequest();  // answered without painting
    Pump();
    EXPECT_FALSE(window.IsActive());
    EXPECT_EQ(sink.calls, std::vector<std::string>{"lost"});
    sys::Message waiting;
    EXPECT_FALSE(sys::PeekMessage(&waiting)) << "the paint was answered";

    sink.calls.clear();
    headless::FocusGained();
    headless::PaintRequest();
    Pump();
    EXPECT_TRUE(window.IsActive());
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"gained", "paint"}));
}

TEST_F(WindowTest, FocusLostDuringAStrokeEndsIt) {
    headless::PenDown(10, 10);
    headless::FocusLost();
    headless::PenUp(10, 10);  // the stroke is over: the late up is ignored
    headless::FocusGained();
    headless::PenDown(30, 30);  // and the next stroke starts normally
    Pump();
    EXPECT_TRUE(window.IsPenDown()) << "the new stroke holds the pen";
    const std::vector<std::string> want = {"pendown 10,10", "pencancel", "lost", "gained", "pendown 30,30"};
    EXPECT_EQ(sink.calls, want);
}

TEST_F(WindowTest, CloseBoxPostsQuit) {
    headless::Close();
    Pump();
    EXPECT_EQ(quits, 1);
}

TEST_F(WindowTest, SinksMayBeMissing) {
    window.SetInputSink(nullptr);
    window.SetFocusSink(nullptr);
    headless::Tap(1, 1);
    headless::KeyPress(sys::kVkReturn);
    headless::FocusLost();
    headless::FocusGained();
    headless::PaintRequest();
    Pump();
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_EQ(Window::WindowProc(nullptr, sys::MakeMessage(MessageKind::Paint)), 1);
}

TEST_F(WindowTest, CreateFails) {
    window.Destroy();
    headless::SetFailure(headless::Failure::Window);
    Window other;
    EXPECT_FALSE(other.Create(u"Tarnwick", Size(240, 320)));
    EXPECT_FALSE(other.IsCreated());
}

}  // namespace
