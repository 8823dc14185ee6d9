// 8-bit indexed image: a font's glyph strip. Values are palette indexes (roles), not colours.
#pragma once

#include "engine/util/size.h"
#include "engine/util/types.h"

class Image8 {
public:
    Image8() = default;
    ~Image8() { Free(); }
    Image8(const Image8&) = delete;
    Image8& operator=(const Image8&) = delete;

    // width x height zeroed bytes; the old ones are released.
    void Create(Size size);
    void Free();

    u32 Capacity() const { return capacity_; }
    u32 Width() const { return width_; }
    u32 Height() const { return height_; }
    u8* Pixels() { return pixels_; }
    const u8* Pixels() const { return pixels_; }
    const u8* Row(i32 y) const { return pixels_ + static_cast<u32>(y) * width_; }

private:
    u32 capacity_ = 0;
    u8* pixels_ = nullptr;
    u32 width_ = 0;
    u32 height_ = 0;
};
