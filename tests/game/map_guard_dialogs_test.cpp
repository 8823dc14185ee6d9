// Wandering guards that ask the player being viewed: creatures that offer to join, a full
// army's join dialog and a scared guard let go or fought.
#include <gtest/gtest.h>

#include <set>

#include "support/screens/with_dialogs.h"
#include "support/world/map_object_fixtures.h"
#include "ai/ai_player.h"
#include "world/creature_info.h"
#include "world/map_guard.h"
#include "world/week_event.h"

namespace {

// The guards of the world's fixture, met by heroes of the player being viewed.
using MapGuardTest = WithDialogs<::MapGuardTest>;

TEST_F(MapGuardTest, PlayersHeroIsAskedToTakeTheCreaturesThenToLetThemGo) {
    Player* p = ViewedPlayer();
    Hero* hero = HeroWith(p, 17, 10);
    MapGuard* guard = AddGuard(Point(6, 6), 0, 10, 0, MapGuard::Joins);
    guard->message = u"Halt!";

    dialogs.Answer({DialogOk, DialogNo, DialogNo});
    EXPECT_EQ(guard->Encounter(hero, nullptr), 1);  // let go
    EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"MessageDialog", "QuestionDialog", "QuestionDialog"}));
    EXPECT_EQ(dialogs.Shown()[0].text, "Halt!");
    EXPECT_EQ(dialogs.Shown()[0].frame, 0);
    EXPECT_EQ(dialogs.Shown()[1].text, Utf8(String::Format(GameText(55), GameText(631))));
    EXPECT_EQ(dialogs.Shown()[2].text, Utf8(String::Format(GameText(56), GameText(631))));
    EXPECT_TRUE(hero->GetArmy()[1].IsEmpty());

    dialogs.Clear();
    guard->message = String();
    dialogs.Answer({DialogYes});
    EXPECT_EQ(guard->Encounter(hero, nullptr), 1);
    EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"QuestionDialog"}));
    EXPECT_EQ(hero->GetArmy()[1].creature, 0);
    EXPECT_EQ(hero->GetArmy()[1].count, 10);
}

TEST_F(MapGuardTest, JoiningAFullArmyOpensTheJoinDialog) {
    Player* p = ViewedPlayer();
    Hero* hero = HeroWith(p, 17, 10);
    for (int i = 1; i < Army::kSlots; ++i) hero->GetArmy().SetSlot(i, 10 + i, 5);
    const Army before = hero->GetArmy();
    MapGuard* guard = AddGuard(Point(6, 6), 0, 4, 0, MapGuard::Joins);
    dialogs.Answer({DialogYes, DialogOk});
    EXPECT_EQ(guard->Encounter(hero, nullptr), 1);
    EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"QuestionDialog", "JoinCreaturesDialog"}));
    EXPECT_EQ(hero->GetArmy(), before);  // nothing rearranged: the newcomers are lost
}

TEST_F(MapGuardTest, RefusingToLetAScaredGuardGoFights) {
    Player* p = ViewedPlayer();
    Hero* hero = HeroWith(p, 17, 10);
    AddGuard(Point(6, 6), 1, 3, 99, MapGuard::MayJoin);
    MapGuard* guard = world().MapGuards().First();
    dialogs.Answer({DialogYes});
    EXPECT_EQ(guard->Encounter(hero, nullptr), 0);
    EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"QuestionDialog"}));
    EXPECT_EQ(world().MapGuards().Count(), 0u);  // beaten in the battle
}

}  // namespace
