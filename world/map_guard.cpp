/*
 * Places creature stacks on the map and settles what happens when a hero meets one. Encounter asks
 * GetReaction, which gathers the two strengths and the hero's Persuasion and leaves the decision
 * to ReactionFor. The player's answers then end the meeting, or it comes to a battle.
 */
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

MapGuard::MapGuard(World& world, Point cell, i32 creature, i32 count, i32 roll, i32 disp, u8 fixed)
    : MapObject(world),
      joinRoll(roll),
      stack(creature, count),
      avatar(CreaturePicture(creature)),
      disposition(disp),
      fixedCount(fixed) {
    x = cell.x;
    y = cell.y;
    movable = 1;
    // Only a count of 0 with a valid creature type is drawn; the type check keeps the table index
    // in range.
    if (count == 0 && IsCreatureType(creature)) stack.count = RandomCount(world.Seed(), kCreatureInfo[creature].power);
}

i32 MapGuard::RandomCount(RandomSeed& rng, i32 power) {
    const int r = rng.Next() % 50;
    // A power below 1 counts as 1, which keeps the root above zero. Power 100 with r = 25 gives
    // 175 / 10, cut to 17.
    const double p = power > 0 ? power : 1;
    return static_cast<i32>((150.0 + r) / std::sqrt(p));
}

int MapGuard::GetReaction(const Hero* hero) const {
    if (!hero) return Fight;
    const i64 a = static_cast<u32>(hero->GetArmy().Power());
    const i64 p = IsCreatureType(stack.creature) ? kCreatureInfo[stack.creature].power : 0;
    // Widened before multiplying, so a large stack cannot overflow 32 bits.
    const i64 own = static_cast<i64>(static_cast<u32>(stack.count)) * p;
    return ReactionFor(disposition, joinRoll, own, a, hero->GetStat(Stat::Persuasion));
}

int MapGuard::ReactionFor(i32 disposition, i32 joinRoll, i64 own, i64 a, i32 persuasionStat) {
    // Scared needs an army more than twice as strong: against 100, 201 scares and 200 does not.
    const bool scared = disposition != Hostile && 2 * own < a;
    // A stat of 10 makes 15, so join rolls below 15 are willing.
    i64 persuasion = static_cast<i64>(persuasionStat) + 5;
    if (persuasion > 100) persuasion = 100;
    const bool willing =
        disposition == Joins || (disposition == MayJoin && own < a && static_cast<i64>(joinRoll) < persuasion);
    if (scared && willing) return FleeOrJoin;
    if (scared) return Flee;
    if (willing) return Join;
    return Fight;
}

int MapGuard::Encounter(Hero* hero, Object*) {
    if (!hero) return 0;
    const int reaction = GetReaction(hero);
    if (message.Length() != 0) GetWorld().Core().ShowMessage(hero->Owner(), String(), message, -1);
    const String name = GameText(CreatureTitleText(stack.creature));
    // Joining is asked first. For FleeOrJoin a refused offer goes on to the flee question, and a
    // second refusal to the battle.
    if (reaction == FleeOrJoin || reaction == Join) {
        if (hero->OfferJoiningCreatures(stack, String(), String::Format(GameText(kJoinQuestionText), name))) return 1;
    }
    if (reaction == FleeOrJoin || reaction == Flee) {
        if (hero->Choices().ChooseToLetGo(hero, String::Format(GameText(kFleeQuestionText), name))) return 1;
    }
    GetWorld().Core().StartBattle(hero, this);
    return 0;
}

void MapGuard::OnNewWeek(const WeekEvent&) {
    if (!fixedCount) stack.Grow(1);
}
