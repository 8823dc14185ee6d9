#include "world/artifact.h"

#include "world/data_reader.h"
#include "world/hero_template.h"
#include "world/own_cnst_template.h"

Artifact::~Artifact() = default;

void Artifact::OnEquip(Hero*) {}
void Artifact::OnUnequip(Hero*) {}

bool Artifact::CanBeUsedWith(int hero_level, int required_skill_level) const {
    const bool level_ok = required_level == 0 || hero_level >= required_level;
    const bool skill_ok = required_skill == -1 || required_skill_level != -1;
    return level_ok && skill_ok;
}

Artifact* Artifact::Read(DataReader& reader) {
    i16 name = 0, description = 0;
    u16 picture = 0, kind = 0, required_level = 0;
    u8 value = 0, slot_type = 0;
    i8 required_skill = -1;
    if (!reader.I16(name) || !reader.I16(description) || !reader.U16(picture) || !reader.U16(kind) ||
        !reader.U8(value) || !reader.U8(slot_type) || !reader.U16(required_level) || !reader.I8(required_skill))
        return nullptr;
    if (kind != 1) return nullptr;  // no bonus list follows; the entry stays null
    if (slot_type >= kSlotTypeCount) {
        reader.Fail("slot type %u is above 8", slot_type);
        return nullptr;
    }
    if (required_skill < -1 || required_skill >= kSkillCount) {
        reader.Fail("required skill %d is neither -1 nor 0..21", required_skill);
        return nullptr;
    }
    StatBlock bonuses;
    if (!ReadStatList(reader, bonuses)) return nullptr;
    return new BonusArtifact(name, description, value, slot_type, required_level, required_skill, picture, bonuses);
}
