/*
 * Runs a hero's visit to a construction and remembers who has been there. OnVisit settles guards,
 * then messages, and last calls the virtual ApplyEffect, where the kind grants what it has to
 * give. IsVisitedBy must match what ApplyEffect leaves behind: the base looks in the visitors
 * list, the movement, mana and morale kinds look for a marker among the hero's timed effects, and
 * a dwelling looks at its stock. Save and Load handle the shared fields and a flag, then pass the
 * stream to the kind's own data hooks.
 */
#include "world/vis_cnst.h"

#include "engine/platform/memory_stream.h"
#include "world/creature_info.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/hero_template.h"
#include "world/player.h"
#include "world/vis_cnst_template.h"
#include "world/week_event.h"

namespace {

constexpr int kMaxSecondarySkills = 8;
constexpr i32 kExperienceBase = 1000;

enum : int {
    kLearnSkillText = 428,
    kAlreadyTaughtText = 429,
    kCannotLearnText = 430,
    kJoinOfferText = 431,
    kJoinedText = 432,
    kNoneLeftText = 433,
};

String NameOf(const VisCnstTemplate* t) { return GameText(t ? t->nameText : -1); }

}  // namespace

i32 VisCnst::FrameOf(const Hero* hero) { return hero && hero->Owner() ? hero->Owner()->ColourId() : -1; }

int VisCnst::OnVisit(Hero* hero) {
    if (!hero) return 0;
    PlayerChoices& choices = hero->Choices();
    // While guards stand, the visit ends here with 0 whether the hero fights or declines; the
    // effect is not applied in this call.
    if (!guards_.IsEmpty()) {
        if (choices.ChooseToFightGuards(NameOf(template_), &guards_[0], FrameOf(hero), GuardCount::Words)) {
            GetWorld().Core().StartBattle(hero, this);
        }
        return 0;
    }
    Player* player = hero->Owner();
    // A message of the construction's own replaces both the template's texts and the question
    // about a repeated visit. Silent kinds skip all of this and speak from ApplyEffect.
    if (message.Length() != 0) {
        GetWorld().Core().ShowMessage(player, String(), message, -1);
    } else if (!silent) {
        const String name = NameOf(template_);
        // A hero who was here before goes on to the effect only if he chooses to; otherwise he
        // gets visitedText and nothing is recorded.
        if (IsVisitedBy(hero) && !choices.ChooseToVisitAgain(hero)) {
            GetWorld().Core().ShowMessage(player, name, GameText(template_ ? template_->visitedText : -1), -1);
            return 0;
        }
        GetWorld().Core().ShowTwoTextMessage(player, name, GameText(template_ ? template_->firstVisitText1 : -1),
                                             GameText(template_ ? template_->firstVisitText2 : -1));
    }
    ApplyEffect(hero);
    return 1;
}

void VisCnst::OnNewDay() {}
void VisCnst::OnNewWeek(const WeekEvent&) {}

void VisCnst::ApplyEffect(Hero* hero) { RecordHero(hero); }

int VisCnst::IsVisitedBy(const Hero* hero) const {
    return hero && hero->Template() && HasVisitor(hero->Template()->index) ? 1 : 0;
}

int VisCnst::GetHint(const Hero*, String&) const { return 0; }

// A repeated visit appends the same index again. HasVisitor only looks for a match, so duplicates
// do not change its answer.
void VisCnst::RecordHero(const Hero* hero) {
    if (hero && hero->Template()) visitors.Append(hero->Template()->index);
}

bool VisCnst::HasVisitor(u16 id) const {
    for (u16 v : visitors)
        if (v == id) return true;
    return false;
}

// The top bit makes the marker negative as an i32, so it cannot equal MovementCnst::kMarker, which
// is 1. Template index 5 gives 0x80000005; a missing template counts as index 0.
i32 VisCnst::TypeMarker() const { return static_cast<i32>(0x80000000u + (template_ ? template_->index : 0u)); }

// ---------------------------------------------------------------------------------------------

void MovementCnst::OnNewWeek(const WeekEvent&) { visitors.Clear(); }

void MovementCnst::ApplyEffect(Hero* hero) {
    RecordHero(hero);
    const MovementCnstTemplate* t = ObjectAs<MovementCnstTemplate>(Template());
    const i32 amount = t ? t->movement : 0;
    // The amount counts at once as points, and below as a MovePercent bonus that ends with the
    // week. The sum is formed in 64 bits so that it cannot overflow before it is saturated.
    hero->movementPoints = SaturatePoints(static_cast<i64>(hero->movementPoints) + amount);
    // Added even when the amount is 0, because IsVisitedBy depends on the marker.
    hero->Effects().Add(kMarker, Stat::MovePercent, TimedEffects::UntilNextWeek, amount);
}

int MovementCnst::IsVisitedBy(const Hero* hero) const { return hero && hero->Effects().HasSource(kMarker) ? 1 : 0; }

void ExperienceCnst::ApplyEffect(Hero* hero) {
    RecordHero(hero);
    // With ExperiencePercent at 25 the bonus is 25 * 1000 / 100 = 250, and the hero gains 1250.
    const i64 bonus = static_cast<i64>(hero->GetStat(Stat::ExperiencePercent)) * kExperienceBase / 100;
    hero->AddExperience(SaturateToInt32(kExperienceBase + bonus));
}

