// The window's last step: the pace of presents and the whole-number scaling into its pixels.
#include "engine/platform/sys/sdl/present.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using sys::sdl::PresentPacer;
using sys::sdl::ScaleWhole;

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

TEST(PresentPacerTest, NoMoreThanSixtyASecondAndTheLastPictureAlwaysGoes) {
    for (u32 gap : {1u, 5u, 10u, 11u, 16u, 17u, 40u}) {
        for (u32 start : {0u, 0xFFFFFF00u}) {  // the tick count wraps round
            PresentPacer pacer;
            const std::vector<u32> shown = OfferEvery(pacer, start, gap, 3000);
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.front(), start) << "the first picture goes at once";
            for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i] - shown[i - 1], 17u) << gap;
            if (gap >= 17) {
                EXPECT_EQ(shown.size(), (3000 + gap - 1) / gap) << "pictures far enough apart all go";
            }
            // Any 1000 ms hold at most 60 presents.
            for (size_t i = 0; i + 60 < shown.size(); ++i) EXPECT_GE(shown[i + 60] - shown[i], 1000u) << gap;

            // The picture held back at the end goes once, as soon as its time has come.
            const u32 end = start + 3000;
            pacer.Offer();
            u32 t = end;
            while (!pacer.Due(t)) ++t;
            EXPECT_LE(t - end, 17u) << gap;
            EXPECT_FALSE(pacer.Waiting());
            EXPECT_FALSE(pacer.Due(t + 1000)) << "nothing new: nothing to show";
        }
    }
}

TEST(PresentPacerTest, WithoutALimitEveryPictureGoes) {
    PresentPacer pacer(0);
    EXPECT_EQ(OfferEvery(pacer, 5, 1, 500).size(), 500u);
}

TEST(ScaleWholeTest, MatchesPixelByPixelScaling) {
    std::vector<u32> colours(65536);
    for (u32 c = 0; c < 65536; ++c) colours[c] = 0xFF000000u | (c * 2654435761u >> 8);
    const i32 w = 13;
    const i32 h = 7;
    std::vector<u16> picture(static_cast<size_t>(w * h));
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<u16>(i * 40503u + 7);
    for (i32 scale : {1, 2, 3, 4}) {
        const i32 margin = 3;  // pixels left and right of the picture in the window, untouched
        const i32 rowPixels = w * scale + 2 * margin + 1;
        const i32 pitch = rowPixels * 4;
        std::vector<u32> window(static_cast<size_t>(rowPixels * (h * scale + 2)), 0x12345678u);
        ScaleWhole(picture.data(), w, h, colours.data(), scale,
                   reinterpret_cast<u8*>(window.data() + rowPixels + margin), pitch);
        for (i32 y = 0; y < h * scale + 2; ++y) {
            for (i32 x = 0; x < rowPixels; ++x) {
                const i32 px = x - margin;
                const i32 py = y - 1;
                const bool inside = px >= 0 && px < w * scale && py >= 0 && py < h * scale;
                const u32 want =
                    inside ? colours[picture[static_cast<size_t>((py / scale) * w + px / scale)]] : 0x12345678u;
                ASSERT_EQ(window[static_cast<size_t>(y * rowPixels + x)], want) << scale << ": " << x << "," << y;
            }
        }
    }
}

}  // namespace
