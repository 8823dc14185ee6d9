/*
 * Builds a hero from his template, works out his stats and point maxima, and carries him through
 * level-ups, days and saved games. Stats are read as base_ plus bonus_ plus the owner's bonus.
 * Skills and timed effects are given the address of bonus_, so the maxima depend on what is held
 * at that moment and have to be computed after it is in place. A gain in experience runs a loop
 * that draws an offer, raises a primary stat and lets the player's choices pick a skill. The
 * record code at the end first parses into a HeroRecord, which checking, skipping and loading
 * share, so they agree on the layout that Save writes.
 */
#include "world/hero.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "engine/platform/memory_stream.h"
#include "world/game_core.h"
#include "world/creature_info.h"
#include "world/game_database.h"
#include "world/hero_template.h"
#include "world/player.h"
#include "world/random_seed.h"
#include "world/spell.h"
#include "world/spell_info.h"
#include "world/world.h"

// Rows are classes, columns the first four base stats, in the order AddExperience indexes base_. A
// row sums to 100, so its weights read as percentages: class 1 raises stat 0 in 60 of 100
// level-ups.
const u8 LevelUpPrimaryWeights[kHeroClassCount][4] = {
    {25, 50, 5, 20}, {60, 25, 5, 10}, {10, 10, 40, 40}, {15, 10, 45, 30}, {15, 15, 30, 40}, {15, 15, 40, 30},
};

// Weights by class and skill number. A 0 keeps the skill from being offered to that class as new,
// but a hero who already holds it can still be offered its next level (see ChooseLevelUp).
const u8 LevelUpSkillWeights[kHeroClassCount][kSkillCount] = {
    {2, 6, 6, 4, 1, 1, 0, 2, 1, 0, 0, 1, 2, 0, 4, 3, 4, 3, 3, 3, 2, 4},
    {2, 4, 4, 3, 1, 1, 2, 0, 1, 0, 0, 1, 1, 0, 2, 3, 3, 5, 4, 3, 5, 3},
    {2, 2, 2, 3, 3, 3, 0, 5, 6, 0, 4, 2, 2, 3, 5, 3, 2, 2, 0, 0, 0, 0},
    {2, 0, 2, 3, 3, 3, 5, 0, 4, 1, 4, 3, 2, 5, 4, 4, 2, 3, 0, 0, 0, 0},
    {2, 2, 2, 3, 3, 3, 0, 5, 6, 0, 4, 2, 2, 3, 5, 3, 2, 2, 1, 1, 0, 0},
    {2, 0, 2, 3, 3, 3, 5, 0, 4, 5, 4, 3, 2, 5, 4, 4, 2, 3, 1, 1, 0, 0},
};

// Columns follow StartingArmyRow: creature, minimum and maximum, twice. Both minimum and maximum
// feed a draw in MakeStartingArmy, so a maximum must not be below its minimum.
const StartingArmyRow StartingArmyTable[kHeroClassCount] = {
    {0, 25, 50, 1, 0, 7},   {6, 15, 30, 7, 0, 8},   {12, 10, 20, 13, 0, 6},
    {18, 11, 22, 19, 0, 6}, {24, 14, 28, 25, 0, 8}, {30, 20, 40, 31, 0, 9},
};

namespace {

// Keeps the class tables from being indexed out of bounds. A class outside them becomes 0, not the
// nearest valid one: 9 gives 0, not 5.
int ClampClass(int c) { return c >= 0 && c < kHeroClassCount ? c : 0; }

constexpr int kRaisedCreature = 30;
constexpr int kScoutCreature = 36;
constexpr u16 kScoutingSpell = 19;
constexpr int kNotEnoughMovementText = 82;
}  // namespace

// Members are built in the order the class declares them, so skills_ receives the address of
// bonus_ before bonus_ exists, and artifacts_ receives a hero still under construction. At that
// point they may keep the pointer but not use what it points to.
Hero::Hero(World& world, const HeroTemplate* heroTemplate)
    : MapObject(world),
      path(kNonePoint),
      template_(heroTemplate),
      skills_(&bonus_),
      artifacts_(this),
      effects_(&bonus_) {
    x = kNoCell;
    y = kNoCell;
    movable = 1;
    // The world's generator is drawn from for the experience first and the army after it. Changing
    // the order of these steps gives different heroes for the same seed.
    experience = RandomStartExperience(GetWorld().Seed());
    base_ = template_->stats;
    skills_.AddAll(template_->skills);
    MakeStartingArmy();
    army_.FillRandomCounts(GetWorld().Seed());
    spellBook_.LearnAll(template_->spells);
    // Both maxima come last: spell points need the base stats and skills, movement also needs the
    // army, whose slowest creature sets the base distance.
    spellPoints = MaxSpellPoints();
    movementPoints = MaxMovement();
    facing = 0;
}

