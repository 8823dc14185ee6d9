// A hero's walk on the adventure map: planning a route to a tapped cell, walking it one step
// at a time, stopping when something new comes into sight, and acting on the target at the
// last step.
#include "world/castle.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/path_finder.h"
#include "world/player.h"
#include "world/vis_cnst.h"
#include "world/world.h"

namespace {
// Both are markers in the owner's move cost grid. PlanPath refuses an unexplored cell and
// classifies the object on an entry cell.
constexpr i8 kUnexplored = -1;
constexpr i8 kEntryCell = -2;
constexpr i8 kTargetCost = 5;
constexpr u8 kAnyDirection = 255;
// In these masks bit n stands for direction n: 130 is 128 + 2, bits 7 and 1.
constexpr u8 kCastleEntry = 130;        // directions 1 and 7
constexpr u8 kConstructionEntry = 131;  // also direction 0
constexpr u8 kConstructionExit = 56;    // directions 3, 4, 5
constexpr u8 kCastleExit = 40;          // directions 3 and 5

bool IsHeroGuardOrItem(Object* object) {
    return ObjectAs<Hero>(object) || ObjectAs<MapGuard>(object) || AsMapItem(object);
}
}  // namespace

// Plans the stored route afresh from the hero's present cell. The target is copied first because
// ResetPath discards the step it is read from, and with the old route gone MoveTo plans instead of
// walking at once.
void Hero::Select() {
    GetWorld().Core().CentreOnHero(this);
    const PathStep* last = path.LastStepConst();
    if (!last) return;
    const Point target(last->x, last->y);
    ResetPath();
    MoveTo(target);
}

void Hero::ResetPath() { path.Reset(Cell()); }

void Hero::SetPath(const Path& planned) {
    path.start = planned.start;
    path.Assign(planned);
}

// A tap means one of three things: a stop request while walking, the go-ahead when the route
// already ends at this cell, or else a new plan. So the first tap on a cell shows a route and the
// second walks it.
void Hero::MoveTo(Point cell) {
    if (IsWalking()) {
        RequestStop();
        return;
    }
    if (path.EndsAt(cell)) {
        Walk();
        return;
    }
    World& world = GetWorld();
    if (cell.x >= 0 && cell.x < world.Width() && cell.y >= 0 && cell.y < world.Height() && cell != Cell())
        PlanPath(path, cell.x, cell.y);
}

// Returns the kind for the route's last step together with the mask of directions from which the
// cell may be entered. TakeStep calls it again during the walk to see whether the kind still
// holds.
TargetClass Hero::ClassifyTarget(i32 x, i32 y, bool ignoreSight) {
    MapObject* object = GetWorld().ObjectAt(Point(x, y));
    if (!object) return {PathStepKind::Move, kAnyDirection};
    if (IsHeroGuardOrItem(object)) {
        // Under fog a hero, guard or item counts as plain ground, so the plan does not betray it.
        if (!ignoreSight && owner_ && owner_->Fog().IsHidden(x, y)) return {PathStepKind::Move, kAnyDirection};
        if (Hero* other = ObjectAs<Hero>(object))
            return {other->Owner() == owner_ ? PathStepKind::Meet : PathStepKind::Attack, kAnyDirection};
        if (ObjectAs<MapGuard>(object)) return {PathStepKind::Attack, kAnyDirection};
        return {PathStepKind::PickUp, kAnyDirection};
    }
    if (ObjectAs<VisCnst>(object) || ObjectAs<OwnCnst>(object)) return {PathStepKind::Enter, kConstructionEntry};
    if (Castle* castle = ObjectAs<Castle>(object)) {
        if (owner_ && castle->Owner() == owner_->ColourId()) return {PathStepKind::Enter, kCastleEntry};
        // A castle that is not the owner's can be walked into while its garrison is empty;
        // otherwise the last step is an attack.
        return {castle->Garrison().IsEmpty() ? PathStepKind::Enter : PathStepKind::Attack, kCastleEntry};
    }
    return {PathStepKind::Move, kAnyDirection};
}

