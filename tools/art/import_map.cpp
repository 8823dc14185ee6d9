#include "tools/art/import_map.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "tools/art/game_art.h"
#include "tools/art/import.h"

namespace art {

namespace {

const Rgb kInk = RGB(24, 20, 16);

// Hero sprites: 72 per class, 9 per facing (standing, then 8 walking frames).
constexpr int kHeroFirst = 237, kHeroesPerClass = 72, kFramesPerFacing = 9;
// Where our riders' feet stand in their 48 x 46 picture.
constexpr int kRiderGroundX = 24, kRiderGroundY = 39;
// Collection units are painted for a 72-pixel hex; this brings a rider to our map's size.
constexpr double kRiderScale = 0.5;

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::string Stem(const std::string& path) {
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

// Scaled pictures keep thin parts (poles, spears) from about 40 % coverage on.
constexpr int kCoverage = 100;

// Copies `img` into `out` scaled by s, so that source point (gx, gy) lands on (tx, ty).
void PutScaled(const RgbaImage& img, double s, double gx, double gy, int tx, int ty, Canvas* out) {
    const int w = std::max(1, int(std::lround(img.w * s))), h = std::max(1, int(std::lround(img.h * s)));
    const RgbaImage scaled = ScaleArea(img, w, h);
    const int ox = tx - int(std::lround(gx * s)), oy = ty - int(std::lround(gy * s));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const u8* p = scaled.At(x, y);
            if (p[3] >= kCoverage && out->In(ox + x, oy + y)) out->Put(ox + x, oy + y, RGB(p[0], p[1], p[2]));
        }
}

}  // namespace

void DropSoftShadow(RgbaImage* img, int keep_from) {
    for (int y = 0; y < img->h; ++y)
        for (int x = 0; x < img->w; ++x) {
            u8* p = img->At(x, y);
            p[3] = p[3] >= keep_from ? 255 : 0;
        }
}

bool ImportRider(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why) {
    (void)source;  // every frame is read whole: the frames line up by their picture centres
    const int rel = job.index - kHeroFirst;
    if (rel < 0 || rel >= 6 * kHeroesPerClass || job.line->source.empty()) {
        *why = "rider: not a hero sprite";
        return false;
    }
    const int facing = (rel % kHeroesPerClass) / kFramesPerFacing, frame = rel % kFramesPerFacing;
    // Facing 0 is up the screen, 2 right, 4 down, 6 left. The collection draws riders facing
    // right; views from behind (north-east) exist for some.
    const bool left = facing >= 5;
    const bool away = facing == 0 || facing == 1 || facing == 7;
    const std::string base = job.line->source, stem = job.collection + "/" + Stem(base);
    const std::string dir = away ? "-ne" : "-se";
    std::string file = job.collection + "/" + base;
    int bob = 0;
    if (frame == 0) {
        if (FileExists(stem + dir + "-bob1.png")) file = stem + dir + "-bob1.png";
    } else if (FileExists(stem + dir + "-run" + std::to_string(frame) + ".png")) {
        file = stem + dir + "-run" + std::to_string(frame) + ".png";
    } else {
        // Only a side view: alternate the moving picture with the standing one, rising a pixel.
        if (frame % 2 == 1 && FileExists(stem + "-moving.png")) file = stem + "-moving.png";
        bob = (frame % 4 == 1 || frame % 4 == 2) ? 1 : 0;
    }
    RgbaImage standing, img;
    if (!LoadPng(job.collection + "/" + base, &standing, why) || !LoadPng(file, &img, why)) return false;
    DropSoftShadow(&standing);
    DropSoftShadow(&img);
    // The feet: the lowest opaque row of the standing picture, measured from its centre, is
    // where every frame (all painted around the same centre) stands.
    int bx, by, bw, bh;
    OpaqueBounds(standing, &bx, &by, &bw, &bh);
    if (bw == 0) {
        *why = "rider: empty picture";
        return false;
    }
    const double ground = (by + bh) - standing.h / 2.0;
    if (job.line->tintPlayer >= 0) TintTeamColour(&img, job.line->tintPlayer);
    if (job.line->tintTeam) TintTeamColour(&img, job.line->tintTeamColour);
    ApplyMixes(&img, *job.line);
    if (left) img = Mirror(img);
    const double scale = job.line->scale > 0 ? job.line->scale : kRiderScale;
    const int gx = kRiderGroundX * job.width / 48, gy = kRiderGroundY * job.height / 46;
    PutScaled(img, scale, img.w / 2.0, img.h / 2.0 + ground, gx + job.line->dx, gy + job.line->dy - bob, out);
    out->Outline(kInk);
    return true;
}

bool ImportPiece(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why) {
    RgbaImage img = source;
    DropSoftShadow(&img);
    int sx, sy, sw, sh;
    OpaqueBounds(img, &sx, &sy, &sw, &sh);
    if (sw == 0) {
        *why = "piece: nothing opaque in the picture";
        return false;
    }
    img = Crop(img, sx, sy, sw, sh);
    RecipeBox box = job.line->box;
    if (!box.set) {
        // As tall as our drawing (the layout and the flag points were made for it), as wide as
        // the sprite: a slim drawing must not make a broad picture tiny.
        const Canvas drawn = CanvasFromSprite(job.bank->Get(job.index));
        drawn.Bounds(&box.x, &box.y, &box.w, &box.h);
        if (box.w == 0) box = RecipeBox{true, 0, 0, out->w(), out->h()};
        box.x = 0;
        box.w = out->w();
    }
    double s = job.line->scale;
    if (s <= 0) {
        const double fx = double(box.w) / img.w, fy = double(box.h) / img.h;
        s = job.line->fit == RecipeLine::kWidth ? fx : job.line->fit == RecipeLine::kHeight ? fy : std::min(fx, fy);
    }
    const int w = std::max(1, int(std::lround(img.w * s))), h = std::max(1, int(std::lround(img.h * s)));
    const RgbaImage scaled = ScaleArea(img, w, h);
    int ox = box.x + (box.w - w) / 2 + job.line->dx;
    int oy = box.y + box.h - h + job.line->dy;
    if (job.line->align == RecipeLine::kTop) oy = box.y + job.line->dy;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const u8* p = scaled.At(x, y);
            if (p[3] >= kCoverage && out->In(ox + x, oy + y)) out->Put(ox + x, oy + y, RGB(p[0], p[1], p[2]));
        }
    return true;
}

