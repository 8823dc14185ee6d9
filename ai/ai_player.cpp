#include "ai/ai_player.h"

#include "ai/castle_planner.h"
#include "world/creature_info.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/map_item.h"
#include "world/world.h"

Player* MakeComputerPlayer(GameCore& core, int32_t colourId, int32_t flagPicture, int32_t mapWidth, int32_t mapHeight) {
    return new AIPlayer(core, colourId, flagPicture, mapWidth, mapHeight);
}

AIPlayer::AIPlayer(GameCore& core, int32_t colourId, int32_t flagPicture, int32_t mapWidth, int32_t mapHeight)
    : Player(colourId, flagPicture, mapWidth, mapHeight), core_(core), planning_(std::make_shared<PlannerCaches>()),
      dangerMap_(core.GetWorld(), colourId, planning_) {
    planning_->forms = FormsOfNewPlayers();
}

PlannerForms& AIPlayer::FormsOfNewPlayers() {
    static PlannerForms forms;
    return forms;
}

AIPlayer::~AIPlayer() { DeletePlans(); }

int AIPlayer::AcceptJoiningCreatures(Hero* hero, const CreatureStack& stack) {
    if (!hero || !IsCreatureType(stack.creature)) return 0;
    Army& army = hero->GetArmy();
    if (army.Add(stack.creature, stack.count)) return 1;
    if (army.MergeDuplicates() && army.Add(stack.creature, stack.count)) return 1;
    CreatureStack& weakest = army.WeakestStack();
    const uint64_t weakestValue = static_cast<uint64_t>(static_cast<uint32_t>(weakest.count)) *
                                  (IsCreatureType(weakest.creature) ? kCreatureInfo[weakest.creature].power : 0);
    const uint64_t offeredValue =
        static_cast<uint64_t>(static_cast<uint32_t>(stack.count)) * kCreatureInfo[stack.creature].power;
    if (weakestValue >= offeredValue) return 0;
    weakest = stack;
    return 1;
}

void AIPlayer::ChooseChestReward(Hero* hero, const TreasureChestItem* chest) {
    if (!hero || !chest) return;
    if (hero->level < 15)
        hero->AddExperience(chest->ExperienceAmount(hero));
    else
        AddResource(0, chest->GoldAmount());
}
