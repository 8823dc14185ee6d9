// The computer player's turn: its start, the one piece of work of each update, hiring, the
// castle plans and the choice of a refuge castle.
#include <algorithm>
#include <vector>

#include "ai/ai_trace.h"
#include "ai/castle_planner.h"
#include "ai/hero_planner.h"
#include "ai/ai_player.h"
#include "world/building_tables.h"
#include "world/castle.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/own_cnst.h"
#include "world/tavern.h"
#include "world/vis_cnst.h"
#include "world/world.h"

namespace {

constexpr u32 kPlannerStrength = 1000;
// However a hero's decisions go, he gets no more than this many in one turn.
constexpr i32 kMaxDecisionsPerTurn = 64;
// How far a castle's value looks.
constexpr i32 kCastleReach = 300;
constexpr u64 kValueCap = 0x7FFFFFFF;

// A castle cell valued for a hero.
struct CastleCandidate {
    Hero* hero;
    Point cell;
};

i32 ValueOf(u64 sum) { return static_cast<i32>(std::min(sum, kValueCap)); }

// A castle's value counts every accepted object its flood reaches alike, whatever the
// distance: a candidate is the objects it may reach, each with what it would add.
struct CandidateObjects {
    struct Open {
        i32 cell;
        bool byWalk;
        u32 add;
    };
    i32 order;
    u64 bound = 0;  // the sum of them all: no less than the value
    std::vector<Open> open;
};

// What each known object would add to a castle's value for a hero, looked up once: with every
// reached distance alike, it does not depend on the castle, but for the object on the castle's
// own cell, which never counts.
struct ObjectValues {
    static constexpr u32 kUnknown = 0xFFFFFFFFu;
    ObjectValues(Hero* h, u32 count) : hero(h), adds(count, kUnknown) {}
    Hero* hero;
    std::vector<u32> adds;  // 0 when declined
};

CandidateObjects CollectObjects(GameCore& core, AIPlayer* player, DangerMap* danger, const Array<MapObject*>& known,
                                ObjectValues& values, const CastleCandidate& c, i32 order) {
    CandidateObjects out;
    out.order = order;
    HeroPlanner planner(core, c.hero, danger, player, c.cell, kPlannerStrength);
    const i32 pf = c.hero ? c.hero->GetPathfinding() : 0;
    for (u32 n = 0; n < known.Count(); ++n) {
        MapObject* object = known[n];
        if (!object || !planner.flood.InBounds(object->x, object->y)) continue;
        if (object->x == c.cell.x && object->y == c.cell.y) continue;
        if (planner.LeastFloodDistance(c.cell, Point(object->x, object->y), pf) > kCastleReach) continue;
        u32& add = values.adds[n];
        if (add == ObjectValues::kUnknown) {
            u32 index = 0;
            const bool accepted = planner.EvaluateReached(object, &index, kFlatDistance) == 0;
            add = accepted ? 65536u / std::max<u32>(index, 1) : 0;
        }
        if (add == 0) continue;
        const bool byWalk = ObjectAs<OwnCnst>(object) || ObjectAs<Castle>(object) || ObjectAs<VisCnst>(object);
        out.open.push_back(CandidateObjects::Open{object->y * planner.flood.Width() + object->x, byWalk, add});
        out.bound += add;
    }
    return out;
}

// Constructions are reached by their walk distance, the rest by interaction.
u32 DistanceTo(const CandidateObjects::Open& o, u32 cell) {
    return o.byWalk ? FloodCell::Walk(cell) : FloodCell::Interaction(cell);
}

// The candidate's flood of the castle reach, ended once every object that could count is
// reached, or once what they add is above the rival (no other candidate's value is more); the
// value then is what they add, no more than the whole value but choosing alike.
class CastleReachWatch : public FloodWatch {
public:
    CastleReachWatch(const PlannerGrids& grids, CandidateObjects& objects, i32 rival)
        : grids_(grids), objects_(objects), rival_(rival) {}
    bool Settled(i32 d) override {
        const u32* cells = grids_.flood.Cells();
        std::vector<CandidateObjects::Open>& open = objects_.open;
        for (size_t n = 0; n < open.size();) {
            if (DistanceTo(open[n], cells[open[n].cell]) > static_cast<u32>(d)) {
                ++n;
                continue;
            }
            gained_ += open[n].add;
            open[n] = open.back();
            open.pop_back();
        }
        nextCheck = d + 4;
        return open.empty() || ValueOf(gained_) > rival_;
    }
    // The value once the flood has ended: the objects still open count when reached.
    i32 Value() {
        const u32* cells = grids_.flood.Cells();
        for (const CandidateObjects::Open& o : objects_.open)
            if (DistanceTo(o, cells[o.cell]) != FloodCell::kUnreached) gained_ += o.add;
        objects_.open.clear();
        return ValueOf(gained_);
    }

private:
    const PlannerGrids& grids_;
    CandidateObjects& objects_;
    i32 rival_;
    u64 gained_ = 0;
};

// The candidate of the largest CastleValue, the first of them on a tie; -1 for none. The
// fast form floods the candidates by falling bound and stops at the first whose bound cannot
// beat the best value found, each flood ended once its value beats every other: the same
// choice from fewer and shorter floods, and none for one candidate.
i32 BestCastleCandidate(GameCore& core, AIPlayer* player, DangerMap* danger, const Array<MapObject*>& known,
                        const Array<CastleCandidate>& candidates) {
    const i32 n = static_cast<i32>(candidates.Count());
    i32 best = -1;
    i32 bestValue = 0;
    PlannerCaches* caches = player ? &player->Planning() : nullptr;
    if ((caches && caches->forms.reference) || AITracing()) {
        for (i32 i = 0; i < n; ++i) {
            HeroPlanner planner(core, candidates[i].hero, danger, player, candidates[i].cell, kPlannerStrength);
            const i32 v = planner.CastleValue(known, nullptr);
            if (best == -1 || v > bestValue) {
                best = i;
                bestValue = v;
            }
        }
        return best;
    }
    // A lone candidate is the choice whatever it is worth: a retreating hero of a player with
    // one free castle, most often.
    if (n == 1) return 0;
    std::vector<CandidateObjects> order;
    order.reserve(static_cast<size_t>(n));
    std::vector<ObjectValues> values;
    for (i32 i = 0; i < n; ++i) {
        const CastleCandidate& c = candidates[static_cast<u32>(i)];
        ObjectValues* of = nullptr;
        for (ObjectValues& v : values)
            if (v.hero == c.hero) of = &v;
        if (!of) {
            values.emplace_back(c.hero, known.Count());
            of = &values.back();
        }
        order.push_back(CollectObjects(core, player, danger, known, *of, c, i));
    }
    std::sort(order.begin(), order.end(), [](const CandidateObjects& a, const CandidateObjects& b) {
        return a.bound != b.bound ? a.bound > b.bound : a.order < b.order;
    });
    const i32 owner = player ? player->ColourId() : -1;
    for (size_t k = 0; k < order.size(); ++k) {
        CandidateObjects& objects = order[k];
        // Sorted by falling bound: no candidate from this one on can beat the best.
        const i32 most = ValueOf(objects.bound);
        if (best != -1 && (most < bestValue || (most == bestValue && objects.order > best))) break;
        // The rival: the best value so far, or the next one's bound if more.
        i32 rival = best == -1 ? 0 : bestValue;
        if (k + 1 < order.size()) rival = std::max(rival, ValueOf(order[k + 1].bound));
        const CastleCandidate& c = candidates[static_cast<u32>(objects.order)];
        PlannerGrids grids(core.GetWorld(), caches);
        CastleReachWatch watch(grids, objects, rival);
        grids.Flood(c.cell, kPlannerStrength, c.hero ? c.hero->GetPathfinding() : 0, owner, kCastleReach, &watch);
        const i32 v = watch.Value();
        if (best == -1 || v > bestValue || (v == bestValue && objects.order < best)) {
            best = objects.order;
            bestValue = v;
        }
    }
    return best;
}

}  // namespace

