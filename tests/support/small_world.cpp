/*
 * Builds and clears the small worlds that tests run in, working on the database and world of
 * TheGame. ResetGame runs both before and after a test, so what it clears does not carry over into
 * the next one. In between, a test fills the database with templates, makes a map, adds players
 * and then places heroes taken from the pool.
 */
#include "support/small_world.h"

#include "world/world.h"

void SmallWorld::ResetGame() {
    GameDatabase& db = TheGame.Database();
    World& world = TheGame.GetWorld();
    // The world is emptied first, while the templates, castle types and artifacts deleted below
    // still exist.
    world.Clear();
    db.ClearHeroPool();
    db.hero_pool.DeleteTemplates();
    for (CastleType* t : db.castle_types) delete t;
    db.castle_types.Clear();
    for (Artifact* a : db.artifacts) delete a;
    db.artifacts.Clear();
    db.ResetCastleNames();
    world.Seed().SetState(1);
    world.SetDay(1);
    world.SetWeekEvent(WeekEvent());
    TheGame.ClearGameOver();
}

void SmallWorld::SetUp() { ResetGame(); }

void SmallWorld::TearDown() { ResetGame(); }

u16 SmallWorld::AddHeroTemplate(int heroClass, const Resources& hireCost) {
    HeroTemplate* t = new HeroTemplate;
    // The count before the template is added is its index: the first gets 0, the second 1.
    t->index = static_cast<u16>(db().hero_pool.TemplateCount());
    t->hero_class = heroClass;
    t->hire_cost = hireCost;
    db().hero_pool.AddTemplate(t);
    return t->index;
}

const CastleType* SmallWorld::AddCastleType(int faction, int sizeClass, int orientation) {
    CastleType* t = new CastleType(static_cast<u16>(db().castle_types.Count()), faction, sizeClass, orientation);
    db().castle_types.Append(t);
    return t;
}

u16 SmallWorld::AddArtifact(int slotType, int requiredLevel, int requiredSkill, const StatBlock& bonuses) {
    db().artifacts.Append(new BonusArtifact(0, 0, 10, slotType, requiredLevel, requiredSkill, 0, bonuses));
    return static_cast<u16>(db().artifacts.Count() - 1);
}

void SmallWorld::MakeMap(int width, int height) {
    ASSERT_TRUE(world().ResizeMap(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            world().At(x, y) = MapGrid::MakeWord(1, 1, 1, 1, MapGrid::kNoAvatar);
            world().SetTerrainCost(x, y, 8);
        }
}

Player* SmallWorld::AddPlayer(int colour, int kind) { return world().CreatePlayer(colour, 0, kind); }

Hero* SmallWorld::PlaceHero(u16 heroType, Player* owner, Point cell) {
    // When the pool yields no hero of this type the result is null and nothing is placed.
    Hero* hero = db().hero_pool.Take(heroType);
    if (!hero) return nullptr;
    return world().PlaceHero(hero, owner, cell, 0);
}
