/*
 * Prepares, clears, saves and reloads the world of the game that TheTestGame returns, for the
 * fixtures derived from it. The database has to be filled and its hero pool built before heroes
 * can be placed, and they also need a map and an owner. Saving and loading go through byte streams
 * in memory, so a test can compare or alter the bytes between the two.
 */
#include "support/world/small_world.h"

#include "support/engine/bytes_stream.h"
#include "world/map_header.h"
#include "world/world.h"

void SmallWorld::ResetGame() {
    GameDatabase& db = TheTestGame().Database();
    World& world = TheTestGame().GetWorld();
    world.Clear();
    db.ClearHeroPool();
    db.heroPool.DeleteTemplates();
    for (CastleType* t : db.castleTypes) delete t;
    db.castleTypes.Clear();
    for (Artifact* a : db.artifacts) delete a;
    db.artifacts.Clear();
    db.ResetCastleNames();
    world.Seed().SetState(1);
    world.SetDay(1);
    world.SetWeekEvent(WeekEvent());
    // Recorded events lie outside the world and the database, so they are cleared separately.
    ClearTestGame();
}

void SmallWorld::SetUp() { ResetGame(); }

void SmallWorld::TearDown() { ResetGame(); }

u16 SmallWorld::AddHeroTemplate(int heroClass, const Resources& hireCost) {
    HeroTemplate* t = new HeroTemplate;
    t->index = static_cast<u16>(db().heroPool.TemplateCount());
    t->heroClass = heroClass;
    t->hireCost = hireCost;
    db().heroPool.AddTemplate(t);
    return t->index;
}

const CastleType* SmallWorld::AddCastleType(int faction, int sizeClass, int orientation) {
    CastleType* t = new CastleType(static_cast<u16>(db().castleTypes.Count()), faction, sizeClass, orientation);
    db().castleTypes.Append(t);
    return t;
}

u16 SmallWorld::AddArtifact(int slotType, int requiredLevel, int requiredSkill, const StatBlock& bonuses) {
    db().artifacts.Append(new BonusArtifact(0, 0, 10, slotType, requiredLevel, requiredSkill, 0, bonuses));
    // The count is read after the append, so the third artifact returns 2.
    return static_cast<u16>(db().artifacts.Count() - 1);
}

void SmallWorld::MakeMap(int width, int height) {
    // A failed assertion leaves just this function; the calling test is marked failed but runs on.
    ASSERT_TRUE(world().ResizeMap(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            world().At(x, y) = MapGrid::MakeWord(1, 1, 1, 1, MapGrid::kNoAvatar);
            world().SetTerrainCost(x, y, 8);
        }
}

Player* SmallWorld::AddPlayer(int colour, int kind) { return world().CreatePlayer(colour, 0, kind); }

Hero* SmallWorld::PlaceHero(u16 heroType, Player* owner, Point cell) {
    Hero* hero = db().heroPool.Take(heroType);
    if (!hero) return nullptr;
    return world().PlaceHero(hero, owner, cell, 0);
}

std::vector<u8> SmallWorld::SavedBytes() {
    BytesStream out;
    // An expectation, not an assertion, because a function that returns a value cannot use ASSERT;
    // after a failure the bytes written so far are still returned.
    EXPECT_EQ(world().Save(out), 1);
    return out.bytes;
}

int SmallWorld::LoadSaved(const std::vector<u8>& bytes) {
    BytesStream in(bytes);
    u32 magic = 0;
    MapHeader header;
    // The magic comes off the stream before the header, and the world continues from where the
    // header ended.
    if (in.Read(&magic, 4) != 4 || magic != MapHeader::kMagic || !header.Read(in)) return 0;
    return world().Load(header, in);
}
