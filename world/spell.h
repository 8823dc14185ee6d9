// The 58 spell objects, one per spell id, of the class of the spell's kind. The battle
// spells act on battle units, the adventure spells on the casting hero. Their numbers live
// in the SpellInfo table; the objects hold nothing but their id.
#pragma once

#include <cstdint>

#include "world/object.h"
#include "world/spell_info.h"

class BattleActor;
class BattleUnit;
class Hero;
class String;

class Spell : public Object {
public:
    TW_TYPE_TAG(Spell)

    explicit Spell(int id) : id_(id) {}

    int Id() const { return id_; }
    const SpellInfo& Info() const { return kSpellInfo[id_]; }

private:
    int id_;
};

class CombatSpell : public Spell {
public:
    TW_TYPE_TAG(CombatSpell)

    using Spell::Spell;

    virtual bool CanTarget(BattleActor* caster, BattleUnit* unit);
    virtual bool Cast(BattleActor* caster, BattleUnit* unit);
    // Undoes the spell's timed effect on a unit.
    virtual void RemoveEffect(BattleUnit* unit);
    // 0 none, 1 good, 2 bad.
    virtual int GetEffectPolarity();
    // Language text of the effect shown on a unit; 0 for none.
    virtual int GetEffectNameTextId();
    virtual void Describe(String& out, Hero* hero);
    virtual bool CanTargetDead();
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

// The classes by kind. They answer the tag of their base (CombatSpell or OverlandSpell).

// Kind 0: damage.
class DamageSpell : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
};

// Kinds 1, 5 and 6 show the effect named by the table's effect index.
class TableEffectSpell : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    int GetEffectPolarity() override;
    int GetEffectNameTextId() override;
};

// Kind 1: raises or lowers one stat of the unit while the effect lasts.
class PropertySpell : public TableEffectSpell {
public:
    using TableEffectSpell::TableEffectSpell;
};

// Kind 2: lowers the unit's defence until the battle ends.
class DefenceDropSpell : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    int GetEffectPolarity() override { return 2; }
    int GetEffectNameTextId() override { return 870; }
};

// Kind 3: heals and revives, so it may target dead units.
class HealSpell : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    bool CanTargetDead() override { return true; }
};

// Kind 4: summons a stack of creatures.
class SummonSpell : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
};

// Kind 5: fixes the unit's damage roll at its minimum or maximum.
class DamageRollSpell : public TableEffectSpell {
public:
    using TableEffectSpell::TableEffectSpell;
};

// Kind 6: disables the unit.
class DisableSpell : public TableEffectSpell {
public:
    using TableEffectSpell::TableEffectSpell;
};

// Kind 7: breaks the siege walls.
class WallBreakSpell : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
};

// Kind 8: removes every effect.
class DispelSpell : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
};

// Kind 9: removes bad effects and heals.
class CureSpell : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
};

// Kind 10: carries the hero to one of the owner's castles.
class TownPortalSpell : public OverlandSpell {
public:
    using OverlandSpell::OverlandSpell;
};

// Kind 11: blocks every spell on the unit; its effect is the one numbered by value 1.
class AntiMagicSpell : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    int GetEffectPolarity() override;
    int GetEffectNameTextId() override;
};

// Kind 12: raises attack, defence and speed; its effect is the one numbered by value 2.
class StatBoostSpell : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    int GetEffectPolarity() override;
    int GetEffectNameTextId() override;
};

// Kind 13: active on the hero until the next day.
class ActiveOverlandSpell : public OverlandSpell {
public:
    using OverlandSpell::OverlandSpell;
};

// Kind 14: succeeds with no effect.
class PlainOverlandSpell : public OverlandSpell {
public:
    using OverlandSpell::OverlandSpell;
};

// A new spell object of the class of the id's kind; null for an id outside 0..57 or a kind
// above 14.
Spell* CreateSpell(int id);
