// The twtool program itself, run as a player of the command line runs it: its usage text, the
// seeds play takes, the data folder check and roundtrip read, and the play summary.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "support/engine/temp_folder.h"

namespace {

struct ToolRun {
    int status = -1;
    std::string output;  // stdout and stderr together
};

ToolRun Twtool(const std::string& arguments) {
    ToolRun run;
    const std::string command = std::string("'") + TW_TWTOOL + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

const std::string kDuel = std::string(TW_GAME_DIR) + "/Maps/duel.twm";

TEST(Twtool, UsageNamesEachCommandOnce) {
    const ToolRun run = Twtool("");
    EXPECT_EQ(run.status, 2);
    for (const char* command : {"battle", "play", "shot", "check", "roundtrip"}) {
        const std::string name(command);
        EXPECT_NE(run.output.find("  twtool " + name + " "), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("twtool " + name + " " + name + " "), std::string::npos) << run.output;
    }
}

TEST(Twtool, PlayRefusesASeedThatIsNotAPositiveNumber) {
    for (const char* seed : {"0", "x", "7x", "-3", "4294967296", "''"}) {
        const ToolRun run = Twtool("play '" + kDuel + "' --days 1 --seed " + seed);
        EXPECT_EQ(run.status, 2) << seed << ": " << run.output;
        EXPECT_NE(run.output.find("a seed is a positive number"), std::string::npos) << seed << ": " << run.output;
        EXPECT_EQ(run.output.find("final:"), std::string::npos) << seed;
        const ToolRun shot = Twtool(std::string("shot no-script.txt out.bmp --seed ") + seed);
        EXPECT_EQ(shot.status, 2) << seed << ": " << shot.output;
        EXPECT_NE(shot.output.find("a seed is a positive number"), std::string::npos) << seed << ": " << shot.output;
    }
    const ToolRun run = Twtool("play '" + kDuel + "' --days 1 --seed 4294967295");
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(Twtool, CheckAndRoundtripReadTheGameDataFromTheFolderGiven) {
    // A map alone in a folder: its game data are nowhere near it.
    TempFolder folder;
    const std::string map = folder.NativePath("duel.twm"), copy = folder.NativePath("copy.twm");
    std::filesystem::copy_file(kDuel, map);
    const std::string data = std::string(" --data '") + TW_GAME_DIR + "'";

    ToolRun run = Twtool("check '" + map + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    run = Twtool("check '" + map + "'" + data);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("valid"), std::string::npos) << run.output;

    run = Twtool("roundtrip '" + map + "' '" + copy + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    run = Twtool("roundtrip '" + map + "' '" + copy + "'" + data);
    EXPECT_EQ(run.status, 0) << run.output;
    run = Twtool("check '" + copy + "'" + data);
    EXPECT_EQ(run.status, 0) << run.output;
    run = Twtool("check '" + map + "' --data '" + folder.NativePath("") + "'");
    EXPECT_EQ(run.status, 1) << "a folder without the data: " << run.output;
}

TEST(Twtool, PlaySummaryCountsTheBattles) {
    // Every guard that is gone was beaten in a battle; the first two weeks on the duel map have
    // some (its guards stand more than a week's walk from the castles).
    const ToolRun run = Twtool("play '" + kDuel + "' --seed 1 --days 14 --summary");
    ASSERT_EQ(run.status, 0) << run.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.output, m, std::regex("battles (\\d+), guards gone (\\d+)"))) << run.output;
    const long battles = std::stol(m[1]), guards = std::stol(m[2]);
    EXPECT_GT(guards, 0) << run.output;
    EXPECT_GE(battles, guards) << run.output;
}

}  // namespace
