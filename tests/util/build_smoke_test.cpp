#include <gtest/gtest.h>

#include <filesystem>

// The data build runs before every test program, so the program folder exists.
TEST(Build, GameFolderExists) { EXPECT_TRUE(std::filesystem::is_directory(TW_GAME_DIR)); }
