#include "ai/flood_expansion.h"

#include "engine/util/types.h"
#include <type_traits>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include "ai/hero_planner.h"
#include "ai/steps_word.h"

namespace floodloop {

namespace {

// A step onto a cell to fight or pick up: its interaction distance too. Rare, so kept out of the
// loop.
[[gnu::noinline]] u32 RelaxTarget(const Expansion& x, i32 n, StepsWord step, i32 a, i32 b, i32 d) {
    u32* cells = x.cells;
    const u32 old = cells[n];
    u32 cell = old;
    const i32 act = d + b;
    if (act <= x.limit && static_cast<u32>(act) < FloodCell::Interaction(cell))
        cell = FloodCell::WithInteraction(cell, static_cast<u32>(act));
    const i32 e = d + a + b;
    u32 pushed = 0;
    if (e <= x.limit && static_cast<u32>(e) < FloodCell::Walk(cell)) {
        cell = FloodCell::WithWalk(cell, static_cast<u32>(e));
        if (!step.IsEntryOnly()) {
            Push(x.buckets[e & (kBucketRing - 1)], static_cast<u32>(n));
            pushed = 1;
        }
    }
    if (cell != old) cells[n] = cell;
    return pushed;
}

// Relaxes the neighbours of a cell at distance d in the open directions (all eight, known at
// compile time, for a cell inside the map that may be left every way); the cells pushed.
template <bool kAllOpen>
inline u32 Expand(const Expansion& x, i32 at, i32 d, u32 open) {
    const i32 w = x.w, limit = x.limit;
    u32* const cells = x.cells;
    const u32* const steps = x.steps;
    Bucket* const buckets = x.buckets;
    u32 pushed = 0;
    auto relax = [&](auto direction) {
        constexpr i32 i = decltype(direction)::value;
        constexpr i32 ddx = kDx[i], ddy = kDy[i];
        constexpr bool diagonal = (i & 1) == 0;
        if (!kAllOpen && !(open >> i & 1)) return;
        const i32 n = at + ddy * w + ddx;
        const StepsWord step(steps[n]);
        if (!step.Enters(i)) return;
        const i32 a = step.StepCost(diagonal);
        if (step.IsTarget()) {
            pushed += RelaxTarget(x, n, step, a, diagonal ? 7 : 5, d);
            return;
        }
        const i32 e = d + a;
        const u32 old = cells[n];
        if (e > limit || static_cast<u32>(e) >= FloodCell::Walk(old)) return;
        cells[n] = FloodCell::WithWalk(old, static_cast<u32>(e));
        // A construction is a place to end a route at, never to pass through.
        if (step.IsEntryOnly()) return;
        Push(buckets[e & (kBucketRing - 1)], static_cast<u32>(n));
        ++pushed;
    };
    relax(std::integral_constant<i32, 0>());
    relax(std::integral_constant<i32, 1>());
    relax(std::integral_constant<i32, 2>());
    relax(std::integral_constant<i32, 3>());
    relax(std::integral_constant<i32, 4>());
    relax(std::integral_constant<i32, 5>());
    relax(std::integral_constant<i32, 6>());
    relax(std::integral_constant<i32, 7>());
    return pushed;
}

}  // namespace

namespace {

#if defined(__GNUC__) && defined(__x86_64__)
// Expand<true> for a cell of the core with all eight neighbours at once, where the processor
// has AVX2: the same tests lane by lane, the improved neighbours then written and pushed. A
// neighbour to fight or pick up is left to RelaxTarget, as in the one-at-a-time form. The
// order in which neighbours are pushed does not change the distances.
// The eight neighbours of a cell of the core as they lie in memory: the row above left to
// right, the right and the left, the row below left to right (kLaneDirection). Each row is
// read as four cells, all within the map.
__attribute__((target("avx2"), always_inline)) inline __m256i Neighbours(const u32* grid, i32 at, i32 w) {
    const __m256i rows = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(grid + at - w - 1))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(grid + at + w - 2)), 1);
    const __m128i mid = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grid + at - 1));
    const __m256i sides =
        _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(mid), _mm256_setr_epi32(0, 0, 0, 2, 0, 0, 0, 0));
    return _mm256_blend_epi32(rows, sides, 0x18);
}

// The lanes' sign bits, as movemask reads them: the steps word shifted left by 31 less the
// direction brings the bit for entering in that direction there.
__attribute__((target("avx2"), always_inline)) inline u32 Signs(__m256i v) {
    return static_cast<u32>(_mm256_movemask_ps(_mm256_castsi256_ps(v)));
}

