#pragma once
// Answers the game's dialogs in a headless harness: it loads the game's texts, fonts and
// pictures, becomes the dialog root, records every
// modal window that comes on top (its class, title and text when it is a message box) and ends
// it with the next scripted answer (OK when none is left), all from the nested frame loop.
//
//   UiHarness ui;
//   DialogAnswerer dialogs(ui);
//   dialogs.Answer({DialogYes});
//   site->OnVisit(hero);  // a hero of the player being viewed
//   EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"GuardedSiteDialog"}));
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/dialog.h"
#include "engine/util/string.h"
#include "support/engine/ui_harness.h"
#include "support/engine/utf8.h"

class ModalWindow;

struct ShownDialog {
    std::string kind;  // the class name
    std::string title;
    std::string text;
    i32 frame = -2;
};

class DialogAnswerer {
public:
    explicit DialogAnswerer(UiHarness& ui);
    ~DialogAnswerer();
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

    void Answer(std::vector<i32> answers) { answers_ = std::move(answers); }
    // Called with each new top window before it is answered (to look at it or act on it);
    // return false to leave it open for the caller's own script.
    void OnShown(std::function<bool(ModalWindow*)> hook) { hook_ = std::move(hook); }

    const std::vector<ShownDialog>& Shown() const { return shown_; }
    std::vector<std::string> Kinds() const;
    void Clear() { shown_.clear(); }

private:
    void OnPass();

    UiHarness& ui_;
    std::vector<i32> answers_;
    std::vector<ShownDialog> shown_;
    std::function<bool(ModalWindow*)> hook_;
    bool contentLoaded_ = false;
    ModalWindow* leftOpen_ = nullptr;  // a window the hook kept open for its own script
};
