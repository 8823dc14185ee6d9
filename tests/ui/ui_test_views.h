/*
 * Overrides the toolkit's virtual handlers so that a call leaves a trace in public fields, which a
 * test reads back once it has driven the toolkit. Pen events go into a vector in call order, and a
 * tap is stored with type 0 to tell it from a pen-up. Key handlers return true just for the button
 * the test has put in handles, so one class can play both a user and a refuser of keys. Nothing
 * here clears a record, so entries pile up until the test clears them.
 */
#pragma once
// Small views, windows and listeners that record what the toolkit hands them.
#include <vector>

#include "engine/platform/sys/time.h"
#include "engine/ui/command_listener.h"
#include "engine/ui/control.h"
#include "engine/ui/modal_window.h"
#include "engine/ui/popup.h"
#include "engine/ui/screen.h"
#include "support/engine/demo_frame.h"

struct Notice {
    i32 sender;  // the sender's id
    i32 code;
    i32 value;
    u32 tick;
    // Leaves tick out, so two notices that differ only in time are equal: {5, 1, 0} at tick 100
    // equals {5, 1, 0} at tick 250. Check tick separately when timing matters.
    bool operator==(const Notice& o) const { return sender == o.sender && code == o.code && value == o.value; }
};

struct Recorder : CommandListener {
    std::vector<Notice> notices;
    void OnCommand(Control* sender, i32 code, i32 value) override {
        // A null sender is stored as -999, so such a call is still recorded and can be compared.
        notices.push_back({sender != nullptr ? sender->id : -999, code, value, sys::TickCount()});
    }
    std::vector<i32> Codes() const {
        std::vector<i32> codes;
        for (const Notice& n : notices) codes.push_back(n.code);
        return codes;
    }
};

// A view that records the pen.
class PenView : public View {
public:
    PenView(UiRoot* root, const Rect& rect, i32 id = 1, u32 flags = VIEW_VISIBLE | VIEW_ENABLED)
        : View(root, rect, VIEW_PLAIN, id, flags) {}
    void OnPenDown(const Point& p) override { pen.push_back({EVENT_PEN_DOWN, p}); }
    void OnPenUp(const Point& p) override { pen.push_back({EVENT_PEN_UP, p}); }
    void OnTap(const Point& p) override { pen.push_back({0, p}); }
    void OnPenMove(const Point& p) override { pen.push_back({EVENT_PEN_MOVE, p}); }
    // The call brings no position, so (-1, -1) fills the record.
    void OnPenCancel() override { pen.push_back({EVENT_PEN_CANCEL, Point(-1, -1)}); }
    std::vector<u32> Types() const {
        std::vector<u32> t;
        for (const PenRecord& r : pen) t.push_back(r.type);
        return t;
    }
    std::vector<PenRecord> pen;
};

// A screen that records the pen and the buttons, using those it is told to.
class RecordingScreen : public Screen {
public:
    explicit RecordingScreen(UiRoot* root) : Screen(root) {}
    bool OnKeyDown(HardwareButton b) override {
        // Stored before the answer is worked out, so refused buttons are in keys as well.
        keys.push_back(b);
        return b == handles;
    }
    // Answers by the same rule as key-down but stores nothing: keys holds presses, not releases.
    bool OnKeyUp(HardwareButton b) override { return b == handles; }
    void OnPenDown(const Point& p) override { pen.push_back({EVENT_PEN_DOWN, p}); }
    void OnPenUp(const Point& p) override { pen.push_back({EVENT_PEN_UP, p}); }
    void OnTap(const Point& p) override { pen.push_back({0, p}); }
    std::vector<HardwareButton> keys;
    std::vector<PenRecord> pen;
    HardwareButton handles = BTN_NONE;
};

// A plain pop-up of a fixed measured and minimum size.
class BoxPopup : public Popup {
public:
    // The two flags belong to the caller and must outlive the pop-up, since the destructor still
    // writes through deleted. They are only ever set to true, so start them at false.
    BoxPopup(UiRoot* root, Size measured, Size minimum = Size(0, 0), bool* closed = nullptr, bool* deleted = nullptr)
        : Popup(root), measured_(measured), minimum_(minimum), closed_(closed), deleted_(deleted) {}
    ~BoxPopup() override {
        if (deleted_ != nullptr) *deleted_ = true;
    }
    void Measure(Size& size, const Rect&, u32) override { size = measured_; }
    void GetMinSize(Size& size) override { size = minimum_; }
    void OnClose() override {
        if (closed_ != nullptr) *closed_ = true;
    }
    void OnPenDown(const Point& p) override { pen.push_back({EVENT_PEN_DOWN, p}); }
    void OnTap(const Point& p) override { pen.push_back({0, p}); }
    std::vector<PenRecord> pen;

private:
    Size measured_, minimum_;
    bool* closed_;
    bool* deleted_;
};

// A modal window of a fixed size that records the pen and the buttons it is given.
class RecordingWindow : public ModalWindow {
public:
    RecordingWindow(UiRoot* root, Size size) : ModalWindow(root), size_(size) {}
    void Measure(Size& size) override { size = size_; }
    void CreateControls() override { ++creates; }
    // Changes the proposed rect in place: y = 40 with shiftDown = 10 becomes 50, and the default 0
    // leaves it alone.
    void AdjustPlacement(Rect& r) override { r.y += shiftDown; }
    bool OnKeyDown(HardwareButton b) override {
        keys.push_back(b);
        return b == handles;
    }
    bool OnKeyUp(HardwareButton b) override { return b == handles; }
    void OnPenDown(const Point& p) override { pen.push_back({EVENT_PEN_DOWN, p}); }
    void OnPenUp(const Point& p) override { pen.push_back({EVENT_PEN_UP, p}); }
    void OnTap(const Point& p) override {
        pen.push_back({0, p});
        // The tap is already in pen when the window ends with result 7.
        if (endOnTap) EndModal(7);
    }
    std::vector<u32> Types() const {
        std::vector<u32> t;
        for (const PenRecord& r : pen) t.push_back(r.type);
        return t;
    }
    std::vector<PenRecord> pen;
    std::vector<HardwareButton> keys;
    HardwareButton handles = BTN_NONE;
    bool endOnTap = false;
    i32 shiftDown = 0;
    int creates = 0;

private:
    Size size_;
};
