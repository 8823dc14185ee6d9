/*
 * Draws a guild level's spells when it is built, teaches them to heroes and refills the points of
 * one who stays. DrawSpells fills offered_, which OnHeroEnter reads, so OnBuilt draws before it
 * teaches a hero already in the castle. Save and Load must keep the same order, offered before
 * taught.
 */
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
bool WriteList(MemoryStream& out, const Array<u16>& list) {
    bool ok = out.WriteCount16(list.Count());
    for (u16 v : list) ok = out.WriteU16(v) && ok;
    return ok;
}

bool ReadList(MemoryStream& in, Array<u16>& list) {
    u16 n = 0;
    if (!in.ReadU16(&n)) return false;
    // Two bytes per entry must still be there, so the unchecked reads below cannot run out; a
    // refusal leaves the list untouched.
    if (static_cast<u32>(n) * 2 > in.Remaining()) return false;
    list.Clear();
    for (u16 i = 0; i < n; ++i) {
        u16 v = 0;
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
    // The level is the type less 36: types 36 to 40 give 0 to 4, the range the tables are indexed
    // with here.
    if (faction < 0 || faction >= 6 || level_ >= 5) return;
    RandomSpellSelection(GetCastle()->GetWorld().Seed(), offered_, GuildSpellMasks[faction][level_],
                         GuildSpellCounts[faction][level_]);
}

void MageGuild::OnBuilt() {
    DrawSpells();
    if (Hero* hero = GetCastle()->GetVisitingHero()) OnHeroEnter(hero);
}

void MageGuild::OnHeroEnter(Hero* hero) {
    // The limit is exclusive: with 3, a level 3 spell is not learned.
    const i32 limit = hero->GetStat(Stat::SpellLevelLimit);
    for (u16 id : offered_)
        if (IsSpellId(id) && kSpellInfo[id].level < limit) hero->Spells().Learn(id);
    const u16 index = hero->Template()->index;
    // Each template index is recorded once, however often the hero enters.
    for (u16 t : taught_)
        if (t == index) return;
    taught_.Append(index);
}

void MageGuild::OnNewDay() {
    Hero* hero = GetCastle()->GetVisitingHero();
    if (!hero) return;
    const i32 maximum = hero->MaxSpellPoints();
    // Points already above the maximum are kept.
    if (hero->spellPoints < maximum) hero->spellPoints = maximum;
}
