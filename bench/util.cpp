// Engine utilities on hot paths: formatting status lines and sorted inserts of draw lists.
#include <benchmark/benchmark.h>

#include "engine/util/array.h"
#include "engine/util/string.h"

namespace {

// The name is built once outside the loop, so a pass times only the formatting and the result's
// own lifetime.
void BM_FormatStatusLine(benchmark::State& state) {
    const String name(u"Tarnwick");
    for (auto _ : state) {
        String s = String::Format(u"%s: %d / %d  #I%04X", name, 1234, 5678, 0x2A1);
        benchmark::DoNotOptimize(s.Chars());
    }
}
BENCHMARK(BM_FormatStatusLine);

// Keys come from a fixed starting value, so runs insert the same sequence. The shift keeps the top
// 12 bits, giving keys from 0 to 4095.
void BM_InsertSorted(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SortedArray<void*> a;
        u32 key = 12345;
        for (int i = 0; i < n; ++i) {
            key = key * 1103515245u + 12345u;
            a.InsertSorted(nullptr, static_cast<i32>(key >> 20));
        }
        benchmark::DoNotOptimize(a.Items());
    }
}
BENCHMARK(BM_InsertSorted)->Arg(64)->Arg(1024);

}  // namespace
