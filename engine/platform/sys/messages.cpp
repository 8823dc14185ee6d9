/*
 * Holds the program's one window record and one message queue between the back end and the engine.
 * The current back end's Pump fills the queue through PostMessage, PeekMessage and GetMessage read
 * it from the front, and DispatchMessage calls the handler stored by CreateMainWindow. Destroying
 * the window empties the queue too.
 */
#include "engine/platform/sys/messages.h"

#include <deque>

#include "engine/platform/sys/backend.h"

namespace sys {

namespace {

struct WindowState {
    bool exists = false;
    WindowHandler handler = nullptr;
    void* context = nullptr;
};

WindowState g_window;

std::deque<Message>& Queue() {
    static std::deque<Message> queue;
    return queue;
}

}  // namespace

bool CreateMainWindow(const char16_t* title, i32 width, i32 height, WindowHandler handler, void* context) {
    if (g_window.exists) return false;
    // The record is filled only once the back end succeeds, so a failed creation leaves no window
    // and can be tried again.
    if (!CurrentBackend().CreateWindow(title, width, height)) return false;
    g_window.exists = true;
    g_window.handler = handler;
    g_window.context = context;
    return true;
}

void DestroyMainWindow() {
    if (!g_window.exists) return;
    CurrentBackend().DestroyWindow();
    g_window = WindowState();
    // A quit still waiting is dropped along with the rest.
    ClearMessages();
}

bool HasMainWindow() { return g_window.exists; }

void MinimizeMainWindow() {
    if (g_window.exists) CurrentBackend().MinimizeWindow();
}

void CaptureStylus() { CurrentBackend().CaptureStylus(); }
void ReleaseStylus() { CurrentBackend().ReleaseStylus(); }

void* BeginPaint() {
    // Answering the request validates the window: a paint still queued is now stale.
    std::deque<Message>& queue = Queue();
    for (auto it = queue.begin(); it != queue.end();) {
        if (it->kind == MessageKind::Paint) {
            it = queue.erase(it);
        } else {
            ++it;
        }
    }
    return &g_window;
}

void EndPaint(void* token) { (void)token; }

bool PeekMessage(Message* out) {
    CurrentBackend().Pump();
    std::deque<Message>& queue = Queue();
    if (queue.empty()) return false;
    if (out != nullptr) *out = queue.front();
    return true;
}

bool GetMessage(Message* out) {
    std::deque<Message>& queue = Queue();
    // Pumps only when the queue is empty, so a GetMessage straight after a successful PeekMessage
    // removes the message that was peeked.
    if (queue.empty()) CurrentBackend().Pump();
    if (queue.empty()) return false;
    if (out != nullptr) *out = queue.front();
    queue.pop_front();
    return true;
}

i32 DispatchMessage(const Message& message) {
    if (!g_window.exists || g_window.handler == nullptr) return 0;
    return g_window.handler(g_window.context, message);
}

// The exit code travels as u32: -1 is stored as 0xFFFFFFFF.
void PostQuit(i32 exitCode) { Queue().push_back(MakeMessage(MessageKind::Quit, static_cast<u32>(exitCode))); }

void PostMessage(const Message& message) {
    std::deque<Message>& queue = Queue();
    if (message.kind == MessageKind::Paint) {
        // The earlier paint keeps its place: with Paint, KeyDown waiting, a new Paint is dropped
        // and KeyDown stays last.
        for (const Message& waiting : queue) {
            if (waiting.kind == MessageKind::Paint) return;
        }
    }
    queue.push_back(message);
}

void ClearMessages() { Queue().clear(); }

void ShowFatalError(const char* text) { CurrentBackend().ShowFatalError("Tarnwick cannot start", text); }
void ShowStoppedNotice(const char* text) { CurrentBackend().ShowFatalError("Tarnwick stopped", text); }

}  // namespace sys
