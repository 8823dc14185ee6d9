// The tests' own X servers: many started at once, as test programs start them side by side,
// each on a display of its own that answers while the others come and go.
#include "support/engine/x_server.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

bool SocketOf(const std::string& display) {
    struct stat st;
    return stat(("/tmp/.X11-unix/X" + display.substr(1)).c_str(), &st) == 0;
}

TEST(XServerTest, ServersStartedAtOnceEachHaveADisplayOfTheirOwn) {
    test::XServer probe(true);
    if (!probe.Start()) GTEST_SKIP() << "no X server could be started (Xvfb missing?)";
    probe.Stop();
    constexpr int kServers = 8;
    std::vector<std::unique_ptr<test::XServer>> servers;
    for (int i = 0; i < kServers; ++i) servers.push_back(std::make_unique<test::XServer>(i % 2 == 0));
    std::vector<int> started(kServers, 0);
    std::vector<std::thread> starting;
    for (int i = 0; i < kServers; ++i)
        starting.emplace_back([&, i] { started[static_cast<size_t>(i)] = servers[static_cast<size_t>(i)]->Start(); });
    for (std::thread& t : starting) t.join();
    std::set<std::string> displays;
    for (int i = 0; i < kServers; ++i) {
        ASSERT_TRUE(started[static_cast<size_t>(i)]) << "server " << i;
        displays.insert(servers[static_cast<size_t>(i)]->Display());
    }
    EXPECT_EQ(displays.size(), static_cast<size_t>(kServers)) << "two servers were given one display";
    // One stopped takes only its own display away.
    const std::string gone = servers[0]->Display();
    servers[0]->Stop();
    EXPECT_FALSE(SocketOf(gone));
    for (int i = 1; i < kServers; ++i)
        EXPECT_TRUE(SocketOf(servers[static_cast<size_t>(i)]->Display())) << servers[static_cast<size_t>(i)]->Display();
}

}  // namespace
