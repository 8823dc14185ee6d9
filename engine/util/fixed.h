// 16.16 fixed-point number: 0x10000 is 1.0. Every duration, speed and frame time is Fixed
// seconds. Products and quotients go through 64 bits.
#pragma once

#include "engine/util/types.h"

struct Fixed {
    i32 raw = 0;

    static constexpr i32 kOneRaw = 0x10000;

    constexpr Fixed() = default;
    static constexpr Fixed FromRaw(i32 r) { return Fixed(r, 0); }
    static constexpr Fixed FromInt(i32 n) { return Fixed(static_cast<i32>(static_cast<u32>(n) << 16), 0); }
    static constexpr Fixed One() { return FromRaw(kOneRaw); }
    // raw >> 16 (arithmetic): rounds toward negative infinity.
    constexpr i32 ToInt() const { return raw >> 16; }
    constexpr i32 Raw() const { return raw; }

    // (a * b) >> 16 on the 64-bit product, arithmetic shift (rounds toward negative infinity).
    static constexpr Fixed Mul(Fixed a, Fixed b) {
        return FromRaw(static_cast<i32>((static_cast<i64>(a.raw) * b.raw) >> 16));
    }
    // (a << 16) / b in 64 bits, truncated toward zero; b = 0 gives 0.
    static constexpr Fixed Div(Fixed a, Fixed b) {
        return b.raw == 0 ? Fixed() : FromRaw(static_cast<i32>((static_cast<i64>(a.raw) * 65536) / b.raw));
    }
    static constexpr Fixed Sub(Fixed a, Fixed b) {
        return FromRaw(static_cast<i32>(static_cast<u32>(a.raw) - static_cast<u32>(b.raw)));
    }
    static constexpr bool GreaterEqual(Fixed a, Fixed b) { return a.raw >= b.raw; }

    constexpr Fixed operator+(Fixed o) const {
        return FromRaw(static_cast<i32>(static_cast<u32>(raw) + static_cast<u32>(o.raw)));
    }
    constexpr Fixed operator-(Fixed o) const { return Sub(*this, o); }
    constexpr Fixed operator-() const { return FromRaw(static_cast<i32>(0u - static_cast<u32>(raw))); }
    constexpr Fixed operator*(Fixed o) const { return Mul(*this, o); }
    constexpr Fixed operator/(Fixed o) const { return Div(*this, o); }
    Fixed& operator+=(Fixed o) { return *this = *this + o; }
    Fixed& operator-=(Fixed o) { return *this = *this - o; }
    constexpr bool operator==(Fixed o) const { return raw == o.raw; }
    constexpr bool operator!=(Fixed o) const { return raw != o.raw; }
    constexpr bool operator<(Fixed o) const { return raw < o.raw; }
    constexpr bool operator<=(Fixed o) const { return raw <= o.raw; }
    constexpr bool operator>(Fixed o) const { return raw > o.raw; }
    constexpr bool operator>=(Fixed o) const { return raw >= o.raw; }

private:
    constexpr Fixed(i32 r, int) : raw(r) {}
};
