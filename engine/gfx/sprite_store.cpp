/*
 * Loads banks of sprites into memory and draws them into 16-bit images with clipping, blending,
 * masking and shadows. Loading validates every sprite once, and the drawing loops depend on that:
 * they follow the run-length words without bounds checks. A drawing call looks up the record by
 * id, clips the source and target rects together, then copies rows or walks the runs and hands
 * each visible stretch to a small pixel operation. Run-length rows have no index, so rows that are
 * clipped away at the top must still be walked. Loading or freeing a bank invalidates its records
 * and pixels and moves the store's change counter.
 */
#include "engine/gfx/sprite_store.h"

#include <cstring>

#include "engine/gfx/blend.h"
#include "engine/gfx/image16.h"
#include "engine/platform/stream.h"

namespace {

// Set in the control word that ends a row. Bits 8..14 hold the transparent gap before the run and
// bits 0..7 the number of pixels that follow: 0x8305 skips 3 columns, draws 5 pixels and closes
// the row.
constexpr u16 kLastRun = 0x8000;
constexpr u32 kHeaderBytes = 16;
// These bytes lie between the pixel block and the records; they are read along with the rest but
// not used.
constexpr u32 kGapBytes = 16;
// Packed size in the file: one flag byte, a four-byte offset and four two-byte fields. The struct
// in memory may be padded, so records are decoded field by field.
constexpr u32 kRecordBytes = 13;
// Indexes are the low 16 bits of a SpriteId: more sprites could never be named.
constexpr u32 kMaxSprites = 0x10000;

// Built from bytes, low byte first, so neither the machine's byte order nor the alignment of p
// matters.
u32 GetU16(const u8* p) { return u32(p[0]) | u32(p[1]) << 8; }
u32 GetU32(const u8* p) { return GetU16(p) | GetU16(p + 2) << 16; }

// Calls run(column, pixels, count) for every run of one run-length row with opaque pixels and
// returns the first word after the row. The data was checked at load.
template <typename Run>
const u16* WalkRow(const u16* w, Run&& run) {
    i32 col = 0;
    for (;;) {
        const u16 control = *w++;
        col += (control >> 8) & 0x7F;
        const i32 n = control & 0xFF;
        // A control word may carry no pixels, as in a blank row or a gap wider than 127. Skipping
        // the call lets callbacks count on n being at least 1.
        if (n != 0) run(col, w, n);
        w += n;
        col += n;
        if (control & kLastRun) return w;
    }
}

const u16* SkipRow(const u16* w) {
    return WalkRow(w, [](i32, const u16*, i32) {});
}

// Places a sprite's source rect at (x, y) plus anchor and clips both; false when nothing is left.
bool Place(const SpriteInfo& info, const Image16& target, Rect& source, i32 x, i32 y, Rect& dest) {
    // The anchor is applied here, once, for all callers. Source is changed in place, so after a
    // true result the caller must use the clipped source and not its original one.
    dest = Rect(x + info.anchorX, y + info.anchorY, source.width, source.height);
    return ClipBlit(dest, target.Bounds(), source, Rect(0, 0, info.width, info.height));
}

// Applies span(targetPixels, spritePixels, count) to every opaque stretch of the clipped source
// rect of a run-length sprite of the width drawn with its clipped source's top-left at dest.
template <typename Span>
void ForEachOpaqueSpan(const u16* data, i32 width, Image16& target, const Rect& source, const Rect& dest,
                       Span&& span) {
    const u16* w = data + 1;  // after the word count
    for (i32 r = 0; r < source.y; ++r) w = SkipRow(w);
    const i32 left = source.x, right = source.x + source.width;
    // Clipping at the top or bottom alone still takes this path, as only the columns decide it.
    if (left == 0 && right == width) {
        // Whole rows (most drawings): no run needs cutting.
        for (i32 r = 0; r < source.height; ++r) {
            u16* row = target.Row(dest.y + r) + dest.x;
            w = WalkRow(w, [&](i32 col, const u16* px, i32 n) { span(row + col, px, n); });
        }
        return;
    }
    for (i32 r = 0; r < source.height; ++r) {
        u16* row = target.Row(dest.y + r);
        w = WalkRow(w, [&](i32 col, const u16* px, i32 n) {
            // Cuts the run to the visible columns. With left 15 and right 25, a run of 20 pixels
            // from column 10 gives a = 15 and b = 25: ten pixels are taken from px + 5 and written
            // from dest.x on. A run wholly outside gives a >= b, but the walk goes on to find the
            // next row.
            const i32 a = col > left ? col : left;
            const i32 b = col + n < right ? col + n : right;
            if (a < b) span(row + dest.x + (a - left), px + (a - col), b - a);
        });
    }
}

// n >= 1 pixels from a sprite's run into the target (they never overlap). Runs are mostly short,
// so those up to 31 pixels go by two fixed-size moves that meet or overlap in the middle, with
// no call; the longer by memcpy.
inline void CopyRun(u16* d, const u16* s, i32 n) {
    auto two = [d, s, n](auto chunk) {
        constexpr size_t k = sizeof chunk;
        // Byte offset of the second move, which ends exactly at the run's end. For n = 11 the
        // chunk is 16 bytes and end is 22 - 16 = 6, so the moves cover pixels 0..7 and 3..10. This
        // needs n to be at least one chunk and at most two, which the tests below ensure.
        const size_t end = size_t(n) * sizeof(u16) - k;
        decltype(chunk) a, b;
        std::memcpy(&a, s, k);
        std::memcpy(&b, reinterpret_cast<const u8*>(s) + end, k);
        std::memcpy(d, &a, k);
        std::memcpy(reinterpret_cast<u8*>(d) + end, &b, k);
    };
    // Only the size of these types matters: 8 and 16 pixels moved as one value.
    struct Bytes16 {
        u64 lo, hi;
    };
    struct Bytes32 {
        u64 q[4];
    };
    if (n >= 32)
        std::memcpy(d, s, size_t(n) * sizeof(u16));
    else if (n >= 16)
        two(Bytes32{});
    else if (n >= 8)
        two(Bytes16{});
    else if (n >= 4)
        two(u64{});
    else if (n >= 2)
        two(u32{});
    else
        *d = *s;
}

// The same over the whole sprite placed at (x, y) without the anchor: the shadows' shape.
template <typename Span>
void ForEachShapeSpan(const SpriteInfo& info, const u16* data, Image16& target, i32 x, i32 y, Span&& span) {
    // Callers have already added the anchor and their shadow offset to x and y.
    Rect source(0, 0, info.width, info.height);
    Rect dest(x, y, info.width, info.height);
    if (!ClipBlit(dest, target.Bounds(), source, Rect(0, 0, info.width, info.height))) return;
    ForEachOpaqueSpan(data, info.width, target, source, dest, span);
}

}  // namespace

