// The scans of the known objects from a planner's flood: the best target within a reach, and a
// castle's value.
#include <algorithm>
#include <cstdint>

#include "ai/ai_player.h"
#include "ai/hero_planner.h"
#include "ai/planner_ground.h"
#include "world/castle.h"
#include "world/hero.h"
#include "world/own_cnst.h"
#include "world/vis_cnst.h"

namespace {
// How far a castle's value looks.
constexpr int32_t kCastleReach = 300;
}  // namespace

MapObject* HeroPlanner::BestTarget(const Array<MapObject*>& known, int32_t limit, int flags, uint32_t* index,
                                   int32_t reach, uint32_t cap) {
    tracing_ = AITracing();
    // The traced scan reports on every object, so it floods everything.
    if (!Forms().reference && !tracing_ && !(flags & kFlatDistance))
        return BestTargetFast(known, limit, flags, index, reach, cap);
    uint32_t best = 0xFFFF;
    MapObject* chosen = nullptr;
    Hero* pathHero = planned_ ? planned_ : evaluated_;
    Flood(origin_, strength_, pathHero ? pathHero->GetPathfinding() : 0, player_ ? player_->ColourId() : -1, limit);
    for (MapObject* object : known) {
        uint32_t k = 0;
        if (Evaluate(object, &k, flags) == 0 && k < best) {
            best = k;
            chosen = object;
        }
    }
    if (index) *index = best;
    return chosen;
}

// The flood goes on while some object not yet reached could still be chosen. An object whose
// distance is not settled at distance d lies at d + 1 or further; within the hero's movement
// and beyond it its Index only grows with the distance, so its least possible Index is the
// smaller of the two at d + 1 and at the first distance beyond the movement. The objects are
// taken by lowest Index, then by their order in the list, as the full scan does.
MapObject* HeroPlanner::BestTargetFast(const Array<MapObject*>& known, int32_t limit, int flags, uint32_t* index,
                                       int32_t reach, uint32_t cap) {
    constexpr uint32_t kNever = 0xFFFFFFFFu;
    constexpr uint32_t kNoBest = 0xFFFF;
    // Settled objects are looked for every few distances.
    constexpr int32_t kCheckEvery = 4;
    limit = std::max(0, std::min(kMaxFloodLimit, limit));
    struct Candidate {
        MapObject* object;
        uint32_t order;
        int32_t cell;
        bool byWalk;  // constructions are valued by their walk distance, the rest by interaction
        int64_t least;  // no distance of it is smaller
    };

    class Watch : public FloodWatch {
    public:
        Watch(HeroPlanner* p, int32_t limit, int flags) : p_(p), limit_(limit), flags_(flags) {
            const Hero* hero = p->evaluated_;
            movement_ = hero ? hero->movementPoints : 0;
        }
        // The Index at the distance, kNever when declined.
        uint32_t IndexAt(MapObject* object, int64_t distance) {
            const uint32_t x = static_cast<uint32_t>(std::max<int64_t>(0, std::min<int64_t>(distance, limit_)));
            uint32_t k = 0;
            return p_->EvaluateWith(object, x, x, &k, flags_) == 0 ? k : kNever;
        }
        // The least Index the object can have at a distance beyond d.
        uint32_t LeastIndex(const Candidate& c, int64_t d) {
            const int64_t from = std::max(d + 1, c.least);
            if (from > limit_) return kNever;
            const uint32_t near = IndexAt(c.object, from);
            if (static_cast<int64_t>(movement_) + 1 <= from || movement_ >= limit_) return near;
            return std::min(near, IndexAt(c.object, static_cast<int64_t>(movement_) + 1));
        }
        // Whether the object, were it beyond d, could not be chosen over the best one.
        bool Beaten(const Candidate& c, int64_t d) {
            const uint32_t k = LeastIndex(c, d);
            if (k == kNever) return true;
            return best != kNoBest && (k > best || (k == best && c.order > bestOrder));
        }
        bool Settled(int32_t d) override {
            bool improved = false;
            const uint32_t* cells = p_->flood.Cells();
            for (uint32_t n = 0; n < open.Count();) {
                const Candidate& c = open[n];
                const uint32_t cell = cells[c.cell];
                const uint32_t v = c.byWalk ? FloodCell::Walk(cell) : FloodCell::Interaction(cell);
                if (v > static_cast<uint32_t>(d)) {
                    ++n;
                    continue;
                }
                uint32_t k = 0;
                if (p_->Evaluate(c.object, &k, flags_) == 0 && k < kNoBest &&
                    (k < best || (k == best && c.order < bestOrder))) {
                    best = k;
                    bestOrder = c.order;
                    chosen = c.object;
                    improved = true;
                }
                open[n] = open.Last();
                open.Truncate(open.Count() - 1);
            }
            if (open.IsEmpty()) return ended = true;
            if (improved || first_) {
                first_ = false;
                // The least distance at which every open object is beaten.
                stopAt_ = d;
                for (const Candidate& c : open) {
                    if (Beaten(c, stopAt_)) continue;
                    int64_t lo = stopAt_, hi = limit_;
                    if (!Beaten(c, hi)) {
                        stopAt_ = limit_;
                        break;
                    }
                    while (hi - lo > 1) {
                        const int64_t mid = lo + (hi - lo) / 2;
                        if (Beaten(c, mid))
                            hi = mid;
                        else
                            lo = mid;
                    }
                    stopAt_ = hi;
                }
            }
            if (d >= stopAt_) return ended = true;
            nextCheck = static_cast<int32_t>(std::min<int64_t>(stopAt_, d + kCheckEvery));
            return false;
        }

        Array<Candidate> open;
        uint32_t best = kNoBest;
        uint32_t bestOrder = 0;
        MapObject* chosen = nullptr;
        bool ended = false;

    private:
        HeroPlanner* p_;
        int32_t limit_;
        int flags_;
        int32_t movement_ = 0;
        int64_t stopAt_ = 0;
        bool first_ = true;
    };

    Hero* pathHero = planned_ ? planned_ : evaluated_;
    const int32_t pf = pathHero ? pathHero->GetPathfinding() : 0, owner = player_ ? player_->ColourId() : -1;
    const int32_t leastGround = Caches().LeastGroundCost(GetWorld(), pf);
    Watch watch(this, limit, flags);
    // A stand-in best just above the cap, ahead of every object in the list: only objects
    // below it are taken, and the flood ends once nothing can get below it.
    if (cap < kNoBest - 1) watch.best = cap + 1;
    const int32_t w = flood.Width();
    for (uint32_t n = 0; n < known.Count(); ++n) {
        MapObject* object = known[n];
        if (!object || !flood.InBounds(object->x, object->y)) continue;
        const Candidate c{object, n, object->y * w + object->x,
                          ObjectAs<OwnCnst>(object) || ObjectAs<Castle>(object) || ObjectAs<VisCnst>(object),
                          LeastDistance(origin_, Point(object->x, object->y), leastGround)};
        // Declined at every distance: never chosen.
        if (watch.LeastIndex(c, -1) == kNever) continue;
        watch.open.Append(c);
    }
    // Going on from a narrower scan's flood, or flooding so that a wider scan can go on.
    if (CanGoOn(origin_, strength_, pf, owner, limit))
        GoOnFlood(limit, &watch);
    else
        FloodUntil(origin_, strength_, pf, owner, std::max(limit, reach), limit, &watch);
    // The flood ran out before the watch ended it: every distance is settled.
    if (!watch.ended) watch.Settled(limit);
    if (index) *index = watch.chosen ? watch.best : kNoBest;
    return watch.chosen;
}

