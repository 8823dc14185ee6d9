/*
 * Fights with its own copy of the army and, when destroyed, stores that copy through writtenBack_,
 * which must still be valid then.
 */
#include "tools/lib/plain_battle_side.h"

namespace twtool {

PlainBattleSide::PlainBattleSide(GameCore& core, i32 sideIndex, const Army& stacks, const StatBlock& sideStats,
                                 i32 player, Army* writtenBack)
    : BattleSide(core, 0, sideIndex, sideStats), army_(stacks), player_(player), writtenBack_(writtenBack) {}

PlainBattleSide::~PlainBattleSide() {
    if (writtenBack_) *writtenBack_ = army_;
}

}  // namespace twtool