// Fills out with a route and returns whether there is one to walk. The hero's own cell is a
// special case: it visits the object under him at once, returns true and leaves out untouched.
bool Hero::PlanPath(Path& out, i32 rawX, i32 rawY) {
    if (!owner_) return false;
    const i32 x = static_cast<i16>(rawX), y = static_cast<i16>(rawY);
    owner_->BuildMoveCostGrid();
    if (x == this->x && y == this->y) {
        if (objectUnder) VisitObject(objectUnder);
        return true;
    }
    Grid<i8>& costs = owner_->MoveCostGrid();
    if (!costs.InBounds(x, y)) return false;
    // The grid belongs to the player and is shared by later plans, so the value changed for this
    // search is put back at the end, whether a route was found or not.
    const i8 saved = costs.At(x, y);
    if (saved == kUnexplored) return false;
    TargetClass target{PathStepKind::Move, kAnyDirection};
    if (saved == kEntryCell) {
        target = ClassifyTarget(x, y, false);
        // The negative marker gives way to an ordinary cost for this one search, so that the route
        // can end here.
        costs.At(x, y) = kTargetCost;
    }
    u8 exitMask = kAnyDirection;
    // A hero standing on a construction may leave it only in the directions of its exit mask; on
    // open ground the mask allows all.
    if (objectUnder) {
        if (ObjectAs<VisCnst>(objectUnder) || ObjectAs<OwnCnst>(objectUnder))
            exitMask = kConstructionExit;
        else if (ObjectAs<Castle>(objectUnder))
            exitMask = kCastleExit;
    }
    bool found = false;
    {
        PathFinder finder(costs, owner_->RouteCaches());
        out.Reset(Cell());
        found = finder.FindPath(Cell(), Point(x, y), out, exitMask, target.entryMask) != 0;
    }
    if (found) {
        // Only the last step takes the target's kind, as that is where the hero acts.
        if (PathStep* last = out.LastStep()) last->kind = target.kind;
    } else {
        // A failed search leaves an empty route at the hero's cell, not a partial one.
        out.Reset(Cell());
    }
    costs.At(x, y) = saved;
    return found && !out.IsEmpty();
}

bool Hero::IsWalking() const {
    return walk_ == WalkState::Walking || walk_ == WalkState::Showing || walk_ == WalkState::Halting;
}

void Hero::RequestStop() {
    // The step being shown is still completed; TakeStep reads Halting and ends the walk after it.
    if (walk_ == WalkState::Showing) walk_ = WalkState::Halting;
}

// The one place a walk goes on: from a tap, a computer player's decision, or the world once
// the game has shown the step that waited (or the battle that held the walk has ended). Steps
// the game does not show follow one another here, in a loop.
int Hero::Walk() {
    // Points equal to the step's cost are enough: with 5 left a step costing 5 is walked, one
    // costing 6 stops the hero.
    if (offMap || path.IsEmpty() || movementPoints < path.FirstStepCost()) {
        StopWalk();
        return 0;
    }
    // A step started by an earlier call is completed first; it may change the state, so the loop
    // tests it again before starting another.
    if (WaitsForStep())
        TakeStep();
    else
        walk_ = WalkState::Walking;
    int started = 0;
    while (walk_ == WalkState::Walking) {
        StartStep();
        started = 1;
        // On false the hero stays in Showing, and a later call to Walk completes the step.
        if (!GetWorld().Core().HeroStepShown(this)) break;
        TakeStep();
    }
    return started;
}

// Only turns the hero and announces the step. Points, cell and route change in TakeStep.
void Hero::StartStep() {
    facing = static_cast<u8>(path.FirstStepFacing());
    walk_ = WalkState::Showing;
    GetWorld().Core().OnHeroStepStarts(this, path.FirstStep());
}

