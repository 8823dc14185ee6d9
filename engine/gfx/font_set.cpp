/*
 * Measures, draws, wraps and shortens text that mixes characters with markup for style changes and
 * icons. Everything rests on the same walk: ParseMarkup either consumes an escape, updating the
 * style and perhaps naming an icon, or leaves a plain character to be looked up in the current
 * font. The style is therefore running state, and code that only measures works on a copy. Wrap
 * and the fitting methods build on MeasureLine and DrawLine.
 */
#include "engine/gfx/font_set.h"

#include <initializer_list>

#include "engine/gfx/image16.h"
#include "engine/gfx/markup.h"
#include "engine/gfx/sprite_store.h"
#include "engine/util/string.h"

namespace {

const String kEllipsis(u"...");

}  // namespace

FontSet::~FontSet() {
    for (u32 i = kFontCount; i-- > 0;) fonts_[i].Free();
}

bool FontSet::Load(const String& folder) {
    static const char16_t* const kNames[kFontCount] = {u"sml.fnt", u"std.fnt", u"big.fnt"};
    failedFile_ = nullptr;
    for (u32 i = 0; i < kFontCount; ++i) {
        // Stops at the first font that fails and keeps its name in failedFile_; fonts loaded
        // before it stay loaded.
        if (!fonts_[i].Load(String::ConcatText(folder, kNames[i]))) {
            failedFile_ = kNames[i];
            return false;
        }
    }
    return true;
}

// --- one line ------------------------------------------------------------------------------------

Size FontSet::MeasureLine(TextStyle& style, const String& text) const {
    return MeasureLine(style, text.Chars(), text.Length());
}

// Leaves style as the last escape set it. The height comes from the font in force at the start,
// even when markup changes the font later.
Size FontSet::MeasureLine(TextStyle& style, const char16_t* text, u32 length) const {
    const i32 height = static_cast<i32>(GetFont(style.font).LineHeight());
    // A glyph's cell is two columns wider than its advance, so the last one sticks out by 2: three
    // glyphs of width 8 measure 26.
    i32 width = 2;
    const char16_t* p = text;
    const char16_t* end = text + length;
    while (p < end) {
        i32 icon;
        if (ParseMarkup(p, end, icon, style)) {
            if (icon >= 0) width += TheSpriteStore.GetSize(static_cast<SpriteId>(icon)).width;
            continue;
        }
        width += static_cast<i32>(GetFont(style.font).CharWidth(*p));
        ++p;
    }
    return Size(width, height);
}

void FontSet::DrawLine(TextStyle& style, Image16& target, Point at, const String& text, const Rect& rect, u32 flags) {
    DrawLine(style, target, at, text.Chars(), text.Length(), rect, flags);
}

// Draws from left to right and leaves style as the last escape set it. When a rect is given, at is
// replaced by the position aligned in it.
void FontSet::DrawLine(TextStyle& style, Image16& target, Point at, const char16_t* text, u32 length, const Rect& rect,
                       u32 flags) {
    if (length == 0) return;
    if (rect != kNoneRect) {
        // Measured on a copy, because the escapes would otherwise already have changed the style
        // before the first glyph is drawn.
        TextStyle copy = style;
        at = Rect::Align(MeasureLine(copy, text, length), rect, flags).Origin();
    }
    if (observer_ != nullptr) observer_->OnLine(text, length);
    // Fixed from the starting font so that glyphs of other fonts stand on the same line: with at.y
    // 100 and ascent 12 it is 112, and a glyph from a font with ascent 9 starts at 103.
    const i32 baseline = at.y + static_cast<i32>(GetFont(style.font).Ascent());
    i32 pen = at.x;
    const char16_t* p = text;
    const char16_t* end = text + length;
    while (p < end) {
        i32 icon;
        if (ParseMarkup(p, end, icon, style)) {
            if (icon < 0) continue;
            const SpriteId id = static_cast<SpriteId>(icon);
            // An icon missing from the store is skipped and does not move the pen.
            if (!TheSpriteStore.Exists(id)) continue;
            if (style.alpha == 255)
                TheSpriteStore.Draw(id, target, pen + 1, at.y + 2);
            else
                TheSpriteStore.DrawBlended(id, target, pen + 1, at.y + 2, style.alpha >> 2);
            // Reported before the pen moves, so the rectangle is where the icon was drawn.
            if (observer_ != nullptr) observer_->OnIcon(Rect(Point(pen + 1, at.y + 2), TheSpriteStore.GetSize(id)));
            pen += TheSpriteStore.GetSize(id).width;
            continue;
        }
        Font& font = GetFont(style.font);
        const i32 g = font.GlyphIndex(*p++);
        if (g < 0) continue;
        const Glyph& glyph = font.GetGlyph(static_cast<u32>(g));
        u16* palette = font.Palette();
        // The palette belongs to the font and markup can change the colours within a line, so it
        // is set again for each glyph.
        palette[1] = style.colour;
        palette[2] = style.border;
        palette[3] = style.border;
        if (g != 0) {  // the space only advances
            const Rect cell(glyph.x, 0, glyph.width + 2, static_cast<i32>(font.LineHeight()) + 2);
            const Point to(pen, baseline - static_cast<i32>(font.Ascent()));
            target.BlitPalette8(font.Strip(), cell, to, palette, style.alpha);
            if (observer_ != nullptr) observer_->OnGlyph(target, font.Strip(), cell, to, palette);
        }
        pen += glyph.width;
    }
}

