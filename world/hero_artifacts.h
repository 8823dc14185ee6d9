// The artifacts a hero carries: fourteen equipment slots, each for one slot type, and an
// unlimited backpack. Equipped artifacts apply their bonuses to the hero; carried ones do
// nothing.
#pragma once

#include <cstdint>

#include "engine/util/array.h"

class Hero;

struct ArtifactSlot {
    int32_t slot = 0;
    uint16_t artifact = kNoArtifact;

    static constexpr uint16_t kNoArtifact = 0xFFFF;
    bool IsEmpty() const { return artifact == kNoArtifact; }
};

constexpr int kArtifactSlotCount = 14;
// The artifact slot type each equipment slot accepts.
extern const int32_t ArtifactSlotTypes[kArtifactSlotCount];

class HeroArtifacts {
public:
    explicit HeroArtifacts(Hero* owner);

    // Whether the owner may equip the artifact (level and skill requirements).
    bool CanUse(uint16_t id) const;
    // Puts the artifact into the slot and applies it; no slot-type or use test here.
    void Equip(uint16_t id, int slot);
    // Empties the slot and takes the artifact's bonuses back; returns the id it held.
    uint16_t Unequip(int slot);
    void AddToBackpack(uint16_t id);
    // Automatic placement of a gained artifact: the first free slot of its type when the
    // owner may use it, else the backpack.
    void Add(uint16_t id);
    // The slot type shown for an equipment entry: its artifact's when it holds one.
    int32_t SlotType(const ArtifactSlot& entry) const;
    // Empties equipment (slot order) and backpack into the list. Equipped artifacts are
    // unequipped first, so the loser keeps none of their bonuses.
    void TakeAll(Array<uint16_t>& list);

    const ArtifactSlot& Slot(int i) const { return equipment_[static_cast<u32>(i)]; }
    const Array<ArtifactSlot>& Equipment() const { return equipment_; }
    const Array<uint16_t>& Backpack() const { return backpack_; }
    // The carried ids, for the widgets that rearrange them.
    Array<uint16_t>& Backpack() { return backpack_; }
    Hero* Owner() const { return owner_; }

private:
    Array<ArtifactSlot> equipment_;
    Array<uint16_t> backpack_;
    Hero* owner_;
};
