#include "combat/hex_pathfinder.h"

#include "combat/battle_action.h"
#include "combat/battle_actions.h"
#include "combat/battle_unit.h"

void HexPathfinder::ComputeReach(bool unlimited) {
    BattleUnit& u = *unit_;
    u.reach.Reset();
    if (!InBattleField(u.cell) || u.grid.Cells() == nullptr || u.reach.Cells() == nullptr) return;
    speed_ = u.Speed();
    flies_ = u.Flies();
    const u8 start = static_cast<u8>(u.facing & 1);
    if (u.size == 2)
        FloodTwoCell(u.cell.x, u.cell.y, start, 0, unlimited);
    else
        FloodOneCell(u.cell.x, u.cell.y, start, 0, unlimited);
}

void HexPathfinder::FloodOneCell(i32 x, i32 y, u8 code, i32 d, bool unlimited) {
    BattleUnit& u = *unit_;
    const i32 s = speed_;
    u8& cellCode = u.grid.At(x, y);
    const u8 k = cellCode & kCellCodeMask;
    const bool standable = k == CellMoat || k == CellFree || k == CellGate;
    if (!unlimited && d > s) return;
    if (d > 0 && !standable && !flies_) return;
    if (d > 0 && (!flies_ || standable) && (d <= s || unlimited)) cellCode |= CellReachable;
    const bool walkerInMoat = d > 0 && k == CellMoat && !flies_;
    const i32 first = code & 1;
    for (i32 pass = 0; pass < 2; ++pass) {
        const i32 f = pass == 0 ? first : 1 - first;
        ReachState& st = u.reach.At(x, y).facing[f];
        if (d >= st.count) continue;
        st.count = static_cast<u8>(d);
        st.code = code;
        const i32 n = (walkerInMoat && unlimited) ? d + 20 : d + 1;
        if (n >= 255 || (walkerInMoat && !unlimited)) continue;
        for (i32 j = 0; j < 3; ++j) {
            const Point step = ForwardNeighbours[y & 1][f][j];
            const i32 nx = x + step.x, ny = y + step.y;
            if (InBattleField(nx, ny)) FloodOneCell(nx, ny, static_cast<u8>(((2 - j) << 1) | f), n, unlimited);
        }
    }
}

void HexPathfinder::FloodTwoCell(i32 x, i32 y, u8 code, i32 d, bool unlimited) {
    BattleUnit& u = *unit_;
    const i32 s = speed_;
    const i32 f = code & 1;
    const i32 t = x + SecondCellOffset[f];
    if (!InBattleField(x, y) || !InBattleField(t, y)) return;
    if (!unlimited && d > s) return;
    const u8 kh = u.grid.At(x, y) & kCellCodeMask;
    const u8 kt = u.grid.At(t, y) & kCellCodeMask;
    const bool bothStandable = IsStandable(kh) && IsStandable(kt);
    if (d > 0 && !bothStandable && !flies_) return;
    const bool headInMoat = d > 0 && kh == CellMoat && !flies_;
    const i32 heads[2] = {x, t};
    const i32 facings[2] = {f, 1 - f};
    for (i32 pass = 0; pass < 2; ++pass) {
        const i32 h = heads[pass], g = facings[pass];
        ReachState& st = u.reach.At(h, y).facing[g];
        if (d >= st.count) continue;
        st.count = static_cast<u8>(d);
        st.code = code;
        if ((d <= s || unlimited) && (!flies_ || bothStandable)) u.grid.At(h, y) |= CellReachable;
        if (headInMoat || d + 1 >= 255) continue;
        for (i32 j = 0; j < 3; ++j) {
            const Point step = ForwardNeighbours[y & 1][g][j];
            const i32 nx = h + step.x, ny = y + step.y;
            if (InBattleField(nx, ny)) FloodTwoCell(nx, ny, static_cast<u8>(((2 - j) << 1) | g), d + 1, unlimited);
        }
    }
}

int HexPathfinder::BuildPath(const Point& target, i32 facing, bool turningAllowed, ActionQueue* queue) {
    BattleUnit& u = *unit_;
    if (!InBattleField(target)) return 0;
    Point x = target;
    i32 f = facing & 1;
    if (u.reach.Count(x, f) == kNotReached) {
        if (u.reach.Count(x, 1 - f) == kNotReached) return 0;
        f = 1 - f;
        if (u.size == 2 && turningAllowed) queue->PushFront(new RotateAction(&u));
    }
    // Every pass either steps back to a smaller count or turns to the state of equal count that
    // then steps; the bound only guards against a corrupt map.
    for (i32 guard = 0; guard < 1024 && u.reach.Count(x, f) != 0; ++guard) {
        const u8 a = u.reach.Code(x, f);
        if ((a & 1) == f) {
            const Point back = x + ForwardNeighbours[x.y & 1][1 - f][a >> 1];
            if (!InBattleField(back)) break;
            queue->PushFront(new MoveStepAction(&u, x));
            x = back;
        } else {
            queue->PushFront(new RotateAction(&u));
            if (u.size == 2) x.x += SecondCellOffset[f];
            f = 1 - f;
            if (!InBattleField(x)) break;
        }
    }
    if (f != u.facing) queue->PushFront(new RotateAction(&u));
    return 1;
}
