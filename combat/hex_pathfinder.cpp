#include "combat/hex_pathfinder.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <queue>
#include <vector>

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
    u.reachMemo.valid = 0;
    u.reach.Reset();
    if (!InBattleField(u.cell) || u.grid.Cells() == nullptr || u.reach.Cells() == nullptr) return false;
    if (u.grid.Width() != kBattleColumns || u.grid.Height() != kBattleRows) return false;
    if (u.reach.Width() != kBattleColumns || u.reach.Height() != kBattleRows) return false;
    speed_ = u.Speed();
    flies_ = u.Flies();
    return true;
}

namespace {

// Whether a walker meets the moat anywhere on the field.
bool AnyMoat(const u8* grid) {
    for (i32 i = 0; i < kBattleColumns * kBattleRows; ++i)
        if ((grid[i] & kCellCodeMask) == CellMoat) return true;
    return false;
}

}  // namespace

// Dijkstra over a binary heap. A state is the unit's cell, or for a two-cell unit its pair of
// cells, both facings of it settled at once; its facing is the one it was entered in. Equal
// counts go to the route first in step order: out of a state, the three forward steps in its
// facing, then the three in the other, routes compared step by step from the start. That is the
// route a depth-first walk over the steps meets first: the arrival codes, and so the routes
// units walk, are those of it.
void HexPathfinder::ComputeReachPlain(bool unlimited) {
    if (!Prepare()) return;
    BattleUnit& u = *unit_;
    const bool twoCells = u.size == 2;
    // Whether a two-cell walker in the moat floods on depends on the cell it entered the pair by:
    // the depth-first flood is the rule itself there.
    if (twoCells && !flies_ && AnyMoat(u.grid.Cells())) {
        FloodTwoCell(u.cell.x, u.cell.y, static_cast<u8>(u.facing & 1), 0, unlimited);
        return;
    }
    struct Entry {
        i32 count;
        std::vector<u8> route;  // the step numbers from the start
        Point head;
        i32 facing;
        u8 code;
        bool operator>(const Entry& o) const { return count != o.count ? count > o.count : route > o.route; }
    };
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    bool settled[kCells] = {};  // by cell, a pair by its left cell
    open.push(Entry{0, {}, u.cell, u.facing & 1, static_cast<u8>(u.facing & 1)});
    while (!open.empty()) {
        const Entry e = open.top();
        open.pop();
        const i32 d = e.count;
        const Point tail = twoCells ? Point(e.head.x + SecondCellOffset[e.facing], e.head.y) : e.head;
        if (!InBattleField(e.head) || !InBattleField(tail)) continue;
        const u8 kh = u.grid.At(e.head.x, e.head.y) & kCellCodeMask;
        const bool standable = IsStandable(kh) && IsStandable(u.grid.At(tail.x, tail.y));
        if (d > 0 && !standable && !flies_) continue;
        // Every cell entered is marked: a one-cell unit's start only when a step comes back to it.
        if ((d > 0 || twoCells) && (!flies_ || standable)) {
            u.grid.At(e.head.x, e.head.y) |= CellReachable;
            u.grid.At(tail.x, tail.y) |= CellReachable;
        }
        const i32 at = CellIndex(std::min(e.head.x, tail.x), e.head.y);
        if (settled[at]) continue;
        settled[at] = true;
        u.reach.At(e.head.x, e.head.y).facing[e.facing] = {static_cast<u8>(d), e.code};
        u.reach.At(tail.x, tail.y).facing[1 - e.facing] = {static_cast<u8>(d), e.code};
        // A walker in the moat stops, or goes on at 20 more without limit.
        const bool walkerInMoat = !twoCells && d > 0 && kh == CellMoat && !flies_;
        if (walkerInMoat && !unlimited) continue;
        const i32 n = walkerInMoat ? d + 20 : d + 1;
        if (n >= 255 || (!unlimited && n > speed_)) continue;
        for (u8 k = 0; k < 6; ++k) {
            // A pair steps from its head, then from its tail turned round.
            const i32 f = k < 3 ? e.facing : 1 - e.facing, j = k % 3;
            const Point from = k < 3 ? e.head : tail;
            const Point to = from + ForwardNeighbours[from.y & 1][f][j];
            if (!InBattleField(to)) continue;
            Entry next{n, e.route, to, f, static_cast<u8>(((2 - j) << 1) | f)};
            next.route.push_back(k);
            open.push(std::move(next));
        }
    }
}

