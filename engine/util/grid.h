// Two-dimensional array of one cell type, stored row by row (cell (x, y) at y * width + x).
// Classes derive from it where a grid needs more (a fog map, a path-finder state grid).
#pragma once

#include <new>

#include "engine/util/types.h"

template <typename T>
class Grid {
public:
    Grid() = default;
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;
    virtual ~Grid() { Free(); }

    // Frees the old cells (always, even at the same size), stores the size and allocates
    // width x height cells whose contents are not set. False when the cells cannot be had
    // (or the size is negative or too large): the grid then holds no cells.
    bool Resize(i32 width, i32 height) {
        Free();
        if (width < 0 || height < 0) return false;
        u64 n = static_cast<u64>(width) * static_cast<u64>(height);
        width_ = width;
        height_ = height;
        if (n == 0) return true;
        if (n > (static_cast<u64>(1) << 40) / sizeof(T)) {
            width_ = height_ = 0;
            return false;
        }
        cells_ = new (std::nothrow) T[static_cast<std::size_t>(n)];
        if (!cells_) {
            width_ = height_ = 0;
            return false;
        }
        return true;
    }

    void Fill(const T& value) {
        const i64 n = static_cast<i64>(width_) * height_;
        // Copies: the value could alias the cells, and a byte store could alias the member, so
        // the loop would reload them per cell instead of vectorising.
        const T v = value;
        T* cells = cells_;
        for (i64 i = 0; i < n; ++i) cells[i] = v;
    }

    // Exchanges cells and sizes with the other grid (a kept grid handed on without a copy).
    void Swap(Grid& other) {
        const i32 w = width_, h = height_;
        T* const c = cells_;
        width_ = other.width_;
        height_ = other.height_;
        cells_ = other.cells_;
        other.width_ = w;
        other.height_ = h;
        other.cells_ = c;
    }

    i32 Width() const { return width_; }
    i32 Height() const { return height_; }
    T* Cells() { return cells_; }
    const T* Cells() const { return cells_; }
    bool InBounds(i32 x, i32 y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    T& At(i32 x, i32 y) { return cells_[static_cast<i64>(y) * width_ + x]; }
    const T& At(i32 x, i32 y) const { return cells_[static_cast<i64>(y) * width_ + x]; }

protected:
    void Free() {
        delete[] cells_;
        cells_ = nullptr;
        width_ = height_ = 0;
    }

    i32 width_ = 0;
    i32 height_ = 0;
    T* cells_ = nullptr;
};