Hero::~Hero() = default;

void Hero::PutOnMap(Player* owner, Point cell, u8 newFacing) {
    owner_ = owner;
    x = cell.x;
    y = cell.y;
    // The generator is touched only when bit 7 is set, so a fixed facing does not shift later
    // draws. Otherwise the low three bits count: 0x0B becomes 3.
    facing = (newFacing & 0x80) ? static_cast<u8>(GetWorld().Seed().Next() & 7) : static_cast<u8>(newFacing & 7);
    spellBookTab = 0;
    offMap = 0;
}

void Hero::TakeOffMap(bool newArmy) {
    offMap = 1;
    // With no owner, GetStat stops adding the player's bonus and KeepSight does nothing.
    // Experience, skills, artifacts and timed effects are left as they are; EndTimedEffects is the
    // separate step for the effects.
    owner_ = nullptr;
    // A hero off the map walks no more.
    StopWalk();
    x = kNoCell;
    y = kNoCell;
    path.ClearSteps();
    if (newArmy) {
        MakeStartingArmy();
        army_.FillRandomCounts(GetWorld().Seed());
    }
}

void Hero::Update(Fixed) {}

// An index outside the table reads as 0. The sum is made in 64 bits so that adding the three parts
// cannot overflow on the way.
i32 Hero::GetStat(int i) const {
    if (i < 0 || i >= Stat::Count) return 0;
    i64 v = static_cast<i64>(base_[i]) + bonus_[i];
    if (owner_) v += owner_->Bonus()[i];
    return static_cast<i32>(v);
}

void Hero::GetStatArray(StatBlock& out) const {
    for (int i = 0; i < Stat::Count; ++i) out[i] = GetStat(i);
}

// Ten points per Knowledge, raised by a percentage that is rounded toward zero. Knowledge 5 with
// 20 percent gives 50 + 50 * 20 / 100 = 60.
i32 Hero::MaxSpellPoints() const {
    const i64 k = GetStat(Stat::Knowledge);
    const i64 p = GetStat(Stat::ManaPercent);
    return SaturatePoints(10 * k + (10 * k * p) / 100);
}

// The percentage applies to the army's part only; the flat bonus is added afterwards. Slowest
// speed 5, 10 percent and bonus 4 give m = 75, then 75 + 7 + 4 = 86.
i32 Hero::MaxMovement() const {
    const i64 a = army_.SlowestSpeed();
    const i64 b = GetStat(Stat::MovePercent);
    const i64 c = GetStat(Stat::MoveBonus);
    const i64 m = 3 * a + 60;
    return SaturatePoints(m + (m * b) / 100 + c);
}

// Takes 64 bits so that callers can pass an unclamped sum or difference: -5 becomes 0, and
// anything above kMaxPoints becomes kMaxPoints.
i32 SaturatePoints(i64 points) { return points < 0 ? 0 : points > kMaxPoints ? kMaxPoints : static_cast<i32>(points); }

int Hero::GetClass() const { return template_->heroClass; }

String Hero::GetName() const {
    if (customName.Length() != 0) return customName;
    return GameText(template_->nameText);
}

PlayerChoices& Hero::Choices() const { return GetWorld().Core().ChoicesFor(owner_); }

// On a refusal nothing changes, and joined is not written. When the army has no room the player
// arranges the stacks himself, so the number that joined is measured as a difference: 10 of the
// creature before and 35 after give 25.
bool Hero::OfferJoiningCreatures(const CreatureStack& stack, const String& title, const String& question, i64* joined) {
    PlayerChoices& choices = Choices();
    if (!choices.ChooseToJoin(this, stack, title, question)) return false;
    i64 n = stack.count;
    if (!army_.Add(stack.creature, stack.count)) {
        const i64 before = army_.CountOf(stack.creature);
        choices.PlaceJoiningCreatures(this, stack);
        n = army_.CountOf(stack.creature) - before;
    }
    if (joined) *joined = n;
    return true;
}

