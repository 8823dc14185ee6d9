/*
 * Exercises a hero's rules on heroes that BuildHeroPool makes from templates: starting values,
 * stat sums, levels, skills, timed effects, the daily refresh, saving and placement on the map.
 * Many tests use a hero still in the pool; those that need an owner make a map and a player first,
 * then place the hero. Tests that predict a level-up choice save the world's generator state, draw
 * the choice themselves and restore the state, so that the hero then draws the same one.
 */
#include <gtest/gtest.h>

#include "engine/platform/memory_stream.h"
#include "support/world/small_world.h"
#include "world/hero_pool.h"
#include "world/world.h"

namespace {

class HeroTest : public SmallWorld {};

TEST_F(HeroTest, NewClassZeroHeroFromStateOne) {
    AddHeroTemplate(0);
    db().BuildHeroPool();
    ASSERT_EQ(db().heroPool.heroes.Count(), 1u);
    Hero* hero = db().heroPool.heroes[0];
    EXPECT_EQ(hero->experience, 91);
    EXPECT_EQ(hero->level, 1);
    EXPECT_EQ(hero->GetArmy()[0].creature, 0);
    EXPECT_EQ(hero->GetArmy()[0].count, 42);
    EXPECT_EQ(hero->GetArmy()[1].creature, 1);
    EXPECT_EQ(hero->GetArmy()[1].count, 6);
    EXPECT_EQ(hero->MaxMovement(), 66);
    EXPECT_EQ(hero->movementPoints, 66);
    EXPECT_EQ(hero->offMap, 1);
    // A hero waiting in the pool counts as off the map and has no cell.
    EXPECT_TRUE(hero->Cell().IsNone());
}

TEST_F(HeroTest, MovementAndSpellPointMaxima) {
    AddHeroTemplate(0);
    db().BuildHeroPool();
    Hero* hero = db().heroPool.heroes[0];
    // The starting army holds the maximum down to 66 in the test above; without one it is 123, a
    // fixed base for the sums below.
    hero->GetArmy().Clear();
    EXPECT_EQ(hero->MaxMovement(), 123);
    hero->Bonus()[Stat::MovePercent] = 10;
    hero->Bonus()[Stat::MoveBonus] = 5;
    // Ten percent of 123 is 12.3, which counts as 12, and the flat bonus adds 5, giving 140.
    EXPECT_EQ(hero->MaxMovement(), 123 + 12 + 5);

    hero->Base()[Stat::Knowledge] = 3;
    hero->Bonus()[Stat::ManaPercent] = 50;
    // Each point of knowledge is worth 10, so 3 gives 30, and 50 percent more makes 45.
    EXPECT_EQ(hero->MaxSpellPoints(), 45);
}

TEST_F(HeroTest, OwnerBonusCountsInStats) {
    AddHeroTemplate(0);
    db().BuildHeroPool();
    MakeMap(8, 8);
    Player* player = AddPlayer(0);
    Hero* hero = PlaceHero(0, player, Point(2, 2));
    hero->Base()[Stat::Attack] = 2;
    hero->Bonus()[Stat::Attack] = 3;
    player->Bonus()[Stat::Attack] = 4;
    // Base 2, the hero's bonus 3 and the owner's bonus 4 make 9. GetStat and GetStatArray must
    // agree on this, so a change to one sum belongs in the other too.
    EXPECT_EQ(hero->GetStat(Stat::Attack), 9);
    StatBlock all;
    hero->GetStatArray(all);
    EXPECT_EQ(all[Stat::Attack], 9);
}

struct LevelCase {
    i64 experience;
    int level;
};

TEST_F(HeroTest, LevelThresholds) {
    AddHeroTemplate(0);
    db().BuildHeroPool();
    // Level n begins at 500 * (n - 1) * (n - 1) in these cases: 500, 2000, 4500 and 8000. The
    // values one below a threshold show that the threshold itself is the first to count.
    const LevelCase cases[] = {{499, 1}, {500, 2}, {1999, 2}, {2000, 3}, {4500, 4}, {7999, 4}, {8000, 5}};
    for (const LevelCase& c : cases) {
        Hero* hero = db().heroPool.heroes[0];
        // The same hero serves every case, so both fields go back to the start; otherwise the
        // amount added would not be the total. Stats and skills gained in earlier passes stay,
        // which does not affect the level.
        hero->experience = 0;
        hero->level = 1;
        hero->AddExperience(static_cast<i32>(c.experience));
        EXPECT_EQ(hero->level, c.level) << c.experience;
    }
}

TEST_F(HeroTest, OneGainCanGiveSeveralLevels) {
    AddHeroTemplate(0);
    db().BuildHeroPool();
    Hero* hero = db().heroPool.heroes[0];
    // Taking off the starting experience makes the total exactly 2000, the threshold of level 3,
    // so a single call has to pass two levels.
    hero->AddExperience(2000 - static_cast<i32>(hero->experience));
    EXPECT_EQ(hero->level, 3);
    int primaries = 0;
    // The first four stats are the primary ones. Their sum equals the levels gained only because
    // they start at zero.
    for (int s = 0; s < 4; ++s) primaries += hero->Base()[s];
    EXPECT_EQ(primaries, 2);  // one primary stat per level gained
    EXPECT_GE(hero->Skills().Count(), 1u);
}

TEST_F(HeroTest, LevelCapStopsHugeGains) {
    AddHeroTemplate(0);
    db().BuildHeroPool();
    Hero* hero = db().heroPool.heroes[0];
    // Each gain is the largest signed 32-bit value, so adding it unbounded to a positive 32-bit
    // total would overflow.
    for (int i = 0; i < 20; ++i) hero->AddExperience(0x7FFFFFFF);
    EXPECT_EQ(hero->level, kMaxHeroLevel);
    EXPECT_EQ(hero->experience, kMaxExperience) << "gains stop at the bound the loader holds to";
}

TEST_F(HeroTest, LevelUpChoiceWithFullSkills) {
    AddHeroTemplate(0);
    db().BuildHeroPool();
    Hero* hero = db().heroPool.heroes[0];
    // Level 3 is the highest a skill reaches and eight skills fill the hero's list. Nothing can be
    // raised and nothing new fits, so both skill offers are -1, while a primary stat is still
    // offered.
    for (int s = 0; s < 8; ++s) hero->Skills().Add(s, 3);
    LevelUpChoice all3 = hero->ChooseLevelUp();
    EXPECT_GE(all3.primary, 0);
    EXPECT_EQ(all3.skillA, -1);
    EXPECT_EQ(all3.skillB, -1);

    hero->Skills().Clear();
    // Skill 5 alone has room to rise. With the list full there is no second candidate, so skillB
    // stays -1.
    for (int s = 0; s < 8; ++s) hero->Skills().Add(s, s == 5 ? 1 : 3);
    LevelUpChoice one = hero->ChooseLevelUp();
    EXPECT_EQ(one.skillA, 5);
    EXPECT_EQ(one.skillB, -1);
}

TEST_F(HeroTest, LevelUpChoicesAreTwoDifferentSkills) {
    AddHeroTemplate(2);
    db().BuildHeroPool();
    Hero* hero = db().heroPool.heroes[0];
    // Level 0 is a held skill at its lowest level; a skill not held reads as -1.
    hero->Skills().Add(7, 0);
    for (int i = 0; i < 50; ++i) {
        LevelUpChoice c = hero->ChooseLevelUp();
        EXPECT_EQ(c.skillA, 7);  // raising a held skill comes first
        EXPECT_GE(c.skillB, 0);
        EXPECT_NE(c.skillB, 7);
        // The row is the hero's class, 2 as given to AddHeroTemplate. A skill of weight 0 must not
        // be offered to that class.
        EXPECT_GT(LevelUpSkillWeights[2][c.skillB], 0);
    }
}

TEST_F(HeroTest, SkillsAddTheirTableAmounts) {
    AddHeroTemplate(0);
    db().BuildHeroPool();
    Hero* hero = db().heroPool.heroes[0];
    // Upgrade adds a skill that is not held at level 0 and raises one that is.
    hero->Skills().Upgrade(11);  // mana percent 25
    EXPECT_EQ(hero->Bonus()[Stat::ManaPercent], 25);
    hero->Skills().Upgrade(11);
    // The second level replaces the first amount: the bonus is 50 in all, not 25 plus 50.
    EXPECT_EQ(hero->Bonus()[Stat::ManaPercent], 50);
    EXPECT_EQ(hero->Skills().LevelOf(11), 1);
    EXPECT_EQ(hero->Skills().LevelOf(3), -1);
    hero->Skills().Clear();
    // Dropping skills has to take their bonuses back out, or they would pile up on the hero.
    EXPECT_EQ(hero->Bonus()[Stat::ManaPercent], 0);
}

TEST_F(HeroTest, TimedEffectsExpireByKind) {
    AddHeroTemplate(0);
    db().BuildHeroPool();
    Hero* hero = db().heroPool.heroes[0];
    TimedEffects& e = hero->Effects();
    // The three Luck amounts are 1, 2 and 4, so the sum tells which effects are still active: 7 is
    // all of them, and 5 means that just the 2 is gone.
    e.Add(1, Stat::Luck, TimedEffects::UntilNextDay, 1);
    e.Add(2, Stat::Luck, TimedEffects::UntilNextWeek, 2);
    // An effect with stat -1 changes no stat but still takes an entry and can be found by its
    // source.
    e.Add(3, -1, TimedEffects::UntilNextBattle, 0);
    e.Add(4, Stat::Morale, TimedEffects::UntilNextWeek, 1);
    e.Add(5, Stat::Luck, TimedEffects::UntilNextBattle, 4);
    EXPECT_EQ(hero->Bonus()[Stat::Luck], 7);
    // Only the two UntilNextWeek effects, sources 2 and 4, go. The others keep their order, and
    // the bonuses of the removed ones are taken off the hero.
    hero->ExpireWeekEffects();
    ASSERT_EQ(e.Count(), 3u);
    EXPECT_EQ(e[0].source, 1);
    EXPECT_EQ(e[1].source, 3);
    EXPECT_EQ(e[2].source, 5);
    EXPECT_EQ(hero->Bonus()[Stat::Luck], 5);
    EXPECT_EQ(hero->Bonus()[Stat::Morale], 0);
    EXPECT_TRUE(e.HasSource(3));
    EXPECT_FALSE(e.HasSource(2));
}

TEST_F(HeroTest, NewDayRestoresMovementAndRegainsMana) {
    AddHeroTemplate(0);
    db().BuildHeroPool();
    MakeMap(8, 8);
    Player* player = AddPlayer(0);
    Hero* hero = PlaceHero(0, player, Point(1, 1));
    hero->Base()[Stat::Knowledge] = 2;  // maximum 20
    hero->Bonus()[Stat::ManaRegen] = 3;
    // Income is paid per resource into the owner's stock, so stat Income + 0 shows up as resource
    // 0 of the player.
    hero->Base()[Stat::Income + 0] = 100;
    hero->movementPoints = 0;
    // Regaining 3 from 19 would give 22, so the gain is cut at the maximum of 20.
    hero->spellPoints = 19;
    hero->NewDay();
    EXPECT_EQ(hero->movementPoints, hero->MaxMovement());
    EXPECT_EQ(hero->spellPoints, 20);
    EXPECT_EQ(player->GetResources()[0], 100);
    hero->spellPoints = 35;  // above the maximum: kept
    hero->NewDay();
    EXPECT_EQ(hero->spellPoints, 35);
}

TEST_F(HeroTest, RaisedCreatures) {
    AddHeroTemplate(0);
    db().BuildHeroPool();
    Hero* hero = db().heroPool.heroes[0];
    hero->GetArmy().Clear();
    // Without a RaiseDeadPercent bonus nothing is raised.
    EXPECT_EQ(hero->RaiseCreatures(1000), 0);
    hero->Bonus()[Stat::RaiseDeadPercent] = 30;
    EXPECT_EQ(hero->RaiseCreatures(1000), 30);
    // Thirty percent of 2 is less than one, yet one creature is raised. It joins the stack from
    // the call before, which makes 31.
    EXPECT_EQ(hero->RaiseCreatures(2), 1);
    EXPECT_EQ(hero->GetArmy()[0].creature, 30);
    EXPECT_EQ(hero->GetArmy()[0].count, 31);
}

TEST_F(HeroTest, ScoutingLevel) {
    AddHeroTemplate(0);
    db().BuildHeroPool();
    MakeMap(8, 8);
    Player* player = AddPlayer(0);
    Hero* hero = PlaceHero(0, player, Point(1, 1));
    EXPECT_EQ(hero->ScoutingLevel(), 0);
    hero->AddDailySpell(19);
    // Nothing but the daily spell changes between the two checks, so the rise to 2 comes from it.
    EXPECT_EQ(hero->ScoutingLevel(), 2);
}

TEST_F(HeroTest, SpellBookKeepsEachIdOnce) {
    AddHeroTemplate(0);
    db().BuildHeroPool();
    SpellBook& book = db().heroPool.heroes[0]->Spells();
    // A spell of the map: the world's test program has no battle spells.
    book.Learn(24);
    book.Learn(24);
    book.Learn(58);  // not a spell
    book.MarkUsed(24);
    book.MarkUsed(24);
    // Learning or marking a spell again leaves the single entry as it is.
    EXPECT_EQ(book.Known().Count(), 1u);
    EXPECT_EQ(book.Used().Count(), 1u);
    EXPECT_TRUE(book.Contains(24));
    ASSERT_NE(book.KnownSpellAt(db(), 0), nullptr);
    // An index past the last known spell gives null.
    EXPECT_EQ(book.KnownSpellAt(db(), 1), nullptr);
}

TEST_F(HeroTest, RecordRoundTrip) {
    AddHeroTemplate(0);
    AddHeroTemplate(1);
    const u16 sword = AddArtifact(0);
    db().BuildHeroPool();
    Hero* hero = db().heroPool.heroes[0];
    hero->level = 7;
    hero->experience = 123456;
    hero->Skills().Add(3, 2);
    hero->Artifacts().Add(sword);
    hero->Artifacts().AddToBackpack(sword);
    hero->Effects().Add(9, Stat::Luck, TimedEffects::UntilNextWeek, 2);
    hero->Base()[Stat::Attack] = 5;
    hero->Spells().Learn(12);
    hero->Spells().MarkUsed(12);
    hero->spellPoints = 17;
    hero->movementPoints = 33;
    hero->customName = String(u"Edda");

    MemoryStream out;
    hero->Save(out);
    MemoryStream in(out.Length());
    in.WriteRaw(out.Data(), out.Length());
    // Writing leaves the position at the end, so the stream is wound back before reading.
    in.SetPosition(0);
    u16 type = 0;
    // Save writes the hero's type first, but Load starts after it: the caller reads the type to
    // find which hero to load into.
    ASSERT_TRUE(in.ReadU16(&type));
    EXPECT_EQ(type, 0);
    // The record goes into a different hero, so the values checked below must come from the
    // stream.
    Hero* other = db().heroPool.heroes[1];
    other->Load(in, false);
    // Load must consume exactly what Save wrote; a field changed on one side only would shift
    // everything that follows in a stream.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(other->level, 7);
    EXPECT_EQ(other->experience, 123456);
    EXPECT_EQ(other->Skills().LevelOf(3), 2);
    EXPECT_EQ(other->Artifacts().Slot(0).artifact, sword);
    EXPECT_EQ(other->Artifacts().Backpack().Count(), 1u);
    EXPECT_EQ(other->Bonus()[Stat::Luck], 2);
    EXPECT_EQ(other->Base()[Stat::Attack], 5);
    EXPECT_TRUE(other->Spells().Contains(12));
    EXPECT_TRUE(other->Spells().WasUsed(12));
    EXPECT_EQ(other->spellPoints, 17);
    EXPECT_EQ(other->movementPoints, 33);
    EXPECT_EQ(other->GetName(), String(u"Edda"));
    EXPECT_EQ(other->GetArmy(), hero->GetArmy());
}

}  // namespace

