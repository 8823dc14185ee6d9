/*
 * Asks the C library for a block's usable size, which may exceed the size requested.
 */
#include "engine/util/array.h"

#include <malloc.h>

std::size_t MemSize(const void* block) { return block ? malloc_usable_size(const_cast<void*>(block)) : 0; }
