// Memory image bodies of other parameter tables, for the tests and the fuzz
// target that show what a build makes of them: a body's settings decoded
// record by record, with each record's words in every setup slot, and
// written back in any order, the slots laid out anew to match.
#pragma once
#include "memory_image.h"
#include "../../firmware/memory/memory_state.h"
#include <cstdint>
#include <vector>

struct Kept {
    RetainedSetting s;
    uint32_t value = 0;
    std::vector<uint8_t> text;                  // RetainedTextBytes for a Text record
    std::vector<std::vector<uint16_t>> slots;   // the words in slot 0 .. ScratchSlot
};

inline std::vector<uint8_t>* SectionBytes(std::vector<MemoryImageSection>& sections, const char* name) {
    for (MemoryImageSection& s : sections)
        if (s.name == name) return &s.bytes;
    return nullptr;
}

inline uint32_t LittleEndian32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24; }

// The settings of a body that TakeMemoryImageBody accepted.
inline std::vector<Kept> SettingsOf(std::vector<MemoryImageSection>& sections) {
    const std::vector<uint8_t>& layout = *SectionBytes(sections, "ParamLayout");
    const std::vector<uint8_t>& values = *SectionBytes(sections, "ParamValues");
    const std::vector<uint8_t>& texts = *SectionBytes(sections, "ParamTexts");
    const std::vector<uint8_t>& store = *SectionBytes(sections, "NvStore");
    std::vector<Kept> records(layout.size() / 6);
    uint32_t slotWords = 0;
    for (size_t j = 0; j < records.size(); ++j) {
        const uint8_t* p = &layout[j * 6];
        records[j].s = {LittleEndian32(p), p[4], p[5]};
        slotWords += p[5];
    }
    uint32_t offset = 0;
    size_t text = 0;
    for (size_t j = 0; j < records.size(); ++j) {
        Kept& k = records[j];
        k.value = LittleEndian32(&values[4 * j]);
        if (k.s.type == RetainedTextType) {
            k.text.assign(texts.begin() + static_cast<ptrdiff_t>(RetainedTextBytes * text),
                          texts.begin() + static_cast<ptrdiff_t>(RetainedTextBytes * (text + 1)));
            ++text;
        }
        for (uint32_t n = 0; n <= ScratchSlot; ++n) {
            std::vector<uint16_t> words;
            for (uint32_t w = 0; w < k.s.slotWords; ++w) {
                const uint64_t at = 2 * (SetupAreaStart + uint64_t{n} * slotWords + offset + w);
                words.push_back(at + 1 < store.size() ? static_cast<uint16_t>(store[at] | store[at + 1] << 8) : 0);
            }
            k.slots.push_back(words);
        }
        offset += k.s.slotWords;
    }
    return records;
}

// The settings written back in the records' order: the body of a build
// whose parameter table lists them so. Slots that would not fit the setup
// area are left out.
inline void PutSettings(std::vector<MemoryImageSection>& sections, const std::vector<Kept>& records) {
    std::vector<uint8_t> layout, values, texts;
    auto put32 = [](std::vector<uint8_t>& b, uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    uint32_t slotWords = 0;
    for (const Kept& k : records) {
        put32(layout, k.s.id);
        layout.push_back(k.s.type);
        layout.push_back(k.s.slotWords);
        put32(values, k.value);
        if (k.s.type == RetainedTextType) {
            std::vector<uint8_t> text = k.text;
            text.resize(RetainedTextBytes);
            texts.insert(texts.end(), text.begin(), text.end());
        }
        slotWords += k.s.slotWords;
    }
    *SectionBytes(sections, "ParamLayout") = layout;
    *SectionBytes(sections, "ParamValues") = values;
    *SectionBytes(sections, "ParamTexts") = texts;
    std::vector<uint8_t>& store = *SectionBytes(sections, "NvStore");
    std::fill(store.begin() + 2 * SetupAreaStart, store.begin() + 2 * (SetupAreaStart + SetupAreaWords), 0);
    uint32_t offset = 0;
    for (const Kept& k : records) {
        for (uint32_t n = 0; n <= ScratchSlot && (n + 1) * uint64_t{slotWords} <= SetupAreaWords; ++n)
            for (uint32_t w = 0; w < k.s.slotWords; ++w) {
                const uint16_t word = n < k.slots.size() && w < k.slots[n].size() ? k.slots[n][w] : 0;
                const size_t at = 2 * (SetupAreaStart + n * slotWords + offset + w);
                store[at] = static_cast<uint8_t>(word);
                store[at + 1] = static_cast<uint8_t>(word >> 8);
            }
        offset += k.s.slotWords;
    }
}
