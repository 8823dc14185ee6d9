#include "ai/danger_map.h"

#include "engine/util/types.h"
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ai/ai_player.h"
#include "ai/hero_planner.h"
#include "world/castle.h"
#include "world/hero.h"
#include "world/hero_template.h"
#include "world/player.h"
#include "world/world.h"

namespace {
u32 PowerOf(const Hero* hero) { return static_cast<u32>(hero->GetArmy().Power()); }
// An enemy hero's last flood, whoever's map made it: the players' maps flood the same heroes
// one turn after another, and most of them have not moved, nor has anything around them. It
// keeps the cells the flood reached and what the cost cells of the box the flood read were made
// of: the ground's version, and the objects over the box with the steps words the planner made
// for them. While those are the same a new flood would read the same cells, so its reached
// cells stand.
struct KeptFlood {
    bool known = false;
    Point origin;
    u32 strength = 0;
    i32 pathfinding = 0, owner = -1, limit = -1;
    u64 terrainVersion = 0;
    u64 objectStamp = 0;  // the world's newest object-cell stamp when kept
    i32 width = 0, height = 0;
    i32 x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    std::vector<MapObject*> objects;  // the object cells of the box, row by row
    struct Held {
        i32 x, y;
        bool standing;  // the object stands on the cell, else on another of its footprint
        u32 steps;      // when standing, the steps word the flood read there
    };
    std::vector<Held> held;    // the box's cells that hold an object
    std::vector<u32> reached;  // y * width + x
};

bool StillHolds(const World& world, const KeptFlood& k, Point origin, u32 strength, i32 pf, i32 owner, i32 limit) {
    const Grid<MapObject*>& objects = world.ObjectGrid();
    if (!k.known || k.origin != origin || k.strength != strength || k.pathfinding != pf || k.owner != owner ||
        k.limit != limit || k.terrainVersion != world.TerrainVersion() || k.width != objects.Width() ||
        k.height != objects.Height())
        return false;
    // Rows not written since hold the same objects; a written one may hold them still.
    const size_t n = static_cast<size_t>(k.x1 - k.x0 + 1);
    const MapObject* const* kept = k.objects.data();
    for (i32 y = k.y0; y <= k.y1; ++y, kept += n)
        if (world.ObjectRowStamp(y) > k.objectStamp &&
            std::memcmp(&objects.At(k.x0, y), kept, n * sizeof(MapObject*)) != 0)
            return false;
    for (const KeptFlood::Held& h : k.held) {
        MapObject* object = objects.At(h.x, h.y);
        if (!object) return false;
        const bool standing = object->x == h.x && object->y == h.y;
        if (standing != h.standing) return false;
        if (standing && PlannerGrids::ObjectStepsAt(world, object, origin, strength, pf, owner) != h.steps)
            return false;
    }
    return true;
}

// After the planner's flood, which read the box: what it stands for.
void Keep(const World& world, KeptFlood* k, const PlannerGrids& grids, Point origin, u32 strength, i32 pf, i32 owner,
          i32 limit, i32 bx0, i32 by0, i32 bx1, i32 by1) {
    const Grid<MapObject*>& objects = world.ObjectGrid();
    const i32 w = grids.flood.Width();
    k->known = bx0 <= bx1 && by0 <= by1 && objects.Width() == w && objects.Height() == grids.flood.Height();
    k->reached.clear();
    k->objects.clear();
    k->held.clear();
    // Only the cells around the flood's reach can have been reached.
    i32 x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    grids.ReachBox(&x0, &y0, &x1, &y1);
    const u32* cells = grids.flood.Cells();
    for (i32 y = y0; y <= y1; ++y)
        for (i32 i = y * w + x0, end = y * w + x1; i <= end; ++i) {
            const u32 c = cells[i];
            if (c == FloodCell::kFresh) continue;
            if (FloodCell::Walk(c) == FloodCell::kUnreached && FloodCell::Interaction(c) == FloodCell::kUnreached)
                continue;
            k->reached.push_back(static_cast<u32>(i));
        }
    if (!k->known) return;
    k->origin = origin;
    k->strength = strength;
    k->pathfinding = pf;
    k->owner = owner;
    k->limit = limit;
    k->terrainVersion = world.TerrainVersion();
    k->objectStamp = World::NewestObjectStamp();
    k->width = w;
    k->height = grids.flood.Height();
    k->x0 = bx0, k->y0 = by0, k->x1 = bx1, k->y1 = by1;
    for (i32 y = k->y0; y <= k->y1; ++y) {
        MapObject* const* row = &objects.At(0, y);
        k->objects.insert(k->objects.end(), row + k->x0, row + k->x1 + 1);
        world.ForEachObjectCell(y, k->x0, k->x1, [&](i32 x) {
            MapObject* object = row[x];
            if (!object) return;
            const bool standing = object->x == x && object->y == y;
            k->held.push_back(KeptFlood::Held{
                x, y, standing,
                standing ? PlannerGrids::ObjectStepsAt(world, object, origin, strength, pf, owner) : 0u});
        });
    }
}
}  // namespace

