// The 58 spell objects, one per spell id, of the class of the spell's kind. The battle
// spells act on battle units, the adventure spells on the casting hero. Their numbers live
// in the SpellInfo table; the objects hold nothing but their id.
#pragma once

#include "engine/util/types.h"

#include "world/object.h"
#include "world/spell_info.h"

class BattleUnit;
class Hero;
class String;

class Spell : public Object {
public:
    TW_TYPE_TAG(Spell)

    explicit Spell(int id) : id_(id) {}

    int Id() const { return id_; }
    const SpellInfo& Info() const { return kSpellInfo[id_]; }

    // The hero's spell power times value 1, raised by the hero's spell-effect percent.
    i32 ComputeAmount(const Hero* hero) const;
    // The amount, less the unit's resistance to the spell's school (at most all of it), and
    // quartered (at least 1) for creatures that shrug off magic. Without a unit: the amount.
    // Defined with the battle spells.
    i32 ComputeDamage(const Hero* hero, const BattleUnit* unit) const;

private:
    int id_;
};

class OverlandSpell : public Spell {
public:
    TW_TYPE_TAG(OverlandSpell)

    using Spell::Spell;

    virtual bool CanCast(Hero* hero);
    virtual bool Cast(Hero* hero);
    // Called each new day for the hero's active adventure spells.
    virtual void EndEffect(Hero* hero);
};

// The adventure spells by kind. They answer the tag of OverlandSpell.
// Kind 10: carries the hero to one of the owner's castles.
class TownPortalSpell : public OverlandSpell {
public:
    using OverlandSpell::OverlandSpell;
    bool Cast(Hero* hero) override;
};

// Kind 13: active on the hero until the next day.
class ActiveOverlandSpell : public OverlandSpell {
public:
    using OverlandSpell::OverlandSpell;
    bool Cast(Hero* hero) override;
};

// Kind 14: succeeds with no effect.
class PlainOverlandSpell : public OverlandSpell {
public:
    using OverlandSpell::OverlandSpell;
    bool Cast(Hero*) override { return true; }
};

// n times the hero's spell power, raised by the hero's spell-effect percent.
i32 ScaledByHero(const Hero* hero, i32 n);

// A new spell object of the class of the id's kind; null for an id outside 0..57 or a kind
// above 14.
Spell* CreateSpell(int id);
// The battle spells (kinds 0 to 9, 11 and 12) are made by the battle code, the same for every
// game: its maker is kept with the program's statics.
using CombatSpellMaker = Spell* (*)(int id);
extern const CombatSpellMaker TheCombatSpellMaker;