void HexPathfinder::UpdateReach(bool unlimited) {
    BattleUnit& u = *unit_;
    u8* cells = u.grid.Cells();
    if (plain_ || !cells || u.grid.Width() != kBattleColumns || u.grid.Height() != kBattleRows)
        return ComputeReach(unlimited);
    BattleUnit::ReachMemo& m = u.reachMemo;
    const i32 speed = u.Speed();
    const bool flies = u.Flies();
    if (m.valid && m.cell == u.cell && m.facing == u.facing && m.speed == speed && m.flies == flies &&
        m.unlimited == unlimited && std::memcmp(m.before, cells, kCells) == 0) {
        std::memcpy(cells, m.after, kCells);
        return;
    }
    std::memcpy(m.before, cells, kCells);
    ComputeReach(unlimited);
    std::memcpy(m.after, cells, kCells);
    m.cell = u.cell;
    m.facing = u.facing;
    m.speed = speed;
    m.flies = flies;
    m.unlimited = unlimited;
    m.valid = 1;
}

void HexPathfinder::ComputeReach(bool unlimited) {
    if (plain_) return ComputeReachPlain(unlimited);
    if (!Prepare()) return;
    BattleUnit& u = *unit_;
    grid_ = u.grid.Cells();
    reach_ = u.reach.Cells();
    // Only a walker pays more than one for a step, in the moat.
    // Most fields have none: the whole grid is looked at, without a branch per cell.
    bool moat = false;
    if (!flies_) {
        u8 any = 0;
        for (i32 i = 0; i < kCells; ++i) any |= (grid_[i] & kCellCodeMask) == CellMoat;
        moat = any != 0;
    }
    const u8 start = static_cast<u8>(u.facing & 1);
    if (u.size != 2) {
        if (moat) {
            ShortestOneCell(unlimited);
            FinalOneCell(CellIndex(u.cell.x, u.cell.y), start, 0, unlimited);
        } else {
            LevelsOneCell(unlimited);
        }
        MarkStartRevisit(unlimited);
        return;
    }
    // Whether a two-cell walker in the moat floods on depends on the cell it entered by, so the
    // final counts depend on the visiting order: such fields take the depth-first flood.
    if (moat) {
        pruned_ = false;
        FloodTwoCell(u.cell.x, u.cell.y, start, 0, unlimited);
        return;
    }
    LevelsTwoCell(unlimited);
}

