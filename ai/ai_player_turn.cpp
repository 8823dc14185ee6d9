// The computer player's turn: its start, the one piece of work of each update, hiring, the
// castle plans and the choice of a refuge castle.
#include <algorithm>

#include "ai/ai_trace.h"
#include "ai/castle_planner.h"
#include "ai/hero_planner.h"
#include "ai/ai_player.h"
#include "world/building_tables.h"
#include "world/castle.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/tavern.h"
#include "world/world.h"

namespace {

constexpr uint32_t kPlannerStrength = 1000;
// However a hero's decisions go, he gets no more than this many in one turn.
constexpr int32_t kMaxDecisionsPerTurn = 64;

}  // namespace

int AIHeroLimit() { return TheGameCore.GetWorld().MapSizeIndex() + 1; }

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
    plansByThreat_.InsertSorted(plan, static_cast<int32_t>(std::min<uint32_t>(plan->threat, 0x7FFFFFFF)));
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
        const uint32_t threat = dangerMap_.ThreatAt(castle->x, castle->y);
        plan->ChooseBuild(threat != 0 ? BuildStrategy::Defence : BuildStrategy::Dwellings, false);
        if (!plan->chosenBuilding) plan->ChooseBuild(BuildStrategy::Income, false);
        if (plan->chosenBuilding) {
            const int32_t type = plan->chosenBuilding->Type();
            for (int r = 0; r < Resources::kCount; ++r)
                buildNeed[r] = SaturateToInt32(static_cast<int64_t>(buildNeed[r]) + BuildingCosts[type][r]);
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
        const int32_t type = plan->chosenBuilding->Type();
        for (int r = 0; r < Resources::kCount; ++r)
            buildNeed[r] = SaturateToInt32(static_cast<int64_t>(buildNeed[r]) + BuildingCosts[type][r]);
    }
    AddPlan(plan);
}

uint8_t AIPlayer::StepHero() {
    Hero* h = CurrentHero();
    if (!h || h->offMap) return 0;
    if (h->path.TotalCost() != 0) return static_cast<uint8_t>(h->Step() & 0xFF);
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
    uint8_t result = 0;
    HeroPlanner::Decision decision;
    {
        HeroPlanner planner(h, &dangerMap_);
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
    World& world = TheGameCore.GetWorld();
    if (Hero* h = CurrentHero()) {
        const uint8_t r = StepHero();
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

    if (static_cast<int32_t>(Heroes().Count()) < AIHeroLimit())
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
                HeroPlanner planner(offered, &dangerMap_, this, Point(castle->x, castle->y), kPlannerStrength);
                Array<MapObject*> known;
                PlanningOrder(KnownObjects(), known);
                Array<ScoredTarget> list;
                const int32_t value = planner.CastleValue(known, &list);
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
    Tavern* best = nullptr;
    int32_t bestValue = 0;
    Array<MapObject*> known;
    bool ordered = false;
    for (CastlePlan* plan : plans_) {
        Resources cost;
        Tavern* tavern = nullptr;
        Hero* offered = plan->GetHireableHero(&cost, &tavern);
        if (!offered || !tavern) continue;
        bool payable = true;
        for (int r = 0; r < Resources::kCount; ++r)
            if (GetResources()[r] < cost[r]) payable = false;
        if (!payable || GetResources().TimesAffordable(cost) == 0) continue;
        if (!ordered) {
            PlanningOrder(KnownObjects(), known);
            ordered = true;
        }
        HeroPlanner planner(offered, &dangerMap_, this, Point(plan->castle->x, plan->castle->y), kPlannerStrength);
        const int32_t v = planner.CastleValue(known, nullptr);
        if (!best || v > bestValue) {
            best = tavern;
            bestValue = v;
        }
    }
    return best;
}

Castle* AIPlayer::BestCastleForHero(Hero* hero) {
    RecomputeVisibility();
    UpdateDangerMap();
    Castle* best = nullptr;
    int32_t bestValue = 0;
    Array<MapObject*> known;
    PlanningOrder(KnownObjects(), known);
    for (Castle* castle : Castles()) {
        if (castle->GetVisitingHero()) continue;
        HeroPlanner planner(hero, &dangerMap_, this, Point(castle->x, castle->y), kPlannerStrength);
        const int32_t v = planner.CastleValue(known, nullptr);
        if (!best || v > bestValue) {
            best = castle;
            bestValue = v;
        }
    }
    return best;
}
