#include "retained_state.h"
#include "memory/memory_state.h"
#include "memory/results_check.h"
#include "memory/setup_memory.h"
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

// Both are listed as one Long, so another size would be stored only in part.
static_assert(sizeof SetupCount == 4 && sizeof ScratchMarker == 4);

constexpr std::array<RetainedRegion, 5> Table = {{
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

// ---- the settings ----

static_assert(RetainedTextType == static_cast<uint8_t>(ParamType::Text));
static_assert(RetainedTextBytes == ParamTextCapacity);

bool HoldsValue(const ParamRecord& r) { return SetupSlotWordsOf(ParamRecordType(r)) > 0; }

// The descriptor table is another file's constant: the list is made from it
// once, at program start.
struct Settings {
    size_t count = 0;
    std::array<RetainedSetting, ParamCount> list{};
    std::array<uint16_t, ParamCount> record{};       // index in the store
    std::array<uint16_t, ParamCount> slotOffset{};   // words from the start of a slot
    uint32_t slotWords = 0;
};

Settings MakeSettings() {
    Settings s;
    for (size_t d = 0; d < ParamCount; ++d) {
        const ParamRecord& r = ParamDescriptorTable[d];
        if (!HoldsValue(r)) continue;
        const uint32_t words = SetupSlotWordsOf(ParamRecordType(r));
        s.list[s.count] = {r.id, static_cast<uint8_t>(ParamRecordType(r)), static_cast<uint8_t>(words)};
        s.record[s.count] = static_cast<uint16_t>(d);
        s.slotOffset[s.count] = static_cast<uint16_t>(s.slotWords);
        s.slotWords += words;
        ++s.count;
    }
    return s;
}

const Settings This = MakeSettings();

const ParamRecord& DescriptorOf(size_t i) { return ParamDescriptorTable[This.record[i]]; }

char* TextOf(size_t i) {
    const ParamRecord& d = DescriptorOf(i);
    if (ParamRecordType(d) != ParamType::Text || d.value >= ParamTextBufferCount) return nullptr;
    return ParamTextBuffers[d.value].data();
}

// Where a kept record is, for the one of this build with the same id.
struct KeptRecord {
    bool found = false;
    size_t index = 0;        // in kept.records
    uint32_t slotOffset = 0; // words from the start of a kept slot
    size_t text = 0;         // among the kept Text records
};

KeptRecord FindKept(const KeptSettings& kept, const RetainedSetting& mine) {
    KeptRecord k;
    uint32_t offset = 0;
    size_t texts = 0;
    for (size_t j = 0; j < kept.records.size(); ++j) {
        const RetainedSetting& r = kept.records[j];
        if (r.id == mine.id) {
            // The first with this id decides: of another type or size it
            // is another setting under an old name.
            k.found = r.type == mine.type && r.slotWords == mine.slotWords;
            k.index = j;
            k.slotOffset = offset;
            k.text = texts;
            return k;
        }
        offset += r.slotWords;
        texts += r.type == RetainedTextType ? 1 : 0;
    }
    return k;
}

// The words a setting's factory default takes in a slot, as WriteSetup
// would write them: an empty text is all zero.
void WriteDefaultSlotWords(uint16_t* words, size_t i) {
    const ParamRecord& d = DescriptorOf(i);
    std::memset(words, 0, size_t{This.list[i].slotWords} * sizeof *words);
    if (ParamRecordType(d) == ParamType::Text) return;
    words[0] = static_cast<uint16_t>(d.value);
    if (This.list[i].slotWords > 1) words[1] = static_cast<uint16_t>(d.value >> 16);
}

void ClearSettings() {
    ParamStore = {};
    ParamTextBuffers = {};
}

// The live store as a rebuild would find it, with the kept values and texts.
void AdoptLiveSettings(const KeptSettings& kept, const std::array<KeptRecord, ParamCount>& found) {
    ClearSettings();
    for (size_t d = 0; d <= ParamCount; ++d) ParamStore[d] = ParamDescriptorTable[d];
    for (size_t i = 0; i < This.count; ++i) {
        const KeptRecord& k = found[i];
        if (!k.found) continue;   // the default of the descriptor, an empty text
        if (char* text = TextOf(i)) {
            const size_t at = k.text * RetainedTextBytes;
            if (at + RetainedTextBytes <= kept.texts.size()) std::memcpy(text, kept.texts.data() + at, RetainedTextBytes);
        } else if (k.index < kept.values.size()) {
            ParamStore[This.record[i]].value = kept.values[k.index];
        }
    }
}

// The setup slots, kept in the layout of kept.records, in this build's.
void AdoptSetupSlots(const KeptSettings& kept, const std::array<KeptRecord, ParamCount>& found) {
    static std::array<uint16_t, SetupAreaWords> area;
    std::memcpy(area.data(), &NvStore[SetupAreaStart], sizeof area);
    uint32_t keptWords = 0;
    for (const RetainedSetting& r : kept.records) keptWords += r.slotWords;

    std::memset(&NvStore[SetupAreaStart], 0, SetupAreaWords * sizeof NvStore[0]);
    for (uint32_t n = 0; n <= static_cast<uint32_t>(ScratchSlot); ++n) {
        // A slot the kept layout cannot have fitted into the area holds
        // nothing to take over.
        const bool inArea = keptWords > 0 && (n + 1) * uint64_t{keptWords} <= SetupAreaWords;
        for (size_t i = 0; i < This.count; ++i) {
            uint16_t* words = &NvStore[SetupAreaStart + n * This.slotWords + This.slotOffset[i]];
            if (inArea && found[i].found)
                std::memcpy(words, &area[n * keptWords + found[i].slotOffset], size_t{This.list[i].slotWords} * 2);
            else
                WriteDefaultSlotWords(words, i);
        }
    }
}

}  // namespace

constinit const std::span<const RetainedRegion> RetainedRegions{Table};
const std::span<const RetainedSetting> RetainedSettings{This.list.data(), This.count};

// Counts stored bytes, not memory: ParamStore has 73 records of 26 bytes, giving 1898.
uint32_t RetainedRegionBytes(const RetainedRegion& region) {
    uint32_t element = 0;
    for (const RetainedField& f : region.fields) element += f.width;
    return region.count * element;
}

uint32_t RetainedSettingValue(size_t i) {
    if (i >= This.count || This.list[i].type == RetainedTextType) return 0;
    return ParamStore[This.record[i]].value;
}

const char* RetainedSettingText(size_t i) { return i < This.count ? TextOf(i) : nullptr; }

void ClearRetainedState() {
    for (const RetainedRegion& r : RetainedRegions) std::memset(r.base, 0, size_t{r.count} * r.stride);
    ClearSettings();
}

void AdoptRetainedState(const KeptSettings& kept) {
    std::array<KeptRecord, ParamCount> found;
    for (size_t i = 0; i < This.count; ++i) found[i] = FindKept(kept, This.list[i]);
    AdoptSetupSlots(kept, found);
    if (StoredBuildStamp[0] == 0) {
        ClearSettings();   // never set up: the store as at program start
        return;
    }
    AdoptLiveSettings(kept, found);
    std::memcpy(StoredBuildStamp.data(), BuildStamp, sizeof BuildStamp);
    KeepLanguageOfThisRun();
}

namespace {

struct Piece {
    void* base;
    size_t bytes;
};

template <typename F>
void ForEachPiece(F f) {
    for (const RetainedRegion& r : RetainedRegions) f(Piece{r.base, size_t{r.count} * r.stride});
    f(Piece{ParamStore.data(), sizeof ParamStore});
    f(Piece{ParamTextBuffers.data(), sizeof ParamTextBuffers});
}

}  // namespace

size_t RetainedStateBytes() {
    size_t n = 0;
    ForEachPiece([&](const Piece& p) { n += p.bytes; });
    return n;
}

void KeepRetainedState(std::span<uint8_t> into) {
    if (into.size() != RetainedStateBytes()) return;
    size_t at = 0;
    ForEachPiece([&](const Piece& p) {
        std::memcpy(into.data() + at, p.base, p.bytes);
        at += p.bytes;
    });
}

void PutBackRetainedState(std::span<const uint8_t> from) {
    if (from.size() != RetainedStateBytes()) return;
    size_t at = 0;
    ForEachPiece([&](const Piece& p) {
        std::memcpy(p.base, from.data() + at, p.bytes);
        at += p.bytes;
    });
}

bool RepairRetainedStateAsPowerOn() {
    if (StoredBuildStamp[0] == 0) return false;
    const auto directory = ResultDirectory;
    const int32_t setups = SetupCount;
    CheckSetupMemory();
    CheckResultsAtPowerOn();
    return setups != SetupCount || std::memcmp(directory.data(), ResultDirectory.data(), sizeof directory) != 0;
}
