/*
 * Stands in for the screen, window, input and clock so that a program can run and be checked
 * without a device. One State record, reached through S(), is shared by the backend the program
 * calls and by the functions that drive and inspect it. Simulated input is posted as messages;
 * drawing goes into a memory block laid out by a PanelSpec, and FramePresented copies the result
 * for later reading or for a BMP file. Reset starts a fresh run and should come before failures or
 * the tick are set, since it clears them.
 */
#include "engine/platform/sys/headless/headless.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/platform/sys/backend.h"
#include "engine/platform/sys/messages.h"
#include "engine/platform/sys/time.h"

namespace sys {
namespace headless {

namespace {

// All that one run changes. Display memory stays empty until BuildPanel, which HeadlessBackend
// uses to tell whether a panel was chosen.
struct State {
    PanelSpec spec;
    std::vector<u8> displayMemory;
    size_t originOffset = 0;  // byte offset of display pixel (0, 0)
    std::vector<u16> raw;     // raw frame buffer, row by row, when there is one

    bool windowOpen = false;
    std::u16string title;
    bool minimized = false;
    bool captured = false;

    bool displayOpen = false;
    bool suspended = false;
    u32 hints = 0;
    i32 beginCount = 0;
    i32 endCount = 0;
    bool inputOpen = false;

    // The one step that is refused: opening the window, the display or the input. It stays in
    // force until changed or reset.
    Failure failure = Failure::None;

    // Virtual milliseconds. They move only through ClockSleep, Advance and SetTick, so real time
    // has no influence on a run.
    u32 now = 0;
    u32 slept = 0;
    u32 sleepCount = 0;

    i32 presentCount = 0;
    Capture last;

    // For a program running with nobody to steer it: sleeps then take real time as well, and the
    // first present posts a quit.
    bool undriven = false;
};

// Built on first use, so it is ready whichever function here is called first.
State& S() {
    static State state;
    return state;
}

// Byte distance from pixel (0, 0). Either pitch may be negative, so the result may be too.
i64 DisplayOffset(const PanelSpec& spec, i32 x, i32 y) {
    return static_cast<i64>(x) * spec.xPitch + static_cast<i64>(y) * spec.yPitch;
}

void BuildPanel(const PanelSpec& spec) {
    State& s = S();
    s.spec = spec;
    // The memory spans exactly the pixels the pitches reach, so a write outside the panel
    // lands outside the block (and the sanitizer reports it).
    const i32 w = static_cast<i32>(spec.width);
    const i32 h = static_cast<i32>(spec.height);
    i64 lowest = 0;
    i64 highest = 0;
    // The offset is linear in x and y, so its extremes lie at the corners and four tests are
    // enough.
    const i32 xs[2] = {0, w - 1};
    const i32 ys[2] = {0, h - 1};
    for (i32 x : xs) {
        for (i32 y : ys) {
            const i64 offset = DisplayOffset(spec, x, y);
            lowest = std::min(lowest, offset);
            highest = std::max(highest, offset);
        }
    }
    // The 2 is the size of the last pixel. With pitches 2 and 640 on 320 by 240, the highest
    // offset is 638 + 152960 = 153598, which gives 153600 bytes.
    s.displayMemory.assign(static_cast<size_t>(highest - lowest + 2), 0);
    // Moves pixel (0, 0) up so that negative offsets stay inside the block. With pitches -2 and
    // -480 on 240 by 320, the lowest offset is -153598, so the origin sits at byte 153598 and the
    // far corner at byte 0.
    s.originOffset = static_cast<size_t>(-lowest);
    // A zero raw width or height leaves this empty, which is what HasRaw tests.
    s.raw.assign(static_cast<size_t>(spec.rawWidth) * static_cast<size_t>(spec.rawHeight), 0);
}

u16* DisplayAt(i32 x, i32 y) {
    State& s = S();
    const i64 offset = static_cast<i64>(s.originOffset) + DisplayOffset(s.spec, x, y);
    return reinterpret_cast<u16*>(s.displayMemory.data() + offset);
}

bool HasRaw() { return !S().raw.empty(); }

// What a system without a raw path does at the end of a draw on a doubled panel: scale the
// display up onto the real panel.
void CopyDisplayToRaw() {
    State& s = S();
    if (!HasRaw() || s.spec.width == 0 || s.spec.height == 0) return;
    for (i32 y = 0; y < s.spec.rawHeight; ++y) {
        // Nearest pixel by whole-number scaling: from 320 rows to 640, raw rows 10 and 11 both
        // take display row 5.
        const i32 dy = y * static_cast<i32>(s.spec.height) / s.spec.rawHeight;
        for (i32 x = 0; x < s.spec.rawWidth; ++x) {
            const i32 dx = x * static_cast<i32>(s.spec.width) / s.spec.rawWidth;
            u16 value;
            std::memcpy(&value, DisplayAt(dx, dy), sizeof value);
            s.raw[static_cast<size_t>(y * s.spec.rawWidth + x)] = value;
        }
    }
}

u32 ClockTick() { return S().now; }
// Returns at once in a driven run, having just moved the virtual clock on and counted the sleep.
void ClockSleep(u32 ms) {
    State& s = S();
    s.now += ms;
    s.slept += ms;
    ++s.sleepCount;
    if (s.undriven) SystemClock().sleep(ms);
}
LocalTime ClockLocalTime() {
    // A fixed morning, moved on by the virtual clock: pictures that show the time stay the same
    // from run to run.
    const u32 seconds = S().now / 1000 + 9 * 3600;
    LocalTime t{};
    t.year = 2024;
    t.month = 6;
    t.day = 1;
    t.dayOfWeek = 6;
    // Hours wrap after 24 while the date stays fixed. At tick 3661500 the time is 10:01:01 and 500
    // milliseconds.
    t.hour = static_cast<u16>((seconds / 3600) % 24);
    t.minute = static_cast<u16>((seconds / 60) % 60);
    t.second = static_cast<u16>(seconds % 60);
    t.milliseconds = static_cast<u16>(S().now % 1000);
    return t;
}
int ClockBattery() { return kBatteryUnknown; }

const Clock g_virtualClock = {ClockTick, ClockSleep, ClockLocalTime, ClockBattery};

void Post(MessageKind kind, u32 wparam, u32 lparam) { PostMessage(MakeMessage(kind, wparam, lparam)); }

class HeadlessBackendImpl : public Backend {
public:
    const char* Name() const override { return "headless"; }

