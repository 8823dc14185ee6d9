// Castle planning, the danger map and the computer player's turn rules.
#include <gtest/gtest.h>

#include "ai/castle_planner.h"
#include "ai_world.h"
#include "engine/platform/text_table.h"
#include "support/engine/utf8.h"
#include "world/building.h"
#include "world/dwelling_building.h"
#include "world/game_core.h"
#include "world/tavern.h"

namespace {

// Tests call the planner's parts directly or drive whole turns through BeginTurn and Update. The
// helpers set the starting state: money that is no constraint, finished buildings, and a count of
// buildings to compare before and after.
class CastlePlanTest : public AiWorld {
protected:
    static void Rich(Player* p) {
        for (int r = 0; r < Resources::kCount; ++r) p->GetResources()[r] = 1000000;
    }
    // Completes the buildings directly instead of through Castle::Build, so the castle can still
    // build that day. Availability is recomputed once, after the last one. Each type must exist in
    // the castle, as the lookup result is used unchecked.
    static void BuildAll(Castle* castle, std::initializer_list<int> types) {
        for (int t : types) castle->FindBuilding(t)->Complete();
        castle->UpdateBuildAvailability();
    }
    static int BuiltCount(const Castle* castle) {
        int n = 0;
        for (u32 i = 0; i < castle->Buildings().Count(); ++i) n += castle->Buildings().At(i)->IsBuilt() ? 1 : 0;
        return n;
    }
};

TEST_F(CastlePlanTest, ResourceNeedWeighsWhatIsLacking) {
    ai->buildNeed[0] = 2999;
    ai->buildNeed[1] = 3;
    ai->buildNeed[2] = 1;
    ai->buildNeed[4] = 3;
    // The same need weighs differently by resource: 2999 of resource 0 gives 2, 3 of resource 1
    // gives 1 and 1 of resource 2 gives 0, while 3 of resource 4 counts in full. Resource 5, left
    // unset, gives 0.
    EXPECT_EQ(ResourceNeed(ai, 0), 2);
    EXPECT_EQ(ResourceNeed(ai, 1), 1);
    EXPECT_EQ(ResourceNeed(ai, 2), 0);
    EXPECT_EQ(ResourceNeed(ai, 4), 3);
    EXPECT_EQ(ResourceNeed(ai, 5), 0);
}

TEST_F(CastlePlanTest, PoolingKeepsTheSevenHeaviest) {
    Army hero, garrison;
    for (int i = 0; i < 4; ++i) hero.SetSlot(i, i, 10);          // creatures 0..3
    for (int i = 0; i < 5; ++i) garrison.SetSlot(i, 6 + i, 10);  // five other creatures
    // Nine different stacks go in and an army holds seven, so two must end up in the second army.
    MergeArmiesByWeight(hero, garrison, kWeighPower | kWeighSpeed);
    int inHero = 0, inGarrison = 0;
    for (int i = 0; i < Army::kSlots; ++i) {
        inHero += hero[i].IsEmpty() ? 0 : 1;
        inGarrison += garrison[i].IsEmpty() ? 0 : 1;
    }
    EXPECT_EQ(inHero, 7);
    EXPECT_EQ(inGarrison, 2);
    auto weight = [](const CreatureStack& s) {
        // Widened to 64 bits before multiplying, so the product of count, power and speed cannot
        // wrap.
        return static_cast<u64>(s.count) * kCreatureInfo[s.creature].power * kCreatureInfo[s.creature].speed;
    };
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 2; ++j) EXPECT_GE(weight(hero[i]), weight(garrison[j]));

    Army a, b;
    a.SetSlot(0, 2, 5);
    b.SetSlot(3, 2, 7);
    b.SetSlot(4, 1, 1);
    // Stacks of one creature are joined across the armies: 5 and 7 of creature 2 become 12 in the
    // first slot. Creature 1 follows, and the second army ends up empty because everything fits in
    // the first.
    MergeArmiesByWeight(a, b, kWeighPower | kWeighSpeed);
    EXPECT_EQ(a[0].creature, 2);
    EXPECT_EQ(a[0].count, 12);
    EXPECT_EQ(a[1].creature, 1);
    EXPECT_TRUE(b.IsEmpty());
}

