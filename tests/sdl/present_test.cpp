// The window's last step: the pace of presents and the whole-number scaling into its pixels.
#include "engine/platform/sys/sdl/present.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using sys::sdl::PresentPacer;
using sys::sdl::ScaleChanged;
using sys::sdl::ScaleChangedAnyScale;
using sys::sdl::ScaleWhole;
using sys::sdl::WindowColours;

// Offers a picture every `gap` milliseconds from `start` for `span` milliseconds; the times
// at which one went to the window.
std::vector<u32> OfferEvery(PresentPacer& pacer, u32 start, u32 gap, u32 span) {
    std::vector<u32> shown;
    for (u32 t = 0; t < span; t += gap) {
        pacer.Offer();
        if (pacer.Due(start + t)) shown.push_back(start + t);
    }
    return shown;
}

// The window's frames are sixtieths of a second of the tick count: they begin at the ticks
// 1000 k / 60 rounded up (0, 17, 34, 50, 67, 84, 100, ...).
TEST(PresentPacerTest, OnePictureInEachSixtiethOfASecond) {
    struct Case {
        u32 gap;
        std::vector<u32> shown;  // in the first 101 ms
    } cases[] = {
        {1, {0, 17, 34, 50, 67, 84, 100}},
        {10, {0, 20, 40, 50, 70, 90, 100}},
        {16, {0, 32, 48, 64, 80, 96}},
        {17, {0, 17, 34, 51, 68, 85}},
        {40, {0, 40, 80}},
    };
    for (const Case& c : cases) {
        PresentPacer pacer;
        EXPECT_EQ(OfferEvery(pacer, 0, c.gap, 101), c.shown) << c.gap;
    }
    // Offered often enough, one goes in every frame: sixty a second.
    for (u32 gap : {1u, 5u, 11u, 16u}) {
        PresentPacer pacer;
        EXPECT_EQ(OfferEvery(pacer, 3000, gap, 3000).size(), 180u) << gap;
    }
}

TEST(PresentPacerTest, TheHeldPictureGoesWhenTheNextFrameBegins) {
    struct Case {
        u32 now;
        u32 next;
    } cases[] = {{0, 17},          {16, 17},        {17, 34},    {33, 34},     {34, 50},
                 {49, 50},         {50, 67},        {999, 1000}, {1000, 1017}, {0xFFFFFFF0u, 0xFFFFFFF4u},
                 {0xFFFFFFF4u, 0}, {0xFFFFFFFFu, 0}};
    for (const Case& c : cases) {
        PresentPacer pacer;
        pacer.Offer();
        ASSERT_TRUE(pacer.Due(c.now)) << "the first picture goes at once";
        EXPECT_EQ(pacer.NextFrame(c.now), c.next) << c.now;
        pacer.Offer();
        if (c.next != 0) {
            EXPECT_FALSE(pacer.Due(c.next - 1)) << c.now;
        }
        EXPECT_TRUE(pacer.Due(c.next)) << c.now;
        EXPECT_FALSE(pacer.Waiting());
        EXPECT_FALSE(pacer.Due(c.next + 1000)) << "nothing new: nothing to show";
    }
    // Across the wrap of the tick count the pictures keep going, frame by frame (the frame
    // before the wrap is cut short: 0xFFFFFFF4 to 0xFFFFFFFF).
    PresentPacer pacer;
    const std::vector<u32> shown = OfferEvery(pacer, 0xFFFFFF00u, 1, 600);
    ASSERT_GE(shown.size(), 35u);
    for (size_t i = 2; i < shown.size(); ++i) {  // the first went at once, not when a frame began
        EXPECT_GE(shown[i] - shown[i - 1], 12u) << shown[i];
        EXPECT_LE(shown[i] - shown[i - 1], 17u) << shown[i];
    }
}

TEST(PresentPacerTest, WithoutALimitEveryPictureGoes) {
    PresentPacer pacer(0);
    EXPECT_EQ(OfferEvery(pacer, 5, 1, 500).size(), 500u);
    EXPECT_EQ(pacer.NextFrame(5), 17u) << "the loop still waits for the next sixtieth of a second";
}

