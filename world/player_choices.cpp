/*
 * Only answers that take more than a constant are worked out here; the default item-guard question
 * goes through the derived class's own ChooseToFightGuards, so it ends in Fight or Leave, never
 * Take.
 */
#include "world/player_choices.h"

#include "world/hero.h"
#include "world/map_item.h"
#include "world/world.h"

ItemGuardAnswer PlayerChoices::ChooseAtItemGuards(const String& item, const CreatureStack* guards) {
    return ChooseToFightGuards(item, guards, -1, GuardCount::Exact) ? ItemGuardAnswer::Fight : ItemGuardAnswer::Leave;
}

int FirstOfferChoices::ChooseLevelUpSkill(Hero*, const LevelUpChoice& choice) { return choice.skillA; }

ChestReward FirstOfferChoices::ChooseChestReward(Hero*, const TreasureChestItem* chest) {
    ChestReward reward;
    reward.kind = ChestReward::Gold;
    // A null chest still gives the Gold kind, with amount 0.
    reward.amount = chest ? chest->GoldAmount() : 0;
    return reward;
}

int UnshownChoices::ChooseLevelUpSkill(Hero* hero, const LevelUpChoice& choice) {
    // The seed is reached through the hero, so unlike the first-offer answer this one needs a
    // non-null hero.
    return DrawOfferedSkill(hero->GetWorld().Seed(), choice);
}