TEST_F(CastlePlanTest, BuildChoices) {
    Rich(ai);
    // The highest tier first: of tiers 3 and 5 (tier 6 lacks tier 3), tier 5.
    Castle* big = AddCastle(Point(8, 8), 0, 1, 2);
    // Types 6, 7 and 9 are this faction's tiers 1, 2 and 4, which leaves type 8 as tier 3 and type
    // 10 as tier 5.
    BuildAll(big, {42, 6, 7, 9, 43, 46, 47, 44, 50});
    CastlePlan plan(ai, big);
    plan.ChooseBuild(BuildStrategy::Dwellings, true);
    ASSERT_NE(plan.chosenBuilding, nullptr);
    EXPECT_EQ(plan.chosenBuilding->Type(), 10);

    // Nothing built yet: every dwelling lacks the tavern, so the tavern is chosen.
    Castle* fresh = AddCastle(Point(20, 8), 0);
    CastlePlan first(ai, fresh);
    first.ChooseBuild(BuildStrategy::Dwellings, true);
    ASSERT_NE(first.chosenBuilding, nullptr);
    EXPECT_EQ(first.chosenBuilding->Type(), 42);

    // A castle that has built today chooses nothing.
    fresh->Build(first.chosenBuilding);
    // The plan still holds the tavern from the previous choice, so this also checks that a choice
    // without a result clears the old one.
    first.ChooseBuild(BuildStrategy::Any, false);
    EXPECT_EQ(first.chosenBuilding, nullptr);

    // Not strict, a building that is only too expensive may be aimed at.
    for (int r = 0; r < Resources::kCount; ++r) ai->GetResources()[r] = 0;
    CastlePlan poor(ai, big);
    poor.ChooseBuild(BuildStrategy::Dwellings, true);
    EXPECT_EQ(poor.chosenBuilding, nullptr);
    poor.ChooseBuild(BuildStrategy::Dwellings, false);
    ASSERT_NE(poor.chosenBuilding, nullptr);
    // The same building as with a full purse: lack of money does not push the aim down to a
    // cheaper tier.
    EXPECT_EQ(poor.chosenBuilding->Type(), 10);

    Array<PrereqCount> tally;
    // An empty tally gives 0xFFFF, meaning no building. Entries are a count and a building type;
    // types 9 and 4 tie below at 3, and the earlier entry wins, giving 9.
    EXPECT_EQ(MostFrequentPrerequisite(tally), 0xFFFF);
    tally.Append({2, 7});
    tally.Append({3, 9});
    tally.Append({3, 4});
    EXPECT_EQ(MostFrequentPrerequisite(tally), 9);
}

TEST_F(CastlePlanTest, RecruitingTakesTheHighestTierFirstUpToTheLimit) {
    Rich(ai);
    Castle* castle = AddCastle(Point(8, 8), 0);
    BuildAll(castle, {42, 0, 1, 2});
    // Ample stock and money leave the power limit as the only thing that can stop recruiting.
    for (int t : {0, 1, 2}) static_cast<DwellingBuilding*>(castle->FindBuilding(t))->stock = 50;
    DwellingList list(castle);
    ASSERT_EQ(list.dwellings.Count(), 3u);
    EXPECT_EQ(list.dwellings[0].value->Type(), 2);
    const i32 top = static_cast<DwellingBuilding*>(castle->FindBuilding(2))->Creature();
    const u32 power = kCreatureInfo[top].power;
    Army army;
    // Three creatures of the top tier come to 3 * power, one short of the limit, so a fourth is
    // bought and passes it. Lower tiers are then not touched.
    RecruitFromDwellings(list, army, power * 3 + 1);
    // One creature past the limit at most, all of the top tier.
    EXPECT_EQ(army[0].creature, top);
    EXPECT_EQ(army[0].count, 4);
    EXPECT_TRUE(army[1].IsEmpty());

    // Without a limit the dwellings empty as far as money allows, without buying.
    Resources copy = ai->GetResources();
    EXPECT_GT(RecruitablePower(list, copy), 0u);
    // Recruiting from either the player's purse or the copy alone would make the two differ.
    EXPECT_EQ(ai->GetResources(), copy);
}