// Draws an offer without changing the hero, though it advances the generator. The first skill is
// an upgrade of a held one if any can rise, otherwise a new one; the second is a new one while
// there is room, otherwise another upgrade. With eight skills all at level 3, neither is offered.
LevelUpChoice Hero::ChooseLevelUp() {
    const int heroClass = ClampClass(GetClass());
    LevelUpChoice choice;
    choice.primary = RandomWeightedIndex(GetWorld().Seed(), LevelUpPrimaryWeights[heroClass], 4);

    u8 fresh[kSkillCount];
    u8 upgrade[kSkillCount] = {};
    for (int i = 0; i < kSkillCount; ++i) fresh[i] = LevelUpSkillWeights[heroClass][i];
    // A hero holding more than eight skills gets a negative number here, which the tests below
    // treat as no room.
    const int free = kMaxOfferedSkills - static_cast<int>(skills_.Count());
    int upgradable = 0;
    for (u32 i = 0; i < skills_.Count(); ++i) {
        const SecondarySkill& held = skills_[i];
        // A skill number outside the table would index past both arrays. It still counts towards
        // the eight held skills.
        if (held.skill >= kSkillCount) continue;
        if (held.level < 3) {
            // A class weight of 0 is lifted to 1, or a held skill the class does not favour could
            // not be drawn for its upgrade. Class 0 has weight 0 for skill 6, so a hero of that
            // class holding it gets 1.
            upgrade[held.skill] = fresh[held.skill] > 0 ? fresh[held.skill] : 1;
            ++upgradable;
        }
        fresh[held.skill] = 0;  // a held skill is never offered as new
    }

    if (upgradable > 0) {
        choice.skillA = RandomWeightedIndex(GetWorld().Seed(), upgrade, kSkillCount);
        // Zeroing the drawn weight keeps the second draw from offering the same skill again. A
        // negative index means nothing was drawn.
        if (choice.skillA >= 0) upgrade[choice.skillA] = 0;
        --upgradable;
    } else if (free > 0) {
        choice.skillA = RandomWeightedIndex(GetWorld().Seed(), fresh, kSkillCount);
        if (choice.skillA >= 0) fresh[choice.skillA] = 0;
    } else {
        return choice;
    }

    // The room is not reduced after a new skill was drawn as skillA, because the hero takes at
    // most one of the two. With seven skills all at level 3, both offers are new although only one
    // place is left.
    if (free > 0) {
        choice.skillB = RandomWeightedIndex(GetWorld().Seed(), fresh, kSkillCount);
    } else if (upgradable > 0) {
        choice.skillB = RandomWeightedIndex(GetWorld().Seed(), upgrade, kSkillCount);
    }
    return choice;
}

// Uses the generator only when there are two skills to pick from. With none offered the result is
// -1.
int DrawOfferedSkill(RandomSeed& rng, const LevelUpChoice& choice) {
    if (choice.skillA >= 0 && choice.skillB >= 0) return rng.Random(2) == 0 ? choice.skillA : choice.skillB;
    return choice.skillA >= 0 ? choice.skillA : choice.skillB;
}

// A negative answer leaves the skills unchanged, as when the offer held none.
void Hero::UpgradeChosen(const LevelUpChoice& choice) {
    const int chosen = Choices().ChooseLevelUpSkill(this, choice);
    if (chosen >= 0) skills_.Upgrade(chosen);
}

// A hero leaves level L at 500 * L * L experience, and one gain can cross several thresholds. From
// level 1 with 0, a gain of 2100 passes 500 and 2000 and stops at level 3, whose threshold is
// 4500. A negative n lowers experience to no less than 0 and does not take levels back.
void Hero::AddExperience(i32 n) {
    experience = experience + n < 0 ? 0 : experience + n > kMaxExperience ? kMaxExperience : experience + n;
    // The level is capped, and the threshold is 64-bit, so no amount can loop forever.
    while (level < kMaxHeroLevel && experience >= static_cast<i64>(level) * level * 500) {
        // The level goes up before the skill is chosen, so whoever answers the choice sees the
        // hero at his new level.
        ++level;
        const LevelUpChoice choice = ChooseLevelUp();
        // A stat already at its cap stays there and the point is lost; the skill is still offered.
        if (choice.primary >= 0 && choice.primary < 4 && base_[choice.primary] < kMaxBaseStat)
            base_[choice.primary] += 1;
        UpgradeChosen(choice);
        KeepSight();
    }
    // Shows the amount passed in, even where the total was cut at 0 or kMaxExperience.
    GetWorld().Core().ShowMapText(owner_, String::Format(u"+%d#I%04X", n, 80), Cell());
}