// The window's parts of each channel's values, all different, as a packed format's would be.
WindowColours TestColours() {
    WindowColours colours;
    for (u32 v = 0; v < 32; ++v) colours.red[v] = 0xFF000000u | ((v * 0x9E37u) & 0xFF) << 16;
    for (u32 v = 0; v < 64; ++v) colours.green[v] = ((v * 0x7F4Bu) & 0xFF) << 8 | (v & 1) << 24;
    for (u32 v = 0; v < 32; ++v) colours.blue[v] = (v * 0x5BD1u) & 0xFF;
    return colours;
}

TEST(ScaleWholeTest, MatchesPixelByPixelScaling) {
    const WindowColours colours = TestColours();
    const i32 w = 13;
    const i32 h = 7;
    std::vector<u16> picture(static_cast<size_t>(w * h));
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<u16>(i * 40503u + 7);
    for (i32 scale : {1, 2, 3, 4}) {
        const i32 margin = 3;  // pixels left and right of the picture in the window, untouched
        const i32 rowPixels = w * scale + 2 * margin + 1;
        const i32 pitch = rowPixels * 4;
        std::vector<u32> window(static_cast<size_t>(rowPixels * (h * scale + 2)), 0x12345678u);
        ScaleWhole(picture.data(), w, h, colours, scale, reinterpret_cast<u8*>(window.data() + rowPixels + margin),
                   pitch);
        for (i32 y = 0; y < h * scale + 2; ++y) {
            for (i32 x = 0; x < rowPixels; ++x) {
                const i32 px = x - margin;
                const i32 py = y - 1;
                const bool inside = px >= 0 && px < w * scale && py >= 0 && py < h * scale;
                const u16 c = inside ? picture[static_cast<size_t>((py / scale) * w + px / scale)] : 0;
                const u32 want =
                    inside ? colours.red[c >> 11] | colours.green[(c >> 5) & 63] | colours.blue[c & 31] : 0x12345678u;
                ASSERT_EQ(window[static_cast<size_t>(y * rowPixels + x)], want) << scale << ": " << x << "," << y;
            }
        }
    }
}

// The window holds the last picture: writing only what differs from it gives the window that
// scaling the whole new picture gives, wherever the changes are, in the form for any scale and
// in the one made for each of the common scales (rows of two whole runs and a short one).
TEST(ScaleChangedTest, GivesTheWindowOfTheWholeScaling) {
    const WindowColours colours = TestColours();
    const i32 w = 17;
    const i32 h = 9;
    constexpr u32 kEveryPixel = 0xFFFFFFFFu;  // a scrolled picture
    std::mt19937 random(7);
    using Form = void (*)(const u16*, u16*, i32, i32, const WindowColours&, i32, u8*, i32);
    const struct {
        const char* name;
        Form scale;
    } forms[] = {{"ScaleChanged", ScaleChanged}, {"ScaleChangedAnyScale", ScaleChangedAnyScale}};
    for (const auto& form : forms)
        for (i32 scale : {1, 2, 3, 4, 5}) {
            for (u32 changes : {0u, 1u, 5u, 40u, 153u, kEveryPixel}) {
                std::vector<u16> before(static_cast<size_t>(w * h));
                for (u16& p : before) p = static_cast<u16>(random());
                std::vector<u16> after = before;
                for (u32 i = 0; i < changes && changes != kEveryPixel; ++i)
                    after[random() % after.size()] = static_cast<u16>(random());
                if (changes == kEveryPixel) {
                    for (u16& p : after) p = static_cast<u16>(p ^ 0x0821);
                }
                after.back() = static_cast<u16>(before.back() + 1);  // the last pixel of the last row too

                const i32 margin = 2;
                const i32 rowPixels = w * scale + 2 * margin;
                const i32 pitch = rowPixels * 4;
                const size_t size = static_cast<size_t>(rowPixels * (h * scale + 2));
                std::vector<u32> window(size, 0x12345678u);
                std::vector<u32> fresh(size, 0x12345678u);
                u8* windowAt = reinterpret_cast<u8*>(window.data() + rowPixels + margin);
                ScaleWhole(before.data(), w, h, colours, scale, windowAt, pitch);
                std::vector<u16> shown = before;
                form.scale(after.data(), shown.data(), w, h, colours, scale, windowAt, pitch);
                ScaleWhole(after.data(), w, h, colours, scale, reinterpret_cast<u8*>(fresh.data() + rowPixels + margin),
                           pitch);
                EXPECT_EQ(window, fresh) << form.name << ", " << scale << ", " << changes << " changes";
                EXPECT_EQ(shown, after) << form.name << ", " << scale << ", " << changes << " changes";
            }
        }
}

}  // namespace
