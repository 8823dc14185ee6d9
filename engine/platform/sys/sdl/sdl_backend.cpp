#include "engine/platform/sys/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/gfx/app_icon.h"
#include "engine/platform/command_line.h"
#include "engine/platform/sys/messages.h"
#include "engine/platform/sys/sdl/present.h"
#include "engine/platform/sys/time.h"

namespace sys {
namespace sdl {

namespace {

using PanelKind = PanelChoice;

// What the command line asked for; without it (the tests) the variables are read.
struct WindowOptions {
    bool given = false;
    PanelChoice panel = PanelChoice::Portrait;
    i32 scale = 0;
    bool fullscreen = false;
};
WindowOptions g_options;

// Whether the video driver shows anything to anyone: without a window system SDL falls back
// to drawing into memory.
bool InvisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Converts UTF-16 to UTF-8 for the window title.
std::string ToUtf8(const char16_t* text) {
    std::string out;
    if (text == nullptr) return out;
    for (const char16_t* p = text; *p != 0; ++p) {
        u32 c = *p;
        if (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<u32>(p[1]) - 0xDC00);
            ++p;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Whether a renderer draws on graphics hardware: SDL calls a GL renderer accelerated even
// when the GL behind it is a software rasteriser (as under Xvfb).
bool Accelerated(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_ACCELERATED) == 0) return false;
    if (std::strncmp(info.name, "opengl", 6) != 0) return true;
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(0x1F01) : nullptr;  // GL_RENDERER
    if (name == nullptr) return true;
    const std::string gl(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software"}) {
        if (gl.find(soft) != std::string::npos) return false;
    }
    return true;
}

class SdlBackend : public Backend {
public:
    SdlBackend() { Configure(); }
    ~SdlBackend() override { DestroyWindow(); }

    const char* Name() const override { return "sdl"; }

    i32 GetScreenMetric(ScreenMetric metric) override {
        return metric == ScreenMetric::Width ? static_cast<i32>(displayWidth_) : static_cast<i32>(displayHeight_);
    }

