/*
 * Builds the kinds of map item and carries out what each gives a hero. Apart from PlainItem, which
 * uses the base as it is, each kind's Activate first runs MapItem::Activate for the message and
 * the guards. On 0 it stops with nothing given; on 1 it gives its reward and returns 1.
 * Constructors replace open values with draws from the world's shared seed, so the order of the
 * draws affects later ones, and SavePayload writes the settled values.
 */
#include "world/map_item.h"

#include "engine/platform/memory_stream.h"
#include "world/artifact.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/player.h"

namespace {
constexpr int kGoldIcon = 1287;
constexpr int kScrollText = 372;
constexpr int kSpellNames = 866;
constexpr int kSpellPictures = 727;
}  // namespace

MapItem::MapItem(World& world, Point cell, i32 itemKind, i32 itemAvatar)
    : MapObject(world), avatar(itemAvatar), kind(itemKind) {
    x = cell.x;
    y = cell.y;
    movable = 1;
}

int MapItem::Activate(Hero* hero, bool showMessage) {
    if (showMessage && message.Length() != 0) GetWorld().Core().ShowMessage(hero->Owner(), String(), message, -1);
    // Must come before the guards are passed on, since an empty army has no first stack to point
    // to.
    if (guards.IsEmpty()) return 1;
    const ItemGuardAnswer answer = hero->Choices().ChooseAtItemGuards(GameText(GetNameTextId()), &guards[0]);
    if (answer == ItemGuardAnswer::Take) return 1;
    // Fight starts the battle but still returns 0, as does any other answer but Take, so the
    // caller gives no reward here.
    if (answer == ItemGuardAnswer::Fight) GetWorld().Core().StartBattle(hero, this);
    return 0;
}

// Each kind answers only its own tag, so a single test for MapItem would miss them. A new kind
// must be added to this chain, or it will not be recognised as an item.
MapItem* AsMapItem(Object* object) {
    if (!object) return nullptr;
    if (MapItem* i = ObjectAs<ResourceItem>(object)) return i;
    if (MapItem* i = ObjectAs<PlainItem>(object)) return i;
    if (MapItem* i = ObjectAs<CampItem>(object)) return i;
    if (MapItem* i = ObjectAs<TreasureChestItem>(object)) return i;
    if (MapItem* i = ObjectAs<ArtifactItem>(object)) return i;
    return ObjectAs<SpellScrollItem>(object);
}

// The cast only lets both overloads share one chain; the object is not changed and the result is
// const again.
const MapItem* AsMapItem(const Object* object) { return AsMapItem(const_cast<Object*>(object)); }

ResourceItem::ResourceItem(World& world, Point cell, i32 resourceType, i32 resourceAmount)
    : MapItem(world, cell, Resource, 0), type(resourceType), amount(resourceAmount) {
    // The type is settled first because both the picture and the amount's range depend on it.
    if (type == -1) type = world.Seed().Next() % 7;
    avatar = 1280 + type;
    if (amount == 0) {
        // Type 0 draws 500 to 1000, types 1 and 2 draw 5 to 10, and the others 3 to 6.
        if (type == 0)
            amount = world.Seed().Next() % 501 + 500;
        else if (type <= 2)
            amount = world.Seed().Next() % 6 + 5;
        else
            amount = (world.Seed().Next() & 3) + 3;
    }
}

int ResourceItem::Activate(Hero* hero, bool showMessage) {
    if (!MapItem::Activate(hero, showMessage)) return 0;
    if (Player* owner = hero->Owner()) owner->AddResource(type, amount);
    // The picture number goes into the text as four hex digits: 7 of type 2 gives picture 1289, so
    // "+7#I0509".
    GetWorld().Core().ShowMapText(hero->Owner(), String::Format(u"+%d#I%04X", amount, kGoldIcon + type), Point(x, y));
    return 1;
}

void ResourceItem::SavePayload(MemoryStream& out) const {
    out.WriteU8(static_cast<u8>(type));
    out.WriteU32(static_cast<u32>(amount));
}

PlainItem::PlainItem(World& world, Point cell, i32 itemValue) : MapItem(world, cell, Plain, 1303), value(itemValue) {
    // An open value becomes 5 to 24.
    if (value == 0) value = world.Seed().Next() % 20 + 5;
}

void PlainItem::SavePayload(MemoryStream& out) const { out.WriteU32(static_cast<u32>(value)); }

