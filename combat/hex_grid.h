// The 13 x 11 hex battlefield: cell codes, neighbour tables, distances and facings.
//
// Cells are (column 0..12, row 0..10); odd rows are drawn half a cell to the left. A unit looks
// towards column 12 (facing 0) or towards column 0 (facing 1).
#pragma once

#include "engine/util/point.h"
#include "engine/util/types.h"

constexpr i32 kBattleColumns = 13;
constexpr i32 kBattleRows = 11;

// Codes of the battle grid and of every unit's copy of it.
enum CellCode : u8 {
    CellBlocked = 0,
    CellMoat = 1,
    CellFree = 2,
    CellGate = 3,
    CellOwnUnit = 4,
    CellEnemyUnit = 5,
};
constexpr u8 CellReachable = 0x80;
constexpr u8 kCellCodeMask = 0x7F;

inline bool InBattleField(i32 x, i32 y) { return x >= 0 && y >= 0 && x < kBattleColumns && y < kBattleRows; }
inline bool InBattleField(const Point& p) { return InBattleField(p.x, p.y); }
// Ground a walker may stand on: moat, free ground or the gate passage.
inline bool IsStandable(u8 code) {
    code &= kCellCodeMask;
    return code == CellMoat || code == CellFree || code == CellGate;
}

// [row parity][k]: upper left, upper right, right, lower right, lower left, left.
extern const Point HexNeighbours[2][6];
// [row parity][facing][j]: the three cells a unit steps to without turning (upper, straight, lower).
extern const Point ForwardNeighbours[2][2][3];
// Column offset of a two-cell unit's second cell, by facing.
extern const i32 SecondCellOffset[2];
// [row parity][facing][8]: the ring around a two-cell unit whose front cell is (0, 0).
extern const Point TwoCellRing[2][2][8];
// [row parity of the target][direction]: the cell behind the target as seen from the striker.
extern const Point BehindTarget[2][12];

// Least number of steps between two cells.
i32 HexDistance(i32 x1, i32 y1, i32 x2, i32 y2);
inline i32 HexDistance(const Point& a, const Point& b) { return HexDistance(a.x, a.y, b.x, b.y); }

// The facing a unit on (x1, y1) looking to f needs to face (x2, y2).
i32 FacingTowards(i32 x1, i32 y1, i32 x2, i32 y2, i32 facing);
inline i32 FacingTowards(const Point& from, const Point& to, i32 facing) {
    return FacingTowards(from.x, from.y, to.x, to.y, facing);
}

inline Point HexNeighbour(const Point& c, i32 k) { return c + HexNeighbours[c.y & 1][k]; }
