#pragma once
// Window messages and the program's one window, as the engine's message switch expects them.
#include "engine/util/types.h"

namespace sys {

enum class MessageKind : u32 {
    None = 0,
    SetFocus,
    KillFocus,
    Paint,
    EraseBackground,
    Close,
    KeyDown,
    KeyUp,
    MouseMove,
    LButtonDown,
    LButtonUp,
    RButtonDown,
    RButtonUp,
    Quit,
};

// wparam: virtual key in the low 16 bits (keys), button state (moves), exit code (quit).
// lparam: bit 30 = key was already down (auto-repeat); stylus x and y as signed 16-bit halves.
struct Message {
    MessageKind kind = MessageKind::None;
    u32 wparam = 0;
    u32 lparam = 0;
};

constexpr u32 kLButtonHeld = 0x0001;     // wparam bit of a move made with the left button down
constexpr u32 kRButtonHeld = 0x0002;     // wparam bit of a move made with the right button down
constexpr u32 kKeyRepeatBit = 1u << 30;  // lparam bit of an auto-repeated key down

inline u32 PackPoint(i32 x, i32 y) {
    return static_cast<u32>(static_cast<u16>(x)) | (static_cast<u32>(static_cast<u16>(y)) << 16);
}
inline i16 PointX(u32 lparam) { return static_cast<i16>(lparam & 0xFFFF); }
inline i16 PointY(u32 lparam) { return static_cast<i16>(lparam >> 16); }

inline Message MakeMessage(MessageKind kind, u32 wparam = 0, u32 lparam = 0) {
    Message m;
    m.kind = kind;
    m.wparam = wparam;
    m.lparam = lparam;
    return m;
}

// The window's message handler; context is what was given to CreateMainWindow.
using WindowHandler = i32 (*)(void* context, const Message& message);

// Creates the one full-screen window of the program (width x height panel pixels) and shows it.
bool CreateMainWindow(const char16_t* title, i32 width, i32 height, WindowHandler handler, void* context);
void DestroyMainWindow();
bool HasMainWindow();
void MinimizeMainWindow();

// The stylus stays with the window from a pen down to the next pen up.
void CaptureStylus();
void ReleaseStylus();

// Answers a paint request; the token is handed to the painter and back to EndPaint.
void* BeginPaint();
void EndPaint(void* token);

// True when a message is waiting; copies it without removing it.
bool PeekMessage(Message* out);
// Removes the oldest waiting message into out; false when none is waiting.
bool GetMessage(Message* out);
// Hands a message to the window's handler; 0 when there is no window.
i32 DispatchMessage(const Message& message);
// Queues the quit message behind everything already waiting.
void PostQuit(i32 exitCode);
// Queues a message (the back ends feed the queue through this). A paint request already
// waiting is not queued twice: a paint is a one-shot message.
void PostMessage(const Message& message);
// Drops every waiting message (a back end that closes).
void ClearMessages();
// Shows a start-up failure in a message box of its own, when a window system is there.
void ShowFatalError(const char* text);
// Shows why the program has stopped (the notice program of sys/fatal.h), likewise.
void ShowStoppedNotice(const char* text);

}  // namespace sys
