/*
 * Decides what a computer player's hero does now and sets him walking. DecideHero first deals with
 * a castle under the hero, where a threat on the danger map can make him wait or attack. Otherwise
 * it weighs objects against cells to explore, first within a day's reach and then within six.
 * BuildPathTo turns the flood's distances and back directions into a route, so the grids must
 * still hold a flood from the route's start cell when it is called.
 */
#include "ai/hero_planner.h"

#include <algorithm>
#include "engine/util/types.h"

#include "ai/castle_planner.h"
#include "ai/danger_map.h"
#include "ai/ai_player.h"
#include "ai/steps_word.h"
#include "world/castle.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/path.h"
#include "world/world.h"

namespace {

u32 PowerOf(const Army& army) { return static_cast<u32>(army.Power()); }

Point Neighbour(Point p, u32 direction) { return p + kPathDirections[direction & 7]; }

PlannerCaches* CachesOf(AIPlayer* player) { return player ? &player->Planning() : nullptr; }

}  // namespace

// Plans for the hero as he stands, with his own cell and army. The strength is a snapshot, so
// DecideHero takes it again after pooling armies.
HeroPlanner::HeroPlanner(GameCore& core, Hero* hero, DangerMap* dangerMap)
    : PlannerGrids(core.GetWorld(), CachesOf(ObjectAs<AIPlayer>(hero->Owner()))),
      database_(core.Database()),
      dangerMap_(dangerMap),
      evaluated_(hero),
      planned_(hero),
      player_(ObjectAs<AIPlayer>(hero->Owner())),
      origin_(hero->Cell()),
      strength_(PowerOf(hero->GetArmy())),
      tracing_(AITracing()) {}

// Evaluates from a given cell with a given strength instead of the hero's own. No hero is planned
// here, so DecideHero returns 0 at once on such a planner.
HeroPlanner::HeroPlanner(GameCore& core, Hero* hero, DangerMap* dangerMap, AIPlayer* player, Point cell, u32 strength)
    : PlannerGrids(core.GetWorld(), CachesOf(player)),
      database_(core.Database()),
      dangerMap_(dangerMap),
      evaluated_(hero),
      planned_(nullptr),
      player_(player),
      origin_(cell),
      strength_(strength),
      tracing_(AITracing()) {}

HeroPlanner::~HeroPlanner() = default;

void HeroPlanner::TraceText(const String& text) { AITrace(text); }

// Follows the back directions from the target to the path's start, then appends the steps in
// walking order. Returns the cell where the route really ends, which may come before the target.
Point HeroPlanner::BuildPathTo(Point target, Path& path) {
    Path steps(path.start);
    if (!flood.InBounds(target.x, target.y)) return target;
    Point current = target;
    const i32 maxSteps = flood.Width() * flood.Height();
    if (TargetAt(target.x, target.y) & kTargetCell) {
        const u32 back = ActBack(target);
        if (back == FloodCell::kNoDirection) return target;
        const Point from = Neighbour(target, back);
        // A target cell has an interaction distance apart from its walk distance, and the last
        // step is charged by it: a neighbour at walk distance 20 and an interaction distance of 25
        // give a step of 5.
        const i32 c = static_cast<i32>(InteractionAt(target.x, target.y)) - static_cast<i32>(WalkAt(from.x, from.y));
        steps.PushFront(target.x, target.y, c, PathStepKind::Move);
        current = from;
    }
    // Each step costs the difference between two walk distances, so the costs add up to the
    // flood's distance. The bound on n ends the loop even if the back directions never lead to the
    // start.
    for (i32 n = 0; current != path.start && n < maxSteps; ++n) {
        const u32 back = WalkBack(current);
        if (back == FloodCell::kNoDirection) break;
        const Point from = Neighbour(current, back);
        if (!flood.InBounds(from.x, from.y)) break;
        const i32 c = static_cast<i32>(WalkAt(current.x, current.y)) - static_cast<i32>(WalkAt(from.x, from.y));
        steps.PushFront(current.x, current.y, c, PathStepKind::Move);
        current = from;
    }
    // Walking order; the route ends at the first thing to fight or pick up.
    Path kept(path.start);
    Point result = target;
    const int count = steps.StepCount();
    int cut = count;
    for (int i = 0; i < count; ++i) {
        const PathStep& s = steps.StepAt(i);
        if (TargetAt(s.x, s.y) & kTargetCell) {
            cut = i + 1;
            result = Point(s.x, s.y);
            break;
        }
    }
    // PushFront reverses the order of insertion, so the kept steps go in from last to first. With
    // six steps and a target cell at index 2, cut is 3, and steps 2, 1 and 0 are pushed.
    for (int i = cut; i-- > 0;) {
        const PathStep& s = steps.StepAt(i);
        kept.PushFront(s.x, s.y, s.cost, s.kind);
    }
    path.AppendSteps(kept);
    return result;
}