TEST_F(CastlePlanTest, ThreatenedCastleRecruitsThenHires) {
    Rich(ai);
    Castle* castle = AddCastle(Point(8, 8), 0);
    BuildAll(castle, {42, 0, 1, 2, 3, 4});
    for (int t : {0, 1, 2, 3, 4}) static_cast<DwellingBuilding*>(castle->FindBuilding(t))->stock = 1000;
    Tavern* tavern = castle->GetTavern(true);
    // Emptying the tavern makes it offer a new hero at the next GetHero, which the line below
    // confirms.
    tavern->SetHero(nullptr);
    ASSERT_NE(tavern->GetHero(), nullptr);
    Hero* raider = AddHero(enemy, Point(8, 11), 0, 0);
    raider->GetArmy() = ArmyOfPower(1000);
    // The danger map is a snapshot, so it is updated after the raider has his army and before the
    // plan looks at the threat.
    ai->UpdateDangerMap();
    ASSERT_EQ(ai->GetDangerMap().ThreatAt(castle->x, castle->y), 1000u);

    const int built = BuiltCount(castle);
    CastlePlan plan(ai, castle);
    EXPECT_EQ(plan.Spend(), 1);
    EXPECT_EQ(plan.threat, 1000u);
    // The garrison must reach one and a half times the threat of 1000.
    EXPECT_GE(castle->Garrison().Power(), 1500);
    EXPECT_EQ(ai->Heroes().Count(), 1u);
    // Under threat the money goes into defence: the number of buildings stays the same even though
    // the player could afford more.
    EXPECT_EQ(BuiltCount(castle), built);

    // With the hero standing in the castle nobody is hireable there.
    Resources cost;
    Tavern* where = nullptr;
    // Refills the tavern, so that the null below comes from the occupied castle and not from a
    // lack of heroes to offer.
    tavern->SetHero(nullptr);
    EXPECT_EQ(plan.GetHireableHero(&cost, &where), nullptr);
}

TEST_F(CastlePlanTest, CastleValuationTraceEndsWithWhatThePlanHasToSpend) {
    // One hero already (the limit on the smallest map): the tavern's hero is only valued.
    world().SetMapSizeIndex(0);
    // A different amount for each resource makes a swapped or repeated one show up in the trace.
    for (int r = 0; r < Resources::kCount; ++r) ai->GetResources()[r] = 1000 + r;
    Castle* castle = AddCastle(Point(8, 8), 0);
    BuildAll(castle, {42});
    castle->GetTavern(true)->SetHero(nullptr);
    ASSERT_NE(castle->GetTavern(true)->GetHero(), nullptr);
    Hero* hero = AddHero(ai, Point(20, 20));
    world().SetCurrentPlayer(ai);
    ai->BeginTurn(false);
    // Set after BeginTurn, so the hero has no points left from the start of the turn and cannot
    // move and change what the player holds.
    hero->movementPoints = 0;
    const Resources before = ai->GetResources();
    std::u16string lng;
    for (const char c : std::string(TW_GAME_DIR) + "/english.lng") lng += static_cast<char16_t>(c);
    ASSERT_TRUE(TheTextTable.LoadFile(String(lng.data(), static_cast<u32>(lng.size()))));
    const std::string text = Traced([&] {
        // The turn may take several updates; the bound keeps a turn that does not end from hanging
        // the test.
        for (int call = 0; call < 100 && world().CurrentPlayer() == ai; ++call) ai->Update(Fixed());
    });
    const size_t block = text.find("-- Castle Keep: value ");
    ASSERT_NE(block, std::string::npos) << text;
    // Every resource the player holds, "name: amount, " each, on the line after the block.
    std::string expected = "\n---------------------------------------\n";
    // Built from the same text table as the trace, so the names match whatever the language file
    // holds. It must happen before the table is cleared.
    for (int r = 0; r < Resources::kCount; ++r)
        expected += Utf8(GameText(351 + r)) + ": " + std::to_string(before[r]) + ", ";
    expected += "\n";
    TheTextTable.Clear();
    // The search starts at the castle's block, so an equal line earlier in the trace does not
    // count.
    EXPECT_NE(text.find(expected, block), std::string::npos) << text;
}

