// A hero taken across the map at once (a retreat or surrender to a castle, the castle-travel
// spell) sees from where he arrives and no longer from where he was, at once: nothing waits for
// his next step, so a game saved then loads back with the same fog.
#include <gtest/gtest.h>

#include <memory>

#include "combat/battle_result.h"
#include "combat/battle_side.h"
#include "support/world/small_world.h"
#include "support/world/test_core.h"
#include "world/castle.h"
#include "world/fog_map.h"
#include "world/hero.h"
#include "world/player.h"
#include "world/spell.h"
#include "world/world.h"

namespace {

class HeroRelocation : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        AddHeroTemplate(0);
        db().BuildHeroPool();
        MakeMap(48, 48);
        player = AddPlayer(0);
        castle = new Castle(world(), AddCastleType(0, 0), Point(40, 40), String(u"Refuge"));
        castle->SetOwner(0);
        world().AddCastle(castle);
        hero = PlaceHero(0, player, Point(5, 5));
        ASSERT_NE(hero, nullptr);
        ASSERT_FALSE(player->Fog().IsHidden(5, 5));
    }
    // In sight from the new place only; the old one merely seen.
    void ExpectSightMoved() {
        EXPECT_EQ(hero->Cell(), Point(40, 40));
        EXPECT_TRUE(player->Fog().IsHidden(5, 5)) << "still in sight where the hero left";
        EXPECT_FALSE(player->Fog().IsUnexplored(5, 5));
        EXPECT_FALSE(player->Fog().IsHidden(40, 40));
    }
    Player* player = nullptr;
    Castle* castle = nullptr;
    Hero* hero = nullptr;
};

TEST_F(HeroRelocation, ARetreatToACastleMovesTheHerosSight) {
    for (const i32 end : {BattleResult::Retreat, BattleResult::Surrender}) {
        SCOPED_TRACE(end);
        SetUp();
        HeroSide side(hero, 1);
        BattleResult result;
        result.endKind = end;
        result.refugeCastle = castle;
        side.OnDefeat(result);
        ExpectSightMoved();
    }
}

TEST_F(HeroRelocation, CastleTravelMovesTheHerosSight) {
    std::unique_ptr<Spell> travel(CreateSpell(24));  // to the nearest own castle
    ASSERT_NE(travel, nullptr);
    ASSERT_TRUE(static_cast<OverlandSpell*>(travel.get())->Cast(hero));
    ExpectSightMoved();
}

}  // namespace
