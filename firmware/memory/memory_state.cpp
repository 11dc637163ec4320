#include "memory_state.h"
#include "result_memory.h"

void MemoryResetForNewRun() {
    NvStore = {};
    ResultDirectory = {};
    SetupCount = 0;
    ScratchMarker = 0;
    SetupSlotWords = 0;
    CurrentResult = 0;
    ChunkBuffer = {};
}

void MemoryCopyState(StateCopyOp op) {
    CopyState<NvStore, ResultDirectory, SetupCount, ScratchMarker, SetupSlotWords, CurrentResult, ChunkBuffer>(op);
}
