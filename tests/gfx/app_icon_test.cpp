// The game's icon: a red tower on a golden shield on a blue rounded square, with a clear
// background, at the sizes the desktop asks for. The channels' order (0xAARRGGBB) is what the
// window and the icon files read.
#include "engine/gfx/app_icon.h"

#include <gtest/gtest.h>

namespace {

struct Rgba {
    u32 r, g, b, a;
};

Rgba At(const std::vector<u32>& icon, i32 size, double x, double y) {
    const u32 p = icon[static_cast<size_t>(y * size) * static_cast<size_t>(size) + static_cast<size_t>(x * size)];
    return Rgba{(p >> 16) & 255, (p >> 8) & 255, p & 255, p >> 24};
}

TEST(AppIcon, ATowerOnAShieldOnABlueSquareWithAClearBackground) {
    for (i32 size : {32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const std::vector<u32> icon = DrawAppIcon(size);
        ASSERT_EQ(icon.size(), static_cast<size_t>(size * size));
        EXPECT_EQ(At(icon, size, 0, 0).a, 0u) << "the corners are clear";
        EXPECT_EQ(At(icon, size, 0.99, 0.99).a, 0u);
        const Rgba ground = At(icon, size, 0.5, 0.1);
        EXPECT_EQ(ground.a, 255u);
        EXPECT_GT(ground.b, ground.r) << "blue above the shield";
        const Rgba shield = At(icon, size, 0.3, 0.3);
        EXPECT_EQ(shield.a, 255u);
        EXPECT_GT(shield.r, shield.b) << "gold beside the tower";
        EXPECT_GT(shield.g, shield.b);
        const Rgba tower = At(icon, size, 0.42, 0.6);
        EXPECT_EQ(tower.a, 255u);
        EXPECT_GT(tower.r, 2 * tower.g) << "a red tower";
    }
}

}  // namespace