bool Hero::CastAdventureSpell(int spell) {
    if (!IsSpellId(spell)) return false;
    const i32 cost = kSpellInfo[spell].mana;
    if (movementPoints < cost) {
        GetWorld().Core().ShowMessage(owner_, String(), GameText(kNotEnoughMovementText), -1);
        return false;
    }
    // An entry that is missing or is not an overland spell ends up null and makes the cast fail.
    OverlandSpell* overland = ObjectAs<OverlandSpell>(GetWorld().Core().Database().SpellAt(spell));
    if (!overland || !overland->Cast(this)) return false;
    // Paid only after Cast has succeeded, so a failed cast costs nothing. The same cost is taken
    // from spell points and movement points.
    spellPoints = SaturatePoints(static_cast<i64>(spellPoints) - cost);
    movementPoints = SaturatePoints(static_cast<i64>(movementPoints) - cost);
    return true;
}

// Duplicates are not filtered: an id added twice gets EndEffect twice when the day's spells end.
void Hero::AddDailySpell(u16 id) { dailySpells_.Append(id); }

bool Hero::HasDailySpell(u16 id) const {
    for (u16 s : dailySpells_)
        if (s == id) return true;
    return false;
}

// Replaces whatever army the hero had. Class 1 gets creature 6 at 15 plus a draw over 30 - 15 =
// 15, and creature 7 at 0 plus a draw over 8. A second count of 0 adds no stack, but its draw is
// still made, so the generator advances equally.
void Hero::MakeStartingArmy() {
    army_.Clear();
    const StartingArmyRow& row = StartingArmyTable[ClampClass(GetClass())];
    const i32 count1 = row.min1 + GetWorld().Seed().Random(row.max1 - row.min1);
    army_.Add(row.creature1, count1);
    const i32 count2 = row.min2 + GetWorld().Seed().Random(row.max2 - row.min2);
    if (count2 != 0) army_.Add(row.creature2, count2);
}

// The percentage is also the cap on the result, and a positive percentage raises at least one. At
// 10 percent, 40 killed give 4, 5 killed give 1, and 200 killed give 10 instead of 20. The
// returned number does not tell whether the army had room.
i32 Hero::RaiseCreatures(i32 killed) {
    const i32 p = GetStat(Stat::RaiseDeadPercent);
    if (p <= 0 || killed <= 0) return 0;
    i64 r = static_cast<i64>(killed) * p / 100;
    if (r <= 0) r = 1;
    if (r > p) r = p;
    const i32 raised = static_cast<i32>(r);
    GetWorld().Core().ShowRaisedCreatures(owner_, raised);
    army_.Add(kRaisedCreature, raised);  // no room: the raised creatures are lost
    return raised;
}

void Hero::ReceiveArtifacts(const Array<u16>& ids) {
    GetWorld().Core().ShowArtifactsFound(owner_, ids);
    for (u16 id : ids) artifacts_.Add(id);
}

// Tested from the highest level down. Having the scout creature in any slot is enough, whatever
// its count.
int Hero::ScoutingLevel() const {
    for (int i = 0; i < Army::kSlots; ++i)
        if (army_[i].creature == kScoutCreature) return 2;
    if (HasDailySpell(kScoutingSpell)) return 2;
    if (owner_ && owner_->Castles().Count() > 0) return 1;
    return 0;
}

// Effects that last until the next day go first, so that the maxima are read without them. The
// day's spells end last, after points and income have been settled.
void Hero::NewDay() {
    effects_.RemoveByDuration(TimedEffects::UntilNextDay);
    movementPoints = MaxMovement();
    const i32 maxSpell = MaxSpellPoints();
    // Points above the maximum are kept rather than cut. With a maximum of 60 and a regain of 10,
    // 55 becomes 60 while 70 stays 70.
    if (spellPoints < maxSpell) {
        // A negative regain stops at none: a negative count in the file means the maximum.
        const i64 regained = static_cast<i64>(spellPoints) + GetStat(Stat::ManaRegen);
        spellPoints = SaturatePoints(std::min<i64>(regained, maxSpell));
    }
    // Income is read from base_ and bonus_ instead of GetStat, which would add the owner's own
    // bonus again for every hero he has.
    if (owner_)
        for (int r = 0; r < Resources::kCount; ++r)
            owner_->AddResource(r, static_cast<i64>(base_[Stat::Income + r]) + bonus_[Stat::Income + r]);
    EndDailySpells();
}

