// The buffer rules String and AnsiString share: a shared empty buffer that is never freed,
// capacity rounded to 16 units with room for the terminator, lengths clamped to a maximum.
#pragma once

#include <cstring>

#include "engine/util/types.h"

namespace text_buffer {

inline u32 RoundCapacity(u32 n) { return (n + 17) & ~15u; }

template <class C>
struct Ref {
    C*& chars;
    u32& capacity;
    u32& length;
    const C* empty;
    u32 maxLength;

    bool Owned() const { return chars != empty; }
    void Release() {
        if (Owned()) delete[] chars;
        chars = const_cast<C*>(empty);
        capacity = length = 0;
    }
    // Takes over another buffer's storage and leaves it empty.
    void Take(Ref other) {
        if (&other.chars == &chars) return;
        if (Owned()) delete[] chars;
        chars = other.chars;
        capacity = other.capacity;
        length = other.length;
        other.chars = const_cast<C*>(other.empty);
        other.capacity = other.length = 0;
    }
    // n = 0 frees; otherwise reallocates to the rounded size, keeping what fits.
    void SetCapacity(u32 n) {
        if (n > maxLength) n = maxLength;
        if (n == 0) {
            Release();
            return;
        }
        const u32 c = RoundCapacity(n);
        if (c == capacity) return;
        C* fresh = new C[c];
        u32 keep = 0;
        if (Owned()) {
            keep = length < n ? length : n;
            std::memcpy(fresh, chars, keep * sizeof(C));
            delete[] chars;
        }
        fresh[keep] = 0;
        chars = fresh;
        capacity = c;
        length = keep;
    }
    // n units of text, which may lie in this very buffer; n = 0 empties.
    void Assign(const C* text, u32 n) {
        if (!text || n == 0) {
            Release();
            return;
        }
        if (n > maxLength) n = maxLength;
        const u32 c = RoundCapacity(n);
        if (c == capacity) {
            std::memmove(chars, text, n * sizeof(C));
        } else {
            C* fresh = new C[c];
            std::memcpy(fresh, text, n * sizeof(C));  // copy before the old buffer goes
            if (Owned()) delete[] chars;
            chars = fresh;
            capacity = c;
        }
        length = n;
        chars[n] = 0;
    }
};

}  // namespace text_buffer
