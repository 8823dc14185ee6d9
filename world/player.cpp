#include "world/player.h"

#include <algorithm>
#include <cstring>
#include "engine/util/types.h"
#include <functional>
#include <utility>

#include "world/building.h"
#include "world/castle.h"
#include "world/castle_type.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/vis_cnst.h"
#include "world/world.h"

namespace {
constexpr int kMonthLabelText = 210;
constexpr int kWeekLabelText = 211;
constexpr int kDayLabelText = 212;
constexpr int kMarketplaceType = 43;

bool IdentityLess(const MapObject* a, const MapObject* b) { return std::less<const MapObject*>()(a, b); }

void RemoveFrom(Array<MapObject*>& list, const MapObject* object) {
    for (u32 i = 0; i < list.Count(); ++i)
        if (list[i] == object) {
            list.RemoveAt(i);
            return;
        }
}

// True when some footprint cell of the castle has ever been seen.
inline bool CastleExplored(const Castle* castle, const FogMap& fog) {
    if (!fog.IsUnexplored(castle->x, castle->y)) return true;
    for (const CellOffset& c : castle->Type()->cells)
        if (!fog.IsUnexplored(castle->x + c.dx, castle->y + c.dy)) return true;
    return false;
}
}  // namespace

Player::Player(World& world, i32 colourId, i32 flagPicture, i32 mapWidth, i32 mapHeight)
    : world_(world), colourId_(colourId), flagPicture_(flagPicture) {
    if (moveCost_.Resize(mapWidth, mapHeight)) moveCost_.Fill(0);
    fog_.Init(mapWidth, mapHeight);
}

Player::~Player() {
    castles_.DeleteAll();
    heroes_.DeleteAll();
    owned_.DeleteAll();
}

void Player::Update(Fixed elapsed) {
    if (currentHero_) currentHero_->Update(elapsed);
}

void Player::AddHero(Hero* hero) {
    heroes_.Append(hero);
    if (!currentHero_) currentHero_ = hero;
    RecomputeVisibility();
    world_.Core().OnHeroAdded();
}

void Player::RemoveHero(Hero* hero) {
    heroes_.Unlink(hero);
    if (currentHero_ == hero) {
        currentHero_ = nullptr;
        if (Hero* first = heroes_.First()) SetCurrentHero(first);
    }
    RecomputeVisibility();
    world_.Core().OnHeroRemoved(hero);
}

// The cost grid follows the current hero's Pathfinding: it is marked changed before Select
// plans the stored route again, or the route would be planned at the last hero's costs.
void Player::SetCurrentHero(Hero* hero) {
    currentHero_ = hero;
    changed_ = 1;
    if (hero) hero->Select();
}

Hero* Player::NextHero() {
    if (heroes_.IsEmpty()) return nullptr;
    Hero* next = currentHero_ ? heroes_.Next(currentHero_) : nullptr;
    currentHero_ = next ? next : heroes_.First();
    changed_ = 1;
    currentHero_->Select();
    return currentHero_;
}

Hero* Player::PrevHero() {
    if (heroes_.IsEmpty()) return nullptr;
    Hero* prev = currentHero_ ? heroes_.Prev(currentHero_) : nullptr;
    currentHero_ = prev ? prev : heroes_.Last();
    changed_ = 1;
    currentHero_->Select();
    return currentHero_;
}

u32 Player::CurrentHeroIndex() const {
    if (!currentHero_) return 0;
    const u32 i = heroes_.IndexOf(currentHero_);
    return i < heroes_.Count() ? i : 0;
}

void Player::AddCastle(Castle* castle) {
    castles_.Append(castle);
    if (!currentCastle_) currentCastle_ = castle;
    RecomputeVisibility();
    world_.Core().OnCastleAdded();
}

void Player::RemoveCastle(Castle* castle) {
    castles_.Unlink(castle);
    if (currentCastle_ == castle) currentCastle_ = castles_.First();
    RecomputeVisibility();
    world_.Core().OnCastleRemoved();
}

void Player::SetCurrentCastle(Castle* castle) {
    currentCastle_ = castle;
    if (castle) castle->ShowOnMap();
}

