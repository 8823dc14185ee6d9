// Language texts are used as formats, so any text with any arguments must format safely:
// random formats with random arguments never read out of bounds and stay within the cap.
#include <gtest/gtest.h>

#include "engine/util/string.h"
#include "support/engine/soak.h"

namespace {

void FormatRandomly(int rounds) {
    u32 seed = 0x1234567u;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    const char16_t pieces[] = u"%%dsxXcfeg.*-+ #0123456789lhz\u0416ab";
    const u32 piece_count = sizeof(pieces) / sizeof(pieces[0]) - 1;
    const String text(u"name");
    for (int round = 0; round < rounds; ++round) {
        char16_t format[40];
        const u32 n = next() % 39;
        for (u32 i = 0; i < n; ++i) format[i] = pieces[next() % piece_count];
        format[n] = 0;
        const FormatArg args[] = {FormatArg(static_cast<int>(next())), FormatArg(text), FormatArg(1.25),
                                  FormatArg(u"lit"), FormatArg(static_cast<u32>(next()))};
        FormatArgs list{args, next() % 6};
        String s;
        s.SetFormatV(format, list);
        ASSERT_LE(s.Length(), String::kFormatMax) << round;
        ASSERT_EQ(s.Chars()[s.Length()], 0) << round;
    }
}

TEST(String, RandomFormatsAreSafe) { FormatRandomly(3000); }

TEST(FormatSoak, RandomFormatsAreSafe) { FormatRandomly(tw::SoakMode() ? 3000000 : 30000); }

}  // namespace