TEST_F(CastlePlanTest, HiringByMapSize) {
    for (int size = 0; size < 4; ++size) {
        world().SetMapSizeIndex(size);
        EXPECT_EQ(AIHeroLimit(TheTestCore.GetWorld()), size + 1);
    }
    Rich(ai);
    Castle* castle = AddCastle(Point(8, 8), 0);
    BuildAll(castle, {42});
    Hero* hero = AddHero(ai, Point(20, 20));
    // The player starts with one hero. Size 0 allows one, so nobody is hired; size 1 allows two,
    // so the count rises to 2. The sizes must come in this order, since the second round counts on
    // the first having hired nobody.
    for (int size : {0, 1}) {
        world().SetMapSizeIndex(size);
        castle->GetTavern(true)->SetHero(nullptr);
        ASSERT_NE(castle->GetTavern(true)->GetHero(), nullptr);
        world().SetCurrentPlayer(ai);
        ai->BeginTurn(false);
        hero->movementPoints = 0;
        for (int call = 0; call < 100 && world().CurrentPlayer() == ai; ++call) ai->Update(Fixed());
        // Tells a turn that really ended from a loop that ran out of calls.
        EXPECT_NE(world().CurrentPlayer(), ai);
        EXPECT_EQ(ai->Heroes().Count(), static_cast<u32>(size + 1)) << "map size " << size;
    }
}

TEST_F(CastlePlanTest, DangerMap) {
    DangerMap& map = ai->GetDangerMap();
    map.Rebuild();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(map.Cells().At(x, y), DangerMap::kNone);
    EXPECT_EQ(map.ThreatAt(3, 3), 0u);
    EXPECT_TRUE(map.DangerActors().IsEmpty());

    Player* third = AddPlayer(2, PlayerKind::Computer);
    Hero* a = AddHero(enemy, Point(10, 10), 0, 10);
    Hero* b = AddHero(third, Point(12, 10), 0, 10);
    Castle* guarded = AddCastle(Point(11, 14), 0);
    guarded->Garrison().SetSlot(0, 5, 500);
    map.Rebuild();
    EXPECT_EQ(map.ThreatHeroAt(10, 10), a);
    EXPECT_EQ(map.ThreatHeroAt(12, 10), a);  // equal power: the earlier player's hero
    // Both heroes reach this cell, yet the threat is the power of one of them: threats are not
    // added up, the strongest counts.
    EXPECT_EQ(map.ThreatAt(11, 11), static_cast<u32>(a->GetArmy().Power()));
    EXPECT_EQ(map.ThreatHeroAt(guarded->x, guarded->y), nullptr);  // its garrison is stronger
    EXPECT_TRUE(map.DangerActors().IsEmpty());
    // Five more creatures make b stronger than a, which outweighs the order of the players.
    b->GetArmy().SetSlot(1, 1, 5);
    map.Rebuild();
    EXPECT_EQ(map.ThreatHeroAt(12, 10), b);
    ASSERT_EQ(map.Enemies().Count(), 2u);
    // A second rebuild without changes must start its lists afresh; appending would give 4
    // enemies.
    map.Rebuild();
    EXPECT_EQ(map.Enemies().Count(), 2u);

    guarded->Garrison().Clear();
    map.Rebuild();
    // With the garrison gone the castle is in danger, and only the strongest hero threatening it
    // is listed, not a as well.
    ASSERT_EQ(map.DangerActors().Count(), 1u);
    EXPECT_EQ(map.DangerActors()[0], b);
}

