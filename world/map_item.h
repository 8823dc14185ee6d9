// A one-cell object a hero picks up by stepping on it, after which it leaves the map: a pile of
// a resource, a camp, a treasure chest, an artifact, a spell scroll or a plain item. It may
// carry a message and up to seven guard stacks that must be beaten first. Every kind answers
// only its own type tag, so "any map item" is asked with AsMapItem.
#pragma once

#include "engine/util/types.h"

#include "engine/util/point.h"
#include "engine/util/string.h"
#include "world/army.h"
#include "world/map_object.h"

class Hero;
class MemoryStream;

class MapItem : public MapObject {
public:
    TW_TYPE_TAG(MapItem)

    enum Kind : i32 { Resource = 0, Plain = 1, Camp = 2, TreasureChest = 3, ArtifactKind = 4, SpellScroll = 5 };
    static constexpr i32 kKindCount = 6;

    MapItem(World& world, Point cell, i32 kind, i32 avatar);

    // 1 when the item is used up and leaves the map. The base is the part every kind runs
    // first: the message, then the guards (a player no one is shown takes the item past them).
    virtual int Activate(Hero* hero, bool showMessage);
    // The kind's data of the map and saved-game file.
    virtual void SavePayload(MemoryStream& out) const = 0;
    virtual int GetNameTextId() const = 0;

    Army guards;
    String message;
    i32 avatar;
    i32 kind;
};

// The item when the object is a map item of any kind, else null.
MapItem* AsMapItem(Object* object);
const MapItem* AsMapItem(const Object* object);

// Values a map leaves open (type -1, amount 0) are drawn by the constructor.
class ResourceItem : public MapItem {
public:
    TW_TYPE_TAG(ResourceItem)
    int Activate(Hero* hero, bool showMessage) override;
    ResourceItem(World& world, Point cell, i32 type, i32 amount);
    void SavePayload(MemoryStream& out) const override;
    int GetNameTextId() const override { return 359 + type; }
    i32 type;
    i32 amount;
};

class PlainItem : public MapItem {
public:
    TW_TYPE_TAG(PlainItem)
    PlainItem(World& world, Point cell, i32 value);
    void SavePayload(MemoryStream& out) const override;
    int GetNameTextId() const override { return 366; }
    i32 value;
};

class CampItem : public MapItem {
public:
    TW_TYPE_TAG(CampItem)
    int Activate(Hero* hero, bool showMessage) override;
    CampItem(World& world, Point cell, i32 gold, i32 type, i32 amount);
    void SavePayload(MemoryStream& out) const override;
    int GetNameTextId() const override { return 367; }
    i32 type;
    i32 amount;
    i32 gold;
};

class TreasureChestItem : public MapItem {
public:
    TW_TYPE_TAG(TreasureChestItem)
    int Activate(Hero* hero, bool showMessage) override;
    TreasureChestItem(World& world, Point cell, i32 value);
    // What the chest offers the hero: value + value / 4 gold, or value plus the hero's
    // experience percent of it.
    i32 GoldAmount() const;
    i32 ExperienceAmount(const Hero* hero) const;
    void SavePayload(MemoryStream& out) const override;
    int GetNameTextId() const override { return 368; }
    i32 value;
};

class ArtifactItem : public MapItem {
public:
    TW_TYPE_TAG(ArtifactItem)
    int Activate(Hero* hero, bool showMessage) override;
    ArtifactItem(World& world, Point cell, i32 artifact);
    void SavePayload(MemoryStream& out) const override;
    int GetNameTextId() const override { return 370; }
    i32 artifact;
};

class SpellScrollItem : public MapItem {
public:
    TW_TYPE_TAG(SpellScrollItem)
    int Activate(Hero* hero, bool showMessage) override;
    SpellScrollItem(World& world, Point cell, i32 spell);
    void SavePayload(MemoryStream& out) const override;
    int GetNameTextId() const override { return 369; }
    i32 spell;
};