Castle* Player::NextCastle() {
    if (castles_.IsEmpty()) return nullptr;
    Castle* next = currentCastle_ ? castles_.Next(currentCastle_) : nullptr;
    currentCastle_ = next ? next : castles_.First();
    currentCastle_->ShowOnMap();
    return currentCastle_;
}

Castle* Player::PrevCastle() {
    if (castles_.IsEmpty()) return nullptr;
    Castle* prev = currentCastle_ ? castles_.Prev(currentCastle_) : nullptr;
    currentCastle_ = prev ? prev : castles_.Last();
    currentCastle_->ShowOnMap();
    return currentCastle_;
}

u32 Player::CurrentCastleIndex() const {
    if (!currentCastle_) return 0;
    const u32 i = castles_.IndexOf(currentCastle_);
    return i < castles_.Count() ? i : 0;
}

int Player::CountMarketplaces() const {
    int n = 0;
    for (const Castle* castle : castles_) {
        const Building* market = castle->FindBuilding(kMarketplaceType);
        if (market && market->IsBuilt()) ++n;
    }
    return n;
}

void Player::OnCastleCaptured(Castle* castle) { SetCurrentCastle(castle); }

void Player::AddOwnedObject(OwnCnst* construction) {
    owned_.Append(construction);
    RecomputeVisibility();
}

void Player::UnlinkOwnedObject(OwnCnst* construction) { owned_.Unlink(construction); }

void Player::AddResource(int index, i64 amount) {
    if (index < 0 || index >= Resources::kCount) return;
    const i64 sum = static_cast<i64>(resources_[index]) + amount;
    resources_[index] = static_cast<i32>(sum < 0 ? 0 : sum > Resources::kMaxAmount ? Resources::kMaxAmount : sum);
}

void Player::NewDay() {
    for (Hero* hero : heroes_) hero->NewDay();
    for (OwnCnst* c : owned_) c->OnNewDay();
    for (Castle* castle : castles_) castle->OnNewDay();
    for (int r = 0; r < Resources::kCount; ++r) AddResource(r, bonus_[Stat::Income + r]);
    RecomputeVisibility();
}

void Player::OnNewWeek(const WeekEvent& event) {
    for (Hero* hero : heroes_) hero->ExpireWeekEffects();
    for (OwnCnst* c : owned_) c->OnNewWeek(event);
    for (Castle* castle : castles_) castle->OnNewWeek(event);
}

String FormatDateLine(i32 day) {
    const i32 d = day - 1;
    return String::Format(u"#F4B4%s: #F9F9%d  #F4B4%s: #F9F9%d  #F4B4%s: #F9F9%d", GameText(kMonthLabelText),
                          d / 28 + 1, GameText(kWeekLabelText), (d % 28) / 7 + 1, GameText(kDayLabelText), d % 7 + 1);
}

void Player::BeginTurn(bool newWeek) {
    World& world = world_;
    if (newWeek) {
        world_.Core().ShowWeekNews(this, world.GetWeekEvent());
    }
    world_.Core().ShowScreenText(FormatDateLine(world.Day()));
    RecomputeVisibility();
    if (!currentHero_ && !heroes_.IsEmpty()) currentHero_ = heroes_.First();
    if (currentHero_) currentHero_->Select();
}

void Player::RecomputeVisibility() {
    if (visibilityDeferred_) return;
    Array<SightCircle>& circles = sight_;
    circles.Truncate(0);
    for (const Hero* hero : heroes_) circles.Append(SightCircle{hero->x, hero->y, hero->GetVisionRadius()});
    for (const OwnCnst* c : owned_) circles.Append(SightCircle{c->x, c->y, c->VisionRadius()});
    for (const Castle* castle : castles_) circles.Append(SightCircle{castle->x, castle->y, castle->VisionRadius()});
    fog_.SetSight(circles);
    UpdateKnownObjects();
    changed_ = 1;
}

