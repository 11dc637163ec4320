// TDR results: trace chunks, the save and the load.
#include "tdr_results.h"
#include "tdr_screen.h"
#include "trace_source.h"
#include "../display/draw.h"
#include "../display/text.h"
#include "../keypad/keypad.h"
#include "../memory/result_memory.h"
#include "../memory/stored_browser.h"
#include "../menus/boxes.h"
#include "../params/forms.h"
#include "../params/option_tables.h"
#include "../params/params.h"
#include <algorithm>
#include <array>

namespace {

static_assert(TraceChunkHeaderWords + TraceChunkSamples <= ChunkMaxWords);
static_assert(TraceChunkSamples * (TraceChunksPerTrace - 1) < static_cast<int32_t>(TraceSamples) &&
              TraceChunkSamples * TraceChunksPerTrace >= static_cast<int32_t>(TraceSamples));

constexpr BrowserColumn ResultColumns[] = {
    {ParamIdResultName, BrowserNameX}, {ParamIdMode, BrowserChoiceX}, {ParamIdStartTime, BrowserTimeX}, {0, 0},
};

// The traces of a result in the order they are stored: L1 first, then the
// second pair or the two envelopes.
struct StoredTraces {
    std::array<TraceBuffer*, 3> buffers;
    int32_t count;
};
StoredTraces TracesOf(uint32_t mode) {
    const MeasuringModeRow& row = MeasuringModeOf(mode);
    if (row.pairs == 2) return {{&Traces.l1, &Traces.second, nullptr}, 2};
    if (row.longTime) return {{&Traces.l1, &Traces.envelopeMin, &Traces.envelopeMax}, 3};
    return {{&Traces.l1, nullptr, nullptr}, 1};
}

bool AppendTrace(const TraceBuffer& trace) {
    for (int32_t start = 0; start < static_cast<int32_t>(TraceSamples); start += TraceChunkSamples) {
        const int32_t n = TraceChunkSampleCount(start);
        ChunkBuffer[0] = static_cast<uint16_t>(TraceChunkHeaderWords + n);
        ChunkBuffer[1] = TagTrace;
        std::fill_n(&ChunkBuffer[2], TraceChunkHeaderWords - 2, uint16_t{0});
        for (int32_t i = 0; i < n; ++i)
            ChunkBuffer[static_cast<size_t>(TraceChunkHeaderWords + i)] = static_cast<uint16_t>(trace[static_cast<size_t>(start + i)]);
        if (!AppendChunk(ChunkBuffer.data())) return false;
    }
    return true;
}

// Reads the four chunks of one trace from address on; answers the address
// after them. What a chunk does not hold (a damaged record, or one that ends
// early) reads as 0 rather than as what the buffer held before.
uint32_t ReadTrace(uint32_t address, uint32_t end, TraceBuffer& trace) {
    for (int32_t start = 0; start < static_cast<int32_t>(TraceSamples); start += TraceChunkSamples) {
        const int32_t n = TraceChunkSampleCount(start);
        int32_t held = 0;
        if (address < end && ReadChunk(ChunkBuffer.data(), address) > 0 && ChunkTag(ChunkBuffer.data()) == TagTrace)
            held = std::clamp(ChunkLength(ChunkBuffer.data()) - TraceChunkHeaderWords, 0, n);
        for (int32_t i = 0; i < n; ++i)
            trace[static_cast<size_t>(start + i)] =
                i < held ? static_cast<int16_t>(ChunkBuffer[static_cast<size_t>(TraceChunkHeaderWords + i)]) : int16_t{0};
        if (address < end) address = NextChunk(address);
    }
    return address;
}

// The interactive save's name dialog; false when the name was not confirmed.
bool AskResultName() {
    ClearScreen();
    GotoXY(160, 9);
    PrintTextCentred(Text::SaveResult);
    GotoXY(10, 30);
    PrintText(ParamIdResultName);
    return (ParamEditById(ParamIdResultName, 170, 30, KeyEnter) & FormValueChanged) != 0;
}

}  // namespace

int32_t TraceChunkSampleCount(int32_t start) {
    return std::clamp(static_cast<int32_t>(TraceSamples) - start, 0, TraceChunkSamples);
}

int32_t TracesStoredFor(uint32_t mode) { return TracesOf(mode).count; }

int32_t SaveTdrResult(bool automatic) {
    if (!automatic && !AskResultName()) return AutoSaveDeclined;
    const int32_t started = StartResult(automatic);
    if (started == StartNothing) return AutoSaveDeclined;
    if (started == StartWithoutSaving) return AutoSaveFullStart;

    const StoredTraces traces = TracesOf(ParamGet(ParamIdMode));
    for (int32_t t = 0; t < traces.count; ++t) {
        if (AppendTrace(*traces.buffers[static_cast<size_t>(t)])) continue;
        // Nothing of a result that does not fit stays occupied.
        SetResultState(ResultEmpty);
        if (!automatic) {
            MessageBox(Text::ResultMemoryFull, Text::CannotBeSaved);
            return AutoSaveDeclined;
        }
        return ConfirmBox(Text::ResultMemoryFull, Text::CannotBeSavedStartAnyway) != 0 ? AutoSaveFullStart : AutoSaveDeclined;
    }
    // An automatic save only measured the room: its entry stays Empty.
    if (!automatic) SetResultState(ResultSaved);
    return AutoSaveWritten;
}

bool LoadTdrWaveform(bool asReference) {
    const uint32_t mode = ParamGet(ParamIdMode);
    const uint32_t pvUnit = ParamGet(ParamIdPvUnit);
    const int32_t picked = StoredBrowser(BrowseKind::Results, asReference ? BrowseMode::PickOnly : BrowseMode::Pick,
                                         asReference ? IsL1ContinuousTdr : nullptr, ResultColumns, Text::StoredWaveforms);
    if (picked != BrowsePicked) return false;
    // The browser has applied the result's settings.
    ParamSet(ParamIdPvUnit, pvUnit);
    if (asReference) ParamSet(ParamIdMode, mode);   // the screen stays in its comparison mode

    const uint32_t end = ResultDirectory[static_cast<size_t>(CurrentResult)].end;
    uint32_t address = ReadTrace(FirstDataChunk(), end, Traces.l1);
    Traces.second = Traces.l1;
    const StoredTraces traces = TracesOf(ParamGet(ParamIdMode));
    for (int32_t t = 1; t < traces.count; ++t) address = ReadTrace(address, end, *traces.buffers[static_cast<size_t>(t)]);
    ParamSet(ParamIdZoom, OptZoomOff);
    return true;
}

bool IsL1ContinuousTdr() {
    const uint32_t mode = ParamGet(ParamIdMode);
    return ParamGet(ParamIdMeasuringMode) == OptMeasuringModeTdr && (mode == OptModeL1Continuous || mode == OptModeL2Continuous);
}
