// A construction a hero visits for an effect and that never changes hands: a sign, a place
// that grants experience, movement, spell points, morale and luck or primary stats, a teacher
// of a skill, a dwelling whose creatures join the visitor. Its template's kind picks the class;
// each kind decides what counts as visited. Up to seven guard stacks must be beaten first.
#pragma once

#include "engine/util/types.h"

#include "engine/util/array.h"
#include "engine/util/string.h"
#include "world/army.h"
#include "world/construction.h"

class Hero;
class MemoryStream;
class VisCnstTemplate;
struct WeekEvent;

// Every kind answers the VisCnst tag; the template's kind tells them apart.
class VisCnst : public Construction {
public:
    TW_TYPE_TAG(VisCnst)

    VisCnst(World& world, const VisCnstTemplate* cnst_template, Point cell, bool silent = false)
        : Construction(world, cell), silent(silent ? 1 : 0), template_(cnst_template) {}

    // Guards first, then the messages (told to the hero's player), then the effect. 1 when the
    // effect was applied.
    int OnVisit(Hero* hero) override;
    virtual void OnNewDay();
    virtual void OnNewWeek(const WeekEvent& event);
    virtual void ApplyEffect(Hero* hero);
    virtual int IsVisitedBy(const Hero* hero) const;
    // The construction's own data in maps and saved games: guards, message, visitors, a
    // flag 1 and the kind's data.
    virtual void Save(MemoryStream& out) const;
    // False when the data is cut short or names something that does not exist. A flag 0
    // (maps) leaves the kind's defaults.
    virtual bool Load(MemoryStream& in);
    // 1 when a hint for the hero's player was written.
    virtual int GetHint(const Hero* hero, String& text) const;

    const VisCnstTemplate* Template() const { return template_; }
    Army& Guards() { return guards_; }
    const Army& Guards() const { return guards_; }

    u8 silent;
    String message;
    Array<u16> visitors;  // hero types, or player colours for the per-player kind

protected:
    // The kind's data after the flag; the base has none.
    virtual void SaveKindData(MemoryStream&) const {}
    virtual bool LoadKindData(MemoryStream&) { return true; }
    virtual void SetKindDefaults() {}

    void RecordHero(const Hero* hero);
    bool HasVisitor(u16 id) const;
    // The marker source of the mana and morale-and-luck kinds: one per construction type.
    i32 TypeMarker() const;
    // The frame colour of the hero's player.
    static i32 FrameOf(const Hero* hero);

private:
    Army guards_;
    const VisCnstTemplate* template_;
};

// Kind 1: movement points until the new week, one movement site of any type a week.
class MovementCnst : public VisCnst {
public:
    static constexpr i32 kMarker = 1;
    using VisCnst::VisCnst;
    void OnNewWeek(const WeekEvent& event) override;
    void ApplyEffect(Hero* hero) override;
    int IsVisitedBy(const Hero* hero) const override;
};

// Kind 2: experience once per hero.
class ExperienceCnst : public VisCnst {
public:
    using VisCnst::VisCnst;
    void ApplyEffect(Hero* hero) override;
};

// Kind 3: spell points up to a multiple of the maximum, once a week per construction type.
class ManaCnst : public VisCnst {
public:
    using VisCnst::VisCnst;
    void OnNewWeek(const WeekEvent& event) override;
    void ApplyEffect(Hero* hero) override;
    int IsVisitedBy(const Hero* hero) const override;
};

// Kind 4: morale and luck until the hero's next battle.
class MoraleLuckCnst : public VisCnst {
public:
    using VisCnst::VisCnst;
    void OnNewWeek(const WeekEvent& event) override;
    void ApplyEffect(Hero* hero) override;
    int IsVisitedBy(const Hero* hero) const override;
};

// Kind 5: primary stats for good, once per hero.
class StatBonusCnst : public VisCnst {
public:
    using VisCnst::VisCnst;
    void ApplyEffect(Hero* hero) override;
};

// Kind 6: a message once per player.
class PlayerMessageCnst : public VisCnst {
public:
    using VisCnst::VisCnst;
    void ApplyEffect(Hero* hero) override;
    int IsVisitedBy(const Hero* hero) const override;
};

// Kind 7: a message once per hero.
class MessageCnst : public VisCnst {
public:
    using VisCnst::VisCnst;
};

// Kind 8: creatures that join the visitor; a map without kind data starts with one week's
// growth available.
class CreatureDwelling : public VisCnst {
public:
    CreatureDwelling(World& world, const VisCnstTemplate* cnst_template, Point cell, i32 creature);

    void OnNewWeek(const WeekEvent& event) override;
    void ApplyEffect(Hero* hero) override;
    int IsVisitedBy(const Hero* hero) const override;

    i32 growth;
    i32 creature;
    i32 available = 0;

protected:
    void SaveKindData(MemoryStream& out) const override;
    bool LoadKindData(MemoryStream& in) override;
    void SetKindDefaults() override { available = growth; }
};

// Kind 9: teaches one secondary skill; a map without kind data draws it.
class SkillTeacher : public VisCnst {
public:
    SkillTeacher(World& world, const VisCnstTemplate* cnst_template, Point cell)
        : VisCnst(world, cnst_template, cell, true) {}

    void ApplyEffect(Hero* hero) override;
    int GetHint(const Hero* hero, String& text) const override;

    i32 skill = -1;
    Array<i32> players;  // colour ids that have visited, each once

protected:
    void SaveKindData(MemoryStream& out) const override;
    bool LoadKindData(MemoryStream& in) override;
    void SetKindDefaults() override;
};