void Player::RefreshSight() {
    if (visibilityDeferred_) return;
    // The heroes' circles come first among the kept ones, in list order.
    bool same = sight_.Count() >= heroes_.Count();
    u32 i = 0;
    for (const Hero* hero : heroes_)
        same = same && sight_[i++] == SightCircle{hero->x, hero->y, hero->GetVisionRadius()};
    if (!same) RecomputeVisibility();
}

namespace {

// Calls add(object) for each object the fog lets the player know now, in the order of the
// world's lists.
template <typename F>
void ForEachKnownObject(const Player& self, F&& add) {
    const World& world = self.GetWorld();
    const FogMap& fog = self.Fog();
    for (MapItem* item : world.MapItems())
        if (!fog.IsHidden(item->x, item->y)) add(item);
    for (MapGuard* guard : world.MapGuards())
        if (!fog.IsHidden(guard->x, guard->y)) add(guard);
    for (VisCnst* c : world.VisCnsts())
        if (!fog.IsUnexplored(c->x, c->y)) add(c);
    for (OwnCnst* c : world.NeutralOwnCnsts())
        if (!fog.IsUnexplored(c->x, c->y)) add(c);
    for (Castle* castle : world.NeutralCastles())
        if (CastleExplored(castle, fog)) add(castle);
    for (Player* player : world.Players()) {
        for (OwnCnst* c : player->OwnedObjects())
            if (!fog.IsUnexplored(c->x, c->y)) add(c);
        for (Castle* castle : player->Castles())
            if (CastleExplored(castle, fog)) add(castle);
        if (player->ColourId() == self.ColourId()) continue;
        for (Hero* hero : player->Heroes())
            if (!fog.IsHidden(hero->x, hero->y)) add(hero);
    }
}

}  // namespace

void Player::ScanKnownObjects(Array<MapObject*>& now) const {
    now.Truncate(0);
    ForEachKnownObject(*this, [&now](MapObject* o) { now.Append(o); });
    // Pointers compare as a total order and an object listed twice is the same pointer twice,
    // so every sort gives the same sequence: the in-place one needs no buffer.
    std::sort(now.begin(), now.end(), IdentityLess);
}

