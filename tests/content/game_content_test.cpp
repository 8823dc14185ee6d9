// The built program folder holds every text and sprite the game asks for, each fit for its use.
#include <gtest/gtest.h>

#include "tools/lib/verify.h"

namespace {

TEST(GameContent, BuiltFolderMeetsTheRequiredList) {
    tools::RequiredList required;
    std::string error;
    ASSERT_TRUE(tools::LoadContentRequirements(std::string(TW_SOURCE_DIR) + "/content", &required, &error)) << error;
    EXPECT_FALSE(required.texts.empty());
    EXPECT_FALSE(required.sprites.empty());
    tools::VerifyReport report;
    tools::VerifyGameDir(TW_GAME_DIR, required, &report);
    std::string all;
    for (const auto& failure : report.Failures()) all += failure + "\n";
    EXPECT_TRUE(report.Ok()) << report.Failures().size() << " problems:\n" << all;
}

}  // namespace