// --- bank ----------------------------------------------------------------------------------------

bool SpriteBank::Fail(const char* why) {
    Free();
    // Only the pointer is kept, so the reason must outlive the bank; the callers pass string
    // literals.
    error_ = why;
    return false;
}

// The pointers are cleared because this can run again on an empty bank, for example from the
// store's destructor and then the bank's own. The last error is left in place for the caller to
// read.
void SpriteBank::Free() {
    delete[] block_;
    delete[] infos_;
    block_ = nullptr;
    infos_ = nullptr;
    blockBytes_ = 0;
    count_ = 0;
}

// Sums are made in 64 bits so that a large offset cannot wrap and pass the test. Offsets and
// lengths count 16-bit words, not bytes.
bool SpriteBank::CheckSprite(const SpriteInfo& info) const {
    const u64 words = blockBytes_ / 2;
    if (!info.IsRunLength()) return u64(info.offset) + u64(info.width) * info.height <= words;
    if (u64(info.offset) + 1 > words) return false;
    // A run-length sprite starts with the number of words that follow. With offset 100 and a count
    // of 40, the data is words 101..140 and end is 141.
    const u64 end = u64(info.offset) + 1 + block_[info.offset];
    if (end > words) return false;
    u64 i = u64(info.offset) + 1;
    for (u32 y = 0; y < info.height; ++y) {
        u32 x = 0;
        for (;;) {
            if (i >= end) return false;  // the row does not end inside the sprite's words
            const u16 control = block_[i++];
            x += (control >> 8) & 0x7F;
            const u32 n = control & 0xFF;
            // The first test keeps drawing inside the sprite's width, the second keeps reading
            // inside its words. The gap is already in x, so a gap without pixels is held to the
            // width too.
            if (x + n > info.width || i + n > end) return false;
            i += n;
            x += n;
            if (control & kLastRun) break;
        }
    }
    // The rows must use up the word count exactly; leftover words are refused as well.
    return i == end;
}

