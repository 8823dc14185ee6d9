// The title screen's animated background: a random relief (a plasma fractal) lit by three
// coloured lights, one per colour channel, that wander over it. The relief and every table
// are made once; a frame is pure integer look-ups, with floating point only for the dozen
// numbers that place the lights. The relief draws on the C library's generator (rand), the
// one user of it in the program: the game proper has its own generator.
#pragma once

#include <vector>

#include "engine/util/grid.h"
#include "engine/util/rect.h"
#include "engine/util/types.h"

class Image16;

class PlasmaBackground {
public:
    static constexpr i32 kWidth = 320;
    static constexpr i32 kHeight = 240;
    static constexpr i32 kHeightMapWidth = kWidth + 2;
    static constexpr i32 kHeightMapHeight = kHeight + 2;
    static constexpr i32 kPlasmaWidth = 512;
    static constexpr i32 kPlasmaHeight = 256;
    static constexpr i32 kCoordinateLow = -896;
    static constexpr i32 kCoordinateCount = 2048;

    // Empty: no relief, nothing to draw until Init.
    PlasmaBackground() = default;
    PlasmaBackground(const PlasmaBackground&) = delete;
    PlasmaBackground& operator=(const PlasmaBackground&) = delete;

    // Builds the relief and every table and draws the two centre offsets. False when the
    // relief's memory cannot be had (Render then draws nothing).
    bool Init();
    // Per row of the picture, the columns [from, to) that something opaque drawn over the
    // background in the same frame hides (none: from and to the same).
    struct Cover {
        i16 from[kHeight] = {}, to[kHeight] = {};
        Cover() = default;
        explicit Cover(const Rect& r) { Add(r); }
        // The rectangle's columns, in the picture, on each of its rows; where a row already holds
        // some, the wider of the two.
        void Add(const Rect& r);
        void AddRow(i32 y, i32 columnFrom, i32 columnTo);
    };

    // Places the lights for the current time, writes every pixel of the 320 x 240 area of the
    // back buffer, then advances the time by one step. The pixels inside covered are left as
    // they are: an opaque window is drawn over them in the same frame.
    void Render(Image16& target, const Rect& covered = Rect()) { Render(target, Cover(covered)); }
    void Render(Image16& target, const Cover& covered);
    // The straightforward form of Render, pixel by pixel (tests compare the two).
    static bool useReferenceForm;
    // Frames the fast form drew, and the pixels of its last frame that no light could reach
    // (drawn without looking one up; none of the covered ones).
    u32 FastFrames() const { return fastFrames_; }
    u32 UnlitPixels() const { return unlitPixels_; }

    // The plasma subdivision into a byte grid of width kPlasmaWidth: position and size in
    // pixels x 256, corner values top-left, top-right, bottom-right, bottom-left. Draws one
    // rand() per square that is split, before its quadrants, depth first.
    static void Subdivide(Grid<u8>& grid, i32 x, i32 y, i32 w, i32 h, i32 c1, i32 c2, i32 c3, i32 c4);
    // The largest r with r x r <= n (0 for n <= 0).
    static i32 ISqrt(i32 n);

    // Read access for the tests and for anyone curious about the look.
    const Grid<u8>& HeightMap() const { return heights_; }
    u8 SlopeX(i32 x, i32 y) const { return slopes_[(y * kWidth + x) * 2]; }
    u8 SlopeY(i32 x, i32 y) const { return slopes_[(y * kWidth + x) * 2 + 1]; }
    u8 Light(i32 row, i32 column) const { return light_[row * 256 + column]; }
    u8 Shade(i32 height, i32 level) const { return shade_[height * 256 + level]; }
    u8 Coordinate(i32 n) const {
        const u32 i = static_cast<u32>(n - kCoordinateLow);
        return i < static_cast<u32>(kCoordinateCount) ? coordinates_[i] : 0;
    }
    i32 CentreOffsetX() const { return centreOffsetX_; }
    i32 CentreOffsetY() const { return centreOffsetY_; }
    float Time() const { return time_; }
    // Sets the time of the next Render (the tests look at frames far apart).
    void SetTime(float time) { time_ = time; }
    // The light positions of the last Render.
    i32 LightCentreX() const { return lightX_; }
    i32 LightCentreY() const { return lightY_; }
    i32 LightOffsetX(i32 channel) const { return offsetX_[channel]; }
    i32 LightOffsetY(i32 channel) const { return offsetY_[channel]; }

private:
    void PlaceLights();
    // The fast form's tables, from the others; false (and the straightforward form kept) when
    // their memory cannot be had or the light is not the same mirrored.
    bool PrepareFastForm();
    // Every pixel through the tables below, when the lights' offsets keep every coordinate
    // inside the folded ones; false (nothing drawn) otherwise.
    bool RenderFast(Image16& target, const Cover& covered);
    void RenderStraightforward(Image16& target, const Cover& covered);

    Grid<u8> heights_;
    u8 slopes_[kWidth * kHeight * 2] = {};
    u8 light_[256 * 256] = {};
    u8 coordinates_[kCoordinateCount] = {};
    u8 shade_[256 * 256] = {};
    i32 centreOffsetX_ = 0;
    i32 centreOffsetY_ = 0;
    i32 lightX_ = 0;
    i32 lightY_ = 0;
    i32 radiusX_ = 0;
    i32 radiusY_ = 0;
    i32 offsetX_[3] = {};  // red, green, blue
    i32 offsetY_[3] = {};
    float time_ = 0.0f;
    float timeStep_ = 0.03f;

    // The light is the same mirrored about its middle row and column, so the fast form reads
    // one quarter of it, 129 x 129, through a coordinate's row (times the quarter's width) and
    // column of the quarter from these tables, dark off the light as in Coordinate. A light
    // widened by dark margins read a pixel's place from a table of its own: a frame in a window
    // finds the caches cold, and those 1 MB drew slower than the quarter's 17 KB and the slopes.
    std::vector<u8> quarter_;
    u16 foldedRow_[kCoordinateCount] = {};
    u8 foldedColumn_[kCoordinateCount] = {};
    // The pixel of a height that no light reaches. A lit pixel reads the shade table itself:
    // the shades laid out in their RGB565 places, one table a channel, took six times the
    // room and drew slower in a window, where each frame finds the caches cold.
    u16 unlit_[256] = {};
    // About half the picture lies beyond every light, so a row is drawn lit only between the
    // first and the last pixel some light may reach. For that: each row's least and greatest
    // slopes, and the lit columns of the light's rows from each one outward (away from its
    // middle row), so that the row of a range nearest the middle covers the whole range.
    u8 slopeLowX_[kHeight] = {}, slopeHighX_[kHeight] = {}, slopeLowY_[kHeight] = {}, slopeHighY_[kHeight] = {};
    i16 litLow_[256] = {}, litHigh_[256] = {};
    u32 fastFrames_ = 0;
    u32 unlitPixels_ = 0;
};
