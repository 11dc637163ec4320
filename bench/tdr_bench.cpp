// The TDR measurement's speed. Targets: one measuring pass of the key loop
// in "L1 CONTINUOUS" (acquisition, copy, full redraw) in at most 50 us, and
// an hour of continuous measurement behind the headless host at least 1,000
// times faster than real time, i.e. under 3.6 s per iteration.
#include "headless.h"
#include "../firmware/display/draw.h"
#include "../firmware/params/params.h"
#include "../firmware/tdr/tdr_screen.h"
#include "../firmware/tdr/trace_plot.h"
#include "../firmware/tdr/trace_source.h"
#include <benchmark/benchmark.h>
#include <string>

namespace {

// A fresh instrument with the TDR screen's view and a valid trace, as the
// screen has them while it measures.
void PrepareMeasuringScreen(uint32_t mode) {
    HeadlessConfig config;
    HeadlessResetForNewRun(config);
    TraceViewResetForNewRun();
    TdrScreenResetForNewRun();
    InitDisplay();
    ParamsInit(false);
    ParamSet(ParamIdMode, mode);
    TdrScreen.mode = mode;
    TdrScreen.measuring = true;
    View.step = ZoomStep();
    View.cursor = 1137;
    View.marker = 300;
    View.markerShown = 1;
    View.overviewEnabled = true;
    SimulateAcquisition(true);
    CopyAcquisition(Traces.l1);
    Traces.traceValid = true;
    ResetEnvelopes();
    RedrawPlot(false);
}

void BM_MeasuringPassL1Continuous(benchmark::State& state) {
    PrepareMeasuringScreen(OptModeL1Continuous);
    for (auto _ : state) {
        bool going = TdrMeasuringPass();
        benchmark::DoNotOptimize(going);
    }
}
BENCHMARK(BM_MeasuringPassL1Continuous)->Unit(benchmark::kMicrosecond);

// For comparison: the persistence redraw of a long-time run, which clears
// the plot only when the view moves.
void BM_MeasuringPassL1LongTime(benchmark::State& state) {
    PrepareMeasuringScreen(OptModeL1LongTime);
    for (auto _ : state) {
        bool going = TdrMeasuringPass();
        benchmark::DoNotOptimize(going);
    }
}
BENCHMARK(BM_MeasuringPassL1LongTime)->Unit(benchmark::kMicrosecond);

void BM_ContinuousMeasurementHour(benchmark::State& state) {
    HeadlessConfig config;
    std::string error;
    ParseScript("START wait:3600000", config.script, error);
    config.settleMs = 0;
    for (auto _ : state) {
        HeadlessResetForNewRun(config);
        TraceViewResetForNewRun();
        TdrScreenResetForNewRun();
        InitDisplay();
        ParamsInit(false);
        HeadlessCall([] { RunTdrScreen(false); }, config);
    }
    state.counters["speedup"] = benchmark::Counter(3600.0 * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ContinuousMeasurementHour)->Unit(benchmark::kMillisecond);

}  // namespace
