// The debugger output on POSIX: standard error, when asked for.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/platform/sys/debug.h"
#include "engine/platform/sys/files.h"

namespace sys {

namespace {
DebugHook g_hook = nullptr;

bool EnvironmentAsks() {
    const char* v = std::getenv("TARNWICK_DEBUG");
    return v && *v && std::strcmp(v, "0") != 0;
}

// Read once: the planner and the route search ask for every decision.
bool g_enabled = EnvironmentAsks();
}  // namespace

bool DebugEnabled() { return g_enabled; }

void ReadDebugSetting() { g_enabled = EnvironmentAsks(); }

void SetDebugHook(DebugHook hook) { g_hook = hook; }

bool DebugListening() { return g_hook != nullptr || DebugEnabled(); }

void DebugOutput(const char16_t* text) {
    if (!text) return;
    if (g_hook) g_hook(text);
    if (!g_enabled) return;
    std::size_t len = 0;
    while (text[len]) ++len;
    std::string utf8(len * 3 + 1, '\0');
    const u32 n = WideToMultiByte(text, static_cast<i32>(len), &utf8[0], static_cast<u32>(utf8.size()));
    std::fwrite(utf8.data(), 1, n, stderr);
    std::fflush(stderr);
}

}  // namespace sys
