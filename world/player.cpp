#include "world/player.h"

#include <algorithm>
#include "engine/util/types.h"
#include <cstring>
#include <functional>
#include <utility>

#include "world/building.h"
#include "world/castle.h"
#include "world/castle_type.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/known_candidates.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/vis_cnst.h"
#include "world/world.h"

namespace {
constexpr int kMarketplaceType = 43;

bool IdentityLess(const MapObject* a, const MapObject* b) { return std::less<const MapObject*>()(a, b); }

void RemoveFrom(Array<MapObject*>& list, const MapObject* object) {
    for (u32 i = 0; i < list.Count(); ++i)
        if (list[i] == object) {
            list.RemoveAt(i);
            return;
        }
}

// Copies the row from the kept one when they differ; true when they did.
template <typename T>
bool KeepRow(const T* now, T* kept, i32 n) {
    const size_t bytes = static_cast<size_t>(n) * sizeof(T);
    if (std::memcmp(now, kept, bytes) == 0) return false;
    std::memcpy(kept, now, bytes);
    return true;
}

// True when some footprint cell of the castle has ever been seen.
bool CastleExplored(const Castle* castle, const FogMap& fog) {
    if (!fog.IsUnexplored(castle->x, castle->y)) return true;
    for (const CellOffset& c : castle->Type()->cells)
        if (!fog.IsUnexplored(castle->x + c.dx, castle->y + c.dy)) return true;
    return false;
}
}  // namespace

Player::Player(i32 colourId, i32 flagPicture, i32 mapWidth, i32 mapHeight)
    : colourId_(colourId), flagPicture_(flagPicture) {
    if (moveCost_.Resize(mapWidth, mapHeight)) moveCost_.Fill(0);
    fog_.Init(mapWidth, mapHeight);
}

Player::~Player() {
    if (candidates_) candidates_->MarkChanged();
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
    TheGameCore.OnHeroAdded();
}

void Player::RemoveHero(Hero* hero) {
    heroes_.Unlink(hero);
    if (currentHero_ == hero) {
        currentHero_ = nullptr;
        if (Hero* first = heroes_.First()) SetCurrentHero(first);
    }
    RecomputeVisibility();
    TheGameCore.OnHeroRemoved(hero);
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
    if (candidates_) candidates_->Listed(castle, 1);
    if (!currentCastle_) currentCastle_ = castle;
    RecomputeVisibility();
    TheGameCore.OnCastleAdded();
}

void Player::RemoveCastle(Castle* castle) {
    castles_.Unlink(castle);
    if (candidates_) candidates_->Listed(castle, -1);
    if (currentCastle_ == castle) currentCastle_ = castles_.First();
    RecomputeVisibility();
    TheGameCore.OnCastleRemoved();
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
    if (candidates_) candidates_->Listed(construction, 1);
    RecomputeVisibility();
}

void Player::UnlinkOwnedObject(OwnCnst* construction) {
    owned_.Unlink(construction);
    if (candidates_) candidates_->Listed(construction, -1);
}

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
    return String::Format(u"#F4B4%s: #F9F9%d  #F4B4%s: #F9F9%d  #F4B4%s: #F9F9%d", GameText(210), d / 28 + 1,
                          GameText(211), (d % 28) / 7 + 1, GameText(212), d % 7 + 1);
}

