// The real game in the window of an X server of its own, ended other than by the player: by a
// fault, an abort, a hang-up, the system's request to end, or the X server going away. Each
// end says why on standard error, once, and where the user sees the game a message box shows
// it too. Skipped when no X server can be started.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/engine/temp_folder.h"
#include "support/engine/x_server.h"

extern char** environ;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The signals a process catches, from its status.
unsigned long long CaughtSignals(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("SigCgt:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
    return 0;
}

bool HasSocket(pid_t pid) {
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        char target[256] = {};
        if (readlink((folder + "/" + entry->d_name).c_str(), target, sizeof target - 1) > 0 &&
            std::strncmp(target, "socket:", 7) == 0)
            found = true;
    }
    closedir(dir);
    return found;
}

// The path without links, as the system names a running program.
std::string RealPath(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    const std::string out = real ? real : path;
    std::free(real);
    return out;
}

// The processes whose command line is exactly the one given.
std::vector<pid_t> ProcessesRunning(const std::vector<std::string>& command) {
    std::string wanted;
    for (const std::string& part : command) wanted += part + '\0';
    std::vector<pid_t> found;
    DIR* dir = opendir("/proc");
    if (!dir) return found;
    while (dirent* entry = readdir(dir)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid > 0 && ReadFile("/proc/" + std::to_string(pid) + "/cmdline") == wanted) found.push_back(pid);
    }
    closedir(dir);
    return found;
}

class UnexpectedEndTest : public testing::Test {
protected:
    void SetUp() override {
        if (!server.Start()) GTEST_SKIP() << "no X server could be started (Xvfb missing?)";
    }

    // Starts the game in the server's window; false when it did not come up.
    bool StartGame() {
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string key = entry.substr(0, entry.find('='));
            if (key != "TARNWICK_HEADLESS" && key != "DISPLAY" && key != "WAYLAND_DISPLAY" && key != "SDL_VIDEODRIVER")
                environment.push_back(entry);
        }
        environment.push_back("DISPLAY=" + server.Display());
        environment.push_back("TARNWICK_USER_DIR=" + folder.NativePath("user"));
        std::vector<char*> envp;
        for (std::string& e : environment) envp.push_back(&e[0]);
        envp.push_back(nullptr);
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], 2);
            close(fds[0]);
            close(fds[1]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
            execve(program.c_str(), argv, envp.data());
            _exit(127);
        }
        close(fds[1]);
        errors = fds[0];
        // Up once the window system's library has its connection and its handler of SIGTERM.
        for (int wait = 0; wait < 1200; ++wait) {
            if ((CaughtSignals(pid) & (1ull << (SIGTERM - 1))) != 0 && HasSocket(pid)) {
                usleep(500 * 1000);
                return true;
            }
            usleep(50 * 1000);
        }
        return false;
    }

    // Waits for the game's end; its standard error (the notice program may hold the pipe open:
    // read only what is there once the game has gone) and exit status.
    std::string EndOfGame(int* status, int seconds = 60) {
        std::string text;
        char buffer[4096];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        bool ended = false;
        for (;;) {
            pollfd p{errors, POLLIN, 0};
            if (poll(&p, 1, 100) > 0) {
                const ssize_t n = read(errors, buffer, sizeof buffer);
                if (n <= 0) break;
                text.append(buffer, static_cast<size_t>(n));
                continue;
            }
            if (ended) break;
            if (waitpid(pid, status, WNOHANG) == pid) {
                ended = true;
            } else if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, status, 0);
                ended = true;
                ADD_FAILURE() << "the game did not end";
            }
        }
        if (!ended) waitpid(pid, status, 0);
        close(errors);
        return text;
    }

    const std::string program = std::string(TW_GAME_DIR) + "/tarnwick";
    test::XServer server{false};
    TempFolder folder;
    pid_t pid = -1;
    int errors = -1;
};

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(UnexpectedEndTest, ASignalThatEndsTheGameSaysWhyAndShowsAMessageBox) {
    const struct {
        int signal;
        const char* line;
        const char* box;
    } cases[] = {
        {SIGSEGV,
         "tarnwick: the game stopped on a fault in the program (SIGSEGV, invalid memory access); play since the "
         "last save is lost\n",
         "The game stopped on a fault in the program (SIGSEGV, invalid memory access).\nPlay since the last save is "
         "lost."},
        {SIGABRT,
         "tarnwick: the game stopped on an error it cannot go on from (SIGABRT); play since the last save is lost\n",
         "The game stopped on an error it cannot go on from (SIGABRT).\nPlay since the last save is lost."},
        {SIGHUP, "tarnwick: the game was ended by a signal (SIGHUP, hang-up); play since the last save is lost\n",
         "The game was ended by a signal (SIGHUP, hang-up).\nPlay since the last save is lost."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        ASSERT_TRUE(StartGame());
        kill(pid, c.signal);
        int status = 0;
        const std::string text = EndOfGame(&status);
        EXPECT_EQ(Count(text, c.line), 1u) << text;
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // The box is shown by the game's own program, started for it; it stays until the user
        // answers it. It may be slow to come on a machine busy with other tests.
        std::vector<pid_t> notices;
        for (int wait = 0; wait < 600 && notices.empty(); ++wait) {
            notices = ProcessesRunning({RealPath(program), "--fatal-notice", c.box});
            if (notices.empty()) usleep(50 * 1000);
        }
        EXPECT_FALSE(notices.empty()) << "no message box";
        for (pid_t notice : notices) kill(notice, SIGKILL);
    }
}

// SIGTERM is the system asking the game to close: it closes as from its close box, and says so.
TEST_F(UnexpectedEndTest, TheSystemsRequestToEndClosesTheGameAndSaysWhoAsked) {
    ASSERT_TRUE(StartGame());
    kill(pid, SIGTERM);
    int status = 0;
    const std::string text = EndOfGame(&status);
    EXPECT_EQ(Count(text,
                    "tarnwick: asked to end by the system (an interrupt or terminate signal); the game closes as "
                    "from its close box\n"),
              1u)
        << text;
    EXPECT_EQ(Count(text, "play since the last save is lost"), 0u) << text;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The window system's library ends the program when its connection is lost, after a line of
// its own that names nothing of the game. The program then ends at once: closing its window on
// the way out would wait for the lost display for ever, at full speed. Whether the loss is
// seen there depends on what the game was doing, so it is lost a few times.
TEST_F(UnexpectedEndTest, LosingTheDisplaySaysTheGameWasEndedAndEndsIt) {
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        if (round > 0) {
            ASSERT_TRUE(server.Start());
        }
        ASSERT_TRUE(StartGame());
        server.Stop();
        int status = 0;
        const std::string text = EndOfGame(&status, 20);
        EXPECT_EQ(Count(text,
                        "tarnwick: the game was ended by a library it uses (the connection to the display may have "
                        "been lost); play since the last save is lost\n"),
                  1u)
            << text;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << text;
    }
}

}  // namespace
