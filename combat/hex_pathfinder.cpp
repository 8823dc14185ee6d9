#include "combat/hex_pathfinder.h"

#include "combat/battle_action.h"
#include "combat/battle_actions.h"
#include "combat/battle_unit.h"

namespace {

inline i32 CellIndex(i32 x, i32 y) { return y * kBattleColumns + x; }

// Buckets of states by count (0..254), each a stack; a state may be pushed more than once and
// stale entries are skipped when popped.
class CountBuckets {
public:
    CountBuckets() {
        for (i32& h : head_) h = -1;
    }
    bool Push(i32 count, i32 state) {
        if (used_ >= kNodes) return false;
        node_[used_] = {state, head_[count]};
        head_[count] = used_++;
        return true;
    }
    i32 Pop(i32 count) {
        const i32 n = head_[count];
        if (n < 0) return -1;
        head_[count] = node_[n].next;
        return node_[n].state;
    }

private:
    static constexpr i32 kNodes = 13 * 11 * 2 * 8;
    struct Node {
        i32 state, next;
    };
    i32 head_[255];
    Node node_[kNodes];
    i32 used_ = 0;
};

}  // namespace

bool HexPathfinder::Prepare() {
    BattleUnit& u = *unit_;
    u.reach.Reset();
    if (!InBattleField(u.cell) || u.grid.Cells() == nullptr || u.reach.Cells() == nullptr) return false;
    if (u.grid.Width() != kBattleColumns || u.grid.Height() != kBattleRows) return false;
    if (u.reach.Width() != kBattleColumns || u.reach.Height() != kBattleRows) return false;
    speed_ = u.Speed();
    flies_ = u.Flies();
    return true;
}

void HexPathfinder::ComputeReachPlain(bool unlimited) {
    if (!Prepare()) return;
    BattleUnit& u = *unit_;
    pruned_ = false;
    const u8 start = static_cast<u8>(u.facing & 1);
    if (u.size == 2)
        FloodTwoCell(u.cell.x, u.cell.y, start, 0, unlimited);
    else
        FloodOneCell(u.cell.x, u.cell.y, start, 0, unlimited);
}

void HexPathfinder::ComputeReach(bool unlimited) {
    if (!Prepare()) return;
    BattleUnit& u = *unit_;
    const u8 start = static_cast<u8>(u.facing & 1);
    if (u.size != 2) {
        ShortestOneCell(unlimited);
        FinalOneCell(u.cell.x, u.cell.y, start, 0, unlimited);
        return;
    }
    // Whether a two-cell walker in the moat floods on depends on the cell it entered by, so the
    // final counts depend on the visiting order: such fields take the plain flood.
    bool moat = false;
    const u8* cells = u.grid.Cells();
    for (i32 i = 0; i < kCells && !moat; ++i) moat = (cells[i] & kCellCodeMask) == CellMoat;
    if (moat) {
        pruned_ = false;
        FloodTwoCell(u.cell.x, u.cell.y, start, 0, unlimited);
        return;
    }
    ShortestTwoCell(unlimited);
    FinalTwoCell(u.cell.x, u.cell.y, start, 0, unlimited);
}

void HexPathfinder::ShortestOneCell(bool unlimited) {
    BattleUnit& u = *unit_;
    const i32 s = speed_;
    for (u8& b : best_) b = kNotReached;
    CountBuckets buckets;
    const i32 start = CellIndex(u.cell.x, u.cell.y);
    best_[start] = 0;
    buckets.Push(0, start);
    for (i32 d = 0; d < 255; ++d) {
        for (i32 v = buckets.Pop(d); v >= 0; v = buckets.Pop(d)) {
            if (best_[v] != d) continue;
            const i32 x = v % kBattleColumns, y = v / kBattleColumns;
            const u8 k = u.grid.At(x, y) & kCellCodeMask;
            const bool walkerInMoat = d > 0 && k == CellMoat && !flies_;
            if (walkerInMoat && !unlimited) continue;
            const i32 n = (walkerInMoat && unlimited) ? d + 20 : d + 1;
            if (n >= 255 || (!unlimited && n > s)) continue;
            for (i32 i = 0; i < 6; ++i) {
                const Point w = Point(x, y) + HexNeighbours[y & 1][i];
                if (!InBattleField(w)) continue;
                if (!flies_ && !IsStandable(u.grid.At(w.x, w.y))) continue;
                const i32 wi = CellIndex(w.x, w.y);
                if (n < best_[wi]) {
                    best_[wi] = static_cast<u8>(n);
                    buckets.Push(n, wi);
                }
            }
        }
    }
    // A visit back onto the start cell marks it like any other; it comes from a neighbour that
    // floods on.
    const Point c = u.cell;
    u8& startCode = u.grid.At(c.x, c.y);
    if (!IsStandable(startCode)) return;
    for (i32 i = 0; i < 6; ++i) {
        const Point w = c + HexNeighbours[c.y & 1][i];
        if (!InBattleField(w)) continue;
        const i32 d = best_[CellIndex(w.x, w.y)];
        if (d == kNotReached) continue;
        const bool walkerInMoat = (u.grid.At(w.x, w.y) & kCellCodeMask) == CellMoat && !flies_;
        if (walkerInMoat && !unlimited) continue;
        const i32 n = (walkerInMoat && unlimited) ? d + 20 : d + 1;
        if (n < 255 && (unlimited || n <= s)) {
            startCode |= CellReachable;
            return;
        }
    }
}

