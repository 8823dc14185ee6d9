#include "world/mage_guild.h"

#include "engine/platform/memory_stream.h"
#include "world/building_tables.h"
#include "world/castle.h"
#include "world/castle_type.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/hero_template.h"
#include "world/random_seed.h"
#include "world/spell_info.h"

namespace {
bool WriteList(MemoryStream& out, const Array<uint16_t>& list) {
    bool ok = out.WriteCount16(list.Count());
    for (uint16_t v : list) ok = out.WriteU16(v) && ok;
    return ok;
}

bool ReadList(MemoryStream& in, Array<uint16_t>& list) {
    uint16_t n = 0;
    if (!in.ReadU16(&n)) return false;
    if (static_cast<u32>(n) * 2 > in.Remaining()) return false;
    list.Clear();
    for (uint16_t i = 0; i < n; ++i) {
        uint16_t v = 0;
        in.ReadU16(&v);
        list.Append(v);
    }
    return true;
}
}  // namespace

void MageGuild::Save(MemoryStream& out) const {
    WriteList(out, offered_);
    WriteList(out, taught_);
}

bool MageGuild::Load(MemoryStream& in) {
    MarkInitialised();
    if (!ReadList(in, offered_)) return false;
    // Ids outside the spell table would index past it when taught.
    for (u32 i = 0; i < offered_.Count();) {
        if (IsSpellId(offered_[i]))
            ++i;
        else
            offered_.RemoveAt(i);
    }
    return ReadList(in, taught_);
}

void MageGuild::DrawSpells() {
    const int faction = GetCastle()->Type()->faction;
    if (faction < 0 || faction >= 6 || level_ >= 5) return;
    RandomSpellSelection(TheGameCore.GetWorld().Seed(), offered_, GuildSpellMasks[faction][level_],
                         GuildSpellCounts[faction][level_]);
}

void MageGuild::OnBuilt() {
    DrawSpells();
    if (Hero* hero = GetCastle()->GetVisitingHero()) OnHeroEnter(hero);
}

void MageGuild::OnHeroEnter(Hero* hero) {
    const int32_t limit = hero->GetStat(Stat::SpellLevelLimit);
    for (uint16_t id : offered_)
        if (IsSpellId(id) && kSpellInfo[id].level < limit) hero->Spells().Learn(id);
    const uint16_t index = hero->Template()->index;
    for (uint16_t t : taught_)
        if (t == index) return;
    taught_.Append(index);
}

void MageGuild::OnNewDay() {
    Hero* hero = GetCastle()->GetVisitingHero();
    if (!hero) return;
    const int32_t maximum = hero->MaxSpellPoints();
    if (hero->spellPoints < maximum) hero->spellPoints = maximum;
}
