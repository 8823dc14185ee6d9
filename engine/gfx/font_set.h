// The text renderer: three fonts (0 small, 1 standard, 2 big), a default style, and measuring
// and drawing of marked-up UTF-16 text: one line, word-wrapped, or cut to a width with "...".
//
// Text is drawn straight from the string: markup is parsed while drawing, with no run list or
// glyph cache. The calls that take a style by reference apply the text's markup to it, so
// callers that must keep their style pass a copy.
#pragma once

#include <functional>

#include "engine/gfx/font.h"
#include "engine/gfx/text_style.h"
#include "engine/util/point.h"
#include "engine/util/rect.h"
#include "engine/util/size.h"
#include "engine/util/types.h"

class Image16;
class Image8;
class String;

// Told of every line and glyph the renderer draws, so that checks can see where each text's
// pixels fall; none is set in play.
class GlyphObserver {
public:
    virtual ~GlyphObserver() = default;
    // A line begins (each line of a wrapped text is a line of its own).
    virtual void OnLine(const char16_t* text, u32 length) = 0;
    // A glyph cell: the strip's rectangle put at the point through the palette (0 is clear).
    virtual void OnGlyph(const Image16& target, const Image8& strip, const Rect& source, Point at,
                         const u16* palette) = 0;
    // An icon of the line drawn over the rectangle.
    virtual void OnIcon(const Rect& at) { (void)at; }
};

class FontSet {
public:
    static constexpr u32 kFontCount = 3;
    // Every wrapped line is this high, whatever its fonts.
    static constexpr i32 kWrappedLineHeight = 11;

    FontSet() = default;
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // "sml.fnt", "std.fnt" and "big.fnt" from the folder (ending in a separator), in this order;
    // stops at the first that fails, whose name FailedFile then gives.
    bool Load(const String& folder);
    const char16_t* FailedFile() const { return failedFile_; }

    // A style's font; a number outside 0..2 is taken as the nearest font.
    Font& GetFont(i32 font) { return fonts_[font < 0 ? 0 : (font > 2 ? 2 : font)]; }
    const Font& GetFont(i32 font) const { return fonts_[font < 0 ? 0 : (font > 2 ? 2 : font)]; }
    TextStyle& DefaultStyle() { return defaultStyle_; }

    // Width starts at 2; the height is the line height of the font the line starts in.
    Size MeasureLine(TextStyle& style, const String& text) const;
    Size MeasureLine(TextStyle& style, const char16_t* text, u32 length) const;

    // At the point (top-left of the line) or, when rect is not the none rect, aligned in it by
    // AlignFlags. Line feeds and characters without a glyph draw nothing.
    void DrawLine(TextStyle& style, Image16& target, Point at, const String& text, const Rect& rect = kNoneRect,
                  u32 flags = 0);
    void DrawLine(TextStyle& style, Image16& target, Point at, const char16_t* text, u32 length, const Rect& rect,
                  u32 flags);
    void DrawLineDefault(Image16& target, Point at, const String& text, const Rect& rect = kNoneRect, u32 flags = 0);

    // Word-wrapped into the rect's width, 11 pixels a line, each line centred; the height used.
    i32 DrawWrapped(const TextStyle& style, Image16& target, const String& text, const Rect& rect);
    // (limit, the height DrawWrapped would use); (0, 0) for an empty text.
    Size MeasureWrapped(const String& text, i32 limit, const TextStyle& style) const;

    // The text when it fits the limit, else its longest prefix that fits with "..." appended
    // (never cut inside an escape); empty when not even one character fits.
    String Ellipsize(const String& text, const TextStyle& style, i32 limit) const;
    // How a number is written: whole ("99999"), or short, in thousands below a million
    // ("99k") and in millions from a million ("1000M"). Short forms drop the rest rather than
    // round it up, so a count never reads larger than it is.
    enum NumberForm { kWholeNumber, kShortNumber };
    static String FormatNumber(i64 value, NumberForm form);
    // A text made of numbers, fitted to the limit: whole in the style's font and then in each
    // smaller font, then short the same way; the first that fits (else the last, short in the
    // small font) is given, and the style takes its font.
    String FitNumbers(TextStyle& style, i32 limit, const std::function<String(NumberForm)>& compose) const;
    String FitNumber(i64 value, TextStyle& style, i32 limit) const;

    void SetObserver(GlyphObserver* observer) { observer_ = observer; }

private:
    i32 Wrap(const TextStyle& style, Image16* target, const char16_t* text, u32 length, const Rect& rect);

    TextStyle defaultStyle_{1, 0xFFFF, 0, 255};
    Font fonts_[kFontCount];
    const char16_t* failedFile_ = nullptr;
    GlyphObserver* observer_ = nullptr;
};

// The game's one text renderer.
extern FontSet& TheFontSet;
