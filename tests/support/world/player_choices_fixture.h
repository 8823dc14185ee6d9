// The local player's questions answered from a script, on a 16 x 16 map with his hero at (2, 2).
#pragma once

#include <string>
#include <vector>

#include "support/world/small_world.h"
#include "world/map_item.h"
#include "world/player_choices.h"

// Answers from a script and writes down what was asked.
class ScriptedChoices : public FirstOfferChoices {
public:
    bool ChooseToFightGuards(const String&, const CreatureStack*, i32 frame, GuardCount count) override {
        asked.push_back("fight? kind " + std::to_string(static_cast<int>(count)) + " frame " + std::to_string(frame));
        return fight;
    }
    ChestReward ChooseChestReward(Hero*, const TreasureChestItem* chest) override {
        asked.push_back("chest " + std::to_string(chest->value));
        return reward;
    }

    bool fight = false;
    ChestReward reward;
    std::vector<std::string> asked;
};

class PlayerChoicesTest : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        MakeMap(16, 16);
        for (int i = 0; i < 3; ++i) AddHeroTemplate(0);
        db().BuildHeroPool();
        player = AddPlayer(0);
        world().SetLocalPlayer(player);
        hero = PlaceHero(0, player, Point(2, 2));
        before = &core().Choices();
    }
    void TearDown() override {
        core().SetChoices(before);
        SmallWorld::TearDown();
    }

    PlayerChoices* before = nullptr;
    Player* player = nullptr;
    Hero* hero = nullptr;
};
