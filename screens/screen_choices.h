// The local human's answers: each question of the world is a dialog on the game's root.
#pragma once

#include "world/player_choices.h"

class ScreenChoices : public PlayerChoices {
public:
    int ChooseLevelUpSkill(Hero* hero, const LevelUpChoice& choice) override;
    bool ChooseToJoin(Hero* hero, const CreatureStack& stack, const String& title, const String& question) override;
    void PlaceJoiningCreatures(Hero* hero, const CreatureStack& stack) override;
    bool ChooseToLetGo(Hero* hero, const String& question) override;
    bool ChooseToFightGuards(const String& site, const CreatureStack* guards, int32_t frame, int32_t kind) override;
    ChestReward ChooseChestReward(Hero* hero, const TreasureChestItem* chest) override;
    // The viewed player's hero is turned away from a site he has visited.
    bool ChooseToVisitAgain(Hero*) override { return false; }
    void ArrangeGarrison(Hero* hero, OwnCnst* construction) override;
    Castle* ChooseTravelTarget(Player* owner, const String& title) override;
    void ShowRaisedCreatures(int32_t frame, int32_t count) override;
    void ShowArtifactsFound(int32_t frame, const Array<uint16_t>& ids) override;
    void ShowArtifact(uint16_t artifact, Hero* hero) override;
    void ShowWeekNews(int32_t frame, const WeekEvent& event) override;
};
