// The messages and dialogs a visit of a visitable construction shows the player being viewed,
// and what the visit does once they are answered.
#include <gtest/gtest.h>

#include <memory>

#include "support/screens/with_dialogs.h"
#include "support/world/map_object_fixtures.h"
#include "ai/ai_player.h"
#include "screens/map_encounter_dialogs.h"
#include "world/creature_info.h"
#include "world/vis_cnst.h"
#include "world/vis_cnst_template.h"
#include "world/week_event.h"

namespace {

// The sites of the world's fixture, visited by heroes of the player being viewed.
using VisCnstTest = WithDialogs<::VisCnstTest>;

TEST_F(VisCnstTest, ExperienceOncePerHeroWithAlreadyVisitedTextAfter) {
    Player* p = ViewedPlayer();
    Hero* hero = HeroOf(p);
    hero->Base()[Stat::ExperiencePercent] = 10;
    VisCnst* site = AddExperienceSite(Point(5, 5));
    const i64 before = hero->experience;
    EXPECT_EQ(site->OnVisit(hero), 1);
    EXPECT_EQ(hero->experience, before + 1100);
    EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"ThreeTextDialog", "LevelUpDialog"}));

    dialogs.Clear();
    EXPECT_EQ(site->OnVisit(hero), 0);
    EXPECT_EQ(hero->experience, before + 1100);
    ASSERT_EQ(dialogs.Kinds(), (std::vector<std::string>{"MessageDialog"}));
    EXPECT_EQ(dialogs.Shown()[0].text, Utf8(GameText(3)));  // the template's already-visited text

    // Another hero of the same player still gets it.
    Hero* other = HeroOf(p);
    const i64 otherBefore = other->experience;
    site->OnVisit(other);
    EXPECT_EQ(other->experience, otherBefore + 1000);
}

TEST_F(VisCnstTest, MapMakersMessageEveryTimeAndTheEffectEachTime) {
    Player* p = ViewedPlayer();
    Hero* hero = HeroOf(p);
    VisCnst* site = AddExperienceSite(Point(5, 5));
    site->message = u"Welcome, traveller.";
    const i64 before = hero->experience;
    for (int visit = 0; visit < 2; ++visit) EXPECT_EQ(site->OnVisit(hero), 1);
    EXPECT_EQ(hero->experience, before + 2000);
    // Each visit's message, then the level it brought.
    EXPECT_EQ(dialogs.Kinds(),
              (std::vector<std::string>{"MessageDialog", "LevelUpDialog", "MessageDialog", "LevelUpDialog"}));
    for (const ShownDialog& d : dialogs.Shown()) {
        if (d.kind == "MessageDialog") {
            EXPECT_EQ(d.text, "Welcome, traveller.");
        }
    }
}

TEST_F(VisCnstTest, StatBonusAndMessageKindsOncePerHeroPlayerMessageOncePerPlayer) {
    Player* p = ViewedPlayer();
    Hero* first = HeroOf(p);
    Hero* second = HeroOf(p);
    const u32 amounts[4] = {1, 2, 0, 3};
    VisCnst* shrine =
        Add(Template<StatBonusCnstTemplate>(i16(0), u16(6), i16(1), i16(2), i16(3), amounts), Point(5, 5));
    VisCnst* board = Add(Template<PlayerMessageCnstTemplate>(i16(0), u16(7), i16(1), i16(2), i16(3)), Point(9, 9));
    const i32 attack = first->Base()[Stat::Attack];
    world().SetLocalPlayer(nullptr);
    shrine->OnVisit(first);
    shrine->OnVisit(first);  // a visit no one is shown does not look at the list
    world().SetLocalPlayer(p);
    EXPECT_EQ(first->Base()[Stat::Attack], attack + 2);
    EXPECT_EQ(shrine->visitors.Count(), 2u);

    EXPECT_EQ(board->OnVisit(first), 1);
    EXPECT_EQ(board->OnVisit(second), 0);
    EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"ThreeTextDialog", "MessageDialog"}));
    EXPECT_TRUE(board->IsVisitedBy(second));
}

