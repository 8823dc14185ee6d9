// The spell scrolls of the shipped maps teach what the nearest start's army can use: a battle
// spell cast only on the caster's own side must admit at least one creature of that faction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/game.h"
#include "tools/lib/play.h"
#include "world/castle.h"
#include "world/castle_type.h"
#include "world/creature_info.h"
#include "world/map_item.h"
#include "world/player.h"
#include "world/spell_info.h"
#include "world/world.h"

namespace {

// The rules' target flags: bit 0 the caster's side, bit 1 the enemy's; bits 2, 3 and 4 the
// creatures without morale, the lifeless and the living; bits 5 and 6 those that do not shoot
// and those that do. A creature immune to a school carries bit 12 + school.
bool OwnSideMayReceive(const SpellInfo& spell, const CreatureInfo& creature) {
    const u32 flags = spell.targetFlags, abilities = creature.abilities;
    if ((flags & 0x1) == 0 || (abilities & (0x1000u << spell.school)) != 0) return false;
    const bool noMorale = (abilities & 0x100) != 0, lifeless = (abilities & 0x200) != 0;
    const u32 kind = (noMorale ? 0x4 : 0) | (lifeless ? 0x8 : 0) | (!noMorale && !lifeless ? 0x10 : 0);
    const u32 group = creature.shots != 0 ? 0x40 : 0x20;
    // Every kind the creature is of must be admitted, and its shooting group.
    return (flags & kind) == kind && (flags & group) != 0;
}

bool ArmyCanUse(int spell, int faction) {
    const SpellInfo& info = kSpellInfo[spell];
    if (info.battle == 0 || info.targetFlags == 0 || (info.targetFlags & 0x2) != 0) return true;
    for (int type = 0; type < kFirstNeutralCreature; ++type)
        if (kCreatureInfo[type].faction == faction + 1 && OwnSideMayReceive(info, kCreatureInfo[type])) return true;
    return false;
}

TEST(ShippedMaps, ScrollsTeachSpellsTheNearestStartsArmyCanUse) {
    const char* const maps[] = {"duel.twm", "three_crowns.twm", "four_winds.twm", "sixfold_realm.twm"};
    for (const char* map : maps) {
        SCOPED_TRACE(map);
        twtool::PlayOptions options;
        options.map = std::string(TW_GAME_DIR) + "/Maps/" + map;
        options.seed = 1;
        options.days = 1;
        std::string error;
        ASSERT_TRUE(twtool::StartComputerGame(options, &error)) << error;
        World& world = TheGame.GetWorld();
        int scrolls = 0;
        for (MapItem* item : world.MapItems()) {
            const SpellScrollItem* scroll = ObjectAs<SpellScrollItem>(item);
            if (scroll == nullptr) continue;
            ++scrolls;
            const Castle* nearest = nullptr;
            int best = 1 << 30;
            for (Player* player : world.Players())
                for (Castle* castle : player->Castles()) {
                    const int d = std::max(std::abs(castle->x - item->x), std::abs(castle->y - item->y));
                    if (d < best) best = d, nearest = castle;
                }
            ASSERT_NE(nearest, nullptr);
            ASSERT_NE(nearest->Type(), nullptr);
            EXPECT_TRUE(ArmyCanUse(scroll->spell, nearest->Type()->faction))
                << "spell " << scroll->spell << " at (" << item->x << ", " << item->y << "), " << best
                << " cells from a start of faction " << nearest->Type()->faction;
        }
        EXPECT_GT(scrolls, 0);
        twtool::EndComputerGame();
    }
}

}  // namespace