int AIHeroLimit(const World& world) { return world.MapSizeIndex() + 1; }

void AIPlayer::UpdateDangerMap() { dangerMap_.Rebuild(); }

void AIPlayer::DeletePlans() {
    for (CastlePlan* plan : plans_) delete plan;
    plans_.Clear();
    plansByThreat_.Clear();
}

bool AIPlayer::HasPlanFor(const Castle* castle) const {
    for (const CastlePlan* plan : plans_)
        if (plan->castle == castle) return true;
    return false;
}

void AIPlayer::AddPlan(CastlePlan* plan) {
    plansByThreat_.InsertSorted(plan, static_cast<i32>(std::min<u32>(plan->threat, 0x7FFFFFFF)));
    plans_.Append(plan);
}

void AIPlayer::BeginTurn(bool) {
    DeletePlans();
    decisions_.Truncate(0);
    finished_.Truncate(0);
    SetCurrentHero(nullptr);
    if (Hero* first = Heroes().First()) {
        first->ResetPath();
        SetCurrentHero(first);
    }
    RecomputeVisibility();
    UpdateDangerMap();
    for (int r = 0; r < Resources::kCount; ++r) buildNeed[r] = 0;
    for (Castle* castle : Castles()) {
        CastlePlan* plan = new CastlePlan(this, castle);
        const u32 threat = dangerMap_.ThreatAt(castle->x, castle->y);
        plan->ChooseBuild(threat != 0 ? BuildStrategy::Defence : BuildStrategy::Dwellings, false);
        if (!plan->chosenBuilding) plan->ChooseBuild(BuildStrategy::Income, false);
        if (plan->chosenBuilding) {
            const i32 type = plan->chosenBuilding->Type();
            for (int r = 0; r < Resources::kCount; ++r)
                buildNeed[r] = SaturateToInt32(static_cast<i64>(buildNeed[r]) + BuildingCosts[type][r]);
        }
        AddPlan(plan);
    }
    Resources need = buildNeed;
    GetResources().Shortfall(buildNeed, need);
}

