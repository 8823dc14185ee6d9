// The local human's answers: each question of the world is a dialog on the game's root.
#pragma once

#include "world/player_choices.h"

class ScreenChoices : public PlayerChoices {
public:
    int ChooseLevelUpSkill(Hero* hero, const LevelUpChoice& choice) override;
    bool ChooseToJoin(Hero* hero, const CreatureStack& stack, const String& title, const String& question) override;
    void PlaceJoiningCreatures(Hero* hero, const CreatureStack& stack) override;
    bool ChooseToLetGo(Hero* hero, const String& question) override;
    bool ChooseToFightGuards(const String& site, const CreatureStack* guards, i32 frame, GuardCount count) override;
    ChestReward ChooseChestReward(Hero* hero, const TreasureChestItem* chest) override;
    // The viewed player's hero is turned away from a site he has visited.
    bool ChooseToVisitAgain(Hero*) override { return false; }
    void ArrangeGarrison(Hero* hero, OwnCnst* construction) override;
    Castle* ChooseTravelTarget(Player* owner, const String& title) override;
};
