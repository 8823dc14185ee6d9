#include "support/engine/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

bool XServer::Start() {
    // Test programs run side by side, each with servers of its own: the server takes a free
    // display itself and says which, so two never end up on one (a display chosen here could be
    // taken by another's server before this one starts, and its socket then looks like ours).
    int number[2];
    if (pipe(number) != 0) return false;
    pid_ = fork();
    if (pid_ < 0) {
        close(number[0]);
        close(number[1]);
        return false;
    }
    if (pid_ == 0) {
        close(number[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, 1);
            dup2(quiet, 2);
        }
        const std::string fd = std::to_string(number[1]);
        if (endsWithLastClient_)
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   "-terminate", static_cast<char*>(nullptr));
        else
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(number[1]);
    // The number comes once the server takes connections; nothing comes when it cannot start.
    std::string digits;
    for (int wait = 0; wait < 200; ++wait) {
        pollfd p{number[0], POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char c = 0;
        if (read(number[0], &c, 1) != 1) break;
        if (c == '\n') break;
        digits += c;
    }
    close(number[0]);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
        Stop();
        return false;
    }
    display_ = ":" + digits;
    return true;
}

void XServer::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    display_.clear();
}

}  // namespace test
