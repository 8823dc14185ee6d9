// Ownable constructions: capture, the bonus moving with the owner and weekly growth while
// neutral.
#include <gtest/gtest.h>

#include "support/world/map_object_fixtures.h"
#include "world/own_cnst.h"
#include "world/own_cnst_template.h"
#include "world/week_event.h"

namespace {

TEST_F(OwnCnstTest, BonusMovesOncePerCapture) {
    BonusOwnCnstTemplate t(0, 0, 0, OwnCnstTemplate::kNoPicture, 3, bonuses);
    Player* a = AddPlayer(0, PlayerKind::Computer);
    Player* b = AddPlayer(1, PlayerKind::Computer);
    OwnCnst* mine = AddMine(t, Point(8, 8));
    Hero* ha = HeroOf(a);
    Hero* hb = HeroOf(b);

    EXPECT_EQ(mine->OnVisit(ha), 1);
    EXPECT_EQ(mine->Owner(), 0);
    EXPECT_EQ(a->Bonus()[38], 1000);
    EXPECT_EQ(a->Bonus()[Stat::Attack], 2);
    EXPECT_TRUE(a->OwnedObjects().Contains(mine));
    EXPECT_TRUE(world().NeutralOwnCnsts().IsEmpty());

    EXPECT_EQ(mine->OnVisit(ha), 1);  // the owner's own visit changes nothing
    EXPECT_EQ(a->Bonus()[38], 1000);

    EXPECT_EQ(mine->OnVisit(hb), 1);
    EXPECT_EQ(mine->Owner(), 1);
    EXPECT_EQ(a->Bonus()[38], 0);
    EXPECT_EQ(a->Bonus()[40], 0);
    EXPECT_EQ(b->Bonus()[38], 1000);
    EXPECT_EQ(b->Bonus()[40], 2);
    EXPECT_FALSE(a->OwnedObjects().Contains(mine));
    EXPECT_TRUE(b->OwnedObjects().Contains(mine));

    mine->SetOwner(-1);  // the owner's elimination touches no player but the old one
    EXPECT_EQ(b->Bonus()[38], 0);
}

TEST_F(OwnCnstTest, NeutralGuardsGrowOwnedGarrisonsDoNot) {
    OwnCnstTemplate t(0, 0, 0, OwnCnstTemplate::kNoPicture, 2);
    OwnCnst* mine = AddMine(t, Point(8, 8));
    mine->Guards().SetSlot(0, 3, 7);
    mine->Guards().SetSlot(2, 4, 6);
    mine->Guards().SetSlot(6, 5, 1);
    mine->OnNewWeek(WeekEvent());
    EXPECT_EQ(mine->Guards()[0].count, 9);
    EXPECT_EQ(mine->Guards()[2].count, 7);
    EXPECT_EQ(mine->Guards()[6].count, 2);
    EXPECT_TRUE(mine->Guards()[1].IsEmpty());
    mine->SetOwner(0);
    mine->OnNewWeek(WeekEvent());
    EXPECT_EQ(mine->Guards()[0].count, 9);
}

}  // namespace
