#include "ai/danger_map.h"

#include <unordered_map>
#include <utility>

#include "ai/hero_planner.h"
#include "world/castle.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/player.h"
#include "world/world.h"

namespace {
uint32_t PowerOf(const Hero* hero) { return static_cast<uint32_t>(hero->GetArmy().Power()); }

// Each enemy hero's last flood, whoever's map made it: the players' maps flood the same heroes
// one turn after another, and most of them have not moved, nor has anything around them.
std::unordered_map<const Hero*, PlannerGrids::FloodRecord> g_kept;
}  // namespace

DangerMap::DangerMap(int32_t playerId) : playerId_(playerId) {
    const Grid<int8_t>& terrain = std::as_const(TheGameCore.GetWorld()).TerrainCosts();
    if (grid_.Resize(terrain.Width(), terrain.Height())) grid_.Fill(kNone);
}

DangerMap::~DangerMap() = default;

void DangerMap::Rebuild() {
    World& world = TheGameCore.GetWorld();
    const Grid<int8_t>& terrain = std::as_const(world).TerrainCosts();
    if (grid_.Width() != terrain.Width() || grid_.Height() != terrain.Height())
        grid_.Resize(terrain.Width(), terrain.Height());
    grid_.Fill(kNone);
    enemies_.Truncate(0);
    dangerActors_.Truncate(0);

    for (Player* player : world.Players()) {
        if (player->ColourId() == playerId_) continue;
        for (Hero* hero : player->Heroes()) enemies_.Append(hero);
    }

    PlannerGrids grids;
    const int32_t w = grid_.Width();
    // Army powers do not change while the map is rebuilt.
    Array<uint32_t> powers;
    for (Hero* enemy : enemies_) powers.Append(PowerOf(enemy));
    for (u32 i = 0; i < enemies_.Count() && i < kNone; ++i) {
        Hero* enemy = enemies_[i];
        if (enemy->offMap || !grid_.InBounds(enemy->x, enemy->y)) continue;
        const uint32_t power = powers[i];
        const int32_t owner = enemy->Owner() ? enemy->Owner()->ColourId() : -1;
        grids.FloodOrReplay(enemy->Cell(), power, enemy->GetPathfinding(), owner, enemy->MaxMovement(), &g_kept[enemy]);
        // Only the cells around the flood's reach can have been reached.
        int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        grids.ReachBox(&x0, &y0, &x1, &y1);
        const uint32_t* cells = grids.flood.Cells();
        uint8_t* marks = grid_.Cells();
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t k = y * w + x0, end = y * w + x1; k <= end; ++k) {
                const uint32_t c = cells[k];
                if (c == FloodCell::kFresh) continue;
                if (FloodCell::Walk(c) == FloodCell::kUnreached && FloodCell::Interaction(c) == FloodCell::kUnreached)
                    continue;
                if (marks[k] == kNone || powers[marks[k]] < power) marks[k] = static_cast<uint8_t>(i);
            }
        }
    }

    if (Player* own = world.FindPlayer(playerId_))
        for (Castle* castle : own->Castles())
            if (Hero* hero = ThreatHeroAt(castle->x, castle->y)) dangerActors_.Append(hero);
}

uint32_t DangerMap::ThreatAt(int32_t x, int32_t y) const {
    const Hero* hero = ThreatHeroAt(x, y);
    return hero ? PowerOf(hero) : 0;
}

Hero* DangerMap::ThreatHeroAt(int32_t x, int32_t y) const {
    if (!grid_.InBounds(x, y)) return nullptr;
    const uint8_t i = grid_.At(x, y);
    return i == kNone || i >= enemies_.Count() ? nullptr : enemies_[i];
}

bool DangerMap::IsDangerActor(const Hero* hero) const {
    for (const Hero* h : dangerActors_)
        if (h == hero) return true;
    return false;
}