void FontSet::DrawLineDefault(Image16& target, Point at, const String& text, const Rect& rect, u32 flags) {
    // A copy, so that markup in the text cannot alter the default style.
    TextStyle style = defaultStyle_;
    DrawLine(style, target, at, text, rect, flags);
}

// --- wrapped text --------------------------------------------------------------------------------

i32 FontSet::Wrap(const TextStyle& style, Image16* target, const char16_t* text, u32 length, const Rect& rect) {
    // Walks the text once, emitting a line whenever the next character would pass the right edge,
    // and returns the height of all lines. A break goes to the last space if the line has one,
    // else right before the character. With limit 40 and 10-wide characters, "ab cd" reaches 32
    // after the space and 42 with c, so "ab" is emitted and the next line starts at c.
    if (length == 0) return 0;
    Rect box(rect.x, rect.y, rect.width, kWrappedLineHeight);
    // Escapes met so far apply to the next line's first characters, including those between a
    // line's last space and the character that broke it.
    TextStyle running = style;
    const char16_t* end = text + length;
    u32 start = 0;
    i32 lastSpace = -1;
    bool hasContent = false;  // a character or icon since start: a line keeps at least one
    i32 height = 0;
    // Each candidate line start..p is measured from a copy of the running style. That width
    // is kept and grown by one glyph at a time; only a font change, which changes how the
    // line's earlier characters measure, needs the line measured again from its start.
    i32 lineWidth = 2;
    i32 lineFont = running.font;
    // Empty ranges draw nothing, but the caller's newLine still adds their height, so blank lines
    // keep their space.
    auto emit = [&](u32 from, u32 to) {
        if (target == nullptr || to <= from) return;
        TextStyle copy = running;
        DrawLine(copy, *target, box.Origin(), text + from, to - from, box, 0);
    };
    auto newLine = [&](u32 next) {
        box.y += kWrappedLineHeight;
        height += kWrappedLineHeight;
        lastSpace = -1;
        hasContent = false;
        start = next;
        lineWidth = 2;
        lineFont = running.font;
    };
    u32 p = 0;
    while (p < length) {
        const char16_t* cursor = text + p;
        i32 icon;
        if (ParseMarkup(cursor, end, icon, running)) {
            // An icon widens the line without a test of its own; the next character decides
            // whether the line breaks.
            if (icon >= 0) {
                hasContent = true;
                lineWidth += TheSpriteStore.GetSize(static_cast<SpriteId>(icon)).width;
            }
            p = static_cast<u32>(cursor - text);
            continue;
        }
        const char16_t c = text[p];
        if (c == 10) {
            emit(start, p);
            newLine(p + 1);
            p = start;
            continue;
        }
        // Noted before the width test, so a space that itself overflows becomes the break and is
        // dropped.
        if (c == 32) lastSpace = static_cast<i32>(p);
        if (running.font != lineFont) {
            TextStyle copy = running;
            lineWidth = MeasureLine(copy, text + start, p - start).width;
            lineFont = running.font;
        }
        const i32 width = lineWidth + static_cast<i32>(GetFont(running.font).CharWidth(c));
        // The second condition guarantees progress: a fresh line accepts its first character even
        // if that alone is wider than the rect.
        if (width > rect.width && (lastSpace >= 0 || hasContent)) {
            if (lastSpace >= 0) {
                emit(start, static_cast<u32>(lastSpace));
                newLine(static_cast<u32>(lastSpace) + 1);
            } else {
                emit(start, p);
                newLine(p);
            }
            // Goes back to the new line's start, so the characters after the last space are
            // measured again as part of that line.
            p = start;
            continue;
        }
        lineWidth = width;
        hasContent = true;
        ++p;
    }
    // Nothing remains after a final line feed, which therefore adds no extra line.
    if (start < length) {
        emit(start, length);
        height += kWrappedLineHeight;
    }
    return height;
}