void AIPlayer::OnCastleCaptured(Castle* castle) {
    // A hero entering a castle the player already plans for changes nothing.
    if (!castle || HasPlanFor(castle)) return;
    CastlePlan* plan = new CastlePlan(this, castle);
    plan->ChooseBuild(BuildStrategy::Dwellings, false);
    if (!plan->chosenBuilding) plan->ChooseBuild(BuildStrategy::Income, false);
    if (plan->chosenBuilding) {
        const i32 type = plan->chosenBuilding->Type();
        for (int r = 0; r < Resources::kCount; ++r)
            buildNeed[r] = SaturateToInt32(static_cast<i64>(buildNeed[r]) + BuildingCosts[type][r]);
    }
    AddPlan(plan);
}

u8 AIPlayer::StepHero() {
    Hero* h = CurrentHero();
    if (!h || h->offMap) return 0;
    if (h->path.TotalCost() != 0) return static_cast<u8>(h->Walk() & 0xFF);
    for (Hero* done : finished_)
        if (done == h) return 0;

    const Point cell = h->Cell();
    DecisionRecord* record = nullptr;
    for (DecisionRecord& d : decisions_)
        if (d.hero == h) record = &d;
    if (!record) {
        decisions_.Append(DecisionRecord{h, kNonePoint, -1, kNonePoint, 0});
        record = &decisions_.Last();
    }
    if (++record->count > kMaxDecisionsPerTurn) {
        finished_.Append(h);
        return 0;
    }

    Array<MapObject*> known;
    PlanningOrder(KnownObjects(), known);
    u8 result = 0;
    HeroPlanner::Decision decision;
    {
        HeroPlanner planner(core_, h, &dangerMap_);
        result = planner.DecideHero(known);
        decision = planner.LastDecision();
    }
    // The same decision at the same cell as the last one: the hero makes no progress.
    for (DecisionRecord& d : decisions_) {
        if (d.hero != h) continue;
        const bool same = d.cell == cell && d.kind == decision.kind && d.target == decision.cell;
        d.cell = cell;
        d.kind = decision.kind;
        d.target = decision.cell;
        if (same) {
            finished_.Append(h);
            return 0;
        }
        break;
    }
    return result;
}