namespace {

class HeroLevelUpTest : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        AddHeroTemplate(1);
        db().BuildHeroPool();
        MakeMap(8, 8);
        human = AddPlayer(0);
        computer = AddPlayer(1, PlayerKind::Computer);
        // The local player decides how a level-up is settled: that player's hero takes the first
        // skill offered, while a computer player's hero draws between the two.
        world().SetLocalPlayer(human);
    }
    Player* human = nullptr;
    Player* computer = nullptr;
};

TEST_F(HeroLevelUpTest, LocalPlayersHeroTakesTheDialogsChoice) {
    Hero* hero = PlaceHero(0, human, Point(1, 1));
    hero->experience = 0;
    const u32 state = world().Seed().State();
    const LevelUpChoice preview = hero->ChooseLevelUp();
    ASSERT_GE(preview.skillA, 0);
    // The preview has used up draws. Without this reset AddExperience would make a different
    // choice from the one previewed.
    world().Seed().SetState(state);
    hero->AddExperience(500);
    EXPECT_EQ(hero->level, 2);
    EXPECT_EQ(hero->Base()[preview.primary], 1);
    // A newly learned skill starts at level 0.
    EXPECT_EQ(hero->Skills().LevelOf(preview.skillA), 0);
}

TEST_F(HeroLevelUpTest, OtherPlayersHeroDrawsBetweenTheChoices) {
    Hero* hero = PlaceHero(0, computer, Point(1, 1));
    hero->experience = 0;
    const u32 state = world().Seed().State();
    const LevelUpChoice preview = hero->ChooseLevelUp();
    ASSERT_GE(preview.skillB, 0);
    // This draw must follow ChooseLevelUp, because AddExperience draws the choices first and then
    // picks between them.
    const int pick = world().Seed().Random(2);
    world().Seed().SetState(state);
    hero->AddExperience(500);
    ASSERT_EQ(hero->Skills().Count(), 1u);
    EXPECT_EQ(hero->Skills()[0].skill, pick == 0 ? preview.skillA : preview.skillB);
}

