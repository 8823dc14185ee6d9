#include "world/vis_cnst.h"

#include "engine/platform/memory_stream.h"
#include "world/creature_info.h"
#include "world/game.h"
#include "world/hero_template.h"
#include "world/vis_cnst_template.h"

void VisCnst::OnNewDay() {}
void VisCnst::OnNewWeek(const WeekEvent&) {}

void VisCnst::Save(MemoryStream& out) const {
    out.WriteArmy(guards_);
    out.WriteString(message);
    out.WriteU16(static_cast<uint16_t>(visitors.Count()));
    for (uint16_t v : visitors) out.WriteU16(v);
    out.WriteU8(1);
    SaveKindData(out);
}

bool VisCnst::Load(MemoryStream& in) {
    if (in.Remaining() < 42 || !in.ReadArmy(&guards_)) return false;
    if (!in.ReadString(&message)) return false;
    uint16_t n = 0;
    if (!in.ReadU16(&n) || n * 2u > in.Remaining()) return false;
    visitors.Clear();
    for (uint16_t i = 0; i < n; ++i) {
        uint16_t v = 0;
        in.ReadU16(&v);
        visitors.Append(v);
    }
    uint8_t flag = 0;
    if (!in.ReadU8(&flag)) return false;
    if (flag == 0) {
        SetKindDefaults();
        return true;
    }
    return LoadKindData(in);
}

CreatureDwelling::CreatureDwelling(const VisCnstTemplate* cnst_template, Point cell, int32_t creatureType)
    : VisCnst(cnst_template, cell, true),
      growth(IsCreatureType(creatureType) ? kCreatureInfo[creatureType].growth : 0),
      creature(creatureType) {}

void CreatureDwelling::SaveKindData(MemoryStream& out) const { out.WriteU32(static_cast<uint32_t>(available)); }

bool CreatureDwelling::LoadKindData(MemoryStream& in) {
    uint32_t n = 0;
    if (!in.ReadU32(&n) || n > 0x7FFFFFFFu) return false;
    available = static_cast<int32_t>(n);
    return true;
}

void SkillTeacher::SaveKindData(MemoryStream& out) const {
    out.WriteU8(static_cast<uint8_t>(skill));
    out.WriteU8(static_cast<uint8_t>(players.Count()));
    for (int32_t p : players) out.WriteU8(static_cast<uint8_t>(p));
}

bool SkillTeacher::LoadKindData(MemoryStream& in) {
    uint8_t s = 0, n = 0;
    if (!in.ReadU8(&s) || s >= kSkillCount || !in.ReadU8(&n) || n > in.Remaining()) return false;
    skill = s;
    players.Clear();
    for (uint8_t i = 0; i < n; ++i) {
        uint8_t p = 0;
        in.ReadU8(&p);
        players.Append(p);
    }
    return true;
}

void SkillTeacher::SetKindDefaults() { skill = TheGame.GetWorld().Seed().Next() % kSkillCount; }