// The sizes in the header are checked against what the stream still holds before anything is
// allocated, so a false count cannot cause a huge allocation. The old bank is gone from the first
// step on, even if the new one is then refused.
bool SpriteBank::Load(Stream& stream) {
    Free();
    error_ = "";
    u8 header[kHeaderBytes];
    if (stream.Read(header, kHeaderBytes) != kHeaderBytes) return Fail("the header is cut short");
    const u32 count = GetU32(header + 4);
    const u32 bytes = GetU32(header + 8);
    if (count > kMaxSprites) return Fail("the sprite count is beyond 65536");
    if (bytes % 2 != 0) return Fail("the pixel block is not a whole number of pixels");
    const u32 size = stream.Size(), at = stream.Tell();
    // The guard keeps the unsigned subtraction from wrapping when the position lies beyond the
    // size.
    const u64 left = size >= at ? size - at : 0;
    if (u64(bytes) + kGapBytes + u64(count) * kRecordBytes > left)
        return Fail("the file is shorter than its pixel block and records");

    const u32 words = bytes / 2;
    const u32 rest = bytes + kGapBytes + count * kRecordBytes;  // fits: checked against the size
    u8* raw = new u8[rest];
    const bool read = stream.Read(raw, rest) == rest;
    if (!read) {
        delete[] raw;
        return Fail("the file could not be read to its end");
    }
    block_ = new u16[words + 1];
    // Converted to native words once, so that drawing can use the block directly.
    for (u32 i = 0; i < words; ++i) block_[i] = static_cast<u16>(GetU16(raw + 2 * i));
    blockBytes_ = bytes;
    infos_ = new SpriteInfo[count + 1];
    const u8* r = raw + bytes + kGapBytes;
    for (u32 i = 0; i < count; ++i, r += kRecordBytes) {
        SpriteInfo& info = infos_[i];
        info.flags = r[0];
        info.offset = GetU32(r + 1);
        info.width = static_cast<u16>(GetU16(r + 5));
        info.height = static_cast<u16>(GetU16(r + 7));
        // The anchors are signed: 0xFFFF in the file means -1.
        info.anchorX = static_cast<i16>(GetU16(r + 9));
        info.anchorY = static_cast<i16>(GetU16(r + 11));
    }
    delete[] raw;
    count_ = count;
    // Runs only when block, size and records are all in place, since the check reads them. One
    // malformed sprite rejects the whole bank. The message is chosen before Fail frees the records
    // it looks at.
    for (u32 i = 0; i < count; ++i) {
        if (!CheckSprite(infos_[i])) {
            return Fail(infos_[i].IsRunLength() ? "a run-length sprite's data is malformed or outside the pixel block"
                                                : "a sprite's pixels lie outside the pixel block");
        }
    }
    return true;
}

// --- store ---------------------------------------------------------------------------------------

SpriteStore::~SpriteStore() {
    // Testing before the decrement lets an unsigned counter run from 15 down to 0 and stop.
    for (u32 i = kBankCount; i-- > 0;) banks_[i].Free();
}

bool SpriteStore::LoadBank(u32 bank, Stream& stream) {
    if (bank >= kBankCount) return false;
    // Counted before the outcome is known, because a refused load also empties the bank.
    ++changes_;
    return banks_[bank].Load(stream);
}

void SpriteStore::FreeBank(u32 bank) {
    if (bank >= kBankCount) return;
    ++changes_;
    banks_[bank].Free();
}

// The high half of the id is the bank and the low half the index: 0x00020005 is sprite 5 of bank
// 2, while 0x00100000 names bank 16 and gives null. The pointer holds only until that bank is
// loaded or freed.
const SpriteInfo* SpriteStore::Find(SpriteId id) const {
    const u32 bank = id >> 16;
    if (bank >= kBankCount) return nullptr;
    return banks_[bank].Info(id & 0xFFFF);
}

Size SpriteStore::GetSize(SpriteId id) const {
    const SpriteInfo* info = Find(id);
    return info ? Size(info->width, info->height) : Size(0, 0);
}

Point SpriteStore::GetAnchor(SpriteId id) const {
    const SpriteInfo* info = Find(id);
    return info ? Point(info->anchorX, info->anchorY) : Point(0, 0);
}

// A missing sprite gives 0, the same as an existing sprite of kind 0; callers who must tell them
// apart use Exists.
u32 SpriteStore::GetKind(SpriteId id) const {
    const SpriteInfo* info = Find(id);
    return info ? info->Kind() : 0;
}

