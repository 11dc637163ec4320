// Fuzz target for memory images, in two modes chosen by the first byte.
//
// Even: the rest is an image file as --memory reads it. The reader must
// refuse it with a cause, or accept it without reading past the input.
//
// Odd: the rest changes the memory itself, so that the firmware meets
// retained state an image could hold (a CRC and a deflated body are out of
// a fuzzer's reach otherwise): a memory with setups and results is taken,
// each 6 bytes of the input write a word into it (region number, a 24-bit
// byte offset within the region, the word), and the result goes through an
// image and the reader.
//
// Whatever the reader accepts becomes the memory of a power-on that must
// reach the main menu and pass the key stream's power-cycle check.
#include "fuzz_targets.h"
#include "drive.h"
#include "memory_image.h"
#include "../firmware/memory/memory.h"
#include "../firmware/params/params.h"
#include "../firmware/retained_state.h"
#include <array>
#include <cstdio>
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
    std::vector<uint8_t> body = FilledBody();
    std::vector<size_t> starts;
    size_t at = 0;
    for (const RetainedRegion& r : RetainedRegions) {
        starts.push_back(at);
        at += RetainedRegionBytes(r);
    }
    for (size_t i = 0; i + 6 <= size; i += 6) {
        size_t region = data[i] % RetainedRegions.size();
        size_t bytes = RetainedRegionBytes(RetainedRegions[region]);
        size_t offset = (data[i + 1] | data[i + 2] << 8 | static_cast<size_t>(data[i + 3]) << 16) % bytes;
        body[starts[region] + offset] = data[i + 4];
        if (offset + 1 < bytes) body[starts[region] + offset + 1] = data[i + 5];
    }
    // Through the live state, so the image is written as the program writes it.
    HeadlessResetForNewRun({});
    ApplyMemoryImageBody(body);
    std::vector<uint8_t> image = EncodeMemoryImage();
    return image;
}

}  // namespace

std::string MemoryImageFuzzOne(const uint8_t* data, size_t size) {
    if (size == 0) return "";
    const bool patches = data[0] & 1;
    std::vector<uint8_t> image = patches ? PatchedImage(data + 1, size - 1) : std::vector<uint8_t>(data + 1, data + size);
    if (patches) {
        std::string error;
        if (!CheckMemoryImage(image, nullptr, &error)) return "the program's own image was refused: " + error;
    }
    std::string problem = PowerOnWith(image);
    return problem.empty() ? "" : (patches ? "changed memory: " : "image file: ") + problem;
}

ZOLMAR_LIBFUZZER_ENTRY(MemoryImageFuzzOne)
