// A one-minute demonstration exported as an animated GIF: the firmware's run
// behind the headless host plus the encoding (target: under 2 s).
#include "gif.h"
#include "headless.h"
#include <benchmark/benchmark.h>
#include <string>

// A single measurement with the cursor held and the zoom, 20 s of
// continuous measurement (a repaint on every pass), a help page, the
// settings, the clock ticking; 60 s of virtual time with the settle time.
static const char* const OneMinuteDemonstration =
    "POWER wait:1900 ENTER wait:500 START wait:1500 hold:RIGHT:3200 wait:300 LEFT LEFT wait:600 "
    "F1 wait:300 UP wait:500 UP wait:500 ENTER wait:1500 ESC wait:800 "
    "DOWN DOWN ENTER wait:500 START wait:20000 hold:LEFT:2000 START wait:900 ESC wait:900 "
    "DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN ENTER wait:600 DOWN ENTER wait:3000 ESC wait:500 ESC wait:900 "
    "DOWN DOWN DOWN ENTER wait:800 DOWN DOWN DOWN DOWN DOWN wait:1000 ESC wait:900 wait:11400";

static void BM_GifOneMinuteDemonstration(benchmark::State& state) {
    HeadlessConfig config;
    std::string error;
    ParseScript(OneMinuteDemonstration, config.script, error);
    config.clock = {2026, 12, 18, 10, 0, 0};
    config.onRepaint = GifCapture;
    size_t bytes = 0;
    uint64_t virtualMs = 0;
    for (auto _ : state) {
        GifStart(static_cast<uint32_t>(state.range(0)));
        HeadlessRun(config);
        std::string gif;
        GifFinish(HeadlessNowMs(), gif, error);
        bytes = gif.size();
        virtualMs = HeadlessNowMs();
    }
    state.counters["virtual_s"] = static_cast<double>(virtualMs) / 1000.0;
    state.counters["gif_kB"] = static_cast<double>(bytes) / 1000.0;
}
BENCHMARK(BM_GifOneMinuteDemonstration)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
