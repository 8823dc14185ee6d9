// The artifacts a hero carries: fourteen equipment slots, each for one slot type, and an
// unlimited backpack. Equipped artifacts apply their bonuses to the hero; carried ones do
// nothing.
#pragma once

#include "engine/util/types.h"

#include "engine/util/array.h"

class Hero;

struct ArtifactSlot {
    i32 slot = 0;
    u16 artifact = kNoArtifact;

    static constexpr u16 kNoArtifact = 0xFFFF;
    bool IsEmpty() const { return artifact == kNoArtifact; }
};

constexpr int kArtifactSlotCount = 14;
// The artifact slot type each equipment slot accepts.
extern const i32 ArtifactSlotTypes[kArtifactSlotCount];

class HeroArtifacts {
public:
    explicit HeroArtifacts(Hero* owner);

    // Whether the owner may equip the artifact (level and skill requirements).
    bool CanUse(u16 id) const;
    // Puts the artifact into the slot and applies it; no slot-type or use test here.
    void Equip(u16 id, int slot);
    // Empties the slot and takes the artifact's bonuses back; returns the id it held.
    u16 Unequip(int slot);
    void AddToBackpack(u16 id);
    // Automatic placement of a gained artifact: the first free slot of its type when the
    // owner may use it, else the backpack.
    void Add(u16 id);
    // The slot type shown for an equipment entry: its artifact's when it holds one.
    i32 SlotType(const ArtifactSlot& entry) const;
    // Empties equipment (slot order) and backpack into the list. Equipped artifacts are
    // unequipped first, so the loser keeps none of their bonuses.
    void TakeAll(Array<u16>& list);

    const ArtifactSlot& Slot(int i) const { return equipment_[static_cast<u32>(i)]; }
    const Array<ArtifactSlot>& Equipment() const { return equipment_; }
    const Array<u16>& Backpack() const { return backpack_; }
    // The carried ids, for the widgets that rearrange them.
    Array<u16>& Backpack() { return backpack_; }
    Hero* Owner() const { return owner_; }

private:
    Array<ArtifactSlot> equipment_;
    Array<u16> backpack_;
    Hero* owner_;
};
