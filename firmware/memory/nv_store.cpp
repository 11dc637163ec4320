/*
 * Copies words between one global array and the callers' buffers by plain index, without range
 * checks.
 */
#include "nv_store.h"

std::array<uint16_t, NvStoreWords> NvStore{};

int16_t NvReadWord(uint32_t address) { return static_cast<int16_t>(NvStore[address]); }

void NvRead(uint16_t* buffer, uint32_t address, int32_t count) {
    for (int32_t i = 0; i < count; ++i) buffer[i] = NvStore[address + static_cast<uint32_t>(i)];
}

void NvWrite(uint32_t address, const uint16_t* buffer, int32_t count) {
    for (int32_t i = 0; i < count; ++i) NvStore[address + static_cast<uint32_t>(i)] = buffer[i];
}

// Moving 3 words from 10 to 8 reads word 10 in the first step and overwrites it only in the third.
void NvMove(uint32_t destination, uint32_t source, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        NvStore[destination + static_cast<uint32_t>(i)] = NvStore[source + static_cast<uint32_t>(i)];
}
