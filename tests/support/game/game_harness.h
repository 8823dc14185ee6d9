#pragma once
// The whole game on the headless back end: the program's own Application with the Game as its
// frame handler (through a forwarder that first runs the scripted steps, so that they act
// inside the game's nested modal loops), the game's fonts, texts, pictures and data from the
// built program folder, and stylus taps in back-buffer pixels on a landscape panel.
//
//   GameHarness game;
//   game.Script({[&] { game.Tap(160, 98); }, ...});
//   game.RunMenu();                         // the main menu on a fresh title screen
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/frame_handler.h"
#include "engine/util/string.h"

class Image16;
class UiRoot;

class GameHarness : public FrameHandler {
public:
    using Step = std::function<void()>;

    GameHarness();
    ~GameHarness() override;
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    bool Ok() const { return ok_; }
    UiRoot& Root();
    Image16& Back();
    // The built program folder, ending in a separator.
    static String GameFolder();

    // The title screen made current and the main menu run on it, as the game's start does.
    void RunMenu();
    // Back to nothing: screens deleted, the game's map and hero pool freed.
    void EndGame();

    void Tap(int x, int y);
    void CloseWindow();
    void Script(std::vector<Step> steps);
    // Runs on every ticked pass after that pass's scripted step; empty to stop.
    void OnEachPass(Step step) { eachPass_ = std::move(step); }
    bool ScriptDone() const { return steps_.empty(); }
    bool SaveBmp(const std::string& path);

    void Update(const Fixed& elapsed) override;
    void OnKeyDown(HardwareButton button) override;
    void OnKeyUp(HardwareButton button) override;

private:
    bool ok_ = false;
    std::vector<Step> steps_;
    Step eachPass_;
};
