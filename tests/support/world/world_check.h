// A consistency check of the whole world: every hero and object is in exactly the lists and
// cells it should be. Used after long games, floods of input and loads.
#pragma once

#include <string>

class World;

namespace tw {

// Empty when the world is consistent, else one line per problem found (at most a few dozen).
std::string CheckWorld(World& world);

}  // namespace tw