int32_t HeroPlanner::CastleValue(const Array<MapObject*>& known, Array<ScoredTarget>* list) {
    tracing_ = AITracing();
    uint32_t value = 0;
    if (list) list->Truncate(0);
    const int flags = kSkipOrigin | kFlatDistance;
    const int32_t pf = evaluated_ ? evaluated_->GetPathfinding() : 0, owner = player_ ? player_->ColourId() : -1;
    if (Forms().reference || tracing_) {
        Flood(origin_, strength_, pf, owner, kCastleReach);
    } else {
        // Every reached distance counts alike, so the flood ends once each object that could
        // count is reached; the others are declined wherever they are.
        class Watch : public FloodWatch {
        public:
            explicit Watch(const Grid<uint32_t>& flood) : flood_(flood) {}
            bool Settled(int32_t d) override {
                for (uint32_t n = 0; n < open.Count();) {
                    const uint32_t cell = flood_.Cells()[open[n].cell];
                    const uint32_t v = open[n].byWalk ? FloodCell::Walk(cell) : FloodCell::Interaction(cell);
                    if (v <= static_cast<uint32_t>(d)) {
                        open[n] = open.Last();
                        open.Truncate(open.Count() - 1);
                    } else {
                        ++n;
                    }
                }
                nextCheck = d + 4;
                return open.IsEmpty();
            }
            struct Open {
                int32_t cell;
                bool byWalk;
            };
            Array<Open> open;

        private:
            const Grid<uint32_t>& flood_;
        };
        Watch watch(flood);
        const int32_t leastGround = Caches().LeastGroundCost(GetWorld(), pf);
        for (MapObject* object : known) {
            if (!object || !flood.InBounds(object->x, object->y)) continue;
            uint32_t k = 0;
            if (EvaluateWith(object, 0, 0, &k, flags) != 0) continue;
            // Beyond the flood's reach: unreached in any case.
            if (LeastDistance(origin_, Point(object->x, object->y), leastGround) > kCastleReach) continue;
            watch.open.Append(Watch::Open{object->y * flood.Width() + object->x,
                                          ObjectAs<OwnCnst>(object) || ObjectAs<Castle>(object) || ObjectAs<VisCnst>(object)});
        }
        Flood(origin_, strength_, pf, owner, kCastleReach, &watch);
    }
    for (MapObject* object : known) {
        uint32_t k = 0;
        if (Evaluate(object, &k, flags) != 0) continue;
        const int32_t key = static_cast<int32_t>(std::min<uint32_t>(k, 0x7FFFFFFF));
        if (list) list->InsertSortedElement(ScoredTarget{key, object});
        const uint32_t add = 65536u / std::max<uint32_t>(k, 1);
        value = value > 0xFFFFFFFFu - add ? 0xFFFFFFFFu : value + add;
    }
    return static_cast<int32_t>(std::min<uint32_t>(value, 0x7FFFFFFF));
}
