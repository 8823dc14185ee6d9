// An Xvfb of a test program's own, on a display it takes itself, for the tests that open real
// windows.
#pragma once

#include <string>

#include <sys/types.h>

namespace test {

class XServer {
public:
    // endsWithLastClient: the server also ends when its last client's connection closes, so
    // that it cannot outlive a test program that dies before stopping it; a test that takes
    // the server away from a running program itself leaves it off, and the server then does not
    // start afresh when its last client goes either (as a desktop's, with other clients, never
    // does): what a dying program starts to show its end must find the server as it was.
    explicit XServer(bool endsWithLastClient) : endsWithLastClient_(endsWithLastClient) {}
    ~XServer() { Stop(); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // False when none could be started (no Xvfb).
    bool Start();
    void Stop();
    const std::string& Display() const { return display_; }

private:
    bool endsWithLastClient_;
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace test
