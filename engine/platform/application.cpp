/*
 * Pumps platform messages and, on a pass that finds none waiting, runs a frame: queued input goes
 * to the UI root, the handler is updated with the time since the last frame, the UI is drawn and a
 * changed area presented. Init opens window, input device and display in that order, and Close has
 * an effect only after it succeeded. Run and loops nested inside a frame share quit_, so setting
 * it ends them all.
 */
#include "engine/platform/application.h"

#include "engine/platform/frame_handler.h"
#include "engine/platform/screen_flags.h"
#include "engine/platform/sys/display.h"
#include "engine/platform/sys/messages.h"
#include "engine/platform/sys/metrics.h"
#include "engine/platform/sys/time.h"

namespace {
constexpr u32 kLongestGap = 32768;  // milliseconds; longer gaps count as one second
}

Application::Application() : uiRoot_(&display_.BackBuffer(), this), lastTick_(sys::TickCount()) {}

Application::~Application() { Close(); }

bool Application::Init(const char16_t* title, FrameHandler* handler, u32 frameSleep, u32 flags) {
    handler_ = handler;
    quit_ = false;  // an application opened again after a quit runs anew
    frameSleep_ = frameSleep;
    // The caller's Landscape bit never counts; it is set again in passed only when the screen is
    // wider than tall.
    flags_ = flags & ~ScreenFlags::Landscape;
    screenWidth_ = sys::GetScreenMetric(sys::ScreenMetric::Width);
    screenHeight_ = sys::GetScreenMetric(sys::ScreenMetric::Height);
    u32 passed = flags_;
    if (screenHeight_ < screenWidth_) passed |= ScreenFlags::Landscape;
    const Size screen(screenWidth_, screenHeight_);

    if (window_.Create(title, screen) && inputDevice_.Open(screen, passed) && display_.Open(screen, passed)) {
        window_.SetInputSink(&inputDevice_);
        window_.SetFocusSink(&display_);
        initialised_ = true;
        return true;
    }
    // Close() would return at once here, since initialised_ is still false, so the parts are
    // closed directly.
    display_.Close();
    inputDevice_.Close();
    window_.Destroy();
    return false;
}

i32 Application::Run() {
    while (!quit_ && RunFrame()) {}
    return 0;
}

Fixed Application::ElapsedTime(u32 milliseconds) {
    if (milliseconds >= kLongestGap) return Fixed::One();
    // 16 ms gives 1048576 / 1000 = 1048 raw, about 0.016 s.
    return Fixed::FromRaw(static_cast<i32>((static_cast<i64>(milliseconds) << 16) / 1000));
}

bool Application::RunFrame() {
    sys::Message message;
    if (sys::PeekMessage(&message)) {
        while (sys::GetMessage(&message)) {
            if (message.kind == sys::MessageKind::Quit) {
                quit_ = true;
                return false;
            }
            sys::DispatchMessage(message);
        }
        // No frame ran and lastTick_ is unchanged, so this time counts in the next frame's gap.
        return true;
    }

    EventRing& ring = inputDevice_.Ring();
    InputEvent event;
    while (ring.Take(&event)) uiRoot_.DispatchEvent(event);

    const u32 now = sys::TickCount();
    // The first frame gets a gap of 0, not the time since construction.
    if (!ticked_) {
        ticked_ = true;
        lastTick_ = now;
    }
    // Unsigned subtraction stays right when the counter wraps: 5 - 0xFFFFFFFB is 10.
    const u32 milliseconds = now - lastTick_;
    lastTick_ = now;
    const Fixed elapsed = ElapsedTime(milliseconds);
    if (handler_ != nullptr) handler_->Update(elapsed);

    Rect changed(0, 0, 0, 0);
    uiRoot_.Draw(changed);
    if (changed.width != 0 && changed.height != 0) display_.Present(changed);

    sys::WaitForFrame(frameSleep_);
    return true;
}

void Application::Close() {
    if (!initialised_) return;
    display_.Close();
    inputDevice_.Close();
    window_.Destroy();
    handler_ = nullptr;
    initialised_ = false;
}
