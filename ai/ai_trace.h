// The computer players' debugger output: their reasoning, written only while someone listens.
#pragma once

#include "engine/util/string.h"

class Army;
struct Resources;

// Whether anyone listens to the debugger output.
bool AITracing();
void AITrace(const String& text);

template <class... A>
void AITraceFormat(const char16_t* format, const A&... args) {
    if (AITracing()) AITrace(String::Format(format, args...));
}

void DebugDumpArmy(const Army& army, const String& title);
void DebugDumpResources(const Resources& amounts, bool showZero);
