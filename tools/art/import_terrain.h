// Terrain cells from the art collection's ground textures: each 40 x 20 diamond repeats along
// the map's cell lattice, so a field of one terrain shows no seams, whatever variants meet.
#pragma once

#include <cstdint>

#include "tools/art/canvas.h"
#include "tools/art/importers.h"
#include "tools/art/png_image.h"

namespace art {

// A texture spread over the whole plane. A picture with transparent corners is a 72 x 72 hex
// tile and repeats on the hex lattice it was painted for; an opaque one repeats as a rectangle.
class TexturePlane {
public:
    explicit TexturePlane(const RgbaImage& img);
    bool Empty() const { return img_.Empty(); }
    // Colour at a plane point (bilinear, alpha-weighted over the overlapping hex copies).
    void At(double x, double y, double rgb[3]) const;
    const double* Mean() const { return mean_; }

private:
    void Texel(int x, int y, double rgba[4]) const;
    RgbaImage img_;
    bool hex_ = false;
    double mean_[3] = {0, 0, 0};
};

struct TerrainLook {
    double scaleX = 1.3, scaleY = 1.9;  // source pixels per cell pixel
    double offsetX = 0, offsetY = 0;    // where in the plane the detail is taken from
    double edgeBlend = 0.28;            // share of the cell (per axis) that blends into the next repeat
};

// The cell diamond (the 40 x 20 shape of InDiamond) sampled from `base` so that it tiles.
// `detail`, when not empty, shows in the middle of the cell and fades out before the edges,
// so that every variant of a terrain has the same border and joins every other.
Canvas TerrainDiamond(const TexturePlane& base, const TexturePlane* detail, const TerrainLook& look);

// A shore cell: water with the land texture on the corners of `land_shape` (the opaque pixels
// of the corner-mask picture), a sandy rim and a line of foam along the water's edge.
Canvas ShoreDiamond(const Canvas& water, const Canvas& land, const Canvas& land_shape);

// via=terrain, on the four variants of a terrain (166 + 4 t + v). The source names the
// texture; variant v > 0 shows the numbered sibling NAME{v+1} in its middle when the collection
// has one (green.png: green2.png, green3.png...), else another part of the same texture.
// tint= on the line colours the textures; scale= sets the texture's size on the cell.
bool ImportTerrain(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why);

// via=shore, on the shore cells 208..221 with source bank:194 (the corner masks): the imported
// water (166) and sand (170) of the bank, joined along the mask's edge.
bool ImportShore(const ImportJob& job, const RgbaImage& source, Canvas* out, std::string* why);

}  // namespace art