    i32 GetScreenMetric(ScreenMetric metric) override {
        return metric == ScreenMetric::Width ? S().spec.screenWidth : S().spec.screenHeight;
    }

    // The requested size is ignored, because the screen size comes from the panel. A null title is
    // stored as an empty one.
    bool CreateWindow(const char16_t* title, i32 width, i32 height) override {
        (void)width;
        (void)height;
        State& s = S();
        if (s.failure == Failure::Window) return false;
        s.windowOpen = true;
        s.title = title != nullptr ? std::u16string(title) : std::u16string();
        s.minimized = false;
        return true;
    }
    void DestroyWindow() override {
        S().windowOpen = false;
        S().captured = false;
    }
    void MinimizeWindow() override { S().minimized = true; }
    void CaptureStylus() override { S().captured = true; }
    void ReleaseStylus() override { S().captured = false; }

    bool OpenDisplay(u32 hints) override {
        State& s = S();
        // The window has to be open first, as on the way a program starts up.
        if (s.failure == Failure::Display || !s.windowOpen) return false;
        s.displayOpen = true;
        s.suspended = false;
        s.hints = hints;
        return true;
    }
    bool GetDisplayProperties(DisplayProperties* out) override {
        const PanelSpec& spec = S().spec;
        out->width = spec.width;
        out->height = spec.height;
        out->xPitch = spec.xPitch;
        out->yPitch = spec.yPitch;
        out->bitsPerPixel = 16;
        out->format = spec.format;
        return true;
    }
    // Returns the address of pixel (0, 0), which is not the start of the block when a pitch is
    // negative. A closed or suspended display gives null and is not counted.
    void* BeginDraw() override {
        State& s = S();
        if (!s.displayOpen || s.suspended) return nullptr;
        ++s.beginCount;
        return DisplayAt(0, 0);
    }
    // On a panel with a raw buffer this overwrites the whole of it with the scaled display,
    // including pixels written there directly.
    void EndDraw() override {
        ++S().endCount;
        CopyDisplayToRaw();
    }
    bool SuspendDisplay() override {
        S().suspended = true;
        return true;
    }
    bool ResumeDisplay() override {
        S().suspended = false;
        return true;
    }
    void CloseDisplay() override {
        S().displayOpen = false;
        S().suspended = false;
    }
    // Needs a panel with a raw buffer and an open window. Strides are in bytes, so 480 pixels give
    // 960, and the pointer holds until the next Reset rebuilds the buffer.
    bool QueryRawFrameBuffer(RawFrameBuffer* out) override {
        State& s = S();
        if (!HasRaw() || !s.windowOpen) return false;
        out->format = 0;
        out->bitsPerPixel = 16;
        out->frame = s.raw.data();
        out->xStride = 2;
        out->yStride = s.spec.rawWidth * 2;
        out->width = s.spec.rawWidth;
        out->height = s.spec.rawHeight;
        return true;
    }
    void FramePresented(const u16* backBuffer, i32 width, i32 height) override {
        State& s = S();
        // Tested before the count goes up, so the quit is posted just once.
        if (s.undriven && s.presentCount == 0) PostQuit(0);
        ++s.presentCount;
        Capture& c = s.last;
        c.backWidth = width;
        c.backHeight = height;
        // Copies the pixels, so the caller may draw the next frame into the same buffer. The panel
        // is captured beside it, to compare what was drawn with what reached the screen.
        c.back.assign(backBuffer, backBuffer + static_cast<size_t>(width) * static_cast<size_t>(height));
        c.panelWidth = PanelWidth();
        c.panelHeight = PanelHeight();
        c.panel.resize(static_cast<size_t>(c.panelWidth) * static_cast<size_t>(c.panelHeight));
        if (HasRaw()) {
            std::copy(s.raw.begin(), s.raw.end(), c.panel.begin());
            return;
        }
        // Row by row from the display memory, a straight copy where its rows are contiguous.
        for (i32 y = 0; y < c.panelHeight; ++y) {
            u16* out = c.panel.data() + static_cast<size_t>(y) * static_cast<size_t>(c.panelWidth);
            const u8* in = reinterpret_cast<const u8*>(DisplayAt(0, y));
            if (s.spec.xPitch == static_cast<i32>(sizeof(u16))) {
                std::memcpy(out, in, static_cast<size_t>(c.panelWidth) * sizeof(u16));
                continue;
            }
            // Steps by the pitch, which may be negative or a whole column long, and copies one
            // pixel at a time.
            for (i32 x = 0; x < c.panelWidth; ++x, in += s.spec.xPitch) std::memcpy(out + x, in, sizeof(u16));
        }
    }

