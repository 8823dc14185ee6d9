/*
 * Records what the font set reports while text is drawn and turns it into failure messages. OnLine
 * opens an entry in lines_, and the OnGlyph and OnIcon calls that follow add to the last entry, so
 * the order of the callbacks decides which text owns a pixel. Outside and Overlaps only read those
 * entries: both reduce each line to its box through Line::Bounds first, and both return an empty
 * string when there is nothing to report.
 */
#include "support/engine/text_probe.h"

#include <algorithm>

#include "engine/gfx/image16.h"
#include "engine/gfx/image8.h"

TextProbe::TextProbe() { TheFontSet.SetObserver(this); }

// Sets no observer rather than putting an earlier one back, so probes are not meant to be nested.
TextProbe::~TextProbe() { TheFontSet.SetObserver(nullptr); }

Rect TextProbe::Line::Bounds() const {
    // The box starts inside out, so the first pixel sets all four edges. With no pixel and no icon
    // x1 stays below x0, and the result is the empty Rect. Pixels at (3, 5) and (7, 5) give x 3, y
    // 5, width 5, height 1.
    i32 x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    for (const auto* pixels : {&ink, &outline}) {
        for (const auto& p : *pixels) {
            x0 = std::min(x0, p.first);
            y0 = std::min(y0, p.second);
            x1 = std::max(x1, p.first);
            y1 = std::max(y1, p.second);
        }
    }
    for (const Rect& icon : icons) {
        x0 = std::min(x0, icon.x);
        y0 = std::min(y0, icon.y);
        // The edges here are the last covered pixels, hence the -1: an icon at x 10 with width 4
        // reaches x 13.
        x1 = std::max(x1, icon.x + icon.width - 1);
        y1 = std::max(y1, icon.y + icon.height - 1);
    }
    return x1 < x0 ? Rect() : Rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

void TextProbe::OnLine(const char16_t* text, u32 length) {
    lines_.push_back(Line());
    lines_.back().text.assign(text, length);
}

void TextProbe::OnGlyph(const Image16&, const Image8& strip, const Rect& source, Point at, const u16* palette) {
    // A glyph reported before any OnLine, for example right after Clear, still gets an entry, one
    // with empty text.
    if (lines_.empty()) lines_.push_back(Line());
    Line& line = lines_.back();
    for (i32 y = 0; y < source.height; ++y) {
        // Rows and columns of the source that lie outside the strip are skipped before they are
        // read. The place of the other pixels does not shift, as x and y count from the corner of
        // the source.
        if (source.y + y < 0 || source.y + y >= static_cast<i32>(strip.Height())) continue;
        const u8* row = strip.Row(source.y + y);
        for (i32 x = 0; x < source.width; ++x) {
            if (source.x + x < 0 || source.x + x >= static_cast<i32>(strip.Width())) continue;
            const u8 role = row[source.x + x];
            // The strip's value is also the index into the palette, so the palette needs an entry
            // for each value the glyph uses. Value 0 and entries holding the transparent key leave
            // no pixel on the buffer and must not widen the box.
            if (role == 0 || palette[role] == kTransparentKey) continue;
            // Appended, not looked up: what is ink and what outline only the checks need.
            (role == 1 ? line.ink : line.outline).emplace_back(at.x + x, at.y + y);
        }
    }
}

void TextProbe::OnIcon(const Rect& at) {
    if (lines_.empty()) lines_.push_back(Line());
    // An icon without area is dropped, since its last pixel would come out before its first and
    // distort the box.
    if (at.width > 0 && at.height > 0) lines_.back().icons.push_back(at);
}

std::string TextProbe::Utf8(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        // Each UTF-16 unit is encoded by itself into one to three bytes. For example 0xE9 takes
        // the second branch and becomes 0xC3 0xA9, and 0x20AC takes the third and becomes 0xE2
        // 0x82 0xAC.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string TextProbe::Outside(const std::function<Rect(size_t index, const Line&)>& frameOf) const {
    std::string out;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        const Rect frame = frameOf(i, line);
        const Rect b = line.Bounds();
        // A line that drew nothing has a box of width 0 and cannot be outside anything.
        if (frame.width <= 0 || frame.height <= 0 || b.width == 0) continue;
        // Both right edges are one past the last pixel, so a box may fill its frame exactly: in a
        // frame at x 10 with width 20, pixel 29 passes and pixel 30 is reported.
        if (b.x >= frame.x && b.y >= frame.y && b.x + b.width <= frame.x + frame.width &&
            b.y + b.height <= frame.y + frame.height)
            continue;
        out += "\"" + Utf8(line.text) + "\" spans x " + std::to_string(b.x) + ".." + std::to_string(b.x + b.width - 1) +
               ", y " + std::to_string(b.y) + ".." + std::to_string(b.y + b.height - 1) + " out of x " +
               std::to_string(frame.x) + ".." + std::to_string(frame.x + frame.width - 1) + ", y " +
               std::to_string(frame.y) + ".." + std::to_string(frame.y + frame.height - 1) + "; ";
    }
    return out;
}

