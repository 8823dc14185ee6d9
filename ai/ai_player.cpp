/*
 * Makes computer players and gives their answers about joining creatures and treasure chests.
 * Players made while an earlier one still holds the planner caches share them, as the maker keeps
 * only a weak reference. Joining creatures get room or a merge first, and the weakest stack's slot
 * last.
 */
#include "ai/ai_player.h"

#include "ai/castle_planner.h"
#include "world/creature_info.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/map_item.h"
#include "world/world.h"

Player* ComputerPlayers::MakeComputerPlayer(GameCore& core, i32 colourId, i32 flagPicture, i32 mapWidth,
                                            i32 mapHeight) {
    std::shared_ptr<PlannerCaches> caches = caches_.lock();
    if (!caches) {
        caches = std::make_shared<PlannerCaches>();
        caches_ = caches;
    }
    AIPlayer* player = new AIPlayer(core, colourId, flagPicture, mapWidth, mapHeight, std::move(caches));
    // This writes into the shared caches, so it also sets the forms for players made earlier with
    // them.
    player->Planning().forms = forms;
    return player;
}

// The danger map's initialiser dereferences planning_, so caches must not be null and planning_
// must stay declared before dangerMap_.
AIPlayer::AIPlayer(GameCore& core, i32 colourId, i32 flagPicture, i32 mapWidth, i32 mapHeight,
                   std::shared_ptr<PlannerCaches> caches)
    : Player(core.GetWorld(), colourId, flagPicture, mapWidth, mapHeight),
      core_(core),
      planning_(std::move(caches)),
      dangerMap_(core.GetWorld(), colourId, *planning_) {}

AIPlayer::~AIPlayer() { DeletePlans(); }

bool AIPlayer::ChooseToJoin(Hero* hero, const CreatureStack& stack, const String&, const String&) {
    if (!hero || !IsCreatureType(stack.creature)) return false;
    Army& army = hero->GetArmy();
    if (army.HasRoomFor(stack.creature) || army.HasDuplicates()) return true;
    const CreatureStack& weakest = army.WeakestStack();
    // Widened before multiplying, so large stacks do not wrap at 32 bits. Ten creatures of power
    // 50 are worth 500 and yield to four of power 130, worth 520; a tie is refused.
    const u64 weakestValue = static_cast<u64>(static_cast<u32>(weakest.count)) *
                             (IsCreatureType(weakest.creature) ? kCreatureInfo[weakest.creature].power : 0);
    const u64 offeredValue = static_cast<u64>(static_cast<u32>(stack.count)) * kCreatureInfo[stack.creature].power;
    return weakestValue < offeredValue;
}

void AIPlayer::PlaceJoiningCreatures(Hero* hero, const CreatureStack& stack) {
    Army& army = hero->GetArmy();
    if (army.MergeDuplicates() && army.Add(stack.creature, stack.count)) return;
    // Overwrites the whole slot, so the creatures that stood in it are lost.
    army.WeakestStack() = stack;
}

ChestReward AIPlayer::ChooseChestReward(Hero* hero, const TreasureChestItem* chest) {
    ChestReward reward;
    if (!hero || !chest) return reward;
    if (hero->level < 15) {
        reward.kind = ChestReward::Experience;
        reward.amount = chest->ExperienceAmount(hero);
    } else {
        reward.kind = ChestReward::Gold;
        reward.amount = chest->GoldAmount();
    }
    return reward;
}