namespace {

// The reach cell with the count and code in both facings, as one word.
u32 BothFacings(u8 count, u8 code) {
    const ReachCell cell{{{count, code}, {count, code}}};
    static_assert(sizeof cell == sizeof(u32), "a reach cell is one word");
    u32 word;
    std::memcpy(&word, &cell, sizeof word);
    return word;
}

// The reach state of the count and code, as one half-word.
u16 OneFacing(u8 count, u8 code) {
    const ReachState state{count, code};
    static_assert(sizeof state == sizeof(u16), "a reach state is one half-word");
    u16 half;
    std::memcpy(&half, &state, sizeof half);
    return half;
}

// Neighbours by cell index, -1 off the field, in the order of the point tables.
struct HexTables {
    i16 around[13 * 11][6];      // HexNeighbours
    i16 forward[13 * 11][2][3];  // ForwardNeighbours by facing
    i16 tail[13 * 11][2];        // a two-cell unit's second cell by facing
    // The steps out of a cell in the order the depth-first flood takes them, by the facing the
    // unit arrived in: the three forward cells in that facing, then the three in the other. A
    // step off the field goes to cell 143, which is never entered.
    struct Step {
        i16 cell;
        i16 next;  // the cell stepped to as it is entered: its far steps (below), (cell * 6 + code) * 3
        u8 code;   // the arrival code of the cell stepped to
    };
    static constexpr i16 kOffField = 13 * 11;
    Step steps[13 * 11][2][6];
    // The steps worth trying out of a cell entered with an arrival code, in their order: by the
    // time a breadth-first flood takes the cell, the cell it came from has tried all its steps,
    // so that cell and the two beside both are never still open. Three are left (some off the
    // field), by cell * 6 + code.
    Step far[13 * 11 * 6][3];
    // The same for a two-cell unit by state head * 2 + facing: the three steps of the state,
    // then the three of the same two cells turned round. A pair of cells goes by its left cell
    // (143 off the field).
    struct PairStep {
        i16 state;  // of the head stepped to
        i16 pair;
        i16 turned;  // the same two cells turned round: the tail's state in the other facing
        i16 head, tail;
        i16 next;  // the state stepped to as it is entered: its far steps (below), (state * 6 + code) * 3
        u8 code;
        u16 entry;  // the code as a reach state, count 0
    };
    // The cells and states a step into the state enters (a pair off the field when the state's
    // tail is).
    static PairStep Entering(i32 state) {
        const i32 h = state >> 1, g = state & 1, tl = h - 1 + 2 * g;
        PairStep ps{};
        ps.state = static_cast<i16>(state);
        ps.turned = static_cast<i16>(tl * 2 + 1 - g);
        ps.head = static_cast<i16>(h);
        ps.tail = static_cast<i16>(tl);
        ps.pair = static_cast<i16>(h < tl ? h : tl);
        return ps;
    }
    PairStep pairSteps[13 * 11 * 2][6];
    // As far for one cell: the steps worth trying out of a state entered with a code, by state
    // * 6 + code. The state that stepped (the code tells it) has tried all its steps by then,
    // so its own pair and every pair its steps go to are no longer open; three are left (some
    // into no pair).
    PairStep pairFar[13 * 11 * 2 * 6][3];
    HexTables() {
        for (i32 y = 0; y < kBattleRows; ++y)
            for (i32 x = 0; x < kBattleColumns; ++x) {
                const i32 c = CellIndex(x, y);
                auto index = [](i32 nx, i32 ny) {
                    return static_cast<i16>(InBattleField(nx, ny) ? CellIndex(nx, ny) : -1);
                };
                for (i32 k = 0; k < 6; ++k)
                    around[c][k] = index(x + HexNeighbours[y & 1][k].x, y + HexNeighbours[y & 1][k].y);
                for (i32 f = 0; f < 2; ++f) {
                    for (i32 j = 0; j < 3; ++j)
                        forward[c][f][j] =
                            index(x + ForwardNeighbours[y & 1][f][j].x, y + ForwardNeighbours[y & 1][f][j].y);
                    tail[c][f] = index(x + SecondCellOffset[f], y);
                }
                for (i32 a = 0; a < 2; ++a)
                    for (i32 k = 0; k < 6; ++k) {
                        const i32 f = k < 3 ? a : 1 - a, j = k % 3;
                        const i16 to = forward[c][f][j] < 0 ? kOffField : forward[c][f][j];
                        const u8 code = static_cast<u8>(((2 - j) << 1) | f);
                        steps[c][a][k] = {to, static_cast<i16>((to * 6 + code) * 3), code};
                    }
            }
        // The cell a step came from is the one whose step with that code leads to the cell.
        for (i32 p = 0; p < 13 * 11; ++p)
            for (i32 k = 0; k < 6; ++k) {
                const Step& into = steps[p][0][k];
                if (into.cell == kOffField) continue;
                bool closed[kOffField + 1] = {};
                closed[p] = true;
                for (const Step& s : steps[p][0]) closed[s.cell] = true;
                i32 n = 0;
                for (const Step& s : steps[into.cell][into.code & 1])
                    if (!closed[s.cell] && n < 3) far[into.cell * 6 + into.code][n++] = s;
                while (n < 3) far[into.cell * 6 + into.code][n++] = Step{kOffField, 0, 0};
            }
        for (i32 c = 0; c < 13 * 11; ++c)
            for (i32 f = 0; f < 2; ++f) {
                const i32 heads[2] = {c, tail[c][f] < 0 ? c : tail[c][f]}, facings[2] = {f, 1 - f};
                for (i32 k = 0; k < 6; ++k) {
                    const i32 g = facings[k / 3], j = k % 3, w = forward[heads[k / 3]][g][j];
                    const i32 wt = w < 0 ? -1 : tail[w][g];
                    PairStep& ps = pairSteps[c * 2 + f][k];
                    ps = Entering(w < 0 || wt < 0 ? 0 : w * 2 + g);
                    ps.state = static_cast<i16>(w < 0 ? 0 : w * 2 + g);
                    ps.pair = static_cast<i16>(wt < 0 ? kOffField : (w < wt ? w : wt));
                    ps.code = static_cast<u8>(((2 - j) << 1) | g);
                    ps.entry = OneFacing(0, ps.code);
                    ps.next = static_cast<i16>((ps.state * 6 + ps.code) * 3);
                }
            }
        PairStep none{};
        none.pair = kOffField;
        for (auto& tries : pairFar) tries[0] = tries[1] = tries[2] = none;
        for (i32 from = 0; from < 13 * 11 * 2; ++from) {
            // A state whose tail is off the field is never entered.
            const i32 h = from >> 1, ft = tail[h][from & 1];
            if (ft < 0) continue;
            bool closed[kOffField + 1] = {};
            closed[h < ft ? h : ft] = true;
            for (const PairStep& ps : pairSteps[from]) closed[ps.pair] = true;
            closed[kOffField] = true;
            for (const PairStep& into : pairSteps[from]) {
                if (into.pair == kOffField) continue;
                i32 n = 0;
                for (const PairStep& ps : pairSteps[into.state])
                    if (!closed[ps.pair] && n < 3) pairFar[into.next / 3][n++] = ps;
            }
        }
    }
};

const HexTables& Tables() {
    static const HexTables tables;
    return tables;
}

}  // namespace