// By hero type: a hero's type is his for the whole game, whatever becomes of his object.
struct PlannerCaches::KeptFloods {
    std::unordered_map<u16, KeptFlood> of;
};

DangerMap::DangerMap(const World& world, i32 playerId, PlannerCaches& caches)
    : world_(world), playerId_(playerId), caches_(caches) {
    const Grid<i8>& terrain = world_.TerrainCosts();
    if (grid_.Resize(terrain.Width(), terrain.Height())) grid_.Fill(kNone);
}

DangerMap::~DangerMap() = default;

void DangerMap::Rebuild() {
    const World& world = world_;
    const Grid<i8>& terrain = world.TerrainCosts();
    if (grid_.Width() != terrain.Width() || grid_.Height() != terrain.Height())
        grid_.Resize(terrain.Width(), terrain.Height());
    grid_.Fill(kNone);
    enemies_.Truncate(0);
    dangerActors_.Truncate(0);

    for (Player* player : world.Players()) {
        if (player->ColourId() == playerId_) continue;
        for (Hero* hero : player->Heroes()) enemies_.Append(hero);
    }

    // The players' maps flood the same heroes one turn after another, and most of them have not
    // moved since, nor has anything around them: the computer players share their caches.
    PlannerCaches& caches = caches_;
    if (!caches.keptFloods) caches.keptFloods = std::make_shared<PlannerCaches::KeptFloods>();
    // The kept floods are only a cache (one stands only when every input matches), so heroes
    // long gone are simply forgotten once there are many.
    std::unordered_map<u16, KeptFlood>& keptFloods = caches.keptFloods->of;
    if (keptFloods.size() > 4 * enemies_.Count() + 64) keptFloods.clear();

    // The planner's grids are made only when some flood has to be asked for.
    std::unique_ptr<PlannerGrids> grids;
    // Army powers do not change while the map is rebuilt.
    Array<u32> powers;
    for (Hero* enemy : enemies_) powers.Append(PowerOf(enemy));
    u8* marks = grid_.Cells();
    for (u32 i = 0; i < enemies_.Count() && i < kNone; ++i) {
        Hero* enemy = enemies_[i];
        if (enemy->offMap || !grid_.InBounds(enemy->x, enemy->y)) continue;
        const u32 power = powers[i];
        const i32 owner = enemy->Owner() ? enemy->Owner()->ColourId() : -1;
        const i32 pf = enemy->GetPathfinding(), limit = enemy->MaxMovement();
        KeptFlood& kept = keptFloods[enemy->Template()->index];
        if (caches.forms.reference || !StillHolds(world, kept, enemy->Cell(), power, pf, owner, limit)) {
            if (!grids) grids.reset(new PlannerGrids(world, &caches));
            i32 x0 = 0, y0 = 0, x1 = -1, y1 = -1;
            grids->FloodReading(enemy->Cell(), power, pf, owner, limit, &x0, &y0, &x1, &y1);
            Keep(world, &kept, *grids, enemy->Cell(), power, pf, owner, limit, x0, y0, x1, y1);
        }
        for (const u32 k : kept.reached)
            if (marks[k] == kNone || powers[marks[k]] < power) marks[k] = static_cast<u8>(i);
    }

    if (Player* own = world.FindPlayer(playerId_))
        for (Castle* castle : own->Castles())
            if (Hero* hero = ThreatHeroAt(castle->x, castle->y)) dangerActors_.Append(hero);
}

u32 DangerMap::ThreatAt(i32 x, i32 y) const {
    const Hero* hero = ThreatHeroAt(x, y);
    return hero ? PowerOf(hero) : 0;
}

Hero* DangerMap::ThreatHeroAt(i32 x, i32 y) const {
    if (!grid_.InBounds(x, y)) return nullptr;
    const u8 i = grid_.At(x, y);
    return i == kNone || i >= enemies_.Count() ? nullptr : enemies_[i];
}

bool DangerMap::IsDangerActor(const Hero* hero) const {
    for (const Hero* h : dangerActors_)
        if (h == hero) return true;
    return false;
}
