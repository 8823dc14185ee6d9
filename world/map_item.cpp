#include "world/map_item.h"

#include "engine/platform/memory_stream.h"
#include "world/artifact.h"
#include "world/game.h"

namespace {
RandomSeed& Rng() { return TheGame.GetWorld().Seed(); }
}  // namespace

MapItem::MapItem(Point cell, int32_t itemKind, int32_t itemAvatar) : avatar(itemAvatar), kind(itemKind) {
    x = cell.x;
    y = cell.y;
    movable = 1;
}

// Until the item effects are in, an item is simply used up.
int MapItem::Activate(Hero*, bool, bool) { return 1; }

MapItem* AsMapItem(Object* object) {
    if (!object) return nullptr;
    if (MapItem* i = ObjectAs<ResourceItem>(object)) return i;
    if (MapItem* i = ObjectAs<PlainItem>(object)) return i;
    if (MapItem* i = ObjectAs<CampItem>(object)) return i;
    if (MapItem* i = ObjectAs<TreasureChestItem>(object)) return i;
    if (MapItem* i = ObjectAs<ArtifactItem>(object)) return i;
    return ObjectAs<SpellScrollItem>(object);
}

const MapItem* AsMapItem(const Object* object) { return AsMapItem(const_cast<Object*>(object)); }

ResourceItem::ResourceItem(Point cell, int32_t resourceType, int32_t resourceAmount)
    : MapItem(cell, Resource, 0), type(resourceType), amount(resourceAmount) {
    if (type == -1) type = Rng().Next() % 7;
    avatar = 1280 + type;
    if (amount == 0) {
        if (type == 0)
            amount = Rng().Next() % 501 + 500;
        else if (type <= 2)
            amount = Rng().Next() % 6 + 5;
        else
            amount = (Rng().Next() & 3) + 3;
    }
}

void ResourceItem::SavePayload(MemoryStream& out) const {
    out.WriteU8(static_cast<uint8_t>(type));
    out.WriteU32(static_cast<uint32_t>(amount));
}

PlainItem::PlainItem(Point cell, int32_t itemValue) : MapItem(cell, Plain, 1303), value(itemValue) {
    if (value == 0) value = Rng().Next() % 20 + 5;
}

void PlainItem::SavePayload(MemoryStream& out) const { out.WriteU32(static_cast<uint32_t>(value)); }

CampItem::CampItem(Point cell, int32_t campGold, int32_t resourceType, int32_t resourceAmount)
    : MapItem(cell, Camp, 1301), type(resourceType), amount(resourceAmount), gold(campGold) {
    if (gold == -1) gold = (Rng().Next() % 3) * 100 + 400;
    if (type == -1) type = Rng().Next() % 6 + 1;
    if (amount == -1) amount = Rng().Next() % 3 + 4;
}

void CampItem::SavePayload(MemoryStream& out) const {
    out.WriteU32(static_cast<uint32_t>(gold));
    out.WriteU8(static_cast<uint8_t>(type));
    out.WriteU32(static_cast<uint32_t>(amount));
}

TreasureChestItem::TreasureChestItem(Point cell, int32_t chestValue)
    : MapItem(cell, TreasureChest, 1302), value(chestValue) {
    if (value == -1) value = (Rng().Next() % 10) * 100 + 500;
}

void TreasureChestItem::SavePayload(MemoryStream& out) const { out.WriteU32(static_cast<uint32_t>(value)); }

ArtifactItem::ArtifactItem(Point cell, int32_t id) : MapItem(cell, ArtifactKind, 0), artifact(id) {
    if (const Artifact* a = TheGame.Database().ArtifactAt(static_cast<uint32_t>(id))) avatar = a->picture;
}

void ArtifactItem::SavePayload(MemoryStream& out) const { out.WriteU16(static_cast<uint16_t>(artifact)); }

SpellScrollItem::SpellScrollItem(Point cell, int32_t id) : MapItem(cell, SpellScroll, 1304), spell(id) {}

void SpellScrollItem::SavePayload(MemoryStream& out) const { out.WriteU16(static_cast<uint16_t>(spell)); }