void ManaCnst::OnNewWeek(const WeekEvent&) { visitors.Clear(); }

void ManaCnst::ApplyEffect(Hero* hero) {
    RecordHero(hero);
    const ManaCnstTemplate* t = ObjectAs<ManaCnstTemplate>(Template());
    // A maximum of 20 with factor 2 gives a target of 40. A hero who already has 50 keeps them,
    // since points are only ever raised here.
    const i64 target = static_cast<i64>(hero->MaxSpellPoints()) * (t ? t->manaFactor : 1);
    if (target > hero->spellPoints) hero->spellPoints = SaturatePoints(target);
    // Stat -1 changes no bonus; the entry serves only as the marker IsVisitedBy looks for, and it
    // goes when the week's effects are removed.
    hero->Effects().Add(TypeMarker(), -1, TimedEffects::UntilNextWeek, 0);
}

int ManaCnst::IsVisitedBy(const Hero* hero) const { return hero && hero->Effects().HasSource(TypeMarker()) ? 1 : 0; }

void MoraleLuckCnst::OnNewWeek(const WeekEvent&) { visitors.Clear(); }

void MoraleLuckCnst::ApplyEffect(Hero* hero) {
    RecordHero(hero);
    const MoraleLuckCnstTemplate* t = ObjectAs<MoraleLuckCnstTemplate>(Template());
    if (!t) return;
    // Both effects carry the same marker, so either one makes the hero a visitor. If morale and
    // luck are both 0, no marker is left and IsVisitedBy keeps answering 0.
    if (t->morale != 0) hero->Effects().Add(TypeMarker(), Stat::Morale, TimedEffects::UntilNextBattle, t->morale);
    if (t->luck != 0) hero->Effects().Add(TypeMarker(), Stat::Luck, TimedEffects::UntilNextBattle, t->luck);
}

int MoraleLuckCnst::IsVisitedBy(const Hero* hero) const {
    return hero && hero->Effects().HasSource(TypeMarker()) ? 1 : 0;
}

void StatBonusCnst::ApplyEffect(Hero* hero) {
    RecordHero(hero);
    const StatBonusCnstTemplate* t = ObjectAs<StatBonusCnstTemplate>(Template());
    if (!t) return;
    for (int i = 0; i < 4; ++i) {
        // Written to the base stats, not the bonus block, so no timed removal takes it back. The
        // 64-bit sum is clamped at both ends before it is narrowed.
        const i64 v = static_cast<i64>(hero->Base()[i]) + t->stats[i];
        hero->Base()[i] = static_cast<i32>(v > kMaxBaseStat ? kMaxBaseStat : v < kMinBaseStat ? kMinBaseStat : v);
    }
}

// Here visitors holds colour ids instead of hero indices, so one hero's visit counts for all
// heroes of his player. IsVisitedBy has to look up the same kind of id.
void PlayerMessageCnst::ApplyEffect(Hero* hero) {
    if (hero->Owner()) visitors.Append(static_cast<u16>(hero->Owner()->ColourId()));
}

