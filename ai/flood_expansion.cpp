#include "ai/flood_expansion.h"

#include <cstdint>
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
[[gnu::noinline]] uint32_t RelaxTarget(const Expansion& x, int32_t n, StepsWord step, int32_t a, int32_t b, int32_t d) {
    uint32_t* cells = x.cells;
    const uint32_t old = cells[n];
    uint32_t cell = old;
    const int32_t act = d + b;
    if (act <= x.limit && static_cast<uint32_t>(act) < FloodCell::Interaction(cell))
        cell = FloodCell::WithInteraction(cell, static_cast<uint32_t>(act));
    const int32_t e = d + a + b;
    uint32_t pushed = 0;
    if (e <= x.limit && static_cast<uint32_t>(e) < FloodCell::Walk(cell)) {
        cell = FloodCell::WithWalk(cell, static_cast<uint32_t>(e));
        if (!step.IsEntryOnly()) {
            Push(x.buckets[e & (kBucketRing - 1)], static_cast<uint32_t>(n));
            pushed = 1;
        }
    }
    if (cell != old) cells[n] = cell;
    return pushed;
}

// Relaxes the neighbours of a cell at distance d in the open directions (all eight, known at
// compile time, for a cell inside the map that may be left every way); the cells pushed.
template <bool kAllOpen>
inline uint32_t Expand(const Expansion& x, int32_t at, int32_t d, uint32_t open) {
    const int32_t w = x.w, limit = x.limit;
    uint32_t* const cells = x.cells;
    const uint32_t* const steps = x.steps;
    Bucket* const buckets = x.buckets;
    uint32_t pushed = 0;
    auto relax = [&](auto direction) {
        constexpr int32_t i = decltype(direction)::value;
        constexpr int32_t ddx = kDx[i], ddy = kDy[i];
        constexpr bool diagonal = (i & 1) == 0;
        if (!kAllOpen && !(open >> i & 1)) return;
        const int32_t n = at + ddy * w + ddx;
        const StepsWord step(steps[n]);
        if (!step.Enters(i)) return;
        const int32_t a = step.StepCost(diagonal);
        if (step.IsTarget()) {
            pushed += RelaxTarget(x, n, step, a, diagonal ? 7 : 5, d);
            return;
        }
        const int32_t e = d + a;
        const uint32_t old = cells[n];
        if (e > limit || static_cast<uint32_t>(e) >= FloodCell::Walk(old)) return;
        cells[n] = FloodCell::WithWalk(old, static_cast<uint32_t>(e));
        // A construction is a place to end a route at, never to pass through.
        if (step.IsEntryOnly()) return;
        Push(buckets[e & (kBucketRing - 1)], static_cast<uint32_t>(n));
        ++pushed;
    };
    relax(std::integral_constant<int32_t, 0>());
    relax(std::integral_constant<int32_t, 1>());
    relax(std::integral_constant<int32_t, 2>());
    relax(std::integral_constant<int32_t, 3>());
    relax(std::integral_constant<int32_t, 4>());
    relax(std::integral_constant<int32_t, 5>());
    relax(std::integral_constant<int32_t, 6>());
    relax(std::integral_constant<int32_t, 7>());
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
__attribute__((target("avx2"), always_inline)) inline __m256i Neighbours(const uint32_t* grid, int32_t at, int32_t w) {
    const __m256i rows =
        _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(grid + at - w - 1))),
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(grid + at + w - 2)), 1);
    const __m128i mid = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grid + at - 1));
    const __m256i sides = _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(mid), _mm256_setr_epi32(0, 0, 0, 2, 0, 0, 0, 0));
    return _mm256_blend_epi32(rows, sides, 0x18);
}

// The lanes' sign bits, as movemask reads them: the steps word shifted left by 31 less the
// direction brings the bit for entering in that direction there.
__attribute__((target("avx2"), always_inline)) inline uint32_t Signs(__m256i v) {
    return static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(v)));
}

