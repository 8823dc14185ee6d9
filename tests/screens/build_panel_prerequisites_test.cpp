// The castle build panel's list of missing buildings: the whole chain of unbuilt ones, one
// name per 12-pixel line, and "(...)" after three names once more than four are missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/ui/ui_root.h"
#include "screens/castle_pages.h"
#include "support/world/small_world.h"
#include "support/engine/ui_harness.h"
#include "world/building.h"
#include "world/castle.h"
#include "world/castle_buildings.h"
#include "world/world.h"

namespace {

constexpr u16 kNameColour = 0xC514;

class BuildPanelPrerequisites : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        ASSERT_TRUE(ui.Ok());
        loaded = UiHarness::LoadGameContent();
        if (!loaded) GTEST_SKIP() << "the game's data are not built";
        MakeMap(8, 8);
    }
    void TearDown() override {
        if (loaded) UiHarness::FreeGameContent();
        SmallWorld::TearDown();
    }
    UiHarness ui;
    bool loaded = false;
};

TEST_F(BuildPanelPrerequisites, ListsTheWholeChainAndCutsItAfterThreeNames) {
    // Faction 2's tier-6 dwelling (17) needs 15 and 16; 15 needs 13, 13 needs 12, 12 the tavern;
    // 16 needs 14 and the guild 36; 14 needs 12.
    struct Case {
        std::vector<int> built;
        std::vector<int> types;  // the names' building types; -1 for the "(...)" line
    } cases[] = {
        {{42}, {15, 13, 12, -1}},            // six missing: 15, 13, 12, 16, 14, 36
        {{42, 12}, {15, 13, 16, -1}},        // five: 15, 13, 16, 14, 36
        {{42, 12, 13}, {15, 16, 14, 36}},    // four: all of them
        {{42, 12, 13, 14}, {15, 16, 36}},    // three, 36 found through 16
        {{42, 12, 13, 14, 15, 16, 36}, {}},  // nothing missing: no names
    };
    const CastleType* type = AddCastleType(2, 3);
    int column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.built.size() << " built");
        Castle* castle = new Castle(world(), type, Point(column++, 0), String(u"Towers"));
        world().AddCastle(castle);
        for (int t : c.built) castle->FindBuilding(t)->Complete();
        Building* tier6 = castle->FindBuilding(17);
        ASSERT_EQ(tier6->State(), BuildingState::Unavailable);

        BuildInfoPanel panel(&ui.Root(), nullptr, Rect(3, 3, 174, 176));
        panel.buildings = &castle->Buildings();
        panel.index = castle->Buildings().IndexOf(tier6);
        Image16& back = ui.Back();
        back.Fill(0);
        panel.Draw();

        // The names in their own colour, centred on 12-pixel lines below the description and
        // text 14.
        const Rect r(3, 3, 174, 176);
        const i32 left = r.x + 5, w = r.width - 10;
        const i32 description =
            TheFontSet.MeasureWrapped(GetBuildingDescription(17), w, TextStyle{0, 0xA514, 0x0000, 255}).height;
        i32 y = r.y + 16 + description + 15;
        Image16 want(Size(static_cast<i32>(back.Width()), static_cast<i32>(back.Height())));
        want.Fill(0);
        TextStyle nameStyle{0, kNameColour, 0x0000, 255};
        for (int t : c.types) {
            const String text = t < 0 ? String(u"(...)") : GetBuildingName(t);
            TheFontSet.DrawLine(nameStyle, want, Point(left, y), text, Rect(left, y, w, 12), ALIGN_CENTER);
            y += 12;
        }
        i32 wrong = 0, names = 0;
        for (i32 py = r.y; py < r.y + r.height; ++py)
            for (i32 px = r.x; px < r.x + r.width; ++px) {
                const bool got = back.At(px, py) == kNameColour, expected = want.At(px, py) == kNameColour;
                names += expected;
                wrong += got != expected;
            }
        EXPECT_EQ(wrong, 0) << "name pixels away from the expected lines";
        if (!c.types.empty()) {
            EXPECT_GT(names, 20);
        }
    }
}

}  // namespace
