#include "tools/lib/verify_graphics.h"

#include <memory>

#include "engine/gfx/font.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/file_stream.h"
#include "engine/util/string.h"
#include "tools/lib/language_writer.h"

namespace tools {

namespace {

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
    const u16* w = data + 1;
    for (u32 row = 0; row < info.height; ++row) {
        for (;;) {
            const u16 control = *w++;
            const u32 n = control & 0xFF;
            opaque += n;
            w += n;
            if (control & 0x8000) break;
        }
    }
    return opaque;
}

const char* CodingName(SpriteCoding coding) {
    return coding == SpriteCoding::Plain ? "plain" : coding == SpriteCoding::RunLength ? "run-length" : "any";
}

}  // namespace

void VerifySpriteBank(const SpriteBank& bank, const RequiredList& required, const std::string& file,
                      VerifyReport* report) {
    for (const auto& r : required.sprites) {
        const std::string what = "sprite " + std::to_string(r.index);
        const SpriteInfo* info = r.index >= 0 ? bank.Info(u32(r.index)) : nullptr;
        if (!info) {
            report->Fail(file, what + " is missing (the bank holds " + std::to_string(bank.Count()) +
                                   " sprites)");
            continue;
        }
        if ((info->width <= 1 && info->height <= 1) || OpaquePixels(*info, bank.Data(*info)) == 0) {
            report->Fail(file, what + " is an empty placeholder");
            continue;
        }
        const bool rle = info->IsRunLength();
        if ((r.coding == SpriteCoding::Plain && rle) || (r.coding == SpriteCoding::RunLength && !rle)) {
            report->Fail(file, what + " is " + (rle ? "run-length" : "plain") + " coded, its drawing needs " +
                                   CodingName(r.coding));
        }
        if (r.width > 0 && (info->width != r.width || info->height != r.height)) {
            report->Fail(file, what + " is " + std::to_string(info->width) + " x " +
                                   std::to_string(info->height) + ", its drawing needs " +
                                   std::to_string(r.width) + " x " + std::to_string(r.height));
        }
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
    if (stream->Tell() != stream->Size()) {
        report->Fail(file, std::to_string(stream->Size() - stream->Tell()) + " bytes after the last record");
    }
    VerifySpriteBank(bank, required, file, report);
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
            if (font.GlyphIndex(c) < 0) {
                report->Fail(file, "no glyph for character " + std::to_string(unsigned(c)));
                break;
            }
        }
    }
}

}  // namespace tools
