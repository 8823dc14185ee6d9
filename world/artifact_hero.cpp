// The artifact operations that act on a hero.
#include "world/artifact.h"

#include "world/hero.h"

void BonusArtifact::OnEquip(Hero* hero) { ApplyTo(hero->Bonus()); }

void BonusArtifact::OnUnequip(Hero* hero) { RemoveFrom(hero->Bonus()); }

bool Artifact::CanBeUsedBy(const Hero* hero) const {
    const int skill_level = requiredSkill == -1 ? -1 : hero->Skills().LevelOf(requiredSkill);
    return CanBeUsedWith(hero->level, skill_level);
}
