// Builds sprite bank files ("game.gfx") from pictures held in memory.
//
// A bank file is a 16-byte header (0, sprite count, pixel-block bytes, 0), the pixel block of
// u16 words, 16 unused bytes, then one packed 13-byte record per sprite: flags (bit 0 run-length,
// bits 1-3 kind), u32 offset in u16 units, u16 width, u16 height, i16 anchor x, i16 anchor y.
// All values little-endian.
#pragma once

#include "engine/util/types.h"
#include <string>
#include <vector>

namespace tools {

// One picture: RGB565 pixels row by row from the top, and per pixel whether it is opaque.
// A plain sprite ignores the opacity (every pixel is drawn); a run-length sprite stores only
// its opaque pixels. An empty `opaque` means every pixel is opaque.
struct SpriteImage {
    int width = 0;
    int height = 0;
    std::vector<u16> pixels;
    std::vector<u8> opaque;
    int anchorX = 0;
    int anchorY = 0;
    bool runLength = false;
    int kind = 0;  // 0..7, read by the map renderer (0 no shadow, 1 sheared, else drop shadow)

    SpriteImage() = default;
    SpriteImage(int w, int h, bool rle = false);  // all pixels 0 and transparent

    bool IsOpaque(int x, int y) const { return opaque.empty() || opaque[size_t(y) * width + x] != 0; }
    u16 At(int x, int y) const { return pixels[size_t(y) * width + x]; }
    void Set(int x, int y, u16 colour);  // sets the pixel and makes it opaque
};

// The words a run-length sprite occupies in the pixel block: the word count N, then the rows.
// False (and `error` set) when the coded sprite does not fit the 16-bit word count.
bool EncodeRunLength(const SpriteImage& sprite, std::vector<u16>* words, std::string* error);

// Decodes run-length words (starting with N) back into a picture of the given size.
// False when the words are malformed or run past the end.
bool DecodeRunLength(const u16* words, size_t available, int width, int height, SpriteImage* sprite);

class SpriteBankWriter {
public:
    // Places a sprite at an index; the bank grows to index + 1 and unset indexes stay empty
    // 1 x 1 plain sprites.
    void Set(int index, const SpriteImage& sprite);
    int Add(const SpriteImage& sprite);  // at the next free index; returns it
    int Count() const { return int(sprites_.size()); }
    const SpriteImage& Get(int index) const { return sprites_[size_t(index)]; }

    // The whole file. False when a sprite cannot be stored (size beyond 16 bits, anchor beyond
    // 16 bits, kind beyond 3 bits, run-length data too long, pixel count mismatch).
    bool Serialize(std::vector<u8>* bytes, std::string* error) const;
    bool Write(const std::string& path, std::string* error) const;

private:
    std::vector<SpriteImage> sprites_;
};

// Reads a bank file back into pictures (transparent pixels of run-length sprites come back
// with colour 0). Checks what the game's loader leaves unchecked: sizes, offsets, run data.
bool ReadSpriteBank(const std::vector<u8>& bytes, std::vector<SpriteImage>* sprites, std::string* error);

}  // namespace tools
