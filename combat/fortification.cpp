/*
 * Models the defences of a besieged castle and their effect on the battle grid. Damage lowers an
 * element's hit points and sets its state; stamping the grid then turns those states into cell
 * codes, so a state change shows there only after the next ApplyToGrid. The gate's state also
 * depends on the list of units standing in it. The catapult picks its targets from the same
 * states.
 */
#include "combat/fortification.h"

#include "combat/battle_unit.h"
#include "world/random_seed.h"

const CatapultLevel CatapultTable[5] = {
    {25, 125, 1}, {50, 150, 1}, {50, 150, 2}, {100, 200, 2}, {150, 250, 2},
};

const CatapultLevel& CatapultRow(i32 level) {
    if (level < 0) level = 0;
    if (level > 4) level = 4;
    return CatapultTable[level];
}

// Indexed like Fortification::elements. The keep's entry, 6, lies in column 13, just past the last
// battlefield column, and is never stamped.
const Point ElementCells[12] = {
    {9, 0}, {9, 1}, {8, 2}, {8, 3}, {7, 4}, {7, 5}, {13, 5}, {7, 6}, {8, 7}, {8, 8}, {9, 9}, {9, 10},
};

const Point MoatCells[11] = {
    {8, 0}, {8, 1}, {7, 2}, {7, 3}, {6, 4}, {7, 5}, {6, 6}, {7, 7}, {7, 8}, {8, 9}, {8, 10},
};

const i32 WallColumn[11] = {9, 9, 8, 8, 7, 7, 7, 8, 8, 9, 9};

static void SetCell(Grid<u8>& grid, const Point& p, u8 code) {
    if (grid.InBounds(p.x, p.y)) grid.At(p.x, p.y) = code;
}

// From 100 hit points, a hit of 60 leaves 40 and Damaged; a second leaves -20 and Destroyed.
void SiegeElement::TakeDamage(i32 n) {
    hitPoints -= n;
    state = hitPoints <= 0 ? Destroyed : Damaged;
}

// Neither built nor state is looked at: a tower's cell stays blocked even after its destruction.
void SiegeTower::ApplyToGrid(Grid<u8>& grid, bool) {
    if (index != Fortification::kKeep) SetCell(grid, ElementCells[index], CellBlocked);
}

void SiegeWall::ApplyToGrid(Grid<u8>& grid, bool) {
    if (state != Destroyed) SetCell(grid, ElementCells[index], CellBlocked);
}

void SiegeGate::ApplyToGrid(Grid<u8>& grid, bool castleSide) {
    const u8 code = (castleSide || state == Open || state == Destroyed) ? CellGate : CellBlocked;
    for (i32 x = 6; x <= 8; ++x) SetCell(grid, Point(x, 5), code);
}

void SiegeGate::TakeDamage(i32 n) {
    SiegeElement::TakeDamage(n);
    // The base call has just overwritten Open with Damaged, which would block the passage around
    // the units inside.
    if (state == Damaged && !units.IsEmpty()) state = Open;
}

void SiegeGate::Enter(BattleUnit* unit) {
    AppendUnique(units, unit);
    state = Open;
}

void SiegeGate::Leave(BattleUnit* unit) {
    for (u32 i = 0; i < units.Count(); ++i) {
        if (units[i] == unit) {
            units.RemoveAt(i);
            CloseWhenEmpty();
            return;
        }
    }
}

// Reads each listed unit, so it must run while the slain ones still exist.
void SiegeGate::DropSlain() {
    bool dropped = false;
    for (u32 i = 0; i < units.Count();) {
        if (units[i]->IsSlain()) {
            units.RemoveAt(i);
            dropped = true;
        } else {
            ++i;
        }
    }
    // Without this test, a call on an empty, battered gate would turn Damaged into Intact.
    if (dropped) CloseWhenEmpty();
}

// Battered while open or not, the gate shuts with the hit points it has and shows intact;
// only a destroyed gate stays down.
void SiegeGate::CloseWhenEmpty() {
    if (units.IsEmpty() && (state == Open || state == Damaged)) state = Intact;
}

Fortification::Fortification(bool hasMoat, bool upperTower, bool keep, bool lowerTower) {
    moat = hasMoat ? 1 : 0;
    Build(upperTower, keep, lowerTower);
}

// Each slot must match the element's own index, and TowerStands casts by slot without a check.
// Only towers 0, 6 and 11 can be built.
void Fortification::Build(bool upperTower, bool keep, bool lowerTower) {
    elements[0] = new SiegeTower(0, upperTower);
    elements[1] = new SiegeWall(1);
    elements[2] = new SiegeTower(2, false);
    elements[3] = new SiegeWall(3);
    elements[4] = new SiegeTower(4, false);
    elements[5] = new SiegeGate();
    elements[6] = new SiegeTower(6, keep);
    elements[7] = new SiegeTower(7, false);
    elements[8] = new SiegeWall(8);
    elements[9] = new SiegeTower(9, false);
    elements[10] = new SiegeWall(10);
    elements[11] = new SiegeTower(11, lowerTower);
}

Fortification::~Fortification() {
    for (SiegeElement* e : elements) delete e;
}

void Fortification::ApplyToGrid(Grid<u8>& grid, bool castleSide) {
    if (moat)
        for (const Point& p : MoatCells) SetCell(grid, p, CellMoat);
    // Elements go after the moat because the gate shares cell (7, 5) with it and its code must
    // win.
    for (SiegeElement* e : elements) e->ApplyToGrid(grid, castleSide);
}

bool Fortification::AnyWallStands() const {
    for (i32 i : {1, 3, 8, 10})
        if (elements[i]->state != SiegeElement::Destroyed) return true;
    return false;
}

bool Fortification::TowerStands(i32 index) const { return static_cast<const SiegeTower*>(elements[index])->Stands(); }

bool Fortification::AnyTowerStands() const { return TowerStands(0) || TowerStands(11) || TowerStands(kKeep); }

bool Fortification::NeedsCatapult() const {
    return AnyWallStands() || elements[kGate]->state != SiegeElement::Destroyed || AnyTowerStands();
}

i32 Fortification::PickCatapultTarget(RandomSeed& rng, i32 previous, i32 keepChance) {
    // A previous of -1 skips the roll and forces a fresh pick.
    if (previous != -1) {
        const i32 r = rng.Random(100);
        if (keepChance >= r) return previous;
    }
    i32 candidates[4];
    i32 n = 0;
    for (i32 i : {1, 3, 8, 10})
        if (elements[i]->state != SiegeElement::Destroyed) candidates[n++] = i;
    // Walls come first, then the gate, then towers. Reaching the towers means n is still 0, so the
    // array is reused.
    if (n > 0) return candidates[rng.Random(n)];
    if (elements[kGate]->state != SiegeElement::Destroyed) return kGate;
    for (i32 i : {0, 11, 6})
        if (TowerStands(i)) candidates[n++] = i;
    return n > 0 ? candidates[rng.Random(n)] : -1;
}