// The known list is a scan of the world; what appeared and disappeared is its difference
// from the last one. A scan that finds the objects of the last one in the same order of the
// lists makes the same list. No scan is needed while the objects and their lists are the last
// scan's (his own heroes aside, which are none of the known) and the fog written since changed
// nothing for the objects on its tiles.
void Player::UpdateKnownObjects() {
    appeared_.Truncate(0);
    disappeared_.Truncate(0);
    const FogMap::TileBox box = fog_.TakeWrittenBox();
    const u32 listed = CountListed();
    if (!knownByScan_ && knownObjects_ == World::NewestObjectStamp() && knownListed_ == listed && !KnownChangedIn(box))
        return;
    knownObjects_ = World::NewestObjectStamp();
    knownListed_ = listed;
    scanning_.clear();
    ForEachKnownObject(*this, [this](MapObject* o) { scanning_.push_back(o); });
    if (scannedValid_ && scanning_ == scanned_) return;
    std::swap(scanned_, scanning_);
    Array<MapObject*>& now = knownScratch_;
    now.Truncate(0);
    scannedValid_ = true;
    for (MapObject* o : scanned_) scannedValid_ = scannedValid_ && now.Append(o);
    std::sort(now.begin(), now.end(), IdentityLess);
    u32 i = 0, j = 0;
    while (i < known_.Count() || j < now.Count()) {
        if (j == now.Count() || (i < known_.Count() && IdentityLess(known_[i], now[j]))) {
            disappeared_.Append(known_[i++]);
        } else if (i == known_.Count() || IdentityLess(now[j], known_[i])) {
            appeared_.Append(now[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    std::swap(known_, now);
    if (!appeared_.IsEmpty() || !disappeared_.IsEmpty()) changed_ = 1;
}

// An object goes from one of the scan's lists to another (a castle or construction taken) with
// no cell written, and is known or not the same in either; while it is in none the count is
// short.
u32 Player::CountListed() const {
    const World& world = world_;
    u32 n = world.MapItems().Count() + world.MapGuards().Count() + world.VisCnsts().Count() +
            world.NeutralOwnCnsts().Count() + world.NeutralCastles().Count();
    for (const Player* player : world.Players())
        n += player->OwnedObjects().Count() + player->Castles().Count() + player->Heroes().Count();
    return n;
}

// What the scan knows of an object is read from the fog at its own tile, and a castle's at every
// tile of its footprint: on the world's cells those hold it, or a hero standing on its entry.
bool Player::KnownChangedIn(const FogMap::TileBox& box) const {
    const World& world = world_;
    const FogMap& fog = fog_;
    auto differs = [&](const MapObject* o, const Castle* castle) {
        const bool known = o->movable ? !fog.IsHidden(o->x, o->y)
                           : castle   ? CastleExplored(castle, fog)
                                      : !fog.IsUnexplored(o->x, o->y);
        return known != std::binary_search(known_.begin(), known_.end(), o, IdentityLess);
    };
    const Grid<MapObject*>& cells = world.ObjectGrid();
    const MapObject* footprint = nullptr;
    bool changed = false;
    for (i32 y = std::max(0, box.y0); !changed && y <= std::min(cells.Height() - 1, box.y1); ++y)
        world.ForEachObjectCell(y, std::max(0, box.x0), std::min(cells.Width() - 1, box.x1), [&](i32 x) {
            const MapObject* o = cells.At(x, y);
            if (changed) return;
            if (o->x != x || o->y != y) {
                // Only a castle reads the fog beyond its own tile; a footprint's cells mostly
                // come one after another.
                if (o == footprint) return;
                footprint = o;
                const Castle* castle = ObjectAs<Castle>(o);
                changed = castle && differs(o, castle);
                return;
            }
            const Hero* hero = o->movable ? ObjectAs<Hero>(o) : nullptr;
            if (!hero) {
                changed = differs(o, o->movable ? nullptr : ObjectAs<Castle>(o));
                return;
            }
            if (const MapObject* under = static_cast<const MapObject*>(hero->objectUnder))
                changed = differs(under, ObjectAs<Castle>(under));
            if (!hero->Owner() || hero->Owner()->ColourId() != colourId_) changed = changed || differs(o, nullptr);
        });
    return changed;
}

void Player::MoveOwnHero(Point from, Point to) {
    const bool current = knownObjects_ == World::NewestObjectStamp();
    world_.MoveHero(from, to);
    if (current) knownObjects_ = World::NewestObjectStamp();
}

void Player::ForgetAllObjects() {
    knownObjects_ = ~u64{0};
    scannedValid_ = false;
    known_.Clear();
    appeared_.Clear();
    disappeared_.Clear();
}

void Player::ClearObjectChanges() {
    appeared_.Truncate(0);
    disappeared_.Truncate(0);
}

void Player::ForgetObject(const MapObject* object) {
    knownObjects_ = ~u64{0};
    scannedValid_ = false;
    RemoveFrom(known_, object);
    RemoveFrom(appeared_, object);
    RemoveFrom(disappeared_, object);
}

bool Player::Knows(const MapObject* object) const {
    for (const MapObject* o : known_)
        if (o == object) return true;
    return false;
}

namespace {

// Pathfinding p (0 to 100) takes that share off every cost above 8.
i8 PathfindingCost(i8 c, i32 p) { return c > 8 ? static_cast<i8>(c - p * (c - 8) / 100) : c; }

// Clamped so that no step cost falls below 8 or turns negative.
i32 ClampedPathfinding(const Hero* hero) {
    const i32 p = hero ? hero->GetPathfinding() : 0;
    return std::max<i32>(0, std::min<i32>(100, p));
}

}  // namespace

namespace {

// Never seen is -1, all bits set, on every tile whose four corners are 0: eight tiles at a time,
// the or of the corner bytes zero exactly where a byte of t has its top bit set.
void MarkNeverSeen(const u8* top, const u8* bottom, i8* out, i32 n) {
    constexpr u64 kLow7 = 0x7F7F7F7F7F7F7F7Full;
    i32 x = 0;
    for (; x + 8 <= n; x += 8) {
        u64 a, b, c, d, cost;
        std::memcpy(&a, top + x, 8);
        std::memcpy(&b, top + x + 1, 8);
        std::memcpy(&c, bottom + x, 8);
        std::memcpy(&d, bottom + x + 1, 8);
        std::memcpy(&cost, out + x, 8);
        const u64 seen = a | b | c | d;
        const u64 t = ~(((seen & kLow7) + kLow7) | seen | kLow7);
        cost |= (t >> 7) * 0xFF;
        std::memcpy(out + x, &cost, 8);
    }
    for (; x < n; ++x)
        if ((top[x] | top[x + 1] | bottom[x] | bottom[x + 1]) == 0) out[x] = -1;
}

}  // namespace

// Cells x0 to x1 of row y: the ground less the Pathfinding share, -1 where never seen, -2 on an
// object's own cell unless it is out of a human player's sight and may have moved.
void Player::BuildCostSpan(i32 y, i32 x0, i32 x1) {
    const World& world = world_;
    const FogMap& fog = fog_;
    const i8* ground = &world.TerrainCosts().At(0, y);
    i8* out = &moveCost_.At(0, y);
    if (built_.pathfinding == 0)
        std::memcpy(out + x0, ground + x0, static_cast<size_t>(x1 - x0 + 1));
    else
        for (i32 x = x0; x <= x1; ++x) out[x] = pathfindingCost_[static_cast<u8>(ground[x])];
    if (fog.Width() == moveCost_.Width() + 2 * FogMap::kMargin &&
        fog.Height() == moveCost_.Height() + 2 * FogMap::kMargin) {
        // Tile x's corners are x and x + 1 of the rows above and below it.
        const u8* top = &fog.At(FogMap::kMargin + x0, y + FogMap::kMargin);
        MarkNeverSeen(top, top + fog.Width(), out + x0, x1 - x0 + 1);
    } else {
        for (i32 x = x0; x <= x1; ++x)
            if (fog.IsUnexplored(x, y)) out[x] = -1;
    }
    MapObject* const* objects = &world.ObjectGrid().At(0, y);
    world.ForEachObjectCell(y, x0, x1, [&](i32 x) {
        const MapObject* o = objects[x];
        if (o->x != x || o->y != y || fog.IsUnexplored(x, y)) return;
        if (!(o->movable && !built_.computer && fog.IsHidden(x, y))) out[x] = -2;
    });
}

// When marked changed, the grid is made again where what it is made of changed since it was
// last made: the whole grid after a new ground, Pathfinding or size; else the tiles on the
// corners the fog wrote and the rows whose objects changed.
void Player::BuildMoveCostGrid() {
    if (!changed_) return;
    changed_ = 0;
    World& world = world_;
    const i32 w = world.TerrainCosts().Width(), h = world.TerrainCosts().Height();
    const u64 objectsSince = builtObjects_;
    builtObjects_ = World::NewestObjectStamp();
    const CostInputs inputs{world.TerrainVersion(), ClampedPathfinding(currentHero_),
                            GetKind() == PlayerKind::Computer};
    if (!(inputs == built_) || moveCost_.Width() != w || moveCost_.Height() != h) {
        built_ = CostInputs{};
        if ((moveCost_.Width() != w || moveCost_.Height() != h) && !moveCost_.Resize(w, h)) return;
        built_ = inputs;
        for (i32 c = -128; c < 128; ++c)
            pathfindingCost_[static_cast<u8>(c)] = PathfindingCost(static_cast<i8>(c), inputs.pathfinding);
        fog_.TakeWritten([](int, int, int) {});
        for (i32 y = 0; y < h; ++y) BuildCostSpan(y, 0, w - 1);
        return;
    }
    fog_.TakeWritten([&](int y, int x0, int x1) {
        if (y >= 0 && y < h && std::max(0, x0) <= std::min(w - 1, x1))
            BuildCostSpan(y, std::max(0, x0), std::min(w - 1, x1));
    });
    for (i32 y = 0; y < h; ++y)
        if (world.ObjectRowStamp(y) > objectsSince) BuildCostSpan(y, 0, w - 1);
}
