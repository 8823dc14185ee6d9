#include "world/hero_pool.h"

HeroPool::~HeroPool() {
    DeleteHeroes();
    DeleteTemplates();
}

void HeroPool::DeleteTemplates() {
    for (HeroTemplate* t : templates) delete t;
    templates.Clear();
}