namespace {

// The six steps out of a state, in their order, written out.
template <class Step, class Visit>
inline void VisitSix(const Step* step, Visit visit) {
    visit(step[0]);
    visit(step[1]);
    visit(step[2]);
    visit(step[3]);
    visit(step[4]);
    visit(step[5]);
}

// A breadth-first pass over the queue: each state taken in turn with the count its steps give,
// from `from`, the count going up where the states entered at the count before end; counts above
// the limit are not given.
template <class Expand>
inline void ByLevels(i32& first, const i32& end, i32 from, i32 limit, Expand expand, const i16* queue) {
    for (i32 n = from; first < end && n <= limit; ++n)
        for (const i32 levelEnd = end; first < levelEnd;) expand(queue[first++], n);
}

}  // namespace

// Where every step costs one, the depth-first flood over final counts (below) visits the states
// of each count in a set order: those entered from an earlier state of the count before, and
// from one state by the order of its steps, a pair's turned state right after its own. That is
// the order of a breadth-first flood that enters each state at its first visit, so one pass
// sets every count, code and mark.
void HexPathfinder::LevelsOneCell(bool unlimited) {
    BattleUnit& u = *unit_;
    const HexTables& t = Tables();
    u8* const grid = grid_;
    ReachCell* const reach = reach_;
    const i32 limit = unlimited || speed_ > 254 ? 254 : speed_;
    // Cells a step may still enter: open and not entered yet (the last one stands for every
    // cell off the field). A walker enters only standable ground, so standing marks.
    u8 mark[kCells];
    u8 fresh[kCells + 1];
    for (i32 i = 0; i < kCells; ++i) {
        const bool standable = IsStandable(grid[i]);
        mark[i] = static_cast<u8>(standable * CellReachable);
        fresh[i] = flies_ || standable;
    }
    fresh[kCells] = 0;
    const i32 start = CellIndex(u.cell.x, u.cell.y);
    const u8 startCode = static_cast<u8>(u.facing & 1);
    fresh[start] = 0;
    reach[start].facing[0] = reach[start].facing[1] = {0, startCode};
    // The steps of the cells in the order entered, by cell * 2 + arrival facing: each count
    // follows the one before, so the count goes up where the entries of the count before end.
    i16 queue[kCells];
    i32 first = 0, end = 0;
    // The count and the code in both facings: a count or code below 256 times the word of 1.
    const u32 countUnit = BothFacings(1, 0), codeUnit = BothFacings(0, 1);
    auto visit = [&](const HexTables::Step& s, u32 count) {
        if (!fresh[s.cell]) return;
        fresh[s.cell] = 0;
        grid[s.cell] |= mark[s.cell];
        // Both facings of a cell take the same count and code, written at once.
        const u32 both = count | s.code * codeUnit;
        std::memcpy(&reach[s.cell], &both, sizeof both);
        queue[end++] = s.next;
    };
    // The start tries all six steps, every other cell its far ones.
    if (limit >= 1) VisitSix(t.steps[start][startCode], [&](const HexTables::Step& s) { visit(s, countUnit); });
    first = 0;
    const HexTables::Step* const far = &t.far[0][0];
    ByLevels(
        first, end, 2, limit,
        [&](i16 q, i32 n) {
            const u32 count = static_cast<u32>(n) * countUnit;
            const HexTables::Step* s = far + q;
            visit(s[0], count);
            visit(s[1], count);
            visit(s[2], count);
        },
        queue);
}

