// The artifact operations that act on a hero.
#include "world/artifact.h"

// Until the hero's bonus block and skills exist, equipping changes nothing and every artifact
// counts as usable at level 1 without skills.
void BonusArtifact::OnEquip(Hero*) {}
void BonusArtifact::OnUnequip(Hero*) {}
bool Artifact::CanBeUsedBy(const Hero*) const { return CanBeUsedWith(1, -1); }
