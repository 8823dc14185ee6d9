/*
 * Picks the building a castle should aim for and spends the player's resources on creatures, a
 * hero or that building. ChooseBuild ranks the unbuilt buildings by StrategyKey and falls back on
 * the prerequisite they most often lack. Spend calls it once to learn the threat and again after
 * recruiting, since both draw on the same resources. The dwelling lists are snapshots: stock is
 * read live through their pointers, but a newly built dwelling appears only after another Collect.
 */
#include "ai/castle_planner.h"

#include <algorithm>

#include "ai/danger_map.h"
#include "ai/ai_player.h"
#include "world/army.h"
#include "world/building_tables.h"
#include "world/castle.h"
#include "world/creature_info.h"
#include "world/dwelling_building.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/hero_template.h"
#include "world/income_building.h"
#include "world/mage_guild.h"
#include "world/mana_building.h"
#include "world/tavern.h"
#include "world/world.h"

namespace {

u32 SaturateU32(u64 v) { return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<u32>(v); }

u32 CreaturePower(i32 creature) { return IsCreatureType(creature) ? kCreatureInfo[creature].power : 0; }

// Whether the strategy names the building, and its key.
bool StrategyKey(const AIPlayer* owner, BuildStrategy strategy, Building* b, i32* key) {
    // The key means something only when the result is true. ChooseBuild tries larger keys first.
    switch (strategy) {
        case BuildStrategy::Dwellings:
            // A dwelling ranks by its creature's tier, so tier 5 is tried before an income
            // building, which gets 1 when it yields resource 0 and 0 otherwise.
            if (DwellingBuilding* d = ObjectAs<DwellingBuilding>(b)) {
                *key = IsCreatureType(d->Creature()) ? kCreatureInfo[d->Creature()].tier : 0;
                return true;
            }
            if (IncomeBuilding* inc = ObjectAs<IncomeBuilding>(b)) {
                *key = inc->Income()[0] != 0 ? 1 : 0;
                return true;
            }
            return false;
        case BuildStrategy::Magic: *key = 1; return ObjectAs<MageGuild>(b) || ObjectAs<ManaBuilding>(b);
        case BuildStrategy::Defence: *key = 1; return b->Type() >= kMoat && b->Type() <= kUpperTower;
        case BuildStrategy::Income:
            if (IncomeBuilding* inc = ObjectAs<IncomeBuilding>(b)) {
                *key = 1;
                // Only the first resource with income counts, in index order. With 3500 of
                // resource 0 lacking the key is 3500 / 1000 + 1 = 4; with 6 of resource 3 lacking
                // it is 7, so that building comes first.
                for (int r = 0; r < Resources::kCount; ++r)
                    if (inc->Income()[r] != 0) {
                        *key = ResourceNeed(owner, r) + 1;
                        break;
                    }
                return true;
            }
            return false;
        case BuildStrategy::Any: *key = 1; return true;
    }
    return false;
}

void Tally(Array<PrereqCount>& tally, u16 type) {
    for (PrereqCount& c : tally)
        if (c.type == type) {
            // The count stops at its top value, because wrapping to 0 would turn the most wanted
            // type into the least wanted.
            if (c.tally != 0xFFFF) ++c.tally;
            return;
        }
    tally.Append(PrereqCount{1, type});
}

}  // namespace

i32 ResourceNeed(const AIPlayer* player, int resource) {
    // The divisors bring the resources to one scale: 1000 of resource 0 weigh as much as 2 of
    // resource 1 or 2, or 1 of a later one. Division drops the remainder, so lacking 999 of
    // resource 0 counts as no need.
    if (!player || resource < 0 || resource >= Resources::kCount) return 0;
    const i32 b = player->buildNeed[resource];
    if (resource == 0) return b / 1000;
    if (resource <= 2) return b / 2;
    return b;
}