void HexPathfinder::LevelsTwoCell(bool unlimited) {
    BattleUnit& u = *unit_;
    const HexTables& t = Tables();
    u8* const grid = grid_;
    ReachCell* const reach = reach_;
    const bool flies = flies_;
    const i32 limit = unlimited || speed_ > 254 ? 254 : speed_;
    const i32 start = CellIndex(u.cell.x, u.cell.y);
    const i32 f = u.facing & 1;
    const i32 startTail = t.tail[start][f];
    if (startTail < 0) return;
    // A visit of a pair of cells sets the head looking to the facing and the same two cells
    // turned round: both states of a pair are set together, so a pair is entered once. By left
    // cell: whether a visit may still enter it, and whether entering marks its cells.
    u8 open[kCells + 1], marks[kCells], standable[kCells + 1];
    for (i32 i = 0; i < kCells; ++i) standable[i] = IsStandable(grid[i]);
    standable[kCells] = 0;
    for (i32 i = 0; i < kCells; ++i) {
        const bool both = (standable[i] & standable[i + 1]) != 0;
        open[i] = flies || both;
        marks[i] = static_cast<u8>((!flies || both) * CellReachable);
    }
    // A pair goes by its left cell: none starts in the last column.
    for (i32 i = kBattleColumns - 1; i < kCells; i += kBattleColumns) open[i] = marks[i] = 0;
    open[kCells] = 0;
    // Pairs by the state they were entered in, counts in order as for one cell. The reach
    // states one after another: the head's is the state's own, the tail's the other facing of
    // the cell beside it.
    static_assert(sizeof(ReachCell) == 2 * sizeof(ReachState), "reach states follow one another");
    u8* const states = reinterpret_cast<u8*>(reach);
    i16 queue[kCells];
    i32 first = 0, end = 0;
    auto enter = [&](const HexTables::PairStep& ps, u16 entry) {
        open[ps.pair] = 0;
        std::memcpy(states + 2 * ps.state, &entry, sizeof entry);
        std::memcpy(states + 2 * ps.turned, &entry, sizeof entry);
        const u8 mark = marks[ps.pair];
        grid[ps.head] |= mark;
        grid[ps.tail] |= mark;
        queue[end++] = ps.next;
    };
    // The start is entered wherever it stands.
    const i32 startState = start * 2 + f;
    enter(HexTables::Entering(startState), OneFacing(0, static_cast<u8>(f)));
    end = 0;
    // The count of an entry: a count below 256 times the entry of count 1.
    const u16 countUnit = OneFacing(1, 0);
    auto visit = [&](const HexTables::PairStep& ps, u16 count) {
        if (open[ps.pair]) enter(ps, static_cast<u16>(count | ps.entry));
    };
    // The start tries all six steps, every other state the three its way in leaves open.
    if (limit >= 1) VisitSix(t.pairSteps[startState], [&](const HexTables::PairStep& ps) { visit(ps, countUnit); });
    const HexTables::PairStep* const far = &t.pairFar[0][0];
    ByLevels(
        first, end, 2, limit,
        [&](i16 q, i32 n) {
            const u16 count = static_cast<u16>(n * countUnit);
            const HexTables::PairStep* ps = far + q;
            visit(ps[0], count);
            visit(ps[1], count);
            visit(ps[2], count);
        },
        queue);
}

