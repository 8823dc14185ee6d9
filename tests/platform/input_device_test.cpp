#include "engine/platform/input_device.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/screen_flags.h"
#include "engine/platform/sys/headless/headless.h"

namespace {

using namespace ScreenFlags;
namespace headless = sys::headless;

class InputDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { headless::Reset(); }

    std::vector<InputEvent> Drain(InputDevice& input) {
        std::vector<InputEvent> out;
        InputEvent e;
        while (input.Ring().Take(&e)) out.push_back(e);
        return out;
    }
};

TEST_F(InputDeviceTest, KeyMap) {
    struct Case {
        const char* label;
        u32 flags;
        HardwareButton up, down, left, right;
    } cases[] = {
        {"portrait", Rotate, BTN_RIGHT, BTN_LEFT, BTN_UP, BTN_DOWN},
        {"portrait, other way", Rotate | OtherWay, BTN_LEFT, BTN_RIGHT, BTN_DOWN, BTN_UP},
        {"landscape", Rotate | Landscape, BTN_UP, BTN_DOWN, BTN_LEFT, BTN_RIGHT},
        {"landscape, other way", Rotate | Landscape | OtherWay, BTN_UP, BTN_DOWN, BTN_LEFT, BTN_RIGHT},
    };
    for (const Case& c : cases) {
        InputDevice input;
        ASSERT_TRUE(input.Open(Size(240, 320), c.flags));
        EXPECT_EQ(input.MapKey(sys::kVkUp), c.up) << c.label;
        EXPECT_EQ(input.MapKey(sys::kVkDown), c.down) << c.label;
        EXPECT_EQ(input.MapKey(sys::kVkLeft), c.left) << c.label;
        EXPECT_EQ(input.MapKey(sys::kVkRight), c.right) << c.label;
        EXPECT_EQ(input.MapKey(sys::kVkReturn), BTN_ENTER) << c.label;
        for (i16 k = 0; k < 6; ++k) EXPECT_EQ(input.MapKey(sys::kVkApp1 + k), BTN_PROG1 + k) << c.label;
        EXPECT_EQ(input.MapKey(sys::kVkRButton), BTN_NONE) << c.label;
        EXPECT_EQ(input.MapKey(0xC7), BTN_NONE) << c.label;
        EXPECT_EQ(input.MapKey(-1), BTN_NONE) << c.label;
    }
}

TEST_F(InputDeviceTest, OnlyChangesOfStateAreQueued) {
    InputDevice input;
    ASSERT_TRUE(input.Open(Size(240, 320), Rotate));
    input.KeyUp(sys::kVkApp1);    // not down: nothing
    input.KeyDown(sys::kVkApp1);  // {4, 5}
    input.KeyDown(sys::kVkApp1);  // already down: nothing
    input.KeyDown(sys::kVkRButton);
    input.KeyUp(sys::kVkApp1);  // {5, 5}
    input.KeyUp(sys::kVkApp1);
    const std::vector<InputEvent> got = Drain(input);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, static_cast<u32>(EVENT_BUTTON_DOWN));
    EXPECT_EQ(got[0].button, BTN_PROG1);
    EXPECT_EQ(got[1].type, static_cast<u32>(EVENT_BUTTON_UP));
    EXPECT_EQ(got[1].button, BTN_PROG1);
    EXPECT_FALSE(input.IsButtonDown(BTN_PROG1));
}

// The right button's key stands for the button it is given (the help button), else for none.
TEST_F(InputDeviceTest, TheRightButtonsKeyIsTheButtonItIsGiven) {
    InputDevice input;
    ASSERT_TRUE(input.Open(Size(240, 320), Rotate));
    input.SetRightButton(BTN_PROG1);
    EXPECT_EQ(input.MapKey(sys::kVkRButton), BTN_PROG1);
    input.KeyDown(sys::kVkRButton);
    EXPECT_TRUE(input.IsButtonDown(BTN_PROG1));
    input.KeyUp(sys::kVkRButton);
    const std::vector<InputEvent> got = Drain(input);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, static_cast<u32>(EVENT_BUTTON_DOWN));
    EXPECT_EQ(got[0].button, BTN_PROG1);
    EXPECT_EQ(got[1].type, static_cast<u32>(EVENT_BUTTON_UP));
    input.SetRightButton(BTN_NONE);
    EXPECT_EQ(input.MapKey(sys::kVkRButton), BTN_NONE);
}

TEST_F(InputDeviceTest, CloseDropsUnreadEvents) {
    InputDevice input;
    ASSERT_TRUE(input.Open(Size(240, 320), Rotate));
    EXPECT_TRUE(headless::InputOpen());
    input.PenDown(10, 10);
    input.KeyDown(sys::kVkReturn);
    input.Close();
    EXPECT_FALSE(headless::InputOpen());
    EXPECT_EQ(input.Ring().Pending(), 0u);
}

TEST_F(InputDeviceTest, OpenFails) {
    headless::SetFailure(headless::Failure::Input);
    InputDevice input;
    EXPECT_FALSE(input.Open(Size(240, 320), Rotate));
}

TEST_F(InputDeviceTest, PenCoordinatesAreCutToSixteenBits) {
    InputDevice input;
    ASSERT_TRUE(input.Open(Size(320, 240), Rotate | Landscape));
    input.PenMove(0x10005, -0x10003);
    const std::vector<InputEvent> got = Drain(input);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].pen.x, 5);
    EXPECT_EQ(got[0].pen.y, -3);
}

}  // namespace
