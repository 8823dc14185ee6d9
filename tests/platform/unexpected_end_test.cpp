// The ends of a program that are not its own: each says why in one line on standard error,
// starts the notice program with the words of the message box, and still ends the way it
// would have (the signal's own end, or the exit code given). Each case ends a child process.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>

#include "engine/platform/sys/fatal.h"
#include "support/engine/temp_folder.h"

namespace {

struct Ending {
    bool signalled = false;
    int code = -1;  // the signal, or the exit code
    std::string errors;
};

// An exception out of what nothing catches, as in the program (the test's own frame would
// catch it otherwise).
void Uncaught(const std::function<void()>& what) noexcept { what(); }

// Runs what in a child process whose standard error is kept, with every watched fault back at
// the system's default first (a sanitizer has its own there, which would end it otherwise).
Ending RunChild(const std::function<void()>& what) {
    Ending ending;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return ending;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(s, SIG_DFL);
        Uncaught(what);
        _exit(99);  // it did not end
    }
    close(pipeFds[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        ending.errors.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ending.signalled = WIFSIGNALED(status);
    ending.code = WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status);
    return ending;
}

volatile int g_depth = 0;
volatile bool g_never = false;

int Deeper(int n) {
    volatile char pad[1024];
    pad[0] = static_cast<char>(n);
    g_depth = n;
    if (g_never) return pad[0];
    return Deeper(n + 1) + pad[0];
}

// A static object made before the watch begins, whose destructor says it ran.
struct Witness {
    ~Witness() {
        const char text[] = "a destructor ran\n";
        if (write(2, text, sizeof text - 1) < 0) _exit(96);
    }
};
void MakeWitness() { static Witness witness; }

const char kLost[] = "; play since the last save is lost\n";

struct Case {
    const char* what;
    std::function<void()> end;
    std::string line;  // on standard error; empty: nothing
    bool signalled;
    int code;
};

TEST(UnexpectedEnd, EachEndSaysWhyOnceAndEndsAsItWouldHave) {
    const std::string fault = "tarnwick: the game stopped on a fault in the program ";
    const std::string error = "tarnwick: the game stopped on an error it cannot go on from ";
    const std::string library =
        "tarnwick: the game was ended by a library it uses (the connection to the display may have been lost)";
    const Case cases[] = {
        {"a write to an address no memory is at",
         [] { *reinterpret_cast<volatile int*>(static_cast<std::uintptr_t>(16)) = 1; },
         fault + "(SIGSEGV, invalid memory access)" + kLost, true, SIGSEGV},
        {"a stack overflow", [] { Deeper(0); }, fault + "(SIGSEGV, invalid memory access)" + kLost, true, SIGSEGV},
        {"a bus error", [] { raise(SIGBUS); }, fault + "(SIGBUS, bad memory access)" + kLost, true, SIGBUS},
        {"an arithmetic fault", [] { raise(SIGFPE); }, fault + "(SIGFPE, arithmetic fault)" + kLost, true, SIGFPE},
        {"an illegal instruction", [] { raise(SIGILL); }, fault + "(SIGILL, illegal instruction)" + kLost, true,
         SIGILL},
        {"an abort", [] { std::abort(); }, error + "(SIGABRT)" + kLost, true, SIGABRT},
        {"a hang-up from outside", [] { kill(getpid(), SIGHUP); },
         "tarnwick: the game was ended by a signal (SIGHUP, hang-up)" + std::string(kLost), true, SIGHUP},
        {"a signal of the user's own", [] { kill(getpid(), SIGUSR1); },
         "tarnwick: the game was ended by a signal (SIGUSR1)" + std::string(kLost), true, SIGUSR1},
        // The abort that follows says nothing more.
        {"an exception nothing catches", [] { throw std::runtime_error("no castle at 12, 40"); },
         error + "(no castle at 12, 40)" + kLost, true, SIGABRT},
        {"no memory left", [] { throw std::bad_alloc(); },
         "tarnwick: the game stopped: the computer ran out of memory" + std::string(kLost), true, SIGABRT},
        {"std::terminate", [] { std::terminate(); },
         "tarnwick: the game stopped on an error it cannot go on from" + std::string(kLost), true, SIGABRT},
        // The static objects are left alone: the window they would close may be gone with its
        // display, and its library wait for an answer for ever. The end is a failure.
        {"exit called by a library", [] { std::exit(0); }, library + kLost, false, 1},
        {"quick_exit called by a library", [] { std::quick_exit(3); }, library + kLost, false, 1},
        {"the program's own end",
         [] {
             sys::EndingAsMeant();
             std::exit(0);
         },
         "a destructor ran\n", false, 0},
        {"the program's own end with a failure it has told of",
         [] {
             sys::EndingAsMeant();
             std::exit(255);
         },
         "a destructor ran\n", false, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ending ending = RunChild([&c] {
            MakeWitness();
            sys::WatchUnexpectedEnds(nullptr);
            c.end();
        });
        EXPECT_EQ(ending.errors, c.line);
        EXPECT_EQ(ending.signalled, c.signalled);
        EXPECT_EQ(ending.code, c.code);
    }
}

// What would not have ended the program still does not: a signal the user set to be ignored
// (nohup), and a write to a standard error that nobody reads any more.
TEST(UnexpectedEnd, WhatWasIgnoredStaysHarmless) {
    const Ending hangUp = RunChild([] {
        signal(SIGHUP, SIG_IGN);
        sys::WatchUnexpectedEnds(nullptr);
        kill(getpid(), SIGHUP);
        sys::EndingAsMeant();
        std::exit(5);
    });
    EXPECT_EQ(hangUp.errors, "");
    EXPECT_FALSE(hangUp.signalled);
    EXPECT_EQ(hangUp.code, 5);

    const Ending brokenPipe = RunChild([] {
        sys::WatchUnexpectedEnds(nullptr);
        int fds[2];
        if (pipe(fds) != 0) _exit(98);
        close(fds[0]);
        const bool failed = write(fds[1], "x", 1) < 0;
        sys::EndingAsMeant();
        std::exit(failed ? 6 : 97);
    });
    EXPECT_FALSE(brokenPipe.signalled);
    EXPECT_EQ(brokenPipe.code, 6);
}

// A handler that had the signal before (a sanitizer's report) still has it, after the line.
TEST(UnexpectedEnd, AHandlerThatHadTheSignalBeforeStillGetsIt) {
    const Ending ending = RunChild([] {
        struct sigaction before;
        std::memset(&before, 0, sizeof before);
        before.sa_handler = [](int) {
            const char text[] = "the report of the handler before\n";
            if (write(2, text, sizeof text - 1) < 0) _exit(41);
            _exit(42);
        };
        sigaction(SIGSEGV, &before, nullptr);
        sys::WatchUnexpectedEnds(nullptr);
        *reinterpret_cast<volatile int*>(static_cast<std::uintptr_t>(16)) = 1;
    });
    EXPECT_EQ(ending.errors,
              "tarnwick: the game stopped on a fault in the program (SIGSEGV, invalid memory access); play since the "
              "last save is lost\nthe report of the handler before\n");
    EXPECT_FALSE(ending.signalled);
    EXPECT_EQ(ending.code, 42);
}

// The notice program is started with the option and the message box's words, for a fault and
// for an end made when it comes.
TEST(UnexpectedEnd, TheNoticeProgramIsGivenTheWordsOfTheMessageBox) {
    TempFolder folder;
    const std::string program = folder.NativePath("notice.sh");
    const std::string kept = folder.NativePath("notice.txt");
    ASSERT_TRUE(folder.Write("notice.sh", "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$2\" > " + kept + ".part && mv " + kept +
                                              ".part " + kept + "\n"));
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    const struct {
        const char* what;
        std::function<void()> end;
        const char* box;
    } cases[] = {
        {"a fault", [] { *reinterpret_cast<volatile int*>(static_cast<std::uintptr_t>(16)) = 1; },
         "The game stopped on a fault in the program (SIGSEGV, invalid memory access).\nPlay since the last save is "
         "lost."},
        {"an exception nothing catches", [] { throw std::length_error("vector"); },
         "The game stopped on an error it cannot go on from (vector).\nPlay since the last save is lost."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(kept.c_str());
        RunChild([&] {
            sys::WatchUnexpectedEnds(program.c_str());
            c.end();
        });
        // The notice is not waited for: it lives on after the program.
        std::string notice;
        for (int i = 0; i < 500 && notice.empty(); ++i) {
            std::ifstream in(kept);
            notice.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (notice.empty()) usleep(10000);
        }
        EXPECT_EQ(notice, std::string("--fatal-notice|") + c.box);
    }
}

}  // namespace