void Player::BeginTurn(bool newWeek) {
    World& world = TheGameCore.GetWorld();
    if (newWeek) {
        TheGameCore.ChoicesFor(this).ShowWeekNews(colourId_, world.GetWeekEvent());
    }
    TheGameCore.ShowScreenText(FormatDateLine(world.Day()));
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

namespace {

bool PassesTest(const KnownCandidate& c, const FogMap& fog) {
    switch (c.test) {
        case KnownCandidate::InSight:
            return !fog.IsHidden(c.x, c.y);
        case KnownCandidate::Explored:
            return !fog.IsUnexplored(c.x, c.y);
        default:
            return CastleExplored(static_cast<const Castle*>(c.object), fog);
    }
}

bool CandidateLess(const KnownCandidate& a, const KnownCandidate& b) { return IdentityLess(a.object, b.object); }

// The live entry of the object in a list gathered now, or null.
KnownCandidate* FindCandidate(KnownCandidates& k, const MapObject* object) {
    if (k.version != k.listsVersion) return nullptr;
    auto before = [](const KnownCandidate& c, const MapObject* o) { return IdentityLess(c.object, o); };
    KnownCandidate* at = std::lower_bound(k.list.begin(), k.list.end(), object, before);
    return at != k.list.end() && at->object == object && !at->deleted ? at : nullptr;
}

void Gather(KnownCandidates& k, World& world) {
    k.list.Truncate(0);
    k.changes.Truncate(0);
    k.fogHeight = world.Height() + 2 * FogMap::kMargin;
    const i32 last = k.fogHeight - 1;
    const i32 lastColumn = world.Width() + 2 * FogMap::kMargin - 1;
    // The corners read by the tiles from left to right and top to bottom.
    auto add = [&](MapObject* o, u8 test, i32 left, i32 right, i32 top, i32 bottom) {
        i32 lo = std::max<i32>(0, top + FogMap::kMargin);
        i32 hi = std::min<i32>(last, bottom + FogMap::kMargin + 1);
        if (lo > hi) lo = 0, hi = last;
        i32 colLo = std::max<i32>(0, left + FogMap::kMargin);
        i32 colHi = std::min<i32>(lastColumn, right + FogMap::kMargin + 1);
        if (colLo > colHi) colLo = 0, colHi = lastColumn;
        k.list.Append(KnownCandidate{o, o->x, o->y, lo, hi, colLo, colHi, test, 0, 1});
    };
    auto addCell = [&](MapObject* o, u8 test) { add(o, test, o->x, o->x, o->y, o->y); };
    auto addCastle = [&](Castle* castle) {
        i32 left = castle->x, right = castle->x, top = castle->y, bottom = castle->y;
        for (const CellOffset& c : castle->Type()->cells) {
            left = std::min<i32>(left, castle->x + c.dx);
            right = std::max<i32>(right, castle->x + c.dx);
            top = std::min<i32>(top, castle->y + c.dy);
            bottom = std::max<i32>(bottom, castle->y + c.dy);
        }
        add(castle, KnownCandidate::CastleSeen, left, right, top, bottom);
    };
    for (MapItem* item : world.MapItems()) addCell(item, KnownCandidate::InSight);
    for (MapGuard* guard : world.MapGuards()) addCell(guard, KnownCandidate::InSight);
    for (VisCnst* c : world.VisCnsts()) addCell(c, KnownCandidate::Explored);
    for (OwnCnst* c : world.NeutralOwnCnsts()) addCell(c, KnownCandidate::Explored);
    for (Castle* castle : world.NeutralCastles()) addCastle(castle);
    for (Player* player : world.Players()) {
        for (OwnCnst* c : player->OwnedObjects()) addCell(c, KnownCandidate::Explored);
        for (Castle* castle : player->Castles()) addCastle(castle);
    }
    std::sort(k.list.begin(), k.list.end(), CandidateLess);
    // An object in two lists becomes one entry that counts both.
    u32 kept = 0;
    for (u32 i = 0; i < k.list.Count(); ++i) {
        if (kept > 0 && k.list[kept - 1].object == k.list[i].object) {
            ++k.list[kept - 1].lists;
            continue;
        }
        k.list[kept++] = k.list[i];
    }
    k.list.Truncate(kept);
    // Counted into rows: the first place of each row, then the indices.
    k.rowFirst.Truncate(0);
    for (i32 r = 0; r <= k.fogHeight; ++r) k.rowFirst.Append(0);
    k.widest = 0;
    for (const KnownCandidate& c : k.list) {
        ++k.rowFirst[static_cast<u32>(c.rowLo + 1)];
        k.widest = std::max(k.widest, c.rowHi - c.rowLo);
    }
    for (i32 r = 1; r <= k.fogHeight; ++r) k.rowFirst[static_cast<u32>(r)] += k.rowFirst[static_cast<u32>(r - 1)];
    k.byRow.Truncate(0);
    for (u32 i = 0; i < k.list.Count(); ++i) k.byRow.Append(0);
    Array<u32> next;
    for (i32 r = 0; r < k.fogHeight; ++r) next.Append(k.rowFirst[static_cast<u32>(r)]);
    for (u32 i = 0; i < k.list.Count(); ++i) k.byRow[next[static_cast<u32>(k.list[i].rowLo)]++] = i;
    k.version = k.listsVersion;
}

void InsertSorted(Array<MapObject*>& list, MapObject* object) {
    MapObject** at = std::upper_bound(list.begin(), list.end(), object, IdentityLess);
    list.InsertAt(static_cast<u32>(at - list.begin()), object);
}

void RemoveSorted(Array<MapObject*>& list, const MapObject* object) {
    MapObject** at = std::lower_bound(list.begin(), list.end(), object, IdentityLess);
    if (at != list.end() && *at == object) list.RemoveAt(static_cast<u32>(at - list.begin()));
}

}  // namespace

// A new object, or one the list does not hold, has the list gathered again.
void KnownCandidates::Listed(MapObject* object, int change) {
    KnownCandidate* c = FindCandidate(*this, object);
    if (!c || (change < 0 && c->lists == 0)) {
        MarkChanged();
        return;
    }
    c->lists = static_cast<u16>(c->lists + change);
    changes.Append(static_cast<u32>(c - list.begin()));
}

// Marked for all; each player takes it out of its own list when it next collects.
void KnownCandidates::Deleted(const MapObject* object) {
    KnownCandidate* c = FindCandidate(*this, object);
    if (!c) return;
    c->deleted = 1;
    changes.Append(static_cast<u32>(c - list.begin()));
}

void Player::ScanKnownObjects(Array<MapObject*>& now) const {
    World& world = TheGameCore.GetWorld();
    now.Truncate(0);
    for (MapItem* item : world.MapItems())
        if (!fog_.IsHidden(item->x, item->y)) now.Append(item);
    for (MapGuard* guard : world.MapGuards())
        if (!fog_.IsHidden(guard->x, guard->y)) now.Append(guard);
    for (VisCnst* c : world.VisCnsts())
        if (!fog_.IsUnexplored(c->x, c->y)) now.Append(c);
    for (OwnCnst* c : world.NeutralOwnCnsts())
        if (!fog_.IsUnexplored(c->x, c->y)) now.Append(c);
    for (Castle* castle : world.NeutralCastles())
        if (CastleExplored(castle, fog_)) now.Append(castle);
    for (Player* player : world.Players()) {
        for (OwnCnst* c : player->owned_)
            if (!fog_.IsUnexplored(c->x, c->y)) now.Append(c);
        for (Castle* castle : player->castles_)
            if (CastleExplored(castle, fog_)) now.Append(castle);
        if (player->colourId_ == colourId_) continue;
        for (Hero* hero : player->heroes_)
            if (!fog_.IsHidden(hero->x, hero->y)) now.Append(hero);
    }
    // Pointers compare as a total order and an object listed twice is the same pointer twice,
    // so every sort gives the same sequence: the in-place one needs no buffer.
    std::sort(now.begin(), now.end(), IdentityLess);
}

// The objects that never move are kept in identity order between gatherings, with what each
// player's test gave; only those whose fog rows were written since are tested again, and the
// player's sorted list of those known changes by them and by the objects that joined or left
// lists. A merge with the few heroes in sight gives the scan's sorted list.
void Player::CollectKnownObjects(Array<MapObject*>& now) {
    if (!RefreshKnownStatic()) {
        ScanKnownObjects(now);
        return;
    }
    CollectHeroesSeen();
    MergeKnown(now);
}

bool Player::RefreshKnownStatic() {
    World& world = TheGameCore.GetWorld();
    const i32 fh = fog_.Height();
    if (referenceForms || !candidates_ || fh != world.Height() + 2 * FogMap::kMargin ||
        fog_.Width() != world.Width() + 2 * FogMap::kMargin) {
        candidatesVersion_ = 0;
        return false;
    }
    KnownCandidates& k = *candidates_;
    if (k.version != k.listsVersion || k.fogHeight != fh) Gather(k, world);
    const Array<u64>& written = fog_.RowStamps();
    // The copies of the entry in the sorted list follow its test and its lists.
    auto sync = [&](u32 i) {
        const KnownCandidate& c = k.list[i];
        const u16 want = knownFlags_[i] && !c.deleted ? c.lists : 0;
        if (knownCopies_[i] != want) ++staticVersion_;
        for (; knownCopies_[i] < want; ++knownCopies_[i]) InsertSorted(knownStatic_, c.object);
        for (; knownCopies_[i] > want; --knownCopies_[i]) RemoveSorted(knownStatic_, c.object);
    };
    const bool retestAll = candidatesVersion_ != k.version || fog_.AllWrittenSince(knownStamp_) ||
                           written.Count() != static_cast<u32>(fh);
    if (retestAll) {
        ++staticVersion_;
        knownFlags_.Truncate(0);
        knownCopies_.Truncate(0);
        knownStatic_.Truncate(0);
        for (const KnownCandidate& c : k.list) {
            const bool known = !c.deleted && PassesTest(c, fog_);
            const u16 copies = known ? c.lists : 0;
            knownFlags_.Append(known ? 1 : 0);
            knownCopies_.Append(copies);
            for (u16 n = 0; n < copies; ++n) knownStatic_.Append(c.object);
        }
        candidatesVersion_ = k.version;
        changesRead_ = k.changes.Count();
    } else {
        for (; changesRead_ < k.changes.Count(); ++changesRead_) sync(k.changes[changesRead_]);
        // Each candidate starting from widest rows above the first row written to the last may
        // read one of them; of those, the ones reading the columns written are tested again.
        auto retest = [&](i32 first, i32 end, i32 x0, i32 x1) {
            const i32 from = std::max(0, first - k.widest);
            for (u32 b = k.rowFirst[static_cast<u32>(from)]; b < k.rowFirst[static_cast<u32>(end)]; ++b) {
                const u32 i = k.byRow[b];
                const KnownCandidate& c = k.list[i];
                if (c.rowHi < first || c.colHi < x0 || c.colLo > x1 || c.deleted) continue;
                const u8 known = PassesTest(c, fog_) ? 1 : 0;
                if (known == knownFlags_[i]) continue;
                knownFlags_[i] = known;
                sync(i);
            }
        };
        const u64 since = knownStamp_;
        const bool boxed = fog_.ForEachBoxWrittenSince(since, [&](const FogCornerBox& box) {
            retest(std::max(0, box.y0), std::min(fh, box.y1 + 1), box.x0, box.x1);
        });
        // Else the runs of rows written, every column.
        const u64* stamps = written.Items();
        i32 r = 0;
        while (!boxed && r < fh) {
            if (stamps[r] <= since) {
                ++r;
                continue;
            }
            const i32 first = r;
            while (r < fh && stamps[r] > since) ++r;
            retest(first, r, 0, INT32_MAX);
        }
    }
    knownStamp_ = fog_.WriteStamp();
    return true;
}

void Player::CollectHeroesSeen() {
    heroesSeen_.Truncate(0);
    for (Player* player : TheGameCore.GetWorld().Players()) {
        if (player->colourId_ == colourId_) continue;
        for (Hero* hero : player->heroes_)
            if (!fog_.IsHidden(hero->x, hero->y)) heroesSeen_.Append(hero);
    }
    std::sort(heroesSeen_.begin(), heroesSeen_.end(), IdentityLess);
}

void Player::MergeKnown(Array<MapObject*>& now) const {
    now.Truncate(0);
    u32 h = 0;
    for (MapObject* object : knownStatic_) {
        while (h < heroesSeen_.Count() && IdentityLess(heroesSeen_[h], object)) now.Append(heroesSeen_[h++]);
        now.Append(object);
    }
    while (h < heroesSeen_.Count()) now.Append(heroesSeen_[h++]);
}

// The known list is the merge of the kept objects and the heroes in sight: when neither
// changed since the merge that made it, and nothing was taken out of it, it stands.
void Player::UpdateKnownObjects() {
    Array<MapObject*>& now = knownScratch_;
    if (!RefreshKnownStatic()) {
        ScanKnownObjects(now);
        knownMerged_ = false;
    } else {
        CollectHeroesSeen();
        bool same = knownMerged_ && mergedVersion_ == staticVersion_ && heroesMerged_.Count() == heroesSeen_.Count();
        for (u32 i = 0; same && i < heroesSeen_.Count(); ++i) same = heroesMerged_[i] == heroesSeen_[i];
        if (same) {
            appeared_.Truncate(0);
            disappeared_.Truncate(0);
            return;
        }
        MergeKnown(now);
        knownMerged_ = true;
        mergedVersion_ = staticVersion_;
        heroesMerged_.Truncate(0);
        for (MapObject* hero : heroesSeen_) heroesMerged_.Append(hero);
    }

    appeared_.Truncate(0);
    disappeared_.Truncate(0);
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

void Player::ForgetAllObjects() {
    knownMerged_ = false;
    known_.Clear();
    appeared_.Clear();
    disappeared_.Clear();
}

void Player::ClearObjectChanges() {
    appeared_.Truncate(0);
    disappeared_.Truncate(0);
}

void Player::ForgetObject(const MapObject* object) {
    knownMerged_ = false;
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

// What a row of the move-cost grid is made from.
struct CostSources {
    World& world;
    const FogMap& fog;
    const Grid<i8>& terrain;
    const Grid<MapObject*>& objects;
    i32 w;
    bool computer;
    bool objectsCover;
    bool fogCovers;
};

// Cells x0 to x1 of row y of the costs before the current hero's Pathfinding: the ground, -1
// where never seen, -2 on an object's own cell unless it is out of a human player's sight and
// may have moved.
void BaseCostSpan(const CostSources& s, i32 y, i32 x0, i32 x1, i8* __restrict out) {
    const FogMap& fog = s.fog;
    const i32 end = x1 + 1;
    const i8* terrainRow = &s.terrain.At(0, y);
    MapObject* const* objectRow = s.objectsCover ? &s.objects.At(0, y) : nullptr;
    auto unexploredAt = [&](i32 x) { return fog.IsUnexplored(x, y); };
    if (s.fogCovers) {
        // Never-seen tiles first, in a loop without branches; then the few objects.
        const u8* __restrict top = &fog.At(FogMap::kMargin, y + FogMap::kMargin);
        const u8* __restrict bottom = &fog.At(FogMap::kMargin, y + FogMap::kMargin + 1);
        for (i32 x = x0; x < end; ++x) {
            const u8 seen = static_cast<u8>(top[x] | top[x + 1] | bottom[x] | bottom[x + 1]);
            // All bits set (-1) where no corner was ever seen.
            out[x] = static_cast<i8>(terrainRow[x] | -static_cast<i8>(seen == FogMap::Unexplored));
        }
    } else {
        for (i32 x = x0; x < end; ++x) out[x] = unexploredAt(x) ? i8(-1) : terrainRow[x];
    }
    auto object = [&](i32 x) {
        MapObject* o = objectRow ? objectRow[x] : s.world.ObjectAt(Point(x, y));
        if (!o || o->x != x || o->y != y || unexploredAt(x)) return;
        const bool seeThrough = o->movable && !s.computer && fog.IsHidden(x, y);
        if (!seeThrough) out[x] = -2;
    };
    // Most cells hold no object: the world's bits of the row say which do.
    if (objectRow) {
        s.world.ForEachObjectCell(y, x0, x1, object);
        return;
    }
    for (i32 x = x0; x < end; ++x) object(x);
}

void BaseCostRow(const CostSources& s, i32 y, i8* out) { BaseCostSpan(s, y, 0, s.w - 1, out); }

// The cost of one cell as BaseCostRow makes it, read cell by cell (tests compare the two).
i8 BaseCostCell(const CostSources& s, i32 x, i32 y) {
    if (s.fog.IsUnexplored(x, y)) return -1;
    const MapObject* o = s.world.ObjectAt(Point(x, y));
    if (o && o->x == x && o->y == y && !(o->movable && !s.computer && s.fog.IsHidden(x, y))) return -2;
    return s.terrain.At(x, y);
}

// Pathfinding p (0 to 100) takes that share off every cost above 8.
i8 PathfindingCost(i8 c, i32 p) { return c > 8 ? static_cast<i8>(c - p * (c - 8) / 100) : c; }

// The same on a row, in 16-bit lanes that vectorise: p * (c - 8) is at most 100 * 119.
void PathfindingSpan(const i8* __restrict base, i8* __restrict out, i32 x0, i32 x1, i32 p) {
    if (p == 0) {
        std::memcpy(out + x0, base + x0, static_cast<size_t>(x1 - x0 + 1));
        return;
    }
    const u16 share = static_cast<u16>(p);
    for (i32 x = x0; x <= x1; ++x) {
        const i8 c = base[x];
        const u16 excess = static_cast<u16>(c > 8 ? c - 8 : 0);
        const u16 cut = static_cast<u16>(static_cast<u16>(share * excess) / 100u);
        out[x] = static_cast<i8>(c - cut);
    }
}

void PathfindingRow(const i8* base, i8* out, i32 w, i32 p) { PathfindingSpan(base, out, 0, w - 1, p); }

CostSources SourcesOf(World& world, const FogMap& fog, bool computer) {
    const Grid<i8>& terrain = world.TerrainCosts();
    const Grid<MapObject*>& objects = world.ObjectGrid();
    const i32 w = terrain.Width(), h = terrain.Height();
    return CostSources{world,
                       fog,
                       terrain,
                       objects,
                       w,
                       computer,
                       objects.Width() == w && objects.Height() == h,
                       fog.Width() == w + 2 * FogMap::kMargin && fog.Height() == h + 2 * FogMap::kMargin};
}

// Clamped so that no step cost falls below 8 or turns negative.
i32 ClampedPathfinding(const Hero* hero) {
    const i32 p = hero ? hero->GetPathfinding() : 0;
    return std::max<i32>(0, std::min<i32>(100, p));
}

}  // namespace

void Player::BuildMoveCostGridAfresh(Grid<i8>& out) {
    const CostSources sources = SourcesOf(TheGameCore.GetWorld(), fog_, GetKind() == PlayerKind::Computer);
    const i32 p = ClampedPathfinding(currentHero_);
    const i32 w = sources.w, h = sources.terrain.Height();
    if ((out.Width() != w || out.Height() != h) && !out.Resize(w, h)) return;
    for (i32 y = 0; y < h; ++y)
        for (i32 x = 0; x < w; ++x) out.At(x, y) = PathfindingCost(BaseCostCell(sources, x, y), p);
}

// The grid is made again only in the rows whose ground differs from that of the last build or
// whose object cells or fog corners were written since: a hero's step changes the rows of its
// sight circle and its two cells. An object keeps its cell and kind while no write to its row
// of the object grid is made.
void Player::BuildMoveCostGrid() {
    if (!changed_) return;
    changed_ = 0;
    if (referenceForms) {
        BuildMoveCostGridAfresh(moveCost_);
        costKept_ = false;
        return;
    }
    const CostSources sources = SourcesOf(TheGameCore.GetWorld(), fog_, GetKind() == PlayerKind::Computer);
    const i32 p = ClampedPathfinding(currentHero_);
    const Grid<i8>& terrain = sources.terrain;
    const i32 w = terrain.Width(), h = terrain.Height();
    if (moveCost_.Width() != w || moveCost_.Height() != h || baseCost_.Width() != w || baseCost_.Height() != h) {
        moveCost_.Resize(w, h);
        baseCost_.Resize(w, h);
        costKept_ = false;
    }
    if (w <= 0 || h <= 0 || moveCost_.Width() != w || baseCost_.Width() != w) return;
    // The kept source: the ground; the world and the fog tell which rows they wrote.
    const bool canKeep = sources.objectsCover && sources.fogCovers && !referenceForms;
    if (canKeep && (keptTerrain_.Width() != w || keptTerrain_.Height() != h)) {
        keptTerrain_.Resize(w, h);
        costKept_ = false;
    }
    if (!canKeep || !costKept_) {
        for (i32 y = 0; y < h; ++y) {
            BaseCostRow(sources, y, &baseCost_.At(0, y));
            PathfindingRow(&baseCost_.At(0, y), &moveCost_.At(0, y), w, p);
        }
        costPathfinding_ = p;
        costKept_ = canKeep && keptTerrain_.Width() == w && keptTerrain_.Height() == h;
        if (costKept_)
            // Row by row: small copies run in vector registers.
            for (i32 y = 0; y < h; ++y)
                std::memcpy(&keptTerrain_.At(0, y), &terrain.At(0, y), static_cast<size_t>(w));
        costObjectStamp_ = World::NewestObjectStamp();
        costFogStamp_ = fog_.WriteStamp();
        costTerrainVersion_ = sources.world.TerrainVersion();
        return;
    }
    // Every changed source is found before any row is made: a fog row is read by two rows.
    dirtyRows_.Truncate(0);
    // The kept ground is the ground of its version.
    const u64 terrainVersion = sources.world.TerrainVersion();
    const bool groundSame = terrainVersion == costTerrainVersion_;
    costTerrainVersion_ = terrainVersion;
    for (i32 y = 0; y < h; ++y) {
        const bool ground = !groundSame && KeepRow(&terrain.At(0, y), &keptTerrain_.At(0, y), w);
        const bool cells = sources.world.ObjectRowStamp(y) > costObjectStamp_;
        dirtyRows_.Append(ground || cells ? 1 : 0);
    }
    costObjectStamp_ = World::NewestObjectStamp();
    // Each row is made again from spanLo_ to spanHi_: whole where its ground or objects changed,
    // in the columns of the fog boxes written since. Tile (x, y) reads the corners x and x + 1
    // of the rows y and y + 1, past the margin.
    spanLo_.Truncate(0);
    spanHi_.Truncate(0);
    for (i32 y = 0; y < h; ++y) {
        const bool whole = dirtyRows_[static_cast<u32>(y)] != 0;
        spanLo_.Append(whole ? 0 : w);
        spanHi_.Append(whole ? w - 1 : -1);
    }
    auto widen = [&](i32 y, i32 x0, i32 x1) {
        spanLo_[static_cast<u32>(y)] = std::min(spanLo_[static_cast<u32>(y)], x0);
        spanHi_[static_cast<u32>(y)] = std::max(spanHi_[static_cast<u32>(y)], x1);
    };
    const bool boxed = fog_.ForEachBoxWrittenSince(costFogStamp_, [&](const FogCornerBox& box) {
        const i32 x0 = std::max(0, box.x0 - FogMap::kMargin - 1), x1 = std::min(w - 1, box.x1 - FogMap::kMargin);
        const i32 y0 = std::max(0, box.y0 - FogMap::kMargin - 1), y1 = std::min(h - 1, box.y1 - FogMap::kMargin);
        if (x0 <= x1)
            for (i32 y = y0; y <= y1; ++y) widen(y, x0, x1);
    });
    if (!boxed) {
        // Else every row whose fog rows were written, whole.
        const Array<u64>& written = fog_.RowStamps();
        const bool allFog =
            fog_.AllWrittenSince(costFogStamp_) || written.Count() != static_cast<u32>(h + 2 * FogMap::kMargin);
        const u64* stamps = allFog ? nullptr : written.Items() + FogMap::kMargin;
        for (i32 r = 0; r <= h; ++r)
            if (allFog || stamps[r] > costFogStamp_) {
                if (r < h) widen(r, 0, w - 1);
                if (r > 0) widen(r - 1, 0, w - 1);
            }
    }
    costFogStamp_ = fog_.WriteStamp();
    const bool allRows = p != costPathfinding_;
    costPathfinding_ = p;
    for (i32 y = 0; y < h; ++y) {
        const i32 x0 = spanLo_[static_cast<u32>(y)], x1 = spanHi_[static_cast<u32>(y)];
        if (x0 <= x1) BaseCostSpan(sources, y, x0, x1, &baseCost_.At(0, y));
        if (allRows)
            PathfindingRow(&baseCost_.At(0, y), &moveCost_.At(0, y), w, p);
        else if (x0 <= x1)
            PathfindingSpan(&baseCost_.At(0, y), &moveCost_.At(0, y), x0, x1, p);
    }
}
