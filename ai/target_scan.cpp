// The scans of the known objects from a planner's flood: the best target within a reach, and a
// castle's value.
#include <algorithm>
#include "engine/util/types.h"

#include "ai/ai_player.h"
#include "ai/hero_planner.h"
#include "ai/planner_ground.h"
#include "world/castle.h"
#include "world/hero.h"
#include "world/own_cnst.h"
#include "world/vis_cnst.h"

namespace {
// How far a castle's value looks.
constexpr i32 kCastleReach = 300;
}  // namespace

MapObject* HeroPlanner::BestTarget(const Array<MapObject*>& known, i32 limit, int flags, u32* index, i32 reach,
                                   u32 cap) {
    tracing_ = AITracing();
    // The traced scan reports on every object, so it floods everything.
    if (!Forms().reference && !tracing_ && !(flags & kFlatDistance))
        return BestTargetFast(known, limit, flags, index, reach, cap);
    u32 best = 0xFFFF;
    MapObject* chosen = nullptr;
    Hero* pathHero = planned_ ? planned_ : evaluated_;
    Flood(origin_, strength_, pathHero ? pathHero->GetPathfinding() : 0, player_ ? player_->ColourId() : -1, limit);
    for (MapObject* object : known) {
        u32 k = 0;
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
MapObject* HeroPlanner::BestTargetFast(const Array<MapObject*>& known, i32 limit, int flags, u32* index, i32 reach,
                                       u32 cap) {
    constexpr u32 kNever = 0xFFFFFFFFu;
    constexpr u32 kNoBest = 0xFFFF;
    // Settled objects are looked for every few distances.
    constexpr i32 kCheckEvery = 4;
    limit = std::max(0, std::min(kMaxFloodLimit, limit));
    struct Candidate {
        MapObject* object;
        u32 order;
        i32 cell;
        bool byWalk;  // constructions are valued by their walk distance, the rest by interaction
        i64 least;    // no distance of it is smaller
    };

    class Watch : public FloodWatch {
    public:
        Watch(HeroPlanner* p, i32 limit, int flags) : p_(p), limit_(limit), flags_(flags) {
            const Hero* hero = p->evaluated_;
            movement_ = hero ? hero->movementPoints : 0;
        }
        // The Index at the distance, kNever when declined.
        u32 IndexAt(MapObject* object, i64 distance) {
            const u32 x = static_cast<u32>(std::max<i64>(0, std::min<i64>(distance, limit_)));
            u32 k = 0;
            return p_->EvaluateWith(object, x, x, &k, flags_) == 0 ? k : kNever;
        }
        // The least Index the object can have at a distance beyond d.
        u32 LeastIndex(const Candidate& c, i64 d) {
            const i64 from = std::max(d + 1, c.least);
            if (from > limit_) return kNever;
            const u32 near = IndexAt(c.object, from);
            if (static_cast<i64>(movement_) + 1 <= from || movement_ >= limit_) return near;
            return std::min(near, IndexAt(c.object, static_cast<i64>(movement_) + 1));
        }
        // Whether the object, were it beyond d, could not be chosen over the best one.
        bool Beaten(const Candidate& c, i64 d) {
            const u32 k = LeastIndex(c, d);
            if (k == kNever) return true;
            return best != kNoBest && (k > best || (k == best && c.order > bestOrder));
        }
        bool Settled(i32 d) override {
            bool improved = false;
            const u32* cells = p_->flood.Cells();
            for (u32 n = 0; n < open.Count();) {
                const Candidate& c = open[n];
                const u32 cell = cells[c.cell];
                const u32 v = c.byWalk ? FloodCell::Walk(cell) : FloodCell::Interaction(cell);
                if (v > static_cast<u32>(d)) {
                    ++n;
                    continue;
                }
                u32 k = 0;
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
                    i64 lo = stopAt_, hi = limit_;
                    if (!Beaten(c, hi)) {
                        stopAt_ = limit_;
                        break;
                    }
                    while (hi - lo > 1) {
                        const i64 mid = lo + (hi - lo) / 2;
                        if (Beaten(c, mid))
                            hi = mid;
                        else
                            lo = mid;
                    }
                    stopAt_ = hi;
                }
            }
            if (d >= stopAt_) return ended = true;
            nextCheck = static_cast<i32>(std::min<i64>(stopAt_, d + kCheckEvery));
            return false;
        }

        Array<Candidate> open;
        u32 best = kNoBest;
        u32 bestOrder = 0;
        MapObject* chosen = nullptr;
        bool ended = false;

    private:
        HeroPlanner* p_;
        i32 limit_;
        int flags_;
        i32 movement_ = 0;
        i64 stopAt_ = 0;
        bool first_ = true;
    };

    Hero* pathHero = planned_ ? planned_ : evaluated_;
    const i32 pf = pathHero ? pathHero->GetPathfinding() : 0, owner = player_ ? player_->ColourId() : -1;
    const i32 leastGround = Caches().LeastGroundCost(GetWorld(), pf);
    Watch watch(this, limit, flags);
    // A stand-in best just above the cap, ahead of every object in the list: only objects
    // below it are taken, and the flood ends once nothing can get below it.
    if (cap < kNoBest - 1) watch.best = cap + 1;
    const i32 w = flood.Width();
    for (u32 n = 0; n < known.Count(); ++n) {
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

i32 HeroPlanner::CastleValue(const Array<MapObject*>& known, Array<ScoredTarget>* list) {
    tracing_ = AITracing();
    u32 value = 0;
    if (list) list->Truncate(0);
    const int flags = kSkipOrigin | kFlatDistance;
    const i32 pf = evaluated_ ? evaluated_->GetPathfinding() : 0, owner = player_ ? player_->ColourId() : -1;
    if (Forms().reference || tracing_) {
        Flood(origin_, strength_, pf, owner, kCastleReach);
    } else {
        // Every reached distance counts alike, so the flood ends once each object that could
        // count is reached; the others are declined wherever they are.
        class Watch : public FloodWatch {
        public:
            explicit Watch(const Grid<u32>& flood) : flood_(flood) {}
            bool Settled(i32 d) override {
                for (u32 n = 0; n < open.Count();) {
                    const u32 cell = flood_.Cells()[open[n].cell];
                    const u32 v = open[n].byWalk ? FloodCell::Walk(cell) : FloodCell::Interaction(cell);
                    if (v <= static_cast<u32>(d)) {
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
                i32 cell;
                bool byWalk;
            };
            Array<Open> open;

        private:
            const Grid<u32>& flood_;
        };
        Watch watch(flood);
        const i32 leastGround = Caches().LeastGroundCost(GetWorld(), pf);
        for (MapObject* object : known) {
            if (!object || !flood.InBounds(object->x, object->y)) continue;
            u32 k = 0;
            if (EvaluateWith(object, 0, 0, &k, flags) != 0) continue;
            // Beyond the flood's reach: unreached in any case.
            if (LeastDistance(origin_, Point(object->x, object->y), leastGround) > kCastleReach) continue;
            watch.open.Append(Watch::Open{object->y * flood.Width() + object->x, ObjectAs<OwnCnst>(object) ||
                                                                                     ObjectAs<Castle>(object) ||
                                                                                     ObjectAs<VisCnst>(object)});
        }
        Flood(origin_, strength_, pf, owner, kCastleReach, &watch);
    }
    for (MapObject* object : known) {
        u32 k = 0;
        if (Evaluate(object, &k, flags) != 0) continue;
        const i32 key = static_cast<i32>(std::min<u32>(k, 0x7FFFFFFF));
        if (list) list->InsertSortedElement(ScoredTarget{key, object});
        const u32 add = 65536u / std::max<u32>(k, 1);
        value = value > 0xFFFFFFFFu - add ? 0xFFFFFFFFu : value + add;
    }
    return static_cast<i32>(std::min<u32>(value, 0x7FFFFFFF));
}
