// The world's computer players as the game makes them: the computer players' own kind, who
// play their turns when the world ticks.
#include <gtest/gtest.h>

#include "ai/ai_player.h"
#include "support/world/player_choices_fixture.h"
#include "support/world/small_world.h"
#include "support/world/test_core.h"
#include "world/world.h"

namespace {

class WorldTest : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        for (int i = 0; i < 3; ++i) AddHeroTemplate(0);
        db().BuildHeroPool();
        MakeMap(20, 20);
    }
};

TEST_F(WorldTest, FindAndCreatePlayers) {
    Player* human = AddPlayer(3, PlayerKind::Human);
    Player* computer = AddPlayer(5, PlayerKind::Computer);
    EXPECT_EQ(world().FindPlayer(3), human);
    EXPECT_EQ(world().FindPlayer(5), computer);
    EXPECT_EQ(world().FindPlayer(4), nullptr);
    EXPECT_NE(ObjectAs<AIPlayer>(computer), nullptr);
    EXPECT_EQ(ObjectAs<Player>(computer), nullptr);
    EXPECT_EQ(ObjectAs<AIPlayer>(human), nullptr);
    EXPECT_EQ(computer->GetKind(), PlayerKind::Computer);
}

TEST_F(WorldTest, ComputerPlayersPassTheirTurnsAndDaysAdvance) {
    Player* human = AddPlayer(0);
    AddPlayer(1, PlayerKind::Computer);
    AddPlayer(2, PlayerKind::Computer);
    world().BeginGame();
    EXPECT_EQ(world().CurrentPlayer(), human);
    world().NextPlayer();
    EXPECT_EQ(world().Day(), 1);
    world().Tick(Fixed());  // the first computer player ends its turn at once
    EXPECT_EQ(world().CurrentPlayer()->ColourId(), 2);
    world().Tick(Fixed());
    EXPECT_EQ(world().CurrentPlayer(), human);
    EXPECT_EQ(world().Day(), 2);
    EXPECT_EQ(world().LocalPlayer(), human);
}

// Each player answers through his own choices: the viewed one through the shown choices (a
// computer player too), a computer player through its own, a human no one is shown through
// the rules' fixed answers.
TEST_F(PlayerChoicesTest, EachPlayerAnswersThroughHisOwnChoices) {
    ScriptedChoices choices;
    choices.reward.kind = ChestReward::Experience;
    choices.reward.amount = 7;
    TheTestCore.SetChoices(&choices);
    Player* computer = AddPlayer(1, PlayerKind::Computer);
    Player* unshown = AddPlayer(2);
    Hero* computerHero = PlaceHero(1, computer, Point(5, 5));
    Hero* unshownHero = PlaceHero(2, unshown, Point(8, 8));
    EXPECT_EQ(&TheTestCore.ChoicesFor(player), &choices);
    EXPECT_EQ(&TheTestCore.ChoicesFor(computer), &computer->Choices());
    EXPECT_EQ(&TheTestCore.ChoicesFor(unshown), &unshown->Choices());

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
