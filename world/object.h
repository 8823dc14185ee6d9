// The root of the game's model classes and the program's own type identity.
// Object::As answers the object only for the exact tag of the class that defines As; a class
// that does not define As answers its nearest base's tag. There is no walk up the bases and
// no other run-time type information.
#pragma once

// A class's identity: only the address of its one static tag matters.
struct TypeTag {
    char unused = 0;
};

class Object {
public:
    virtual Object* As(const TypeTag& tag);
    virtual ~Object();

    const Object* As(const TypeTag& tag) const { return const_cast<Object*>(this)->As(tag); }
};

// Gives a class its own tag and an As that answers only that tag. Put it in the public part
// of every class that has a tag of its own.
#define TW_TYPE_TAG(Class)             \
    static inline const TypeTag Tag{}; \
    Object* As(const TypeTag& tag) override { return &tag == &Tag ? this : nullptr; }

// The typed form of Object::As: ObjectAs<Hero>(object) is the hero or null.
template <class T>
T* ObjectAs(Object* object) {
    return object ? static_cast<T*>(object->As(T::Tag)) : nullptr;
}

template <class T>
const T* ObjectAs(const Object* object) {
    return object ? static_cast<const T*>(object->As(T::Tag)) : nullptr;
}
