/*
 * Runs the real program without a window and feeds it a script of taps, keys, waits, pictures and
 * checks. ShotScript turns text or callbacks into a list of commands; RunShot installs a
 * ScriptBackend, starts the program and collects the outcome. The program's own calls to Pump
 * drive the script: a call runs commands until one has posted input or needs more frames. Progress
 * is kept in next_ and phase_, and input holds the script back until the headless sleep count has
 * moved on. RunShot clears the engine's singletons before and after, as the runs of one process
 * share them.
 */
#include "tools/lib/shot.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "advmap/adventure_screen.h"
#include "screens/combat/combat_screen.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/application.h"
#include "game/program.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/screen_flags.h"
#include "engine/platform/settings.h"
#include "engine/platform/sys/backend.h"
#include "engine/platform/sys/headless/headless.h"
#include "engine/platform/sys/input.h"
#include "engine/platform/sys/messages.h"
#include "engine/platform/text_table.h"
#include "engine/ui/modal_window.h"
#include "engine/ui/ui_root.h"
#include "game/game.h"
#include "world/hero.h"
#include "world/player.h"

namespace twtool {

namespace headless = sys::headless;

namespace {

// Buttons the settings assign, resolved when the command runs.
constexpr i32 kHelpButton = -10;
constexpr i32 kHandButton = -11;
constexpr i32 kSurveyButton = -12;

struct NamedScreen {
    const char* name;
    int screen;
};
constexpr NamedScreen kScreens[] = {
    {"main-menu", Game::MainMenu}, {"adventure", Game::Adventure}, {"combat", Game::Combat},
    {"castle", Game::CastleView},  {"hero", Game::HeroView},       {"meeting", Game::HeroMeeting},
    {"survey", Game::SurveyMap},
};

// The place of a name in kNames is its button number, which VirtualKey later casts to
// HardwareButton, so the order must match that enum: "left" gives 3. Names not found there go to
// the settings, and the last three become negative placeholders.
bool ButtonByName(const std::string& name, i32* out) {
    static const char* const kNames[] = {"enter", "up",    "down",  "left",  "right", "prog1",
                                         "prog2", "prog3", "prog4", "prog5", "prog6"};
    for (i32 i = 0; i < static_cast<i32>(sizeof kNames / sizeof kNames[0]); ++i) {
        if (name == kNames[i]) {
            *out = i;
            return true;
        }
    }
    const i32 b = Settings::ButtonByName(name.c_str());
    if (b >= 0) {
        *out = b;
        return true;
    }
    if (name == "help")
        *out = kHelpButton;
    else if (name == "hand")
        *out = kHandButton;
    else if (name == "survey")
        *out = kSurveyButton;
    else
        return false;
    return true;
}

bool ParseInt(const std::string& word, i32* out) {
    if (word.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    // Trailing characters are refused, so "12a" fails. The bounds keep the value within i32 where
    // long is wider, and also catch the extreme values strtol returns on overflow.
    if (*end != 0 || v < -100000000L || v > 100000000L) return false;
    *out = static_cast<i32>(v);
    return true;
}

String Wide(const std::string& text) {
    std::u16string wide(text.begin(), text.end());
    return String(wide.c_str());
}

std::string WithSlash(const std::string& folder) {
    // An empty folder stays empty; adding a slash would turn a path relative to the working folder
    // into one from the root.
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + "/";
}

bool WriteBack(const std::string& path, const u16* pixels, i32 width, i32 height) {
    return headless::WriteBmp(path.c_str(), pixels, width, height);
}

// The headless back end with the script fed in from its message pump.
class ScriptBackend : public sys::Backend, private ShotInput {
public:
    // The script and the options are kept by reference, so both must outlive the back end.
    ScriptBackend(const ShotScript& script, const ShotOptions& options)
        : base_(sys::HeadlessBackend()), script_(script), options_(options) {}

    const char* Name() const override { return "headless script"; }
    i32 GetScreenMetric(sys::ScreenMetric metric) override { return base_.GetScreenMetric(metric); }
    bool CreateWindow(const char16_t* title, i32 width, i32 height) override {
        return base_.CreateWindow(title, width, height);
    }
    void DestroyWindow() override { base_.DestroyWindow(); }
    void MinimizeWindow() override { base_.MinimizeWindow(); }
    void CaptureStylus() override { base_.CaptureStylus(); }
    void ReleaseStylus() override { base_.ReleaseStylus(); }
    // The script takes the place of the base back end's pump; nearly everything else is passed
    // straight on to it.
    void Pump() override { Advance(); }
    bool OpenDisplay(u32 hints) override { return base_.OpenDisplay(hints); }
    bool GetDisplayProperties(sys::DisplayProperties* out) override { return base_.GetDisplayProperties(out); }
    void* BeginDraw() override { return base_.BeginDraw(); }
    void EndDraw() override { base_.EndDraw(); }
    bool SuspendDisplay() override { return base_.SuspendDisplay(); }
    bool ResumeDisplay() override { return base_.ResumeDisplay(); }
    void CloseDisplay() override { base_.CloseDisplay(); }
    bool QueryRawFrameBuffer(sys::RawFrameBuffer* out) override { return base_.QueryRawFrameBuffer(out); }
    void FramePresented(const u16* backBuffer, i32 width, i32 height) override {
        base_.FramePresented(backBuffer, width, height);
    }
    bool OpenInput() override { return base_.OpenInput(); }
    void CloseInput() override { base_.CloseInput(); }
    bool GetDefaultKeys(sys::DefaultKeys* out) override { return base_.GetDefaultKeys(out); }

    bool Finished() const { return next_ >= script_.Commands().size(); }
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    // This is also the index of the command in progress: one that failed or is still waiting is
    // not counted as run.
    size_t CommandsRun() const { return next_; }
    bool Stopped() const { return stopped_; }

private:
    const ShotCommand& Current() const { return script_.Commands()[next_]; }

    // Reads the current command, so it may be called only while one is left. A command without a
    // line number is named by its text instead.
    void Fail(const std::string& why) {
        const ShotCommand& c = Current();
        std::ostringstream s;
        if (c.line > 0)
            s << "line " << c.line << ": ";
        else
            s << c.text << ": ";
        s << why;
        error_ = s.str();
        Stop();
    }

    // Ends the program as the window's close box would, once.
    void Stop() {
        if (stopped_) return;
        stopped_ = true;
        sys::PostQuit(0);
    }

    // Back-buffer pixel to the panel the system reports (the landscape panel, straight or, for
    // left-handed play, turned half round).
    void PanelPoint(i32 x, i32 y, i32* px, i32* py) const {
        const bool otherWay = (TheApplication.Flags() & ScreenFlags::OtherWay) != 0;
        *px = otherWay ? 319 - x : x;
        *py = otherWay ? 239 - y : y;
    }

    // Looks the key up backwards: it asks the input device what each candidate key maps to and
    // returns the one that gives the wanted button, or 0 when none does. The placeholders are
    // replaced first, so a change of settings during the script is respected.
    i16 VirtualKey(i32 button) const {
        if (button == kHelpButton)
            button = TheSettings.helpButton;
        else if (button == kHandButton)
            button = TheSettings.handButton;
        else if (button == kSurveyButton)
            button = TheSettings.surveyButton;
        if (button < 0) return 0;
        const i16 candidates[] = {sys::kVkReturn, sys::kVkUp, sys::kVkDown, sys::kVkLeft, sys::kVkRight, 0xC1,
                                  0xC2,           0xC3,       0xC4,         0xC5,         0xC6};
        for (i16 vk : candidates) {
            if (TheApplication.GetInputDevice().MapKey(vk) == static_cast<HardwareButton>(button)) return vk;
        }
        return 0;
    }

    void Tap(i32 x, i32 y) override {
        i32 px, py;
        PanelPoint(x, y, &px, &py);
        headless::Tap(px, py);
        Posted();
    }
    // Hands the whole drag to the headless layer in one call, with at least one move, unlike the
    // script's drag command, which spreads it over frames.
    void Drag(i32 x0, i32 y0, i32 x1, i32 y1, i32 moves) override {
        i32 a, b, c, d;
        PanelPoint(x0, y0, &a, &b);
        PanelPoint(x1, y1, &c, &d);
        headless::Drag(a, b, c, d, moves < 1 ? 1 : moves);
        Posted();
    }
    void Key(i32 button) override {
        // A button without a key posts nothing and reports no error here; the script's key
        // commands fail in that case.
        if (const i16 vk = VirtualKey(button)) headless::KeyPress(vk);
        Posted();
    }
    void KeyDown(i32 button) override {
        if (const i16 vk = VirtualKey(button)) headless::KeyDown(vk);
        Posted();
    }
    void KeyUp(i32 button) override {
        if (const i16 vk = VirtualKey(button)) headless::KeyUp(vk);
        Posted();
    }
    i32 HelpButton() const override { return TheSettings.helpButton; }
    i32 HandButton() const override { return TheSettings.handButton; }

    // Input waits for one whole frame after it was posted: the frame that hands it to the views.
    void Posted() { waitSleeps_ = headless::SleepCount() + 1; }
    // Input posted at sleep count 7 sets waitSleeps_ to 8, so the script goes on once the count
    // has reached 8.
    bool InputTaken() const { return headless::SleepCount() >= waitSleeps_; }

    void Advance() {
        // busy_ turns away a pump that arrives while a command is still running, which would
        // otherwise run the same command a second time.
        if (busy_ || stopped_) return;
        busy_ = true;
        if (!started_) {
            started_ = true;
            startTick_ = headless::Now();
            // The start-up has set the program's folders; a chosen save folder replaces its own.
            if (!options_.saveDir.empty()) TheSaveFolder = Wide(WithSlash(options_.saveDir));
        }
        // The limit counts headless time from the first pump, not from the start of RunShot. The
        // unsigned difference stays right when the tick counter wraps.
        if (headless::Now() - startTick_ > options_.timeLimit) {
            if (!Finished()) Fail("the script did not end within the time limit");
            busy_ = false;
            return;
        }
        // Commands that post no input, such as a shot or a check, run one after another in the
        // same pump. The first that posts input makes InputTaken false and ends the loop.
        while (!stopped_ && !Finished() && InputTaken()) {
            if (!RunCurrent()) break;  // the command goes on in a later frame
            // phase_ belongs to the command just finished and must be zero before the next one,
            // which takes zero as its first call.
            ++next_;
            phase_ = 0;
        }
        if (!stopped_ && Finished() && InputTaken()) {
            // The end of the script: the picture of the last frame, then the program ends.
            finalBack_ = TheApplication.BackBuffer().Pixels() != nullptr;
            if (finalBack_) {
                const Image16& back = TheApplication.BackBuffer();
                // The pixels are copied because RunShot writes the picture after the program has
                // finished, when the back buffer can no longer be relied on.
                final_.assign(back.Pixels(), back.Pixels() + back.Width() * back.Height());
                finalWidth_ = static_cast<i32>(back.Width());
                finalHeight_ = static_cast<i32>(back.Height());
            }
            Stop();
        }
        busy_ = false;
    }

    // True when the command is done; false when it waits for frames to pass.
    bool RunCurrent() {
        const ShotCommand& c = Current();
        i32 x0, y0, x1, y1;
        switch (c.kind) {
            case ShotCommand::Tap:
                PanelPoint(c.a[0], c.a[1], &x0, &y0);
                headless::Tap(x0, y0);
                Posted();
                return true;
            case ShotCommand::Drag: {
                // One move a frame, as a window system delivers them.
                const i32 moves = c.a[4] / 10 > 1 ? c.a[4] / 10 : 1;
                PanelPoint(c.a[0], c.a[1], &x0, &y0);
                PanelPoint(c.a[2], c.a[3], &x1, &y1);
                // phase_ 0 puts the pen down, 1 to moves drag it and the next lifts it. The
                // default 300 ms gives 300 / 10 = 30 moves, so the pen goes up in phase 31;
                // anything under 20 ms gives one move.
                if (phase_ == 0) {
                    headless::PenDown(x0, y0);
                } else if (phase_ <= moves) {
                    // Multiplying before dividing keeps the steps even and lands the last move
                    // exactly on the end point: from 10 to 110 in 30 moves, phase 15 gives 10 +
                    // 100 * 15 / 30 = 60.
                    headless::PenMove(x0 + (x1 - x0) * phase_ / moves, y0 + (y1 - y0) * phase_ / moves);
                } else {
                    headless::PenUp(x1, y1);
                    Posted();
                    return true;
                }
                ++phase_;
                Posted();
                return false;
            }
            case ShotCommand::Key:
            case ShotCommand::KeyDown:
            case ShotCommand::KeyUp: {
                // The key is looked up now and not while parsing, because the mapping belongs to
                // the running program.
                const i16 vk = VirtualKey(c.a[0]);
                if (vk == 0) {
                    Fail("the button has no key here");
                    return false;
                }
                if (c.kind == ShotCommand::KeyDown) {
                    headless::KeyDown(vk);
                } else if (c.kind == ShotCommand::KeyUp) {
                    headless::KeyUp(vk);
                } else {
                    // One press a frame: a button pressed twice between two frames is one press.
                    headless::KeyPress(vk);
                    Posted();
                    // With a count of 3 the first two presses return false and come back after a
                    // frame; the third brings phase_ to 3 and falls through as done.
                    if (++phase_ < c.a[1]) return false;
                }
                Posted();
                return true;
            }
            case ShotCommand::Wait:
                // The clock starts when the command is first reached. A wait of 0 is done in the
                // same call, since 0 >= 0 holds.
                if (phase_ == 0) {
                    phase_ = 1;
                    waitFrom_ = headless::Now();
                }
                return headless::Now() - waitFrom_ >= static_cast<u32>(c.a[0]);
            case ShotCommand::UntilIdle:
                if (phase_ == 0) {
                    phase_ = 1;
                    waitFrom_ = headless::Now();
                    // Input just handed over may start a walk only in the next frame.
                    waitSleeps_ = headless::SleepCount() + 1;
                    return false;
                }
                // Running out of time is not a failure: the script simply goes on, so a later
                // check has to notice a game that never came to rest.
                return GameIsIdle() || headless::Now() - waitFrom_ >= static_cast<u32>(c.a[0]);
            case ShotCommand::Shot: {
                // The name is taken relative to outDir when one is given. What is written is the
                // back buffer, so the picture is not turned for left-handed play.
                const std::string path = options_.outDir.empty() ? c.text : WithSlash(options_.outDir) + c.text;
                const Image16& back = TheApplication.BackBuffer();
                if (!WriteBack(path, back.Pixels(), static_cast<i32>(back.Width()), static_cast<i32>(back.Height()))) {
                    Fail("cannot write " + path);
                    return false;
                }
                return true;
            }
            case ShotCommand::ExpectScreen:
                if (TheGame.CurrentScreenIndex() != c.a[0]) {
                    // ScreenName gives null for a screen that has no name in the table, which must
                    // not be added to a string.
                    const char* now = ScreenName(TheGame.CurrentScreenIndex());
                    Fail(std::string("the screen is ") + (now ? now : "none") + ", not " + ScreenName(c.a[0]));
                    return false;
                }
                return true;
            case ShotCommand::ExpectDialog: {
                // With no modal window the name is "none", so a script can also check that nothing
                // is open.
                const ModalWindow* top = TheApplication.GetUiRoot().TopModal();
                const std::string now = top ? WindowClassName(top) : "none";
                if (now != c.text) {
                    Fail("the window on top is " + now + ", not " + c.text);
                    return false;
                }
                return true;
            }
            case ShotCommand::Close:
                headless::Close();
                Posted();
                return true;
            case ShotCommand::Loop: {
                std::string why;
                // The callback gets this object as its ShotInput, so the taps and keys it posts
                // hold the script back just as the script's own do. A missing callback counts as
                // done.
                const ShotLoop r = c.loop ? c.loop(*this, &why) : ShotLoop::Done;
                if (r == ShotLoop::Failed) {
                    Fail(why.empty() ? "the step failed" : why);
                    return false;
                }
                if (r == ShotLoop::Done) return true;
                // phase_ counts the calls that asked for another one. With a limit of 1, a first
                // call that is not done already fails.
                if (++phase_ >= c.a[0]) {
                    Fail("still going after " + std::to_string(c.a[0]) + " calls");
                    return false;
                }
                // Called again in the next frame at the earliest.
                if (InputTaken()) waitSleeps_ = headless::SleepCount() + 1;
                return false;
            }
            case ShotCommand::Step: {
                std::string why;
                // An empty step passes; a failing one may leave why empty and then gets the
                // general message.
                if (c.step && !c.step(&why)) {
                    Fail(why.empty() ? "the check failed" : why);
                    return false;
                }
                return true;
            }
        }
        return true;
    }

public:
    // Filled when the script reaches its end and read by RunShot once the program has finished;
    // false means no last picture was taken.
    bool finalBack_ = false;
    std::vector<u16> final_;
    i32 finalWidth_ = 0;
    i32 finalHeight_ = 0;

private:
    sys::Backend& base_;
    const ShotScript& script_;
    const ShotOptions& options_;
    // The index of the current command; equal to the number of commands once the script has
    // finished.
    size_t next_ = 0;
    // Progress inside the current command. Its meaning depends on the kind: the step of a drag,
    // the presses made, a started wait or the calls of a loop.
    i32 phase_ = 0;
    // The sleep count that must be reached before the script goes on.
    u32 waitSleeps_ = 0;
    u32 waitFrom_ = 0;
    u32 startTick_ = 0;
    bool busy_ = false;
    bool started_ = false;
    bool stopped_ = false;
    std::string error_;
};

// What the previous run left in the engine's singletons goes, so that runs in one process do
// not see each other.
void FreeGame() {
    TheGame.DeleteScreens();
    TheGame.GetWorld().Clear();
    TheGame.Database().ClearHeroPool();
    TheGame.ClearGameOver();
    TheSpriteStore.FreeBank(0);
    TheTextTable.Clear();
}

}  // namespace

// Nothing is added to the script unless the whole text parses, so a failure leaves the earlier
// commands as they were. A success appends, which lets several texts and callbacks be joined.
bool ShotScript::Parse(const std::string& text, const std::string& name, std::string* error) {
    std::vector<ShotCommand> parsed;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    // line is captured by reference, so the message names the line being read when it is called.
    auto fail = [&](const std::string& why) {
        if (error) *error = name + ":" + std::to_string(line) + ": " + why;
        return false;
    };
    while (std::getline(in, raw)) {
        ++line;
        // A # cuts off the rest of the line wherever it stands, so file names in a script cannot
        // contain one.
        const size_t hash = raw.find('#');
        if (hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        ShotCommand c;
        c.line = line;
        const std::string& op = w[0];
        const size_t args = w.size() - 1;
        // Reads count words without checking that they exist; callers test the number of arguments
        // first and rely on || to stop there.
        auto ints = [&](size_t from, size_t count) {
            for (size_t i = 0; i < count; ++i) {
                if (!ParseInt(w[from + i], &c.a[i])) return false;
            }
            return true;
        };
        if (op == "tap") {
            c.kind = ShotCommand::Tap;
            if (args != 2 || !ints(1, 2)) return fail("tap takes X Y");
        } else if (op == "drag") {
            c.kind = ShotCommand::Drag;
            // The default has to be set before the condition, which overwrites it only when a
            // fifth argument is given.
            c.a[4] = 300;
            if ((args != 4 && args != 5) || !ints(1, 4) || (args == 5 && !ParseInt(w[5], &c.a[4])) || c.a[4] < 0)
                return fail("drag takes X0 Y0 X1 Y1 [MS]");
        } else if (op == "key" || op == "key-down" || op == "key-up") {
            c.kind = op == "key" ? ShotCommand::Key : op == "key-down" ? ShotCommand::KeyDown : ShotCommand::KeyUp;
            c.a[1] = 1;
            const size_t most = op == "key" ? 2 : 1;
            if (args < 1 || args > most) return fail(op + (op == "key" ? " takes NAME [COUNT]" : " takes NAME"));
            // Unknown names are refused here with their line, but a button chosen in the settings
            // stays a placeholder until the command runs.
            if (!ButtonByName(w[1], &c.a[0])) return fail("unknown button '" + w[1] + "'");
            if (args == 2 && (!ParseInt(w[2], &c.a[1]) || c.a[1] < 1)) return fail("the count is a number from 1");
        } else if (op == "wait") {
            c.kind = ShotCommand::Wait;
            if (args != 1 || !ParseInt(w[1], &c.a[0]) || c.a[0] < 0) return fail("wait takes MS");
        } else if (op == "until-idle") {
            c.kind = ShotCommand::UntilIdle;
            c.a[0] = 60000;
            if (args > 1 || (args == 1 && (!ParseInt(w[1], &c.a[0]) || c.a[0] < 0)))
                return fail("until-idle takes [MS]");
        } else if (op == "shot") {
            c.kind = ShotCommand::Shot;
            if (args != 1) return fail("shot takes FILE.bmp");
            c.text = w[1];
        } else if (op == "expect-screen") {
            c.kind = ShotCommand::ExpectScreen;
            if (args != 1) return fail("expect-screen takes NAME");
            c.a[0] = ScreenByName(w[1]);
            if (c.a[0] < 0) return fail("unknown screen '" + w[1] + "'");
        } else if (op == "expect-dialog") {
            c.kind = ShotCommand::ExpectDialog;
            if (args != 1) return fail("expect-dialog takes a class name or none");
            c.text = w[1];
        } else if (op == "close") {
            c.kind = ShotCommand::Close;
            if (args != 0) return fail("close takes nothing");
        } else {
            return fail("unknown command '" + op + "'");
        }
        parsed.push_back(c);
    }
    for (ShotCommand& c : parsed) commands_.push_back(std::move(c));
    return true;
}

bool ShotScript::ParseFile(const std::string& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = path + ": cannot open the script";
        return false;
    }
    std::ostringstream text;
    // The file is read as it is; a carriage return at the end of a line is whitespace to the word
    // splitting in Parse and disappears there.
    text << file.rdbuf();
    return Parse(text.str(), path, error);
}

void ShotScript::Step(std::function<bool(std::string* why)> step, const std::string& name) {
    ShotCommand c;
    c.kind = ShotCommand::Step;
    c.text = name;
    c.step = std::move(step);
    commands_.push_back(std::move(c));
}

void ShotScript::Call(std::function<void()> call, const std::string& name) {
    // Wrapped as a step that cannot fail, so it takes its turn among the other commands.
    Step(
        [call = std::move(call)](std::string*) {
            call();
            return true;
        },
        name);
}

void ShotScript::Loop(std::function<ShotLoop(ShotInput& input, std::string* why)> loop, const std::string& name,
                      i32 most) {
    ShotCommand c;
    c.kind = ShotCommand::Loop;
    c.text = name;
    // a[0] holds the largest number of calls, which RunCurrent compares with phase_.
    c.a[0] = most;
    c.loop = std::move(loop);
    commands_.push_back(std::move(c));
}

void ShotScript::TapAt(std::function<bool(i32* x, i32* y, std::string* why)> where, const std::string& name) {
    // where is asked when the command is reached, not when the script is built, so it can look for
    // something that appears during play. One call is enough, because the result is either done or
    // failed.
    Loop(
        [where = std::move(where)](ShotInput& input, std::string* why) {
            i32 x = 0, y = 0;
            if (!where(&x, &y, why)) return ShotLoop::Failed;
            input.Tap(x, y);
            return ShotLoop::Done;
        },
        name, 1);
}

int ScreenByName(const std::string& name) {
    for (const NamedScreen& s : kScreens) {
        if (name == s.name) return s.screen;
    }
    return -1;
}

const char* ScreenName(int screen) {
    for (const NamedScreen& s : kScreens) {
        if (screen == s.screen) return s.name;
    }
    // Null for a screen outside the table; callers must check before using it as text.
    return nullptr;
}

bool GameIsIdle() {
    // An open modal window counts as idle whatever lies beneath, since it is waiting for an
    // answer; a script that waited on would run into its time limit.
    if (TheApplication.GetUiRoot().TopModal() != nullptr) return true;
    switch (TheGame.CurrentScreenIndex()) {
        case Game::Adventure: {
            World& world = TheGame.GetWorld();
            Player* player = world.CurrentPlayer();
            // During a computer player's turn, or with no current player, the map is not idle even
            // if nothing moves.
            if (player == nullptr || player->GetKind() != PlayerKind::Human) return false;
            AdventureScreen* map = static_cast<AdventureScreen*>(TheGame.CurrentScreen());
            if (map != nullptr && map->GetMapView().Animation() != nullptr) return false;
            for (Hero* hero : player->Heroes()) {
                if (hero->IsWalking()) return false;
            }
            return true;
        }
        case Game::Combat: {
            const CombatScreen* combat = static_cast<CombatScreen*>(TheGame.CurrentScreen());
            // A battle is idle when it is ending, or when the player has control and no animation
            // runs; a missing screen also counts, so the wait cannot hang on it.
            return combat == nullptr || combat->Ending() || (combat->PlayerControls() && !combat->Animating());
        }
        default: return true;
    }
}

std::string DefaultDataDir() {
    char path[4096];
    // readlink adds no terminating zero, so one byte is held back for it.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "game/";
    path[n] = 0;
    std::string folder(path);
    // Erasing after the last slash keeps the slash: /opt/tool/shot becomes /opt/tool/.
    folder.erase(folder.rfind('/') + 1);
    const std::string game = folder + "game/";
    // The game subfolder is chosen only if game.gfx can be opened in it; otherwise the data is
    // expected beside the program.
    if (std::FILE* f = std::fopen((game + "game.gfx").c_str(), "rb")) {
        std::fclose(f);
        return game;
    }
    return folder;
}

ShotResult RunShot(const ShotScript& script, const ShotOptions& options, const std::string& outBmp) {
    ShotResult result;
    FreeGame();
    headless::Reset(headless::LandscapePanel());
    // The clock and the C generator both start from the seed, so the same script and options begin
    // from the same state.
    headless::SetTick(options.seed);
    // The title's relief is the one picture drawn from the C library's generator.
    std::srand(options.seed);
    ScriptBackend backend(script, options);
    // Installed before StartProgram, so that the start-up already goes through the script's back
    // end.
    sys::UseBackend(&backend);

    const std::string data = WithSlash(options.dataDir.empty() ? DefaultDataDir() : options.dataDir);
    const u32 startTick = headless::Now();
    if (!StartProgram(Wide(data), String())) {
        // -1 marks a failed start; the checks of the script below are skipped then, so this
        // message is kept.
        result.exitCode = -1;
        result.error = "the game did not start from " + data;
    } else {
        result.exitCode = FinishProgram();
    }
    result.virtualMs = headless::Now() - startTick;
    result.commandsRun = static_cast<int>(backend.CommandsRun());
    // True when the program finished without the script having asked it to quit.
    result.programEnded = !backend.Stopped();

    if (result.exitCode != -1) {
        if (backend.Failed()) {
            result.error = backend.Error();
        } else if (!backend.Finished()) {
            // The index is valid because the script is not finished; it names the first command
            // that was not completed.
            const ShotCommand& c = script.Commands()[backend.CommandsRun()];
            result.error = "the game ended before line " + std::to_string(c.line) + " of the script";
        }
    }
    // A run with an error writes no final picture. The last present has to be read before the
    // Reset further down.
    if (result.error.empty() && !outBmp.empty()) {
        // The last frame before the end; a game that quit by itself leaves its last present.
        bool written;
        if (backend.finalBack_) {
            written = WriteBack(outBmp, backend.final_.data(), backend.finalWidth_, backend.finalHeight_);
        } else {
            const headless::Capture& last = headless::LastPresent();
            written = !last.back.empty() && WriteBack(outBmp, last.back.data(), last.backWidth, last.backHeight);
        }
        if (!written) result.error = "cannot write " + outBmp;
    }
    FreeGame();
    headless::Reset(headless::LandscapePanel());
    result.ok = result.error.empty();
    return result;
}

}  // namespace twtool
