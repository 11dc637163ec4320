#include "memory_state.h"
#include "result_memory.h"

// The memory's globals live in the files that use them, all of them zero
// when the program starts (constant, so before this list reads them).
static ModuleState<NvStore, ResultDirectory, SetupCount, ScratchMarker, SetupSlotWords, CurrentResult, ChunkBuffer>
    MemoryState;

void MemoryResetForNewRun() { MemoryState.Reset(); }
void MemoryCopyState(StateCopyOp op) { MemoryState.Copy(op); }
