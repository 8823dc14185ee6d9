/*
 * Draws an army strip with one occupied slot on a plain background and samples pixels inside the
 * cells and in the gaps, which pins both the layout and the fill of each cell.
 */
#include "engine/gfx/game/army_painters.h"

#include <gtest/gtest.h>

#include "engine/gfx/blend.h"
#include "engine/gfx/image16.h"
#include "world/army.h"

namespace {

TEST(ArmyStrip, CellPositions) {
    constexpr u16 kBackground = 0x4208;
    Image16 image(Size(160, 80));
    image.Fill(kBackground);
    Army army;
    army.Clear();
    army.SetSlot(4, 0, 10);
    DrawArmyStrip(image, Point(10, 5), Size(28, 20), army, 2);
    // An empty cell is a black fill at alpha 32 inside its bevel.
    const u16 empty = blend::Blend256(kBackground, 0, 32);
    // Cells are 28 + 3 = 31 apart across and 20 + 1 = 21 down. The row of three starts half a step
    // in, at 10 + 15 = 25. Slot 4 is the second cell of the lower row.
    const Point cells[] = {{25, 5}, {56, 5}, {87, 5}, {10, 26}, {41, 26}, {72, 26}, {103, 26}};
    const u16 occupied = blend::Blend256(kBackground, 0x8410, 32);
    for (const Point& c : cells) {
        const u16 fill = c.x == cells[4].x && c.y == cells[4].y ? occupied : empty;
        EXPECT_EQ(image.At(c.x + 1, c.y + 1), fill) << c.x << "," << c.y;
        EXPECT_EQ(image.At(c.x + 26, c.y + 5), fill) << c.x << "," << c.y;
        EXPECT_EQ(image.At(c.x + 29, c.y + 5), kBackground) << c.x << "," << c.y;  // gap of 3
    }
    EXPECT_EQ(image.At(24, 10), kBackground);
    EXPECT_EQ(image.At(20, 25), kBackground);  // the row gap
    EXPECT_EQ(image.At(134, 30), kBackground);
}

}  // namespace
