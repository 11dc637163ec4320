// Results: ParamChunks, the directory operations and the free-space figure.
#include "result_memory.h"
#include "nv_store.h"
#include "../identity/identity.h"
#include "../keypad/clock.h"
#include "../menus/boxes.h"
#include "../params/param_ids.h"
#include "../params/params.h"
#include <algorithm>
#include <cstring>

// Keeps results as records of chunks lying back to back in the store. StartResult claims the first
// Empty directory entry, stamps the live settings and writes them through SerializeParams and
// AppendChunk; later appends push the entry's end forward. Readers step from chunk to chunk by the
// stored lengths, and ApplyParamChunk carries stored settings back into the live store. The
// operations share CurrentResult, so it must be set before they are called, and ChunkBuffer, whose
// contents last only until the next chunk is built or read.
std::array<uint16_t, ChunkMaxWords> ChunkBuffer{};
int32_t CurrentResult = 0;

namespace {

// A new result needs this much room before it starts and after each of its
// ParamChunks.
constexpr int32_t StartReserveWords = 1024;

// Words of an entry per type; 0 for records that are never stored.
int32_t EntryWords(const ParamRecord& r) {
    // Each size is a code word, a count word and the data: one word for a number, two for a
    // date-time, one per character for a text. WriteEntry must fill exactly this many.
    switch (ParamRecordType(r)) {
    case ParamType::Number:
    case ParamType::Switch:
    case ParamType::Choice:
    case ParamType::Fixed: return 3;
    case ParamType::DateTime: return 4;
    case ParamType::Text: return static_cast<int32_t>(ParamTextCapacity) + 2;
    default: return 0;
    }
}

bool InDirectory(int32_t i) { return i >= 0 && i < ResultEntryCount; }

// Entries behind the first Empty one are not counted, so the answer is also the index of the next
// free entry, or ResultEntryCount when none is left.
int32_t ResultCount() {
    int32_t n = 0;
    while (n < ResultEntryCount && ResultDirectory[n].state != ResultEmpty) ++n;
    return n;
}

// Writes one entry for record r at chunk[position].
void WriteEntry(uint16_t* chunk, int32_t position, uint32_t code, const ParamRecord& r, int32_t index) {
    uint16_t* at = chunk + position;
    at[0] = static_cast<uint16_t>(code);
    switch (ParamRecordType(r)) {
    case ParamType::DateTime:
        at[1] = 2;
        // High half first: 0x12345678 is stored as 0x1234, 0x5678. Setup slots use the opposite
        // order.
        at[2] = static_cast<uint16_t>(r.value >> 16);
        at[3] = static_cast<uint16_t>(r.value);
        break;
    case ParamType::Text: {
        at[1] = static_cast<uint16_t>(ParamTextCapacity);
        const char* text = ParamTextBufferAt(index);
        // Each character is sign-extended into its own word, 0xE4 becoming 0xFFE4; ApplyEntry
        // takes the low byte back. Without a text buffer zeros are written, so the entry keeps the
        // size EntryWords announced.
        for (uint32_t i = 0; i < ParamTextCapacity; ++i)
            at[2 + i] = static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(text ? text[i] : 0)));
        break;
    }
    case ParamType::Choice:
        at[1] = 1;
        // The value of a choice is the text id of its option, stored as a stable code too; an
        // option without a table row is stored as 0.
        at[2] = static_cast<uint16_t>(TextIdToResultCode(r.value));
        break;
    default:
        at[1] = 1;
        // Only the low 16 bits are kept, so a Fixed value of -5 is stored as 0xFFFB.
        at[2] = static_cast<uint16_t>(r.value);
        break;
    }
}

// Applies one entry's data when the record takes it; false when skipped.
void ApplyEntry(uint32_t code, int32_t count, const uint16_t* data) {
    int32_t index = ParamFind(ResultCodeToTextId(code));
    if (index < 0) return;
    ParamRecord& r = ParamStore[static_cast<size_t>(index)];
    switch (ParamRecordType(r)) {
    case ParamType::Number:
    case ParamType::Switch:
        if (count == 1) r.value = data[0];
        break;
    case ParamType::Choice:
        if (count == 1) r.value = ResultCodeToTextId(data[0]);
        break;
    case ParamType::Fixed:
        // Sign extension turns a stored 0xFFFB back into -5, where Number and Switch come back as
        // 0..65535.
        if (count == 1) r.value = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(data[0])));
        break;
    case ParamType::DateTime:
        if (count == 2) r.value = (uint32_t{data[0]} << 16) | data[1];
        break;
    case ParamType::Text:
        // A text longer than the buffer is skipped whole rather than cut. The caller passes only
        // counts above 0.
        if (count <= static_cast<int32_t>(ParamTextCapacity)) {
            char* text = ParamTextBufferAt(index);
            for (int32_t i = 0; text && i < count; ++i) text[i] = static_cast<char>(data[i] & 0xFF);
        }
        break;
    default:
        break;
    }
}