bool ImportFlag(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why) {
    constexpr int kFirstFlag = 134;
    if (job.index < kFirstFlag || job.index >= kFirstFlag + 12) {
        *why = "flag: not a flag sprite";
        return false;
    }
    const Rgb colour = PlayerColour((job.index - kFirstFlag) % 6);
    RgbaImage img = source;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            u8* p = img.At(x, y);
            if (p[0] != 0 || p[2] != 0 || p[1] == 0) continue;
            // The greens run from 86 (shadowed folds) to 221 (lit cloth).
            const double k = std::min(1.25, p[1] / 176.0);
            const Rgb c = k <= 1 ? Scale(colour, 0.35 + 0.65 * k) : Lighter(colour, (k - 1) * 1.6);
            p[0] = u8(c.r), p[1] = u8(c.g), p[2] = u8(c.b);
        }
    return ImportPiece(job, img, out, why);
}

bool ImportRefill(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why) {
    if (source.w != 40 || source.h != 20) {
        *why = "refill: the source must be a 40 x 20 terrain cell";
        return false;
    }
    int changed = 0;
    for (int y = 0; y < out->h(); ++y)
        for (int x = 0; x < out->w(); ++x) {
            if (!out->On(x, y)) continue;
            const Rgb c = out->Get(x, y);
            if (c.b < c.r + 40 || c.b < c.g + 20) continue;
            // Bring the pixel into the cell diamond along the map's lattice of cells.
            const double px = x + job.anchorX + 0.5, py = y + job.anchorY + 0.5;
            double u = (px / 20 + (py - 10) / 10) / 2, v = (px / 20 - (py - 10) / 10) / 2;
            u -= std::floor(u);
            v -= std::floor(v);
            const int cx = std::clamp(int(20 * u + 20 * v), 0, 39), cy = std::clamp(int(10 + 10 * u - 10 * v), 0, 19);
            const u8* p = source.At(cx, cy);
            // Keep our light ripples a little lighter than the water around them.
            const double lift = c.r > 90 && c.b > 200 ? 0.25 : 0.0;
            out->Put(x, y, Lighter(RGB(p[0], p[1], p[2]), lift));
            ++changed;
        }
    if (changed == 0) {
        *why = "refill: no water in the drawing";
        return false;
    }
    return true;
}

namespace {

bool MatchesFloor(const u8* p, const u8* f) {
    return f[3] > 0 && std::abs(p[0] - f[0]) + std::abs(p[1] - f[1]) + std::abs(p[2] - f[2]) < 20;
}

int FloorMatches(const RgbaImage& keep, const RgbaImage& floor) {
    if (floor.w != keep.w || floor.h != keep.h) return 0;
    int n = 0;
    for (int y = 0; y < keep.h; ++y)
        for (int x = 0; x < keep.w; ++x)
            if (keep.At(x, y)[3] > 0 && MatchesFloor(keep.At(x, y), floor.At(x, y))) ++n;
    return n;
}

void Paste(const RgbaImage& src, RgbaImage* dst, int ox, int oy) {
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            const u8* p = src.At(x, y);
            if (p[3] < 128 || ox + x < 0 || oy + y < 0 || ox + x >= dst->w || oy + y >= dst->h) continue;
            std::copy(p, p + 4, dst->At(ox + x, oy + y));
        }
}

}  // namespace