// Sorts a copy row by row, then left to right. The sort is stable, so objects that tie on every
// key keep their order from known.
void PlanningOrder(const Array<MapObject*>& known, Array<MapObject*>& out) {
    out = known;
    std::stable_sort(out.begin(), out.end(), [](const MapObject* a, const MapObject* b) {
        if (a->y != b->y) return a->y < b->y;
        if (a->x != b->x) return a->x < b->x;
        // A construction before the hero standing on its entry cell.
        return a->movable < b->movable;
    });
}

namespace {

// The hero takes the heaviest stacks of his army and the garrison, after the castle has
// bought what the player can pay for.
void PoolArmies(Hero* hero, Castle* castle) {
    Army& army = hero->GetArmy();
    Army& garrison = castle->Garrison();
    if (!garrison.IsEmpty()) MergeArmiesByWeight(army, garrison, kWeighPower | kWeighSpeed);
    if (hero->Owner() && castle->Owner() == hero->Owner()->ColourId()) {
        DwellingList list(castle);
        RecruitFromDwellings(list, garrison, 0xFFFFFFFFu);
    }
    // Recruits are bought into the garrison, so a second merge is needed before the hero can take
    // them.
    if (!garrison.IsEmpty()) MergeArmiesByWeight(army, garrison, kWeighPower | kWeighSpeed);
}

}  // namespace