    bool CreateWindow(const char16_t* title, i32 width, i32 height) override {
        (void)width;
        (void)height;
        if (window_ != nullptr) return false;
        // Video stays up until the process ends: the window system's libraries are then still
        // loaded when the leak checker looks at what they kept.
        if (!videoStarted_ && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "tarnwick: cannot open a window: %s\n", SDL_GetError());
            return false;
        }
        // Without a window system SDL falls back to drawing into memory: no one would see the
        // game, and it would run on for ever. Unless asked for by name, that is no display.
        if (InvisibleDriver() && std::getenv("SDL_VIDEODRIVER") == nullptr) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            std::fprintf(stderr,
                         "tarnwick: no display found: the game needs a window system to show its window "
                         "(TARNWICK_HEADLESS=1 runs it without one, for the tests and tools)\n");
            return false;
        }
        videoStarted_ = true;
        const i32 scale = StartingScale();
        const u32 screen = fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
        closeAsked_ = false;
        window_ = SDL_CreateWindow(ToUtf8(title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   pictureWidth_ * scale, pictureHeight_ * scale,
                                   SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | screen);
        if (window_ != nullptr) {
            SetIcon();
            OpenRenderer();
        }
        // Without graphics hardware a present through the renderer costs several milliseconds
        // of the processor; scaled here into the window's own pixels it is one copy of them.
        if (texture_ != nullptr && !Accelerated(renderer_)) OpenWindowPixels();
        if (texture_ == nullptr && surface_ == nullptr) {
            std::fprintf(stderr, "tarnwick: cannot open a window: %s\n", SDL_GetError());
            DestroyWindow();
            return false;
        }
        // A renderer that waits for the display paces itself; otherwise no more than 60 a second.
        SDL_RendererInfo info;
        const bool vsync = renderer_ != nullptr && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                           (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        pacer_ = PresentPacer(vsync ? 0 : 60);
        SDL_SetWindowMinimumSize(window_, pictureWidth_, pictureHeight_);
        std::fill(picture_.begin(), picture_.end(), 0);
        pictureInShown_ = false;
        Show(true);
        return true;
    }

    void DestroyWindow() override {
        CloseRenderer();
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        window_ = nullptr;
        surface_ = nullptr;
        shownOn_ = nullptr;
        displayOpen_ = false;
        inputOpen_ = false;
    }

    void MinimizeWindow() override {
        if (window_ != nullptr) SDL_MinimizeWindow(window_);
    }
    void CaptureStylus() override {
        if (window_ != nullptr) SDL_CaptureMouse(SDL_TRUE);
    }
    void ReleaseStylus() override {
        if (window_ != nullptr) SDL_CaptureMouse(SDL_FALSE);
    }

    void Pump() override;

    bool OpenDisplay(u32 hints) override {
        if (window_ == nullptr) return false;
        otherWay_ = (hints & kDisplayTurnedOtherWay) != 0;
        displayOpen_ = true;
        suspended_ = false;
        return true;
    }
    bool GetDisplayProperties(DisplayProperties* out) override {
        out->width = displayWidth_;
        out->height = displayHeight_;
        out->xPitch = 2;
        out->yPitch = static_cast<i32>(displayWidth_ * 2);
        out->bitsPerPixel = 16;
        out->format = kind_ == PanelKind::Landscape ? kFormatLandscape : 0;
        return true;
    }
    void* BeginDraw() override {
        if (!displayOpen_ || suspended_) return nullptr;
        return display_.data();
    }
    void EndDraw() override {
        if (kind_ != PanelKind::Vga) return;
        // The system scales a draw on the small display up onto the real panel.
        for (i32 y = 0; y < 640; ++y) {
            for (i32 x = 0; x < 480; ++x)
                raw_[static_cast<size_t>(y * 480 + x)] = display_[static_cast<size_t>((y / 2) * 240 + x / 2)];
        }
    }
    bool SuspendDisplay() override {
        suspended_ = true;
        return true;
    }
    bool ResumeDisplay() override {
        suspended_ = false;
        return true;
    }
    void CloseDisplay() override { displayOpen_ = false; }
    bool QueryRawFrameBuffer(RawFrameBuffer* out) override {
        if (kind_ != PanelKind::Vga || window_ == nullptr) return false;
        out->format = 0;
        out->bitsPerPixel = 16;
        out->frame = raw_.data();
        out->xStride = 2;
        out->yStride = 960;
        out->width = 480;
        out->height = 640;
        return true;
    }
    void FramePresented(const u16* backBuffer, i32 width, i32 height) override {
        (void)backBuffer;
        (void)width;
        (void)height;
        TurnPanelUpright();
        pacer_.Offer();
        ShowWhenDue(TickCount());
    }
    // The engine's picture is what the window shows, so a back buffer of the picture's size
    // goes straight to it; the panel in between would be drawn turned only to be turned back.
    bool ShowUpright(const u16* backBuffer, i32 width, i32 height) override {
        if (twoStep_ || !displayOpen_ || suspended_ || width != PictureColumns() || height != PictureRows())
            return false;
        pacer_.Offer();
        // A picture that may go now goes from the back buffer itself into the window's pixels,
        // whose copy of it (shown_) is then the latest picture: the copy into picture_ would
        // cost the frame another pass over memory. One held back is kept for its frame.
        if (surface_ != nullptr && pacer_.Due(TickCount()) && ShowInWindowPixels(true, backBuffer)) {
            pictureInShown_ = true;
            return true;
        }
        std::copy(backBuffer, backBuffer + picture_.size(), picture_.begin());
        pictureInShown_ = false;
        ShowWhenDue(TickCount());
        return true;
    }
    void WaitForFrame(u32 frameSleep) override {
        if (window_ == nullptr) {
            Sleep(frameSleep);
            return;
        }
        // The window's pace, not the handheld's: the loop wakes when the next picture may go,
        // or for input while this frame may still show its answer. Input that comes once the
        // frame's picture has gone is read when the next one begins, right before the picture
        // that answers it is drawn: read at once, its answer would only wait for that frame.
        const u32 now = TickCount();
        ShowWhenDue(now);  // a picture held back goes once its frame has come
        const u32 wait = pacer_.NextFrame(now) - now;
        const bool answerable = !pacer_.Refuses(now);
        // A clock of the tests' own does not move while SDL waits: it is slept on instead.
        if (&CurrentClock() != &SystemClock()) {
            SDL_PumpEvents();
            if (!answerable || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_FALSE) Sleep(wait);
            return;
        }
        if (answerable) {
            SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
        } else {
            Sleep(wait);
        }
    }

    bool OpenInput() override {
        inputOpen_ = true;
        return true;
    }
    void CloseInput() override { inputOpen_ = false; }
    bool GetDefaultKeys(DefaultKeys* out) override {
        const i16 keys[kDefaultKeyCount] = {kVkUp,   kVkDown,     kVkLeft,     kVkRight,
                                            kVkApp1, kVkApp1 + 1, kVkApp1 + 2, kVkReturn};
        for (int i = 0; i < kDefaultKeyCount; ++i) out->keys[i] = DefaultKey{keys[i], 0, 0};
        return true;
    }

    void ShowFatalError(const char* title, const char* text) override {
        // A message box needs a window system; SDL brings up what it needs for one itself.
        if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) return;
        if (videoStarted_ && InvisibleDriver()) return;
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
    }

