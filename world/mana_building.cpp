/*
 * Adds one point per OnNewDay call, never lifting a hero past his maximum; without an owner player
 * it does nothing.
 */
#include "world/mana_building.h"

#include "world/castle.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/player.h"

void ManaBuilding::OnNewDay() {
    Player* owner = GetCastle()->OwnerPlayer();
    if (!owner) return;
    for (Hero* hero : owner->Heroes())
        if (hero->spellPoints < hero->MaxSpellPoints()) hero->spellPoints += 1;
}