// The list is cleared only after the loop, so HasDailySpell still finds the ids while effects are
// ending. EndEffect must not add a daily spell, as that would change the list being walked.
void Hero::EndDailySpells() {
    for (u16 id : dailySpells_)
        if (OverlandSpell* spell = ObjectAs<OverlandSpell>(GetWorld().Core().Database().SpellAt(id)))
            spell->EndEffect(this);
    dailySpells_.Clear();
}

void Hero::ExpireBattleEffects() {
    effects_.RemoveByDuration(TimedEffects::UntilNextBattle);
    KeepSight();
}

void Hero::ExpireWeekEffects() {
    effects_.RemoveByDuration(TimedEffects::UntilNextWeek);
    KeepSight();
}

// Heroes in the pool have no sight to refresh, which lets callers use this without checking where
// the hero is.
void Hero::KeepSight() {
    if (owner_ && !offMap) owner_->RefreshSight();
}

void Hero::EndTimedEffects() {
    effects_.Clear();
    EndDailySpells();
}

// The hero record of maps and saved games.

namespace {
// Four bytes in the file. Slot 0xFFFF stands for the backpack.
struct ArtifactEntry {
    u16 artifact;
    u16 slot;
};

// Save writes only stats that are not 0, so one absent from the list means 0.
struct StatEntry {
    u16 stat;
    i16 value;
};

// The fields of a record in file order; `stages` counts the fields that were read in full
// (a record cut short keeps the hero's values for the rest).
struct HeroRecord {
    // The order must match the reads in ReadRecord, since Has compares positions. A record that
    // ends inside the level leaves stages at Level: Has(Name) is true, Has(Level) is false.
    enum Stage {
        Owner,
        Cell,
        Facing,
        Name,
        Level,
        Experience,
        Skills,
        Artifacts,
        Effects,
        Stats,
        ArmyField,
        SpellFlag,
        Spells,
        Used,
        SpellPoints,
        Movement,
        Complete
    };
    int stages = 0;
    i8 owner = -1;
    i16 x = 0, y = 0;
    u8 facing = 0;
    String name;
    u8 level = 0;
    u32 experience = 0;
    Array<SecondarySkill> skills;
    Array<ArtifactEntry> artifacts;
    Array<TimedEffect> effects;
    Array<StatEntry> stats;
    Army army;
    u8 spellFlag = 0;
    Array<u16> spells;
    Array<u16> used;
    i32 spellPoints = -1;
    i32 movement = -1;

