/*
 * Loads the sprite bank and the three fonts with the engine's loaders and reports what the game
 * could not draw as intended. VerifySpriteFile() reads game.gfx once as a plain bank, to compare
 * its records with the required list, and a second time into a SpriteStore, which can draw the
 * pictures that must differ from each other. Those are drawn alone on a marked background and
 * compared pixel by pixel. A file that is missing or refused by its loader ends only its own
 * check.
 */
#include "tools/lib/verify_graphics.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/gfx/font.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/file_stream.h"
#include "engine/util/string.h"
#include "tools/lib/language_writer.h"
#include "world/creature_info.h"

namespace tools {

namespace {

// Returns null both for a path that is not valid UTF-8 and for a file that cannot be opened; the
// callers treat the two alike. The caller owns the stream.
std::unique_ptr<FileStream> Open(const std::string& path) {
    std::u16string wide;
    if (!Utf8ToUtf16(path, &wide)) return nullptr;
    return std::unique_ptr<FileStream>(FileStream::OpenRead(wide.c_str()));
}

// Opaque pixels of a sprite: all of a plain one, the runs' pixels of a run-length one (whose
// data the bank checked when it loaded).
unsigned long OpaquePixels(const SpriteInfo& info, const u16* data) {
    if (!info.IsRunLength()) return (unsigned long)info.width * info.height;
    unsigned long opaque = 0;
    // The first word of the data is skipped because the runs start after it.
    const u16* w = data + 1;
    for (u32 row = 0; row < info.height; ++row) {
        for (;;) {
            // The low byte of a control word is the number of pixels that follow it, and the top
            // bit marks the last run of the row: 0x8003 means three pixels, then the next row. A
            // row may take several runs, hence the inner loop without a count.
            const u16 control = *w++;
            const u32 n = control & 0xFF;
            opaque += n;
            w += n;
            if (control & 0x8000) break;
        }
    }
    return opaque;
}

// A sprite drawn alone with its top-left at (0, 0) of a w x h picture; kNothing where it leaves
// the picture transparent.
constexpr u16 kNothing = 0xF81F;
// The area beyond a sprite smaller than w x h also stays kNothing, so a difference in size counts
// as a difference in the picture.
Image16 Alone(const SpriteStore& store, SpriteId id, i32 w, i32 h) {
    Image16 picture(Size(w, h));
    for (i32 y = 0; y < h; ++y)
        for (i32 x = 0; x < w; ++x) picture.At(x, y) = kNothing;
    const Point anchor = store.GetAnchor(id);
    // The negative anchor cancels the offset of the sprite, so two pictures are compared corner to
    // corner even when their anchors differ.
    store.Draw(id, picture, -anchor.x, -anchor.y);
    return picture;
}

// Compares two 5-6-5 colours. Red and blue have half as many steps as green, so their differences
// count double. Differences of 2, 3 and 2 in red, green and blue give 4 + 3 + 4 = 11, which is
// near; 3, 3 and 2 give 13, which is not. A transparent pixel is near only to another transparent
// one.
bool Near(u16 a, u16 b) {
    if (a == kNothing || b == kNothing) return a == b;
    const int dr = ((a >> 11) & 31) - ((b >> 11) & 31), dg = ((a >> 5) & 63) - ((b >> 5) & 63),
              db = (a & 31) - (b & 31);
    return std::abs(dr) * 2 + std::abs(dg) + std::abs(db) * 2 <= 12;
}

// Two pictures look alike when fewer than a tenth of the pixels either of them covers differ.
bool LookAlike(const SpriteStore& store, SpriteId a, SpriteId b) {
    const Size sa = store.GetSize(a), sb = store.GetSize(b);
    const i32 w = std::max(sa.width, sb.width), h = std::max(sa.height, sb.height);
    const Image16 pa = Alone(store, a, w, h), pb = Alone(store, b, w, h);
    long covered = 0, differ = 0;
    for (i32 y = 0; y < h; ++y)
        for (i32 x = 0; x < w; ++x) {
            // Pixels that both leave transparent are not counted; otherwise two small figures in a
            // large frame would seem alike through their empty surroundings.
            if (pa.At(x, y) == kNothing && pb.At(x, y) == kNothing) continue;
            ++covered;
            differ += !Near(pa.At(x, y), pb.At(x, y));
        }
    // With 100 covered pixels, 9 differing ones still mean alike (90 < 100) and 10 mean distinct.
    // Two wholly transparent pictures are alike.
    return covered == 0 || differ * 10 < covered;
}

const char* CodingName(SpriteCoding coding) {
    return coding == SpriteCoding::Plain ? "plain" : coding == SpriteCoding::RunLength ? "run-length" : "any";
}

}  // namespace

void VerifySpriteBank(const SpriteBank& bank, const RequiredList& required, const std::string& file,
                      VerifyReport* report) {
    for (const auto& r : required.sprites) {
        const std::string what = "sprite " + std::to_string(r.index);
        // The sign is tested before the cast, which would turn a negative index into a huge one.
        const SpriteInfo* info = r.index >= 0 ? bank.Info(u32(r.index)) : nullptr;
        if (!info) {
            report->Fail(file, what + " is missing (the bank holds " + std::to_string(bank.Count()) + " sprites)");
            continue;
        }
        // A placeholder is at most one pixel in size or has no opaque pixel at all. It is reported
        // once and skipped, since its coding and size would only add more messages about the same
        // sprite.
        if ((info->width <= 1 && info->height <= 1) || OpaquePixels(*info, bank.Data(*info)) == 0) {
            report->Fail(file, what + " is an empty placeholder");
            continue;
        }
        const bool rle = info->IsRunLength();
        // The coding and size tests do not exclude each other, so one sprite can be reported for
        // both. SpriteCoding::Any passes with either coding.
        if ((r.coding == SpriteCoding::Plain && rle) || (r.coding == SpriteCoding::RunLength && !rle)) {
            report->Fail(file, what + " is " + (rle ? "run-length" : "plain") + " coded, its drawing needs " +
                                   CodingName(r.coding));
        }
        if (r.width > 0 && (info->width != r.width || info->height != r.height)) {
            report->Fail(file, what + " is " + std::to_string(info->width) + " x " + std::to_string(info->height) +
                                   ", its drawing needs " + std::to_string(r.width) + " x " + std::to_string(r.height));
        }
    }
}

void VerifyDistinctPictures(const SpriteStore& store, const std::string& file, VerifyReport* report) {
    // The spell icons fill 727 to 784 and the figures follow from 785, one per creature type in
    // the order of kCreatureInfo. A change in the sprite numbering has to be repeated here.
    constexpr u32 kFirstSpellIcon = 727, kSpellCount = 58, kFirstFigure = 785;
    const u32 count = store.Bank(0).Count();
    if (count >= kFirstSpellIcon + kSpellCount) {
        // The inner loop starts after i, so a pair is compared and reported once and no icon meets
        // itself.
        for (u32 i = 0; i < kSpellCount; ++i)
            for (u32 j = i + 1; j < kSpellCount; ++j)
                if (LookAlike(store, MakeSpriteId(0, kFirstSpellIcon + i), MakeSpriteId(0, kFirstSpellIcon + j)))
                    report->Fail(file, "the icons of spells " + std::to_string(i) + " and " + std::to_string(j) +
                                           " (sprites " + std::to_string(kFirstSpellIcon + i) + ", " +
                                           std::to_string(kFirstSpellIcon + j) + ") look alike");
    }
    if (count >= kFirstFigure + kCreatureTypeCount) {
        for (int i = 0; i < kCreatureTypeCount; ++i)
            for (int j = i + 1; j < kCreatureTypeCount; ++j)
                if (kCreatureInfo[i].faction == kCreatureInfo[j].faction &&
                    LookAlike(store, MakeSpriteId(0, kFirstFigure + u32(i)), MakeSpriteId(0, kFirstFigure + u32(j))))
                    report->Fail(file, "the battle figures of creatures " + std::to_string(i) + " and " +
                                           std::to_string(j) + " of one faction look alike");
    }
}

void VerifySpriteFile(const std::string& game_dir, const RequiredList& required, VerifyReport* report) {
    const std::string file = "game.gfx";
    auto stream = Open(game_dir + "/" + file);
    if (!stream) {
        report->Fail(file, "missing");
        return;
    }
    SpriteBank bank;
    if (!bank.Load(*stream)) {
        report->Fail(file, std::string("refused by the sprite loader: ") + bank.LastError());
        return;
    }
    // Bytes left over do not stop the check: the bank did load, so its sprites can still be
    // examined.
    if (stream->Tell() != stream->Size()) {
        report->Fail(file, std::to_string(stream->Size() - stream->Tell()) + " bytes after the last record");
    }
    VerifySpriteBank(bank, required, file, report);
    // The first stream has been read to the end of the bank, so the store gets a fresh one.
    auto pictures = Open(game_dir + "/" + file);
    std::unique_ptr<SpriteStore> store(new SpriteStore());
    if (pictures && store->LoadBank(0, *pictures)) VerifyDistinctPictures(*store, file, report);
}

void VerifyFontFiles(const std::string& game_dir, const RequiredList&, VerifyReport* report) {
    for (const char* file : {"sml.fnt", "std.fnt", "big.fnt"}) {
        auto stream = Open(game_dir + "/" + file);
        if (!stream) {
            report->Fail(file, "missing");
            continue;
        }
        Font font;
        if (!font.Load(*stream)) {
            report->Fail(file, "refused by the font loader");
            continue;
        }
        if (stream->Tell() != stream->Size()) {
            report->Fail(file, std::to_string(stream->Size() - stream->Tell()) + " bytes after the glyph strip");
        }
        // Every character the texts may hold must have a glyph (the text check allows exactly these).
        for (char16_t c = 32; c <= 1103; c = (c == 125 ? 1040 : c + 1)) {
            // The loop runs from 32 to 125, then jumps to 1040 and goes on to 1103. HasGlyph() in
            // verify_texts.cpp repeats these ranges and must change together with them.
            if (font.GlyphIndex(c) < 0) {
                report->Fail(file, "no glyph for character " + std::to_string(unsigned(c)));
                // One missing character is enough to report a font; a font without a whole
                // alphabet would otherwise flood the report.
                break;
            }
        }
    }
}

}  // namespace tools