// Returns 0 when the hero stays or is off the map, otherwise what Walk returns. What was chosen is
// left in decision_, which is cleared first so that no earlier choice lingers.
u8 HeroPlanner::DecideHero(const Array<MapObject*>& known) {
    Hero* h = planned_;
    if (!h || h->offMap) return 0;
    decision_ = Decision{};
    tracing_ = AITracing();
    Trace(u">>> %s:\n", h->GetName());
    const i32 colour = h->Owner() ? h->Owner()->ColourId() : -1;

    if (h->objectUnder) {
        Trace(u"\tCheck current location:\n");
        if (Castle* k = ObjectAs<Castle>(h->objectUnder)) {
            Trace(u"\t\tCastle %s: ", k->Name());
            // A missing danger map counts as no threat and leads to the normal branch below.
            const u32 d = dangerMap_ ? dangerMap_->ThreatAt(k->x, k->y) : 0;
            if (d != 0) {
                Trace(u"(In danger) : ");
                PoolArmies(h, k);
                if (tracing_) DebugDumpArmy(h->GetArmy(), String::Format(u"Army of %s", h->GetName()));
                strength_ = PowerOf(h->GetArmy());
                const u32 p = strength_;
                // One and a half times the threat, in 64 bits so that the sum cannot overflow. For
                // d = 1000 this is 1500: the hero waits with a power of 1000 to 1499, and only
                // from 1500 does he consider attacking.
                const u64 similar = static_cast<u64>(d) + (d >> 1);
                if (d <= p && p < similar) {
                    Trace(u"Danger hero has army similar to ours, so, lets wait\n");
                    decision_.kind = Decision::Wait;
                    return 0;
                }
                if (p < d) {
                    // He stays: with the garrison he is still the castle's best defence.
                    Trace(u"Our army is too weak to protect castle, so, disappear!!!\n");
                    decision_.kind = Decision::Wait;
                    return 0;
                }
                // dangerMap_ cannot be null here, because d is non-zero only when it exists.
                Hero* danger = dangerMap_->ThreatHeroAt(k->x, k->y);
                // The flood is limited to the movement points left today, since the attack is made
                // only if it can be reached with them.
                Flood(h->Cell(), p, h->GetPathfinding(), colour, h->movementPoints);
                if (danger && !danger->offMap && flood.InBounds(danger->x, danger->y) &&
                    static_cast<i64>(h->movementPoints) >= InteractionAt(danger->x, danger->y)) {
                    Trace(u"Try to attack danger hero\n");
                    Path path(h->Cell());
                    const Point at = BuildPathTo(danger->Cell(), path);
                    // BuildPathTo marks every step as Move, so the last one gets its real kind
                    // here. It is classified at the returned cell, because the route may end at
                    // something standing before the target.
                    if (PathStep* last = path.LastStep()) last->kind = h->ClassifyTarget(at.x, at.y, true).kind;
                    h->SetPath(path);
                    if (tracing_) h->path.DebugDump();
                    decision_ = Decision{Decision::Object, danger->Cell()};
                    return static_cast<u8>(h->Walk());
                }
                Trace(u"Danger hero is too far, so, lets wait\n");
                decision_.kind = Decision::Wait;
                return 0;
            }
            Trace(u"(Normal)\n");
            PoolArmies(h, k);
            if (tracing_) DebugDumpArmy(h->GetArmy(), String::Format(u"Army of %s", h->GetName()));
            strength_ = PowerOf(h->GetArmy());
        }
    }

    ExploreSearch search(h);
    Trace(u"\tParse target:\n");
    Trace(u"\t\t:::Scan objects (1 turn):::\n");
    // With 300 points left and a maximum of 1500, one day reaches 1800 and six days 9300. The sums
    // are made in 64 bits and capped at kMaxFloodLimit before they are narrowed.
    const i64 oneDay = static_cast<i64>(h->movementPoints) + h->MaxMovement();
    const i64 sixDays = static_cast<i64>(h->movementPoints) + 6ll * h->MaxMovement();
    const i32 sixDayLimit = static_cast<i32>(std::min<i64>(sixDays, kMaxFloodLimit));
    MapObject* a = BestTarget(known, static_cast<i32>(std::min<i64>(oneDay, kMaxFloodLimit)), 0, nullptr, sixDayLimit);
    Point explore = kNonePoint;
    if (!a) {
        Trace(u"\t\t:::Scan objects (6 turns):::\n");
        u32 k6 = 0xFFFF;
        MapObject* a6 = nullptr;
        Point cell = kNonePoint;
        i32 c = -1;
        // Here the scan runs before the route cost to the explore cell is known, so it gets no
        // bound from it.
        if (tracing_ || Forms().reference) {
            a6 = BestTarget(known, sixDayLimit, 0, &k6);
            c = search.FindCell(32, &cell);
        } else {
            // The cell to explore first: a target whose Index is above its route cost loses to
            // it, so the scan need not look that far.
            c = search.FindCell(32, &cell);
            a6 = BestTarget(known, sixDayLimit, 0, &k6, 0, c == -1 ? 0xFFFFu : static_cast<u32>(c));
        }
        // On a tie the object wins: a route cost of 40 beats an index of 41 but not one of 40.
        // With no object, any cell found is taken.
        if (c != -1 && (!a6 || static_cast<u32>(c) < k6)) {
            Trace(u"\t\t----- Found cell to explore at (%d,%d)----\n", cell.x, cell.y);
            explore = cell;
        } else {
            a = a6;
        }
    }
    if (a) {
        Trace(u"\tSelect object at (%d,%d)\n", a->x, a->y);
        decision_ = Decision{Decision::Object, Point(a->x, a->y)};
        // A target on the hero's own cell needs no new route, so his move is continued instead.
        if (a->x == h->x && a->y == h->y) {
            h->ContinueMove();
        } else {
            Path path(h->Cell());
            const Point at = BuildPathTo(Point(a->x, a->y), path);
            if (PathStep* last = path.LastStep()) last->kind = h->ClassifyTarget(at.x, at.y, true).kind;
            h->SetPath(path);
        }
        if (tracing_) h->path.DebugDump();
    } else {
        Trace(u"\tFound nothing, lets explore map at:");
        // Reached with no cell when the search of rings 1 to 31 failed too; the wider one goes out
        // to ring 127 before giving up.
        if (explore == kNonePoint) {
            Point cell = kNonePoint;
            if (search.FindCell(128, &cell) == -1) {
                Trace(u"None!");
                decision_.kind = Decision::Nothing;
                return 0;
            }
            Trace(u"\tSelect cell (%d,%d) to explore\n", cell.x, cell.y);
            explore = cell;
        }
        decision_ = Decision{Decision::Explore, explore};
        h->MoveTo(explore);
        if (tracing_) h->path.DebugDump();
    }
    Trace(u"<<<\n");
    // ContinueMove or MoveTo may have run since the check at the top, so it is made again before
    // walking.
    if (h->offMap) return 0;
    return static_cast<u8>(h->Walk());
}
