// An hour of virtual time with the instrument waiting for a key. The figure
// that matters is the real time per virtual hour (target: at least 5,000
// times faster than real time, i.e. under 720 ms per iteration).
#include "headless.h"
#include <benchmark/benchmark.h>
#include <string>

static void BM_IdleHourAtKeyPrompt(benchmark::State& state) {
    HeadlessConfig config;
    std::string error;
    ParseScript("POWER wait:3600000", config.script, error);
    config.settleMs = 0;
    for (auto _ : state) HeadlessRun(config);
    state.counters["speedup"] = benchmark::Counter(3600.0 * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IdleHourAtKeyPrompt)->Unit(benchmark::kMillisecond);
