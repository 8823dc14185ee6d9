// Ownable constructions guarded by other players' garrisons: the question a visit asks the
// player being viewed, and a computer's hero that fights without one.
#include <gtest/gtest.h>

#include "support/screens/with_dialogs.h"
#include "support/world/map_object_fixtures.h"
#include "world/own_cnst.h"
#include "world/own_cnst_template.h"
#include "world/week_event.h"

namespace {

// The mines of the world's fixture, visited by heroes of the player being viewed.
using OwnCnstTest = WithDialogs<::OwnCnstTest>;

TEST_F(OwnCnstTest, PlayersHeroAsksBeforeFightingAndGetsTheGarrisonOnceOwner) {
    Player* p = ViewedPlayer();
    Hero* hero = HeroOf(p);
    OwnCnstTemplate t(0, 0, 0, OwnCnstTemplate::kNoPicture, 2);
    OwnCnst* mine = AddMine(t, Point(8, 8));
    mine->Guards().SetSlot(0, 0, 5);

    dialogs.Answer({DialogNo});
    EXPECT_EQ(mine->OnVisit(hero), 0);
    EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"GuardedSiteDialog"}));
    EXPECT_EQ(dialogs.Shown()[0].frame, 0);
    EXPECT_EQ(mine->Owner(), -1);
    EXPECT_EQ(mine->Guards()[0].count, 5);

    // Yes: the battle is won, the visit after it captures and shows the capture message.
    dialogs.Clear();
    dialogs.Answer({DialogYes, DialogOk});
    EXPECT_EQ(mine->OnVisit(hero), 0);
    EXPECT_EQ(mine->Owner(), 0);
    EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"GuardedSiteDialog", "MessageDialog"}));

    dialogs.Clear();
    EXPECT_EQ(mine->OnVisit(hero), 1);
    EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"GarrisonDialog"}));
}

TEST_F(OwnCnstTest, ComputerHeroSeesNoMessageAndFightsAStationedGarrison) {
    Player* human = ViewedPlayer();
    Player* ai = AddPlayer(1, PlayerKind::Computer);
    OwnCnstTemplate t(0, 0, 0, 200, 2);  // with a picture
    OwnCnst* mine = AddMine(t, Point(8, 8));
    Hero* computer = HeroOf(ai);
    EXPECT_EQ(mine->OnVisit(computer), 1);
    EXPECT_EQ(mine->OnVisit(computer), 1);  // no garrison exchange either
    EXPECT_TRUE(dialogs.Shown().empty());

    // The owner stationed creatures: the human's hero must beat them.
    mine->Guards().SetSlot(0, 1, 2);
    Hero* hero = HeroOf(human);
    dialogs.Answer({DialogYes, DialogOk});
    EXPECT_EQ(mine->OnVisit(hero), 0);
    EXPECT_EQ(mine->Owner(), 0);
    EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"GuardedSiteDialog", "PictureMessageDialog"}));

    // Emptied, it changes hands on the spot.
    EXPECT_EQ(mine->OnVisit(computer), 1);
    EXPECT_EQ(mine->Owner(), 1);
}

}  // namespace
