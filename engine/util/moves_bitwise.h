// Whether a type may be moved by copying its bytes and forgetting the old ones, as the growable
// arrays move their elements: true of trivially copyable types, and of the types that say so
// with TW_MOVES_BITWISE because nothing of theirs points into the object itself.
#pragma once

#include <type_traits>

template <typename T>
struct MovesBitwise : std::is_trivially_copyable<T> {};

#define TW_MOVES_BITWISE(Type) \
    template <>                \
    struct MovesBitwise<Type> : std::true_type {}
