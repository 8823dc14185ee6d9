/*
 * Passes the system layer's display, input and metric calls to one current back end. The first
 * call that needs it makes the choice, which then stays until UseBackend changes it, so a windowed
 * factory has to be registered before that first call.
 */
#include "engine/platform/sys/backend.h"

#include <cstdlib>
#include <cstring>

namespace sys {

namespace {

// Both pointers are constant-initialised, so a registration made by another file's static
// constructor is not overwritten later.
BackendFactory g_windowedFactory = nullptr;
Backend* g_current = nullptr;

// Only the exact text "1" counts; "0", "true" or an empty value do not.
bool HeadlessRequested() {
    const char* value = std::getenv("TARNWICK_HEADLESS");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace

void RegisterWindowedBackend(BackendFactory factory) { g_windowedFactory = factory; }

Backend& CurrentBackend() {
    if (g_current == nullptr) {
        if (g_windowedFactory != nullptr && !HeadlessRequested()) g_current = g_windowedFactory();
        // Reached also when the factory itself returns null, so there is a back end to return
        // either way.
        if (g_current == nullptr) g_current = &HeadlessBackend();
    }
    return *g_current;
}

// Null makes the next call choose afresh.
void UseBackend(Backend* backend) { g_current = backend; }

i32 GetScreenMetric(ScreenMetric metric) { return CurrentBackend().GetScreenMetric(metric); }

bool OpenDisplay(u32 hints) { return CurrentBackend().OpenDisplay(hints); }
bool GetDisplayProperties(DisplayProperties* out) {
    // A null out is answered with false before a back end is asked or even chosen.
    return out != nullptr && CurrentBackend().GetDisplayProperties(out);
}
void* BeginDraw() { return CurrentBackend().BeginDraw(); }
void EndDraw() { CurrentBackend().EndDraw(); }
bool SuspendDisplay() { return CurrentBackend().SuspendDisplay(); }
bool ResumeDisplay() { return CurrentBackend().ResumeDisplay(); }
void CloseDisplay() { CurrentBackend().CloseDisplay(); }
bool QueryRawFrameBuffer(RawFrameBuffer* out) { return out != nullptr && CurrentBackend().QueryRawFrameBuffer(out); }
void FramePresented(const u16* backBuffer, i32 width, i32 height) {
    CurrentBackend().FramePresented(backBuffer, width, height);
}

bool ShowUpright(const u16* backBuffer, i32 width, i32 height) {
    return CurrentBackend().ShowUpright(backBuffer, width, height);
}
void WaitForFrame(u32 frameSleep) { CurrentBackend().WaitForFrame(frameSleep); }

bool OpenInput() { return CurrentBackend().OpenInput(); }
void CloseInput() { CurrentBackend().CloseInput(); }
bool GetDefaultKeys(DefaultKeys* out) { return out != nullptr && CurrentBackend().GetDefaultKeys(out); }

}  // namespace sys