TEST_F(CastlePlanTest, ChestsAndJoiningCreatures) {
    Hero* hero = AddHero(ai, Point(5, 5), 0, 10);
    TreasureChestItem chest(world(), Point(6, 5), 1000);
    // Level decides what a computer player's hero takes from a chest: experience at 14, gold at
    // 15. The chest of 1000 then pays 1250.
    hero->level = 14;
    const i64 xp = hero->experience;
    const i32 gold = ai->GetResources()[0];
    EXPECT_EQ(chest.Activate(hero, true), 1);
    EXPECT_GT(hero->experience, xp);
    EXPECT_EQ(ai->GetResources()[0], gold);
    hero->level = 15;
    EXPECT_EQ(chest.Activate(hero, true), 1);
    EXPECT_EQ(ai->GetResources()[0], gold + 1250);

    Army& army = hero->GetArmy();
    army.Clear();
    // Seven different creatures fill every slot, so a newcomer can only join a stack of its own
    // kind or replace another.
    for (int i = 0; i < 7; ++i) army.SetSlot(i, i, 10);
    EXPECT_TRUE(hero->OfferJoiningCreatures(CreatureStack(3, 5), String(), String()));  // same creature
    EXPECT_EQ(army[3].count, 15);
    const Army before = army;
    const CreatureStack& weakest = army.WeakestStack();
    // Worked out before any offer, while the stack is still in the army unchanged.
    const u32 weakestValue = static_cast<u32>(weakest.count) * kCreatureInfo[weakest.creature].power;
    const u32 p = kCreatureInfo[40].power;
    // A newcomer worth no more than the weakest stack is refused; a stronger one replaces it.
    const i32 notMore = static_cast<i32>(weakestValue / p);
    // Division rounds down: with a weakest stack worth 250 and newcomers worth 100 each, 2 are
    // refused and 3 accepted. At 0 a single newcomer is already stronger, and there is no stack to
    // refuse.
    if (notMore > 0) {
        EXPECT_FALSE(hero->OfferJoiningCreatures(CreatureStack(40, notMore), String(), String()));
        EXPECT_EQ(army, before);
    }
    EXPECT_TRUE(hero->OfferJoiningCreatures(CreatureStack(40, notMore + 1), String(), String()));
    bool found = false;
    // Looks through all slots, so the test does not depend on where the newcomer is put.
    for (int i = 0; i < 7; ++i) found |= army[i].creature == 40;
    EXPECT_TRUE(found);
}

TEST_F(CastlePlanTest, TurnWithoutHeroesBuildsAndEnds) {
    Rich(ai);
    Castle* castle = AddCastle(Point(8, 8), 0);
    world().SetCurrentPlayer(ai);
    ai->BeginTurn(false);
    ASSERT_EQ(ai->Plans().Count(), 1u);
    // Entering a castle the player already plans for makes no second plan.
    ai->OnCastleCaptured(castle);
    EXPECT_EQ(ai->Plans().Count(), 1u);
    const int built = BuiltCount(castle);
    // With no hero to move, a single update does the whole turn: one building despite unlimited
    // money, then the next player, with the plans dropped.
    ai->Update(Fixed());
    EXPECT_EQ(BuiltCount(castle), built + 1);
    EXPECT_NE(world().CurrentPlayer(), ai);
    EXPECT_TRUE(ai->Plans().IsEmpty());
}

}  // namespace
