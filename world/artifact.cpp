/*
 * Turns artifact records into objects and tests whether a hero's numbers allow one to be equipped.
 * Read takes the fixed fields, checks them, then reads the bonus list, and the caller owns the
 * object it returns. The base equip hooks do nothing; derived classes override them.
 */
#include "world/artifact.h"

#include "world/data_reader.h"
#include "world/hero_template.h"
#include "world/own_cnst_template.h"

Artifact::~Artifact() = default;

void Artifact::OnEquip(Hero*) {}
void Artifact::OnUnequip(Hero*) {}

// Skill level 0 counts as held; only -1 fails a skill requirement.
bool Artifact::CanBeUsedWith(int hero_level, int required_skill_level) const {
    const bool level_ok = requiredLevel == 0 || hero_level >= requiredLevel;
    const bool skill_ok = requiredSkill == -1 || required_skill_level != -1;
    return level_ok && skill_ok;
}

Artifact* Artifact::Read(DataReader& reader) {
    i16 name = 0, description = 0;
    u16 picture = 0, kind = 0, requiredLevel = 0;
    u8 value = 0, slotType = 0;
    i8 requiredSkill = -1;
    if (!reader.I16(name) || !reader.I16(description) || !reader.U16(picture) || !reader.U16(kind) ||
        !reader.U8(value) || !reader.U8(slotType) || !reader.U16(requiredLevel) || !reader.I8(requiredSkill))
        return nullptr;
    // This null comes without a call to Fail, so the reader's state is what separates a skipped
    // record from a broken one.
    if (kind != 1) return nullptr;  // no bonus list follows; the entry stays null
    if (slotType >= kSlotTypeCount) {
        reader.Fail("slot type %u is above 8", slotType);
        return nullptr;
    }
    if (requiredSkill < -1 || requiredSkill >= kSkillCount) {
        reader.Fail("required skill %d is neither -1 nor 0..21", requiredSkill);
        return nullptr;
    }
    StatBlock bonuses;
    if (!ReadStatList(reader, bonuses)) return nullptr;
    return new BonusArtifact(name, description, value, slotType, requiredLevel, requiredSkill, picture, bonuses);
}
