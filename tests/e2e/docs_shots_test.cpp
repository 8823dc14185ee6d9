// The README's screenshots are made by the scripts in docs/shots/: each still plays through to
// the screen it shows (their expect lines check it on the way) and leaves a picture.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support/engine/temp_folder.h"
#include "tools/lib/shot.h"

namespace {

std::vector<std::string> DocScripts() {
    std::vector<std::string> names;
    const std::string folder = std::string(TW_SOURCE_DIR) + "/docs/shots";
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            // Test names are the script names: letters, digits and underscores only.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0)
                names.push_back(name.substr(0, name.size() - 4));
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class DocsShotsTest : public ::testing::TestWithParam<std::string> {};

TEST_P(DocsShotsTest, TheScriptReachesItsScreenAndLeavesAPicture) {
    const std::string path = std::string(TW_SOURCE_DIR) + "/docs/shots/" + GetParam() + ".txt";
    TempFolder folder;
    twtool::ShotScript script;
    std::string error;
    ASSERT_TRUE(script.ParseFile(path, &error)) << error;
    twtool::ShotOptions options;
    options.dataDir = TW_GAME_DIR;
    options.saveDir = folder.NativePath("Save");
    options.outDir = folder.NativePath("");
    const std::string out = folder.NativePath("shot.bmp");
    const twtool::ShotResult result = twtool::RunShot(script, options, out);
    ASSERT_TRUE(result.ok) << result.error;
    std::ifstream picture(out, std::ios::binary);
    unsigned char header[26] = {};
    ASSERT_TRUE(picture.read(reinterpret_cast<char*>(header), sizeof header)) << "the picture is written";
    const auto le32 = [&](int at) {
        return header[at] | header[at + 1] << 8 | header[at + 2] << 16 | header[at + 3] << 24;
    };
    EXPECT_EQ(le32(18), 320);
    EXPECT_EQ(le32(22) < 0 ? -le32(22) : le32(22), 240);
}

INSTANTIATE_TEST_SUITE_P(Scripts, DocsShotsTest, ::testing::ValuesIn(DocScripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(DocsShotsFolderTest, HoldsTheScreenshotScripts) { EXPECT_FALSE(DocScripts().empty()); }

}  // namespace
