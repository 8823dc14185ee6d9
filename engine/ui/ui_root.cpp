#include "engine/ui/ui_root.h"

#include "engine/gfx/image16.h"
#include "engine/platform/application.h"
#include "engine/platform/frame_handler.h"
#include "engine/ui/drag_overlay.h"
#include "engine/ui/modal_window.h"
#include "engine/ui/popup.h"
#include "engine/ui/screen.h"
#include "engine/ui/view.h"

UiRoot::UiRoot(Image16* backBuffer, Application* application) : backBuffer_(backBuffer), application_(application) {}

UiRoot::~UiRoot() {
    busy_ = 0;
    while (deleteLater_.Count() != 0) {
        View* view = deleteLater_.Last();
        deleteLater_.RemoveAt(deleteLater_.Count() - 1);
        delete view;
    }
    DestroyPopup();
}

void UiRoot::SetMainView(Screen* screen) {
    mainScreen_ = screen;
    mainView_ = screen;
}

void UiRoot::SetMainView(View* view) {
    mainScreen_ = nullptr;
    mainView_ = view;
}

View* UiRoot::ReleaseCapture() {
    View* view = capturedView_;
    capturedView_ = nullptr;
    return view;
}

bool UiRoot::PenReaches(const View* view) const {
    if (view == nullptr || !view->IsShown()) return false;
    const View* top = view;
    while (top->parent != nullptr) top = top->parent;
    if (popup_ != nullptr && top == popup_) return true;
    if (modal_.Count() != 0) return top == modal_.Last();
    return top == mainView_;
}

void UiRoot::CancelStroke() {
    View* view = capturedView_;
    if (view == nullptr) return;
    if (view->penDown != 0)
        view->DispatchPenCancel();
    else
        ReleaseCapture();
}

// A page turned, a window opened or a screen left hides the view holding the pen: its pen-up
// would drop on what the player no longer sees.
void UiRoot::CancelStrokeOutOfReach() {
    if (capturedView_ != nullptr && !PenReaches(capturedView_)) CancelStroke();
}

void UiRoot::MarkMainDirty() {
    if (mainView_ != nullptr) mainView_->dirty = 1;
}

void UiRoot::ShowPopup(Popup* popup, const Point& point, const Rect& bounds, u32 placement) {
    if (popup == nullptr) return;
    if (popup_ != nullptr && popup_ != popup) DestroyPopup();
    popup_ = popup;
    popup->PlaceNear(point, bounds, placement);
}

void UiRoot::DestroyPopup() {
    Popup* popup = popup_;
    popup_ = nullptr;
    delete popup;
    MarkMainDirty();
}

void UiRoot::PushModal(ModalWindow* window) { modal_.Append(window); }

ModalWindow* UiRoot::PopModal() {
    MarkMainDirty();
    if (modal_.Count() == 0) return nullptr;
    ModalWindow* top = modal_.Last();
    modal_.RemoveAt(modal_.Count() - 1);
    // The windows still open lie under the one that went.
    for (u32 i = 0; i < modal_.Count(); ++i) modal_[i]->dirty = 1;
    return top;
}

void UiRoot::DeleteWhenIdle(View* view) {
    if (view == nullptr) return;
    if (busy_ == 0) {
        delete view;
        return;
    }
    for (u32 i = 0; i < deleteLater_.Count(); ++i) {
        if (deleteLater_[i] == view) return;
    }
    deleteLater_.Append(view);
}

UiRoot::BusyScope::BusyScope(UiRoot& root) : root_(root) { ++root_.busy_; }

UiRoot::BusyScope::~BusyScope() { root_.EndBusy(); }

void UiRoot::EndBusy() {
    if (busy_ == 0 || --busy_ != 0) return;
    while (deleteLater_.Count() != 0) {
        View* view = deleteLater_[0];
        deleteLater_.RemoveAt(0);
        delete view;  // its destructor may hand over more views; the loop takes them too
    }
}

void UiRoot::ForgetView(View* view) {
    if (view == nullptr) return;
    if (capturedView_ == view) capturedView_ = nullptr;
    if (mainView_ == view) {
        mainView_ = nullptr;
        mainScreen_ = nullptr;
    }
    if (popup_ != nullptr && static_cast<View*>(popup_) == view) popup_ = nullptr;
    for (u32 i = modal_.Count(); i-- > 0;) {
        if (static_cast<View*>(modal_[i]) == view) modal_.RemoveAt(i);
    }
    for (u32 i = deleteLater_.Count(); i-- > 0;) {
        if (deleteLater_[i] == view) deleteLater_.RemoveAt(i);
    }
}

bool UiRoot::RunFramePass() { return application_ != nullptr && application_->RunFrame(); }

bool UiRoot::IsQuitting() const { return application_ != nullptr && application_->IsQuitting(); }

void UiRoot::DispatchPen(View* target, const InputEvent& event) {
    View* view = capturedView_ != nullptr ? capturedView_ : target;
    if (view == nullptr) return;
    const Point point(event.pen.x, event.pen.y);
    switch (event.type) {
        case EVENT_PEN_MOVE: view->DispatchPenMove(point); break;
        case EVENT_PEN_DOWN: view->DispatchPenDown(point); break;
        case EVENT_PEN_UP: view->DispatchPenUp(point); break;
        default: break;
    }
}

