// The stored results' speed. Targets, in firmware time: listing a full page
// of the browser over 100 stored results with a filter in at most 2 ms,
// deleting the first of 100 results in at most 1 ms, and the power-on check
// of a full directory in at most 1 ms.
#include "headless.h"
#include "host.h"
#include "../firmware/display/draw.h"
#include "../firmware/memory/memory.h"
#include "../firmware/params/param_ids.h"
#include "../firmware/params/params.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// 100 TDR results as the TDR screen saves them in "L1 CONTINUOUS": the
// settings, then one trace in four chunks (1865 words each); every other
// one in XTALK.
void StoreHundredResults() {
    HeadlessConfig config;
    HeadlessResetForNewRun(config);
    InitDisplay();
    ParamsInit(false);
    CheckSetupMemory();
    for (int32_t i = 0; i < ResultEntryCount; ++i) {
        std::snprintf(ParamTextBuffer(ParamIdResultName), ParamTextCapacity, "PAIR %d", i);
        ParamSet(ParamIdMode, i % 2 ? OptModeXtalk : OptModeL1Continuous);
        ParamsInit(false);
        StartResult(false);
        for (int32_t start = 0; start < 1596; start += 500) {
            const int32_t n = std::min(500, 1596 - start);
            ChunkBuffer.fill(0);
            ChunkBuffer[0] = static_cast<uint16_t>(n + 6);
            ChunkBuffer[1] = TagTrace;
            AppendChunk(ChunkBuffer.data());
        }
        SetResultState(ResultSaved);
    }
}

bool IsXtalk() { return ParamGet(ParamIdMode) == OptModeXtalk; }
// Passes only the last 17 results: the page needs every result loaded.
bool IsLastPage() { return std::atoi(ParamTextBuffer(ParamIdResultName) + 5) >= 83; }

constexpr BrowserColumn Columns[] = {{ParamIdResultName, 1}, {ParamIdMode, 95}, {ParamIdStartTime, 220}, {0, 0}};

// The browser from entry to its first page and ESC.
void ListPage(benchmark::State& state, BrowseFilter filter) {
    StoreHundredResults();
    HeadlessConfig config;
    std::string error;
    ParseScript("ESC", config.script, error);
    config.settleMs = 0;
    for (auto _ : state) {
        int32_t answer = -1;
        HeadlessCall([&] { answer = StoredBrowser(BrowseKind::Results, BrowseMode::Pick, filter, Columns, 0); }, config);
        benchmark::DoNotOptimize(answer);
    }
}

void BM_BrowserPageEveryOtherResult(benchmark::State& state) { ListPage(state, IsXtalk); }
BENCHMARK(BM_BrowserPageEveryOtherResult)->Unit(benchmark::kMicrosecond);

void BM_BrowserPageAllHundredLoaded(benchmark::State& state) { ListPage(state, IsLastPage); }
BENCHMARK(BM_BrowserPageAllHundredLoaded)->Unit(benchmark::kMicrosecond);

void BM_DeleteFirstOfHundredResults(benchmark::State& state) {
    StoreHundredResults();
    const auto store = NvStore;
    const auto directory = ResultDirectory;
    for (auto _ : state) {
        CurrentResult = 0;
        bool deleted = DeleteResult(false);
        benchmark::DoNotOptimize(deleted);
        state.PauseTiming();
        NvStore = store;
        ResultDirectory = directory;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteFirstOfHundredResults)->Unit(benchmark::kMicrosecond);

void BM_PowerOnCheckOfAFullDirectory(benchmark::State& state) {
    StoreHundredResults();
    for (auto _ : state) {
        CheckResultsAtPowerOn();
        benchmark::DoNotOptimize(ResultDirectory[99].state);
    }
}
BENCHMARK(BM_PowerOnCheckOfAFullDirectory)->Unit(benchmark::kMicrosecond);

}  // namespace
