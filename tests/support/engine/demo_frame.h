#pragma once
// A small client of the frame loop for tests: a FrameHandler that records what the Application
// hands it, and a full-screen view that records the stylus and draws a test picture.
#include <functional>
#include <vector>

#include "engine/platform/frame_handler.h"
#include "engine/ui/view.h"
#include "engine/util/point.h"

class Image16;

struct DemoHandler : FrameHandler {
    struct Key {
        bool down;
        HardwareButton button;
    };
    std::vector<i32> updates;  // elapsed time of each Update, raw Fixed
    std::vector<Key> keys;
    std::function<void()> onUpdate;
    std::function<void(HardwareButton)> onKeyDown;
    FrameHandler* forward = nullptr;  // gets everything after the records, when set

    void Update(const Fixed& elapsed) override;
    void OnKeyDown(HardwareButton button) override;
    void OnKeyUp(HardwareButton button) override;
};

struct PenRecord {
    u32 type;  // EVENT_PEN_DOWN, EVENT_PEN_UP, EVENT_PEN_MOVE, or 0 for a tap
    Point point;
};

class DemoView : public View {
public:
    DemoView(UiRoot* root, const Rect& rect);

    void Draw() override;
    void OnPenDown(const Point& p) override { pen.push_back({EVENT_PEN_DOWN, p}); }
    void OnPenUp(const Point& p) override { pen.push_back({EVENT_PEN_UP, p}); }
    void OnTap(const Point& p) override { pen.push_back({0, p}); }
    void OnPenMove(const Point& p) override { pen.push_back({EVENT_PEN_MOVE, p}); }

    std::vector<PenRecord> pen;
    i32 draws = 0;
};

// The test picture: a colour for each back-buffer pixel that tells where it came from.
u16 TestColour(i32 x, i32 y);
void DrawTestPicture(Image16& image);
