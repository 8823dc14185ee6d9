/*
 * Replaces drawn sprites in the bank with pictures made from collection files or from other bank
 * sprites, as recipe lines direct. ImportPictures walks the lines in order, and MakeSprite takes
 * each index through loading, cropping, tinting, placing and outlining before it stores the
 * result. The bank is both input and output, so a later line sees what earlier ones stored.
 * CheckRecipes belongs before the import, while the bank holds the drawings whose indexes the
 * lines name. A sprite that fails becomes a warning and the run goes on.
 */
#include "tools/art/import.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "tools/art/game_art.h"
#include "tools/art/importers.h"

namespace art {

namespace {

// Team-colour pixels of the collection are magenta shades from dark wine to pale pink.
bool IsTeamColour(const u8* p) {
    const int r = p[0], g = p[1], b = p[2];
    const int mx = std::max(r, std::max(g, b)), mn = std::min(r, std::min(g, b));
    // Past this test red is the largest channel and blue exceeds green, so mx is above mn and the
    // division below cannot be by zero.
    if (mx < 40 || r != mx || b <= g) return false;
    if (mx - mn < 0.3 * mx) return false;                         // too grey
    const double hue = 360.0 - 60.0 * (b - g) / double(mx - mn);  // red is the largest channel
    // The middle shade (236, 0, 140) has hue 360 - 60 * 140 / 236, about 324, and passes. A red
    // such as (200, 0, 40) comes to 348 and keeps its own colour.
    return hue >= 300 && hue <= 342;
}

// Places the picture into the line's box: scaled by the fit (or the fixed scale), centred
// across, aligned down the box, then moved by dx, dy. Only pixels inside the box are drawn.
bool Place(const RecipeLine& line, bool from_bank, const RgbaImage& src, Canvas* out, std::string* why) {
    const RecipeBox box = line.box.set ? line.box : RecipeBox{true, 0, 0, out->w(), out->h()};
    double s = line.scale;
    // A bank sprite without a fixed scale keeps its own size instead of being fitted to the box.
    if (s <= 0 && from_bank) s = 1;
    if (s <= 0) {
        const double sx = double(box.w) / src.w, sy = double(box.h) / src.h;
        // A 100 x 100 picture in a 40 x 20 box has factors 0.4 and 0.2. The smaller one shows it
        // whole at 20 x 20; fitting by width makes it 40 x 40, and the rows outside the box are
        // dropped below.
        s = line.fit == RecipeLine::kWidth ? sx : line.fit == RecipeLine::kHeight ? sy : std::min(sx, sy);
    }
    // Tested before scaling, so that a huge scale in a recipe is reported instead of allocating
    // the image.
    if (src.w * s > 4096 || src.h * s > 4096) {
        *why = "the scaled picture would be larger than 4096 pixels";
        return false;
    }
    // A side that rounds to nothing is kept at one pixel: 3 rows at scale 0.1 still give 1.
    const int sw = std::max(1, int(std::lround(src.w * s))), sh = std::max(1, int(std::lround(src.h * s)));
    // At its own size the picture skips the resampling, so its pixels stay exactly as they were.
    const RgbaImage scaled = (sw == src.w && sh == src.h) ? src : ScaleArea(src, sw, sh);
    const int px = box.x + (box.w - sw) / 2 + line.dx;
    int py = box.y + (box.h - sh) / 2;
    if (line.align == RecipeLine::kTop) py = box.y;
    if (line.align == RecipeLine::kBottom) py = box.y + box.h - sh;
    py += line.dy;
    for (int j = 0; j < sh; ++j) {
        const int y = py + j;
        // The clip is to the box, not just the canvas, so whatever lies outside the box stays
        // untouched.
        if (y < box.y || y >= box.y + box.h) continue;
        for (int i = 0; i < sw; ++i) {
            const int x = px + i;
            if (x < box.x || x >= box.x + box.w) continue;
            const u8* p = scaled.At(i, j);
            // Canvas pixels are either there or not, so those less than about half covered are
            // left out and what was underneath shows.
            if (p[3] >= 128) out->Put(x, y, RGB(p[0], p[1], p[2]));
        }
    }
    return true;
}

// Loads each file at most once per run, failures included: a bad path gives its stored reason
// again without another read.
class SourceCache {
public:
    explicit SourceCache(std::string folder) : folder_(std::move(folder)) {}
    const RgbaImage* Get(const std::string& path, std::string* why) {
        auto it = cache_.find(path);
        if (it == cache_.end()) {
            Entry e;
            e.ok = LoadPng(folder_ + "/" + path, &e.image, &e.why);
            it = cache_.emplace(path, std::move(e)).first;
        }
        if (!it->second.ok) {
            *why = it->second.why;
            return nullptr;
        }
        // The pointer stays good while other files are loaded, because a std::map does not move
        // its entries when it grows.
        return &it->second.image;
    }

private:
    struct Entry {
        bool ok = false;
        RgbaImage image;
        std::string why;
    };
    std::string folder_;
    std::map<std::string, Entry> cache_;
};

// Makes one sprite; false with the reason when it keeps the drawing.
bool MakeSprite(const RecipeLine& line, int index, const std::string& collection, SourceCache* cache,
                tools::SpriteBankWriter* bank, std::string* why) {
    // This is whatever the bank holds now, which may be an earlier line's picture. With overDrawn,
    // lines can therefore build up a sprite in layers.
    const tools::SpriteImage drawn = bank->Get(index);
    // A picture made from another sprite of the bank takes that sprite's size and anchor, so
    // that it lines up with it; coding and kind stay those of the index.
    const tools::SpriteImage* frame =
        line.kind == RecipeLine::kBank ? &bank->Get(line.bankFirst + (index - line.first)) : &drawn;
    ImportJob job;
    job.line = &line;
    job.index = index;
    job.width = line.hasSize ? line.sizeW : frame->width;
    job.height = line.hasSize ? line.sizeH : frame->height;
    job.anchorX = line.hasAnchor ? line.anchorX : frame->anchorX;
    job.anchorY = line.hasAnchor ? line.anchorY : frame->anchorY;
    job.bank = bank;
    job.collection = collection;

    RgbaImage source;
    if (line.kind == RecipeLine::kBank) {
        // Without an explicit crop a bank sprite keeps its empty margins; trimming them would
        // shift it against the sprite it has to line up with.
        source = FromSprite(*frame);
        if (line.crop.set) source = Crop(source, line.crop.x, line.crop.y, line.crop.w, line.crop.h);
    } else {
        const RgbaImage* cached = cache->Get(line.source, why);
        if (!cached) return false;
        RgbaImage unshadowed;
        const RgbaImage* file = cached;
        // The shadow is removed from a copy, since the cached image serves other sprites too. It
        // goes before the bounds are taken, so that it does not widen the crop.
        if (line.noShadow) {
            unshadowed = *cached;
            DropShadow(&unshadowed);
            file = &unshadowed;
        }
        if (line.crop.set) {
            source = Crop(*file, line.crop.x, line.crop.y, line.crop.w, line.crop.h);
        } else {
            int x, y, w, h;
            // With no crop given, the empty margin is cut away, so that the fit measures the
            // figure and not the file's canvas.
            OpaqueBounds(*file, &x, &y, &w, &h, 1);
            if (w == 0) {
                *why = line.source + ": the picture is fully transparent";
                return false;
            }
            source = Crop(*file, x, y, w, h);
        }
    }
    if (source.Empty()) {
        *why = "nothing left of the source after the crop";
        return false;
    }
    if (line.mirror) source = Mirror(source);
    // Team colours are replaced before the mixes, because a mix shifts the magenta hues by which
    // those pixels are recognised.
    if (line.tintPlayer >= 0) TintTeamColour(&source, line.tintPlayer);
    if (line.tintTeam) TintTeamColour(&source, line.tintTeamColour);
    ApplyMixes(&source, line);

    Canvas out(job.width, job.height);
    // The old picture goes in first, so the importer or Place draws on top of it and it shows
    // wherever they leave pixels alone.
    if (line.overDrawn) {
        const Canvas under = CanvasFromSprite(drawn);
        out.Blit(under, 0, 0);
    }
    if (!line.via.empty()) {
        const ImporterFn fn = FindImporter(line.via);
        if (!fn) {
            *why = "no importer \"" + line.via + "\"";
            return false;
        }
        if (!fn(job, source, &out, why)) return false;
        // An importer gets the canvas itself and could replace it with one of another size, which
        // would no longer match the size and anchor in the job.
        if (out.w() != job.width || out.h() != job.height) {
            *why = "importer \"" + line.via + "\" changed the picture's size";
            return false;
        }
    } else {
        if (!Place(line, line.kind == RecipeLine::kBank, source, &out, why)) return false;
    }
    // The outline is drawn before the bounds are measured, so trimming the top counts it as part
    // of the picture.
    if (line.outline) out.Outline(line.outlineColour);

    int bx, by, bw, bh;
    out.Bounds(&bx, &by, &bw, &bh);
    if (bw == 0) {
        *why = "the placed picture is empty";
        return false;
    }
    int anchorY = job.anchorY;
    if (line.trimTop && by > 1) {
        // Keep one empty row above the picture, as the drawn figures do.
        const int cut = by - 1;
        out = out.Cropped(0, cut, out.w(), out.h() - cut);
        // The anchor grows by the rows removed, so the picture stays where it was: with the first
        // used row at 7, 6 rows go, and old row 7 at anchor 5 becomes row 1 at anchor 11, 12 both
        // times.
        anchorY += cut;
    }
    // MakeSprite's own write to the bank comes only here, after the last check. Coding and kind
    // come from the sprite being replaced, whatever the source was.
    bank->Set(index, out.ToSprite(drawn.runLength, job.anchorX, anchorY, drawn.kind));
    return true;
}

}  // namespace

std::string ArtCollectionFolder() {
    // A variable that is set but empty counts as unset and falls back to the default.
    const char* env = std::getenv("TARNWICK_ART_COLLECTION");
    std::string folder = env && *env ? env : kDefaultArtCollection;
    if (folder == "none") return "";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::error_code ec;
    // The form with an error code returns false for a path that cannot be examined, where the
    // other form would throw.
    return std::filesystem::is_directory(folder, ec) ? folder : "";
}

bool CheckRecipes(const std::vector<RecipeLine>& lines, const tools::SpriteBankWriter& bank, std::string* error) {
    for (const RecipeLine& line : lines) {
        // The last index is the highest the import loop reaches, so one test covers the line's
        // whole range.
        if (line.last >= bank.Count()) {
            *error = line.Where() + ": index " + std::to_string(line.last) + " is not a sprite of the bank";
            return false;
        }
        // Source and target indexes advance together: with first 100, last 104 and bankFirst 40,
        // the sources are 40 to 44, and 44 is the one tested.
        if (line.kind == RecipeLine::kBank && line.bankFirst + (line.last - line.first) >= bank.Count()) {
            *error = line.Where() + ": bank:" + std::to_string(line.bankFirst) + " is not a sprite of the bank";
            return false;
        }
    }
    return true;
}

void ImportPictures(const std::vector<RecipeLine>& lines, const std::string& collection, tools::SpriteBankWriter* bank,
                    ImportReport* report) {
    // One cache serves all the lines, so a file used by several of them is decoded once.
    SourceCache cache(collection);
    for (const RecipeLine& line : lines) {
        // These lines ask for no import, so the bank's sprite stays and no warning is made.
        if (line.kind == RecipeLine::kDrawn) continue;
        for (int index = line.first; index <= line.last; ++index) {
            if (index >= bank->Count()) break;
            std::string why;
            if (MakeSprite(line, index, collection, &cache, bank, &why)) {
                ++report->imported;
            } else {
                // Failures are reported per index, so one bad sprite does not stop the rest of its
                // line.
                report->warnings.push_back(line.Where() + ": sprite " + std::to_string(index) + " stays drawn: " + why);
            }
        }
    }
}

void TintTeamColour(RgbaImage* img, int player) { TintTeamColour(img, PlayerColour(player)); }

void TintTeamColour(RgbaImage* img, Rgb colour) {
    for (int j = 0; j < img->h; ++j)
        for (int i = 0; i < img->w; ++i) {
            u8* p = img->At(i, j);
            if (p[3] == 0 || !IsTeamColour(p)) continue;
            // With blue (56, 92, 222), the dark shade (118, 0, 70) scales by 118 / 236 = 0.5 to
            // about (28, 46, 111). The pale (240, 120, 200) keeps full strength, then goes 120 /
            // 240, halfway, to white.
            const int mx = std::max(p[0], std::max(p[1], p[2])), mn = std::min(p[0], std::min(p[1], p[2]));
            // The palette's middle shade (236, 0, 140) maps to the player colour itself;
            // darker shades darken it, paler ones (a higher minimum) lighten it.
            const Rgb shaded = Mix(Scale(colour, std::min(1.0, mx / 236.0)), RGB(255, 255, 255), double(mn) / mx);
            p[0] = u8(shaded.r);
            p[1] = u8(shaded.g);
            p[2] = u8(shaded.b);
        }
}

// Cover of 60 % is alpha 153, and the accepted band reaches a little to both sides of it. Fully
// opaque dark pixels, such as a figure's outline, fall outside the band and stay. Only alpha is
// cleared; the colour values remain.
void DropShadow(RgbaImage* img) {
    for (int j = 0; j < img->h; ++j)
        for (int i = 0; i < img->w; ++i) {
            u8* p = img->At(i, j);
            // The shadows are one flat dark colour at about 60 % cover.
            if (p[3] >= 140 && p[3] <= 165 && p[0] <= 40 && p[1] <= 10 && p[2] <= 70) p[3] = 0;
        }
}

// Alpha is left alone, so the picture keeps its shape. At t = 0 nothing changes, at 1 the colour
// replaces the pixel's own.
void TintMix(RgbaImage* img, Rgb colour, double t) {
    for (int j = 0; j < img->h; ++j)
        for (int i = 0; i < img->w; ++i) {
            u8* p = img->At(i, j);
            const Rgb m = Mix(RGB(p[0], p[1], p[2]), colour, t);
            p[0] = u8(m.r);
            p[1] = u8(m.g);
            p[2] = u8(m.b);
        }
}

void ApplyMixes(RgbaImage* img, const RecipeLine& line) {
    // The order matters: a channel of 100 mixed half with black, then half with white, ends near
    // 152; the other way round it ends near 89.
    for (const RecipeLine::Mix& mix : line.mixes) TintMix(img, mix.colour, mix.amount);
}

RgbaImage FromSprite(const tools::SpriteImage& sprite) { return FromCanvas(CanvasFromSprite(sprite)); }

Canvas CanvasFromSprite(const tools::SpriteImage& sprite) {
    Canvas c(sprite.width, sprite.height);
    // A sprite whose pixel list does not match its size gives a blank canvas, since the loop below
    // would read past the end of a short list.
    if (sprite.pixels.size() != size_t(sprite.width) * sprite.height) return c;
    for (int y = 0; y < sprite.height; ++y)
        for (int x = 0; x < sprite.width; ++x)
            if (sprite.IsOpaque(x, y)) c.Put(x, y, From565(sprite.At(x, y)));
    return c;
}

}  // namespace art
