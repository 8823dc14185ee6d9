#include "engine/ui/ui_root.h"

#include "engine/platform/application.h"
#include "engine/platform/frame_handler.h"
#include "engine/ui/view.h"

UiRoot::UiRoot(Image16* backBuffer, Application* application)
    : backBuffer_(backBuffer), application_(application) {}

View* UiRoot::ReleaseCapture() {
    View* view = capturedView_;
    capturedView_ = nullptr;
    return view;
}

void UiRoot::DispatchPen(View* target, const InputEvent& event) {
    View* view = capturedView_ != nullptr ? capturedView_ : target;
    if (view == nullptr) return;
    const Point point(event.pen.x, event.pen.y);
    switch (event.type) {
        case EVENT_PEN_MOVE:
            view->DispatchPenMove(point);
            break;
        case EVENT_PEN_DOWN:
            view->DispatchPenDown(point);
            break;
        case EVENT_PEN_UP:
            view->DispatchPenUp(point);
            break;
        default:
            break;
    }
}

void UiRoot::DispatchEvent(const InputEvent& event) {
    if (event.IsPen()) {
        DispatchPen(mainView_, event);
        return;
    }
    FrameHandler* handler = application_ != nullptr ? application_->Handler() : nullptr;
    if (handler == nullptr) return;
    const HardwareButton button = static_cast<HardwareButton>(event.button);
    if (event.type == EVENT_BUTTON_DOWN) {
        handler->OnKeyDown(button);
    } else if (event.type == EVENT_BUTTON_UP) {
        handler->OnKeyUp(button);
    }
}

void UiRoot::Draw(Rect& present) {
    if (mainView_ != nullptr) mainView_->DrawTree(present);
}
