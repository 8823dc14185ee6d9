// The steps word of a cell: what a step of the fast flood onto the cell may do and cost, packed
// into one word so that the flood reads one cell for it. The grids keep the bare words (the
// wide expansion reads eight at once); StepsWord reads and makes them.
#pragma once

#include "engine/util/types.h"

// Target-flag bits: a thing the flooding party may fight or pick up, and a construction's entry
// cell, which a route may end on but never pass through.
constexpr u8 kTargetCell = 1;
constexpr u8 kEntryOnly = 2;

// Bits 0-7 the directions a step may enter the cell in, 8-15 an orthogonal step's cost onto it,
// 16-23 a diagonal step's, then kTargetCell and kEntryOnly from bit 24. A blocked cell may be
// entered in no direction and keeps its mask in bits 8-15 and its cost in 16-23. Bit 26 marks
// the cells a fast flood may expand eight neighbours at once: those of the built box's core.
class StepsWord {
public:
    static constexpr u32 kTargetBit = static_cast<u32>(kTargetCell) << 24;
    static constexpr u32 kEntryOnlyBit = static_cast<u32>(kEntryOnly) << 24;
    // Set while a fast flood runs on a cell of the core.
    static constexpr u32 kCoreBit = 1u << 26;
    // Of the core and open every way.
    static constexpr u32 kWideBits = kCoreBit | 0xFFu;

    constexpr explicit StepsWord(u32 word) : bits(word) {}

    // The word of a cell of cost c (negative: blocked), the directions it may be left in and
    // its target flags.
    static constexpr StepsWord Pack(i32 c, u8 mask, u8 flag) {
        const u32 flags = static_cast<u32>(flag) << 24;
        if (c < 0) return StepsWord(static_cast<u32>(mask) << 8 | static_cast<u32>(static_cast<u8>(c)) << 16 | flags);
        return StepsWord(TurnMask(mask) | static_cast<u32>(c) << 8 | static_cast<u32>(c + (c >> 1)) << 16 | flags);
    }
    // Pack(c, 255, 0) without a branch, for loops the compiler makes wide.
    static constexpr StepsWord Ground(i32 c) {
        const u32 open = 0xFFu | static_cast<u32>(c) << 8 | static_cast<u32>(c + (c >> 1)) << 16;
        const u32 blocked = 0xFF00u | static_cast<u32>(static_cast<u8>(c)) << 16;
        return StepsWord(c < 0 ? blocked : open);
    }

    // A step in the direction may enter the cell.
    constexpr bool Enters(u32 direction) const { return (bits >> direction & 1) != 0; }
    // A step's cost onto the cell, orthogonal or diagonal.
    constexpr i32 StepCost(bool diagonal) const { return static_cast<i32>((bits >> (diagonal ? 16 : 8)) & 0xFF); }
    constexpr bool IsTarget() const { return (bits & kTargetBit) != 0; }
    constexpr bool IsEntryOnly() const { return (bits & kEntryOnlyBit) != 0; }
    constexpr bool IsCore() const { return (bits & kCoreBit) != 0; }
    constexpr bool IsWide() const { return (bits & kWideBits) == kWideBits; }
    constexpr StepsWord WithCore(bool core) const { return StepsWord((bits & ~kCoreBit) | (core ? kCoreBit : 0u)); }

    // The cells the word was packed from: the cost, the directions the cell may be left in, the
    // target flags.
    constexpr i8 Cost() const { return static_cast<i8>(static_cast<u8>((bits & 0xFFu) ? bits >> 8 : bits >> 16)); }
    constexpr u8 Mask() const { return static_cast<u8>((bits & 0xFFu) ? TurnMask(bits & 0xFFu) : bits >> 8 & 0xFFu); }
    constexpr u8 Target() const { return static_cast<u8>(bits >> 24 & 3u); }

    u32 bits;

private:
    // The directions a cell may be entered in from those it may be left in, and back.
    static constexpr u32 TurnMask(u32 mask) { return ((mask >> 4) | (mask << 4)) & 0xFFu; }
};