TEST_F(HeroLevelUpTest, AdventureSpellNeedsMovementPoints) {
    Hero* hero = PlaceHero(0, human, Point(1, 1));
    hero->spellPoints = 50;
    hero->movementPoints = 9;  // spell 19 costs 10
    EXPECT_FALSE(hero->CastAdventureSpell(19));
    // A refused cast costs nothing: both kinds of points stay as they were.
    EXPECT_EQ(hero->spellPoints, 50);
    EXPECT_EQ(hero->movementPoints, 9);
    hero->movementPoints = 10;
    EXPECT_TRUE(hero->CastAdventureSpell(19));
    // The cast takes 10 spell points and 10 movement points, and exactly enough movement is
    // accepted.
    EXPECT_EQ(hero->spellPoints, 40);
    EXPECT_EQ(hero->movementPoints, 0);
    EXPECT_FALSE(hero->CastAdventureSpell(0));  // a battle spell
}

TEST_F(HeroLevelUpTest, PutOnMapAndTakeOffMap) {
    // Take removes the hero from the pool, so it is not offered there while on the map; the test
    // hands it back with Put at the end.
    Hero* hero = db().heroPool.Take(0);
    hero->spellBookTab = 3;
    hero->PutOnMap(human, Point(2, 3), 0x80);
    EXPECT_LT(hero->facing, 8);
    EXPECT_EQ(hero->spellBookTab, 0);
    EXPECT_EQ(hero->offMap, 0);
    EXPECT_EQ(hero->Owner(), human);
    // Gives the hero a path, so that the check after TakeOffMap shows it being cleared.
    hero->path.PushFront(3, 3, 8, 1);
    const Army kept = hero->GetArmy();
    hero->TakeOffMap(false);
    EXPECT_EQ(hero->GetArmy(), kept);
    EXPECT_TRUE(hero->path.IsEmpty());
    EXPECT_TRUE(hero->Cell().IsNone());
    EXPECT_EQ(hero->Owner(), nullptr);
    db().heroPool.Put(hero);
}

}  // namespace
