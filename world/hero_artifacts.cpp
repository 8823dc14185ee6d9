/*
 * Moves artifact ids between a hero's equipment slots and backpack, calling the artifact's equip
 * or unequip hook on the hero as an id enters or leaves a slot. Ids are looked up in the world's
 * game database. Add chooses a place and goes through Equip or the backpack; TakeAll goes through
 * Unequip, so its hooks run there too. Backpack changes call no hook.
 */
#include "world/hero_artifacts.h"

#include "world/artifact.h"
#include "world/game_core.h"
#include "world/hero.h"

// Indexed by slot number. A type may repeat: slots 3 and 4 both take type 4, slots 10 to 13 type
// 8.
const i32 ArtifactSlotTypes[kArtifactSlotCount] = {0, 1, 2, 4, 4, 5, 5, 3, 6, 7, 8, 8, 8, 8};

namespace {
// An id beyond the database's table gives null, so callers test the result before using it.
Artifact* FindArtifact(const Hero* hero, u16 id) {
    GameDatabase& db = hero->GetWorld().Core().Database();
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

bool HeroArtifacts::CanUse(u16 id) const {
    Artifact* artifact = FindArtifact(owner_, id);
    return artifact && artifact->CanBeUsedBy(owner_);
}

void HeroArtifacts::Equip(u16 id, int slot) {
    if (slot < 0 || static_cast<u32>(slot) >= equipment_.Count()) return;
    equipment_[static_cast<u32>(slot)].artifact = id;
    if (Artifact* artifact = FindArtifact(owner_, id)) artifact->OnEquip(owner_);
    owner_->KeepSight();
}

u16 HeroArtifacts::Unequip(int slot) {
    if (slot < 0 || static_cast<u32>(slot) >= equipment_.Count()) return ArtifactSlot::kNoArtifact;
    ArtifactSlot& entry = equipment_[static_cast<u32>(slot)];
    const u16 id = entry.artifact;
    if (entry.IsEmpty()) return id;
    // The slot is emptied before the hook runs, so code called from OnUnequip already finds it
    // free.
    entry.artifact = ArtifactSlot::kNoArtifact;
    if (Artifact* artifact = FindArtifact(owner_, id)) artifact->OnUnequip(owner_);
    owner_->KeepSight();
    return id;
}

void HeroArtifacts::AddToBackpack(u16 id) { backpack_.Append(id); }

void HeroArtifacts::Add(u16 id) {
    Artifact* artifact = FindArtifact(owner_, id);
    if (artifact && artifact->CanBeUsedBy(owner_)) {
        for (u32 i = 0; i < equipment_.Count(); ++i) {
            if (ArtifactSlotTypes[i] == artifact->slotType && equipment_[i].IsEmpty()) {
                Equip(id, static_cast<int>(i));
                return;
            }
        }
    }
    AddToBackpack(id);
}

i32 HeroArtifacts::SlotType(const ArtifactSlot& entry) const {
    if (!entry.IsEmpty())
        if (Artifact* artifact = FindArtifact(owner_, entry.artifact)) return artifact->slotType;
    // An empty entry, or one with an unknown id, falls back on its own slot number: slot 7 gives
    // type 3, a number outside the table -1.
    const i32 slot = entry.slot;
    return slot >= 0 && slot < kArtifactSlotCount ? ArtifactSlotTypes[slot] : -1;
}

void HeroArtifacts::TakeAll(Array<u16>& list) {
    for (u32 i = 0; i < equipment_.Count(); ++i) {
        if (equipment_[i].IsEmpty()) continue;
        // A list that cannot grow drops the id; the slot is emptied all the same.
        list.Append(Unequip(static_cast<int>(i)));
    }
    for (u16 id : backpack_) list.Append(id);
    backpack_.Clear();
}
