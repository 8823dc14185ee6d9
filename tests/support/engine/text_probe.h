#pragma once
// Where the texts drawn while a probe is installed put their pixels: every line with the
// pixels of its letters (ink) and of their outline, in back-buffer coordinates (pixels off the
// buffer included). Checks compare them with the frames the layout gives each text.
//
//   TextProbe probe;          // installed on the game's font set until it goes
//   view.DrawTree(present);
//   EXPECT_EQ(probe.Outside([&](size_t, const TextProbe::Line&) { return frame; }), "");
//   EXPECT_EQ(probe.Overlaps(), "");
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/gfx/font_set.h"

class TextProbe : public GlyphObserver {
public:
    using Pixels = std::vector<std::pair<i32, i32>>;  // (x, y), in drawing order, repeats kept
    struct Line {
        std::u16string text;
        Pixels ink;
        Pixels outline;  // drawn, and ink where a letter's ink was drawn over it too
        std::vector<Rect> icons;
        Rect Bounds() const;  // of every pixel drawn, icons included
    };

    TextProbe();
    ~TextProbe() override;
    TextProbe(const TextProbe&) = delete;
    TextProbe& operator=(const TextProbe&) = delete;

    void Clear() { lines_.clear(); }
    const std::vector<Line>& Lines() const { return lines_; }

    // The lines that draw a pixel outside the frame given for them (an empty frame: not
    // checked), one a line; "" when none.
    std::string Outside(const std::function<Rect(size_t index, const Line&)>& frameOf) const;
    // Pairs of lines where the ink of one lies under a pixel of the other ("" when none).
    std::string Overlaps() const;

    void OnLine(const char16_t* text, u32 length) override;
    void OnGlyph(const Image16& target, const Image8& strip, const Rect& source, Point at, const u16* palette) override;
    void OnIcon(const Rect& at) override;

    static std::string Utf8(const std::u16string& text);

private:
    std::vector<Line> lines_;
};
