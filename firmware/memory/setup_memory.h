// The setup memory: up to 20 named setups, each a complete copy of the
// parameter store's values in a fixed-size slot of NvStore, and the
// ScratchSlot that parks the live settings while other code loads stored
// ones into the live store.
//
// A slot has no header: its layout is the parameter store's record order,
// which is why SetupSlotWords is derived from the store at every power-on.
// Measuring setups and stored velocities share the slots and one name space;
// SETUP TYPE tells them apart.
#pragma once
#include <cstdint>
#include "memory_state.h"
#include "../params/params.h"

// Words a record of this type takes in a slot: a number its low 16 bits, a
// date-time its low and high halves, a text its capacity in words (the first
// half holds the bytes, two to a word, the first in the low half; the second
// half is reserved and never written); buttons and sub-forms nothing.
constexpr uint32_t SetupSlotWordsOf(ParamType type) {
    switch (type) {
    case ParamType::Number:
    case ParamType::Switch:
    case ParamType::Choice:
    case ParamType::Fixed: return 1;
    case ParamType::DateTime: return 2;
    case ParamType::Text: return ParamTextCapacity;
    default: return 0;
    }
}

// Adds up the words of every record; a store that would not fit 21 slots
// into the setup area stops the firmware with "Parmem overflow".
void ComputeSetupSlotWords();
// Power-on: the slot size, and a SetupCount outside 0..20 becomes 0.
void CheckSetupMemory();

uint32_t SetupSlotAddress(int32_t n);
void WriteSetup(int32_t n);
// Reads slot n (0..20) back into the live store, only the records in
// includeList (when given) and not in excludeList (when given), then
// revalidates the store. Both lists are IdLists; null means no restriction.
void LoadSetup(int32_t n, const uint32_t* includeList, const uint32_t* excludeList);
void SaveScratch();
void RestoreScratch();

// The interactive save: asks for the SETUP NAME, offers to replace a stored
// setup of the same name (byte for byte), and appends the setup at the end
// of the list.
void SaveSetup();
// The operation of the "Save setup" button. Answers 0.
int32_t SaveSetupOperation(uint32_t argument);
bool DeleteSetup(int32_t i, bool confirm);
bool EmptySetups(bool confirm);
