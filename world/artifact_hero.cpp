// The artifact operations that act on a hero.
#include "world/artifact.h"

#include "world/hero.h"

void BonusArtifact::OnEquip(Hero* hero) { ApplyTo(hero->Bonus()); }

void BonusArtifact::OnUnequip(Hero* hero) { RemoveFrom(hero->Bonus()); }

bool Artifact::CanBeUsedBy(const Hero* hero) const {
    const int skill_level = required_skill == -1 ? -1 : hero->Skills().LevelOf(required_skill);
    return CanBeUsedWith(hero->level, skill_level);
}
