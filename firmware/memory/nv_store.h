// Access to the word store. Addresses are word indices; the callers keep
// every address below NvStoreWords, as the store itself checks nothing.
#pragma once
#include <cstdint>
#include "memory_state.h"

int16_t NvReadWord(uint32_t address);
// count <= 0 copies nothing.
void NvRead(uint16_t* buffer, uint32_t address, int32_t count);
void NvWrite(uint32_t address, const uint16_t* buffer, int32_t count);
// Copies word by word upwards: right when destination < source or when the
// ranges do not overlap, the only cases the callers use.
void NvMove(uint32_t destination, uint32_t source, int32_t count);