bool Fail(bool offerContinue) {
    if (!offerContinue) {
        MessageBox(Text::ResultMemoryFull, Text::CannotBeSaved);
        return false;
    }
    return ConfirmBox(Text::ResultMemoryFull, Text::CannotBeSavedStartAnyway) != 0;
}

void SetText(ParamId id, const char* text) {
    if (char* buffer = ParamTextBuffer(id)) {
        // strncpy fills the rest with zeros, which matters because WriteEntry stores the full
        // capacity and not just the visible characters.
        std::strncpy(buffer, text, ParamTextCapacity - 1);
        buffer[ParamTextCapacity - 1] = 0;
    }
}

}  // namespace

std::array<ResultEntry, ResultEntryCount> ResultDirectory{};

// ---- settings ----

int32_t SerializeParams(uint16_t* chunk, int32_t maxWords, int32_t resumeRow) {
    maxWords = std::min(maxWords, ChunkMaxWords);
    chunk[1] = TagParams;
    // Entries start behind the two header words; the length word is written last, once it is
    // known.
    int32_t position = ChunkMinWords;
    for (int32_t row = std::max(resumeRow, 0); row < ResultCodeRows; ++row) {
        const ResultCode& rc = ResultCodeTable[static_cast<size_t>(row)];
        int32_t index = ParamFind(rc.textId);
        if (index < 0) continue;
        const ParamRecord& r = ParamStore[static_cast<size_t>(index)];
        int32_t size = EntryWords(r);
        if (size == 0) continue;
        // With maxWords 512, a 3-word entry at position 509 still fits, while one at 510 would end
        // at 513 and goes to the next chunk.
        if (position + size > maxWords) {
            // An entry too big for any chunk would be asked for again and
            // again: it is left out instead.
            if (position == ChunkMinWords) continue;
            chunk[0] = static_cast<uint16_t>(position);
            // This row is always above resumeRow, since the first entry of a chunk either fits or
            // is left out. So repeated calls come to an end, and 0 can only mean finished.
            return row;
        }
        WriteEntry(chunk, position, rc.code, r, index);
        position += size;
    }
    chunk[0] = static_cast<uint16_t>(position);
    return 0;
}

void ApplyParamChunk(const uint16_t* chunk) {
    const int32_t length = ChunkLength(chunk);
    if (ChunkTag(chunk) != TagParams || !ChunkLengthValid(length)) return;
    int32_t position = ChunkMinWords;
    // The count word at position + 1 must still lie inside the chunk before it is read.
    while (position + 1 < length) {
        const int32_t count = static_cast<int16_t>(chunk[position + 1]);
        // Below -1 the next entry would not lie ahead; past the chunk the
        // data is not there. Either way the chunk ends here.
        if (count < -1 || position + 2 + count > length) break;
        // Counts of 0 and -1 carry no data but still move the position on, by two words and by
        // one.
        if (count > 0) ApplyEntry(chunk[position], count, chunk + position + 2);
        position += 2 + count;
    }
    ParamsInit(false);
}

// ---- results ----

int32_t ResultFreeWords() {
    const int32_t n = ResultCount();
    if (n == 0) return static_cast<int32_t>(ResultAreaWords);
    // With every entry taken and the last one Saved, no further result can start, whatever room is
    // left. While the last one is in another state it may still grow, so its real room is
    // reported.
    if (n == ResultEntryCount && ResultDirectory[ResultEntryCount - 1].state == ResultSaved) return 0;
    const uint32_t end = ResultDirectory[static_cast<size_t>(n - 1)].end;
    return end < NvStoreWords ? static_cast<int32_t>(NvStoreWords - end) : 0;
}

int32_t ResultFreePercent() {
    // The 64-bit product cannot overflow, and the division rounds down: 999 words free of 1000
    // would give 99.
    return static_cast<int32_t>(int64_t{ResultFreeWords()} * 100 / static_cast<int64_t>(ResultAreaWords));
}

int32_t StartResult(bool offerContinue) {
    // These values go into the live store before the settings are serialized, because
    // SerializeParams reads them from there.
    ReadClock();
    ParamSet(ParamIdStartTime, ClockSeconds);
    ParamSet(ParamIdDuration, 0);
    SetText(ParamIdSerialNumber, Identity.serial);
    SetText(ParamIdSoftwareVersion, SoftwareVersion);

    const int32_t i = ResultCount();
    // The index needs its own test: a full directory whose last result is not Saved can still
    // report free words.
    if (ResultFreeWords() < StartReserveWords || i >= ResultEntryCount)
        return Fail(offerContinue) ? StartWithoutSaving : StartNothing;
    CurrentResult = i;
    ResultEntry& entry = ResultDirectory[static_cast<size_t>(i)];
    // The record starts empty at the end of the one before, and AppendChunk then moves its end.
    entry.start = entry.end = i == 0 ? ResultAreaStart : ResultDirectory[static_cast<size_t>(i - 1)].end;
    int32_t row = 0;
    do {
        row = SerializeParams(ChunkBuffer.data(), ChunkMaxWords, row);
        // The room left behind this record, whose entry is still Empty.
        if (!AppendChunk(ChunkBuffer.data()) || NvStoreWords - entry.end < StartReserveWords)
            return Fail(offerContinue) ? StartWithoutSaving : StartNothing;
    } while (row != 0);
    // Until a state is set ResultCount does not see the record, so the failure exits above need no
    // cleanup: the entry is still Empty and its words count as free.
    if (!offerContinue) entry.state = ResultUnsaved;
    return StartStarted;
}

