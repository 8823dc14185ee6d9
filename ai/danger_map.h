// A computer player's picture of the threats on the map: for every cell the strongest enemy
// hero that can reach it within one full day, and the enemy heroes that reach one of the
// player's castles. It sees every enemy hero, whatever the player's fog of war.
#pragma once

#include "engine/util/types.h"
#include <memory>

#include "engine/util/array.h"
#include "engine/util/grid.h"

class Hero;
class PlannerCaches;
class World;

class DangerMap {
public:
    static constexpr u8 kNone = 255;

    // The floods are made with the player's planner caches, in its planner forms.
    DangerMap(const World& world, i32 playerId, PlannerCaches& caches);
    ~DangerMap();
    DangerMap(const DangerMap&) = delete;
    DangerMap& operator=(const DangerMap&) = delete;

    void Rebuild();
    // The army power of the hero marked on the cell (computed now), 0 when none is.
    u32 ThreatAt(i32 x, i32 y) const;
    Hero* ThreatHeroAt(i32 x, i32 y) const;
    bool IsDangerActor(const Hero* hero) const;

    i32 PlayerId() const { return playerId_; }
    const Grid<u8>& Cells() const { return grid_; }
    const Array<Hero*>& Enemies() const { return enemies_; }
    const Array<Hero*>& DangerActors() const { return dangerActors_; }

private:
    const World& world_;
    i32 playerId_;
    Grid<u8> grid_;
    Array<Hero*> enemies_;
    Array<Hero*> dangerActors_;
    PlannerCaches& caches_;
};
