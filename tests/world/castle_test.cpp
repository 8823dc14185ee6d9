/*
 * Runs castles and their buildings through construction, ownership, hiring, teaching, weekly
 * growth and loading, inside a small world with a 24 by 24 map. Most tests put buildings up
 * directly with Complete and then call the castle's or building's own day, week or hero hooks;
 * only Castle::Build goes through price and the daily limit. Taverns draw from the shared hero
 * pool, so templates must be added and the pool built before a tavern is completed. Castles handed
 * to the world are left to it, while the others are locals or are deleted by their test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/memory_stream.h"
#include "support/world/small_world.h"
#include "world/building.h"
#include "world/building_tables.h"
#include "world/castle.h"
#include "world/creature_info.h"
#include "world/dwelling_building.h"
#include "world/hero_pool.h"
#include "world/income_building.h"
#include "world/mage_guild.h"
#include "world/tavern.h"
#include "world/spell_info.h"
#include "world/week_event.h"
#include "world/world.h"

namespace {

// Starts with a map but no players, heroes or castles, so each test adds just what its rule needs.
class CastleTest : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        MakeMap(24, 24);
    }

    // A castle at (8, 8), owned by the player of that colour (-1: neutral), placed in the world.
    Castle* MakeCastle(int faction, int sizeClass, int owner = -1, int orientation = 0) {
        Castle* castle =
            new Castle(world(), AddCastleType(faction, sizeClass, orientation), Point(8, 8), String(u"Keep"));
        // The player of that colour must already have been added; the tests that pass an owner
        // call AddPlayer first.
        if (owner != -1) castle->SetOwner(owner);
        world().AddCastle(castle);
        // Building states are stored, not worked out when read, so they are brought up to date
        // once the owner is known.
        castle->UpdateBuildAvailability();
        return castle;
    }

    // Keeps list order, which matters because saved records of the short format name a building by
    // its index in this list.
    static std::vector<int> Types(const Castle* castle) {
        std::vector<int> types;
        for (u32 i = 0; i < castle->Buildings().Count(); ++i) types.push_back(castle->Buildings().At(i)->Type());
        return types;
    }

    // Ignores prerequisites, price and the one-a-day limit. Each type must be in the castle's
    // list, as the result of FindBuilding is used unchecked.
    static void BuildAll(Castle* castle, std::initializer_list<int> types) {
        for (int t : types) castle->FindBuilding(t)->Complete();
    }

    static Resources Rich() {
        Resources r;
        for (int i = 0; i < Resources::kCount; ++i) r[i] = 100000;
        return r;
    }
};

// The world's new week grows the garrison of every neutral castle, by the weekly growth of a
// creature of its faction's first three tiers at a time.
TEST_F(CastleTest, ANewWeekOfTheWorldGrowsTheNeutralCastlesGarrisons) {
    const int faction = 2;
    Castle* neutral = MakeCastle(faction, 1);
    // Starting from nothing makes each final count a sum of whole weekly growths, which the
    // remainder check below relies on.
    neutral->Garrison().Clear();
    // A fixed seed makes the twelve weeks draw the same creatures on each run.
    world().Seed().SetState(5);
    for (int week = 0; week < 12; ++week) world().NewWeek();
    i64 total = 0;
    for (int i = 0; i < Army::kSlots; ++i) {
        const CreatureStack& s = neutral->Garrison()[i];
        if (s.creature == -1) continue;
        // Six creature types per faction: faction 2 starts at 12, so only 12, 13 and 14 pass.
        const int tier = s.creature - 6 * faction;
        ASSERT_TRUE(tier >= 0 && tier < 3) << s.creature;
        EXPECT_EQ(s.count % kCreatureInfo[s.creature].growth, 0) << s.creature;
        total += s.count;
    }
    // Without this, a garrison that never grew would pass, since the loop skips empty slots.
    EXPECT_GT(total, 0);
}

TEST_F(CastleTest, BuildingListsFollowFactionAndSize) {
    Castle* small = MakeCastle(0, 1);
    EXPECT_EQ(Types(small), (std::vector<int>{0, 1, 2, 3, 4, 36, 37, 38, 42, 43, 46, 47, 53}));
    // Passing false finds the tavern even while it is unbuilt. Five dwellings and three guild
    // levels come before it, hence index 8.
    EXPECT_EQ(small->Buildings().IndexOf(small->GetTavern(false)), 8);

    // Never added to the world, so the test has to delete it.
    Castle* large = new Castle(world(), AddCastleType(2, 3), Point(2, 2), String(u"Spire"));
    EXPECT_EQ(Types(large),
              (std::vector<int>{12, 13, 14, 15, 16, 17, 36, 37, 38, 39, 40, 41, 42, 43, 45, 46, 47, 49, 52, 53}));
    EXPECT_EQ(large->Buildings().IndexOf(large->GetTavern(false)), 12);
    delete large;
}

TEST_F(CastleTest, BuildingClassesByType) {
    Castle* castle = MakeCastle(2, 3);
    EXPECT_NE(ObjectAs<DwellingBuilding>(castle->FindBuilding(12)), nullptr);
    EXPECT_NE(ObjectAs<MageGuild>(castle->FindBuilding(40)), nullptr);
    EXPECT_NE(ObjectAs<Tavern>(castle->FindBuilding(42)), nullptr);
    EXPECT_NE(ObjectAs<IncomeBuilding>(castle->FindBuilding(45)), nullptr);
    EXPECT_NE(ObjectAs<Building>(castle->FindBuilding(43)), nullptr);
    // ObjectAs matches the exact class: the tavern is not found as a plain Building, though type
    // 43 is.
    EXPECT_EQ(ObjectAs<Building>(castle->FindBuilding(42)), nullptr);
}

TEST_F(CastleTest, MissingPrerequisitesInOrder) {
    AddPlayer(0);
    Castle* castle = MakeCastle(2, 3, 0);
    BuildAll(castle, {42, 12, 13, 14});
    Array<u16> missing;
    // Dwellings 12 to 14 are built and drop out, and 17 itself is not listed among its own needs.
    castle->Buildings().CollectMissingPrerequisites(castle->FindBuilding(17), missing);
    ASSERT_EQ(missing.Count(), 3u);
    EXPECT_EQ(missing[0], 15);
    EXPECT_EQ(missing[1], 16);
    EXPECT_EQ(missing[2], 36);
}

TEST_F(CastleTest, StatesByPrerequisitesCostAndDay) {
    Player* player = AddPlayer(0);
    Castle* castle = MakeCastle(0, 1, 0);
    BuildAll(castle, {42, 36});
    player->GetResources()[0] = 999;  // guild 2 costs 1000 and more
    // Changing the player's resources does not refresh the states by itself here, so the castle is
    // asked to recompute them.
    castle->UpdateBuildAvailability();
    // Its prerequisites are met and only the price is missing; a missing prerequisite shows as
    // Unavailable instead, as for 38.
    EXPECT_EQ(castle->FindBuilding(37)->State(), BuildingState::TooExpensive);
    EXPECT_EQ(castle->FindBuilding(38)->State(), BuildingState::Unavailable);  // needs 37
    EXPECT_EQ(castle->FindBuilding(0)->State(), BuildingState::Buildable);

    player->GetResources() = Rich();
    castle->UpdateBuildAvailability();
    ASSERT_EQ(castle->FindBuilding(37)->State(), BuildingState::Buildable);
    ASSERT_TRUE(castle->Build(castle->FindBuilding(37)));
    EXPECT_EQ(player->GetResources()[0], 100000 - 1000);
    EXPECT_EQ(player->GetResources()[3], 100000 - 4);
    EXPECT_TRUE(castle->FindBuilding(37)->IsBuilt());
    // The day's build is spent, so all that is left unbuilt turns Unavailable however rich the
    // player is.
    for (u32 i = 0; i < castle->Buildings().Count(); ++i) {
        const Building* b = castle->Buildings().At(i);
        if (!b->IsBuilt()) {
            EXPECT_EQ(b->State(), BuildingState::Unavailable) << b->Type();
        }
    }
    EXPECT_FALSE(castle->Build(castle->FindBuilding(0)));  // once a day
    // The new day lifts the limit and also refreshes the states, so no separate update is needed.
    // 38 opens because 37 now stands.
    castle->OnNewDay();
    EXPECT_EQ(castle->FindBuilding(0)->State(), BuildingState::Buildable);
    EXPECT_EQ(castle->FindBuilding(38)->State(), BuildingState::Buildable);
}

TEST_F(CastleTest, NeutralCastleShowsEveryUnbuiltBuildingUnavailable) {
    Castle* castle = MakeCastle(1, 2);
    castle->FindBuilding(42)->Complete();
    // With no owner nothing can be bought, but the recomputation must not overwrite the Built
    // state.
    castle->UpdateBuildAvailability();
    for (u32 i = 0; i < castle->Buildings().Count(); ++i) {
        const Building* b = castle->Buildings().At(i);
        EXPECT_EQ(b->State(), b->Type() == 42 ? BuildingState::Built : BuildingState::Unavailable) << b->Type();
    }
}

TEST_F(CastleTest, SetOwnerMovesBaseAndBuildingIncome) {
    Player* one = AddPlayer(1);
    Player* two = AddPlayer(2);
    Castle* castle = MakeCastle(0, 1);
    castle->FindBuilding(46)->Complete();  // 1 of resource 1 a day, built while neutral
    // Clearing the owner of a castle that has none must not subtract income from anybody.
    castle->SetOwner(-1);
    EXPECT_EQ(two->Bonus()[Stat::Income], 0);
    castle->SetOwner(2);
    // Income + r holds the daily gain of resource r. The 500 is the castle's own; the 1 beside it
    // comes from building 46, completed before there was an owner.
    EXPECT_EQ(two->Bonus()[Stat::Income], 500);
    EXPECT_EQ(two->Bonus()[Stat::Income + 1], 1);
    // Setting the same owner again must not count the income twice.
    castle->SetOwner(2);
    EXPECT_EQ(two->Bonus()[Stat::Income], 500);
    castle->SetOwner(1);
    EXPECT_EQ(two->Bonus()[Stat::Income], 0);
    EXPECT_EQ(two->Bonus()[Stat::Income + 1], 0);
    EXPECT_EQ(one->Bonus()[Stat::Income], 500);
    EXPECT_EQ(one->Bonus()[Stat::Income + 1], 1);
    castle->FindBuilding(47)->Complete();  // built while owned: counted at once
    EXPECT_EQ(one->Bonus()[Stat::Income + 2], 1);
    // The bonuses are only rates until the player's new day pays them into the stock.
    one->NewDay();
    EXPECT_EQ(one->GetResources()[0], 500);
    EXPECT_EQ(one->GetResources()[2], 1);
}

TEST_F(CastleTest, DefenceValue) {
    Castle* castle = MakeCastle(0, 2);
    BuildAll(castle, {53, 52});
    EXPECT_EQ(castle->GetDefenceValue(false), 0);  // empty garrison: towers do not count
    // Passing true counts the towers even with nobody to man them. With false they count only once
    // the garrison holds a stack: 10 x 250 + 2000 = 4500.
    EXPECT_EQ(castle->GetDefenceValue(true), 2000);
    castle->Garrison().SetSlot(0, 2, 10);  // power 250 each
    EXPECT_EQ(castle->GetDefenceValue(false), 2500 + 2000);
    BuildAll(castle, {54, 55});
    EXPECT_EQ(castle->GetDefenceValue(false), 2500 + 4000);
}

TEST_F(CastleTest, VisionRadiusBySize) {
    for (int size = 1; size <= 3; ++size) {
        Castle castle(world(), AddCastleType(0, size), Point(4, 4), String(u"x"));
        EXPECT_EQ(castle.VisionRadius(), 3 * size + 5);
    }
    Player* player = AddPlayer(0);
    MakeCastle(0, 1, 0);
    EXPECT_FALSE(player->Fog().IsHidden(8 + 8, 8));
    // Radius 8 reaches x = 16. Fog is kept on tile corners, so the tile at 17 still touches a lit
    // corner, and 18 is the first one wholly hidden.
    EXPECT_TRUE(player->Fog().IsHidden(8 + 10, 8));
}

TEST_F(CastleTest, GuildLevelsOfferFivePlusFourPlusThreeSpells) {
    for (int faction = 0; faction < 6; ++faction) {
        Castle castle(world(), AddCastleType(faction, 3), Point(4, 4), String(u"x"));
        const int expected[] = {5, 4, 3};
        for (int level = 0; level < 3; ++level) {
            MageGuild* guild = ObjectAs<MageGuild>(castle.FindBuilding(36 + level));
            ASSERT_NE(guild, nullptr);
            // Completing a guild level draws its spells, so the offer is read only afterwards.
            // Levels count from 0, for types 36 to 38.
            guild->Complete();
            EXPECT_EQ(guild->OfferedSpells().Count(), static_cast<u32>(expected[level])) << faction;
            for (u16 id : guild->OfferedSpells()) EXPECT_EQ(kSpellInfo[id].level, level);
        }
    }
}

TEST_F(CastleTest, GuildTeachesBelowTheHeroesLimit) {
    AddHeroTemplate(0);
    db().BuildHeroPool();
    Player* player = AddPlayer(0);
    Castle* castle = MakeCastle(0, 1, 0);
    BuildAll(castle, {36, 37, 38});
    Hero* hero = PlaceHero(0, player, Point(8, 8));
    // Must be set before the hero enters. A limit of 2 lets in levels 0 and 1, so 5 + 4 = 9
    // spells, and the three of level 2 stay out.
    hero->Bonus()[Stat::SpellLevelLimit] = 2;
    castle->OnHeroEnter(hero);
    EXPECT_EQ(hero->Spells().Known().Count(), 9u);
    for (u16 id : hero->Spells().Known()) EXPECT_LT(kSpellInfo[id].level, 2);
    EXPECT_EQ(ObjectAs<MageGuild>(castle->FindBuilding(36))->TaughtHeroes().Count(), 1u);
}

TEST_F(CastleTest, DwellingGrowthByWeekKind) {
    Castle* castle = MakeCastle(0, 1);
    DwellingBuilding* d = ObjectAs<DwellingBuilding>(castle->FindBuilding(1));  // creature 1, growth 10
    struct Case {
        i32 kind, creature, expected;
    } cases[] = {
        {WeekKind::Ordinary, -1, 17},    {WeekKind::DwellingsLose, -1, 3}, {WeekKind::CreatureWeek, 1, 22},
        {WeekKind::CreatureWeek, 2, 17}, {WeekKind::CreatureMonth, 1, 34},
    };
    for (const Case& c : cases) {
        // Reset for each case, because OnNewWeek changes the stock in place.
        d->stock = 7;
        WeekEvent event;
        event.kind = c.kind;
        event.creature = c.creature;
        d->OnNewWeek(event);
        EXPECT_EQ(d->stock, c.expected) << c.kind;
    }
}

TEST_F(CastleTest, TavernOffersAFactionHeroAndHiresUpToFour) {
    Resources cost;
    cost[0] = 2500;
    // Six heroes are enough for the one hired, the next one offered and the three taken from the
    // pool below. Only the first five are of the castle's faction.
    for (int i = 0; i < 6; ++i) AddHeroTemplate(i < 5 ? 0 : 1, cost);
    db().BuildHeroPool();
    Player* player = AddPlayer(0);
    Castle* castle = MakeCastle(0, 1, 0, 1);
    Tavern* tavern = castle->GetTavern(false);
    EXPECT_EQ(castle->GetTavern(true), nullptr);
    // Completion draws the offer from the pool; until then GetTavern(true) finds nothing.
    tavern->Complete();
    ASSERT_EQ(castle->GetTavern(true), tavern);
    ASSERT_NE(tavern->GetHero(), nullptr);
    EXPECT_EQ(tavern->GetHero()->GetClass(), 0);
    EXPECT_FALSE(tavern->CanHire());  // cannot pay
    player->GetResources()[0] = 2500;
    EXPECT_TRUE(tavern->CanHire());

    Hero* hired = tavern->HireHero();
    ASSERT_NE(hired, nullptr);
    EXPECT_EQ(tavern->GetHero(), nullptr);
    EXPECT_EQ(player->GetResources()[0], 0);
    EXPECT_EQ(hired->Cell(), Point(8, 8));
    // Follows from the castle's orientation of 1. The castle of CastleDayTest, made without that
    // argument, sends its hero out facing 1.
    EXPECT_EQ(hired->facing, 7);
    EXPECT_EQ(hired->Owner(), player);
    EXPECT_EQ(world().ObjectAt(Point(8, 8)), hired);
    // The hero takes over the cell and remembers the castle beneath him.
    EXPECT_EQ(hired->objectUnder, castle);

    // Hiring emptied the offer. Refilling it, and the purse, leaves the occupied cell as the only
    // reason for the refusal below.
    tavern->OnNewWeek(WeekEvent());
    player->GetResources()[0] = 100000;
    EXPECT_FALSE(tavern->CanHire());  // a hero stands in the castle
    // The hero's own coordinates are set here as well as moving him on the map, so that both
    // agree.
    hired->x = hired->y = 9;
    world().MoveHero(Point(8, 8), Point(9, 9));
    EXPECT_TRUE(tavern->CanHire());
    for (int i = 0; i < 3; ++i) {
        Hero* h = db().heroPool.Take(db().heroPool.PickRandom(1, world().Seed()));
        ASSERT_NE(h, nullptr);
        world().PlaceHero(h, player, Point(1 + i, 1), 0);
    }
    ASSERT_EQ(player->Heroes().Count(), 4u);
    // Money, an offer and a free cell are all present, so the refusal comes from the limit of four
    // heroes.
    EXPECT_FALSE(tavern->CanHire());
}

TEST_F(CastleTest, TavernWithoutFactionHeroesOffersNobody) {
    // The pool holds one hero, of class 3, so a tavern of faction 0 has nobody to draw, and a
    // built tavern must cope with an empty offer.
    AddHeroTemplate(3);
    db().BuildHeroPool();
    AddPlayer(0);
    Castle* castle = MakeCastle(0, 1, 0);
    castle->GetTavern(false)->Complete();
    EXPECT_EQ(castle->GetTavern(true)->GetHero(), nullptr);
    EXPECT_FALSE(castle->GetTavern(true)->CanHire());
}

TEST_F(CastleTest, NewWeekPutsTheOfferedHeroBack) {
    AddHeroTemplate(0);
    db().BuildHeroPool();
    Castle* castle = MakeCastle(0, 1);
    Tavern* tavern = castle->GetTavern(false);
    tavern->Complete();
    Hero* offered = tavern->GetHero();
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(db().heroPool.heroes.Count(), 0u);
    // The pool is empty while its only hero is on offer. He must go back before the draw, or the
    // tavern would end up with nobody.
    tavern->OnNewWeek(WeekEvent());
    EXPECT_EQ(tavern->GetHero(), offered);  // back to the pool, and drawn again
    world().Clear();                        // the offered hero goes with the tavern
    EXPECT_EQ(db().heroPool.heroes.Count(), 0u);
}

TEST_F(CastleTest, BuildingsSaveAndLoad) {
    AddHeroTemplate(0);
    // The second hero is the spare: with the first held by the original tavern, he is the only one
    // the copy can draw.
    AddHeroTemplate(0);
    db().BuildHeroPool();
    AddPlayer(0);
    Castle* castle = MakeCastle(0, 1, 0);
    BuildAll(castle, {42, 0, 36});
    ObjectAs<DwellingBuilding>(castle->FindBuilding(0))->stock = 77;
    const u16 offeredType = castle->GetTavern(true)->GetHero()->Template()->index;
    MemoryStream out;
    castle->Buildings().Save(out);

    // The same castle type gives the copy the same building list, so the saved records fit it.
    Castle* copy = new Castle(world(), castle->Type(), Point(2, 2), String(u"Copy"));
    MemoryStream in(out.Length());
    in.WriteRaw(out.Data(), out.Length());
    // Writing leaves the position at the end, so the stream is rewound before loading.
    in.SetPosition(0);
    // The offered hero is still in the first tavern: the record names a hero the pool lacks.
    ASSERT_TRUE(copy->Buildings().Load(in));
    // Load must read exactly what Save wrote; leftover bytes would shift whatever follows in a
    // longer stream.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_TRUE(copy->FindBuilding(42)->IsBuilt());
    EXPECT_TRUE(copy->FindBuilding(36)->IsBuilt());
    EXPECT_EQ(ObjectAs<DwellingBuilding>(copy->FindBuilding(0))->stock, 77);
    const Array<u16>& loaded = ObjectAs<MageGuild>(copy->FindBuilding(36))->OfferedSpells();
    const Array<u16>& saved = ObjectAs<MageGuild>(castle->FindBuilding(36))->OfferedSpells();
    ASSERT_EQ(loaded.Count(), saved.Count());
    // The spells come from the record in their saved order, not from a new draw.
    for (u32 i = 0; i < saved.Count(); ++i) EXPECT_EQ(loaded[i], saved[i]);
    Hero* drawn = copy->GetTavern(true)->GetHero();
    ASSERT_NE(drawn, nullptr);  // a new offer was drawn instead
    EXPECT_NE(drawn->Template()->index, offeredType);
    delete copy;
}

TEST_F(CastleTest, BuildingsLoadFormats) {
    Castle* castle = MakeCastle(3, 1);
    const u8 defaults[] = {0};
    MemoryStream in(1);
    in.WriteRaw(defaults, 1);
    in.SetPosition(0);
    ASSERT_TRUE(castle->Buildings().Load(in));
    std::vector<int> built;
    for (u32 i = 0; i < castle->Buildings().Count(); ++i)
        if (castle->Buildings().At(i)->IsBuilt()) built.push_back(castle->Buildings().At(i)->Type());
    // A lone 0 selects the default buildings: the faction's first dwelling, 3 x 6 = 18, and the
    // tavern.
    EXPECT_EQ(built, (std::vector<int>{18, 42}));

    // Format 1 with an index past the castle's buildings is refused.
    const u8 bad[] = {1, 1, 0, 40, 0, 1};
    MemoryStream badIn(sizeof bad);
    badIn.WriteRaw(bad, sizeof bad);
    badIn.SetPosition(0);
    EXPECT_FALSE(castle->Buildings().Load(badIn));
}

TEST_F(CastleTest, UnnamedCastleTakesAName) {
    Castle castle(world(), AddCastleType(4, 1), Point(1, 1), String());
    // The name is settled in the constructor, using the list of the castle's own faction; this
    // castle never joins the world.
    EXPECT_EQ(db().castleNames[4].Count(), 15u);
}

TEST_F(CastleTest, NeutralGarrisonGrowsWeekly) {
    Castle* castle = MakeCastle(1, 1);
    // Calls the castle's own hook, without the world's week. Faction 1 starts at creature 6, so
    // its first three tiers are 6 to 8.
    for (int week = 0; week < 10; ++week) castle->OnNewWeek(WeekEvent());
    EXPECT_GT(castle->Garrison().Power(), 0);
    for (int i = 0; i < Army::kSlots; ++i) {
        const int c = castle->Garrison()[i].creature;
        if (c != -1) {
            EXPECT_TRUE(c >= 6 && c <= 8) << c;
        }
    }
}

}  // namespace

namespace {

// Begins with an owned castle and two heroes of its faction waiting in the pool, ready for tests
// of daily effects, hiring and loading.
class CastleDayTest : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        AddHeroTemplate(2);
        AddHeroTemplate(2);
        db().BuildHeroPool();
        MakeMap(24, 24);
        player = AddPlayer(0);
        castle = new Castle(world(), AddCastleType(2, 1), Point(8, 8), String(u"Spire"));
        // Comes after AddPlayer, which provides the player of colour 0, and before the castle
        // enters the world.
        castle->SetOwner(0);
        world().AddCastle(castle);
    }
    // Both are set in SetUp. The castle is handed to the world, so no test deletes it.
    Player* player = nullptr;
    Castle* castle = nullptr;
};

TEST_F(CastleDayTest, ManaBuildingAndGuildRestoreSpellPoints) {
    for (int t : {36, 37, 41}) castle->FindBuilding(t)->Complete();
    Hero* away = PlaceHero(0, player, Point(2, 2));
    away->Base()[Stat::Knowledge] = 2;
    away->spellPoints = 5;
    // The hero at (2, 2) is far from the castle, so he gains only the mana building's single
    // point: 5 to 6.
    castle->OnNewDay();
    EXPECT_EQ(away->spellPoints, 6);  // the mana building: one a day

    Hero* inside = PlaceHero(1, player, Point(8, 8));
    inside->Base()[Stat::Knowledge] = 3;
    inside->spellPoints = 1;
    castle->OnNewDay();
    // Standing in the castle, he is filled to his maximum of 10 points per Knowledge: 3 x 10 = 30.
    EXPECT_EQ(inside->spellPoints, 30);  // the guild fills him up
    EXPECT_EQ(away->spellPoints, 7);
}

TEST_F(CastleDayTest, HiredHeroLearnsTheGuildsSpells) {
    // The price is changed after the pool was built and still counts: hiring takes all 1500.
    for (HeroTemplate* t : db().heroPool.templates) t->hireCost[0] = 1500;
    Tavern* tavern = castle->GetTavern(false);
    tavern->Complete();
    castle->FindBuilding(36)->Complete();
    player->GetResources()[0] = 1500;
    Hero* offered = tavern->GetHero();
    ASSERT_NE(offered, nullptr);
    // Set before hiring, because HireHero also teaches. A limit of 1 admits level 0 only, the five
    // spells of guild 36.
    offered->Base()[Stat::SpellLevelLimit] = 1;
    ASSERT_TRUE(tavern->CanHire());
    EXPECT_EQ(tavern->HireHero(), offered);
    EXPECT_EQ(offered->facing, 1);
    EXPECT_EQ(offered->Spells().Known().Count(), 5u);
    EXPECT_EQ(player->GetResources()[0], 0);
    EXPECT_EQ(player->CurrentHero(), offered);
}

TEST_F(CastleDayTest, PostLoadCompletesBuildingsLoadedWithoutData) {
    Castle* neutral = new Castle(world(), castle->Type(), Point(16, 16), String(u"Far"));
    const u8 format1[] = {1, 1, 0, 0, 0, 1};  // one built building: index 0, the tier-1 dwelling
    MemoryStream in(sizeof format1);
    in.WriteRaw(format1, sizeof format1);
    in.SetPosition(0);
    ASSERT_TRUE(neutral->Buildings().Load(in));
    DwellingBuilding* dwelling = ObjectAs<DwellingBuilding>(neutral->FindBuilding(12));
    ASSERT_TRUE(dwelling->IsBuilt());
    // This record only says that the building stands; its own data is still missing, and PostLoad
    // has to supply it.
    EXPECT_FALSE(dwelling->Initialised());
    // Zeroed so that the full week's growth found below can only have come from PostLoad.
    dwelling->stock = 0;
    world().AddCastle(neutral);
    neutral->PostLoad();
    EXPECT_TRUE(dwelling->Initialised());
    EXPECT_EQ(dwelling->stock, dwelling->GetWeeklyGrowth());
    for (int i = 0; i < Army::kSlots; ++i) {
        const CreatureStack& s = neutral->Garrison()[i];
        if (s.creature != -1) {
            // Slots may stay empty, but a neutral garrison must not hold a creature with a count
            // of 0.
            EXPECT_GT(s.count, 0);
        }
    }
}

}  // namespace