i32 FontSet::DrawWrapped(const TextStyle& style, Image16& target, const String& text, const Rect& rect) {
    return Wrap(style, &target, text.Chars(), text.Length(), rect);
}

// The width returned is the limit itself, not that of the longest line.
Size FontSet::MeasureWrapped(const String& text, i32 limit, const TextStyle& style) const {
    if (text.IsEmpty()) return Size(0, 0);
    // Without a target the walk draws nothing and so leaves the palettes alone.
    const i32 height =
        const_cast<FontSet*>(this)->Wrap(style, nullptr, text.Chars(), text.Length(), Rect(0, 0, limit, 0));
    return Size(limit, height);
}

// --- ellipsis ------------------------------------------------------------------------------------

String FontSet::Ellipsize(const String& text, const TextStyle& style, i32 limit) const {
    TextStyle copy = style;
    if (text.IsEmpty() || MeasureLine(copy, text).width <= limit) return text;
    // A cut may follow any character or icon, never fall inside an escape; each prefix and its
    // "..." are measured with the markup in force at the cut.
    TextStyle running = style;
    i32 width = 2;
    u32 best = 0;
    const char16_t* begin = text.Chars();
    const char16_t* p = begin;
    const char16_t* end = begin + text.Length();
    while (p < end) {
        i32 icon;
        if (ParseMarkup(p, end, icon, running)) {
            if (icon < 0) continue;
            width += TheSpriteStore.GetSize(static_cast<SpriteId>(icon)).width;
        } else {
            width += static_cast<i32>(GetFont(running.font).CharWidth(*p));
            ++p;
        }
        // The search goes on after a prefix that is too wide, because a later escape may switch to
        // a font with narrower dots.
        TextStyle dotsStyle = running;
        if (width + MeasureLine(dotsStyle, kEllipsis).width <= limit) {
            best = static_cast<u32>(p - begin);
        }
    }
    // Not even one character fits beside the dots, so nothing is shown.
    if (best == 0) return String();
    return String::Concat(text.Left(best), kEllipsis);
}

// Gives 999 in full, 1999 as "1k", 999999 as "999k" and 1000000 as "1M"; -1500 becomes "-1k".
String FontSet::FormatNumber(i64 value, NumberForm form) {
    const i64 size = value < 0 ? -value : value;
    if (form == kWholeNumber || size < 1000) return String::Format(u"%lld", static_cast<long long>(value));
    // Division truncates towards zero: the magnitude goes down, whatever the sign.
    if (size < 1000000) return String::Format(u"%lldk", static_cast<long long>(value / 1000));
    return String::Format(u"%lldM", static_cast<long long>(value / 1000000));
}

// Tries the whole number in the given font and each smaller one before it turns to the short form,
// so digits are given up only after size. On return style holds the font to draw with; if nothing
// fits, that is font 0 with the short text.
String FontSet::FitNumbers(TextStyle& style, i32 limit, const std::function<String(NumberForm)>& compose) const {
    const TextStyle given = style;
    const i32 largest = given.font < 0 ? 0 : given.font > 2 ? 2 : given.font;
    String text;
    for (const NumberForm form : {kWholeNumber, kShortNumber}) {
        text = compose(form);
        for (i32 font = largest; font >= 0; --font) {
            style = given;
            style.font = font;
            // Markup in the composed text would change the style, and the caller needs it as it
            // was before the first character.
            TextStyle measured = style;
            if (MeasureLine(measured, text).width <= limit) return text;
        }
    }
    return text;
}

String FontSet::FitNumber(i64 value, TextStyle& style, i32 limit) const {
    return FitNumbers(style, limit, [value](NumberForm form) { return FormatNumber(value, form); });
}
