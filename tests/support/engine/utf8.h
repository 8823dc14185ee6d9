// A game text as UTF-8, for comparing it with literals and printing it.
#pragma once

#include <string>

#include "engine/util/string.h"

std::string Utf8(const String& text);
