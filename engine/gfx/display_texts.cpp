/*
 * Builds short texts from numbered language texts and from "#I" icon escapes, which the font code
 * turns into sprites when it measures or draws the line.
 */
#include "engine/gfx/display_texts.h"

#include "engine/gfx/painters.h"
#include "engine/platform/text_table.h"

namespace {

constexpr u32 kSizeWords = 614;      // + ArmySizeBucket
constexpr u32 kCreatureNames = 632;  // + 3 x creature type

}  // namespace

i32 ArmySizeBucket(i32 count) {
    static const i32 kLimits[] = {5, 10, 20, 50, 100, 250, 500};
    // Each limit belongs to the bucket above it: 19 gives 2 and 20 gives 3. Counts below 5,
    // negative ones included, give 0.
    i32 bucket = 0;
    while (bucket < 7 && count >= kLimits[bucket]) ++bucket;
    return bucket;
}

String FormatCreatureCount(i32 count, i32 mode) {
    if (mode == 1) return TheTextTable.Get(kSizeWords + u32(ArmySizeBucket(count)));
    if (mode == 2) return String::Format(u"%d", count);
    return String(u"?");
}

String FormatCreatureLabel(i32 creature, i32 count, i32 mode) {
    String label = FormatCreatureCount(count, mode);
    label.Append(u" ");
    // Names lie three texts apart, so creature 2 has text 638.
    label.Append(TheTextTable.Get(kCreatureNames + 3 * u32(creature)));
    return label;
}

String FormatResource(i32 resource, i32 amount) {
    // The id is padded to four hex digits because the amount's own digits follow it directly.
    return String::Format(u"#I%04X%d", i32(painter_sprites::kResourceIcon) + resource, amount);
}

String FormatResource(i32 resource, const String& amount) {
    return String::Format(u"#I%04X%s", i32(painter_sprites::kResourceIcon) + resource, amount);
}

String FormatResources(const i32 amounts[7], FontSet::NumberForm form) {
    String out;
    for (i32 r = 0; r < 7; ++r) {
        // Negative amounts are written too; only 0 is left out.
        if (amounts[r] != 0)
            out.AppendFormat(u"#I%04X%s  ", i32(painter_sprites::kResourceIcon) + r, FontSet::FormatNumber(amounts[r], form));
    }
    if (out.IsEmpty()) out = u"-";
    return out;
}
