// Fuzz target for memory images, in three modes chosen by the first byte
// (modulo 3).
//
// 0: the rest is an image file as --memory reads it. The reader must refuse
// it with a cause, or accept it without reading past the input.
//
// 1: the rest changes the body of a memory with setups and results, so
// that the firmware meets retained state an image could hold (a CRC and a
// deflated body are out of a fuzzer's reach otherwise): each 6 bytes of the
// input write a word into it (section number, a 24-bit byte offset within
// the section, the word). The body is taken over as an image's would be,
// its settings by id, and what the program then writes goes through an
// image and the reader.
//
// 2: the rest edits the parameter layout of that memory, as a build with
// another parameter table would have written it, its setup slots laid out
// to match: each 4 bytes are an edit (what, a record, a second record or a
// type, a value). Every record of this build that no edit touched must
// arrive with its value and its words in every setup slot.
//
// Whatever the reader accepts becomes the memory of a power-on that must
// reach the main menu and pass the key stream's power-cycle check.
#include "fuzz_targets.h"
#include "drive.h"
#include "memory_image.h"
#include "../tests/support/memory_image_layouts.h"
#include "../firmware/memory/memory.h"
#include "../firmware/params/params.h"
#include "../firmware/retained_state.h"
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace {

// A memory with three setups and four results, made once.
const std::vector<uint8_t>& FilledBody() {
    static const std::vector<uint8_t> body = [] {
        HeadlessResetForNewRun({});
        ParamsInit(false);
        CheckSetupMemory();
        for (int32_t i = 0; i < 3; ++i) {
            std::snprintf(ParamTextBuffer(ParamIdSetupName), ParamTextCapacity, "SETUP %d", i);
            ParamSet(ParamIdCableTemperature, static_cast<uint32_t>(-10 * i));
            WriteSetup(i);
        }
        SetupCount = 3;
        for (int32_t r = 0; r < 4; ++r) {
            StartResult(false);
            std::array<uint16_t, 20> chunk{};
            chunk[0] = chunk.size();
            chunk[1] = TagTrace;
            AppendChunk(chunk.data());
            SetResultState(ResultSaved);
        }
        std::vector<uint8_t> verified;
        CheckMemoryImage(EncodeMemoryImage(), &verified, nullptr);
        return verified;
    }();
    return body;
}

std::string PowerOnWith(const std::vector<uint8_t>& image) {
    std::vector<uint8_t> body;
    std::string error;
    if (!CheckMemoryImage(image, &body, &error)) return error.empty() ? "refused without a cause" : "";
    HeadlessConfig config = SwitchedOnConfig();
    config.onStart = [&] { ApplyMemoryImageBody(body); };
    return RunAndCheckPowerCycle(config);
}

std::vector<uint8_t> PatchedImage(const uint8_t* data, size_t size) {
    std::vector<MemoryImageSection> sections;
    SplitMemoryImageBody(FilledBody(), &sections);
    for (size_t i = 0; i + 6 <= size; i += 6) {
        std::vector<uint8_t>& bytes = sections[data[i] % sections.size()].bytes;
        if (bytes.empty()) continue;
        size_t offset = (data[i + 1] | data[i + 2] << 8 | static_cast<size_t>(data[i + 3]) << 16) % bytes.size();
        bytes[offset] = data[i + 4];
        if (offset + 1 < bytes.size()) bytes[offset + 1] = data[i + 5];
    }
    // Through the live state, so the image is written as the program writes
    // it (a layout the reader refuses leaves the memory empty).
    HeadlessResetForNewRun({});
    ApplyMemoryImageBody(JoinMemoryImageBody(sections));
    return EncodeMemoryImage();
}

// ---- other parameter tables ----

enum Edit : uint8_t { Drop, Swap, Insert, Retype, Revalue, EditKinds };

struct Migration {
    std::vector<uint8_t> image;
    std::vector<Kept> records;    // as the image lists them
    std::set<uint32_t> touched;   // ids whose records an edit changed
};

Migration MigratedImage(const uint8_t* data, size_t size) {
    Migration m;
    std::vector<MemoryImageSection> sections;
    SplitMemoryImageBody(FilledBody(), &sections);
    m.records = SettingsOf(sections);
    for (size_t i = 0; i + 4 <= size && !m.records.empty(); i += 4) {
        const size_t k = data[i + 1] % m.records.size();
        Kept& r = m.records[k];
        switch (data[i] % EditKinds) {
        case Drop:
            m.records.erase(m.records.begin() + static_cast<ptrdiff_t>(k));
            break;
        case Swap:
            std::swap(r, m.records[data[i + 2] % m.records.size()]);
            break;
        case Insert: {
            // An id this build may or may not know, of any size.
            Kept added{{data[i + 2] | uint32_t{data[i + 3]} << 8, data[i + 3], static_cast<uint8_t>(data[i + 2] % 20)},
                       data[i + 3], {}, {}};
            added.slots.assign(ScratchSlot + 1, std::vector<uint16_t>(added.s.slotWords, data[i + 3]));
            m.touched.insert(added.s.id);
            m.records.insert(m.records.begin() + static_cast<ptrdiff_t>(k), added);
            break;
        }
        case Retype:
            m.touched.insert(r.s.id);
            r.s.type = data[i + 2] % 16;
            if (r.s.type == RetainedTextType) r.text.resize(RetainedTextBytes);
            break;
        case Revalue:
            m.touched.insert(r.s.id);
            r.value = data[i + 2] | uint32_t{data[i + 3]} << 8;
            for (auto& slot : r.slots)
                if (!slot.empty()) slot[0] = static_cast<uint16_t>(r.value);
            break;
        }
    }
    PutSettings(sections, m.records);
    m.image = PackMemoryImage(JoinMemoryImageBody(sections));
    return m;
}

// What the program took over of the records no edit touched: each with the
// value and the slot words the image gave the first record of its id.
std::string CheckTakenOver(const Migration& m) {
    std::vector<uint8_t> body;
    std::string error;
    if (!CheckMemoryImage(m.image, &body, &error)) return "an image of another layout was refused: " + error;
    HeadlessResetForNewRun({});
    ApplyMemoryImageBody(body);
    std::vector<MemoryImageSection> sections;
    SplitMemoryImageBody(EncodeMemoryImageBody(), &sections);
    std::map<uint32_t, const Kept*> first;
    for (const Kept& k : m.records) first.emplace(k.s.id, &k);
    for (const Kept& now : SettingsOf(sections)) {
        const auto kept = first.find(now.s.id);
        if (kept == first.end() || m.touched.count(now.s.id) != 0) continue;
        if (kept->second->s.type != now.s.type || kept->second->s.slotWords != now.s.slotWords) continue;
        // A slot of a layout too large for the setup area holds nothing.
        uint32_t words = 0;
        for (const Kept& k : m.records) words += k.s.slotWords;
        for (uint32_t n = 0; n <= ScratchSlot; ++n)
            if ((n + 1) * uint64_t{words} <= SetupAreaWords && now.slots[n] != kept->second->slots[n])
                return "record " + std::to_string(now.s.id) + " lost its words in slot " + std::to_string(n);
        if (now.value != kept->second->value || now.text != kept->second->text)
            return "record " + std::to_string(now.s.id) + " lost its live value";
    }
    return "";
}

}  // namespace

std::string MemoryImageFuzzOne(const uint8_t* data, size_t size) {
    if (size == 0) return "";
    const int mode = data[0] % 3;
    std::vector<uint8_t> image;
    if (mode == 0) {
        image.assign(data + 1, data + size);
    } else if (mode == 1) {
        image = PatchedImage(data + 1, size - 1);
        std::string error;
        if (!CheckMemoryImage(image, nullptr, &error)) return "the program's own image was refused: " + error;
    } else {
        const Migration m = MigratedImage(data + 1, size - 1);
        if (std::string problem = CheckTakenOver(m); !problem.empty()) return "migration: " + problem;
        image = m.image;
    }
    std::string problem = PowerOnWith(image);
    const char* what[] = {"image file: ", "changed memory: ", "migration: "};
    return problem.empty() ? "" : what[mode] + problem;
}

ZOLMAR_LIBFUZZER_ENTRY(MemoryImageFuzzOne)