std::string TextProbe::Overlaps() const {
    // Where two lines' boxes meet, each line's ink and everything it drew marked on a grid of
    // the meeting box: a pixel of one's ink under a pixel or an icon of the other counts once.
    auto shared = [this](size_t a, size_t b, const Rect& meet) {
        const size_t n = static_cast<size_t>(meet.width) * static_cast<size_t>(meet.height);
        std::vector<u8> marks(n, 0);  // bit 0 ink of a, 1 drawn by a, 2 ink of b, 3 drawn by b
        // Bits are or-ed in, so a pixel drawn several times by one line still counts once. Pixels
        // outside the meeting box are dropped, which also keeps the index within marks.
        auto mark = [&](const Pixels& pixels, u8 bits) {
            for (const auto& p : pixels) {
                const i32 x = p.first - meet.x, y = p.second - meet.y;
                if (x >= 0 && y >= 0 && x < meet.width && y < meet.height)
                    marks[static_cast<size_t>(y) * static_cast<size_t>(meet.width) + static_cast<size_t>(x)] |= bits;
            }
        };
        // An inline icon covers its whole box.
        auto markIcons = [&](const std::vector<Rect>& icons, u8 bits) {
            for (const Rect& icon : icons) {
                const i32 x0 = std::max(icon.x, meet.x), y0 = std::max(icon.y, meet.y);
                const i32 x1 = std::min(icon.x + icon.width, meet.x + meet.width);
                const i32 y1 = std::min(icon.y + icon.height, meet.y + meet.height);
                for (i32 y = y0; y < y1; ++y)
                    for (i32 x = x0; x < x1; ++x)
                        marks[static_cast<size_t>(y - meet.y) * static_cast<size_t>(meet.width) +
                              static_cast<size_t>(x - meet.x)] |= bits;
            }
        };
        // Ink sets both bits of its line (1 + 2 for a, 4 + 8 for b), because ink is drawn too.
        // Outline and icons set only the drawn bit.
        mark(lines_[a].ink, 3);
        mark(lines_[a].outline, 2);
        markIcons(lines_[a].icons, 2);
        mark(lines_[b].ink, 12);
        mark(lines_[b].outline, 8);
        markIcons(lines_[b].icons, 8);
        i32 hits = 0;
        // Each direction counts separately: ink on ink marks 15 and adds 2, ink of a on outline of
        // b marks 11 and adds 1, outline on outline marks 10 and adds nothing.
        for (const u8 m : marks) hits += ((m & 1) && (m & 8) ? 1 : 0) + ((m & 4) && (m & 2) ? 1 : 0);
        return hits;
    };
    // Lines whose pixels lie apart share none: only the others are compared pixel by pixel.
    std::vector<Rect> bounds;
    for (const Line& line : lines_) bounds.push_back(line.Bounds());
    auto apart = [](const Rect& a, const Rect& b) {
        // Boxes that only touch are apart: x 0 to 9 and x 10 to 19 give 0 + 10 <= 10. What passes
        // this test has a meeting box at least one pixel wide and high, as shared needs for its
        // grid.
        return a.width == 0 || b.width == 0 || a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
               b.y + b.height <= a.y;
    };
    std::string out;
    for (size_t a = 0; a < lines_.size(); ++a) {
        for (size_t b = a + 1; b < lines_.size(); ++b) {
            if (apart(bounds[a], bounds[b])) continue;
            const i32 x0 = std::max(bounds[a].x, bounds[b].x), y0 = std::max(bounds[a].y, bounds[b].y);
            const i32 x1 = std::min(bounds[a].x + bounds[a].width, bounds[b].x + bounds[b].width);
            const i32 y1 = std::min(bounds[a].y + bounds[a].height, bounds[b].y + bounds[b].height);
            const i32 hits = shared(a, b, Rect(x0, y0, x1 - x0, y1 - y0));
            if (hits == 0) continue;
            out += "\"" + Utf8(lines_[a].text) + "\" and \"" + Utf8(lines_[b].text) + "\" share " +
                   std::to_string(hits) + " pixels; ";
        }
    }
    return out;
}
