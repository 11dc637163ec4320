// Fuzz target: arbitrary words as a ParamChunk for ApplyParamChunk, in a
// chunk buffer of exactly ChunkMaxWords words, so that any read past it is
// caught. Afterwards every record must hold a value its validation accepts.
#include "fuzz_targets.h"
#include "headless.h"
#include "../firmware/memory/result_memory.h"
#include "../firmware/params/params.h"
#include <cstring>
#include <vector>

namespace {

// An empty string when the record's value is one validation would keep.
std::string RecordProblem(size_t index) {
    ParamRecord before = ParamStore[index];
    char text[ParamTextCapacity] = {};
    if (const char* buffer = ParamTextBufferAt(static_cast<int32_t>(index))) std::memcpy(text, buffer, sizeof text);
    ParamValidate(static_cast<int32_t>(index));
    const char* buffer = ParamTextBufferAt(static_cast<int32_t>(index));
    if (ParamStore[index].value != before.value || (buffer && std::memcmp(text, buffer, sizeof text) != 0))
        return "parameter " + std::to_string(before.id) + " holds a value its validation changes";
    return "";
}

}  // namespace

std::string ParamChunkFuzzOne(const uint8_t* data, size_t size) {
    HeadlessConfig config;
    HeadlessResetForNewRun(config);
    ParamsInit(false);
    std::vector<uint16_t> chunk(ChunkMaxWords, 0);
    const size_t bytes = std::min(size, chunk.size() * 2);
    for (size_t i = 0; i < bytes; ++i) chunk[i / 2] |= static_cast<uint16_t>(data[i] << (8 * (i % 2)));
    ApplyParamChunk(chunk.data());
    for (size_t i = 0; i < ParamCount; ++i) {
        std::string problem = RecordProblem(i);
        if (!problem.empty()) return problem;
    }
    return "";
}

ZOLMAR_LIBFUZZER_ENTRY(ParamChunkFuzzOne)