void CutGround(RgbaImage* keep, const RgbaImage& floor) {
    const int w = keep->w, h = keep->h;
    auto ground = [&](int x, int y) { return keep->At(x, y)[3] < 128 || MatchesFloor(keep->At(x, y), floor.At(x, y)); };
    std::vector<u8> gone(size_t(w) * h, 0);
    std::vector<int> stack;
    for (int x = 0; x < w; ++x) stack.push_back(x), stack.push_back((h - 1) * w + x);
    for (int y = 0; y < h; ++y) stack.push_back(y * w), stack.push_back(y * w + w - 1);
    while (!stack.empty()) {
        const int k = stack.back();
        stack.pop_back();
        const int x = k % w, y = k / w;
        if (gone[size_t(k)] || !ground(x, y)) continue;
        gone[size_t(k)] = 1;
        if (x > 0) stack.push_back(k - 1);
        if (x + 1 < w) stack.push_back(k + 1);
        if (y > 0) stack.push_back(k - w);
        if (y + 1 < h) stack.push_back(k + w);
    }
    for (int k = 0; k < w * h; ++k)
        if (gone[size_t(k)]) keep->At(k % w, k / w)[3] = 0;
    // Specks: opaque pixels with hardly any opaque neighbours.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int> drop;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (keep->At(x, y)[3] < 128) continue;
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if ((dx || dy) && x + dx >= 0 && y + dy >= 0 && x + dx < w && y + dy < h &&
                            keep->At(x + dx, y + dy)[3] >= 128)
                            ++n;
                if (n < 3) drop.push_back(y * w + x);
            }
        for (int k : drop) keep->At(k % w, k / w)[3] = 0;
    }
}

bool ImportCastle(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why) {
    (void)source;  // the keep is read whole: it lines up with its floor tile pixel for pixel
    constexpr int kFirstCastle = 1467;
    const int rel = job.index - kFirstCastle;
    if (rel < 0 || rel >= 18) {
        *why = "castle: not a map castle sprite";
        return false;
    }
    const int sizeClass = 1 + rel / 6;
    RgbaImage keep;
    if (!LoadPng(job.collection + "/" + job.line->source, &keep, why)) return false;
    const std::string path = job.collection + "/" + job.line->source;
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    RgbaImage floor;
    int best = 0;
    for (const char* name : {"tile.png", "cobbles.png", "castle-tile.png", "ruin-tile.png"}) {
        RgbaImage candidate;
        std::string ignored;
        if (folder + name == path || !LoadPng(folder + name, &candidate, &ignored)) continue;
        const int n = FloorMatches(keep, candidate);
        if (n > best) best = n, floor = candidate;
    }
    if (best < keep.w * keep.h / 10) {
        *why = "castle: no floor tile beside " + job.line->source + " matches its ground";
        return false;
    }
    CutGround(&keep, floor);
    ApplyMixes(&keep, *job.line);
    // Larger castles: towers of the same keep behind it, smaller and further back.
    RgbaImage town;
    town.w = keep.w * 3;
    town.h = keep.h + 24;
    town.px.assign(size_t(town.w) * town.h * 4, 0);
    const int cx = keep.w, base = 24;
    if (sizeClass >= 3) {
        const RgbaImage far = ScaleArea(keep, keep.w * 3 / 4, keep.h * 3 / 4);
        Paste(far, &town, cx - 34, base - 20);
        Paste(far, &town, cx + keep.w - far.w + 34, base - 20);
    }
    if (sizeClass >= 2) {
        const RgbaImage near = ScaleArea(keep, keep.w * 7 / 8, keep.h * 7 / 8);
        Paste(near, &town, cx - 24, base - 6);
        Paste(near, &town, cx + keep.w - near.w + 24, base - 6);
    }
    Paste(keep, &town, cx, base);
    return ImportSeated(job, town, rel % 6, out, why);
}

bool ImportSeated(const ImportJob& job, const RgbaImage& source, int faction, Canvas* out, std::string* why) {
    // The picture fills the sprite, then stands on its footprint like our drawings.
    RecipeLine line = *job.line;
    if (!line.box.set) line.box = RecipeBox{true, 0, 0, out->w(), out->h()};
    ImportJob whole = job;
    whole.line = &line;
    Canvas drawing(out->w(), out->h());
    if (!ImportPiece(whole, source, &drawing, why)) return false;
    drawing.Outline(kInk);
    const Canvas seated = SeatMapPiece(drawing, job.anchorX, job.anchorY, faction, u32(job.index));
    for (int y = 0; y < out->h(); ++y)
        for (int x = 0; x < out->w(); ++x)
            if (seated.On(x, y)) out->Put(x, y, seated.Get(x, y));
    return true;
}

