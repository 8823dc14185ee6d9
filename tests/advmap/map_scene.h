// A map scene for the drawing tests: the game's own pictures, fonts and avatars, and a world
// built in code with mixed ground, scenery, castles, a mine, heroes, items, guards, fog and a
// planned route.
#pragma once

#include <memory>
#include <string>

#include "advmap/map_view.h"
#include "engine/gfx/image16.h"
#include "engine/ui/view.h"
#include "support/world/small_world.h"
#include "world/own_cnst_template.h"

class MapScene : public SmallWorld {
protected:
    static void SetUpTestSuite();

    // Avatars of the game's Avatars.dat used by the scene.
    static constexpr u32 kMineAvatar = 28;
    static constexpr u32 kCastleAvatar = 36;   // + faction, size class 1
    static constexpr u32 kSceneryAvatar = 54;  // .. 69

    // The whole scene on a square map of the size.
    void Build(int size);
    // Only the ground: corners of a few terrains in patches.
    void PaintGround(int size, u32 seed);
    void PutScenery(Point cell, u32 avatar);
    Castle* PutCastle(Point cell, int faction, int owner);

    bool SameImage(const Image16& a, const Image16& b) const;
    bool SameArea(const Image16& a, const Image16& b, const Rect& area) const;
    // Writes the image as a BMP under advmap_shots/ in the test's working folder.
    void Shot(const Image16& image, const std::string& name) const;

    View owner{nullptr, Rect(0, 0, 320, 240), VIEW_PLAIN, 0, 0};
    Player* local = nullptr;
    Player* rival = nullptr;
    Hero* walker = nullptr;
    Hero* guardian = nullptr;
    Hero* stranger = nullptr;
    std::unique_ptr<OwnCnstTemplate> mineTemplate;
};