    void SetOptions(const WindowOptions& options) {
        g_options = options;
        g_options.given = true;
        Reconfigure();
    }

    // --- test helpers ---
    bool Reconfigure() {
        if (window_ != nullptr) return false;
        Configure();
        return true;
    }
    u32 WindowId() const { return window_ != nullptr ? SDL_GetWindowID(window_) : 0; }
    i32 PictureWidth() const { return pictureWidth_; }
    i32 PictureHeight() const { return pictureHeight_; }
    bool PictureToWindow(i32 x, i32 y, i32* wx, i32* wy) {
        if (window_ == nullptr) return false;
        SDL_Rect dst = Placement(false);
        const i32 s = dst.w / pictureWidth_;
        *wx = dst.x + x * s + s / 2;
        *wy = dst.y + y * s + s / 2;
        return true;
    }
    u32 PresentCount() const { return presents_; }
    void UseTwoStepPresent(bool twoStep) { twoStep_ = twoStep; }
    bool ReadWindow(std::vector<u32>* pixels, i32* width, i32* height) {
        if (surface_ != nullptr) {
            Show(false);
            SDL_Surface* s = surface_;
            pixels->assign(static_cast<size_t>(s->w) * static_cast<size_t>(s->h), 0);
            const int ok = SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch,
                                             SDL_PIXELFORMAT_ARGB8888, pixels->data(), s->w * 4);
            SDL_UpdateWindowSurface(window_);
            *width = s->w;
            *height = s->h;
            return ok == 0;
        }
        if (renderer_ == nullptr) return false;
        Show(false);
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        pixels->assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        const int ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->data(), w * 4);
        SDL_RenderPresent(renderer_);
        *width = w;
        *height = h;
        return ok == 0;
    }

private:
    void Configure() {
        kind_ = PanelKind::Portrait;
        scale_ = 0;
        fullscreen_ = false;
        if (g_options.given) {
            kind_ = g_options.panel;
            scale_ = g_options.scale;
            fullscreen_ = g_options.fullscreen;
        } else {
            // Bad values were named by the command line's reader; here they keep the defaults.
            ParsePanelName(std::getenv("TARNWICK_PANEL"), &kind_);
            ParseScaleValue(std::getenv("TARNWICK_SCALE"), &scale_);
        }
        displayWidth_ = kind_ == PanelKind::Landscape ? 320 : 240;
        displayHeight_ = kind_ == PanelKind::Landscape ? 240 : 320;
        pictureWidth_ = kind_ == PanelKind::Vga ? 640 : 320;
        pictureHeight_ = kind_ == PanelKind::Vga ? 480 : 240;
        display_.assign(static_cast<size_t>(displayWidth_) * displayHeight_, 0);
        if (kind_ == PanelKind::Vga) raw_.assign(480u * 640u, 0);
        picture_.assign(static_cast<size_t>(PictureColumns()) * static_cast<size_t>(PictureRows()), 0);
        pictureInShown_ = false;
    }

