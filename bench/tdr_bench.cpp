// The TDR measurement's speed. Targets: one measuring pass of the key loop
// in "L1 CONTINUOUS" (acquisition, copy, full redraw) in at most 50 us; an
// hour of continuous measurement behind the headless host at least 1,000
// times faster than real time, i.e. under 3.6 s per iteration; saving an
// "L1 & L2" result in at most 1 ms, and recalling it with the screen drawn
// in at most 1 ms.
#include "headless.h"
#include "../firmware/display/draw.h"
#include "../firmware/memory/memory.h"
#include "../firmware/params/params.h"
#include "../firmware/tdr/tdr_results.h"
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

// The record of a save: the settings and two traces of four chunks each.
// The automatic save at START writes exactly what STO F1 writes (without the
// name dialog) and leaves its entry Empty, so every iteration writes the
// same record into the same place.
void BM_SaveL1AndL2Result(benchmark::State& state) {
    PrepareMeasuringScreen(OptModeL1AndL2);
    CheckSetupMemory();
    for (auto _ : state) {
        int32_t answer = SaveTdrResult(true);
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK(BM_SaveL1AndL2Result)->Unit(benchmark::kMicrosecond);

// The main menu's RCL: the recall page, F1, the stored waveforms, ENTER on
// the one "L1 & L2" result, its traces read, the TDR screen drawn with both;
// then ESC. The keys come from the headless host's queue on its virtual
// clock, so the time is the firmware's and the host pump's.
void BM_RecallL1AndL2AndDraw(benchmark::State& state) {
    PrepareMeasuringScreen(OptModeL1AndL2);
    CheckSetupMemory();
    EmptyResults(false);
    TdrMeasuringPass();
    TdrMeasuringPass();   // L1, then L2: both traces valid
    ParamTextBuffer(ParamIdResultName)[0] = 'A';
    HeadlessConfig config;
    std::string error;
    ParseScript("F1 ENTER ESC", config.script, error);
    config.settleMs = 1000;   // room after ESC; the screen leaves on it
    config.powerIsAKey = true;
    // Written as at START, then made a Saved result.
    if (SaveTdrResult(true) != AutoSaveWritten) state.SkipWithError("the result was not written");
    SetResultState(ResultSaved);
    bool recalled = true;
    for (auto _ : state) {
        TdrScreen.showingMemory = false;
        recalled = HeadlessCall([] { RunTdrScreen(true); }, config) && TdrScreen.showingMemory && recalled;
    }
    if (!recalled) state.SkipWithError("nothing was recalled");
}
BENCHMARK(BM_RecallL1AndL2AndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