    bool Has(Stage s) const { return stages > s; }
};

// The size is checked before anything is read, so a count larger than the remaining data adds no
// entries: 1000 entries with 40 bytes left returns false at once.
bool ReadU16List(MemoryStream& in, Array<u16>& out, u32 n) {
    if (n * 2u > in.Remaining()) return false;
    for (u32 i = 0; i < n; ++i) {
        u16 v = 0;
        in.ReadU16(&v);
        out.Append(v);
    }
    return true;
}

// Starts at the owner byte: the hero type that Save puts in front must already have been read.
// Before each field stages is set to that field, so an early return leaves it naming the first
// field not read in full.
void ReadRecord(MemoryStream& in, HeroRecord& r) {
    u8 u8v = 0;
    u16 n16 = 0;
    if (!in.ReadU8(&u8v)) return;
    r.owner = static_cast<i8>(u8v);
    r.stages = HeroRecord::Cell;
    if (!in.ReadI16(&r.x) || !in.ReadI16(&r.y)) return;
    r.stages = HeroRecord::Facing;
    if (!in.ReadU8(&r.facing)) return;
    r.stages = HeroRecord::Name;
    if (!in.ReadString(&r.name)) return;
    r.stages = HeroRecord::Level;
    if (!in.ReadU8(&r.level)) return;
    r.stages = HeroRecord::Experience;
    if (!in.ReadU32(&r.experience)) return;
    r.stages = HeroRecord::Skills;
    // Two bytes per skill are known to be there after this test, which is why the reads in the
    // loop go unchecked. The longer lists below work the same way.
    if (!in.ReadU8(&u8v) || u8v * 2u > in.Remaining()) return;
    for (u32 i = 0; i < u8v; ++i) {
        SecondarySkill s{};
        in.ReadU8(&s.skill);
        in.ReadU8(&s.level);
        r.skills.Append(s);
    }
    r.stages = HeroRecord::Artifacts;
    if (!in.ReadU16(&n16) || n16 * 4u > in.Remaining()) return;
    for (u32 i = 0; i < n16; ++i) {
        ArtifactEntry e{};
        in.ReadU16(&e.artifact);
        in.ReadU16(&e.slot);
        r.artifacts.Append(e);
    }
    r.stages = HeroRecord::Effects;
    // Twelve bytes per effect: source 4, stat 2, duration 2, amount 4.
    if (!in.ReadU16(&n16) || n16 * 12u > in.Remaining()) return;
    for (u32 i = 0; i < n16; ++i) {
        u32 source = 0, amount = 0;
        u16 stat = 0, duration = 0;
        in.ReadU32(&source);
        in.ReadU16(&stat);
        in.ReadU16(&duration);
        in.ReadU32(&amount);
        TimedEffect e;
        e.source = static_cast<i32>(source);
        // Save writes any negative stat as 0xFFFF; here it becomes -1 again, the marker that
        // changes no stat.
        e.stat = stat == 0xFFFF ? -1 : stat;
        e.duration = duration;
        e.amount = static_cast<i32>(amount);
        r.effects.Append(e);
    }
    r.stages = HeroRecord::Stats;
    if (!in.ReadU16(&n16) || n16 * 4u > in.Remaining()) return;
    for (u32 i = 0; i < n16; ++i) {
        StatEntry e{};
        in.ReadU16(&e.stat);
        in.ReadI16(&e.value);
        r.stats.Append(e);
    }
    r.stages = HeroRecord::ArmyField;
    // The result of ReadArmy is not tested, so the room for it has to be established beforehand.
    if (in.Remaining() < 42) return;
    ReadArmy(in, &r.army);
    r.stages = HeroRecord::SpellFlag;
    if (!in.ReadU8(&r.spellFlag)) return;
    r.stages = HeroRecord::Spells;
    // With a flag of 0 the file holds neither count nor list, and the next field follows directly.
    if (r.spellFlag != 0) {
        if (!in.ReadU16(&n16) || !ReadU16List(in, r.spells, n16)) return;
    }
    r.stages = HeroRecord::Used;
    if (!in.ReadU8(&u8v) || !ReadU16List(in, r.used, u8v)) return;
    r.stages = HeroRecord::SpellPoints;
    if (!in.ReadI32(&r.spellPoints)) return;
    r.stages = HeroRecord::Movement;
    if (!in.ReadI32(&r.movement)) return;
    r.stages = HeroRecord::Complete;
}
}  // namespace

namespace {
// A slot with creature -1 is empty and its count is not looked at. In a used slot a count of 0
// passes.
bool ArmyIsValid(const Army& army) {
    for (int i = 0; i < Army::kSlots; ++i) {
        const CreatureStack& s = army[i];
        if (s.creature == -1) continue;
        if (!IsCreatureType(s.creature) || s.count < 0) return false;
    }
    return true;
}
}  // namespace