    // The picture as the engine draws it: the vga panel doubles every pixel.
    i32 Zoom() const { return kind_ == PanelKind::Vga ? 2 : 1; }
    i32 PictureColumns() const { return pictureWidth_ / Zoom(); }
    i32 PictureRows() const { return pictureHeight_ / Zoom(); }

    // The largest whole scale whose window the screen's usable area holds, or the scale asked
    // for when that is smaller: a window larger than the screen would put most of the game
    // off it.
    i32 StartingScale() const {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
            return scale_ > 0 ? scale_ : 1;
        const i32 fits = std::max(1, std::min(usable.w / pictureWidth_, usable.h / pictureHeight_));
        return scale_ > 0 ? std::min(scale_, fits) : fits;
    }

    void SetIcon() {
        constexpr i32 kIconSize = 64;
        std::vector<u32> pixels = DrawAppIcon(kIconSize);
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kIconSize, kIconSize, 32, kIconSize * 4,
                                                               SDL_PIXELFORMAT_ARGB8888);
        if (icon == nullptr) return;
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }

    // Full screen and back; the picture stays a whole multiple, centred.
    void ToggleFullscreen() {
        fullscreen_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }

    // The panel the viewer would hold, turned so that the engine's picture reads upright. The
    // vga panel holds every pixel as a 2 x 2 block (doubled by the engine, or by EndDraw): one
    // pixel of each block is the picture's.
    void TurnPanelUpright() {
        const bool vga = kind_ == PanelKind::Vga;
        const std::vector<u16>& panel = vga ? raw_ : display_;
        const i32 pw = vga ? 480 : static_cast<i32>(displayWidth_);
        const i32 ph = vga ? 640 : static_cast<i32>(displayHeight_);
        const i32 zoom = Zoom();
        const i32 columns = PictureColumns();
        pictureInShown_ = false;
        for (i32 row = 0; row < PictureRows(); ++row) {
            for (i32 column = 0; column < columns; ++column) {
                const i32 x = column * zoom;
                const i32 y = row * zoom;
                i32 px;
                i32 py;
                if (kind_ == PanelKind::Landscape) {
                    px = otherWay_ ? pw - 1 - x : x;
                    py = otherWay_ ? ph - 1 - y : y;
                } else if (otherWay_) {
                    px = pw - 1 - y;
                    py = x;
                } else {
                    px = y;
                    py = ph - 1 - x;
                }
                picture_[static_cast<size_t>(row * columns + column)] = panel[static_cast<size_t>(py * pw + px)];
            }
        }
    }

    // Where the picture goes in the window: the largest whole multiple that fits, centred.
    SDL_Rect Placement(bool drawable) const {
        int w = 0;
        int h = 0;
        if (drawable && surface_ != nullptr) {
            SDL_GetWindowSizeInPixels(window_, &w, &h);
        } else if (drawable && renderer_ != nullptr) {
            SDL_GetRendererOutputSize(renderer_, &w, &h);
        } else {
            SDL_GetWindowSize(window_, &w, &h);
        }
        const i32 s = std::max(1, std::min(w / pictureWidth_, h / pictureHeight_));
        SDL_Rect dst;
        dst.w = pictureWidth_ * s;
        dst.h = pictureHeight_ * s;
        dst.x = (w - dst.w) / 2;
        dst.y = (h - dst.h) / 2;
        return dst;
    }

    void OpenRenderer() {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
        if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_ != nullptr) {
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                         PictureColumns(), PictureRows());
        }
    }
    void CloseRenderer() {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        texture_ = nullptr;
        renderer_ = nullptr;
    }

    // Gives up the renderer for the window's own pixels, each colour as the renderer showed
    // it (renderers differ in how they widen 5 and 6 bits to 8). Keeps the renderer when the
    // window's pixels are not 32-bit.
    void OpenWindowPixels() {
        u32 shown[3][64] = {};
        if (!MeasureColours(shown)) return;
        CloseRenderer();
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        if (s == nullptr || s->format->BytesPerPixel != 4) {
            OpenRenderer();
            return;
        }
        // A 32-bit format is packed: a colour's pixel is its channels' parts together (checked
        // for every colour, the renderer kept otherwise).
        auto red = [&](u32 c) { return static_cast<u8>(shown[0][c >> 11] >> 16); };
        auto green = [&](u32 c) { return static_cast<u8>(shown[1][(c >> 5) & 63] >> 8); };
        auto blue = [&](u32 c) { return static_cast<u8>(shown[2][c & 31]); };
        for (u32 v = 0; v < 32; ++v) {
            colours_.red[v] = SDL_MapRGB(s->format, red(v << 11), 0, 0);
            colours_.blue[v] = SDL_MapRGB(s->format, 0, 0, blue(v));
        }
        for (u32 v = 0; v < 64; ++v) colours_.green[v] = SDL_MapRGB(s->format, 0, green(v << 5), 0);
        for (u32 c = 0; c < 65536; ++c) {
            if (colours_.Of(static_cast<u16>(c)) != SDL_MapRGB(s->format, red(c), green(c), blue(c))) {
                OpenRenderer();
                return;
            }
        }
        surface_ = s;
    }
    // Draws every value of each channel through the renderer and reads back what it shows.
    bool MeasureColours(u32 (&shown)[3][64]) {
        std::vector<u16> ramps(64 * 3, 0);
        for (u16 v = 0; v < 64; ++v) {
            ramps[v] = static_cast<u16>((v & 31) << 11);
            ramps[64 + v] = static_cast<u16>(v << 5);
            ramps[128 + v] = static_cast<u16>(v & 31);
        }
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STATIC, 64, 3);
        if (t == nullptr) return false;
        const SDL_Rect rect = {0, 0, 64, 3};
        const bool ok = SDL_UpdateTexture(t, nullptr, ramps.data(), 64 * 2) == 0 && SDL_RenderClear(renderer_) == 0 &&
                        SDL_RenderCopy(renderer_, t, nullptr, &rect) == 0 &&
                        SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_ARGB8888, shown, 64 * 4) == 0;
        SDL_DestroyTexture(t);
        return ok;
    }

    // Shows the latest picture when the pace allows; else a later call shows it.
    void ShowWhenDue(u32 now) {
        if (pacer_.Due(now)) Show(true);
    }

    void Show(bool present) {
        if (pictureInShown_) {
            picture_ = shown_;
            pictureInShown_ = false;
        }
        if (surface_ != nullptr) {
            ShowInWindowPixels(present, picture_.data());
            return;
        }
        if (renderer_ == nullptr) return;
        if (present) ++presents_;
        SDL_UpdateTexture(texture_, nullptr, picture_.data(), PictureColumns() * 2);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const SDL_Rect dst = Placement(true);
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
        if (present) SDL_RenderPresent(renderer_);
    }

    // Scales the picture (PictureColumns x PictureRows) into the window's pixels; false when
    // it could not.
    bool ShowInWindowPixels(bool present, const u16* picture) {
        // The surface is made anew when the window's size changes.
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        if (s == nullptr) return false;
        surface_ = s;
        const SDL_Rect dst = Placement(true);
        if (dst.x < 0 || dst.y < 0 || dst.x + dst.w > s->w || dst.y + dst.h > s->h) return false;
        // A new surface holds nothing of the picture yet.
        const bool whole = s != shownOn_ || s->w != shownWidth_ || s->h != shownHeight_;
        if (whole && (dst.w != s->w || dst.h != s->h)) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
        if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
        u8* at = static_cast<u8*>(s->pixels) + static_cast<std::ptrdiff_t>(dst.y) * s->pitch + dst.x * 4;
        const i32 scale = dst.w / PictureColumns();
        if (whole) {
            ScaleWhole(picture, PictureColumns(), PictureRows(), colours_, scale, at, s->pitch);
            shown_.assign(picture, picture + picture_.size());
            shownOn_ = s;
            shownWidth_ = s->w;
            shownHeight_ = s->h;
        } else {
            ScaleChanged(picture, shown_.data(), PictureColumns(), PictureRows(), colours_, scale, at, s->pitch);
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        if (present) {
            ++presents_;
            SDL_UpdateWindowSurface(window_);
        }
        return true;
    }

    // A window point as the panel pixel the stylus would touch (screen-metric pixels).
    u32 WindowToPanel(i32 wx, i32 wy) const {
        const SDL_Rect dst = Placement(false);
        const i32 s = dst.w / pictureWidth_;
        // A drag that leaves the picture stays on its edge.
        i32 x = std::clamp((wx - dst.x) / s, 0, pictureWidth_ - 1);
        i32 y = std::clamp((wy - dst.y) / s, 0, pictureHeight_ - 1);
        if (kind_ == PanelKind::Vga) {
            x /= 2;  // the stylus reports the small display's pixels
            y /= 2;
        }
        const i32 dw = static_cast<i32>(displayWidth_);
        const i32 dh = static_cast<i32>(displayHeight_);
        i32 px;
        i32 py;
        if (kind_ == PanelKind::Landscape) {
            px = otherWay_ ? dw - 1 - x : x;
            py = otherWay_ ? dh - 1 - y : y;
        } else if (otherWay_) {
            px = dw - 1 - y;
            py = x;
        } else {
            px = y;
            py = dh - 1 - x;
        }
        return PackPoint(px, py);
    }

    // The panel's key for an arrow, so that after the engine's own turning Up is up on screen.
    i16 ArrowKey(SDL_Keycode key) const {
        i16 up = kVkUp, down = kVkDown, left = kVkLeft, right = kVkRight;
        if (kind_ != PanelKind::Landscape) {
            if (otherWay_) {
                up = kVkRight;
                down = kVkLeft;
                left = kVkUp;
                right = kVkDown;
            } else {
                up = kVkLeft;
                down = kVkRight;
                left = kVkDown;
                right = kVkUp;
            }
        }
        switch (key) {
            case SDLK_UP: return up;
            case SDLK_DOWN: return down;
            case SDLK_LEFT: return left;
            case SDLK_RIGHT: return right;
            default: return 0;
        }
    }

    i16 VirtualKey(SDL_Keycode key) const {
        switch (key) {
            case SDLK_RETURN:
            case SDLK_KP_ENTER: return kVkReturn;
            case SDLK_F1:
            case SDLK_F2:
            case SDLK_F3:
            case SDLK_F4:
            case SDLK_F5:
            case SDLK_F6: return static_cast<i16>(kVkApp1 + (key - SDLK_F1));
            default: return ArrowKey(key);
        }
    }

    PanelKind kind_ = PanelKind::Portrait;
    u32 displayWidth_ = 240;
    u32 displayHeight_ = 320;
    i32 pictureWidth_ = 320;
    i32 pictureHeight_ = 240;
    i32 scale_ = 0;  // 0: fit the screen
    bool fullscreen_ = false;
    bool otherWay_ = false;
    bool videoStarted_ = false;
    bool displayOpen_ = false;
    bool suspended_ = false;
    bool inputOpen_ = false;
    bool closeAsked_ = false;  // the window's close box was pressed
    std::vector<u16> display_;
    std::vector<u16> raw_;
    std::vector<u16> picture_;     // the latest picture, upright, one pixel for each the engine drew
    bool pictureInShown_ = false;  // the latest picture is shown_ instead (picture_ is older)
    bool twoStep_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the window's own pixels, when it is drawn without the renderer
    WindowColours colours_;           // the window pixel of every picture colour
    std::vector<u16> shown_;          // the picture the surface below holds
    SDL_Surface* shownOn_ = nullptr;
    i32 shownWidth_ = 0;
    i32 shownHeight_ = 0;
    PresentPacer pacer_;
    u32 presents_ = 0;
};

