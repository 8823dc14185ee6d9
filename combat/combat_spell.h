// The battle spells: the classes of the spell kinds that act on battle units, and the maker
// of their objects the game database is given at start-up.
#pragma once

#include "engine/util/types.h"

#include "engine/util/grid.h"
#include "engine/util/point.h"
#include "world/spell.h"
#include "world/spell_info.h"

class BattleActor;
class BattleUnit;
class Hero;
class RandomSeed;
class String;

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

    // The combat screen asks for a target cell only for the spells aimed at one.
    bool NeedsTargetCell() const;
    // Puts this spell's effect on the unit for the rounds, or only refreshes the rounds of the
    // one already there: true when the effect is new.
    bool ApplyTimedEffect(BattleUnit* unit, i32 rounds);

protected:
    // The target test every class starts from: state, immunity, blocked levels, target flags.
    bool DefaultCanTarget(BattleActor* caster, BattleUnit* unit);
    // The rounds a timed effect of the caster's hero lasts: its spell power.
    static i32 EffectRounds(BattleActor* caster);
    static Hero* HeroOf(BattleActor* caster);
};

// The classes by kind. They answer the tag of CombatSpell.
// Kind 0: damage.
class DamageSpell : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    bool Cast(BattleActor* caster, BattleUnit* unit) override;
    void Describe(String& out, Hero* hero) override;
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
    bool Cast(BattleActor* caster, BattleUnit* unit) override;
    void RemoveEffect(BattleUnit* unit) override;
};

// Kind 2: lowers the unit's defence until the battle ends.
class DefenceDropSpell : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    bool Cast(BattleActor* caster, BattleUnit* unit) override;
    void RemoveEffect(BattleUnit* unit) override;
    int GetEffectPolarity() override { return 2; }
    int GetEffectNameTextId() override { return SpellNameText(kDefenceDropSpell); }
};

// Kind 3: heals and revives, so it may target dead units.
class HealSpell : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    bool CanTarget(BattleActor* caster, BattleUnit* unit) override;
    bool Cast(BattleActor* caster, BattleUnit* unit) override;
    bool CanTargetDead() override { return true; }
};

// Kind 4: summons a stack of creatures.
class SummonSpell : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    bool Cast(BattleActor* caster, BattleUnit* unit) override;
};

// Kind 5: fixes the unit's damage roll at its minimum or maximum.
class DamageRollSpell : public TableEffectSpell {
public:
    using TableEffectSpell::TableEffectSpell;
    bool Cast(BattleActor* caster, BattleUnit* unit) override;
    void RemoveEffect(BattleUnit* unit) override;
};

// Kind 6: disables the unit.
class DisableSpell : public TableEffectSpell {
public:
    using TableEffectSpell::TableEffectSpell;
    bool Cast(BattleActor* caster, BattleUnit* unit) override;
    void RemoveEffect(BattleUnit* unit) override;
};

// Kind 7: breaks the siege walls.
class WallBreakSpell : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    bool CanTarget(BattleActor* caster, BattleUnit* unit) override;
};

// Kind 8: removes every effect.
class DispelSpell : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    bool CanTarget(BattleActor* caster, BattleUnit* unit) override;
    bool Cast(BattleActor* caster, BattleUnit* unit) override;
};

// Kind 9: removes bad effects and heals.
class CureSpell : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    bool CanTarget(BattleActor* caster, BattleUnit* unit) override;
    bool Cast(BattleActor* caster, BattleUnit* unit) override;
};

// Kind 11: blocks every spell on the unit; its effect is the one numbered by value 1.
class AntiMagicSpell : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    bool Cast(BattleActor* caster, BattleUnit* unit) override;
    void RemoveEffect(BattleUnit* unit) override;
    int GetEffectPolarity() override;
    int GetEffectNameTextId() override;
};

// Kind 12: raises attack, defence and speed; its effect is the one numbered by value 2.
class StatBoostSpell : public CombatSpell {
public:
    using CombatSpell::CombatSpell;
    bool Cast(BattleActor* caster, BattleUnit* unit) override;
    void RemoveEffect(BattleUnit* unit) override;
    int GetEffectPolarity() override;
    int GetEffectNameTextId() override;
};

// A new battle spell object of the class of the id's kind; null for any other id.
Spell* CreateCombatSpell(int id);

// Where a summoned stack of the side appears: the free cell nearest to the side's own edge, a
// random one of the rows of that column. The grid holds battle cell codes. The none point when
// no column has room.
Point PickSummonCell(RandomSeed& rng, const Grid<u8>& grid, int sideIndex, bool twoCellsWide);