void Hero::TakeStep() {
    // Read before the state is overwritten, or the stop request would be lost.
    const bool halt = walk_ == WalkState::Halting;
    walk_ = WalkState::Walking;
    // Charged before PopFront, since the cost is that of the step still at the front. Steps that
    // attack, meet or pick up are paid for as well.
    movementPoints -= path.FirstStepCost();
    const PathStep step = path.PopFront();
    // For the other kinds the hero stays on the cell before the target and acts from there.
    if (step.kind == PathStepKind::Move || step.kind == PathStepKind::Enter) {
        const Point from = Cell();
        x = step.x;
        y = step.y;
        // The position is already the new one here, so visibility is computed from the cell he has
        // reached and only then is the move announced.
        owner_->MoveOwnHero(from, Cell());
        owner_->RecomputeVisibility();
        GetWorld().Core().OnHeroMoved(this);
        if (!path.IsEmpty()) {
            const PathStep* last = path.LastStepConst();
            // Judged after the sight update. If a guard the route was to attack has gone, its cell
            // now classifies as Move, which differs from Attack, and the route is dropped.
            if (last->kind != PathStepKind::Move && ClassifyTarget(last->x, last->y, false).kind != last->kind) {
                // The target changed or came into sight: the walk ends here.
                StopWalk();
                path.ClearSteps();
                return;
            }
        }
    }
    ActOn(step);
    // The step judges what came into sight when its action returns, whether the battle it
    // started is over by then or still on screen; a hero beaten off the map stops.
    const bool stop = offMap || ShouldStop(halt);
    if (walk_ == WalkState::InBattle) {
        // Fought on screen, the battle goes on after the action: a walk that stops here stops
        // now, one that goes on waits for its end (and the world walks on: World::GoOnWalks).
        if (stop) StopWalk();
        return;
    }
    walk_ = stop ? WalkState::Stopped : WalkState::Walking;
}

void Hero::ActOn(const PathStep& step) {
    if (step.kind == PathStepKind::Move) return;
    if (step.kind == PathStepKind::Enter) {
        // Constructions crossed on the way are not visited, only the one where the route ends.
        if (!path.IsEmpty()) return;
        if (Castle* castle = ObjectAs<Castle>(objectUnder))
            EnterCastle(castle, true);
        else if (objectUnder)
            VisitObject(objectUnder);
        return;
    }
    MapObject* target = GetWorld().ObjectAt(Point(step.x, step.y));
    if (Hero* other = ObjectAs<Hero>(target)) {
        if (step.kind == PathStepKind::Meet) {
            MeetOwnHero(other);
        } else if (step.kind == PathStepKind::Attack) {
            // A hero standing in a castle is fought as part of it, so the battle is started
            // against the castle.
            if (Castle* castle = ObjectAs<Castle>(other->objectUnder))
                AttackGarrison(castle);
            else
                AttackHero(other);
        }
    } else if (MapGuard* guard = ObjectAs<MapGuard>(target)) {
        // He stands to face a guard, an item or a castle: the map draws him meanwhile.
        walk_ = WalkState::Facing;
        EncounterMapGuard(guard, false, target);
    } else if (MapItem* item = AsMapItem(target)) {
        walk_ = WalkState::Facing;
        PickUpMapItem(item, false);
    } else if (Castle* castle = ObjectAs<Castle>(target)) {
        walk_ = WalkState::Facing;
        AttackGarrison(castle);
    }
}

void Hero::OnBattleStarted() {
    // Only a hero in the middle of his own step is held by a battle; in other states, such as
    // Stopped, his state stays as it is.
    if (walk_ == WalkState::Walking || walk_ == WalkState::Facing) walk_ = WalkState::InBattle;
}

void Hero::OnBattleEnded() {
    if (walk_ == WalkState::InBattle) walk_ = WalkState::Walking;
}

bool Hero::ShouldStop(bool asked) {
    // Runs before the tests below because CheckNewObjects may clear the route. The lists are then
    // emptied, so the next step judges only newer changes.
    if (owner_ && (!owner_->Appeared().IsEmpty() || !owner_->Disappeared().IsEmpty())) {
        if (CheckNewObjects()) asked = true;
        if (owner_) owner_->ClearObjectChanges();
    }
    return asked || path.IsEmpty() || movementPoints < path.FirstStepCost();
}

