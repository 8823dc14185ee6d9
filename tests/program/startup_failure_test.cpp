// The real program started in a folder that lacks one of its files, or holds a damaged one, or
// on a machine without a display: it must end at once with -1 (also under the sanitizers, so
// without anything undefined on the way out) and say in one line which file, in which folder,
// and why.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include "engine/util/types.h"
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/engine/temp_folder.h"

extern char** environ;

namespace {

const char* const kGameFiles[] = {"vrk.cfg", "english.lng", "sml.fnt",     "std.fnt",
                                  "big.fnt", "game.gfx",    "objects.dat", "Avatars.dat"};

std::string Game(const std::string& name) { return std::string(TW_GAME_DIR) + "/" + name; }

bool Copy(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    return in.good() && out.good();
}

struct Outcome {
    int status = -1;  // the exit code, or -1 when the program did not end by itself
    std::string errors;
};

// Runs the program file in the folder with the environment given (added to ours, without any
// display or back end of our own); it has 60 seconds to end.
Outcome RunProgram(const std::string& folder, const std::vector<std::string>& extraEnvironment) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string key = entry.substr(0, entry.find('='));
        if (key == "TARNWICK_HEADLESS" || key == "DISPLAY" || key == "WAYLAND_DISPLAY" || key == "SDL_VIDEODRIVER" ||
            key == "XDG_RUNTIME_DIR")
            continue;
        environment.push_back(entry);
    }
    // A runtime folder of its own, so that the window system's probe stays quiet.
    environment.push_back("XDG_RUNTIME_DIR=" + folder);
    for (const std::string& e : extraEnvironment) environment.push_back(e);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(&e[0]);
    envp.push_back(nullptr);

    int pipeFds[2];
    Outcome run;
    if (pipe(pipeFds) != 0) return run;
    const std::string program = folder + "/tarnwick";
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        execve(program.c_str(), argv, envp.data());
        _exit(127);
    }
    close(pipeFds[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    char buffer[4096];
    for (;;) {
        pollfd p{pipeFds[0], POLLIN, 0};
        const int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        if (left <= 0 || poll(&p, 1, left) <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        run.errors.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

struct Case {
    const char* what;
    const char* file;      // the file taken away or damaged
    const char* contents;  // null: taken away; else what the file holds instead
    const char* message;   // what the program says, every line; DIR the folder searched
};

const Case kCases[] = {
    {"no settings file", "vrk.cfg", nullptr,
     "tarnwick: cannot open vrk.cfg in DIR (No such file or directory), so no language file is named\n"},
    {"settings that name no language file", "vrk.cfg", "# nothing set\n",
     "tarnwick: vrk.cfg names no language file (LANGUAGE_FILE)\n"},
    {"no language file", "english.lng", nullptr,
     "tarnwick: cannot open the language file english.lng in DIR (No such file or directory)\n"},
    {"no small font", "sml.fnt", nullptr,
     "tarnwick: cannot load the font sml.fnt in DIR (No such file or directory)\n"},
    {"a damaged big font", "big.fnt", "TKRF but nothing after",
     "tarnwick: cannot load the font big.fnt in DIR (not a font file, or damaged)\n"},
    {"no pictures", "game.gfx", nullptr, "tarnwick: cannot open game.gfx in DIR (No such file or directory)\n"},
    {"damaged pictures", "game.gfx", "\1\2\3\4 not a bank",
     "tarnwick: cannot read game.gfx in DIR (not a sprite bank, or damaged)\n"},
    {"no objects.dat", "objects.dat", nullptr,
     "tarnwick: cannot load the game data: objects.dat: cannot open the file\n"},
    {"a damaged objects.dat", "objects.dat", "XXXX",
     "tarnwick: cannot load the game data: objects.dat: not an objects file (bad magic number)\n"},
    {"no Avatars.dat", "Avatars.dat", nullptr,
     "tarnwick: cannot load the game data: Avatars.dat: cannot open the file\n"},
    {"a damaged Avatars.dat", "Avatars.dat", "XY",  // 0x5958 avatars in two bytes
     "tarnwick: cannot load the game data: Avatars.dat: header: 22872 avatars run past the end of the file "
     "(offset 0x2)\n"},
};

class StartupFailureTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kGameFiles) ASSERT_TRUE(Copy(Game(name), folder.NativePath(name))) << name;
        // The program finds its files beside itself: a link to it in the folder (a copy where
        // the folder is on another file system).
        const std::string program = folder.NativePath("tarnwick");
        if (link(Game("tarnwick").c_str(), program.c_str()) != 0) {
            ASSERT_TRUE(Copy(Game("tarnwick"), program));
            chmod(program.c_str(), 0755);
        }
    }
    TempFolder folder;
};

TEST_F(StartupFailureTest, EachMissingOrDamagedFileEndsTheStartWithItsNameAndReason) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.NativePath(c.file);
        const std::string kept = path + ".kept";
        ASSERT_EQ(std::rename(path.c_str(), kept.c_str()), 0);
        if (c.contents) {
            ASSERT_TRUE(folder.Write(c.file, c.contents));
        }
        const Outcome run = RunProgram(folder.NativePath(""), {"TARNWICK_HEADLESS=1"});
        EXPECT_EQ(run.status, 255) << "exit code -1";
        std::string message = c.message;
        const std::size_t dir = message.find("DIR");
        if (dir != std::string::npos) message.replace(dir, 3, folder.NativePath(""));
        EXPECT_EQ(run.errors, message);
        std::remove(path.c_str());
        ASSERT_EQ(std::rename(kept.c_str(), path.c_str()), 0);
    }
}

