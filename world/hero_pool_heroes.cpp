// The pool's heroes. Heroes are built with the hero code; until then the pool holds none.
#include "world/hero_pool.h"

void HeroPool::DeleteHeroes() { heroes.Clear(); }
