// Whether a known object is worth going to, and how urgent it is: its Index is its distance
// divided by a weight of what it offers and what the player lacks; the lower the better.
#include <algorithm>

#include "ai/castle_planner.h"
#include "ai/danger_map.h"
#include "ai/hero_planner.h"
#include "ai/ai_player.h"
#include "world/artifact.h"
#include "world/castle.h"
#include "world/castle_type.h"
#include "world/creature_info.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/own_cnst_template.h"
#include "world/spell_info.h"
#include "world/vis_cnst.h"
#include "world/vis_cnst_template.h"
#include "world/world.h"

namespace {

// Scores one map object at a time for the planner's hero from the distances the last flood left.
// Evaluate looks up the walk and interaction distance of the object's cell, EvaluateReached takes
// both as zero, and both hand over to EvaluateWith, which finds the kind of object and runs that
// kind's conditions in order. The first failed condition declines and leaves the caller's index as
// it was; otherwise the Index is written and the object accepted. Constructions are judged by walk
// distance, while guards, heroes and items are judged by interaction distance, as they are acted
// on from a neighbouring cell.
constexpr u32 kUnreached = FloodCell::kUnreached;
constexpr int kAccepted = 0;
constexpr int kDeclined = 2;
constexpr int kCreatureDwellingKind = 8;
constexpr int kManaKind = 3;

u32 PowerOf(const Army& army) { return static_cast<u32>(army.Power()); }

// A weight of zero or less leaves the distance undivided, since it would divide by zero or turn
// into a huge unsigned number. The division rounds down: 40 by 3 gives 13, and a distance smaller
// than the weight gives 0.
u32 Divide(u32 distance, i64 weight) {
    return weight <= 0 ? distance : static_cast<u32>(distance / static_cast<u64>(weight));
}

}  // namespace

// Refreshes tracing_ before the work starts; Evaluate only reads it, so a caller going straight to
// Evaluate must have set it.
int HeroPlanner::EvaluateTarget(MapObject* object, u32* index, int flags) {
    tracing_ = AITracing();
    return Evaluate(object, index, flags);
}

// Zero distances pass the tests for being reached, so an accepted object gets Index 0, or 1 for an
// own castle to protect, unless kFlatDistance turns them into 100. The null test is needed here
// because EvaluateWith reads the object's position at once.
int HeroPlanner::EvaluateReached(MapObject* object, u32* index, int flags) {
    tracing_ = AITracing();
    return object ? EvaluateWith(object, 0, 0, index, flags) : kDeclined;
}

int HeroPlanner::Evaluate(MapObject* object, u32* index, int flags) {
    if (!object) return kDeclined;
    // An object off the flood's grid keeps both marks and is declined as not accessible.
    u32 w = kUnreached, i = kUnreached;
    if (flood.InBounds(object->x, object->y)) {
        w = WalkAt(object->x, object->y);
        i = InteractionAt(object->x, object->y);
    }
    return EvaluateWith(object, w, i, index, flags);
}