// A walker in the moat: counts by buckets, then the depth-first walk over final counts.
void HexPathfinder::ShortestOneCell(bool unlimited) {
    BattleUnit& u = *unit_;
    const HexTables& t = Tables();
    const i32 s = speed_;
    u8 open[kCells];
    for (i32 i = 0; i < kCells; ++i) open[i] = IsStandable(grid_[i]);
    for (u8& b : best_) b = kNotReached;
    const i32 start = CellIndex(u.cell.x, u.cell.y);
    best_[start] = 0;
    // A walker in the moat stops, or goes on at 20 more without limit.
    CountBuckets buckets;
    buckets.Push(0, start);
    for (i32 d = 0; d < 255; ++d) {
        for (i32 v = buckets.Pop(d); v >= 0; v = buckets.Pop(d)) {
            if (best_[v] != d) continue;
            const u8 k = grid_[v] & kCellCodeMask;
            const bool walkerInMoat = d > 0 && k == CellMoat;
            if (walkerInMoat && !unlimited) continue;
            const i32 n = (walkerInMoat && unlimited) ? d + 20 : d + 1;
            if (n >= 255 || (!unlimited && n > s)) continue;
            for (i32 i = 0; i < 6; ++i) {
                const i32 w = t.around[v][i];
                if (w < 0 || !open[w]) continue;
                if (n < best_[w]) {
                    best_[w] = static_cast<u8>(n);
                    buckets.Push(n, w);
                }
            }
        }
    }
}

// A visit back onto the start cell marks it like any other; it comes from a neighbour that
// floods on.
void HexPathfinder::MarkStartRevisit(bool unlimited) {
    BattleUnit& u = *unit_;
    const HexTables& t = Tables();
    const i32 start = CellIndex(u.cell.x, u.cell.y);
    u8& startCode = grid_[start];
    if (!IsStandable(startCode)) return;
    for (i32 i = 0; i < 6; ++i) {
        const i32 w = t.around[start][i];
        if (w < 0) continue;
        const i32 d = reach_[w].facing[0].count;
        if (d == kNotReached) continue;
        const bool walkerInMoat = (grid_[w] & kCellCodeMask) == CellMoat && !flies_;
        if (walkerInMoat && !unlimited) continue;
        const i32 n = (walkerInMoat && unlimited) ? d + 20 : d + 1;
        if (n < 255 && (unlimited || n <= speed_)) {
            startCode |= CellReachable;
            return;
        }
    }
}

// Counts only grow along the flood, so no visit comes back to a cell it descends from: the
// first visit of a cell sets both its facings (the second after its first facing's steps,
// which never lead back), and any later visit at the same count changes nothing. The flood is
// then a depth-first walk visiting each cell once.
void HexPathfinder::FinalOneCell(i32 start, u8 startCode, i32 startCount, bool unlimited) {
    const HexTables& t = Tables();
    u8* const grid = grid_;
    ReachCell* const reach = reach_;
    const u8* const best = best_;
    const bool flies = flies_;
    const i32 speed = speed_;
    // Sets the cell's states and marks; the count of a step on, 0 when it does not flood on.
    auto enter = [&](i32 v, u8 code, i32 d) {
        u8& cellCode = grid[v];
        const u8 k = cellCode & kCellCodeMask;
        const bool standable = k == CellMoat || k == CellFree || k == CellGate;
        if (d > 0 && (!flies || standable)) cellCode |= CellReachable;
        reach[v].facing[0] = {static_cast<u8>(d), code};
        reach[v].facing[1] = {static_cast<u8>(d), code};
        const bool walkerInMoat = d > 0 && k == CellMoat && !flies;
        const i32 n = (walkerInMoat && unlimited) ? d + 20 : d + 1;
        const bool floodsOn = n < 255 && !(walkerInMoat && !unlimited) && (unlimited || n <= speed);
        return floodsOn ? n : 0;
    };
    // The cells the walk descends from, each with the steps left to try there.
    struct Open {
        const HexTables::Step* step;
        const HexTables::Step* end;
        i32 next;
    };
    Open stack[kCells];
    i32 top = 0;
    i32 n = enter(start, startCode, startCount);
    const HexTables::Step* step = t.steps[start][startCode & 1];
    const HexTables::Step* end = n ? step + 6 : step;
    for (;;) {
        if (step != end) {
            const HexTables::Step s = *step++;
            const i32 w = s.cell;
            if (best[w] != n || reach[w].facing[0].count != kNotReached || top == kCells) continue;
            stack[top++] = {step, end, n};
            n = enter(w, s.code, n);
            step = t.steps[w][s.code & 1];
            end = n ? step + 6 : step;
            continue;
        }
        if (top == 0) break;
        const Open& back = stack[--top];
        step = back.step;
        end = back.end;
        n = back.next;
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