void SpriteStore::Blit(const SpriteInfo& info, const u16* data, Image16& target, Rect source, i32 x, i32 y) {
    Rect dest;
    if (!Place(info, target, source, x, y, dest)) return;
    if (!info.IsRunLength()) {
        for (i32 r = 0; r < source.height; ++r) {
            // Plain sprites have no leading word count, and their rows are the full sprite width
            // apart, however narrow the source is.
            const u16* s = data + u32(source.y + r) * info.width + source.x;
            std::memcpy(target.Row(dest.y + r) + dest.x, s, size_t(source.width) * sizeof(u16));
        }
        return;
    }
    ForEachOpaqueSpan(data, info.width, target, source, dest,
                      [](u16* d, const u16* s, i32 n) { CopyRun(d, s, n); });
}

void SpriteStore::BlitBlended(const SpriteInfo& info, const u16* data, Image16& target, Rect source, i32 x, i32 y,
                              u32 factor) {
    // Tested before the plain case, so factor 0 draws nothing for either sort of sprite.
    if (factor == 0) return;
    if (!info.IsRunLength()) {
        Blit(info, data, target, source, x, y);
        return;
    }
    // Clamped while still unsigned, so a huge factor cannot turn negative in the cast.
    const i32 f = factor > 63 ? 63 : static_cast<i32>(factor);
    Rect dest;
    if (!Place(info, target, source, x, y, dest)) return;
    ForEachOpaqueSpan(data, info.width, target, source, dest, [f](u16* d, const u16* s, i32 n) {
        for (i32 i = 0; i < n; ++i) d[i] = blend::Blend64(d[i], s[i], f);
    });
}

void SpriteStore::Draw(SpriteId id, Image16& target, i32 x, i32 y) const {
    const SpriteInfo* info = Find(id);
    if (info) Blit(*info, DataOf(id, *info), target, Rect(0, 0, info->width, info->height), x, y);
}

void SpriteStore::DrawPart(SpriteId id, Image16& target, Rect source, i32 x, i32 y) const {
    const SpriteInfo* info = Find(id);
    if (info) Blit(*info, DataOf(id, *info), target, source, x, y);
}

void SpriteStore::Tile(SpriteId id, Image16& target, Rect source, Rect targetRect) const {
    const SpriteInfo* info = Find(id);
    // An empty source would leave the steps below at zero and the loops without end.
    if (!info || source.width <= 0 || source.height <= 0) return;
    const u16* data = DataOf(id, *info);
    const i32 sw = source.width, sh = source.height;
    for (i32 ty = 0; ty < targetRect.height; ty += sh) {
        // The last tile is cut to what remains: a target 100 wide and a source of 32 give tiles at
        // 0, 32, 64 and 96, the last only 4 wide. Blit adds the sprite's anchor to every tile, so
        // a tile with an anchor shifts the whole pattern.
        const i32 h = targetRect.height - ty < sh ? targetRect.height - ty : sh;
        for (i32 tx = 0; tx < targetRect.width; tx += sw) {
            const i32 w = targetRect.width - tx < sw ? targetRect.width - tx : sw;
            Blit(*info, data, target, Rect(source.x, source.y, w, h), targetRect.x + tx, targetRect.y + ty);
        }
    }
}

// A missing sprite has size 0 x 0, which Tile turns away.
void SpriteStore::FillRect(SpriteId id, Image16& target, Rect rect) const {
    const Size size = GetSize(id);
    Tile(id, target, Rect(0, 0, size.width, size.height), rect);
}

void SpriteStore::DrawBlended(SpriteId id, Image16& target, i32 x, i32 y, u32 factor) const {
    const SpriteInfo* info = Find(id);
    if (info) {
        BlitBlended(*info, DataOf(id, *info), target, Rect(0, 0, info->width, info->height), x, y, factor);
    }
}

void SpriteStore::DrawPartBlended(SpriteId id, Image16& target, Rect source, i32 x, i32 y, u32 factor) const {
    const SpriteInfo* info = Find(id);
    if (info) BlitBlended(*info, DataOf(id, *info), target, source, x, y, factor);
}

