// The retained state of the stored setups and results: everything of them
// that survives a power cycle, in named globals, so that a memory image can
// save and load exactly this and a new program run can start from zero.
//
// NvStore holds the words (setup slots and result records); the directory,
// the setup count and the scratch marker live beside it, like the parameter
// store. Nothing here is written to a file.
#pragma once
#include "../state_copy.h"
#include <array>
#include <cstddef>
#include <cstdint>

// ---- the word store ----

constexpr uint32_t NvStoreWords = 0x40000;
constexpr uint32_t SetupAreaStart = 0x8000;    // setup slots up to 0xFFFF
constexpr uint32_t SetupAreaWords = 0x8000;
constexpr uint32_t ResultAreaStart = 0x10000;  // result records up to the end
constexpr uint32_t ResultAreaWords = NvStoreWords - ResultAreaStart;
extern std::array<uint16_t, NvStoreWords> NvStore;

// ---- the result directory ----

// The state field of a ResultEntry. Stored as a plain word: a directory
// found at power-on may hold anything, and the check reads it as it is.
enum ResultState : uint16_t {
    ResultEmpty = 0,         // unused; the first Empty entry ends the list
    ResultSaved = 1,         // a complete result
    ResultUnsaved = 2,       // being written; dropped at power-on
    ResultInterrupted = 3,   // a test cut off by the power; kept like Saved
};

struct ResultEntry {
    uint16_t state;
    uint32_t start;   // word address of the record's first word
    uint32_t end;     // one past its last word
};

constexpr int32_t ResultEntryCount = 100;
extern std::array<ResultEntry, ResultEntryCount> ResultDirectory;

// ---- the setup memory ----

constexpr int32_t SetupSlotCount = 20;     // stored setups, slots 0..19
constexpr int32_t ScratchSlot = 20;        // the parked live settings
constexpr uint32_t ScratchMarkerSet = 0x55AA;
extern int32_t SetupCount;        // 0..20; setup i is in slot i
extern uint32_t ScratchMarker;    // ScratchMarkerSet while the ScratchSlot holds the live settings

// Words of one setup slot, derived from the parameter store's layout at
// every power-on (CheckSetupMemory); not retained data of its own.
extern uint32_t SetupSlotWords;

// Every global above (and the working state of the memory: the current
// result, the chunk buffer, a halt) as at program start.
void MemoryResetForNewRun();
void MemoryCopyState(StateCopyOp op);   // keeps or puts back what the reset resets