// Whether the object is accepted depends on its distance only through the unreached mark and
// the hero's movement points; otherwise its Index grows with the distance. The names the trace
// shows are looked up only while it is listened to: this runs for every object of every scan.
int HeroPlanner::EvaluateWith(MapObject* object, u32 w, u32 i, u32* index, int flags) {
    const u32 s = strength_;
    // Three quarters of the strength, rounded up: 100 gives 75, 10 gives 8. The cost grid blocks
    // only guards above the full strength it is given, so a guard may be reachable and still be
    // declined here.
    const u32 t = s - (s >> 2);
    const u32 threat = dangerMap_ ? dangerMap_->ThreatAt(object->x, object->y) : 0;
    const bool inDanger = threat != 0 && threat > s;
    // Every reached object counts as 100 away, so only the weights tell them apart; the movement
    // tests below then compare with 100 too. The unreached mark must survive, or inaccessible
    // objects would be accepted.
    if (flags & kFlatDistance) {
        if (w != kUnreached) w = 100;
        if (i != kUnreached) i = 100;
    }
    if ((flags & kSkipOrigin) && object->x == origin_.x && object->y == origin_.y) {
        Trace(u"\t\t- Ignoring current location at (%d,%d)\n", object->x, object->y);
        return kDeclined;
    }
    const i32 colour = player_ ? player_->ColourId() : -1;
    Hero* hero = evaluated_;
    // Without a hero this is 0, so the tests against movement points pass only at distance 0.
    const i32 movement = hero ? hero->movementPoints : 0;
    u32 k = 0;

    if (OwnCnst* own = ObjectAs<OwnCnst>(object)) {
        if (tracing_) Trace(u"\t\tOwnCnst %s at (%d,%d): ", GameText(own->Template()->nameText), own->x, own->y);
        // The comma operator traces the reason and then yields kDeclined as the result.
        if (w == kUnreached) return Trace(u"Declined (not accessible)\n"), kDeclined;
        if (own->Owner() == colour) return Trace(u"Declined (already captured)\n"), kDeclined;
        if (PowerOf(own->Guards()) > t) return Trace(u"Declined (guard is too strong)\n"), kDeclined;
        if (inDanger) return Trace(u"Declined (cell in danger)\n"), kDeclined;
        k = w / 5;
        if (const BonusOwnCnstTemplate* bonus = ObjectAs<BonusOwnCnstTemplate>(own->Template())) {
            // The first resource with a positive income bonus sets the weight and the rest are not
            // looked at. At distance 60 a need of 7 gives 60 / 12 = 5, against 12 for a
            // construction without such a bonus.
            for (int r = 0; r < Resources::kCount; ++r)
                if (bonus->bonuses[Stat::Income + r] > 0) {
                    k = Divide(w, static_cast<i64>(ResourceNeed(player_, r)) + 5);
                    break;
                }
        }
        Trace(u"Accepted: (Distance = %d, Index = %d)\n", w, k);
    } else if (Castle* castle = ObjectAs<Castle>(object)) {
        if (tracing_) Trace(u"\t\tCastle %s at (%d,%d): ", GameText(castle->Type()->nameText), castle->x, castle->y);
        if (w == kUnreached) return Trace(u"Declined (not accessible)\n"), kDeclined;
        if (castle->Owner() == colour) {
            if (castle->GetVisitingHero()) return Trace(u"Declined (has visitor)\n"), kDeclined;
            // Protection comes before spells and recruits and ignores the distance once the castle
            // is within the movement points. A nonzero threat also proves that dangerMap_ is not
            // null for the look-up below.
            if (threat != 0 && PowerOf(castle->Garrison()) < threat && static_cast<i64>(movement) >= w) {
                const Hero* danger = dangerMap_->ThreatHeroAt(castle->x, castle->y);
                if (tracing_)
                    Trace(u"Accepted: (to protect from %s) (Distance = %d, Index = %d)\n",
                          danger ? danger->GetName() : String(), w, 1);
                if (index) *index = 1;
                return kAccepted;
            }
            i64 weight = 0;
            if (hero) {
                MageGuildList guilds(castle);
                Array<u16> spells;
                guilds.CollectSpells(spells);
                const i32 levelLimit = hero->GetStat(Stat::SpellLevelLimit);
                // One learnable spell is enough: its level must be strictly below the hero's limit
                // and he must not know it yet. The id is checked against kSpellCount before it
                // indexes the table.
                for (u16 spell : spells)
                    if (spell < kSpellCount && kSpellInfo[spell].level < levelLimit &&
                        !hero->Spells().Contains(spell)) {
                        Trace(u"Accepted: (to learn new spells)");
                        weight = 3;
                        break;
                    }
            }
            if (player_) {
                DwellingList dwellings(castle);
                const u32 r = RecruitablePower(dwellings, player_->GetResources());
                // Counts how many times over the recruits match the hero's strength. With strength
                // 100, recruits of 250 give 2 and add 10 to the weight, 40 add 1 because they
                // exceed a third, and 33 add nothing. Strength 0 takes the power itself to avoid
                // dividing by zero.
                const u32 q = s == 0 ? r : r / s;
                if (q != 0) {
                    weight += 5ll * q;
                    Trace(u"Accepted: (to recruit army)");
                } else if (s / 3 < r) {
                    weight += 1;
                }
            }
            if (weight == 0) return Trace(u"Declined (nothing to do)\n"), kDeclined;
            k = Divide(w, weight);
            Trace(u" (Distance = %d, Index = %d)\n", w, k);
        } else {
            // A negative defence value is raised to 0 first, as the unsigned cast would make it
            // enormous.
            if (static_cast<u32>(std::max(0, castle->GetDefenceValue(false))) > t)
                return Trace(u"Declined (guard is too strong)\n"), kDeclined;
            k = w / 10;
            Trace(u"Accepted: (to capture) (Distance = %d, Index = %d)\n", w, k);
        }
    } else if (VisCnst* site = ObjectAs<VisCnst>(object)) {
        if (tracing_) Trace(u"\t\tVisCnst %s at (%d,%d): ", GameText(site->Template()->nameText), site->x, site->y);
        if (w == kUnreached) return Trace(u"Declined (not accessible)\n"), kDeclined;
        if (GetVisitingHero(site)) return Trace(u"Declined (has visitor)\n"), kDeclined;
        if (hero && site->IsVisitedBy(hero)) return Trace(u"Declined (already visited)\n"), kDeclined;
        if (PowerOf(site->Guards()) > t) return Trace(u"Declined (guard is too strong)\n"), kDeclined;
        const int kind = site->Template()->kind;
        if (kind == kCreatureDwellingKind) {
            // The cast is unchecked and relies on the template's kind alone to tell the class.
            const CreatureDwelling* dwelling = static_cast<const CreatureDwelling*>(site);
            if (hero && !hero->GetArmy().HasRoomFor(dwelling->creature))
                return Trace(u"Declined (not enough space in army to recruit creatures)\n"), kDeclined;
            // The creatures on offer need at least a tenth of the hero's strength: 5 of power 20
            // count as 1000, enough for strength 1000 but not 1001. An invalid creature type
            // counts as 0 instead of indexing the table.
            const u64 offered =
                IsCreatureType(dwelling->creature)
                    ? static_cast<u64>(std::max(0, dwelling->available)) * kCreatureInfo[dwelling->creature].power * 10
                    : 0;
            if (offered < s) return Trace(u"Declined (dweling creatures is to weak)\n"), kDeclined;
        }
        // The signed 64-bit comparison keeps a negative movement from passing as a large unsigned
        // one.
        if (kind == kManaKind && static_cast<i64>(movement) < w)
            return Trace(u"Declined (Mana source is too far)\n"), kDeclined;
        k = w / 2;
        Trace(u"Accepted: (Distance = %d, Index = %d)\n", w, k);
    } else if (MapGuard* guard = ObjectAs<MapGuard>(object)) {
        if (tracing_)
            Trace(u"\t\tMapGuard %d of %s at (%d,%d): ", guard->stack.count,
                  GameText(CreatureNameText(guard->stack.creature)), guard->x, guard->y);
        if (i == kUnreached) return Trace(u"Declined (not accessible)\n"), kDeclined;
        if (inDanger) return Trace(u"Declined (cell in danger)\n"), kDeclined;
        // Multiplied in 64 bits so that a large stack cannot wrap around and look weak; a negative
        // count is taken as 0.
        const u64 power = IsCreatureType(guard->stack.creature)
                              ? static_cast<u64>(static_cast<u32>(std::max(0, guard->stack.count))) *
                                    kCreatureInfo[guard->stack.creature].power
                              : 0;
        if (power > t) return Trace(u"Declined (guard is too strong)\n"), kDeclined;
        k = i / 2;
        Trace(u"Accepted: (Distance = %d, Index = %d)\n", w, k);
    } else if (Hero* other = ObjectAs<Hero>(object)) {
        if (tracing_) Trace(u"\t\tHero %s at (%d,%d): ", other->GetName(), other->x, other->y);
        if (i == kUnreached) return Trace(u"Declined (not accessible)\n"), kDeclined;
        if (PowerOf(other->GetArmy()) > t) return Trace(u"Declined (army is too strong)\n"), kDeclined;
        // Tested after the army's strength, so a danger actor that is too strong is still
        // declined. Index 0 is the best there is, ahead of the 1 for protecting a castle.
        if (dangerMap_ && dangerMap_->IsDangerActor(other) && static_cast<i64>(movement) >= i) {
            Trace(u"Accepted: Danger actor! (Distance = %d, Index = 0)\n", i);
            if (index) *index = 0;
            return kAccepted;
        }
        k = i / 10;
        // A hero standing on a castle is twice as attractive: distance 60 gives 6, then 3.
        if (ObjectAs<Castle>(other->objectUnder)) k /= 2;
        Trace(u"Accepted: (Distance = %d, Index = %d)\n", i, k);
    } else if (MapItem* item = AsMapItem(object)) {
        if (tracing_) Trace(u"\t\t%s at (%d,%d): ", GameText(item->GetNameTextId()), item->x, item->y);
        if (i == kUnreached) return Trace(u"Declined (not accessible)\n"), kDeclined;
        if (PowerOf(item->guards) > t) return Trace(u"Declined (army is too strong)\n"), kDeclined;
        // Stays in force for an item that matches none of the kinds below.
        i64 weight = 2;
        if (ResourceItem* pile = ObjectAs<ResourceItem>(item)) {
            weight = static_cast<i64>(ResourceNeed(player_, pile->type)) + 3;
        } else if (ObjectAs<PlainItem>(item)) {
            weight = 2;
        } else if (ObjectAs<CampItem>(item)) {
            weight = 3;
        } else if (ObjectAs<TreasureChestItem>(item)) {
            weight = 4;
        } else if (ArtifactItem* artifact = ObjectAs<ArtifactItem>(item)) {
            const Artifact* a = database_.ArtifactAt(artifact->artifact);
            // An artifact not found in the database counts as value 0 and weighs 3; a value of 5
            // weighs 18, so distance 36 gives Index 2.
            weight = 3ll * (a ? a->value : 0) + 3;
        } else if (ObjectAs<SpellScrollItem>(item)) {
            weight = 3;
        }
        k = Divide(i, weight);
        Trace(u"Accepted: (Distance = %d, Index = %d)\n", i, k);
    } else {
        // Other kinds of object are declined without a trace line.
        return kDeclined;
    }
    // The caller may pass null when only the verdict matters.
    if (index) *index = k;
    return kAccepted;
}
