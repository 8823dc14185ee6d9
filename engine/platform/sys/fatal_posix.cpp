// The unexpected ends on POSIX. A signal handler may only call what is safe in one: it writes
// lines made beforehand with write(2), starts the notice program with _Fork and execve, and
// hands the signal back to what had it before (the system's default, or a sanitizer's report).
#include "engine/platform/sys/fatal.h"

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

extern char** environ;

namespace sys {

namespace {

enum class Cause { Fault, Abort, Signal };

struct Watched {
    int number;
    const char* name;
    const char* meaning;  // null: the name says it
    Cause cause;
};

// Every signal whose default would end the program without a word, but SIGINT and SIGTERM,
// which SDL turns into a press of the close box: the game then ends as from it.
const Watched kWatched[] = {
    {SIGSEGV, "SIGSEGV", "invalid memory access", Cause::Fault},
    {SIGBUS, "SIGBUS", "bad memory access", Cause::Fault},
    {SIGFPE, "SIGFPE", "arithmetic fault", Cause::Fault},
    {SIGILL, "SIGILL", "illegal instruction", Cause::Fault},
    {SIGTRAP, "SIGTRAP", "trap", Cause::Fault},
    {SIGSYS, "SIGSYS", "bad system call", Cause::Fault},
    {SIGABRT, "SIGABRT", nullptr, Cause::Abort},
    {SIGHUP, "SIGHUP", "hang-up", Cause::Signal},
    {SIGQUIT, "SIGQUIT", "quit", Cause::Signal},
    {SIGUSR1, "SIGUSR1", nullptr, Cause::Signal},
    {SIGUSR2, "SIGUSR2", nullptr, Cause::Signal},
    {SIGALRM, "SIGALRM", "alarm", Cause::Signal},
    {SIGVTALRM, "SIGVTALRM", "alarm", Cause::Signal},
    {SIGPROF, "SIGPROF", "alarm", Cause::Signal},
    {SIGXCPU, "SIGXCPU", "processor time limit", Cause::Signal},
    {SIGXFSZ, "SIGXFSZ", "file size limit", Cause::Signal},
    {SIGIO, "SIGIO", nullptr, Cause::Signal},
    {SIGPWR, "SIGPWR", "power failure", Cause::Signal},
};
constexpr int kWatchedCount = static_cast<int>(sizeof kWatched / sizeof kWatched[0]);

constexpr std::size_t kTextSize = 512;
constexpr std::size_t kWhatSize = 256;  // what happened, within the texts made of it

// What one end says: the line for standard error and the notice program's command line.
struct Notice {
    char line[kTextSize];
    char box[kTextSize];
    char* argv[4];
};

char g_program[4096];
bool g_haveProgram = false;
Notice g_signalNotices[kWatchedCount];
Notice g_other;  // made when the end comes (not in a signal handler)
struct sigaction g_previous[kWatchedCount];
volatile sig_atomic_t g_reported = 0;  // one notice for one end
volatile sig_atomic_t g_asMeant = 0;
bool g_watching = false;
alignas(16) char g_signalStack[64 * 1024];

// The line "tarnwick: WHAT; play since the last save is lost" and the box's sentences.
void Compose(Notice* notice, const char* what) {
    std::snprintf(notice->line, kTextSize, "tarnwick: %s; play since the last save is lost\n", what);
    std::snprintf(notice->box, kTextSize, "%s.\nPlay since the last save is lost.", what);
    notice->box[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(notice->box[0])));
    notice->argv[0] = g_program;
    notice->argv[1] = const_cast<char*>(kFatalNoticeOption);
    notice->argv[2] = notice->box;
    notice->argv[3] = nullptr;
}

void WriteAll(int fd, const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = write(fd, text, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

pid_t ForkPlain() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Without the fork handlers: they take locks that a fault may have left held.
    return _Fork();
#else
    return fork();
#endif
}

// Says it, once; safe in a signal handler. The notice program is not waited for: it lives on
// with its box after this program has gone.
void Report(const Notice& notice) {
    if (g_reported) return;
    g_reported = 1;
    const int saved = errno;
    WriteAll(STDERR_FILENO, notice.line);
    if (g_haveProgram) {
        const pid_t child = ForkPlain();
        if (child == 0) {
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            execve(g_program, notice.argv, environ);
            _exit(127);
        }
    }
    errno = saved;
}

void OnSignal(int number, siginfo_t* info, void*) {
    int at = 0;
    while (at < kWatchedCount && kWatched[at].number != number) ++at;
    if (at == kWatchedCount) return;
    Report(g_signalNotices[at]);
    // Back to what had the signal before: the default ends the program as the signal says
    // (with its core dump), a sanitizer's handler writes its report.
    sigaction(number, &g_previous[at], nullptr);
    // A fault comes again as the instruction is retried, with what the system knows of it;
    // anything else is raised again, to be taken once this handler has returned.
    const bool fromFault = kWatched[at].cause == Cause::Fault && number != SIGTRAP && number != SIGSYS &&
                           info != nullptr && info->si_code > 0;
    if (!fromFault) raise(number);
}

[[noreturn]] void OnTerminate() {
    if (!g_reported) {
        char what[kWhatSize] = "the game stopped on an error it cannot go on from";
        if (std::exception_ptr current = std::current_exception()) {
            // The only way to the exception's own words.
            try {
                std::rethrow_exception(current);
            } catch (const std::bad_alloc&) {
                std::snprintf(what, sizeof what, "the game stopped: the computer ran out of memory");
            } catch (const std::exception& e) {
                std::snprintf(what, sizeof what, "the game stopped on an error it cannot go on from (%s)", e.what());
            } catch (...) {}
        }
        Compose(&g_other, what);
        Report(g_other);
    }
    std::abort();
}

void OnExit() {
    if (g_asMeant || g_reported) return;
    Compose(&g_other, "the game was ended by a library it uses (the connection to the display may have been lost)");
    Report(g_other);
    // The static objects' destructors are not run: they would close a window whose display may
    // be gone, and wait for its answer for ever. The library's own exit code is not known here.
    _exit(EXIT_FAILURE);
}

}  // namespace

void WatchUnexpectedEnds(const char* noticeProgram) {
    g_reported = 0;
    g_asMeant = 0;
    g_haveProgram = noticeProgram != nullptr && noticeProgram[0] != 0 && std::strlen(noticeProgram) < sizeof g_program;
    if (g_haveProgram) std::snprintf(g_program, sizeof g_program, "%s", noticeProgram);
    if (g_watching) return;
    g_watching = true;
    // A write to a standard error that nobody reads any more fails instead of ending the game.
    signal(SIGPIPE, SIG_IGN);
    // A handler for a stack overflow needs a stack of its own; a sanitizer may have given one.
    stack_t current;
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
        stack_t own;
        own.ss_sp = g_signalStack;
        own.ss_size = sizeof g_signalStack;
        own.ss_flags = 0;
        sigaltstack(&own, nullptr);
    }
    for (int i = 0; i < kWatchedCount; ++i) {
        const Watched& w = kWatched[i];
        char what[kWhatSize];
        char name[64];
        if (w.meaning) {
            std::snprintf(name, sizeof name, "%s, %s", w.name, w.meaning);
        } else {
            std::snprintf(name, sizeof name, "%s", w.name);
        }
        if (w.cause == Cause::Fault) {
            std::snprintf(what, sizeof what, "the game stopped on a fault in the program (%s)", name);
        } else if (w.cause == Cause::Abort) {
            std::snprintf(what, sizeof what, "the game stopped on an error it cannot go on from (%s)", name);
        } else {
            std::snprintf(what, sizeof what, "the game was ended by a signal (%s)", name);
        }
        Compose(&g_signalNotices[i], what);
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_sigaction = OnSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        // One that was set to be ignored (nohup) stays ignored.
        if (sigaction(w.number, nullptr, &g_previous[i]) != 0 || g_previous[i].sa_handler == SIG_IGN) continue;
        sigaction(w.number, &action, nullptr);
    }
    std::set_terminate(OnTerminate);
    std::atexit(OnExit);
    std::at_quick_exit(OnExit);
}

void EndingAsMeant() { g_asMeant = 1; }

}  // namespace sys
