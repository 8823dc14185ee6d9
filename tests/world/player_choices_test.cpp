// The world asks the local player through the PlayerChoices it is given and applies the
// answers; no screen or dialog takes part. Without one installed it keeps the first offer.
#include <string>
#include <vector>

#include "game/game.h"
#include "support/world/small_world.h"
#include "world/map_item.h"
#include "world/player_choices.h"

namespace {

// Answers from a script and writes down what was asked.
class ScriptedChoices : public FirstOfferChoices {
public:
    bool ChooseToFightGuards(const String&, const CreatureStack*, i32 frame, i32 kind) override {
        asked.push_back("fight? kind " + std::to_string(kind) + " frame " + std::to_string(frame));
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
        before = &TheGame.Choices();
    }
    void TearDown() override {
        TheGame.SetChoices(before);
        SmallWorld::TearDown();
    }

    PlayerChoices* before = nullptr;
    Player* player = nullptr;
    Hero* hero = nullptr;
};

TEST_F(PlayerChoicesTest, TheChestGivesWhatTheAnswerChose) {
    ScriptedChoices choices;
    TheGame.SetChoices(&choices);
    const struct {
        i32 kind, amount;
        i32 gold;
        i64 experience;
    } cases[] = {
        {ChestReward::Gold, 1250, 1250, 0},
        {ChestReward::Experience, 300, 0, 300},
        {ChestReward::None, 0, 0, 0},
    };
    for (const auto& c : cases) {
        TreasureChestItem chest(world(), Point(4, 4), 1000);
        choices.reward.kind = c.kind;
        choices.reward.amount = c.amount;
        const i32 gold = player->GetResources()[0];
        const i64 experience = hero->experience;
        EXPECT_EQ(chest.Activate(hero, true), 1);
        EXPECT_EQ(player->GetResources()[0] - gold, c.gold) << c.kind;
        EXPECT_EQ(hero->experience - experience, c.experience) << c.kind;
    }
    EXPECT_EQ(choices.asked, (std::vector<std::string>{"chest 1000", "chest 1000", "chest 1000"}));
}

TEST_F(PlayerChoicesTest, RefusedGuardsKeepTheItemAndStartNoBattle) {
    ScriptedChoices choices;
    TheGame.SetChoices(&choices);
    TreasureChestItem chest(world(), Point(4, 4), 1000);
    chest.guards.SetSlot(0, 17, 50);
    EXPECT_EQ(chest.Activate(hero, true), 0);
    EXPECT_EQ(TheGame.CurrentBattleHost(), nullptr);
    EXPECT_EQ(choices.asked, (std::vector<std::string>{"fight? kind 2 frame -1"}));
}

TEST_F(PlayerChoicesTest, WithoutChoicesTheFirstOfferIsKept) {
    TheGame.SetChoices(nullptr);
    TreasureChestItem chest(world(), Point(4, 4), 1000);
    const i32 gold = player->GetResources()[0];
    EXPECT_EQ(chest.Activate(hero, true), 1);
    EXPECT_EQ(player->GetResources()[0], gold + chest.GoldAmount());
    LevelUpChoice offer;
    offer.skillA = 3;
    offer.skillB = 5;
    EXPECT_EQ(TheGame.Choices().ChooseLevelUpSkill(hero, offer), 3);
}

// Each player answers through his own choices: the viewed one through the shown choices (a
// computer player too), a computer player through its own, a human no one is shown through
// the rules' fixed answers.
TEST_F(PlayerChoicesTest, EachPlayerAnswersThroughHisOwnChoices) {
    ScriptedChoices choices;
    choices.reward.kind = ChestReward::Experience;
    choices.reward.amount = 7;
    TheGame.SetChoices(&choices);
    Player* computer = AddPlayer(1, PlayerKind::Computer);
    Player* unshown = AddPlayer(2);
    Hero* computerHero = PlaceHero(1, computer, Point(5, 5));
    Hero* unshownHero = PlaceHero(2, unshown, Point(8, 8));
    EXPECT_EQ(&TheGame.ChoicesFor(player), &choices);
    EXPECT_EQ(&TheGame.ChoicesFor(computer), &computer->Choices());
    EXPECT_EQ(&TheGame.ChoicesFor(unshown), &unshown->Choices());

    // The same guarded chest: the computer player's hero and the unshown one take it past the
    // guards; the first gets the computer's reward, the other nothing.
    for (Hero* h : {computerHero, unshownHero}) {
        TreasureChestItem chest(world(), Point(4, 4), 1000);
        chest.guards.SetSlot(0, 17, 50);
        const i64 experience = h->experience;
        const i32 gold = h->Owner()->GetResources()[0];
        EXPECT_EQ(chest.Activate(h, true), 1);
        EXPECT_EQ(h->experience - experience, h == computerHero ? chest.ExperienceAmount(h) : 0);
        EXPECT_EQ(h->Owner()->GetResources()[0], gold);
    }
    EXPECT_TRUE(choices.asked.empty());

    // Viewed, the computer player is asked through the shown choices.
    world().SetLocalPlayer(computer);
    TreasureChestItem chest(world(), Point(4, 4), 1000);
    const i64 experience = computerHero->experience;
    EXPECT_EQ(chest.Activate(computerHero, true), 1);
    EXPECT_EQ(computerHero->experience - experience, 7);
    EXPECT_EQ(choices.asked, (std::vector<std::string>{"chest 1000"}));
}

}  // namespace