void AIPlayer::Update(Fixed elapsed) {
    World& world = core_.GetWorld();
    if (Hero* h = CurrentHero()) {
        const u8 r = StepHero();
        // The step may have ended the turn, the player or the hero.
        if (world.CurrentPlayer() != this) return;
        Hero* now = CurrentHero();
        if (now != h) {
            if (now) now->ResetPath();
            return;
        }
        if (r != 0) {
            h->Update(elapsed);
            return;
        }
        Hero* first = Heroes().First();
        Hero* next = Heroes().Next(h);
        if (!next) next = first;
        if (next != first) {
            next->ResetPath();
            SetCurrentHero(next);
            return;
        }
        SetCurrentHero(first);
    }

    if (static_cast<i32>(Heroes().Count()) < AIHeroLimit(world))
        if (Tavern* tavern = BestCastleToHire()) {
            tavern->HireHero();
            return;
        }

    while (!plansByThreat_.IsEmpty()) {
        CastlePlan* plan = plansByThreat_.Last().value;
        plansByThreat_.Truncate(plansByThreat_.Count() - 1);
        if (AITracing()) {
            if (Hero* offered = plan->GetHireableHero(nullptr, nullptr)) {
                Castle* castle = plan->castle;
                HeroPlanner planner(core_, offered, &dangerMap_, this, Point(castle->x, castle->y), kPlannerStrength);
                Array<MapObject*> known;
                PlanningOrder(KnownObjects(), known);
                Array<ScoredTarget> list;
                const i32 value = planner.CastleValue(known, &list);
                String s = String::Format(u"-- Castle %s: value %.2f:\n", castle->Name(), value / 65536.0);
                for (const ScoredTarget& t : list)
                    s.AppendFormat(u"\t\tObject at (%d,%d), Priority %d\n", t.value->x, t.value->y, t.key);
                s.AppendFormat(u"---------------------------------------\n");
                AITrace(s);
                // What the plan has to spend.
                DebugDumpResources(GetResources(), false);
            }
        }
        if (plan->Spend() == 1) return;
        if (world.CurrentPlayer() != this) return;
    }

    DeletePlans();
    world.NextPlayer();
}

Tavern* AIPlayer::BestCastleToHire() {
    Array<MapObject*> known;
    Array<CastleCandidate> candidates;
    Array<Tavern*> taverns;
    for (CastlePlan* plan : plans_) {
        Resources cost;
        Tavern* tavern = nullptr;
        Hero* offered = plan->GetHireableHero(&cost, &tavern);
        if (!offered || !tavern) continue;
        bool payable = true;
        for (int r = 0; r < Resources::kCount; ++r)
            if (GetResources()[r] < cost[r]) payable = false;
        if (!payable || GetResources().TimesAffordable(cost) == 0) continue;
        candidates.Append(CastleCandidate{offered, Point(plan->castle->x, plan->castle->y)});
        taverns.Append(tavern);
    }
    if (candidates.IsEmpty()) return nullptr;
    PlanningOrder(KnownObjects(), known);
    const i32 best = BestCastleCandidate(core_, this, &dangerMap_, known, candidates);
    return best < 0 ? nullptr : taverns[static_cast<u32>(best)];
}

Castle* AIPlayer::BestCastleForHero(Hero* hero) {
    RecomputeVisibility();
    UpdateDangerMap();
    Array<MapObject*> known;
    PlanningOrder(KnownObjects(), known);
    Array<CastleCandidate> candidates;
    Array<Castle*> castles;
    for (Castle* castle : Castles()) {
        if (castle->GetVisitingHero()) continue;
        candidates.Append(CastleCandidate{hero, Point(castle->x, castle->y)});
        castles.Append(castle);
    }
    const i32 best = BestCastleCandidate(core_, this, &dangerMap_, known, candidates);
    return best < 0 ? nullptr : castles[static_cast<u32>(best)];
}