CampItem::CampItem(World& world, Point cell, i32 campGold, i32 resourceType, i32 resourceAmount)
    : MapItem(world, cell, Camp, 1301), type(resourceType), amount(resourceAmount), gold(campGold) {
    // Here -1 means open, so a camp with 0 gold keeps it. The draws give 400, 500 or 600 gold and
    // 4 to 6 of a resource from 1 to 6, never type 0, which the gold already covers.
    if (gold == -1) gold = (world.Seed().Next() % 3) * 100 + 400;
    if (type == -1) type = world.Seed().Next() % 6 + 1;
    if (amount == -1) amount = world.Seed().Next() % 3 + 4;
}

int CampItem::Activate(Hero* hero, bool showMessage) {
    if (!MapItem::Activate(hero, showMessage)) return 0;
    if (Player* owner = hero->Owner()) {
        owner->AddResource(0, gold);
        owner->AddResource(type, amount);
    }
    GetWorld().Core().ShowMapText(
        hero->Owner(), String::Format(u"+%d#I%04X +%d#I%04X", gold, kGoldIcon, amount, kGoldIcon + type), Point(x, y));
    return 1;
}

// Written as gold, type, amount, which is not the order the members are declared in.
void CampItem::SavePayload(MemoryStream& out) const {
    out.WriteU32(static_cast<u32>(gold));
    out.WriteU8(static_cast<u8>(type));
    out.WriteU32(static_cast<u32>(amount));
}

TreasureChestItem::TreasureChestItem(World& world, Point cell, i32 chestValue)
    : MapItem(world, cell, TreasureChest, 1302), value(chestValue) {
    // An open value becomes 500 to 1400 in steps of 100.
    if (value == -1) value = (world.Seed().Next() % 10) * 100 + 500;
}

// A value of 1000 gives 1250. The sum is made in 64 bits and then limited, so a huge value cannot
// wrap.
i32 TreasureChestItem::GoldAmount() const { return SaturateToInt32(static_cast<i64>(value) + (value >> 2)); }

i32 TreasureChestItem::ExperienceAmount(const Hero* hero) const {
    // Without a hero the bonus is 0 percent. With 10 percent, a value of 1000 gives 1100.
    const i64 percent = hero ? hero->GetStat(Stat::ExperiencePercent) : 0;
    return SaturateToInt32(static_cast<i64>(value) + static_cast<i64>(value) * percent / 100);
}

int TreasureChestItem::Activate(Hero* hero, bool showMessage) {
    if (!MapItem::Activate(hero, showMessage)) return 0;
    // The reward comes from the hero's choices, and the amount paid is the one in that answer, not
    // worked out again here.
    const ChestReward reward = hero->Choices().ChooseChestReward(hero, this);
    if (reward.kind == ChestReward::Gold) {
        if (Player* owner = hero->Owner()) owner->AddResource(0, reward.amount);
        GetWorld().Core().ShowMapText(hero->Owner(), String::Format(u"+%d#I%04X", reward.amount, kGoldIcon),
                                      Point(x, y));
    } else if (reward.kind == ChestReward::Experience) {
        hero->AddExperience(reward.amount);
    }
    return 1;
}

void TreasureChestItem::SavePayload(MemoryStream& out) const { out.WriteU32(static_cast<u32>(value)); }

ArtifactItem::ArtifactItem(World& world, Point cell, i32 id) : MapItem(world, cell, ArtifactKind, 0), artifact(id) {
    // The picture stays 0 when the database has no artifact for the id.
    if (const Artifact* a = world.Core().Database().ArtifactAt(static_cast<u32>(id))) avatar = a->picture;
}

int ArtifactItem::Activate(Hero* hero, bool showMessage) {
    if (!MapItem::Activate(hero, showMessage)) return 0;
    // The artifact is shown before it is added to the hero.
    hero->GetWorld().Core().ShowArtifact(hero, static_cast<u16>(artifact));
    hero->Artifacts().Add(static_cast<u16>(artifact));
    return 1;
}

void ArtifactItem::SavePayload(MemoryStream& out) const { out.WriteU16(static_cast<u16>(artifact)); }

SpellScrollItem::SpellScrollItem(World& world, Point cell, i32 id)
    : MapItem(world, cell, SpellScroll, 1304), spell(id) {}

int SpellScrollItem::Activate(Hero* hero, bool showMessage) {
    if (!MapItem::Activate(hero, showMessage)) return 0;
    // Name and picture are both offsets by spell id: spell 3 uses text 869 and picture 730.
    const String text = String::Format(GameText(kScrollText), GameText(kSpellNames + spell));
    GetWorld().Core().ShowMessage(hero->Owner(), GameText(GetNameTextId()), text, kSpellPictures + spell);
    // Learned without the spell level limit that a mage guild applies before it calls Learn.
    hero->Spells().Learn(static_cast<u16>(spell));
    return 1;
}

void SpellScrollItem::SavePayload(MemoryStream& out) const { out.WriteU16(static_cast<u16>(spell)); }
