/*
 * Describes the retained variables to code that knows none of their types: each region gives a
 * base address, an element count, a stride and the fields to store. Saving walks only the listed
 * fields, while clearing wipes whole elements, padding included. Adopting foreign state changes
 * nothing but the build stamp and the once-per-run language flag, so it belongs after the regions
 * are filled and before the next power-on.
 */
#include "retained_state.h"
#include "memory/memory_state.h"
#include "params/params.h"
#include "power_on/power_on.h"
#include <array>
#include <cstddef>
#include <cstring>
#include <string>

namespace {

constexpr std::array<RetainedField, 1> Byte = {{{0, 1}}};
constexpr std::array<RetainedField, 1> Word = {{{0, 2}}};
constexpr std::array<RetainedField, 1> Long = {{{0, 4}}};

// Fields add up to 26 bytes, while the record's 4-byte alignment makes the stride 28. A new
// ParamRecord member needs an entry here or its value is lost from images.
constexpr std::array<RetainedField, 7> ParamRecordFields = {{
    {offsetof(ParamRecord, id), 4},
    {offsetof(ParamRecord, helpText), 4},
    {offsetof(ParamRecord, value), 4},
    {offsetof(ParamRecord, lower), 4},
    {offsetof(ParamRecord, upper), 4},
    {offsetof(ParamRecord, unit), 4},
    {offsetof(ParamRecord, flags), 2},
}};

constexpr std::array<RetainedField, 3> ResultEntryFields = {{
    {offsetof(ResultEntry, state), 2},
    {offsetof(ResultEntry, start), 4},
    {offsetof(ResultEntry, end), 4},
}};

template <typename Array>
constexpr RetainedRegion Region(const char* name, Array& array, std::span<const RetainedField> fields) {
    return {name, static_cast<void*>(&array), static_cast<uint32_t>(array.size()),
            static_cast<uint32_t>(sizeof array[0]), fields};
}

// The text buffers are one run of bytes.
static_assert(sizeof ParamTextBuffers == ParamTextBufferCount * ParamTextCapacity);

// Both are listed as one Long, so another size would be stored only in part.
static_assert(sizeof SetupCount == 4 && sizeof ScratchMarker == 4);

constexpr std::array<RetainedRegion, 7> Table = {{
    Region("ParamStore", ParamStore, ParamRecordFields),
    {"ParamTextBuffers", static_cast<void*>(&ParamTextBuffers), sizeof ParamTextBuffers, 1, Byte},
    Region("StoredBuildStamp", StoredBuildStamp, Byte),
    Region("NvStore", NvStore, Word),
    Region("ResultDirectory", ResultDirectory, ResultEntryFields),
    {"SetupCount", static_cast<void*>(&SetupCount), 1, sizeof SetupCount, Long},
    {"ScratchMarker", static_cast<void*>(&ScratchMarker), 1, sizeof ScratchMarker, Long},
}};

constexpr bool NamesFit() {
    for (const RetainedRegion& r : Table)
        if (std::char_traits<char>::length(r.name) > RetainedNameMax) return false;
    return true;
}
static_assert(NamesFit());

}  // namespace

constinit const std::span<const RetainedRegion> RetainedRegions{Table};

// Counts stored bytes, not memory: ParamStore has 73 records of 26 bytes, giving 1898.
uint32_t RetainedRegionBytes(const RetainedRegion& region) {
    uint32_t element = 0;
    for (const RetainedField& f : region.fields) element += f.width;
    return region.count * element;
}

void ClearRetainedState() {
    for (const RetainedRegion& r : RetainedRegions) std::memset(r.base, 0, size_t{r.count} * r.stride);
}

void AdoptRetainedState() {
    // A zero first byte means the store was never set up; stamping it would turn the due cold
    // start into a warm one.
    if (StoredBuildStamp[0] == 0) return;
    std::memcpy(StoredBuildStamp.data(), BuildStamp, sizeof BuildStamp);
    KeepLanguageOfThisRun();
}