namespace {
// The largest amount a construction's timed effect gives (its template holds 16 bits) bounds
// each effect and what all of one hero's effects add to one stat.
constexpr i64 kMaxEffectAmount = 32767;
constexpr i64 kMinEffectAmount = -32768;

// Declared apart from the definition to carry the format attribute, which lets the compiler check
// the arguments against the format string.
std::string RecordError(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string RecordError(const char* format, ...) {
    char text[120];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to fit the buffer, terminator included, so a message has at most 119
    // characters.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}
}  // namespace

// Returns the first problem found and touches no hero or world. Owner and cell are given as soon
// as the record is known to be complete, so they are set even when a later check refuses it.
// Either pointer may be null.
std::string Hero::CheckRecord(const GameDatabase& db, MemoryStream& in, i32* owner, Point* cell) {
    HeroRecord r;
    ReadRecord(in, r);
    if (r.stages != HeroRecord::Complete) return "hero record cut short";
    if (owner) *owner = r.owner;
    if (cell) *cell = Point(r.x, r.y);
    // With bit 7 set any value is accepted, because Load then draws a random facing.
    if (!(r.facing & 0x80) && r.facing > 7) return RecordError("hero facing %u outside 0..7", r.facing);
    if (r.experience > kMaxExperience)
        return RecordError("hero experience %u above %lld", r.experience, static_cast<long long>(kMaxExperience));
    // Any negative count stands for the hero's maximum.
    if (r.spellPoints > kMaxPoints) return RecordError("hero spell points %d above %d", r.spellPoints, kMaxPoints);
    if (r.movement > kMaxPoints) return RecordError("hero movement points %d above %d", r.movement, kMaxPoints);
    for (const SecondarySkill& s : r.skills)
        if (s.skill >= kSkillCount || s.level >= kSkillLevelCount)
            return RecordError("hero skill %u at level %u outside its table", s.skill, s.level);
    for (const ArtifactEntry& e : r.artifacts) {
        // Also refuses an id within the list whose entry is null.
        if (!db.ArtifactAt(e.artifact)) return RecordError("hero artifact %u outside its table", e.artifact);
        if (e.slot != 0xFFFF && e.slot >= kArtifactSlotCount)
            return RecordError("hero artifact slot %u outside 0..13", e.slot);
    }
    i64 effectSums[Stat::Count] = {};
    for (const TimedEffect& e : r.effects) {
        if (e.stat >= Stat::Count || e.duration < 0 || e.duration > 2)
            return RecordError("hero effect on stat %d of duration kind %d outside its table", e.stat, e.duration);
        if (e.stat < 0) {
            if (e.amount != 0) return RecordError("hero effect marker with amount %d, not 0", e.amount);
            continue;
        }
        // The running sum is tested after every effect, so the order matters: 30000, 10000 and
        // -20000 on one stat are refused at the second, although they total 20000.
        effectSums[e.stat] += e.amount;
        if (e.amount < kMinEffectAmount || e.amount > kMaxEffectAmount || effectSums[e.stat] < kMinEffectAmount ||
            effectSums[e.stat] > kMaxEffectAmount)
            return RecordError("hero effect amount %d on stat %d outside -32768..32767 (with the others on it)",
                               e.amount, e.stat);
    }
    for (const StatEntry& e : r.stats)
        if (e.stat >= Stat::Count) return RecordError("hero stat index %u above 44", e.stat);
    if (!ArmyIsValid(r.army)) return "hero army names a creature outside -1..44";
    for (u16 id : r.spells)
        if (!IsSpellId(id)) return RecordError("hero spell %u outside its table", id);
    for (u16 id : r.used)
        if (!IsSpellId(id)) return RecordError("hero used spell %u outside its table", id);
    return std::string();
}

// Parses the whole record and throws it away, so skipping ends at the same byte as loading.
bool Hero::SkipRecord(MemoryStream& in) {
    HeroRecord record;
    ReadRecord(in, record);
    return record.stages == HeroRecord::Complete;
}

// The order and widths of the writes must stay in step with ReadRecord. Bonuses are not written;
// only base values are.
void Hero::Save(MemoryStream& out) const {
    out.WriteU16(template_->index);
    // No owner is written as -1, the byte 0xFF, which ReadRecord turns back into -1 through i8.
    out.WriteU8(static_cast<u8>(owner_ ? owner_->ColourId() : -1));
    out.WriteI16(static_cast<i16>(x));
    out.WriteI16(static_cast<i16>(y));
    out.WriteU8(facing);
    out.WriteString(customName);
    out.WriteU8(level);
    // Experience is 64-bit in memory and 32-bit in the file, so it is clamped instead of wrapping.
    out.WriteU32(experience < 0 ? 0u : experience > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<u32>(experience));
    out.WriteCount8(skills_.Count());
    for (u32 i = 0; i < skills_.Count(); ++i) {
        out.WriteU8(skills_[i].skill);
        out.WriteU8(skills_[i].level);
    }
    // The count precedes the entries in the file, so worn artifacts are counted in a pass of their
    // own before any is written.
    const Array<u16>& backpack = artifacts_.Backpack();
    u32 artifactCount = backpack.Count();
    for (const ArtifactSlot& slot : artifacts_.Equipment())
        if (!slot.IsEmpty()) ++artifactCount;
    out.WriteCount16(artifactCount);
    for (u16 id : backpack) {
        out.WriteU16(id);
        out.WriteU16(0xFFFF);
    }
    for (const ArtifactSlot& slot : artifacts_.Equipment()) {
        if (slot.IsEmpty()) continue;
        out.WriteU16(slot.artifact);
        out.WriteU16(static_cast<u16>(slot.slot));
    }
    out.WriteCount16(effects_.Count());
    for (u32 i = 0; i < effects_.Count(); ++i) {
        const TimedEffect& e = effects_[i];
        out.WriteU32(static_cast<u32>(e.source));
        out.WriteU16(e.stat < 0 ? 0xFFFF : static_cast<u16>(e.stat));
        out.WriteU16(static_cast<u16>(e.duration));
        out.WriteU32(static_cast<u32>(e.amount));
    }
    u16 nonZero = 0;
    for (int i = 0; i < Stat::Count; ++i)
        if (base_[i] != 0) ++nonZero;
    out.WriteU16(nonZero);
    for (int i = 0; i < Stat::Count; ++i) {
        if (base_[i] == 0) continue;
        out.WriteU16(static_cast<u16>(i));
        out.WriteI16(static_cast<i16>(base_[i]));
    }
    WriteArmy(out, army_);
    // Says that a spell list follows, even an empty one, so a hero who knows no spell does not get
    // his template's spells back on loading.
    out.WriteU8(1);
    const Array<u16>& known = spellBook_.Known();
    out.WriteCount16(known.Count());
    for (u16 id : known) out.WriteU16(id);
    const Array<u16>& used = spellBook_.Used();
    out.WriteCount8(used.Count());
    for (u32 i = 0; i < used.Count(); ++i) out.WriteU16(used[i]);
    out.WriteI32(spellPoints);
    out.WriteI32(movementPoints);
}

// Meant for a freshly built hero: effects are added to what is there, so loading twice would count
// their amounts twice. Fields missing from a short record keep the values the constructor gave.
void Hero::Load(MemoryStream& in, bool onMap) {
    HeroRecord r;
    ReadRecord(in, r);
    if (onMap) offMap = 0;
    if (r.Has(HeroRecord::Owner) && r.owner != -1) {
        // An owner that matches no player leaves the hero without one.
        if (Player* owner = GetWorld().FindPlayer(r.owner)) {
            owner_ = owner;
            owner->AddHero(this);
        }
    }
    if (r.Has(HeroRecord::Cell)) {
        x = r.x;
        y = r.y;
    }
    if (r.Has(HeroRecord::Facing))
        facing = (r.facing & 0x80) ? static_cast<u8>(GetWorld().Seed().Next() & 7) : (r.facing & 7);
    if (r.Has(HeroRecord::Name)) customName = r.name;
    // A level or experience of 0 means not given: the hero keeps his level and the experience
    // drawn at construction.
    if (r.Has(HeroRecord::Level) && r.level != 0) level = r.level;
    if (r.Has(HeroRecord::Experience) && r.experience != 0) experience = r.experience;
    if (r.Has(HeroRecord::Skills)) {
        skills_.Clear();
        skills_.AddAll(r.skills);
    }
    if (r.Has(HeroRecord::Artifacts)) {
        for (const ArtifactEntry& e : r.artifacts) {
            // Any slot number past the worn ones, 0xFFFF included, puts the artifact in the
            // backpack.
            if (e.slot < kArtifactSlotCount)
                artifacts_.Equip(e.artifact, e.slot);
            else
                artifacts_.AddToBackpack(e.artifact);
        }
    }
    if (r.Has(HeroRecord::Effects)) {
        for (const TimedEffect& e : r.effects) {
            effects_.Append(e);
            // The amount has to reach bonus_ here for GetStat to see it; the marker -1 is kept in
            // the list but must not index the block.
            if (e.stat >= 0 && e.stat < Stat::Count) bonus_[e.stat] += e.amount;
        }
    }
    if (r.Has(HeroRecord::Stats)) {
        // Cleared first because the record lists only non-zero stats; otherwise template values
        // would show through where the file means 0.
        base_.Clear();
        for (const StatEntry& e : r.stats)
            if (e.stat < Stat::Count) base_[e.stat] = e.value;
    }
    // An empty army in the record leaves the hero the starting army he was built with.
    if (r.Has(HeroRecord::ArmyField) && !r.army.IsEmpty()) {
        army_ = r.army;
        army_.FillRandomCounts(GetWorld().Seed());
    }
    if (r.Has(HeroRecord::Spells) && r.spellFlag != 0) {
        spellBook_.Known().Clear();
        spellBook_.LearnAll(r.spells);
    }
    if (r.Has(HeroRecord::Used))
        for (u16 id : r.used) spellBook_.MarkUsed(id);
    // Points come last because a negative count asks for the maximum, which depends on the stats,
    // skills, effects and army loaded above.
    if (r.Has(HeroRecord::SpellPoints)) spellPoints = r.spellPoints < 0 ? MaxSpellPoints() : r.spellPoints;
    if (r.Has(HeroRecord::Movement)) movementPoints = r.movement < 0 ? MaxMovement() : r.movement;
}
