// A pass of the frame loop in which nothing is marked for drawing draws nothing and presents
// nothing, and the back buffer it leaves is the picture a whole redraw gives. Played through
// the README's scripts, then on for a while at their screens (the title animates, the map and
// the battle wait for the player).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/image16.h"
#include "engine/platform/application.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/sys/headless/headless.h"
#include "engine/ui/ui_root.h"
#include "support/engine/temp_folder.h"
#include "tools/lib/shot.h"

namespace {

struct IdleCase {
    const char* script;
    bool idles;  // whether the screen waits without animating
};

class IdleFramesTest : public ::testing::TestWithParam<IdleCase> {};

std::vector<u16> BackPixels() {
    const Image16& back = TheApplication.BackBuffer();
    return std::vector<u16>(back.Pixels(), back.Pixels() + back.Width() * back.Height());
}

TEST_P(IdleFramesTest, AnIdlePassDrawsNothingAndLeavesTheWholeRedrawsPicture) {
    const IdleCase c = GetParam();
    TempFolder folder;
    twtool::ShotScript script;
    std::string error;
    ASSERT_TRUE(script.ParseFile(std::string(TW_SOURCE_DIR) + "/docs/shots/" + c.script + ".txt", &error)) << error;
    int calls = 0, idlePasses = 0, presents = -1;
    u16 kept = 0, spoilt = 0;
    std::string fault;
    script.Loop(
        [&](twtool::ShotInput&, std::string*) {
            const int now = sys::headless::PresentCount();
            Image16& back = TheApplication.BackBuffer();
            if (calls > 0 && now == presents) {
                ++idlePasses;
                // The pixel spoilt before the pass is still spoilt: the pass drew nothing.
                EXPECT_EQ(back.Row(0)[0], spoilt) << "pass " << calls;
                back.Row(0)[0] = kept;
                // What the pass left against what drawing every view again gives.
                const std::vector<u16> left = BackPixels();
                UiRoot& root = TheApplication.GetUiRoot();
                EXPECT_FALSE(root.AnythingToDraw());
                UiRoot::drawIdlePasses = true;
                Rect present(0, 0, 0, 0);
                root.Draw(present);
                UiRoot::drawIdlePasses = false;
                if (fault.empty() && BackPixels() != left) fault = "pass " + std::to_string(calls);
                EXPECT_EQ(present.width * present.height, 0) << "a whole redraw of an idle screen marks nothing";
            }
            presents = now;
            if (++calls >= 60) return twtool::ShotLoop::Done;
            kept = back.Row(0)[0];
            spoilt = static_cast<u16>(kept ^ 0xFFFF);
            back.Row(0)[0] = spoilt;
            return twtool::ShotLoop::Again;
        },
        "passes", 100);
    twtool::ShotOptions options;
    options.dataDir = TW_GAME_DIR;
    options.saveDir = folder.NativePath("Save");
    options.outDir = folder.NativePath("");
    const twtool::ShotResult result = twtool::RunShot(script, options, "");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(fault, "") << "the idle pass left another picture than a whole redraw";
    if (c.idles)
        EXPECT_GT(idlePasses, 50) << "the screen waits for the player";
    else
        EXPECT_EQ(idlePasses, 0) << "the screen animates";
}

INSTANTIATE_TEST_SUITE_P(Screens, IdleFramesTest,
                         ::testing::Values(IdleCase{"title", false}, IdleCase{"adventure", true},
                                           IdleCase{"combat", true}, IdleCase{"castle", true}, IdleCase{"hero", true},
                                           IdleCase{"survey", true}),
                         [](const ::testing::TestParamInfo<IdleCase>& info) { return std::string(info.param.script); });

}  // namespace