__attribute__((target("avx2"))) inline u32 ExpandWide(const Expansion& x, i32 at, i32 d) {
    const i32 w = x.w;
    const __m256i step = Neighbours(x.steps, at, w);
    const u32 entered = Signs(_mm256_sllv_epi32(step, _mm256_setr_epi32(31, 30, 29, 28, 24, 25, 26, 27)));
    if (!entered) return 0;
    // The diagonal cost byte (2) in the lanes of directions 0, 2, 6 and 4, the orthogonal one
    // (1) in the others, by byte of each half.
    const __m256i cost =
        _mm256_shuffle_epi8(step, _mm256_setr_epi8(2, -1, -1, -1, 5, -1, -1, -1, 10, -1, -1, -1, 13, -1, -1, -1, 1, -1,
                                                   -1, -1, 6, -1, -1, -1, 9, -1, -1, -1, 14, -1, -1, -1));
    const __m256i e = _mm256_add_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(x.distance)), cost);
    const __m256i cell = Neighbours(x.cells, at, w);
    const __m256i walkBits = _mm256_load_si256(reinterpret_cast<const __m256i*>(x.walkBits));
    // A walk distance beyond the limit is as good as none: the least of it and limit + 1 is
    // above e only when both are.
    const __m256i walk = _mm256_min_epi32(_mm256_srli_epi32(_mm256_and_si256(cell, walkBits), 4),
                                          _mm256_load_si256(reinterpret_cast<const __m256i*>(x.limits)));
    const u32 better = Signs(_mm256_cmpgt_epi32(walk, e)) & entered;
    static_assert(StepsWord::kTargetBit == 1u << 24 && StepsWord::kEntryOnlyBit == 1u << 25, "the flags' sign shifts");
    const u32 targets = Signs(_mm256_slli_epi32(step, 7)) & entered;
    const u32 lanes = better & ~targets;
    u32 pushed = 0;
    if (lanes) {
        // A construction is a place to end a route at, never to pass through.
        const u32 passed = lanes & ~Signs(_mm256_slli_epi32(step, 6));
        alignas(32) i32 distances[8];
        alignas(32) u32 improved[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(distances), e);
        _mm256_store_si256(reinterpret_cast<__m256i*>(improved),
                           _mm256_or_si256(_mm256_andnot_si256(walkBits, cell), _mm256_slli_epi32(e, 4)));
        for (u32 m = lanes; m; m &= m - 1) {
            const i32 i = __builtin_ctz(m);
            const i32 n = at + x.next[i];
            x.cells[n] = improved[i];
            if (passed >> i & 1) Push(x.buckets[distances[i] & (kBucketRing - 1)], static_cast<u32>(n));
        }
        pushed = static_cast<u32>(__builtin_popcount(passed));
    }
    // Last, so that no wide value has to outlive the calls.
    if (targets) {
        alignas(32) u32 steps[8];
        alignas(32) i32 costs[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(steps), step);
        _mm256_store_si256(reinterpret_cast<__m256i*>(costs), cost);
        for (u32 m = targets; m; m &= m - 1) {
            const i32 i = __builtin_ctz(m);
            pushed += RelaxTarget(x, at + x.next[i], StepsWord(steps[i]), costs[i], (kLaneDirection[i] & 1) ? 5 : 7, d);
        }
    }
    return pushed;
}
#else
u32 ExpandWide(const Expansion& x, i32 at, i32 d) { return Expand<true>(x, at, d, 255); }
#endif

}  // namespace

#if defined(__GNUC__) && defined(__x86_64__)
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
bool HasAvx2() { return false; }
#endif

// The loop's inner cells for the built box (x0, y0)-(x1, y1) on a map of w x h.
void SetInner(FloodLoop* loop, i32 x0, i32 y0, i32 x1, i32 y1, i32 w, i32 h) {
    Rect& inner = loop->inner;
    inner.x0 = x0 == 0 ? 0 : x0 + 1;
    inner.y0 = y0 == 0 ? 0 : y0 + 1;
    inner.x1 = x1 == w - 1 ? w - 1 : x1 - 1;
    inner.y1 = y1 == h - 1 ? h - 1 : y1 - 1;
}

namespace {

// The cells not marked as of the core: out of the loop, which keeps its registers for the
// common case. The cells around one not yet inner are built first.
[[gnu::noinline]] u32 ExpandEdge(FloodLoop& f, i32 at, i32 d) {
    const i32 w = f.x.w, h = f.h;
    const i32 py = at / w, px = at - py * w;
    if (!f.inner.Holds(px, py)) f.grow(f.grids, px, py, &f);
    u32 open = StepsWord(f.x.steps[at]).Mask();
    // Directions 0, 6 and 7 go left, 2, 3 and 4 right, 0, 1 and 2 up, 4, 5 and 6 down.
    if (px == 0) open &= ~0xC1u;
    if (px == w - 1) open &= ~0x1Cu;
    if (py == 0) open &= ~0x07u;
    if (py == h - 1) open &= ~0x70u;
    return Expand<false>(f.x, at, d, open);
}

template <bool kWide>
inline void RunBuckets(FloodLoop& f) {
    const Expansion& x = f.x;
    const u32* const steps = x.steps;
    const u32* const cells = x.cells;
    size_t waiting = f.waiting;
    i32 d = f.d;
    for (; waiting != 0 && d <= f.stop; ++d) {
        Bucket& bucket = x.buckets[d & (kBucketRing - 1)];
        for (i32& lane : f.x.distance) lane = d;
        // A step of no cost appends to the bucket being expanded: it is read again after each
        // expansion.
        const u32* items = bucket.cells;
        u32 count = bucket.count;
        for (u32 k = 0; k < count; ++k) {
            const i32 at = static_cast<i32>(items[k]);
            if (static_cast<u32>(d) != FloodCell::Walk(cells[at])) continue;
            // Cells of the core lie off the edge; most cells may be left in every direction.
            if (StepsWord(steps[at]).IsWide()) {
                if constexpr (kWide)
                    waiting += ExpandWide(x, at, d);
                else
                    waiting += Expand<true>(x, at, d, 255);
            } else {
                waiting += ExpandEdge(f, at, d);
            }
            items = bucket.cells;
            count = bucket.count;
        }
        waiting -= count;
        bucket.count = 0;
        if (f.watch && d >= f.watch->nextCheck && f.watch->Settled(d)) {
            ++d;
            break;
        }
    }
    f.waiting = waiting;
    f.d = d;
}

}  // namespace

#if defined(__GNUC__) && defined(__x86_64__)
// The whole loop compiled for AVX2, the eight-at-once expansion within it.
__attribute__((target("avx2"), flatten)) void RunBucketsWide(FloodLoop& f) { RunBuckets<true>(f); }
#else
void RunBucketsWide(FloodLoop& f) { RunBuckets<false>(f); }
#endif
void RunBucketsNarrow(FloodLoop& f) { RunBuckets<false>(f); }

}  // namespace floodloop
