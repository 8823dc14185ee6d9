#pragma once
// A view that reports what happened to it to a listener: the base of every interactive widget.
#include "engine/ui/command_listener.h"
#include "engine/ui/view.h"

class Control : public View {
public:
    Control(UiRoot* root, CommandListener* listener, const Rect& rect, i32 kind, i32 id, u32 viewFlags)
        : View(root, rect, kind, id, viewFlags), listener(listener) {}

    // Sends the notification to the listener, when there is one.
    void Notify(i32 code, i32 value) {
        if (listener != nullptr) listener->OnCommand(this, code, value);
    }

    CommandListener* listener;  // may be null: the control then notifies nobody
};
