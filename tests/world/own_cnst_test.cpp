// Ownable constructions: capture, the bonus moving with the owner, guards fighting other
// players' heroes, weekly growth while neutral and the visits of the owner's heroes.
#include "support/dialog_answerer.h"
#include "support/small_world.h"
#include "world/own_cnst.h"
#include "world/own_cnst_template.h"
#include "world/week_event.h"

namespace {

class OwnCnstTest : public SmallWorld {
protected:
    // The hero templates must be in place before the pool is built from them. Three are enough for
    // the two heroes a test places at most.
    void SetUp() override {
        SmallWorld::SetUp();
        MakeMap(16, 16);
        for (int i = 0; i < 3; ++i) AddHeroTemplate(0);
        db().BuildHeroPool();
        bonuses[Stat::Attack] = 2;
        bonuses[38] = 1000;  // daily gold
        bonuses[40] = 2;
    }
    // Each call takes the next hero id and the next cell in row 2: id 0 at (2, 2), id 1 at (3, 2).
    // The army is replaced by 20 of creature 17, so battles do not hang on what the template would
    // have given.
    Hero* HeroOf(Player* owner) {
        Hero* h = PlaceHero(next_, owner, Point(2 + next_, 2));
        ++next_;
        h->GetArmy().Clear();
        h->GetArmy().SetSlot(0, 17, 20);
        return h;
    }
    // CreateInstance needs a non-const template, hence the cast; the tests pass non-const locals,
    // so it is well defined. The new construction starts out neutral, with owner -1.
    OwnCnst* AddMine(const OwnCnstTemplate& t, Point cell) {
        OwnCnst* c = ObjectAs<OwnCnst>(const_cast<OwnCnstTemplate&>(t).CreateInstance(world(), cell));
        world().AddOwnCnst(c);
        return c;
    }

    StatBlock bonuses;
    // Starts at 0 in each test, as gtest makes a new fixture object for each.
    u16 next_ = 0;
};

// A capture adds the whole stat block to the new owner and takes it from the old one. Adding it
// again on the owner's own visit would show here as 2000 daily gold instead of 1000.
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
    // A captured mine leaves the neutral list as it joins its owner's, so it is never listed in
    // both.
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

// While neutral, each filled slot grows by its own amount (7 to 9, 6 to 7, 1 to 2) and an empty
// slot stays empty. Once there is an owner, the same weekly call leaves the count at 9.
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

TEST_F(OwnCnstTest, PlayersHeroAsksBeforeFightingAndGetsTheGarrisonOnceOwner) {
    UiHarness ui;
    ASSERT_TRUE(ui.Ok());
    DialogAnswerer dialogs(ui);
    Player* p = AddPlayer(0);
    // The questions go to the local player, so his hero's visits open dialogs.
    world().SetLocalPlayer(p);
    Hero* hero = HeroOf(p);
    OwnCnstTemplate t(0, 0, 0, OwnCnstTemplate::kNoPicture, 2);
    OwnCnst* mine = AddMine(t, Point(8, 8));
    mine->Guards().SetSlot(0, 0, 5);

    dialogs.Answer({DialogNo});
    // A refusal returns 0 and changes nothing: the mine stays neutral and all 5 guards remain.
    EXPECT_EQ(mine->OnVisit(hero), 0);
    EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"GuardedSiteDialog"}));
    EXPECT_EQ(dialogs.Shown()[0].frame, 0);
    EXPECT_EQ(mine->Owner(), -1);
    EXPECT_EQ(mine->Guards()[0].count, 5);

    // Yes: the battle is won, the visit after it captures and shows the capture message.
    dialogs.Clear();
    dialogs.Answer({DialogYes, DialogOk});
    // The result is 0 although the mine is captured, because the visit led to a battle. Callers
    // must look at Owner() to learn who holds it.
    EXPECT_EQ(mine->OnVisit(hero), 0);
    EXPECT_EQ(mine->Owner(), 0);
    EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"GuardedSiteDialog", "MessageDialog"}));

    dialogs.Clear();
    // With the guards beaten and the mine his own, the hero is neither asked nor shown the capture
    // message again; only the garrison exchange opens.
    EXPECT_EQ(mine->OnVisit(hero), 1);
    EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"GarrisonDialog"}));
}

TEST_F(OwnCnstTest, ComputerHeroSeesNoMessageAndFightsAStationedGarrison) {
    UiHarness ui;
    ASSERT_TRUE(ui.Ok());
    DialogAnswerer dialogs(ui);
    Player* human = AddPlayer(0);
    Player* ai = AddPlayer(1, PlayerKind::Computer);
    world().SetLocalPlayer(human);
    OwnCnstTemplate t(0, 0, 0, 200, 2);  // with a picture
    OwnCnst* mine = AddMine(t, Point(8, 8));
    Hero* computer = HeroOf(ai);
    // There are no guards yet, so the first visit captures at once and returns 1.
    EXPECT_EQ(mine->OnVisit(computer), 1);
    EXPECT_EQ(mine->OnVisit(computer), 1);  // no garrison exchange either
    EXPECT_TRUE(dialogs.Shown().empty());

    // The owner stationed creatures: the human's hero must beat them.
    mine->Guards().SetSlot(0, 1, 2);
    Hero* hero = HeroOf(human);
    dialogs.Answer({DialogYes, DialogOk});
    EXPECT_EQ(mine->OnVisit(hero), 0);
    EXPECT_EQ(mine->Owner(), 0);
    // The capture message comes with a picture because the template has one (200); with kNoPicture
    // it is a plain MessageDialog.
    EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"GuardedSiteDialog", "PictureMessageDialog"}));

    // Emptied, it changes hands on the spot.
    EXPECT_EQ(mine->OnVisit(computer), 1);
    EXPECT_EQ(mine->Owner(), 1);
}

}  // namespace