void SpriteStore::DrawMasked(SpriteId picture, SpriteId mask, Image16& target, i32 x, i32 y) const {
    const SpriteInfo* pic = Find(picture);
    const SpriteInfo* msk = Find(mask);
    // The picture must be plain so that its pixels can be indexed directly, and the mask
    // run-length so that it has a shape. Equal sizes let one clipped source serve both.
    if (!pic || !msk || pic->IsRunLength() || !msk->IsRunLength() || pic->width != msk->width ||
        pic->height != msk->height) {
        return;
    }
    Rect source(0, 0, pic->width, pic->height);
    Rect dest;
    // Only the picture's anchor counts; the mask's is not used.
    if (!Place(*pic, target, source, x, y, dest)) return;
    const u16* pixels = DataOf(picture, *pic);
    const u16* w = DataOf(mask, *msk) + 1;
    for (i32 r = 0; r < source.y; ++r) w = SkipRow(w);
    const i32 left = source.x, right = source.x + source.width;
    for (i32 r = 0; r < source.height; ++r) {
        u16* row = target.Row(dest.y + r);
        const u16* picRow = pixels + u32(source.y + r) * pic->width;
        w = WalkRow(w, [&](i32 col, const u16*, i32 n) {
            const i32 a = col > left ? col : left;
            const i32 b = col + n < right ? col + n : right;
            // The columns come from the mask's run but the pixels from the picture. picRow is the
            // start of the picture's row, so a is added as it is, without taking off the run's
            // column.
            if (a < b) CopyRun(row + dest.x + (a - left), picRow + a, b - a);
        });
    }
}

void SpriteStore::DarkenUnderShape(SpriteId id, Image16& target, i32 x, i32 y) const {
    const SpriteInfo* info = Find(id);
    if (!info || !info->IsRunLength()) return;
    ForEachShapeSpan(*info, DataOf(id, *info), target, x + info->anchorX, y + info->anchorY,
                     [](u16* d, const u16*, i32 n) {
                         blend::Darken75Span(d, n);
                     });
}

// The shape falls one pixel left of the sprite and two below it. The sprite has to be drawn
// afterwards if it is to lie on top.
void SpriteStore::DrawDropShadow(SpriteId id, Image16& target, i32 x, i32 y) const {
    const SpriteInfo* info = Find(id);
    if (!info || !info->IsRunLength()) return;
    ForEachShapeSpan(*info, DataOf(id, *info), target, x + info->anchorX - 1, y + info->anchorY + 2,
                     [](u16* d, const u16*, i32 n) {
                         blend::Darken50Span(d, n);
                     });
}

void SpriteStore::DrawShearedShadow(SpriteId id, Image16& target, i32 x, i32 y) const {
    const SpriteInfo* info = Find(id);
    if (!info || !info->IsRunLength()) return;
    // Half height, every other row of the sprite, each shadow row one pixel further right: a
    // shadow falling to the upper left.
    const i32 half = (info->height + 1) / 2;
    // The box holds all rows with their shifts: a sprite 10 wide with 3 shadow rows needs 10 + 3 -
    // 1 = 12 columns. The lowest shadow row lies one above the sprite's bottom row and starts one
    // pixel left of it.
    Rect box(x + info->anchorX - half, y + info->anchorY + info->height - half - 1, info->width + half - 1, half);
    if (!box.ClipTo(target.Bounds())) return;
    // The unclipped corner is needed again because ClipTo has changed box, while the shift of each
    // row counts from the full shape.
    const i32 boxX = x + info->anchorX - half;
    const i32 boxY = y + info->anchorY + info->height - half - 1;
    const u16* w = DataOf(id, *info) + 1;
    for (i32 k = 0; k < half; ++k) {
        const i32 screenY = boxY + k;
        // Rows outside the target are still walked to reach the data of the next one; a null row
        // only stops the drawing.
        const bool visible = screenY >= box.y && screenY < box.y + box.height;
        u16* row = visible ? target.Row(screenY) : nullptr;
        const i32 origin = boxX + k;
        w = WalkRow(w, [&](i32 col, const u16*, i32 n) {
            if (!row) return;
            i32 a = origin + col, b = origin + col + n;
            if (a < box.x) a = box.x;
            if (b > box.x + box.width) b = box.x + box.width;
            if (a < b) blend::Darken50Span(row + a, b - a);
        });
        // With an odd height nothing follows the last row used, so the test keeps the walk from
        // running past the sprite's data: for height 5 and k = 2 it compares 5 < 5.
        if (2 * k + 1 < info->height) w = SkipRow(w);  // the odd rows are left out
    }
}

// Effects 1 to 3 draw the shadow alone, and nothing at all for a plain sprite.
void SpriteStore::DrawWithEffect(SpriteId id, Image16& target, i32 x, i32 y, u32 effect) const {
    switch (effect) {
        case 1: DarkenUnderShape(id, target, x, y); break;
        case 2: DrawShearedShadow(id, target, x, y); break;
        case 3: DrawDropShadow(id, target, x, y); break;
        default: Draw(id, target, x, y); break;
    }
}