void SdlBackend::Pump() {
    if (window_ == nullptr) return;
    // Stylus motion is coalesced: only the latest move before the next other event counts.
    bool moved = false;
    Message move;
    auto flushMove = [&moved, &move]() {
        if (moved) PostMessage(move);
        moved = false;
    };
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                flushMove();
                // SDL makes SIGINT and SIGTERM a quit too: the game ends as from its close box,
                // and says who asked.
                if (!closeAsked_) {
                    std::fputs(
                        "tarnwick: asked to end by the system (an interrupt or terminate signal); the game "
                        "closes as from its close box\n",
                        stderr);
                }
                closeAsked_ = true;
                PostMessage(MakeMessage(MessageKind::Close));
                break;
            case SDL_WINDOWEVENT:
                if (e.window.windowID != SDL_GetWindowID(window_)) break;
                shownOn_ = nullptr;  // SDL may have made the surface anew, blank
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        flushMove();
                        closeAsked_ = true;  // the quit SDL sends after it is the player's
                        PostMessage(MakeMessage(MessageKind::Close));
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        flushMove();
                        PostMessage(MakeMessage(MessageKind::KillFocus));
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        flushMove();
                        PostMessage(MakeMessage(MessageKind::SetFocus));
                        // What was drawn while the window could not present is shown now; a
                        // desktop need not expose a window that comes back into focus.
                        PostMessage(MakeMessage(MessageKind::Paint));
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // The window shows its last picture at once; the engine repaints too.
                        Show(true);
                        flushMove();
                        PostMessage(MakeMessage(MessageKind::Paint));
                        break;
                    default: break;
                }
                break;
            case SDL_MOUSEMOTION:
                moved = true;
                move = MakeMessage(MessageKind::MouseMove,
                                   ((e.motion.state & SDL_BUTTON_LMASK) != 0 ? kLButtonHeld : 0) |
                                       ((e.motion.state & SDL_BUTTON_RMASK) != 0 ? kRButtonHeld : 0),
                                   WindowToPanel(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                const u32 where = WindowToPanel(e.button.x, e.button.y);
                flushMove();
                if (e.button.button == SDL_BUTTON_LEFT) {
                    PostMessage(MakeMessage(down ? MessageKind::LButtonDown : MessageKind::LButtonUp,
                                            down ? kLButtonHeld : 0, where));
                } else if (e.button.button == SDL_BUTTON_RIGHT) {
                    PostMessage(MakeMessage(down ? MessageKind::RButtonDown : MessageKind::RButtonUp, 0, where));
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                const SDL_Keycode sym = e.key.keysym.sym;
                if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
                    if (e.type == SDL_KEYDOWN && e.key.repeat == 0) ToggleFullscreen();
                    break;
                }
                const i16 vk = VirtualKey(sym);
                if (vk == 0) break;
                flushMove();
                if (e.type == SDL_KEYDOWN) {
                    PostMessage(MakeMessage(MessageKind::KeyDown, static_cast<u16>(vk),
                                            1 | (e.key.repeat != 0 ? kKeyRepeatBit : 0)));
                } else {
                    PostMessage(MakeMessage(MessageKind::KeyUp, static_cast<u16>(vk), 0xC0000001u));
                }
                break;
            }
            default: break;
        }
    }
    flushMove();
}

