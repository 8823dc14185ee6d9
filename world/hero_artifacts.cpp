#include "world/hero_artifacts.h"

#include "world/artifact.h"
#include "world/game_core.h"
#include "world/hero.h"

const int32_t ArtifactSlotTypes[kArtifactSlotCount] = {0, 1, 2, 4, 4, 5, 5, 3, 6, 7, 8, 8, 8, 8};

namespace {
Artifact* FindArtifact(uint16_t id) {
    GameDatabase& db = TheGameCore.Database();
    return id < db.artifacts.Count() ? db.artifacts[id] : nullptr;
}
}  // namespace

HeroArtifacts::HeroArtifacts(Hero* owner) : owner_(owner) {
    for (int i = 0; i < kArtifactSlotCount; ++i) {
        ArtifactSlot slot;
        slot.slot = i;
        equipment_.Append(slot);
    }
}

bool HeroArtifacts::CanUse(uint16_t id) const {
    Artifact* artifact = FindArtifact(id);
    return artifact && artifact->CanBeUsedBy(owner_);
}

void HeroArtifacts::Equip(uint16_t id, int slot) {
    if (slot < 0 || static_cast<u32>(slot) >= equipment_.Count()) return;
    equipment_[static_cast<u32>(slot)].artifact = id;
    if (Artifact* artifact = FindArtifact(id)) artifact->OnEquip(owner_);
}

uint16_t HeroArtifacts::Unequip(int slot) {
    if (slot < 0 || static_cast<u32>(slot) >= equipment_.Count()) return ArtifactSlot::kNoArtifact;
    ArtifactSlot& entry = equipment_[static_cast<u32>(slot)];
    const uint16_t id = entry.artifact;
    if (entry.IsEmpty()) return id;
    entry.artifact = ArtifactSlot::kNoArtifact;
    if (Artifact* artifact = FindArtifact(id)) artifact->OnUnequip(owner_);
    return id;
}

void HeroArtifacts::AddToBackpack(uint16_t id) { backpack_.Append(id); }

void HeroArtifacts::Add(uint16_t id) {
    Artifact* artifact = FindArtifact(id);
    if (artifact && artifact->CanBeUsedBy(owner_)) {
        for (u32 i = 0; i < equipment_.Count(); ++i) {
            if (ArtifactSlotTypes[i] == artifact->slot_type && equipment_[i].IsEmpty()) {
                Equip(id, static_cast<int>(i));
                return;
            }
        }
    }
    AddToBackpack(id);
}

int32_t HeroArtifacts::SlotType(const ArtifactSlot& entry) const {
    if (!entry.IsEmpty())
        if (Artifact* artifact = FindArtifact(entry.artifact)) return artifact->slot_type;
    const int32_t slot = entry.slot;
    return slot >= 0 && slot < kArtifactSlotCount ? ArtifactSlotTypes[slot] : -1;
}

void HeroArtifacts::TakeAll(Array<uint16_t>& list) {
    for (u32 i = 0; i < equipment_.Count(); ++i) {
        if (equipment_[i].IsEmpty()) continue;
        // A list that cannot grow drops the id; the slot is emptied all the same.
        list.Append(Unequip(static_cast<int>(i)));
    }
    for (uint16_t id : backpack_) list.Append(id);
    backpack_.Clear();
}
