// The small display texts built from language texts and markup: creature counts with their
// size words, creature labels and resource amounts with their icons.
#pragma once

#include "engine/gfx/font_set.h"
#include "engine/util/string.h"
#include "engine/util/types.h"

// 0 for fewer than 5 creatures up to 7 for 500 and more.
i32 ArmySizeBucket(i32 count);
// Mode 1 the size word (text 614 + bucket), mode 2 the number, else "?".
String FormatCreatureCount(i32 count, i32 mode);
// The count, a space, the creature's name.
String FormatCreatureLabel(i32 creature, i32 count, i32 mode);
// The resource's icon followed by the amount.
String FormatResource(i32 resource, i32 amount);
// The same with the amount already written (a fitted number).
String FormatResource(i32 resource, const String& amount);
// Icon and amount of every resource that is not 0, each followed by two spaces; "-" for none.
String FormatResources(const i32 amounts[7], FontSet::NumberForm form = FontSet::kWholeNumber);