TEST_F(VisCnstTest, DwellingOffersItsCreaturesOnce) {
    Player* p = ViewedPlayer();
    Player* ai = AddPlayer(1, PlayerKind::Computer);
    Hero* hero = HeroOf(p);
    hero->GetArmy().Clear();
    hero->GetArmy().SetSlot(0, 17, 1);
    CreatureDwelling* dwelling = AddDwelling(Point(5, 5));
    dwelling->available = 6;

    dialogs.Answer({DialogNo});
    dwelling->OnVisit(hero);
    EXPECT_EQ(dwelling->available, 6);
    dialogs.Answer({DialogYes, DialogOk});
    dwelling->OnVisit(hero);
    EXPECT_EQ(dwelling->available, 0);
    EXPECT_EQ(hero->GetArmy()[1].creature, 3);
    EXPECT_EQ(hero->GetArmy()[1].count, 6);
    EXPECT_TRUE(dwelling->IsVisitedBy(hero));
    dwelling->OnVisit(hero);  // none left
    EXPECT_EQ(dialogs.Kinds(),
              (std::vector<std::string>{"QuestionDialog", "QuestionDialog", "PictureMessageDialog", "MessageDialog"}));
    EXPECT_EQ(dialogs.Shown()[2].text, Utf8(String::Format(GameText(432), 6, GameText(CreatureNameText(3)))));
    EXPECT_TRUE(dwelling->visitors.IsEmpty());

    // A computer hero decides by itself.
    dialogs.Clear();
    dwelling->available = 2;
    Hero* computer = HeroOf(ai);
    dwelling->OnVisit(computer);
    EXPECT_EQ(dwelling->available, 0);
    EXPECT_TRUE(dialogs.Shown().empty());
}

// The same questions asked of a human no one is shown and of a computer player: both go in
// again where they have been and are shown nothing; the dwelling's creatures join only the
// computer player's hero.
TEST_F(VisCnstTest, AHumanNoOneIsShownVisitsAgainAndRefusesTheDwellingsCreatures) {
    Player* human = AddPlayer(0);
    Player* ai = AddPlayer(1, PlayerKind::Computer);
    world().SetLocalPlayer(nullptr);
    VisCnst* site = AddExperienceSite(Point(5, 5));
    CreatureDwelling* dwelling = AddDwelling(Point(7, 7));
    for (Player* player : {human, ai}) {
        Hero* hero = HeroOf(player);
        hero->GetArmy().Clear();
        hero->GetArmy().SetSlot(0, 17, 1);
        const i64 before = hero->experience;
        EXPECT_EQ(site->OnVisit(hero), 1);
        EXPECT_EQ(site->OnVisit(hero), 1);
        EXPECT_EQ(hero->experience, before + 2000);
        dwelling->available = 4;
        dwelling->OnVisit(hero);
        EXPECT_EQ(dwelling->available, player == ai ? 0 : 4);
        EXPECT_EQ(hero->GetArmy()[1].count, player == ai ? 4 : 0);
    }
    EXPECT_TRUE(dialogs.Shown().empty());
}