void CastlePlan::ChooseBuild(BuildStrategy s, bool strict) {
    strategy = s;
    threat = owner->GetDangerMap().ThreatAt(castle->x, castle->y);
    // Runs before the states are read below, so that the choice rests on what the castle can build
    // now.
    castle->UpdateBuildAvailability();

    SortedArray<Building*> candidates;
    const CastleBuildings& buildings = castle->Buildings();
    for (u32 i = 0; i < buildings.Count(); ++i) {
        Building* b = buildings.At(i);
        i32 key = 0;
        if (b->State() == BuildingState::Built || !StrategyKey(owner, s, b, &key)) continue;
        candidates.InsertSorted(b, key);
    }
    chosenBuilding = nullptr;
    if (candidates.IsEmpty()) return;

    Array<PrereqCount> tally;
    Array<u16> missing;
    // Walks from the end, where the largest keys are. If key 5 is too expensive and key 3 is
    // buildable, a strict call picks key 3 and a lenient one key 5.
    for (u32 i = candidates.Count(); i-- > 0;) {
        Building* b = candidates[i].value;
        const i32 state = b->State();
        if (state == BuildingState::Buildable || (state == BuildingState::TooExpensive && !strict)) {
            chosenBuilding = b;
            return;
        }
        // These counts matter only when the loop ends without a pick; a buildable candidate with a
        // smaller key still wins over any prerequisite.
        if (state == BuildingState::Unavailable) {
            missing.Truncate(0);
            buildings.CollectMissingPrerequisites(b, missing);
            for (u16 t : missing) Tally(tally, t);
        }
    }
    const u16 t = MostFrequentPrerequisite(tally);
    if (t == 0xFFFF) return;
    // The prerequisite need not belong to the strategy. The search goes one step deep: if this
    // building cannot be picked either, chosenBuilding stays null.
    if (Building* b = castle->FindBuilding(t)) {
        const i32 state = b->State();
        if (state == BuildingState::Buildable || (state == BuildingState::TooExpensive && !strict)) chosenBuilding = b;
    }
}

int CastlePlan::Spend() {
    // Needed for the fresh threat value read next. Unless a hero is hired, the building it picks
    // is replaced by the second call.
    ChooseBuild(strategy, true);
    if (threat != 0) {
        DwellingList list(castle);
        // The garrison is filled up to one and a half times the threat, so 1000 gives a limit of
        // 1500. The sum is taken in 64 bits so that a large threat cannot wrap to a small limit.
        RecruitFromDwellings(list, castle->Garrison(), SaturateU32(static_cast<u64>(threat) + (threat >> 1)));
        Resources cost;
        Tavern* tavern = nullptr;
        // Asked after recruiting, so creatures have first call on the money and the hero must be
        // affordable from what is left.
        if (GetHireableHero(&cost, &tavern) && tavern && owner->GetResources().TimesAffordable(cost) != 0) {
            tavern->HireHero();
            return 1;
        }
    }
    // Recruiting may have used up what the first choice needed, so the building is chosen again
    // from the remaining resources.
    ChooseBuild(strategy, true);
    if (chosenBuilding) castle->Build(chosenBuilding);
    return 0;
}

Hero* CastlePlan::GetHireableHero(Resources* cost, Tavern** tavern) const {
    // Both out parameters may be null. The tavern is reset on every call, while the cost is
    // written only on success. Whether the player can pay is left to the caller.
    if (tavern) *tavern = nullptr;
    if (owner->Heroes().Count() >= static_cast<u32>(Tavern::kMaxHeroes)) return nullptr;
    if (castle->GetVisitingHero()) return nullptr;
    Tavern* t = castle->GetTavern(true);
    if (!t) return nullptr;
    Hero* hero = t->GetHero();
    if (!hero) return nullptr;
    if (tavern) *tavern = t;
    if (cost) *cost = hero->Template()->hireCost;
    return hero;
}

DwellingList::DwellingList(Castle* c) : owner(c->OwnerPlayer()), castle(c) { Collect(); }

void DwellingList::Collect() {
    dwellings.Truncate(0);
    const CastleBuildings& buildings = castle->Buildings();
    for (u32 i = 0; i < buildings.Count(); ++i) {
        DwellingBuilding* d = ObjectAs<DwellingBuilding>(buildings.At(i));
        // RecruitFromDwellings and RecruitablePower index kCreatureInfo without a check of their
        // own and rely on this filter.
        if (!d || !d->IsBuilt() || d->stock <= 0 || !IsCreatureType(d->Creature())) continue;
        // Small keys come first here, so the tier is turned around: tier 7 gets 248 and tier 1
        // gets 254.
        dwellings.InsertSorted(d, 255 - kCreatureInfo[d->Creature()].tier);
    }
}

void RecruitFromDwellings(DwellingList& list, Army& army, u32 limit) {
    if (!list.owner) return;
    Resources& stock = list.owner->GetResources();
    // The army's present power counts towards the limit; an army already at the limit buys
    // nothing.
    u32 p = static_cast<u32>(army.Power());
    for (Keyed<DwellingBuilding*>& entry : list.dwellings) {
        if (p >= limit) break;
        DwellingBuilding* d = entry.value;
        const i32 c = d->Creature();
        if (!army.HasRoomFor(c)) continue;
        const CreatureInfo& info = kCreatureInfo[c];
        // At least 1, because it divides below.
        const u32 power = std::max<u32>(info.power, 1);
        u64 n = static_cast<u64>(std::max(0, stock.TimesAffordable(info.cost)));
        n = std::min<u64>(n, static_cast<u64>(std::max(0, d->stock)));
        // Buys just enough to pass the limit: at power 1200 with limit 1500 and creatures of power
        // 100, 300 / 100 + 1 = 4 are wanted, giving 1600. The 64-bit 1 keeps the sum from wrapping
        // to 0 when the limit has all bits set.
        n = std::min<u64>(n, (limit - p) / power + 1ull);
        if (n == 0) continue;
        army.Add(c, static_cast<i32>(n));
        d->stock -= static_cast<i32>(n);
        for (int r = 0; r < Resources::kCount; ++r)
            stock[r] = SaturateToInt32(static_cast<i64>(stock[r]) - static_cast<i64>(n) * info.cost[r]);
        p = SaturateU32(static_cast<u64>(p) + n * info.power);
    }
}

