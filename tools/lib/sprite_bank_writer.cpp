/*
 * Packs pictures into one bank file in memory and unpacks such a file again. Sprites gather in the
 * writer by index; serializing walks them in that order, appends each one's words to a shared
 * pixel block and notes where they began in a fixed-size record, so a record's position is the
 * sprite's index. Run-length sprites pass through the encoder on the way out and the decoder on
 * the way in, and the two must agree on the control word. Failures come back as false with a
 * message that names the sprite where one is at fault.
 */
#include "tools/lib/sprite_bank_writer.h"

#include <algorithm>

#include "tools/lib/file_bytes.h"

namespace tools {

namespace {

// A control word holds the end-of-row mark in bit 15, the transparent pixels to skip in bits 8-14
// and the count of opaque pixels that follow in bits 0-7. So 0x8305 skips 3, draws 5 and ends the
// row.
constexpr u16 kLastRun = 0x8000;
constexpr int kMaxSkip = 127;
constexpr int kMaxOpaque = 255;
constexpr size_t kHeaderSize = 16;
constexpr size_t kGapSize = 16;
constexpr size_t kRecordSize = 13;

void PutU16(std::vector<u8>* out, u32 v) {
    out->push_back(u8(v));
    out->push_back(u8(v >> 8));
}

void PutU32(std::vector<u8>* out, u32 v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

u32 GetU16(const u8* p) { return u32(p[0]) | u32(p[1]) << 8; }
u32 GetU32(const u8* p) { return GetU16(p) | GetU16(p + 2) << 16; }

// Returns false in every case, so a caller can report and leave in one statement; error may be
// null.
bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

}  // namespace

SpriteImage::SpriteImage(int w, int h, bool rle)
    : width(w), height(h), pixels(size_t(w) * h, 0), opaque(size_t(w) * h, 0), runLength(rle) {}

void SpriteImage::Set(int x, int y, u16 colour) {
    const size_t i = size_t(y) * width + x;
    pixels[i] = colour;
    // A plain sprite may carry no opacity list, and then there is nothing to mark.
    if (!opaque.empty()) opaque[i] = 1;
}

bool EncodeRunLength(const SpriteImage& sprite, std::vector<u16>* words, std::string* error) {
    words->clear();
    words->push_back(0);  // N, filled in below
    for (int y = 0; y < sprite.height; ++y) {
        // 0 can stand for "no run in this row yet" because word 0 is N and never a control word.
        size_t last_control = 0;
        int pos = 0;
        int x = 0;
        while (x < sprite.width) {
            if (!sprite.IsOpaque(x, y)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < sprite.width && sprite.IsOpaque(end, y)) ++end;
            int gap = x - pos;
            // The skip field has 7 bits, so a wide gap is split into words that draw nothing: a
            // gap of 300 becomes skips of 127 and 127, and the remaining 46 goes into the run's
            // own word.
            while (gap > kMaxSkip) {
                words->push_back(u16(kMaxSkip << 8));
                gap -= kMaxSkip;
            }
            int start = x;
            // A run of 600 opaque pixels becomes counts of 255, 255 and 90. Only the first carries
            // the gap, since the others start where the previous one stopped.
            while (start < end) {
                const int count = std::min(end - start, kMaxOpaque);
                last_control = words->size();
                words->push_back(u16(gap << 8 | count));
                for (int i = 0; i < count; ++i) words->push_back(sprite.At(start + i, y));
                gap = 0;
                start += count;
            }
            pos = end;
            x = end;
        }
        // A fully transparent row still needs one word, or the decoder would take the next row's
        // words for it. Transparent pixels after the last run are not stored.
        if (last_control == 0) {
            words->push_back(kLastRun);
        } else {
            (*words)[last_control] |= kLastRun;
        }
    }
    const size_t n = words->size() - 1;
    if (n > 0xFFFF) {
        return Fail(error, "run-length sprite " + std::to_string(sprite.width) + "x" + std::to_string(sprite.height) +
                               " needs " + std::to_string(n) + " words, more than 65535");
    }
    (*words)[0] = u16(n);
    return true;
}

bool DecodeRunLength(const u16* words, size_t available, int width, int height, SpriteImage* sprite) {
    *sprite = SpriteImage(width, height, true);
    if (available < 1) return false;
    const size_t n = words[0];
    if (n + 1 > available) return false;
    size_t i = 1;
    const size_t end = n + 1;
    for (int y = 0; y < height; ++y) {
        int x = 0;
        for (;;) {
            if (i >= end) return false;
            const u16 control = words[i++];
            x += (control >> 8) & 0x7F;
            const int count = control & 0xFF;
            // Checked before any pixel is written, so a bad count can neither leave the row nor
            // read past the N words.
            if (x + count > width || i + count > end) return false;
            for (int k = 0; k < count; ++k) sprite->Set(x + k, y, words[i++]);
            x += count;
            if (control & kLastRun) break;
        }
    }
    // Words left over after the last row also make the data malformed.
    return i == end;
}

void SpriteBankWriter::Set(int index, const SpriteImage& sprite) {
    if (size_t(index) >= sprites_.size()) {
        SpriteImage empty(1, 1, false);
        // With no opacity list the filler's single pixel counts as opaque.
        empty.opaque.clear();
        sprites_.resize(size_t(index) + 1, empty);
    }
    sprites_[size_t(index)] = sprite;
}

int SpriteBankWriter::Add(const SpriteImage& sprite) {
    const int index = Count();
    Set(index, sprite);
    return index;
}

bool SpriteBankWriter::Serialize(std::vector<u8>* bytes, std::string* error) const {
    std::vector<u16> block;
    std::vector<u8> records;
    std::vector<u16> coded;
    for (size_t i = 0; i < sprites_.size(); ++i) {
        const SpriteImage& s = sprites_[i];
        const std::string name = "sprite " + std::to_string(i);
        if (s.width < 0 || s.height < 0 || s.width > 0xFFFF || s.height > 0xFFFF)
            return Fail(error, name + ": size out of range");
        const size_t area = size_t(s.width) * s.height;
        if (s.pixels.size() != area || (!s.opaque.empty() && s.opaque.size() != area))
            return Fail(error, name + ": pixel count does not match its size");
        if (s.anchorX < -32768 || s.anchorX > 32767 || s.anchorY < -32768 || s.anchorY > 32767)
            return Fail(error, name + ": anchor out of range");
        if (s.kind < 0 || s.kind > 7) return Fail(error, name + ": kind out of range");
        // Counted in words, not bytes, and taken before this sprite's words are appended.
        const u32 offset = u32(block.size());
        if (s.runLength) {
            std::string why;
            if (!EncodeRunLength(s, &coded, &why)) return Fail(error, name + ": " + why);
            block.insert(block.end(), coded.begin(), coded.end());
        } else {
            block.insert(block.end(), s.pixels.begin(), s.pixels.end());
        }
        if (block.size() * 2 > 0xFFFFFFFFull) return Fail(error, "pixel block too large");
        // A run-length sprite of kind 2 gives 1 | 2 << 1 = 5.
        records.push_back(u8((s.runLength ? 1 : 0) | s.kind << 1));
        PutU32(&records, offset);
        PutU16(&records, u32(s.width));
        PutU16(&records, u32(s.height));
        PutU16(&records, u16(i16(s.anchorX)));
        PutU16(&records, u16(i16(s.anchorY)));
    }
    // The output is touched only after every sprite has passed its checks, so a failure leaves the
    // caller's bytes as they were.
    bytes->clear();
    bytes->reserve(kHeaderSize + block.size() * 2 + kGapSize + records.size());
    PutU32(bytes, 0);
    PutU32(bytes, u32(sprites_.size()));
    PutU32(bytes, u32(block.size() * 2));
    PutU32(bytes, 0);
    for (u16 w : block) PutU16(bytes, w);
    bytes->insert(bytes->end(), kGapSize, 0);
    bytes->insert(bytes->end(), records.begin(), records.end());
    return true;
}

bool SpriteBankWriter::Write(const std::string& path, std::string* error) const {
    std::vector<u8> bytes;
    // The file is not written when serializing fails.
    return Serialize(&bytes, error) && WriteFileBytes(path, bytes, error);
}

bool ReadSpriteBank(const std::vector<u8>& bytes, std::vector<SpriteImage>* sprites, std::string* error) {
    sprites->clear();
    if (bytes.size() < kHeaderSize) return Fail(error, "shorter than the 16-byte header");
    const u32 count = GetU32(&bytes[4]);
    const u32 block_bytes = GetU32(&bytes[8]);
    if (block_bytes % 2 != 0) return Fail(error, "pixel block has an odd byte size");
    // Summed in 64 bits so that large header values cannot wrap. One plain 2 x 2 sprite gives 16 +
    // 8 + 16 + 13 = 53 bytes. The exact match keeps the block and record reads below inside the
    // file.
    const u64 expected = u64(kHeaderSize) + block_bytes + kGapSize + u64(count) * kRecordSize;
    if (expected != bytes.size()) {
        return Fail(error,
                    "file is " + std::to_string(bytes.size()) + " bytes, header says " + std::to_string(expected));
    }
    std::vector<u16> block(block_bytes / 2);
    for (size_t i = 0; i < block.size(); ++i) block[i] = u16(GetU16(&bytes[kHeaderSize + 2 * i]));
    const u8* record = &bytes[kHeaderSize + block_bytes + kGapSize];
    for (u32 i = 0; i < count; ++i, record += kRecordSize) {
        const std::string name = "sprite " + std::to_string(i);
        const u8 flags = record[0];
        const u32 offset = GetU32(record + 1);
        const int width = int(GetU16(record + 5));
        const int height = int(GetU16(record + 7));
        SpriteImage s;
        if (flags & 1) {
            // Even an empty run-length sprite has its N word, so an offset at the very end is
            // refused here, while a plain sprite of zero area may sit there.
            if (offset >= block.size()) return Fail(error, name + ": offset outside the pixel block");
            if (!DecodeRunLength(&block[offset], block.size() - offset, width, height, &s))
                return Fail(error, name + ": malformed run-length data");
        } else {
            const u64 area = u64(width) * height;
            if (offset + area > block.size()) return Fail(error, name + ": pixels outside the pixel block");
            s = SpriteImage(width, height, false);
            s.opaque.clear();
            std::copy(block.begin() + offset, block.begin() + offset + area, s.pixels.begin());
        }
        s.runLength = (flags & 1) != 0;
        s.kind = (flags >> 1) & 7;
        s.anchorX = i16(GetU16(record + 9));
        s.anchorY = i16(GetU16(record + 11));
        sprites->push_back(std::move(s));
    }
    return true;
}

}  // namespace tools
