/*
 * Takes the name from the window's run-time type, so a base pointer gives the derived class, and
 * keeps the mangled form if demangling fails.
 */
#include "tools/lib/window_class_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/ui/modal_window.h"

namespace twtool {

std::string WindowClassName(const ModalWindow* window) {
    if (window == nullptr) return "none";
    const char* mangled = typeid(*window).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain != nullptr ? plain : mangled;
    // The demangled buffer comes from malloc and is already copied into name; free accepts null.
    std::free(plain);
    return name;
}

}  // namespace twtool
