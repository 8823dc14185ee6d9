#pragma once
// The platform side of the program: window, input device with its event ring, display with the
// back buffer, and the UI root; runs the frame loop that modal windows also run nested.
#include "engine/platform/display.h"
#include "engine/platform/input_device.h"
#include "engine/platform/window.h"
#include "engine/ui/ui_root.h"
#include "engine/util/fixed.h"
#include "engine/util/types.h"

class FrameHandler;

class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens window, input and display; on failure closes what was opened and returns false.
    bool Init(const char16_t* title, FrameHandler* handler, u32 frameSleep, u32 flags);
    // Runs frame passes until the quit flag is set or a pass removes the quit message; 0.
    i32 Run();
    // One pass of the frame loop; false when it removed the quit message (the quit flag is then
    // set too, so that every loop out to the top ends). A ticked pass ends waiting for the
    // display's next frame or for input (sys::WaitForFrame, with the frame sleep).
    bool RunFrame();
    void Quit() { quit_ = true; }
    bool IsQuitting() const { return quit_; }
    void Minimize() { window_.Minimize(); }
    void Close();

    // Seconds as Fixed for a gap of ms milliseconds between two ticked passes: (ms << 16) / 1000,
    // and one second for a gap of 32,768 ms or more (the machine slept or the window was away).
    static Fixed ElapsedTime(u32 milliseconds);

    FrameHandler* Handler() const { return handler_; }
    Window& GetWindow() { return window_; }
    UiRoot& GetUiRoot() { return uiRoot_; }
    InputDevice& GetInputDevice() { return inputDevice_; }
    Display& GetDisplay() { return display_; }
    Image16& BackBuffer() { return display_.BackBuffer(); }
    i32 ScreenWidth() const { return screenWidth_; }
    i32 ScreenHeight() const { return screenHeight_; }
    u32 Flags() const { return flags_; }
    u32 FrameSleep() const { return frameSleep_; }
    bool IsInitialised() const { return initialised_; }

private:
    i32 screenWidth_ = 0;
    i32 screenHeight_ = 0;
    u32 flags_ = 0;
    u32 frameSleep_ = 1;
    bool quit_ = false;
    FrameHandler* handler_ = nullptr;
    Window window_;
    Display display_;  // before the UI root, which keeps the address of its back buffer
    UiRoot uiRoot_;
    InputDevice inputDevice_;
    u32 lastTick_ = 0;
    bool ticked_ = false;
    bool initialised_ = false;
};