// The resources are a copy, reduced as if each purchase were made, so one sum of money is not
// counted for two dwellings. Army room is not considered, so the result can exceed what
// RecruitFromDwellings manages to add.
u32 RecruitablePower(const DwellingList& list, Resources resources) {
    u64 total = 0;
    for (const Keyed<DwellingBuilding*>& entry : list.dwellings) {
        const DwellingBuilding* d = entry.value;
        const CreatureInfo& info = kCreatureInfo[d->Creature()];
        u64 n = static_cast<u64>(std::max(0, resources.TimesAffordable(info.cost)));
        n = std::min<u64>(n, static_cast<u64>(std::max(0, d->stock)));
        if (n == 0) continue;
        for (int r = 0; r < Resources::kCount; ++r)
            resources[r] = SaturateToInt32(static_cast<i64>(resources[r]) - static_cast<i64>(n) * info.cost[r]);
        total += n * info.power;
    }
    return SaturateU32(total);
}

MageGuildList::MageGuildList(Castle* c) : owner(c->OwnerPlayer()), castle(c) { Collect(); }

void MageGuildList::Collect() {
    guilds.Truncate(0);
    const CastleBuildings& buildings = castle->Buildings();
    for (u32 i = 0; i < buildings.Count(); ++i) {
        MageGuild* g = ObjectAs<MageGuild>(buildings.At(i));
        if (g && g->IsBuilt()) guilds.Append(g);
    }
}

void MageGuildList::CollectSpells(Array<u16>& out) const {
    out.Truncate(0);
    // A spell offered by two guilds is listed twice.
    for (const MageGuild* g : guilds)
        for (u16 spell : g->OfferedSpells()) out.Append(spell);
}

void MergeArmiesByWeight(Army& first, Army& second, int weightFlags) {
    struct Entry {
        u64 weight;
        i32 creature;
        i32 count;
    };
    Entry list[2 * Army::kSlots];
    int n = 0;
    // Alternates between the armies, first before second in each slot. The stable sort keeps this
    // order for ties, and with no flags set every weight is 1, so it decides everything.
    for (int slot = 0; slot < Army::kSlots; ++slot)
        for (Army* army : {&first, &second}) {
            const CreatureStack& s = (*army)[slot];
            if (s.IsEmpty()) continue;
            u64 w = 1;
            if (weightFlags & kWeighPower)
                w = static_cast<u64>(static_cast<u32>(std::max(0, s.count))) * CreaturePower(s.creature);
            // Clamped before the speed is multiplied in, so the product fits 64 bits. With both
            // flags, 20 creatures of power 50 and speed 6 weigh 1000 * 6 = 6000.
            w = std::min<u64>(w, 0xFFFFFFFFull);
            if (weightFlags & kWeighSpeed) w *= IsCreatureType(s.creature) ? kCreatureInfo[s.creature].speed : 0;
            list[n++] = Entry{std::min<u64>(w, 0xFFFFFFFFull), s.creature, s.count};
        }
    // Heaviest first; equal weights keep their slot-by-slot order.
    std::stable_sort(list, list + n, [](const Entry& a, const Entry& b) { return a.weight > b.weight; });
    int m = 0;
    // Merges in place, which works because m never passes i. A stack joins the heaviest entry of
    // its creature without a new sort: B 100, A 90, A 80 ends as B, then A.
    for (int i = 0; i < n; ++i) {
        int j = 0;
        while (j < m && list[j].creature != list[i].creature) ++j;
        if (j < m) {
            list[j].count = SaturateCount(static_cast<i64>(list[j].count) + list[i].count);
        } else {
            list[m++] = list[i];
        }
    }
    // Emptied only now, when every stack has been copied into the list.
    first.Clear();
    second.Clear();
    for (int i = 0; i < m; ++i) {
        if (i < Army::kSlots)
            first.SetSlot(i, list[i].creature, list[i].count);
        else
            second.SetSlot(i - Army::kSlots, list[i].creature, list[i].count);
    }
}

u16 MostFrequentPrerequisite(const Array<PrereqCount>& tally) {
    if (tally.IsEmpty()) return 0xFFFF;
    PrereqCount best = tally[0];
    for (u32 i = 1; i < tally.Count(); ++i)
        if (tally[i].tally > best.tally) best = tally[i];
    return best.type;
}
