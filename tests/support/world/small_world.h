// A game built in code for world tests: hero templates, castle types and artifacts added to
// the test game's database, an empty map of a chosen size and players on it. Every test starts
// from a cleared world and database with the generator at state 1 and nothing recorded.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "world/artifact.h"
#include "world/castle_type.h"
#include "world/hero.h"
#include "world/hero_template.h"
#include "world/player.h"
#include "support/world/test_game.h"
#include "world/game_core.h"

class SmallWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Empties the world, the pool, the templates, the castle types and the artifacts.
    static void ResetGame();

    // A template of the class with zero stats; returns its hero type.
    u16 AddHeroTemplate(int heroClass, const Resources& hireCost = Resources());
    const CastleType* AddCastleType(int faction, int sizeClass, int orientation = 0);
    u16 AddArtifact(int slotType, int requiredLevel = 0, int requiredSkill = -1,
                    const StatBlock& bonuses = StatBlock());
    // A map of width x height, every cell terrain 1 and cost 8.
    void MakeMap(int width, int height);
    Player* AddPlayer(int colour, int kind = PlayerKind::Human);
    // A pool hero of that type taken out and put on the map for the player.
    Hero* PlaceHero(u16 heroType, Player* owner, Point cell);

    // The world as a saved game's bytes, and such bytes loaded as the game does (1, or 0 with
    // the reason in the world's LoadError).
    std::vector<u8> SavedBytes();
    int LoadSaved(const std::vector<u8>& bytes);

    static GameCore& core() { return TheTestGame(); }
    GameDatabase& db() { return TheTestGame().Database(); }
    World& world() { return TheTestGame().GetWorld(); }
};
