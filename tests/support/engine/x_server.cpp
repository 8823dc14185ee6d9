#include "support/engine/x_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

bool XServer::Start() {
    // Test programs run side by side: each looks for a free display from its own place.
    const int first = 100 + static_cast<int>(getpid() % 800);
    for (int n = first; n < first + 50; ++n) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        if (Exists("/tmp/.X" + std::to_string(n) + "-lock") || Exists(socket)) continue;
        display_ = ":" + std::to_string(n);
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) {
                dup2(quiet, 1);
                dup2(quiet, 2);
            }
            if (endsWithLastClient_)
                execlp("Xvfb", "Xvfb", display_.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                       "-terminate", static_cast<char*>(nullptr));
            else
                execlp("Xvfb", "Xvfb", display_.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                       static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int wait = 0; wait < 200; ++wait) {
            if (Exists(socket)) return true;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {  // display taken, or no Xvfb
                pid_ = -1;
                break;
            }
            usleep(50 * 1000);
        }
        Stop();
        if (!Exists("/usr/bin/Xvfb") && !Exists("/usr/local/bin/Xvfb")) return false;
    }
    display_.clear();
    return false;
}

void XServer::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

}  // namespace test
