// The steps word of a cell: what a step of the fast flood onto the cell may do and cost, packed
// into one word so that the flood reads one cell for it.
#pragma once

#include <cstdint>

// Target-flag bits: a thing the flooding party may fight or pick up, and a construction's entry
// cell, which a route may end on but never pass through.
constexpr uint8_t kTargetCell = 1;
constexpr uint8_t kEntryOnly = 2;

// A cell's steps word (PlannerGrids::steps).
constexpr uint32_t kStepTarget = static_cast<uint32_t>(kTargetCell) << 24;
constexpr uint32_t kStepEntryOnly = static_cast<uint32_t>(kEntryOnly) << 24;
// The directions a cell may be entered in from those it may be left in, and back.
constexpr uint32_t TurnMask(uint32_t mask) { return ((mask >> 4) | (mask << 4)) & 0xFFu; }
constexpr uint32_t PackSteps(int32_t c, uint8_t mask, uint8_t flag) {
    const uint32_t flags = static_cast<uint32_t>(flag) << 24;
    if (c < 0) return static_cast<uint32_t>(mask) << 8 | static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 | flags;
    return TurnMask(mask) | static_cast<uint32_t>(c) << 8 | static_cast<uint32_t>(c + (c >> 1)) << 16 | flags;
}
// The cells a steps word was packed from.
constexpr int8_t StepsCost(uint32_t s) {
    return static_cast<int8_t>(static_cast<uint8_t>((s & 0xFFu) ? s >> 8 : s >> 16));
}
constexpr uint8_t StepsMask(uint32_t s) { return static_cast<uint8_t>((s & 0xFFu) ? TurnMask(s & 0xFFu) : s >> 8 & 0xFFu); }
constexpr uint8_t StepsTarget(uint32_t s) { return static_cast<uint8_t>(s >> 24 & 3u); }
// Set while a fast flood runs on a cell of the core that may be left in every direction.
constexpr uint32_t kStepCore = 1u << 26;
constexpr uint32_t kWideCell = kStepCore | 0xFFu;
