#include "world/map_guard.h"

#include <cmath>

#include "world/creature_info.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/player.h"

namespace {
constexpr int kJoinQuestionText = 55;
constexpr int kFleeQuestionText = 56;
}  // namespace

MapGuard::MapGuard(Point cell, int32_t creature, int32_t count, int32_t roll, int32_t disp, uint8_t fixed)
    : joinRoll(roll), stack(creature, count), avatar(785 + creature), disposition(disp), fixedCount(fixed) {
    x = cell.x;
    y = cell.y;
    movable = 1;
    if (count == 0 && IsCreatureType(creature))
        stack.count = RandomCount(TheGameCore.GetWorld().Seed(), kCreatureInfo[creature].power);
}

int32_t MapGuard::RandomCount(RandomSeed& rng, int32_t power) {
    const int r = rng.Next() % 50;
    const double p = power > 0 ? power : 1;
    return static_cast<int32_t>((150.0 + r) / std::sqrt(p));
}

int MapGuard::GetReaction(const Hero* hero) const {
    if (!hero) return Fight;
    const int64_t a = static_cast<uint32_t>(hero->GetArmy().Power());
    const int64_t p = IsCreatureType(stack.creature) ? kCreatureInfo[stack.creature].power : 0;
    const int64_t own = static_cast<int64_t>(static_cast<uint32_t>(stack.count)) * p;
    return ReactionFor(disposition, joinRoll, own, a, hero->GetStat(Stat::Persuasion));
}

int MapGuard::ReactionFor(int32_t disposition, int32_t joinRoll, int64_t own, int64_t a, int32_t persuasionStat) {
    const bool scared = disposition != Hostile && 2 * own < a;
    int64_t persuasion = static_cast<int64_t>(persuasionStat) + 5;
    if (persuasion > 100) persuasion = 100;
    const bool willing =
        disposition == Joins || (disposition == MayJoin && own < a && static_cast<int64_t>(joinRoll) < persuasion);
    if (scared && willing) return FleeOrJoin;
    if (scared) return Flee;
    if (willing) return Join;
    return Fight;
}

int MapGuard::Encounter(Hero* hero, Object*) {
    if (!hero) return 0;
    const int reaction = GetReaction(hero);
    if (message.Length() != 0) TheGameCore.ShowMessage(hero->Owner(), String(), message, -1);
    const String name = GameText(631 + 3 * stack.creature);
    if (reaction == FleeOrJoin || reaction == Join) {
        if (hero->OfferJoiningCreatures(stack, String(), String::Format(GameText(kJoinQuestionText), name))) return 1;
    }
    if (reaction == FleeOrJoin || reaction == Flee) {
        if (hero->Choices().ChooseToLetGo(hero, String::Format(GameText(kFleeQuestionText), name))) return 1;
    }
    TheGameCore.StartBattle(hero, this);
    return 0;
}

void MapGuard::OnNewWeek(const WeekEvent&) {
    if (!fixedCount) stack.Grow(1);
}
