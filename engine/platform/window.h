#pragma once
// The program's one full-screen window and its message switch: focus and paint go to a
// FocusSink (the display), keys and the stylus to an InputSink (the input device).
#include "engine/platform/sys/messages.h"
#include "engine/util/size.h"
#include "engine/util/types.h"

class FocusSink {
public:
    virtual ~FocusSink() = default;
    virtual void OnFocusLost() = 0;
    virtual void OnFocusGained() = 0;
    virtual void OnPaint(void* paintToken) = 0;
};

class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void KeyDown(i16 virtualKey) = 0;
    virtual void KeyUp(i16 virtualKey) = 0;
    virtual void PenMove(i32 x, i32 y) = 0;
    virtual void PenDown(i32 x, i32 y) = 0;
    virtual void PenUp(i32 x, i32 y) = 0;
    // The stroke under way ended without a pen-up (the window lost the focus).
    virtual void PenCancel() = 0;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates and shows the window of the given size; false when it cannot be created.
    bool Create(const char16_t* title, const Size& size);
    void Destroy();
    void Minimize();
    void SetInputSink(InputSink* sink) { inputSink_ = sink; }
    void SetFocusSink(FocusSink* sink) { focusSink_ = sink; }

    // The message switch; the answer of the window procedure.
    i32 HandleMessage(const sys::Message& message);
    // The window procedure: answers 1 while no Window is known.
    static i32 WindowProc(void* window, const sys::Message& message);

    bool IsCreated() const { return created_; }
    bool IsActive() const { return active_; }
    bool IsPenDown() const { return penDown_; }
    i32 Width() const { return width_; }
    i32 Height() const { return height_; }

private:
    void CancelStroke();
    i32 width_ = 0;
    i32 height_ = 0;
    bool penDown_ = false;
    bool rightPen_ = false;  // the pen is down by the right button, with its key held
    bool active_ = false;
    bool created_ = false;
    FocusSink* focusSink_ = nullptr;
    InputSink* inputSink_ = nullptr;
};