    bool OpenInput() override {
        if (S().failure == Failure::Input) return false;
        S().inputOpen = true;
        return true;
    }
    void CloseInput() override { S().inputOpen = false; }
    bool GetDefaultKeys(DefaultKeys* out) override {
        const i16 keys[kDefaultKeyCount] = {kVkUp,   kVkDown,     kVkLeft,     kVkRight,
                                            kVkApp1, kVkApp1 + 1, kVkApp1 + 2, kVkReturn};
        for (int i = 0; i < kDefaultKeyCount; ++i) {
            out->keys[i].virtualKey = keys[i];
            out->keys[i].x = 0;
            out->keys[i].y = 0;
        }
        return true;
    }
};

HeadlessBackendImpl& Impl() {
    static HeadlessBackendImpl impl;
    return impl;
}

}  // namespace

PanelSpec PortraitPanel() { return PanelSpec(); }

// Rows are contiguous: 320 pixels of 2 bytes make the 640 of yPitch.
PanelSpec LandscapePanel() {
    PanelSpec p;
    p.screenWidth = 320;
    p.screenHeight = 240;
    p.width = 320;
    p.height = 240;
    p.xPitch = 2;
    p.yPitch = 640;
    p.format = kFormatLandscape;
    return p;
}

// The display keeps its default size; only the raw buffer is larger, so EndDraw has to scale up.
PanelSpec VgaPanel() {
    PanelSpec p;
    p.rawWidth = 480;
    p.rawHeight = 640;
    return p;
}

// Both axes run backwards in memory, so the first pixel on the screen is the last in the block.
PanelSpec MirroredPortraitPanel() {
    PanelSpec p;
    p.xPitch = -2;
    p.yPitch = -480;
    return p;
}

// One step right goes back 640 bytes and one step down goes forward 2, so columns are contiguous
// and rows are not.
PanelSpec TurnedPortraitPanel() {
    PanelSpec p;
    p.xPitch = -640;
    p.yPitch = 2;
    return p;
}

void Reset(const PanelSpec& panel) {
    ClearMessages();
    State& s = S();
    // Has to precede BuildPanel, which fills the new state. It also drops any failure, the
    // undriven flag, the tick and the last capture.
    s = State();
    BuildPanel(panel);
    UseBackend(&Impl());
    SetClock(&g_virtualClock);
    ClearFileFaults();
}

void SetFailure(Failure failure) { S().failure = failure; }
void SetUndriven(bool undriven) { S().undriven = undriven; }
bool Undriven() { return S().undriven; }

u32 Now() { return S().now; }
void SetTick(u32 tick) { S().now = tick; }
// Moves time on without counting as a sleep. The tick wraps like any 32-bit counter: 0xFFFFFFF0
// plus 32 gives 16.
void Advance(u32 milliseconds) { S().now += milliseconds; }
u32 SleptMilliseconds() { return S().slept; }
u32 SleepCount() { return S().sleepCount; }

void PenDown(i32 x, i32 y) { Post(MessageKind::LButtonDown, kLButtonHeld, PackPoint(x, y)); }
void PenMove(i32 x, i32 y) { Post(MessageKind::MouseMove, kLButtonHeld, PackPoint(x, y)); }
void PenHover(i32 x, i32 y) { Post(MessageKind::MouseMove, 0, PackPoint(x, y)); }
void PenUp(i32 x, i32 y) { Post(MessageKind::LButtonUp, 0, PackPoint(x, y)); }

void Tap(i32 x, i32 y) {
    PenDown(x, y);
    PenUp(x, y);
}

// The last move already lands on the end point, and the pen then lifts there. With no steps it is
// a press at one point and a release at the other.
void Drag(i32 x0, i32 y0, i32 x1, i32 y1, i32 steps) {
    PenDown(x0, y0);
    MoveBurst(x0, y0, x1, y1, steps);
    PenUp(x1, y1);
}

void MoveBurst(i32 x0, i32 y0, i32 x1, i32 y1, i32 count) {
    for (i32 i = 1; i <= count; ++i) {
        // Multiplies before dividing to keep the steps even: from 10 to 20 in 4 moves gives 12,
        // 15, 17 and 20. The start point is not posted, and a count of zero posts nothing.
        PenMove(x0 + (x1 - x0) * i / count, y0 + (y1 - y0) * i / count);
    }
}

// The cast to u16 keeps a negative key code from spreading its sign into the upper half of the
// parameter.
void KeyDown(i16 virtualKey) { Post(MessageKind::KeyDown, static_cast<u16>(virtualKey), 1); }
void KeyRepeat(i16 virtualKey) { Post(MessageKind::KeyDown, static_cast<u16>(virtualKey), 1 | kKeyRepeatBit); }
void KeyUp(i16 virtualKey) { Post(MessageKind::KeyUp, static_cast<u16>(virtualKey), 0xC0000001u); }
void KeyPress(i16 virtualKey) {
    KeyDown(virtualKey);
    KeyUp(virtualKey);
}
void RightButtonDown(i32 x, i32 y) { Post(MessageKind::RButtonDown, 2, PackPoint(x, y)); }
void RightButtonUp(i32 x, i32 y) { Post(MessageKind::RButtonUp, 0, PackPoint(x, y)); }
void Close() { Post(MessageKind::Close, 0, 0); }
void FocusLost() { Post(MessageKind::KillFocus, 0, 0); }
void FocusGained() { Post(MessageKind::SetFocus, 0, 0); }
void PaintRequest() { Post(MessageKind::Paint, 0, 0); }
void EraseBackground() { Post(MessageKind::EraseBackground, 0, 0); }

bool WindowOpen() { return S().windowOpen; }
std::u16string WindowTitle() { return S().title; }
bool WindowMinimized() { return S().minimized; }
bool StylusCaptured() { return S().captured; }
bool DisplayOpen() { return S().displayOpen; }
bool DisplaySuspended() { return S().suspended; }
u32 DisplayHints() { return S().hints; }
bool InputOpen() { return S().inputOpen; }
i32 BeginDrawCount() { return S().beginCount; }
i32 EndDrawCount() { return S().endCount; }

// The coordinates are not checked and must lie inside the display.
u16 DisplayPixel(i32 x, i32 y) {
    u16 value;
    std::memcpy(&value, DisplayAt(x, y), sizeof value);
    return value;
}

// Reads what the user would see: the raw buffer where the panel has one, the display otherwise.
u16 PanelPixel(i32 x, i32 y) {
    State& s = S();
    if (HasRaw()) return s.raw[static_cast<size_t>(y * s.spec.rawWidth + x)];
    return DisplayPixel(x, y);
}

i32 PanelWidth() { return HasRaw() ? S().spec.rawWidth : static_cast<i32>(S().spec.width); }
i32 PanelHeight() { return HasRaw() ? S().spec.rawHeight : static_cast<i32>(S().spec.height); }

void FillPanel(u16 colour) {
    State& s = S();
    for (i32 y = 0; y < static_cast<i32>(s.spec.height); ++y) {
        for (i32 x = 0; x < static_cast<i32>(s.spec.width); ++x) std::memcpy(DisplayAt(x, y), &colour, sizeof colour);
    }
    // The raw buffer is filled separately, since the scaling copy runs only in EndDraw.
    std::fill(s.raw.begin(), s.raw.end(), colour);
}

i32 PresentCount() { return S().presentCount; }
// The reference points into the shared state: the next present overwrites it and Reset empties it.
const Capture& LastPresent() { return S().last; }

bool WriteBmp(const char* path, const u16* pixels, i32 width, i32 height) {
    if (path == nullptr || pixels == nullptr || width <= 0 || height <= 0) return false;
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    // BMP rows are padded to a multiple of four bytes: 3 pixels take 9 bytes and are stored as 12,
    // while 240 pixels take 720 and need no padding.
    const u32 rowBytes = (static_cast<u32>(width) * 3 + 3) & ~3u;
    const u32 imageBytes = rowBytes * static_cast<u32>(height);
    u8 header[54] = {};
    auto put32 = [&header](int at, u32 v) {
        // Lowest byte first, as the format demands, whatever the byte order of the machine.
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<u8>(v >> (8 * i));
    };
    header[0] = 'B';
    header[1] = 'M';
    put32(2, 54 + imageBytes);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<u32>(width));
    put32(22, static_cast<u32>(height));
    header[26] = 1;
    header[28] = 24;
    put32(34, imageBytes);
    bool ok = std::fwrite(header, 1, sizeof header, file) == sizeof header;
    std::vector<u8> row(rowBytes, 0);
    // A positive height in the header means the rows are stored from the bottom up.
    for (i32 y = height - 1; ok && y >= 0; --y) {
        for (i32 x = 0; x < width; ++x) {
            const u16 p = pixels[static_cast<size_t>(y * width + x)];
            const u32 r = p >> 11, g = (p >> 5) & 63, b = p & 31;
            // Blue comes first in a BMP pixel. Repeating the top bits in the low ones stretches 5
            // or 6 bits over the full range: 31 becomes 248 + 7 = 255, 16 becomes 132, and 0 stays
            // 0.
            row[static_cast<size_t>(x * 3 + 0)] = static_cast<u8>((b << 3) | (b >> 2));
            row[static_cast<size_t>(x * 3 + 1)] = static_cast<u8>((g << 2) | (g >> 4));
            row[static_cast<size_t>(x * 3 + 2)] = static_cast<u8>((r << 3) | (r >> 2));
        }
        ok = std::fwrite(row.data(), 1, rowBytes, file) == rowBytes;
    }
    // fclose stands first so that the file is closed even after a failed write. Its own result
    // matters too, as buffered data may be written only then.
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

bool WriteBackBufferBmp(const char* path) {
    const Capture& c = S().last;
    // The capture is empty until the first present, and then no file is made.
    return !c.back.empty() && WriteBmp(path, c.back.data(), c.backWidth, c.backHeight);
}

bool WritePanelBmp(const char* path) {
    const Capture& c = S().last;
    return !c.panel.empty() && WriteBmp(path, c.panel.data(), c.panelWidth, c.panelHeight);
}

}  // namespace headless

Backend& HeadlessBackend() {
    static bool clockInstalled = false;
    if (!clockInstalled) {
        clockInstalled = true;
        // Keeps a panel that an earlier Reset has built and falls back to the portrait one
        // otherwise. The clock is installed on the first call only, so a clock set later is not
        // replaced.
        if (headless::S().displayMemory.empty()) headless::BuildPanel(headless::PortraitPanel());
        SetClock(&headless::g_virtualClock);
    }
    return headless::Impl();
}

}  // namespace sys
