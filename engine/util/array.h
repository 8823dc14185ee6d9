// Growable array of plain elements, the sorted key/value arrays and the point stack.
//
// The block comes from the C heap and grows 0, 1, 2, 4, 8, ... elements; elements are moved
// bitwise when it grows, so an element type must be trivially copyable or say with
// TW_MOVES_BITWISE that it holds nothing that points into itself (String does not).
// Failure to grow is a 0 result with the array unchanged. Removing elements never shrinks the
// block; Clear (and destruction) destroys the elements and frees it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/util/moves_bitwise.h"
#include "engine/util/point.h"
#include "engine/util/types.h"

// Bytes held by a block of the C heap (null holds 0).
std::size_t MemSize(const void* block);

template <typename T>
class Array {
    static_assert(MovesBitwise<T>::value, "Array moves its elements bitwise: declare the type TW_MOVES_BITWISE");

public:
    Array() = default;
    Array(const Array& other) { CopyFrom(other); }
    Array(Array&& other) noexcept : items_(other.items_), count_(other.count_), capacity_(other.capacity_) {
        other.items_ = nullptr;
        other.count_ = other.capacity_ = 0;
    }
    Array& operator=(const Array& other) {
        if (this != &other) {
            Clear();
            CopyFrom(other);
        }
        return *this;
    }
    Array& operator=(Array&& other) noexcept {
        if (this != &other) {
            Clear();
            std::swap(items_, other.items_);
            std::swap(count_, other.count_);
            std::swap(capacity_, other.capacity_);
        }
        return *this;
    }
    ~Array() { Clear(); }

    // Null block: a fresh block. bytes 0: frees and returns null. Otherwise a new block with
    // min(MemSize(block), bytes) bytes copied over; on failure null and the old block is kept.
    static void* Realloc(void* block, std::size_t bytes) {
        if (!block) return bytes ? std::malloc(bytes) : nullptr;
        if (bytes == 0) {
            std::free(block);
            return nullptr;
        }
        void* fresh = std::malloc(bytes);
        if (!fresh) return nullptr;
        std::size_t old = MemSize(block);
        std::memcpy(fresh, block, old < bytes ? old : bytes);
        std::free(block);
        return fresh;
    }

    // Copies the element behind the last one; 1, or 0 when memory could not be had.
    // The element may be one of this array's own.
    int Append(const T& element) {
        if (count_ == capacity_) {
            const u32 index = IndexOf(&element);
            if (index < count_) {  // one of our own: find it again in the new block
                if (!Grow()) return 0;
                new (&items_[count_]) T(items_[index]);
                ++count_;
                return 1;
            }
            if (!Grow()) return 0;
        }
        new (&items_[count_]) T(element);
        ++count_;
        return 1;
    }

    // Stores the element at index (<= count; count appends), moving the rest up by one.
    // The element may be one of this array's own.
    int InsertAt(u32 index, const T& element) {
        if (index >= count_) return Append(element);
        alignas(T) unsigned char copy[sizeof(T)];
        new (copy) T(element);  // before the move: element may live in the block
        if (count_ == capacity_ && !Grow()) {
            reinterpret_cast<T*>(copy)->~T();
            return 0;
        }
        std::memmove(static_cast<void*>(items_ + index + 1), static_cast<const void*>(items_ + index),
                     (count_ - index) * sizeof(T));
        std::memcpy(static_cast<void*>(items_ + index), copy, sizeof(T));  // bitwise move in
        ++count_;
        return 1;
    }

    // First index whose key is greater than key (elements that begin with an i32 key).
    u32 UpperBound(i32 key) const {
        u32 position = 0, n = count_;
        while (n != 0) {
            u32 h = n / 2;
            if (key < items_[position + h].key) {
                n = h;
            } else {
                position += h + 1;
                n -= h + 1;
            }
        }
        return position;
    }

    // Inserts element after the last element whose key is not greater; returns the insert's
    // result (0 when memory could not be had).
    int InsertSortedElement(const T& element) {
        const i32 key = element.key;
        if (count_ == 0 || key >= items_[count_ - 1].key) return Append(element);
        u32 position = key < items_[0].key ? 0 : UpperBound(key);
        return InsertAt(position, element);
    }
    // {key, value} for the Keyed arrays.
    template <typename V>
    int InsertSorted(const V& value, i32 key) {
        return InsertSortedElement(T{key, value});
    }

    // Removes the element at index; the ones behind it move down.
    void RemoveAt(u32 index) {
        if (index >= count_) return;
        items_[index].~T();
        std::memmove(static_cast<void*>(items_ + index), static_cast<const void*>(items_ + index + 1),
                     (count_ - index - 1) * sizeof(T));
        --count_;
    }
    // Destroys the elements from n on; the block is kept.
    void Truncate(u32 n) {
        while (count_ > n) items_[--count_].~T();
    }
    // Destroys every element and frees the block.
    void Clear() {
        Truncate(0);
        std::free(items_);
        items_ = nullptr;
        capacity_ = 0;
    }

    u32 Count() const { return count_; }
    u32 Capacity() const { return capacity_; }
    bool IsEmpty() const { return count_ == 0; }
    T* Items() { return items_; }
    const T* Items() const { return items_; }
    T& operator[](u32 i) { return items_[i]; }
    const T& operator[](u32 i) const { return items_[i]; }
    T& Last() { return items_[count_ - 1]; }
    const T& Last() const { return items_[count_ - 1]; }
    T* begin() { return items_; }
    T* end() { return items_ + count_; }
    const T* begin() const { return items_; }
    const T* end() const { return items_ + count_; }

protected:
    // Index of an element of this array's block, or count when p lies elsewhere.
    u32 IndexOf(const T* p) const {
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(p);
        const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(items_);
        if (!items_ || at < base || at >= base + static_cast<std::uintptr_t>(count_) * sizeof(T)) return count_;
        return static_cast<u32>((at - base) / sizeof(T));
    }
    // 0 -> 1, else doubles; false (nothing changed) when the heap says no.
    bool Grow() {
        u32 capacity = capacity_ == 0 ? 1 : count_ * 2;
        if (capacity <= count_ || capacity > 0xFFFFFFFFu / sizeof(T)) return false;
        void* block = Realloc(items_, static_cast<std::size_t>(capacity) * sizeof(T));
        if (!block) return false;
        items_ = static_cast<T*>(block);
        capacity_ = capacity;
        return true;
    }

private:
    void CopyFrom(const Array& other) {
        for (u32 i = 0; i < other.count_; ++i)
            if (!Append(other.items_[i])) break;
    }

    T* items_ = nullptr;
    u32 count_ = 0;
    u32 capacity_ = 0;
};

// Element of the sorted arrays: an i32 key, then the value. Sorted by ascending key; equal keys
// keep their order of insertion.
template <typename T>
struct Keyed {
    i32 key;
    T value;
};

template <typename T>
using SortedArray = Array<Keyed<T>>;

// Points used last-in first-out.
class PointStack : public Array<Point> {
public:
    int Push(const Point& p) { return Append(p); }
    // Takes the last point; false when the stack is empty.
    bool Pop(Point* out) {
        if (IsEmpty()) return false;
        *out = Last();
        Truncate(Count() - 1);
        return true;
    }
};