void UiRoot::KeyToHandler(const InputEvent& event) {
    FrameHandler* handler = application_ != nullptr ? application_->Handler() : nullptr;
    if (handler == nullptr) return;
    const HardwareButton button = static_cast<HardwareButton>(event.button);
    if (event.type == EVENT_BUTTON_DOWN) {
        handler->OnKeyDown(button);
    } else if (event.type == EVENT_BUTTON_UP) {
        handler->OnKeyUp(button);
    }
}

void UiRoot::DispatchToPopup(const InputEvent& event) {
    const Point point(event.pen.x, event.pen.y);
    switch (event.type) {
        case EVENT_PEN_MOVE: (capturedView_ != nullptr ? capturedView_ : popup_)->DispatchPenMove(point); break;
        case EVENT_PEN_DOWN:
            if (popup_->GetScreenRect().Contains(point)) {
                popup_->DispatchPenDown(point);
            } else {
                // A pen down outside only closes the pop-up; nobody else sees it.
                popup_->Close();
                MarkMainDirty();
            }
            break;
        case EVENT_PEN_UP:
            if (capturedView_ != nullptr) {
                capturedView_->DispatchPenUp(point);
            } else if (popup_->visible != 0) {
                popup_->DispatchPenUp(point);
            } else {
                DestroyPopup();
            }
            break;
        default: break;
    }
}

void UiRoot::DispatchEvent(const InputEvent& event) {
    BusyScope busy(*this);
    // What ran since the last event (the game's update, a window's loop) may have hidden the view
    // holding the pen.
    CancelStrokeOutOfReach();
    if (event.type == EVENT_PEN_CANCEL) {
        // Whoever holds the pen lets go of it; a pop-up closed by this stroke goes as at a pen-up.
        if (capturedView_ != nullptr) {
            CancelStroke();
        } else if (popup_ != nullptr && popup_->visible == 0) {
            DestroyPopup();
        }
        return;
    }
    if (event.type == EVENT_PEN_DOWN && capturedView_ != nullptr) {
        // A second pen: the stroke under way ends, and the new one is not taken.
        CancelStroke();
        return;
    }
    Route(event);
    // A button may have turned the page under the pen.
    CancelStrokeOutOfReach();
}

void UiRoot::Route(const InputEvent& event) {
    if (popup_ != nullptr) {
        if (event.IsPen()) {
            DispatchToPopup(event);
        } else {
            KeyToHandler(event);
        }
        return;
    }
    const HardwareButton button = static_cast<HardwareButton>(event.button);
    if (modal_.Count() != 0) {
        ModalWindow* top = modal_.Last();
        if (event.IsPen()) {
            DispatchPen(top, event);
            return;
        }
        bool used = false;
        if (event.type == EVENT_BUTTON_DOWN)
            used = top->OnKeyDown(button);
        else if (event.type == EVENT_BUTTON_UP)
            used = top->OnKeyUp(button);
        if (!used) KeyToHandler(event);
        return;
    }
    if (mainView_ != nullptr) {
        if (event.IsPen()) {
            DispatchPen(mainView_, event);
            return;
        }
        bool used = false;
        if (mainScreen_ != nullptr) {
            if (event.type == EVENT_BUTTON_DOWN)
                used = mainScreen_->DispatchKeyDown(button);
            else if (event.type == EVENT_BUTTON_UP)
                used = mainScreen_->DispatchKeyUp(button);
        }
        if (!used) KeyToHandler(event);
        return;
    }
    if (!event.IsPen()) KeyToHandler(event);
}

namespace {

// Whether DrawTree would grow the present rectangle: a visible view marked dirty.
bool TreeDirty(const View* view) {
    if (view == nullptr || view->visible == 0) return false;
    if (view->dirty != 0) return true;
    for (u32 i = 0; i < view->children.Count(); ++i)
        if (TreeDirty(view->children[i])) return true;
    return false;
}

}  // namespace

bool UiRoot::drawIdlePasses = false;

bool UiRoot::AnythingToDraw() const {
    if (overlay_ != nullptr || overlayDrawn_ || TreeDirty(mainView_) || TreeDirty(popup_)) return true;
    for (u32 i = 0; i < modal_.Count(); ++i)
        if (TreeDirty(modal_[i])) return true;
    return false;
}

void UiRoot::Draw(Rect& present) {
    // Nothing marked dirty and nothing dragged: the back buffer already holds what a redraw
    // would give and nothing would be presented, so an idle pass draws nothing.
    if (!drawIdlePasses && !AnythingToDraw()) return;
    if (mainView_ != nullptr) mainView_->DrawTree(present);
    for (u32 i = 0; i < modal_.Count(); ++i) modal_[i]->DrawTree(present);
    if (popup_ != nullptr) popup_->DrawTree(present);
    // The dragged item moves every frame over views that need not have changed: while it is
    // shown, and once after it went, the whole picture is presented.
    if (overlay_ != nullptr && backBuffer_ != nullptr) {
        overlay_->Draw(*backBuffer_);
        overlayDrawn_ = true;
        UnionRect(present, backBuffer_->Bounds());
    } else if (overlayDrawn_) {
        overlayDrawn_ = false;
        if (backBuffer_ != nullptr) UnionRect(present, backBuffer_->Bounds());
    }
}
