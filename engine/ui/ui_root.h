#pragma once
// The roots of the view tree: the current screen, the stack of modal windows and the one
// pop-up. Routes every input event of the frame loop to them, redraws every visible view once a
// frame and draws the drag overlay over everything.
#include <cstddef>

#include "engine/platform/input_event.h"
#include "engine/util/array.h"
#include "engine/util/point.h"
#include "engine/util/rect.h"

class Application;
class DragOverlay;
class Image16;
class ModalWindow;
class Popup;
class Screen;
class View;

class UiRoot {
public:
    UiRoot(Image16* backBuffer, Application* application);
    ~UiRoot();
    UiRoot(const UiRoot&) = delete;
    UiRoot& operator=(const UiRoot&) = delete;

    void DispatchEvent(const InputEvent& event);
    // Draws the whole tree and grows present by what changed; draws nothing when no visible
    // view is marked dirty and no drag is shown.
    void Draw(Rect& present);
    // Whether Draw would draw: a visible view marked dirty, or the drag overlay.
    bool AnythingToDraw() const;
    // The straightforward form: every pass draws the whole tree (tests compare the pictures).
    static bool drawIdlePasses;

    // The current screen takes the buttons that no window handled; a plain view only the pen.
    void SetMainView(Screen* screen);
    void SetMainView(View* view);
    void SetMainView(std::nullptr_t) { SetMainView(static_cast<View*>(nullptr)); }
    View* MainView() const { return mainView_; }
    void SetCapture(View* view) { capturedView_ = view; }
    View* ReleaseCapture();
    View* CapturedView() const { return capturedView_; }
    // Whether the pen can reach the view now: it is shown, and it lies in the pop-up, in the top
    // window or, while no window is open, in the main view. A drag drops only on such a view.
    bool PenReaches(const View* view) const;
    // Ends the stroke under way without a tap: the view holding the pen drops what it aimed at.
    void CancelStroke();

    // Takes ownership of the pop-up and places it beside the point (PopupPlacement flags).
    void ShowPopup(Popup* popup, const Point& point, const Rect& bounds, u32 placement);
    // Deletes the pop-up at once; the main view is marked dirty.
    void DestroyPopup();
    Popup* GetPopup() const { return popup_; }

    // Used by ModalWindow::RunModal only.
    void PushModal(ModalWindow* window);
    ModalWindow* PopModal();
    u32 ModalCount() const { return modal_.Count(); }
    ModalWindow* TopModal() const { return modal_.Count() != 0 ? modal_.Last() : nullptr; }

    // Drawn after everything else while a drag is under way; null otherwise. Not owned.
    void SetOverlay(DragOverlay* overlay) { overlay_ = overlay; }
    DragOverlay* GetOverlay() const { return overlay_; }

    // Deletes the view once no event dispatch (or other busy scope) is running, at once when
    // none is. A screen being left is handed over here so that its own handler, still on the
    // stack, never runs on a deleted object.
    void DeleteWhenIdle(View* view);
    // Marks code during which views must not be deleted; scopes nest. Event dispatch holds one;
    // the game holds one around its update.
    class BusyScope {
    public:
        explicit BusyScope(UiRoot& root);
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        UiRoot& root_;
    };
    bool IsBusy() const { return busy_ != 0; }

    // Everything that points at a view being destroyed lets go of it (called by ~View).
    void ForgetView(View* view);

    // One pass of the application's frame loop for a modal loop; false when the window system
    // asked to quit. Without an application there is no loop to run: false.
    bool RunFramePass();
    // The application's quit flag.
    bool IsQuitting() const;

    Image16* BackBuffer() const { return backBuffer_; }
    Application* GetApplication() const { return application_; }

private:
    void Route(const InputEvent& event);
    void CancelStrokeOutOfReach();
    void DispatchPen(View* target, const InputEvent& event);
    void DispatchToPopup(const InputEvent& event);
    void KeyToHandler(const InputEvent& event);
    void EndBusy();
    void MarkMainDirty();

    Image16* backBuffer_;
    Application* application_;
    View* mainView_ = nullptr;
    Screen* mainScreen_ = nullptr;  // the main view when it is a screen
    View* capturedView_ = nullptr;
    Popup* popup_ = nullptr;
    Array<ModalWindow*> modal_;
    DragOverlay* overlay_ = nullptr;
    bool overlayDrawn_ = false;
    u32 busy_ = 0;
    Array<View*> deleteLater_;
};