int PlayerMessageCnst::IsVisitedBy(const Hero* hero) const {
    return hero && hero->Owner() && HasVisitor(static_cast<u16>(hero->Owner()->ColourId())) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------

void VisCnst::Save(MemoryStream& out) const {
    WriteArmy(out, guards_);
    out.WriteString(message);
    out.WriteCount16(visitors.Count());
    for (u16 v : visitors) out.WriteU16(v);
    // Saved data carries flag 1, so Load goes on to LoadKindData; with flag 0 the kind's defaults
    // apply.
    out.WriteU8(1);
    SaveKindData(out);
}

bool VisCnst::Load(MemoryStream& in) {
    if (in.Remaining() < 42 || !ReadArmy(in, &guards_)) return false;
    if (!in.ReadString(&message)) return false;
    u16 n = 0;
    // Each visitor takes two bytes. Checking the whole list here means the reads in the loop
    // cannot run short, so their results are not tested.
    if (!in.ReadU16(&n) || n * 2u > in.Remaining()) return false;
    visitors.Clear();
    for (u16 i = 0; i < n; ++i) {
        u16 v = 0;
        in.ReadU16(&v);
        visitors.Append(v);
    }
    u8 flag = 0;
    if (!in.ReadU8(&flag)) return false;
    if (flag == 0) {
        SetKindDefaults();
        return true;
    }
    return LoadKindData(in);
}

// The base is made silent, since ApplyEffect shows the dwelling's own messages. A creature number
// outside the table gets growth 0 instead of indexing past it.
CreatureDwelling::CreatureDwelling(World& world, const VisCnstTemplate* cnst_template, Point cell, i32 creatureType)
    : VisCnst(world, cnst_template, cell, true),
      growth(IsCreatureType(creatureType) ? kCreatureInfo[creatureType].growth : 0),
      creature(creatureType) {}

void CreatureDwelling::OnNewWeek(const WeekEvent& event) {
    // Counted in 64 bits so that doubling cannot overflow. With 10 available and growth 8, the
    // featured creature reaches 23 in its week and 36 in its month; other creatures reach 18, and
    // a losing week leaves 5.
    i64 n = available;
    switch (event.kind) {
        case WeekKind::DwellingsLose: n /= 2; break;
        case WeekKind::CreatureWeek:
            n += growth;
            if (event.creature == creature) n += 5;
            break;
        case WeekKind::CreatureMonth:
            n += growth;
            if (event.creature == creature) n *= 2;
            break;
        default: n += growth; break;
    }
    available = SaturateCount(n);
}

void CreatureDwelling::ApplyEffect(Hero* hero) {
    const String name = GameText(CreatureNameText(creature));
    const String title = GameText(Template() ? Template()->nameText : -1);
    if (available <= 0) {
        GetWorld().Core().ShowMessage(hero->Owner(), title, String::Format(GameText(kNoneLeftText), name), -1);
        return;
    }
    i64 joined = 0;
    // A declined offer leaves the stock for a later visit.
    if (!hero->OfferJoiningCreatures(CreatureStack(creature, available), title,
                                     String::Format(GameText(kJoinOfferText), name), &joined))
        return;
    // An accepted offer empties the dwelling even if fewer creatures joined than were available.
    available = 0;
    // Told once they have joined: into a full army, only as many as the player made room for.
    if (joined <= 0) return;
    GetWorld().Core().ShowMessage(hero->Owner(), title,
                                  String::Format(GameText(kJoinedText), SaturateToInt32(joined), name),
                                  CreaturePicture(creature));
}

// The answer does not depend on the hero: an empty dwelling counts as visited for everyone until
// it grows again.
int CreatureDwelling::IsVisitedBy(const Hero*) const { return available <= 0 ? 1 : 0; }

void CreatureDwelling::SaveKindData(MemoryStream& out) const { out.WriteU32(static_cast<u32>(available)); }

bool CreatureDwelling::LoadKindData(MemoryStream& in) {
    u32 n = 0;
    // A larger count would turn negative when cast to i32.
    if (!in.ReadU32(&n) || n > 0x7FFFFFFFu) return false;
    available = static_cast<i32>(n);
    return true;
}

void SkillTeacher::ApplyEffect(Hero* hero) {
    const String skillName = GameText(SkillNameText(skill));
    const String title = GameText(Template() ? Template()->nameText : -1);
    Player* player = hero->Owner();
    // Asked before RecordHero runs at the end, or a first visit would already count as a repeat. A
    // hero who could not learn is recorded as well, and hears the already-taught text next time.
    if (!IsVisitedBy(hero)) {
        HeroSkills& skills = hero->Skills();
        // LevelOf gives -1 for a skill the hero lacks. He also needs a free place among his eight
        // secondary skills.
        const bool canLearn = skill >= 0 && skill < kSkillCount && skills.LevelOf(skill) == -1 &&
                              skills.Count() < static_cast<u32>(kMaxSecondarySkills);
        if (canLearn) {
            GetWorld().Core().ShowMessage(player, title, String::Format(GameText(kLearnSkillText), skillName),
                                          SkillPicture(skill));
            skills.Add(skill, 0);
            hero->KeepSight();
        } else {
            GetWorld().Core().ShowMessage(player, String(), String::Format(GameText(kCannotLearnText), skillName), -1);
        }
    } else {
        GetWorld().Core().ShowMessage(player, String(), String::Format(GameText(kAlreadyTaughtText), skillName), -1);
    }
    // The colour list feeds GetHint: once one hero has been here, the skill is named to every hero
    // of that player.
    if (Player* owner = hero->Owner()) {
        bool known = false;
        for (i32 p : players) known = known || p == owner->ColourId();
        if (!known) players.Append(owner->ColourId());
    }
    RecordHero(hero);
}

int SkillTeacher::GetHint(const Hero* hero, String& text) const {
    if (!hero || !hero->Owner()) return 0;
    for (i32 p : players) {
        if (p == hero->Owner()->ColourId()) {
            text = GameText(SkillNameText(skill));
            return 1;
        }
    }
    return 0;
}

void SkillTeacher::SaveKindData(MemoryStream& out) const {
    out.WriteU8(static_cast<u8>(skill));
    out.WriteCount8(players.Count());
    for (i32 p : players) out.WriteU8(static_cast<u8>(p));
}

bool SkillTeacher::LoadKindData(MemoryStream& in) {
    u8 s = 0, n = 0;
    // A skill number outside the table is refused before it is stored, and n is checked against
    // the bytes left, one for each player.
    if (!in.ReadU8(&s) || s >= kSkillCount || !in.ReadU8(&n) || n > in.Remaining()) return false;
    skill = s;
    players.Clear();
    for (u8 i = 0; i < n; ++i) {
        u8 p = 0;
        in.ReadU8(&p);
        players.Append(p);
    }
    return true;
}

// Drawn from the world's seed, so it advances the same sequence as the game's other draws.
void SkillTeacher::SetKindDefaults() { skill = GetWorld().Seed().Next() % kSkillCount; }
