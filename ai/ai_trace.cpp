/*
 * Builds readable listings of armies and resources and hands each one to the debugger output as a
 * single string. Both dumps ask AITracing before building any text, so they cost next to nothing
 * while nobody listens. AITrace does not ask.
 */
#include "ai/ai_trace.h"

#include "engine/platform/sys/debug.h"
#include "world/army.h"
#include "world/creature_info.h"
#include "world/game_core.h"
#include "world/resources.h"

bool AITracing() { return sys::DebugListening(); }

void AITrace(const String& text) { sys::DebugOutput(text.Chars()); }

void DebugDumpArmy(const Army& army, const String& title) {
    if (!AITracing()) return;
    String s(u"\n");
    s.AppendFormat(u"%s", title);
    s.AppendFormat(u"\n----------------------\n");
    for (int i = 0; i < Army::kSlots; ++i) {
        const CreatureStack& stack = army[i];
        // The type check comes before the creature is used as an index into kCreatureInfo.
        if (stack.IsEmpty() || !IsCreatureType(stack.creature)) continue;
        const CreatureInfo& info = kCreatureInfo[stack.creature];
        // The product is taken in 64 bits and clamped, so a huge stack prints a capped power.
        s.AppendFormat(u"\tSlot %d: %d %s (Power: %d, Speed: %d)\n", i + 1, stack.count,
                       GameText(CreatureNameText(stack.creature)),
                       SaturateToInt32(static_cast<i64>(stack.count) * info.power), static_cast<int>(info.speed));
    }
    s.AppendFormat(u"\n");
    AITrace(s);
}

void DebugDumpResources(const Resources& amounts, bool showZero) {
    if (!AITracing()) return;
    String s;
    for (int i = 0; i < Resources::kCount; ++i)
        if (amounts[i] != 0 || showZero) s.AppendFormat(u"%s: %d, ", GameText(ResourceNameText(i)), amounts[i]);
    s.AppendFormat(u"\n");
    AITrace(s);
}