// Into a full army the creatures join only once the player has made room for them, and the
// dwelling says how many joined after that, not before (none when he let them all go).
TEST_F(VisCnstTest, AFullArmyIsToldWhoJoinedOnlyAfterMakingRoom) {
    Player* p = ViewedPlayer();
    Hero* hero = HeroOf(p);
    CreatureDwelling* dwelling = AddDwelling(Point(5, 5));
    for (const int moved : {0, 20, 12}) {
        SCOPED_TRACE(moved);
        for (int i = 0; i < Army::kSlots; ++i) hero->GetArmy().SetSlot(i, 10 + i, 5);
        dwelling->available = 20;
        Army shown;
        // The player gives up his last stack for some of the newcomers, or for none.
        dialogs.OnShown([&](ModalWindow* top) {
            if (auto* join = dynamic_cast<JoinCreaturesDialog*>(top)) {
                shown = hero->GetArmy();
                if (moved > 0) hero->GetArmy().SetSlot(6, join->joining[0].creature, moved);
            }
            return true;
        });
        dialogs.Clear();
        dialogs.Answer({DialogYes, DialogOk, DialogOk});
        dwelling->OnVisit(hero);
        EXPECT_EQ(dwelling->available, 0);
        EXPECT_EQ(shown[6].creature, 16) << "nobody joined before the player made room";
        if (moved == 0) {
            EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"QuestionDialog", "JoinCreaturesDialog"}));
            continue;
        }
        ASSERT_EQ(dialogs.Kinds(),
                  (std::vector<std::string>{"QuestionDialog", "JoinCreaturesDialog", "PictureMessageDialog"}));
        EXPECT_EQ(dialogs.Shown()[2].text, Utf8(String::Format(GameText(432), moved, GameText(CreatureNameText(3)))));
        EXPECT_EQ(hero->GetArmy()[6].count, moved);
    }
}

TEST_F(VisCnstTest, SkillTeacherRefusesAHeroWithEightSkillsYetRecordsTheVisit) {
    Player* p = ViewedPlayer();
    Hero* full = HeroOf(p);
    Hero* learner = HeroOf(p);
    full->Skills().Clear();
    learner->Skills().Clear();
    for (int s = 0; s < 8; ++s) full->Skills().Add(s, 0);
    SkillTeacher* teacher = static_cast<SkillTeacher*>(
        Add(Template<SkillTeacherTemplate>(i16(0), u16(9), i16(1), i16(2), i16(3)), Point(5, 5)));
    teacher->skill = 12;
    String hint;
    EXPECT_EQ(teacher->GetHint(full, hint), 0);

    teacher->OnVisit(full);
    EXPECT_EQ(full->Skills().Count(), 8u);
    EXPECT_EQ(full->Skills().LevelOf(12), -1);
    teacher->OnVisit(full);
    teacher->OnVisit(learner);
    EXPECT_EQ(learner->Skills().LevelOf(12), 0);
    ASSERT_EQ(dialogs.Shown().size(), 3u);
    ASSERT_NE(GameText(430).Length(), 0u);  // the game's texts are loaded
    EXPECT_EQ(dialogs.Shown()[0].text, Utf8(String::Format(GameText(430), GameText(237 + 12))));
    EXPECT_EQ(dialogs.Shown()[1].text, Utf8(String::Format(GameText(429), GameText(237 + 12))));
    EXPECT_EQ(dialogs.Shown()[2].kind, "PictureMessageDialog");
    EXPECT_EQ(teacher->players.Count(), 1u);

    EXPECT_EQ(teacher->GetHint(learner, hint), 1);
    EXPECT_EQ(Utf8(hint), Utf8(GameText(237 + 12)));
    EXPECT_EQ(teacher->GetHint(nullptr, hint), 0);  // nobody to show it to
}

TEST_F(VisCnstTest, GuardedSiteRefusedChangesNothingComputerFightsAtOnce) {
    Player* p = ViewedPlayer();
    Hero* hero = HeroOf(p);
    VisCnst* site = AddExperienceSite(Point(5, 5));
    site->Guards().SetSlot(2, 0, 4);
    dialogs.Answer({DialogNo});
    const i64 before = hero->experience;
    EXPECT_EQ(site->OnVisit(hero), 0);
    EXPECT_EQ(hero->experience, before);
    EXPECT_EQ(site->Guards()[2].count, 4);
    EXPECT_FALSE(site->IsVisitedBy(hero));
    EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"GuardedSiteDialog"}));
}

}  // namespace
