#pragma once
// The headless test bench for views, screens and dialogs: an Application on the headless back
// end with a chosen panel, stylus and buttons scripted in back-buffer pixels and hardware
// buttons (sent through the panel's own coordinates and keys, so they take the whole path
// through Application::RunFrame), the back buffer to read or save, and scripted steps for the
// nested frame loops of modal windows.
//
//   UiHarness ui;                        // landscape panel, straight copy
//   MyScreen screen(&ui.Root());
//   ui.Root().SetMainView(&screen);
//   ui.Tap(30, 40);
//   ui.Pump();                           // the tap reaches the screen
//
//   ui.Script({[&] { ui.Tap(160, 130); }});   // run by the dialog's own loop
//   EXPECT_EQ(dialog.RunModal(), 0);
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "engine/platform/input_event.h"
#include "engine/platform/screen_flags.h"
#include "engine/platform/sys/headless/headless.h"
#include "support/engine/demo_frame.h"

class UiRoot;

class UiHarness {
public:
    using Step = std::function<void()>;

    explicit UiHarness(const sys::headless::PanelSpec& panel = sys::headless::LandscapePanel(),
                       u32 flags = ScreenFlags::Rotate);
    // On a given application (the game's own one, for code that reaches it directly), with a
    // frame handler that also gets every update and button after the harness (the game).
    UiHarness(Application& app, FrameHandler* forward,
              const sys::headless::PanelSpec& panel = sys::headless::LandscapePanel(), u32 flags = ScreenFlags::Rotate);
    ~UiHarness();
    UiHarness(const UiHarness&) = delete;
    UiHarness& operator=(const UiHarness&) = delete;

    bool Ok() const { return ok_; }
    Application& App() { return app_; }
    UiRoot& Root() { return app_.GetUiRoot(); }
    // The frame handler: records every update and every button that reached the game.
    DemoHandler& Handler() { return handler_; }
    Image16& Back() { return app_.BackBuffer(); }
    u16 Pixel(i32 x, i32 y) { return app_.BackBuffer().At(x, y); }
    // Pixels of the colour inside the rectangle: something was drawn there in it.
    i32 CountPixels(const Rect& r, u16 colour) {
        i32 n = 0;
        for (i32 y = r.y; y < r.y + r.height; ++y)
            for (i32 x = r.x; x < r.x + r.width; ++x) n += Pixel(x, y) == colour;
        return n;
    }

    // Stylus and buttons, queued as window messages; back-buffer pixels.
    void PenDown(i32 x, i32 y);
    void PenMove(i32 x, i32 y);
    void PenUp(i32 x, i32 y);
    void Tap(i32 x, i32 y);
    // Down at the start, `steps` moves to the end, up there.
    void Drag(i32 x0, i32 y0, i32 x1, i32 y1, i32 steps);
    void KeyDown(HardwareButton button);
    void KeyUp(HardwareButton button);
    void KeyPress(HardwareButton button);
    // The window system's quit (the close box).
    void CloseWindow();
    // Time passing without a frame.
    void Wait(u32 milliseconds) { sys::headless::Advance(milliseconds); }

    // One frame pass; false when it took the quit message.
    bool Frame() { return app_.RunFrame(); }
    // Passes until every queued message went through and the frame after that ran: scripted
    // input has reached its views and been drawn. False when the program quit.
    bool Pump();
    // Steps run one per ticked frame pass, in order, from the frame handler's update: the way
    // to act inside a modal loop that is about to run. Each step's input arrives in the passes
    // that follow it.
    void Script(std::vector<Step> steps);
    // Runs on every ticked pass (after the scripted step of that pass); empty to stop.
    void OnEachPass(Step step) { eachPass_ = std::move(step); }
    bool ScriptDone() const { return steps_.empty(); }
    u32 Passes() const { return passes_; }

    // The back buffer as a 24-bit BMP.
    bool SaveBmp(const std::string& path);

    // The game's fonts, language texts and pictures from the built program folder into the
    // engine's one font set, text table and sprite store. False (with nothing half-loaded
    // left) when a file is missing. FreeGameContent undoes it.
    static bool LoadGameContent();
    static bool HasGamePictures();
    static void FreeGameContent();

private:
    void PanelPoint(i32 x, i32 y, i32* px, i32* py) const;
    i16 VirtualKey(HardwareButton button);
    void OnUpdate();

    sys::headless::PanelSpec panel_;
    u32 flags_;
    DemoHandler handler_;
    std::unique_ptr<Application> ownApp_;
    Application& app_;
    bool ok_ = false;
    std::vector<Step> steps_;
    Step eachPass_;
    u32 passes_ = 0;
};
