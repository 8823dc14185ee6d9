// Long forms of tests. A test whose suite or name contains "Soak" is labelled soak: make test
// leaves it out, make soak runs it with TW_SOAK=1. Other tests may also scale their work:
//   const int rounds = tw::SoakMode() ? 100000 : 500;
#pragma once

#include <cstdlib>
#include <cstring>

namespace tw {

inline bool SoakMode() {
    const char* v = std::getenv("TW_SOAK");
    return v && *v && std::strcmp(v, "0") != 0;
}

}  // namespace tw
