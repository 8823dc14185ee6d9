#include "world/spell.h"

#include "engine/util/string.h"

// The base behaviours of the battle spells. The target test and the effects of each kind are
// filled in with the battle's units; until then a spell changes nothing.
bool CombatSpell::CanTarget(BattleActor*, BattleUnit*) { return false; }
bool CombatSpell::Cast(BattleActor*, BattleUnit*) { return true; }
void CombatSpell::RemoveEffect(BattleUnit*) {}
int CombatSpell::GetEffectPolarity() { return 0; }
int CombatSpell::GetEffectNameTextId() { return 0; }
void CombatSpell::Describe(String& out, Hero*) { out.Clear(); }
bool CombatSpell::CanTargetDead() { return false; }

bool OverlandSpell::CanCast(Hero*) { return true; }
bool OverlandSpell::Cast(Hero* hero) { return CanCast(hero); }
void OverlandSpell::EndEffect(Hero*) {}

static const SpellEffectInfo* EffectAt(int index) {
    return index >= 0 && index < kSpellEffectCount ? &kSpellEffectInfo[index] : nullptr;
}

static int PolarityOf(int effect) {
    const SpellEffectInfo* e = EffectAt(effect);
    return e ? e->polarity : 0;
}

static int NameTextOf(int effect) {
    const SpellEffectInfo* e = EffectAt(effect);
    return e ? e->name_text : 0;
}

int TableEffectSpell::GetEffectPolarity() { return PolarityOf(Info().effect); }
int TableEffectSpell::GetEffectNameTextId() { return NameTextOf(Info().effect); }
int AntiMagicSpell::GetEffectPolarity() { return PolarityOf(Info().value1); }
int AntiMagicSpell::GetEffectNameTextId() { return NameTextOf(Info().value1); }
int StatBoostSpell::GetEffectPolarity() { return PolarityOf(Info().value2); }
int StatBoostSpell::GetEffectNameTextId() { return NameTextOf(Info().value2); }

Spell* CreateSpell(int id) {
    if (!IsSpellId(id)) return nullptr;
    switch (kSpellInfo[id].kind) {
        case 0: return new DamageSpell(id);
        case 1: return new PropertySpell(id);
        case 2: return new DefenceDropSpell(id);
        case 3: return new HealSpell(id);
        case 4: return new SummonSpell(id);
        case 5: return new DamageRollSpell(id);
        case 6: return new DisableSpell(id);
        case 7: return new WallBreakSpell(id);
        case 8: return new DispelSpell(id);
        case 9: return new CureSpell(id);
        case 10: return new TownPortalSpell(id);
        case 11: return new AntiMagicSpell(id);
        case 12: return new StatBoostSpell(id);
        case 13: return new ActiveOverlandSpell(id);
        case 14: return new PlainOverlandSpell(id);
        default: return nullptr;
    }
}
