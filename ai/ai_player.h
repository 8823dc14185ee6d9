// The player whose turns the program plays. Its turn is spread over frames: each update lets
// one hero take one step or make one decision, then it hires, works its castle plans and ends
// the turn itself.
#pragma once

#include "engine/util/types.h"
#include <memory>

#include "ai/danger_map.h"
#include "ai/planner_caches.h"
#include "engine/util/array.h"
#include "world/army.h"
#include "world/game_core.h"
#include "world/player.h"
#include "world/resources.h"

class CastlePlan;
class GameCore;
class Tavern;
class TreasureChestItem;

class AIPlayer : public Player, public UnshownChoices {
public:
    TW_TYPE_TAG(AIPlayer)

    // Plays in the game's world, with its database; its planners keep what they keep in the
    // caches it is given, which the world's other computer players share.
    AIPlayer(GameCore& core, i32 colourId, i32 flagPicture, i32 mapWidth, i32 mapHeight,
             std::shared_ptr<PlannerCaches> caches);
    ~AIPlayer() override;

    void Update(Fixed elapsed) override;
    int GetKind() const override { return PlayerKind::Computer; }
    // The week is ignored: a computer player shows no week event and no date line.
    void BeginTurn(bool newWeek) override;
    // A castle entered during the turn gets a plan (once), worked before the turn ends.
    void OnCastleCaptured(Castle* castle) override;

    // The current hero walks one step of his route, or is planned and takes his first step;
    // non-zero while he goes on acting.
    u8 StepHero();

    // A walking hero was stopped because the known objects changed; his route is already
    // dropped, so the next update plans again.
    void OnObjectsDiscovered() override {}
    // The own castle a retreating hero should flee to, or null.
    Castle* BestCastleForHero(Hero* hero);
    // Where a retreating hero of this player flees in place of BestCastleForHero: null but
    // where a test puts its own finder in place.
    using RefugeFinder = Castle* (*)(Player* owner, Hero* hero);
    RefugeFinder refugeFinder = nullptr;
    // The tavern whose hero should be hired now, or null.
    Tavern* BestCastleToHire();
    // A hero has left the map while this player is current.
    void RefreshDangerMap(Hero*) { UpdateDangerMap(); }
    void UpdateDangerMap();

    // Creatures offer to join the hero: taken when there is room, after merging stacks of one
    // creature, or in place of the weakest stack when that is worth less.
    bool ChooseToJoin(Hero* hero, const CreatureStack& stack, const String& title, const String& question) override;
    // With no free slot: the stacks of one creature merge, else the weakest stack gives way.
    void PlaceJoiningCreatures(Hero* hero, const CreatureStack& stack) override;
    // The player answers its own questions.
    PlayerChoices& Choices() override { return *this; }
    // A hero above level 14 takes the gold for his player, any other the experience.
    ChestReward ChooseChestReward(Hero* hero, const TreasureChestItem* chest) override;

    // What the player's planners keep from one to the next, and the forms they take.
    PlannerCaches& Planning() { return *planning_; }
    const std::shared_ptr<PlannerCaches>& SharedPlanning() const { return planning_; }
    DangerMap& GetDangerMap() { return dangerMap_; }
    const DangerMap& GetDangerMap() const { return dangerMap_; }
    const Array<CastlePlan*>& Plans() const { return plans_; }

    // What the player still lacks for the buildings its plans chose at the start of the turn.
    Resources buildNeed;

private:
    void AddPlan(CastlePlan* plan);
    void DeletePlans();
    bool HasPlanFor(const Castle* castle) const;

    // The game the player plays in: its world and database.
    GameCore& core_;
    std::shared_ptr<PlannerCaches> planning_;
    DangerMap dangerMap_;
    Array<CastlePlan*> plans_;
    SortedArray<CastlePlan*> plansByThreat_;
    // A hero that made the same decision at the same cell twice in a row is done for the turn.
    struct DecisionRecord {
        Hero* hero;
        Point cell;
        i32 kind;
        Point target;
        i32 count;
    };
    Array<DecisionRecord> decisions_;
    Array<Hero*> finished_;
};

// The computer players of a game, made in the planner forms it holds.
class ComputerPlayers : public ComputerPlayerMaker {
public:
    Player* MakeComputerPlayer(GameCore& core, i32 colourId, i32 flagPicture, i32 mapWidth, i32 mapHeight) override;

    // The planner forms the players take when made: for games a test cannot reach into before
    // their players plan.
    PlannerForms forms;

private:
    // The caches of the world's computer players, made with the first of them and gone with
    // the last: the players of one world flood the same heroes over the same ground.
    std::weak_ptr<PlannerCaches> caches_;
};

// The number of heroes below which a computer player hires: the map's size index + 1.
int AIHeroLimit(const World& world);