__attribute__((target("avx2"))) inline uint32_t ExpandWide(const Expansion& x, int32_t at, int32_t d) {
    const int32_t w = x.w;
    const __m256i step = Neighbours(x.steps, at, w);
    const uint32_t entered = Signs(_mm256_sllv_epi32(step, _mm256_setr_epi32(31, 30, 29, 28, 24, 25, 26, 27)));
    if (!entered) return 0;
    // The diagonal cost byte (2) in the lanes of directions 0, 2, 6 and 4, the orthogonal one
    // (1) in the others, by byte of each half.
    const __m256i cost = _mm256_shuffle_epi8(
        step, _mm256_setr_epi8(2, -1, -1, -1, 5, -1, -1, -1, 10, -1, -1, -1, 13, -1, -1, -1, 1, -1, -1, -1, 6, -1, -1, -1,
                               9, -1, -1, -1, 14, -1, -1, -1));
    const __m256i e = _mm256_add_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(x.distance)), cost);
    const __m256i cell = Neighbours(x.cells, at, w);
    const __m256i walkBits = _mm256_load_si256(reinterpret_cast<const __m256i*>(x.walkBits));
    // A walk distance beyond the limit is as good as none: the least of it and limit + 1 is
    // above e only when both are.
    const __m256i walk = _mm256_min_epi32(_mm256_srli_epi32(_mm256_and_si256(cell, walkBits), 4),
                                          _mm256_load_si256(reinterpret_cast<const __m256i*>(x.limits)));
    const uint32_t better = Signs(_mm256_cmpgt_epi32(walk, e)) & entered;
    static_assert(StepsWord::kTargetBit == 1u << 24 && StepsWord::kEntryOnlyBit == 1u << 25, "the flags' sign shifts");
    const uint32_t targets = Signs(_mm256_slli_epi32(step, 7)) & entered;
    const uint32_t lanes = better & ~targets;
    uint32_t pushed = 0;
    if (lanes) {
        // A construction is a place to end a route at, never to pass through.
        const uint32_t passed = lanes & ~Signs(_mm256_slli_epi32(step, 6));
        alignas(32) int32_t distances[8];
        alignas(32) uint32_t improved[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(distances), e);
        _mm256_store_si256(reinterpret_cast<__m256i*>(improved),
                           _mm256_or_si256(_mm256_andnot_si256(walkBits, cell), _mm256_slli_epi32(e, 4)));
        for (uint32_t m = lanes; m; m &= m - 1) {
            const int32_t i = __builtin_ctz(m);
            const int32_t n = at + x.next[i];
            x.cells[n] = improved[i];
            if (passed >> i & 1) Push(x.buckets[distances[i] & (kBucketRing - 1)], static_cast<uint32_t>(n));
        }
        pushed = static_cast<uint32_t>(__builtin_popcount(passed));
    }
    // Last, so that no wide value has to outlive the calls.
    if (targets) {
        alignas(32) uint32_t steps[8];
        alignas(32) int32_t costs[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(steps), step);
        _mm256_store_si256(reinterpret_cast<__m256i*>(costs), cost);
        for (uint32_t m = targets; m; m &= m - 1) {
            const int32_t i = __builtin_ctz(m);
            pushed += RelaxTarget(x, at + x.next[i], StepsWord(steps[i]), costs[i], (kLaneDirection[i] & 1) ? 5 : 7, d);
        }
    }
    return pushed;
}
#else
uint32_t ExpandWide(const Expansion& x, int32_t at, int32_t d) { return Expand<true>(x, at, d, 255); }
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
void SetInner(FloodLoop* loop, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t w, int32_t h) {
    Rect& inner = loop->inner;
    inner.x0 = x0 == 0 ? 0 : x0 + 1;
    inner.y0 = y0 == 0 ? 0 : y0 + 1;
    inner.x1 = x1 == w - 1 ? w - 1 : x1 - 1;
    inner.y1 = y1 == h - 1 ? h - 1 : y1 - 1;
}

namespace {

// The cells not marked as of the core: out of the loop, which keeps its registers for the
// common case. The cells around one not yet inner are built first.
[[gnu::noinline]] uint32_t ExpandEdge(FloodLoop& f, int32_t at, int32_t d) {
    const int32_t w = f.x.w, h = f.h;
    const int32_t py = at / w, px = at - py * w;
    if (!f.inner.Holds(px, py)) f.grow(f.grids, px, py, &f);
    uint32_t open = StepsWord(f.x.steps[at]).Mask();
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
    const uint32_t* const steps = x.steps;
    const uint32_t* const cells = x.cells;
    size_t waiting = f.waiting;
    int32_t d = f.d;
    for (; waiting != 0 && d <= f.stop; ++d) {
        Bucket& bucket = x.buckets[d & (kBucketRing - 1)];
        for (int32_t& lane : f.x.distance) lane = d;
        // A step of no cost appends to the bucket being expanded: it is read again after each
        // expansion.
        const uint32_t* items = bucket.cells;
        uint32_t count = bucket.count;
        for (uint32_t k = 0; k < count; ++k) {
            const int32_t at = static_cast<int32_t>(items[k]);
            if (static_cast<uint32_t>(d) != FloodCell::Walk(cells[at])) continue;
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
