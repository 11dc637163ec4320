// The power-on check of the result directory and the demo results.
#include "results_check.h"
#include "nv_store.h"
#include "result_memory.h"
#include "setup_memory.h"
#include <algorithm>

namespace {

// In this configuration the instrument carries no demo results.
constexpr DemoResult DemoResultTable[] = {
    {nullptr, 0},
};

bool KeptAtPowerOn(uint16_t state) { return state == ResultSaved || state == ResultInterrupted; }

// Whether the chunks from start fill start..end exactly with valid lengths.
bool ChunksFill(uint32_t start, uint32_t end) {
    uint32_t p = start;
    do {
        const int32_t length = NvReadWord(p);
        if (!ChunkLengthValid(length)) return false;
        p += static_cast<uint32_t>(length);
        if (p > end) return false;
    } while (p < end);
    return true;
}

}  // namespace

void CheckResultsAtPowerOn() {
    uint32_t expected = ResultAreaStart;
    int32_t i = 0;
    for (; i < ResultEntryCount; ++i) {
        const ResultEntry& entry = ResultDirectory[static_cast<size_t>(i)];
        if (!KeptAtPowerOn(entry.state)) break;
        if (i > 0 && ResultDirectory[static_cast<size_t>(i - 1)].state == ResultInterrupted)
            ResultDirectory[static_cast<size_t>(i - 1)].state = ResultSaved;
        // An empty record holds no chunk; one ending at the store's last
        // word could never have been written.
        if (entry.start != expected || entry.end > NvStoreWords || entry.end <= entry.start) break;
        if (!ChunksFill(entry.start, entry.end)) break;
        expected = entry.end;
    }
    for (; i < ResultEntryCount; ++i) ResultDirectory[static_cast<size_t>(i)].state = ResultEmpty;
}

void LoadDemoResultsFrom(const DemoResult* table) {
    SaveScratch();
    for (const DemoResult* demo = table; demo->words; ++demo) {
        if (ResultFreeWords() < demo->length) break;
        if (StartResult(false) == StartNothing) break;
        ResultEntry& entry = ResultDirectory[static_cast<size_t>(CurrentResult)];
        entry.end = entry.start;   // the demo brings its own settings
        for (int32_t p = 0; p < demo->length;) {
            const int32_t length = static_cast<int16_t>(demo->words[p]);
            if (!ChunkLengthValid(length) || p + length > demo->length) break;
            std::copy_n(demo->words + p, length, ChunkBuffer.begin());
            if (ChunkTag(ChunkBuffer.data()) != TagNotCopied) AppendChunk(ChunkBuffer.data());
            p += length;
        }
        // A record needs a chunk: a demo none of whose chunks was whole
        // leaves its entry free.
        SetResultState(entry.end > entry.start ? ResultSaved : ResultEmpty);
    }
    RestoreScratch();
}

void LoadDemoResults() { LoadDemoResultsFrom(DemoResultTable); }

int32_t LoadDemoResultsOperation(uint32_t) {
    LoadDemoResults();
    return 0;
}
