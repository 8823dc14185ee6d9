/*
 * Compares the pictures of map objects with the cells those objects occupy. VerifyMapPictures()
 * loads the sprites and avatars of the built folder and hands each required footprint with its
 * avatar to VerifyMapPicture(). There PictureMask merges the avatar's pieces into one map of
 * opaque pixels, which is tested against the cells, the area MapFootprint allows and the places of
 * the owner's flag. Cells, pieces and flags are all brought to pixels relative to the entry cell
 * before they are compared.
 */
#include "tools/lib/verify_map_pictures.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/util/string.h"
#include "tools/lib/file_bytes.h"
#include "tools/lib/language_writer.h"
#include "tools/lib/map_footprint.h"
#include "world/avatar.h"

namespace tools {

namespace {

constexpr int kFlagSprite = 134;  // every owner's flag of a construction or castle has its shape

// The opaque pixels of the avatar's pieces, in pixels from the entry cell's reference point.
class PictureMask {
public:
    // Works in two passes: the first finds the box around all pieces, the second marks their
    // opaque pixels in it. Both must skip the same pieces, those whose sprite the bank lacks, or
    // the second would write outside the box. With no usable piece the box is empty and Opaque()
    // is false everywhere.
    PictureMask(const Avatar& avatar, const std::vector<SpriteImage>& bank) {
        bool first = true;
        for (const AvatarPiece& p : avatar.pieces) {
            if (p.sprite >= bank.size()) continue;
            const SpriteImage& s = bank[p.sprite];
            const int x0 = p.dx + s.anchorX, y0 = p.dy + s.anchorY;
            left_ = first ? x0 : std::min(left_, x0);
            top_ = first ? y0 : std::min(top_, y0);
            // Right and bottom are exclusive, one past the last pixel, so the differences are the
            // width and height of the box.
            right_ = first ? x0 + s.width : std::max(right_, x0 + s.width);
            bottom_ = first ? y0 + s.height : std::max(bottom_, y0 + s.height);
            first = false;
        }
        opaque_.assign(size_t(right_ - left_) * size_t(bottom_ - top_), 0);
        for (const AvatarPiece& p : avatar.pieces) {
            if (p.sprite >= bank.size()) continue;
            const SpriteImage& s = bank[p.sprite];
            const int x0 = p.dx + s.anchorX, y0 = p.dy + s.anchorY;
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width; ++x)
                    if (s.IsOpaque(x, y)) opaque_[Index(x0 + x, y0 + y)] = 1;
        }
    }
    // The bounds are tested before Index(), which is valid only inside the box; callers may ask
    // about any point.
    bool Opaque(int x, int y) const {
        return x >= left_ && x < right_ && y >= top_ && y < bottom_ && opaque_[Index(x, y)] != 0;
    }
    int Left() const { return left_; }
    int Right() const { return right_; }
    int Top() const { return top_; }
    int Bottom() const { return bottom_; }

private:
    // Coordinates may be negative, so they are counted from the corner of the box. With left -20,
    // top -10 and a width of 60, the point (0, 0) is at 10 * 60 + 20 = 620.
    size_t Index(int x, int y) const { return size_t(y - top_) * size_t(right_ - left_) + size_t(x - left_); }
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    std::vector<u8> opaque_;
};

std::string Cell(const CellEntry& c) { return "(" + std::to_string(c.dx) + ", " + std::to_string(c.dy) + ")"; }

std::string Point(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// The foot of the flag's pole: the middle of its sprite's lowest opaque row.
bool FlagFoot(const SpriteImage& flag, int* fx, int* fy) {
    // Goes up from the bottom row to the first one with an opaque pixel. If that row is opaque
    // from x = 3 to x = 6, the foot is at 4, as the division drops the half. A flag without opaque
    // pixels has no foot and gives false.
    for (int y = flag.height - 1; y >= 0; --y) {
        int first = -1, last = -1;
        for (int x = 0; x < flag.width; ++x)
            if (flag.IsOpaque(x, y)) {
                if (first < 0) first = x;
                last = x;
            }
        if (first >= 0) {
            *fx = flag.anchorX + (first + last) / 2;
            *fy = flag.anchorY + y;
            return true;
        }
    }
    return false;
}

}  // namespace

// Only a wrong entry cell ends the check, since the other tests measure from it; after that one
// picture can collect several findings.
void VerifyMapPicture(const FootprintRequirement& footprint, const Avatar& avatar, const std::vector<SpriteImage>& bank,
                      const std::string& file, VerifyReport* report) {
    const std::string what = footprint.what + " (avatar " + std::to_string(footprint.avatar) + ")";
    const std::vector<CellEntry>& cells = footprint.cells;
    // The hero enters on (0, 0): it must be the footprint's front cell, where the door is drawn.
    if (cells.empty() || cells[0].dx != 0 || cells[0].dy != 0) {
        report->Fail(file, what + ": the footprint does not start with its entry cell (0, 0)");
        return;
    }
    for (size_t i = 1; i < cells.size(); ++i)
        if (cells[i].dx + cells[i].dy >= 0) {
            report->Fail(
                file, what + ": cell " + Cell(cells[i]) + " stands in front of the entry cell, which hides the door");
        }
    const MapFootprint shape(cells);
    const PictureMask picture(avatar, bank);

    for (const CellEntry& c : cells) {
        // The flag belongs to the whole footprint, so this leaves out the test for all its cells.
        if (!footprint.covered) break;
        // A step in dx moves 20 pixels right and 10 down, a step in dy 20 left and 10 down, so
        // cell (-1, 0) has its 40 x 20 box at (-20, -10). InCellDiamond() picks the part of the
        // box that belongs to the cell.
        const int px = 20 * (c.dx - c.dy), py = 10 * (c.dx + c.dy);
        int inside = 0, covered = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                if (InCellDiamond(x, y)) {
                    ++inside;
                    if (picture.Opaque(px + x, py + y)) ++covered;
                }
        // If a diamond had 400 pixels, 360 would be enough and 359 would be reported as 89 %. The
        // division below cannot meet a zero, because with no pixels inside this condition is
        // false.
        if (covered * 100 < inside * kFootprintCoverPercent) {
            report->Fail(file, what + ": cell " + Cell(c) + " shows bare ground: the picture covers " +
                                   std::to_string(covered * 100 / inside) + " % of it");
        }
    }

    int outside = 0, ox = 0, oy = 0;
    for (int y = picture.Top(); y < picture.Bottom(); ++y)
        for (int x = picture.Left(); x < picture.Right(); ++x)
            if (picture.Opaque(x, y) && !shape.Allows(x, y)) {
                // All stray pixels are counted but only the first is kept, the leftmost in the
                // topmost row, so one message tells both the extent and where to look.
                if (outside++ == 0) ox = x, oy = y;
            }
    if (outside > 0) {
        report->Fail(file, what + ": " + std::to_string(outside) +
                               " pixels stand over cells beside or in front of the footprint, first at " +
                               Point(ox, oy));
    }

    int fx = 0, fy = 0;
    // The size is compared before the bank is indexed. Without a usable flag sprite the flag
    // places are not tested.
    const bool has_flag = kFlagSprite < int(bank.size()) && FlagFoot(bank[kFlagSprite], &fx, &fy);
    for (const AvatarCell& f : avatar.flagPoints) {
        if (!has_flag) break;
        const int x = f.dx + fx, y = f.dy + fy;
        // The foot of the pole needs an opaque pixel under it and must also lie within the area
        // the footprint allows.
        if (!picture.Opaque(x, y) || !shape.Allows(x, y)) {
            report->Fail(file, what + ": the owner's flag at " + Point(f.dx, f.dy) + " stands at " + Point(x, y) +
                                   ", off the picture");
        }
    }
}

void VerifyMapPictures(const std::string& game_dir, const RequiredList& required, VerifyReport* report) {
    const std::string gfx = game_dir + "/game.gfx", avatars_file = game_dir + "/Avatars.dat";
    // Does nothing without footprints or without both files; a missing game.gfx is reported by
    // VerifySpriteFile().
    if (required.footprints.empty() || !std::filesystem::exists(gfx) || !std::filesystem::exists(avatars_file)) return;
    std::vector<u8> bytes;
    std::vector<SpriteImage> bank;
    std::string error;
    if (!ReadFileBytes(gfx, &bytes, &error) || !ReadSpriteBank(bytes, &bank, &error))
        return;  // the bank's own check reports it
    std::u16string wide;
    Utf8ToUtf16(avatars_file, &wide);
    Array<Avatar*> avatars;
    if (LoadAvatars(wide.c_str(), avatars)) {
        for (const FootprintRequirement& f : required.footprints) {
            // The index comes from the content sources, so Avatars.dat may hold fewer avatars than
            // it expects.
            if (f.avatar < 0 || u32(f.avatar) >= avatars.Count()) {
                report->Fail("Avatars.dat", f.what + ": no avatar " + std::to_string(f.avatar));
                continue;
            }
            VerifyMapPicture(f, *avatars[u32(f.avatar)], bank, "Avatars.dat", report);
        }
    }
    // The loaded avatars belong to this function. The loop stands outside the condition so that
    // avatars read before a failed load are freed too.
    for (Avatar* a : avatars) delete a;
}

}  // namespace tools
