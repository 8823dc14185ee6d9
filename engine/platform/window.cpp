#include "engine/platform/window.h"

#include "engine/platform/sys/input.h"

Window::~Window() { Destroy(); }

bool Window::Create(const char16_t* title, const Size& size) {
    width_ = size.width;
    height_ = size.height;
    if (!sys::CreateMainWindow(title, width_, height_, &Window::WindowProc, this)) return false;
    created_ = true;
    active_ = true;
    return true;
}

void Window::Destroy() {
    if (!created_) return;
    if (penDown_) sys::ReleaseStylus();
    sys::DestroyMainWindow();
    created_ = false;
    penDown_ = false;
    active_ = false;
}

void Window::Minimize() {
    if (created_) sys::MinimizeMainWindow();
}

i32 Window::WindowProc(void* window, const sys::Message& message) {
    if (window == nullptr) return 1;
    return static_cast<Window*>(window)->HandleMessage(message);
}

// The stroke under way ends without its pen-up; a right-button stroke lets its key go too.
void Window::CancelStroke() {
    penDown_ = false;
    sys::ReleaseStylus();
    if (inputSink_ != nullptr) inputSink_->PenCancel();
    if (rightPen_ && inputSink_ != nullptr) inputSink_->KeyUp(sys::kVkRButton);
    rightPen_ = false;
}

i32 Window::HandleMessage(const sys::Message& message) {
    using sys::MessageKind;
    const i32 x = sys::PointX(message.lparam);
    const i32 y = sys::PointY(message.lparam);
    const i16 key = static_cast<i16>(message.wparam & 0xFFFF);
    switch (message.kind) {
        case MessageKind::SetFocus:
            active_ = true;
            if (focusSink_ != nullptr) focusSink_->OnFocusGained();
            return 0;
        case MessageKind::KillFocus:
            active_ = false;
            // The pen-up of a stroke cut short by the focus loss goes to another window: the
            // stroke is cancelled instead.
            if (penDown_) CancelStroke();
            if (focusSink_ != nullptr) focusSink_->OnFocusLost();
            return 0;
        case MessageKind::Paint: {
            // Always answered, so the request cannot come back; painted only while active.
            void* token = sys::BeginPaint();
            if (active_ && focusSink_ != nullptr) focusSink_->OnPaint(token);
            sys::EndPaint(token);
            return 0;
        }
        case MessageKind::EraseBackground: return 0;
        case MessageKind::Close: sys::PostQuit(0); return 0;
        case MessageKind::KeyDown:
            if ((message.lparam & sys::kKeyRepeatBit) == 0 && inputSink_ != nullptr) inputSink_->KeyDown(key);
            return 0;
        case MessageKind::KeyUp:
            if (inputSink_ != nullptr) inputSink_->KeyUp(key);
            return 0;
        case MessageKind::MouseMove:
            if (((message.wparam & sys::kLButtonHeld) != 0 ||
                 ((message.wparam & sys::kRButtonHeld) != 0 && rightPen_)) &&
                inputSink_ != nullptr)
                inputSink_->PenMove(x, y);
            return 0;
        case MessageKind::LButtonDown:
            // A second pen while a stroke is under way: the stroke ends without its pen-up, and the
            // new press is not taken.
            if (penDown_) {
                CancelStroke();
                return 0;
            }
            sys::CaptureStylus();
            if (inputSink_ != nullptr) inputSink_->PenDown(x, y);
            penDown_ = true;
            return 0;
        case MessageKind::LButtonUp:
            if (!penDown_ || rightPen_) return 0;
            sys::ReleaseStylus();
            if (inputSink_ != nullptr) inputSink_->PenUp(x, y);
            penDown_ = false;
            return 0;
        // The right button is its key held with the pen down where it is pressed, and both let go
        // where it is released.
        case MessageKind::RButtonDown:
            if (penDown_) return 0;
            sys::CaptureStylus();
            if (inputSink_ != nullptr) {
                inputSink_->KeyDown(sys::kVkRButton);
                inputSink_->PenDown(x, y);
            }
            penDown_ = true;
            rightPen_ = true;
            return 0;
        case MessageKind::RButtonUp:
            if (!rightPen_) return 0;
            sys::ReleaseStylus();
            if (inputSink_ != nullptr) {
                inputSink_->PenUp(x, y);
                inputSink_->KeyUp(sys::kVkRButton);
            }
            penDown_ = false;
            rightPen_ = false;
            return 0;
        default: return 0;
    }
}
