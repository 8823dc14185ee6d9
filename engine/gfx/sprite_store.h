// The picture store: 16 banks of RGB565 sprites, plain or run-length coded, with anchors.
//
// A sprite is named by its SpriteId (bank << 16 | index) and drawn straight from the bank's
// memory. Banks are checked completely when they are loaded, so drawing never needs to: an id
// whose bank or index does not exist draws nothing and has size 0 x 0.
#pragma once

#include "engine/util/point.h"
#include "engine/util/rect.h"
#include "engine/util/size.h"
#include "engine/util/types.h"

class Image16;
class Stream;

using SpriteId = u32;

inline constexpr SpriteId MakeSpriteId(u32 bank, u32 index) { return bank << 16 | (index & 0xFFFF); }

// One sprite's record. The anchor is added to the drawing position.
struct SpriteInfo {
    u8 flags = 0;    // bit 0 run-length; bits 1..3 the kind read by the map renderer
    u32 offset = 0;  // into the pixel block, in u16 units
    u16 width = 0;
    u16 height = 0;
    i16 anchorX = 0;
    i16 anchorY = 0;

    bool IsRunLength() const { return (flags & 1) != 0; }
    u32 Kind() const { return (flags >> 1) & 7; }
};

class SpriteBank {
public:
    SpriteBank() = default;
    ~SpriteBank() { Free(); }
    SpriteBank(const SpriteBank&) = delete;
    SpriteBank& operator=(const SpriteBank&) = delete;

    // Reads a bank file from the stream's current position. The header, the pixel block and
    // every record must be there, every record's data must lie inside the block, and every
    // run-length row must end without a run passing the sprite's width. A bank that fails is
    // left empty and the reason is kept (LastError).
    bool Load(Stream& stream);
    void Free();

    u32 Count() const { return count_; }
    u32 BlockBytes() const { return blockBytes_; }
    const SpriteInfo* Info(u32 index) const { return index < count_ ? &infos_[index] : nullptr; }
    const u16* Data(const SpriteInfo& info) const { return block_ + info.offset; }
    const char* LastError() const { return error_; }

private:
    bool Fail(const char* why);
    bool CheckSprite(const SpriteInfo& info) const;

    u16* block_ = nullptr;
    u32 blockBytes_ = 0;
    u32 count_ = 0;
    SpriteInfo* infos_ = nullptr;
    const char* error_ = "";
};

class SpriteStore {
public:
    static constexpr u32 kBankCount = 16;

    SpriteStore() = default;
    ~SpriteStore();
    SpriteStore(const SpriteStore&) = delete;
    SpriteStore& operator=(const SpriteStore&) = delete;

    // False when bank > 15 (nothing changes) or when the file is refused (the bank is empty).
    bool LoadBank(u32 bank, Stream& stream);
    void FreeBank(u32 bank);
    const SpriteBank& Bank(u32 bank) const { return banks_[bank & 15]; }
    // Counts every load and freeing of a bank: what was read from the records is stale once it
    // moves.
    u32 Changes() const { return changes_; }

    // The record of an existing sprite, else null.
    const SpriteInfo* Find(SpriteId id) const;
    bool Exists(SpriteId id) const { return Find(id) != nullptr; }
    // A plain sprite of some size: drawn or tiled, it covers every pixel of its rectangle.
    bool IsOpaque(SpriteId id) const {
        const SpriteInfo* info = Find(id);
        return info != nullptr && !info->IsRunLength() && info->width > 0 && info->height > 0;
    }
    Size GetSize(SpriteId id) const;
    Point GetAnchor(SpriteId id) const;
    u32 GetKind(SpriteId id) const;

    void Draw(SpriteId id, Image16& target, i32 x, i32 y) const;
    // Only source (in sprite coordinates); its top-left corner goes to (x, y) plus anchor.
    void DrawPart(SpriteId id, Image16& target, Rect source, i32 x, i32 y) const;
    // Repeats source over the target rect; the last column and row are cut to it.
    void Tile(SpriteId id, Image16& target, Rect source, Rect targetRect) const;
    void FillRect(SpriteId id, Image16& target, Rect rect) const;
    // Factor 0..63: 0 draws nothing; a plain sprite is copied unblended.
    void DrawBlended(SpriteId id, Image16& target, i32 x, i32 y, u32 factor) const;
    // Only source, blended as DrawBlended, placed as DrawPart.
    void DrawPartBlended(SpriteId id, Image16& target, Rect source, i32 x, i32 y, u32 factor) const;
    // The plain picture's pixels where the run-length mask of the same size is opaque.
    void DrawMasked(SpriteId picture, SpriteId mask, Image16& target, i32 x, i32 y) const;
    // 1 darken under the shape, 2 sheared shadow, 3 drop shadow, anything else plain.
    void DrawWithEffect(SpriteId id, Image16& target, i32 x, i32 y, u32 effect) const;
    // The shadows work on run-length sprites only and never draw the sprite's colours.
    void DarkenUnderShape(SpriteId id, Image16& target, i32 x, i32 y) const;
    void DrawShearedShadow(SpriteId id, Image16& target, i32 x, i32 y) const;
    void DrawDropShadow(SpriteId id, Image16& target, i32 x, i32 y) const;

    // The workers of the id-based calls; data is the sprite's words in its bank.
    static void Blit(const SpriteInfo& info, const u16* data, Image16& target, Rect source, i32 x, i32 y);
    static void BlitBlended(const SpriteInfo& info, const u16* data, Image16& target, Rect source, i32 x, i32 y,
                            u32 factor);

private:
    const u16* DataOf(SpriteId id, const SpriteInfo& info) const { return banks_[id >> 16].Data(info); }

    SpriteBank banks_[kBankCount];
    u32 changes_ = 0;
};

// The game's one picture store (bank 0 holds "game.gfx").
extern SpriteStore& TheSpriteStore;
