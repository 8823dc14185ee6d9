#pragma once
// The seam between the system layer and what stands behind it: the headless back end (always
// built in) or a windowed one (SDL2, registered by the program that links it).
#include "engine/util/types.h"

#include "engine/platform/sys/display.h"
#include "engine/platform/sys/input.h"
#include "engine/platform/sys/metrics.h"
#include "engine/platform/sys/time.h"

namespace sys {

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;

    virtual i32 GetScreenMetric(ScreenMetric metric) = 0;

    virtual bool CreateWindow(const char16_t* title, i32 width, i32 height) = 0;
    virtual void DestroyWindow() = 0;
    virtual void MinimizeWindow() {}
    virtual void CaptureStylus() {}
    virtual void ReleaseStylus() {}
    // Moves what the system has for the window into the message queue (sys::PostMessage).
    virtual void Pump() {}

    virtual bool OpenDisplay(u32 hints) = 0;
    virtual bool GetDisplayProperties(DisplayProperties* out) = 0;
    virtual void* BeginDraw() = 0;
    virtual void EndDraw() = 0;
    virtual bool SuspendDisplay() = 0;
    virtual bool ResumeDisplay() = 0;
    virtual void CloseDisplay() = 0;
    virtual bool QueryRawFrameBuffer(RawFrameBuffer* out) {
        (void)out;
        return false;
    }
    virtual void FramePresented(const u16* backBuffer, i32 width, i32 height) {
        (void)backBuffer;
        (void)width;
        (void)height;
    }

    virtual bool ShowUpright(const u16* backBuffer, i32 width, i32 height) {
        (void)backBuffer;
        (void)width;
        (void)height;
        return false;
    }
    virtual void WaitForFrame(u32 frameSleep) { Sleep(frameSleep); }

    virtual bool OpenInput() = 0;
    virtual void CloseInput() = 0;
    virtual bool GetDefaultKeys(DefaultKeys* out) = 0;
    // Shows why the program cannot start or go on, in a message box with the title given, when
    // there is a window system.
    virtual void ShowFatalError(const char* title, const char* text) {
        (void)title;
        (void)text;
    }
};

using BackendFactory = Backend* (*)();

// A windowed back end offers itself; it is used unless TARNWICK_HEADLESS=1.
void RegisterWindowedBackend(BackendFactory factory);
// The back end in use, chosen at the first call: headless when TARNWICK_HEADLESS=1 or when no
// windowed back end was registered, else the windowed one.
Backend& CurrentBackend();
// Replaces the back end in use (not owned); tests pick one explicitly.
void UseBackend(Backend* backend);
// The built-in headless back end.
Backend& HeadlessBackend();

}  // namespace sys