SdlBackend* g_instance = nullptr;

Backend* Factory() { return &Instance(); }

}  // namespace

void Register() { RegisterWindowedBackend(&Factory); }

Backend& Instance() {
    if (g_instance == nullptr) {
        static SdlBackend backend;
        g_instance = &backend;
    }
    return *g_instance;
}

void SetWindowOptions(PanelChoice panel, i32 scale, bool fullscreen) {
    WindowOptions options;
    options.panel = panel;
    options.scale = scale;
    options.fullscreen = fullscreen;
    static_cast<SdlBackend&>(Instance()).SetOptions(options);
}
bool Reconfigure() { return static_cast<SdlBackend&>(Instance()).Reconfigure(); }
u32 WindowId() { return static_cast<SdlBackend&>(Instance()).WindowId(); }
i32 PictureWidth() { return static_cast<SdlBackend&>(Instance()).PictureWidth(); }
i32 PictureHeight() { return static_cast<SdlBackend&>(Instance()).PictureHeight(); }
bool PictureToWindow(i32 x, i32 y, i32* windowX, i32* windowY) {
    return static_cast<SdlBackend&>(Instance()).PictureToWindow(x, y, windowX, windowY);
}
u32 PresentCount() { return static_cast<SdlBackend&>(Instance()).PresentCount(); }
void UseTwoStepPresent(bool twoStep) { static_cast<SdlBackend&>(Instance()).UseTwoStepPresent(twoStep); }
bool ReadWindow(std::vector<u32>* pixels, i32* width, i32* height) {
    return static_cast<SdlBackend&>(Instance()).ReadWindow(pixels, width, height);
}

}  // namespace sdl
}  // namespace sys
