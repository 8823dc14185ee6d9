/*
 * Watches the harness's top modal window on each ticked pass, records a new one, offers it to the
 * hook and ends it with an answer. It takes over the harness's single each-pass hook and the
 * dialog root for its lifetime, so a test using it cannot set OnEachPass itself.
 */
#include "support/screens/dialog_answerer.h"

#include "engine/ui/dialog.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/three_text_dialog.h"
#include "engine/ui/ui_root.h"
#include "screens/dialog_root.h"
#include "tools/lib/window_class_name.h"

DialogAnswerer::DialogAnswerer(UiHarness& ui) : ui_(ui) {
    contentLoaded_ = UiHarness::LoadGameContent();
    SetDialogRoot(&ui_.Root());
    ui_.OnEachPass([this] { OnPass(); });
}

DialogAnswerer::~DialogAnswerer() {
    ui_.OnEachPass({});
    SetDialogRoot(nullptr);
    if (contentLoaded_) UiHarness::FreeGameContent();
}

std::vector<std::string> DialogAnswerer::Kinds() const {
    std::vector<std::string> kinds;
    for (const ShownDialog& d : shown_) kinds.push_back(d.kind);
    return kinds;
}

void DialogAnswerer::OnPass() {
    ModalWindow* top = ui_.Root().TopModal();
    // A result of -1 means the window is still open. Once the left-open window has a result it is
    // forgotten, and a window that is already ending is not recorded or answered a second time.
    if (top != nullptr && top == leftOpen_ && top->result != -1) leftOpen_ = nullptr;
    if (top == nullptr || top->result != -1 || top == leftOpen_) return;
    ShownDialog shown;
    shown.kind = twtool::WindowClassName(top);
    if (const MessageDialog* m = dynamic_cast<const MessageDialog*>(top)) {
        shown.title = Utf8(m->title);
        shown.text = Utf8(m->text);
    } else if (const ThreeTextDialog* t = dynamic_cast<const ThreeTextDialog*>(top)) {
        shown.title = Utf8(t->title);
        shown.text = Utf8(t->text);
    }
    if (const Dialog* d = dynamic_cast<const Dialog*>(top)) shown.frame = d->frameStyle;
    shown_.push_back(shown);
    // The window is already in Shown when the hook sees it. Leaving it open uses up no scripted
    // answer.
    if (hook_ && !hook_(top)) {
        leftOpen_ = top;
        return;
    }
    leftOpen_ = nullptr;
    i32 answer = DialogOk;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.erase(answers_.begin());
    }
    top->EndModal(answer);
}
