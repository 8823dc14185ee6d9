/*
 * Gives the root class its defaults: As matches no tag, and deletion works through an Object
 * pointer.
 */
#include "world/object.h"

Object* Object::As(const TypeTag&) { return nullptr; }

Object::~Object() = default;
