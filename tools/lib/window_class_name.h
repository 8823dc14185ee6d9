// The class name of a window, as the shot scripts and the tests' dialog answers write it.
#pragma once

#include <string>

class ModalWindow;

namespace twtool {

// "MessageDialog" for a message dialog; "none" for null.
std::string WindowClassName(const ModalWindow* window);

}  // namespace twtool