// A language file that lacks texts the game uses (it looks up texts 0 to 1900) is refused
// with one line, whether it is empty, cut short or simply holds too few.
TEST_F(StartupFailureTest, ALanguageFileThatLacksTextsEndsTheStartWithItsNameAndWhatIsWrong) {
    std::ifstream in(Game("english.lng"), std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), 2u);
    const u32 count = static_cast<u8>(whole[0]) | static_cast<u32>(static_cast<u8>(whole[1])) << 8;
    ASSERT_GT(count, 1900u) << "the shipped file holds every text";
    // Where each text starts: a u16 count, then per text a u32 length and 2 x length bytes.
    std::vector<size_t> start;
    size_t at = 2;
    for (u32 i = 0; i < count; ++i) {
        start.push_back(at);
        u32 n = 0;
        for (int b = 0; b < 4; ++b) n |= static_cast<u32>(static_cast<u8>(whole[at + b])) << (8 * b);
        at += 4 + 2 * static_cast<size_t>(n);
    }
    ASSERT_EQ(at, whole.size());
    // Cut inside the length of text 700, and inside the characters of the first text from 1500
    // on that has any (the unused numbers hold empty texts).
    const std::string cutInLength = whole.substr(0, start[700] + 2);
    u32 inText = 1500;
    while (inText + 1 < count && start[inText + 1] - start[inText] == 4) ++inText;
    const std::string cutInText = whole.substr(0, start[inText] + 5);
    // The first 1000 texts, complete, under a count of 1000.
    std::string fewer = whole.substr(0, start[1000]);
    fewer[0] = static_cast<char>(1000 & 0xFF);
    fewer[1] = static_cast<char>(1000 >> 8);
    const std::string n = std::to_string(count);
    const struct {
        const char* what;
        std::string contents;
        std::string message;
    } cases[] = {
        {"empty", "", "tarnwick: the language file english.lng holds 0 texts; the game uses texts 0 to 1900\n"},
        {"one byte", "\x05", "tarnwick: the language file english.lng holds 0 texts; the game uses texts 0 to 1900\n"},
        {"cut inside a length", cutInLength,
         "tarnwick: the language file english.lng is cut short: it ends inside text 700 of its " + n + "\n"},
        {"cut inside a text", cutInText,
         "tarnwick: the language file english.lng is cut short: it ends inside text " + std::to_string(inText) +
             " of its " + n + "\n"},
        {"too few texts", fewer,
         "tarnwick: the language file english.lng holds 1000 texts; the game uses texts 0 to 1900\n"},
    };
    const std::string path = folder.NativePath("english.lng");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << c.contents;
        }
        const Outcome run = RunProgram(folder.NativePath(""), {"TARNWICK_HEADLESS=1"});
        EXPECT_EQ(run.status, 255) << "exit code -1";
        EXPECT_EQ(run.errors, c.message);
    }
}

// Without a display the windowed game does not run on unseen: it ends at once and says why.
TEST_F(StartupFailureTest, WithoutADisplayTheGameEndsAtOnceAndSaysADisplayIsNeeded) {
    const auto start = std::chrono::steady_clock::now();
    const Outcome run = RunProgram(folder.NativePath(""), {});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.status, 255) << "exit code -1";
    EXPECT_EQ(run.errors,
              "tarnwick: no display found: the game needs a window system to show its window "
              "(TARNWICK_HEADLESS=1 runs it without one, for the tests and tools)\n"
              "tarnwick: cannot open the window and display\n");
    EXPECT_LT(seconds, 30.0);
}

}  // namespace
