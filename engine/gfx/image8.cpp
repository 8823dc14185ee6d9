/*
 * Allocates and releases the zeroed bytes of an indexed image; negative sides count as 0, and an
 * empty area leaves the pixel pointer null.
 */
#include "engine/gfx/image8.h"

#include <cstring>

void Image8::Create(Size size) {
    Free();
    const u32 w = size.width > 0 ? static_cast<u32>(size.width) : 0;
    const u32 h = size.height > 0 ? static_cast<u32>(size.height) : 0;
    width_ = w;
    height_ = h;
    capacity_ = w * h;
    if (capacity_ != 0) {
        pixels_ = new u8[capacity_];
        std::memset(pixels_, 0, capacity_);
    }
}

void Image8::Free() {
    delete[] pixels_;
    pixels_ = nullptr;
    capacity_ = 0;
    width_ = 0;
    height_ = 0;
}
