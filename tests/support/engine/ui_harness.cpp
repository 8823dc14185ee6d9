/*
 * Drives an Application on the headless back end from a test. Pen and button calls only queue
 * input, translated to the panel's coordinates and virtual keys; it takes effect when Frame, Pump
 * or a modal loop runs frames. Each update that reaches the handler comes back to OnUpdate, which
 * runs one scripted step and then the each-pass hook. The static content functions work on the
 * engine's shared stores and need no harness.
 */
#include "support/engine/ui_harness.h"

#include <string>

#include "engine/gfx/font_set.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/file_stream.h"
#include "engine/platform/sys/input.h"
#include "engine/platform/sys/messages.h"
#include "engine/platform/text_table.h"
#include "engine/ui/ui_root.h"

namespace headless = sys::headless;

// app_ refers to what ownApp_ holds, so ownApp_ has to stay declared before it in the class.
UiHarness::UiHarness(const headless::PanelSpec& panel, u32 flags)
    : panel_(panel), flags_(flags), ownApp_(new Application()), app_(*ownApp_) {
    headless::Reset(panel);
    handler_.onUpdate = [this] { OnUpdate(); };
    ok_ = app_.Init(u"Tarnwick", &handler_, 10, flags);
}

UiHarness::UiHarness(Application& app, FrameHandler* forward, const headless::PanelSpec& panel, u32 flags)
    : panel_(panel), flags_(flags), app_(app) {
    // The given application may still be running from earlier use, so it is closed before the
    // headless state under it is reset. The harness does not own it, but its destructor closes it
    // again.
    app_.Close();
    headless::Reset(panel);
    handler_.onUpdate = [this] { OnUpdate(); };
    handler_.forward = forward;
    ok_ = app_.Init(u"Tarnwick", &handler_, 10, flags);
}

UiHarness::~UiHarness() {
    // The update hook goes first, so that no late update runs a step whose test data is gone. The
    // main view is cleared before closing because views declared after the harness are destroyed
    // before it.
    handler_.onUpdate = nullptr;
    app_.GetUiRoot().SetMainView(nullptr);
    app_.Close();
}

// Maps a back-buffer pixel to the panel pixel that shows it. A wide panel is straight or turned by
// half, any other by a quarter one way or the other. For (30, 40) the wide panel gives (30, 40)
// or, the other way, (289, 199); the tall one gives (40, 289) or (199, 30).
void UiHarness::PanelPoint(i32 x, i32 y, i32* px, i32* py) const {
    const bool otherWay = (flags_ & ScreenFlags::OtherWay) != 0;
    const i32 w = 320, h = 240;
    if (panel_.screenWidth > panel_.screenHeight) {
        *px = otherWay ? w - 1 - x : x;
        *py = otherWay ? h - 1 - y : y;
    } else if (otherWay) {
        *px = h - 1 - y;
        *py = x;
    } else {
        *px = y;
        *py = w - 1 - x;
    }
}

void UiHarness::PenDown(i32 x, i32 y) {
    i32 px, py;
    PanelPoint(x, y, &px, &py);
    headless::PenDown(px, py);
}

void UiHarness::PenMove(i32 x, i32 y) {
    i32 px, py;
    PanelPoint(x, y, &px, &py);
    headless::PenMove(px, py);
}

void UiHarness::PenUp(i32 x, i32 y) {
    i32 px, py;
    PanelPoint(x, y, &px, &py);
    headless::PenUp(px, py);
}

void UiHarness::Tap(i32 x, i32 y) {
    PenDown(x, y);
    PenUp(x, y);
}

void UiHarness::Drag(i32 x0, i32 y0, i32 x1, i32 y1, i32 steps) {
    PenDown(x0, y0);
    // Multiplying before dividing makes the last move land exactly on the end: from 10 to 20 in 4
    // steps the moves go to 12, 15, 17 and 20. With 0 steps there is no move at all.
    for (i32 i = 1; i <= steps; ++i) PenMove(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    PenUp(x1, y1);
}

i16 UiHarness::VirtualKey(HardwareButton button) {
    const i16 candidates[] = {sys::kVkReturn, sys::kVkUp, sys::kVkDown, sys::kVkLeft, sys::kVkRight, 0xC1,
                              0xC2,           0xC3,       0xC4,         0xC5,         0xC6};
    // Searches the application's own key map backwards, so a test follows whatever mapping is in
    // force; 0 means that no candidate gives the button.
    for (i16 vk : candidates) {
        if (app_.GetInputDevice().MapKey(vk) == button) return vk;
    }
    return 0;
}

void UiHarness::KeyDown(HardwareButton button) { headless::KeyDown(VirtualKey(button)); }
void UiHarness::KeyUp(HardwareButton button) { headless::KeyUp(VirtualKey(button)); }
void UiHarness::KeyPress(HardwareButton button) {
    KeyDown(button);
    KeyUp(button);
}

void UiHarness::CloseWindow() { headless::Close(); }

bool UiHarness::Pump() {
    sys::Message message;
    // The peeked message is not used, it only shows that input is waiting. The guard stops the
    // loop after 1000 passes if messages keep arriving.
    for (int guard = 0; guard < 1000 && sys::PeekMessage(&message); ++guard) {
        if (!app_.RunFrame()) return false;
    }
    return app_.RunFrame();
}

void UiHarness::Script(std::vector<Step> steps) {
    for (Step& s : steps) steps_.push_back(std::move(s));
}

void UiHarness::OnUpdate() {
    ++passes_;
    if (!steps_.empty()) {
        // The step leaves the queue before it runs: it may open a modal window whose own loop
        // comes back here for the next step, or add steps through Script.
        Step step = std::move(steps_.front());
        steps_.erase(steps_.begin());
        step();
    }
    if (eachPass_) eachPass_();
}

bool UiHarness::SaveBmp(const std::string& path) {
    Image16& back = app_.BackBuffer();
    return headless::WriteBmp(path.c_str(), back.Pixels(), static_cast<i32>(back.Width()),
                              static_cast<i32>(back.Height()));
}

namespace {
String GameFolder() {
    const std::string folder = std::string(TW_GAME_DIR) + "/";
    std::u16string wide(folder.begin(), folder.end());
    return String(wide.c_str());
}

// Owned here and kept open while bank 0 is loaded; FreeGameContent frees the bank before deleting
// it.
FileStream* g_pictures = nullptr;
}  // namespace

bool UiHarness::LoadGameContent() {
    // Loading again starts from nothing, so the earlier picture stream is not leaked.
    FreeGameContent();
    const String folder = GameFolder();
    if (!TheFontSet.Load(folder)) return false;
    if (!TheTextTable.LoadFile(String::Concat(folder, String(u"english.lng")))) return false;
    g_pictures = FileStream::OpenRead(String::Concat(folder, String(u"game.gfx")));
    // Fonts and texts are required, pictures are not: without them the result is still true, and
    // HasGamePictures tells the difference.
    if (g_pictures != nullptr && !TheSpriteStore.LoadBank(0, *g_pictures)) {
        delete g_pictures;
        g_pictures = nullptr;
    }
    return true;
}

bool UiHarness::HasGamePictures() { return TheSpriteStore.Bank(0).Count() != 0; }

void UiHarness::FreeGameContent() {
    TheSpriteStore.FreeBank(0);
    delete g_pictures;
    g_pictures = nullptr;
    TheTextTable.Clear();
}