bool Hero::CheckNewObjects() {
    if (!owner_) return false;
    // A computer player drops the route at any change and decides anew. For other players only an
    // object that appeared on the route itself stops the walk.
    if (owner_->GetKind() == PlayerKind::Computer) {
        path.ClearSteps();
        owner_->OnObjectsDiscovered();
        return true;
    }
    for (MapObject* object : owner_->Appeared())
        if (path.ContainsCell(Point(object->x, object->y))) {
            path.ClearSteps();
            return true;
        }
    return false;
}

// A remaining route goes to MoveTo with its own end cell, which counts as the go-ahead and walks
// it. Without one, the hero visits what he stands on.
void Hero::ContinueMove() {
    if (const PathStep* last = path.LastStepConst())
        MoveTo(Point(last->x, last->y));
    else if (objectUnder)
        VisitObject(objectUnder);
}

void Hero::VisitObject(Object* object) {
    Construction* construction = nullptr;
    if (Castle* castle = ObjectAs<Castle>(object))
        construction = castle;
    else if (VisCnst* site = ObjectAs<VisCnst>(object))
        construction = site;
    else if (OwnCnst* own = ObjectAs<OwnCnst>(object))
        construction = own;
    if (!construction) return;
    construction->OnVisit(this);
    // The visit may have taken the hero off the map or left him without an owner, so both are
    // tested afterwards.
    if (!offMap && owner_) owner_->UpdateKnownObjects();
}

void Hero::EnterCastle(Castle* castle, bool showScreen) {
    if (!castle || !owner_) return;
    World& world = GetWorld();
    Player* oldOwner = castle->OwnerPlayer();
    // The castle leaves its old list before the owner changes. A castle already his is taken out
    // and added back.
    if (oldOwner)
        oldOwner->RemoveCastle(castle);
    else
        world.UnlinkNeutralCastle(castle);
    castle->SetOwner(owner_->ColourId());
    owner_->AddCastle(castle);
    owner_->OnCastleCaptured(castle);
    // Tested after the transfer, when the old owner's last castle no longer counts for him.
    // Entering one's own castle eliminates nobody.
    if (oldOwner && oldOwner != owner_ && !oldOwner->HasHeroesOrCastles()) world.EliminatePlayer(oldOwner);
    if (showScreen) {
        castle->OnHeroEnter(this);
        if (owner_ && owner_ == world.LocalPlayer()) GetWorld().Core().OnCastleEntered(this);
    }
}

void Hero::PickUpMapItem(MapItem* item, bool afterBattle) {
    if (!item) return;
    // An item whose activation returns false stays on the map.
    if (!item->Activate(this, !afterBattle)) return;
    GetWorld().Core().PlayMapAnimation(item->avatar, Point(item->x, item->y));
    GetWorld().RemoveMapItem(item);
    if (owner_) owner_->UpdateKnownObjects();
}

void Hero::EncounterMapGuard(MapGuard* guard, bool skipReaction, Object* cellObject) {
    if (!guard) return;
    // With skipReaction the guard is removed without an encounter; otherwise he stays unless
    // Encounter returns true.
    if (!skipReaction && !guard->Encounter(this, cellObject)) return;
    // Played before the removal, while the guard's picture and position can still be read.
    GetWorld().Core().PlayMapAnimation(guard->avatar, Point(guard->x, guard->y));
    GetWorld().RemoveMapGuard(guard);
    if (owner_) owner_->UpdateKnownObjects();
}

void Hero::MeetOwnHero(Hero* other) { GetWorld().Core().OnHeroesMeet(this, other); }

void Hero::AttackHero(Hero* other) { GetWorld().Core().StartBattle(this, other); }

void Hero::AttackGarrison(Castle* castle) { GetWorld().Core().StartBattle(this, castle); }
