#pragma once
// The roots of the view tree: routes every input event of the frame loop and redraws every
// visible view once a frame.
#include "engine/platform/input_event.h"
#include "engine/util/rect.h"

class Application;
class Image16;
class View;

class UiRoot {
public:
    UiRoot(Image16* backBuffer, Application* application);
    UiRoot(const UiRoot&) = delete;
    UiRoot& operator=(const UiRoot&) = delete;

    void DispatchEvent(const InputEvent& event);
    // Draws the whole tree and grows present by what changed.
    void Draw(Rect& present);

    void SetMainView(View* view) { mainView_ = view; }
    View* MainView() const { return mainView_; }
    void SetCapture(View* view) { capturedView_ = view; }
    View* ReleaseCapture();
    View* CapturedView() const { return capturedView_; }

    Image16* BackBuffer() const { return backBuffer_; }
    Application* GetApplication() const { return application_; }

private:
    void DispatchPen(View* target, const InputEvent& event);

    Image16* backBuffer_;
    Application* application_;
    View* mainView_ = nullptr;
    View* capturedView_ = nullptr;
};
