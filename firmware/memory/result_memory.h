// The result memory: up to 100 results, each a record of chunks lying back
// to back in the result area of NvStore, found through the ResultDirectory.
//
// A record starts with the settings it was made under (ParamChunks), then
// the data chunks its writer appends. Settings are stored under stable codes
// of the ResultCodeTable rather than by ParamId, so that stored results stay
// readable when ids change, and every reader skips what it does not know.
//
// Stored words come from a memory that may hold anything after a power
// failure; every reader here takes a chunk length only within 2..512 and
// never reads past the chunk it was given or past the store.
//
// Invariants kept by every operation: the results are the entries before the
// first Empty one; entry 0 starts at ResultAreaStart and each further entry
// at the end of the one before; each record holds at least one chunk and its
// chunks fill start..end exactly.
#pragma once
#include <array>
#include <cstdint>
#include "memory_state.h"

// ---- chunks ----

constexpr int32_t ChunkMinWords = 2;     // the header alone
constexpr int32_t ChunkMaxWords = 512;
constexpr uint16_t ChunkTagMask = 0x7F;  // bit 7 is ignored when read
constexpr uint16_t TagParams = 110;      // 'n': settings
constexpr uint16_t TagTrace = 18;        // trace samples
constexpr uint16_t TagNotCopied = 121;   // 'y': left out when demo results are loaded

// Shared by everything that builds or reads one chunk at a time.
extern std::array<uint16_t, ChunkMaxWords> ChunkBuffer;

constexpr bool ChunkLengthValid(int32_t length) { return length >= ChunkMinWords && length <= ChunkMaxWords; }
inline int16_t ChunkLength(const uint16_t* chunk) { return static_cast<int16_t>(chunk[0]); }
inline uint16_t ChunkTag(const uint16_t* chunk) { return chunk[1] & ChunkTagMask; }

// ---- stored codes ----

struct ResultCode {
    uint32_t code;     // as stored
    uint32_t textId;   // ParamId or option TextId
};
// 179 rows and the terminating row of code 0.
constexpr int32_t ResultCodeRows = 179;
extern const std::array<ResultCode, ResultCodeRows + 1> ResultCodeTable;
// First matching row; 0 when no row holds it.
uint32_t ResultCodeToTextId(uint32_t code);
uint32_t TextIdToResultCode(uint32_t textId);

// ---- settings ----

// Builds a ParamChunk of at most maxWords (at most ChunkMaxWords) from the
// live settings, from ResultCodeTable row resumeRow on. Answers the row a
// further chunk must start at, or 0 when every row is in.
int32_t SerializeParams(uint16_t* chunk, int32_t maxWords, int32_t resumeRow);
// Writes the settings of a ParamChunk (a buffer of ChunkMaxWords words) into
// the live store and revalidates it. Any other tag, or a length outside
// 2..512, changes nothing. An entry with an unknown code, another type or a
// count that does not match is skipped; an entry whose data would run past
// the chunk, or whose count is below -1 (no way to the next entry), ends the
// chunk there, keeping what was applied before it.
void ApplyParamChunk(const uint16_t* chunk);

// ---- results ----

// The entry the operations act on (0..99).
extern int32_t CurrentResult;

int32_t ResultFreeWords();
// The status line's figure: the percentage of the result area still free.
int32_t ResultFreePercent();

// The answers of StartResult.
constexpr int32_t StartNothing = 0;      // nothing started; the user has been told
constexpr int32_t StartWithoutSaving = 1;   // memory full, the user goes on anyway
constexpr int32_t StartStarted = 2;
// Allocates the next result as CurrentResult and writes its settings. With
// offerContinue false the result is Unsaved until its writer sets a state;
// with offerContinue true its entry stays Empty until then.
int32_t StartResult(bool offerContinue);
// Appends the chunk at the end of CurrentResult. False (nothing written)
// when it would reach the last word of the store or its length is not one of
// a chunk.
bool AppendChunk(const uint16_t* chunk);
void SetResultState(uint16_t state);
// Overwrites the chunk stored at address with one of the same length.
bool RewriteChunk(uint32_t address, const uint16_t* chunk);
// The address after the chunk at address; for a length that is not a
// chunk's, the end of the store, so that a walk over a record stops there.
uint32_t NextChunk(uint32_t address);
// The first chunk of CurrentResult that is not a ParamChunk, or its end.
uint32_t FirstDataChunk();
// Copies the chunk at address into buffer (ChunkMaxWords words) and
// answers its length. A length that is not a chunk's, or a chunk reaching
// past the store, copies nothing, leaves an empty header (length 0, tag 0)
// and answers 0.
int32_t ReadChunk(uint16_t* buffer, uint32_t address);
// Removes CurrentResult, moving every later record down (asks first when
// confirm). CurrentResult then names the record that followed.
bool DeleteResult(bool confirm);
bool EmptyResults(bool confirm);