bool ImportScenery(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why) {
    if (!ImportPiece(job, source, out, why)) return false;
    ClipToFootprint(out, job.anchorX, job.anchorY, false);
    return true;
}

bool ImportBuilding(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why) {
    return ImportSeated(job, source, -1, out, why);
}

bool ImportPool(const ImportJob&, const RgbaImage& source, Canvas* out, std::string* why) {
    // The surface: the middle of the source (a terrain cell's texture), seen at a slant, so
    // squeezed to the pool's height.
    const int W = out->w(), H = out->h();
    const double cx = W / 2.0, cy = H / 2.0, a = W * 0.31, b = H * 0.3;
    const int sw = source.w / 2, sh = source.h / 2;
    if (sw < 2 || sh < 2) {
        *why = "pool: the surface picture is too small";
        return false;
    }
    const int x0 = int(cx - a), y0 = int(cy - b), pw = int(cx + a) - x0 + 1, ph = int(cy + b) - y0 + 1;
    const RgbaImage surface = ScaleArea(Crop(source, (source.w - sw) / 2, (source.h - sh) / 2, sw, sh), pw, ph);
    // A shore a little uneven, as a pool's is; inside it the ground is covered.
    auto in = [&](int x, int y) {
        const double dx = (x + 0.5 - cx) / a, dy = (y + 0.5 - cy) / b, t = std::atan2(dy, dx);
        const double r = 1 + 0.03 * std::sin(3 * t + 2) + 0.02 * std::sin(4 * t + 1);
        return dx * dx + dy * dy <= r * r;
    };
    int covered = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (!in(x, y)) continue;
            const u8* p = surface.At(std::clamp(x - x0, 0, pw - 1), std::clamp(y - y0, 0, ph - 1));
            if (p[3] < 128) continue;
            Rgb c = RGB(p[0], p[1], p[2]);
            // The shore: the pool's edge darker, where it soaks the ground.
            if (!in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1)) c = Darker(c, 0.5);
            out->Put(x, y, c);
            ++covered;
        }
    if (covered == 0) {
        *why = "pool: nothing of the surface is opaque";
        return false;
    }
    // Its shine: the sky caught along the far side, and bubbles (a ring lit on top, two
    // small ones a glint each).
    auto light = [&](int x, int y, double t) {
        if (out->On(x, y)) out->Put(x, y, Lighter(out->Get(x, y), t));
    };
    const int top = int(cy - b * 0.6);
    for (int x = int(cx - a * 0.5); x <= int(cx + a * 0.1); ++x) light(x, top, 0.3);
    const int rx = int(cx + a * 0.35), ry = int(cy);
    for (const auto& [dx, dy] : {std::make_pair(0, -1), std::make_pair(1, -1), std::make_pair(-1, 0),
                                 std::make_pair(2, 0), std::make_pair(0, 1), std::make_pair(1, 1)})
        light(rx + dx, ry + dy, dy < 0 ? 0.55 : 0.3);
    light(int(cx - a * 0.3), int(cy + b * 0.3), 0.5);
    light(int(cx + a * 0.05), int(cy + b * 0.05), 0.45);
    return true;
}

bool ImportCastleIcon(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why) {
    if (job.width < 8 || job.height < 8) {
        *why = "castleicon: too small a picture";
        return false;
    }
    RgbaImage castle = source;
    DropSoftShadow(&castle);
    int x, y, w, h;
    OpaqueBounds(castle, &x, &y, &w, &h);
    if (w == 0) {
        *why = "castleicon: the castle picture is empty";
        return false;
    }
    castle = Crop(castle, x, y, w, h);
    const int sky = out->h() * 7 / 10;
    out->VGradient(0, 0, out->w(), sky, RGB(120, 170, 230), RGB(190, 215, 240));
    out->VGradient(0, sky, out->w(), out->h() - sky, RGB(90, 150, 60), RGB(60, 110, 40));
    // The castle fills the picture's height but for a pixel above and below.
    const double s = std::min(double(out->w() - 2) / castle.w, double(out->h() - 2) / castle.h);
    const int sw = std::max(1, int(std::lround(castle.w * s))), sh = std::max(1, int(std::lround(castle.h * s)));
    const RgbaImage scaled = ScaleArea(castle, sw, sh);
    Canvas piece(out->w(), out->h());
    const int ox = (out->w() - sw) / 2, oy = out->h() - 1 - sh;
    for (int j = 0; j < sh; ++j)
        for (int i = 0; i < sw; ++i)
            if (scaled.At(i, j)[3] >= kCoverage)
                piece.Put(ox + i, oy + j, RGB(scaled.At(i, j)[0], scaled.At(i, j)[1], scaled.At(i, j)[2]));
    piece.Outline(kInk);
    out->Blit(piece, 0, 0);
    return true;
}

}  // namespace art
