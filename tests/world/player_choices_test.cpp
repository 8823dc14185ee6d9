// The world asks the local player through the PlayerChoices it is given and applies the
// answers; no screen or dialog takes part. Without one installed it keeps the first offer.
#include <string>
#include <vector>

#include "support/world/test_core.h"
#include "support/world/player_choices_fixture.h"
#include "world/map_item.h"
#include "world/player_choices.h"

namespace {

// The chest applies the kind and amount it is answered, not its own value: a chest of 1000
// answered with 1250 gold pays 1250. Even the answer None returns 1.
TEST_F(PlayerChoicesTest, TheChestGivesWhatTheAnswerChose) {
    ScriptedChoices choices;
    TheTestCore.SetChoices(&choices);
    const struct {
        i32 kind, amount;
        i32 gold;
        i64 experience;
    } cases[] = {
        {ChestReward::Gold, 1250, 1250, 0},
        {ChestReward::Experience, 300, 0, 300},
        {ChestReward::None, 0, 0, 0},
    };
    // Player and hero carry over from case to case, so each gain is measured from values read just
    // before the visit.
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

// The fight question comes before the reward: after the refusal the log holds no "chest 1000"
// entry, and Activate returns 0.
TEST_F(PlayerChoicesTest, RefusedGuardsKeepTheItemAndStartNoBattle) {
    ScriptedChoices choices;
    TheTestCore.SetChoices(&choices);
    TreasureChestItem chest(world(), Point(4, 4), 1000);
    chest.guards.SetSlot(0, 17, 50);
    EXPECT_EQ(chest.Activate(hero, true), 0);
    EXPECT_EQ(TheTestCore.battlesStarted, 0);
    EXPECT_EQ(choices.asked, (std::vector<std::string>{"fight? kind 2 frame -1"}));
}

// Choices() still answers when null was installed. The chest then pays its GoldAmount() in gold,
// and of the skills 3 and 5 offered at a level-up the first, 3, is taken.
TEST_F(PlayerChoicesTest, WithoutChoicesTheFirstOfferIsKept) {
    TheTestCore.SetChoices(nullptr);
    TreasureChestItem chest(world(), Point(4, 4), 1000);
    const i32 gold = player->GetResources()[0];
    EXPECT_EQ(chest.Activate(hero, true), 1);
    EXPECT_EQ(player->GetResources()[0], gold + chest.GoldAmount());
    LevelUpChoice offer;
    offer.skillA = 3;
    offer.skillB = 5;
    EXPECT_EQ(TheTestCore.Choices().ChooseLevelUpSkill(hero, offer), 3);
}

}  // namespace