bool AppendChunk(const uint16_t* chunk) {
    if (!InDirectory(CurrentResult)) return false;
    ResultEntry& entry = ResultDirectory[static_cast<size_t>(CurrentResult)];
    const int32_t length = ChunkLength(chunk);
    // A chunk ending exactly at the store's end is refused as well: with 10 words left, 9 can be
    // written but not 10.
    if (!ChunkLengthValid(length) || entry.end >= NvStoreWords || entry.end + static_cast<uint32_t>(length) >= NvStoreWords)
        return false;
    // The words are written before the end moves, so the entry never covers a chunk that is not
    // there yet.
    NvWrite(entry.end, chunk, length);
    entry.end += static_cast<uint32_t>(length);
    return true;
}

void SetResultState(uint16_t state) {
    if (InDirectory(CurrentResult)) ResultDirectory[static_cast<size_t>(CurrentResult)].state = state;
}

bool RewriteChunk(uint32_t address, const uint16_t* chunk) {
    const int32_t length = ChunkLength(chunk);
    // The length must stay the same because the chunks behind are found by adding lengths. The
    // address is tested before the store is read.
    if (address >= NvStoreWords || NvReadWord(address) != length || !ChunkLengthValid(length) ||
        address + static_cast<uint32_t>(length) > NvStoreWords)
        return false;
    NvWrite(address, chunk, length);
    return true;
}

uint32_t NextChunk(uint32_t address) {
    if (address >= NvStoreWords) return NvStoreWords;
    const int32_t length = NvReadWord(address);
    return ChunkLengthValid(length) ? address + static_cast<uint32_t>(length) : NvStoreWords;
}

uint32_t FirstDataChunk() {
    if (!InDirectory(CurrentResult)) return NvStoreWords;
    const ResultEntry& entry = ResultDirectory[static_cast<size_t>(CurrentResult)];
    uint32_t p = entry.start;
    do {
        // The tag lies one word behind the length, hence p + 1. The test also stops the walk when
        // NextChunk has answered the end of the store.
        if (p + 1 >= NvStoreWords || (NvStore[p + 1] & ChunkTagMask) != TagParams) return p;
        p = NextChunk(p);
    } while (p < entry.end);
    return p;
}

int32_t ReadChunk(uint16_t* buffer, uint32_t address) {
    const int32_t length = address < NvStoreWords ? NvReadWord(address) : 0;
    if (!ChunkLengthValid(length) || address + static_cast<uint32_t>(length) > NvStoreWords) {
        buffer[0] = buffer[1] = 0;
        return 0;
    }
    NvRead(buffer, address, length);
    return length;
}

bool DeleteResult(bool confirm) {
    if (confirm && !ConfirmBox(Text::Delete, Text::DeleteResultQuestion)) return false;
    const int32_t i = CurrentResult;
    if (!InDirectory(i)) return false;
    // Nothing lies behind the last result, so freeing its entry is enough.
    if (i == ResultEntryCount - 1 || ResultDirectory[static_cast<size_t>(i + 1)].state == ResultEmpty) {
        ResultDirectory[static_cast<size_t>(i)].state = ResultEmpty;
        return true;
    }
    const uint32_t start = ResultDirectory[static_cast<size_t>(i)].start;
    const uint32_t following = ResultDirectory[static_cast<size_t>(i + 1)].start;
    const uint32_t size = following - start;
    // Must be taken before the directory changes. With records at 1000..1300, 1300..1800 and
    // 1800..2000, deleting the first moves 700 words down by 300, leaving 1000..1500 and
    // 1500..1700.
    const uint32_t used = NvStoreWords - static_cast<uint32_t>(ResultFreeWords());
    NvMove(start, following, static_cast<int32_t>(used - following));
    for (int32_t j = i; j < ResultEntryCount - 1; ++j) {
        const ResultEntry& later = ResultDirectory[static_cast<size_t>(j + 1)];
        if (later.state == ResultEmpty) {
            ResultDirectory[static_cast<size_t>(j)].state = ResultEmpty;
            break;
        }
        ResultDirectory[static_cast<size_t>(j)] = {later.state, later.start - size, later.end - size};
    }
    // A full directory has no Empty entry to end the loop, which leaves the last entry standing
    // twice; the second copy is freed here.
    ResultDirectory[ResultEntryCount - 1].state = ResultEmpty;
    return true;
}

bool EmptyResults(bool confirm) {
    if (confirm && !ConfirmBox(Text::Empty, Text::EmptyResultsQuestion)) return false;
    // Only the states change; the stored words stay until new records overwrite them.
    for (ResultEntry& entry : ResultDirectory) entry.state = ResultEmpty;
    return true;
}