void HexPathfinder::FinalOneCell(i32 x, i32 y, u8 code, i32 d, bool unlimited) {
    BattleUnit& u = *unit_;
    const i32 s = speed_;
    u8& cellCode = u.grid.At(x, y);
    const u8 k = cellCode & kCellCodeMask;
    const bool standable = k == CellMoat || k == CellFree || k == CellGate;
    if (d > 0 && (!flies_ || standable)) cellCode |= CellReachable;
    const bool walkerInMoat = d > 0 && k == CellMoat && !flies_;
    const i32 first = code & 1;
    for (i32 pass = 0; pass < 2; ++pass) {
        const i32 f = pass == 0 ? first : 1 - first;
        ReachState& st = u.reach.At(x, y).facing[f];
        if (d >= st.count) continue;
        st.count = static_cast<u8>(d);
        st.code = code;
        const i32 n = (walkerInMoat && unlimited) ? d + 20 : d + 1;
        if (n >= 255 || (walkerInMoat && !unlimited) || (!unlimited && n > s)) continue;
        for (i32 j = 0; j < 3; ++j) {
            const Point step = ForwardNeighbours[y & 1][f][j];
            const i32 nx = x + step.x, ny = y + step.y;
            if (InBattleField(nx, ny) && best_[CellIndex(nx, ny)] == n)
                FinalOneCell(nx, ny, static_cast<u8>(((2 - j) << 1) | f), n, unlimited);
        }
    }
}

// A pair visit (x, f) stores the head cell x looking to f and the same two cells turned round.
static bool PairEnterable(const BattleUnit& u, i32 x, i32 y, i32 f, i32 n, bool flies, i32 s, bool unlimited) {
    const i32 t = x + SecondCellOffset[f];
    if (!InBattleField(x, y) || !InBattleField(t, y)) return false;
    if (!unlimited && n > s) return false;
    if (n > 0 && !flies && !(IsStandable(u.grid.At(x, y)) && IsStandable(u.grid.At(t, y)))) return false;
    return true;
}

void HexPathfinder::ShortestTwoCell(bool unlimited) {
    BattleUnit& u = *unit_;
    const i32 s = speed_;
    for (u8& b : best_) b = kNotReached;
    CountBuckets buckets;
    auto enter = [&](i32 x, i32 y, i32 f, i32 n) {
        if (!PairEnterable(u, x, y, f, n, flies_, s, unlimited)) return;
        const i32 a = CellIndex(x, y) * 2 + f;
        if (n >= best_[a]) return;
        const i32 b = CellIndex(x + SecondCellOffset[f], y) * 2 + (1 - f);
        best_[a] = static_cast<u8>(n);
        if (n < best_[b]) best_[b] = static_cast<u8>(n);
        buckets.Push(n, a);
        buckets.Push(n, b);
    };
    enter(u.cell.x, u.cell.y, u.facing & 1, 0);
    for (i32 d = 0; d + 1 < 255; ++d) {
        for (i32 st = buckets.Pop(d); st >= 0; st = buckets.Pop(d)) {
            if (best_[st] != d) continue;
            const i32 cell = st / 2, g = st % 2;
            const i32 x = cell % kBattleColumns, y = cell / kBattleColumns;
            for (i32 j = 0; j < 3; ++j) {
                const Point step = ForwardNeighbours[y & 1][g][j];
                if (InBattleField(x + step.x, y + step.y)) enter(x + step.x, y + step.y, g, d + 1);
            }
        }
    }
}

void HexPathfinder::FinalTwoCell(i32 x, i32 y, u8 code, i32 d, bool unlimited) {
    BattleUnit& u = *unit_;
    const i32 s = speed_;
    const i32 f = code & 1;
    const i32 t = x + SecondCellOffset[f];
    if (!PairEnterable(u, x, y, f, d, flies_, s, unlimited)) return;
    const bool bothStandable = IsStandable(u.grid.At(x, y)) && IsStandable(u.grid.At(t, y));
    const i32 heads[2] = {x, t};
    const i32 facings[2] = {f, 1 - f};
    for (i32 pass = 0; pass < 2; ++pass) {
        const i32 h = heads[pass], g = facings[pass];
        ReachState& st = u.reach.At(h, y).facing[g];
        if (d >= st.count) continue;
        st.count = static_cast<u8>(d);
        st.code = code;
        if (!flies_ || bothStandable) u.grid.At(h, y) |= CellReachable;
        if (d + 1 >= 255) continue;
        for (i32 j = 0; j < 3; ++j) {
            const Point step = ForwardNeighbours[y & 1][g][j];
            const i32 nx = h + step.x, ny = y + step.y;
            if (InBattleField(nx, ny) && best_[CellIndex(nx, ny) * 2 + g] == d + 1)
                FinalTwoCell(nx, ny, static_cast<u8>(((2 - j) << 1) | g), d + 1, unlimited);
        }
    }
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
