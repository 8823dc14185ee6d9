// Visitable constructions: what each kind does, what counts as visited and the weekly changes.
#include <gtest/gtest.h>

#include <memory>

#include "support/world/map_object_fixtures.h"
#include "world/creature_info.h"
#include "world/vis_cnst.h"
#include "world/vis_cnst_template.h"
#include "world/week_event.h"

namespace {

// Two movement sites of different types and one mana site show how a visit is recognised. One
// visit to the 400-point site marks both movement sites as visited, so the check follows what the
// hero carries and not the site he stood on, while the mana site stays open until its own visit.
TEST_F(VisCnstTest, MovementSitesCountAsVisitedUntilTheNewWeek) {
    Player* p = AddPlayer(0, PlayerKind::Computer);
    Hero* hero = HeroOf(p);
    VisCnst* well = Add(Template<MovementCnstTemplate>(i16(0), u16(0), i16(1), i16(2), i16(3), 400), Point(5, 5));
    VisCnst* other = Add(Template<MovementCnstTemplate>(i16(0), u16(1), i16(1), i16(2), i16(3), 200), Point(9, 9));
    VisCnst* mana = Add(Template<ManaCnstTemplate>(i16(0), u16(2), i16(1), i16(2), i16(3), 2), Point(13, 13));
    hero->Base()[Stat::Knowledge] = 3;
    const i32 points = hero->movementPoints;
    EXPECT_FALSE(well->IsVisitedBy(hero));
    well->OnVisit(hero);
    EXPECT_EQ(hero->movementPoints, points + 400);
    // The bonus holds the same flat 400 that was added to the points, so this stat takes the
    // template's amount unscaled.
    EXPECT_EQ(hero->Bonus()[Stat::MovePercent], 400);
    EXPECT_TRUE(well->IsVisitedBy(hero));
    EXPECT_TRUE(other->IsVisitedBy(hero));  // any movement site, whatever its type
    EXPECT_FALSE(mana->IsVisitedBy(hero));  // a mana site still works
    // Starting from 0, the points can reach the expected total through the visit alone. It is
    // twice the hero's maximum, the factor being the template's last argument, so the visit goes
    // past the normal cap.
    hero->spellPoints = 0;
    mana->OnVisit(hero);
    EXPECT_EQ(hero->spellPoints, 2 * hero->MaxSpellPoints());
    EXPECT_TRUE(mana->IsVisitedBy(hero));

    // A week change has two halves, played by hand here: the hero drops his week-long effects,
    // then each site gets its own call. The checks below cover both sides, the hero's bonus and
    // the site's visitor list.
    hero->ExpireWeekEffects();  // the new week
    for (VisCnst* c : {well, other, mana}) c->OnNewWeek(WeekEvent());
    EXPECT_FALSE(well->IsVisitedBy(hero));
    EXPECT_FALSE(other->IsVisitedBy(hero));
    EXPECT_FALSE(mana->IsVisitedBy(hero));
    EXPECT_EQ(hero->Bonus()[Stat::MovePercent], 0);
    EXPECT_TRUE(well->visitors.IsEmpty());
}

// Hiring returns the same Hero object, so whatever removal leaves on it would follow him into his
// next service.
TEST_F(VisCnstTest, AHeroBackInThePoolComesBackWithoutMarkersOrTimedEffects) {
    Player* p = AddPlayer(0, PlayerKind::Computer);
    Hero* hero = HeroOf(p);
    HeroOf(p);  // keeps the player in the game
    VisCnst* well = Add(Template<MovementCnstTemplate>(i16(0), u16(0), i16(1), i16(2), i16(3), 40), Point(5, 5));
    VisCnst* mana = Add(Template<ManaCnstTemplate>(i16(0), u16(2), i16(1), i16(2), i16(3), 2), Point(9, 9));
    VisCnst* fountain =
        Add(Template<MoraleLuckCnstTemplate>(i16(0), u16(4), i16(1), i16(2), i16(3), i8(1), i8(2)), Point(13, 13));
    for (VisCnst* site : {well, mana, fountain}) site->OnVisit(hero);
    hero->AddDailySpell(19);
    ASSERT_EQ(hero->Bonus()[Stat::MovePercent], 40);
    ASSERT_TRUE(well->IsVisitedBy(hero));
    // A copy, because the hero's own block changes when he is removed. The checks below compare
    // differences, so a bonus from another source would not upset them: morale must fall by the
    // fountain's 1 and luck by its 2.
    const StatBlock bonus = hero->Bonus();

    // He dies or is dismissed, and is hired again later.
    const u16 type = hero->Template()->index;
    world().RemoveHero(hero, true);
    Hero* again = PlaceHero(type, p, Point(2, 8));
    ASSERT_EQ(again, hero);
    for (VisCnst* site : {well, mana, fountain}) EXPECT_FALSE(site->IsVisitedBy(again));
    EXPECT_EQ(again->Effects().Count(), 0u);
    EXPECT_FALSE(again->HasDailySpell(19));
    EXPECT_EQ(again->Bonus()[Stat::MovePercent], bonus[Stat::MovePercent] - 40);
    EXPECT_EQ(again->Bonus()[Stat::Morale], bonus[Stat::Morale] - 1);
    EXPECT_EQ(again->Bonus()[Stat::Luck], bonus[Stat::Luck] - 2);
}

TEST_F(VisCnstTest, MoraleAndLuckUntilTheNextBattle) {
    Player* p = AddPlayer(0, PlayerKind::Computer);
    Hero* hero = HeroOf(p);
    VisCnst* fountain =
        Add(Template<MoraleLuckCnstTemplate>(i16(0), u16(4), i16(1), i16(2), i16(3), i8(1), i8(2)), Point(5, 5));
    VisCnst* empty =
        Add(Template<MoraleLuckCnstTemplate>(i16(0), u16(5), i16(1), i16(2), i16(3), i8(0), i8(0)), Point(9, 9));
    fountain->OnVisit(hero);
    EXPECT_EQ(hero->Bonus()[Stat::Morale], 1);
    EXPECT_EQ(hero->Bonus()[Stat::Luck], 2);
    EXPECT_TRUE(fountain->IsVisitedBy(hero));
    // The end of a battle takes away the bonus and the visit mark together, so the fountain counts
    // as unvisited again without a new week.
    hero->ExpireBattleEffects();
    EXPECT_FALSE(fountain->IsVisitedBy(hero));
    EXPECT_EQ(hero->Bonus()[Stat::Morale], 0);
    empty->OnVisit(hero);  // nothing to add, so nothing marks the visit
    EXPECT_FALSE(empty->IsVisitedBy(hero));
}

// Each case starts with 3 creatures and a growth of 4, so an ordinary week gives 3 + 4 = 7. A week
// of creature 3 gives 12 and a month of it 14, twice the ordinary result, while creature 2 leaves
// the plain 7.
TEST_F(VisCnstTest, DwellingGrowthByWeekKind) {
    CreatureDwelling* dwelling = AddDwelling(Point(5, 5));
    ASSERT_EQ(dwelling->Template()->kind, 8);
    dwelling->growth = 4;
    struct Case {
        int kind, creature, expected;
    } cases[] = {
        {WeekKind::Ordinary, -1, 7},    {WeekKind::DwellingsLose, -1, 1}, {WeekKind::CreatureWeek, 3, 12},
        {WeekKind::CreatureWeek, 2, 7}, {WeekKind::CreatureMonth, 3, 14}, {WeekKind::CreatureMonth, 2, 7},
    };
    for (const Case& c : cases) {
        // The cases share one dwelling and OnNewWeek changes its stock. Without this reset the
        // second case would start from 7 instead of 3.
        dwelling->available = 3;
        WeekEvent e;
        e.kind = c.kind;
        e.creature = c.creature;
        dwelling->OnNewWeek(e);
        EXPECT_EQ(dwelling->available, c.expected) << "kind " << c.kind << " creature " << c.creature;
    }
}

}  // namespace
