#pragma once
// The game's modal window: a decorated frame in a player's colour (-1 neutral) around a client
// area that a subclass measures and draws. A dialog ends with the id of the control that ended
// it: OK 0, Cancel 1, Yes 2, No 3, its own buttons from 100 up; -1 when the program quit.
#include "engine/ui/command_listener.h"
#include "engine/ui/modal_window.h"

enum DialogResult : i32 {
    DialogQuit = -1,
    DialogOk = 0,
    DialogCancel = 1,
    DialogYes = 2,
    DialogNo = 3,
};

class Dialog : public ModalWindow, public CommandListener {
public:
    static constexpr i32 kFrameWidth = 20;   // 10 on either side
    static constexpr i32 kFrameHeight = 28;  // 14 above and below
    static constexpr i32 kMinWidth = 80;
    static constexpr i32 kMinHeight = 40;

    Dialog(UiRoot* root, i32 frameStyle);

    void Draw() override;
    // The client size plus the frame, at least 80 x 40.
    void Measure(Size& size) override;
    virtual void DrawClient(const Rect& client) = 0;
    virtual void MeasureClient(Size& size) = 0;

    // The client rectangle relative to the dialog, from a fresh Measure: where CreateControls
    // places its controls.
    Rect GetClientRect();
    // Where Dialog::Draw covers whatever lies under it: the whole dialog while it is shown and
    // its frame's tile is opaque, else empty. A subclass that draws otherwise may cover less.
    Rect OpaqueRect() const;

    i32 frameStyle;
};
