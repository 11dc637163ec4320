// Fuzz target: arbitrary bytes as a memory image. The reader must refuse
// with a cause or accept without reading past the input, and whatever it
// accepts the instrument must take as its memory and power on with into the
// main menu, then pass the power-cycle check.
//
// A fuzzer seldom gets a CRC-32 right, so an input long enough for a header
// runs a second time with its layout key and CRC made to match this program:
// changed bodies then reach the firmware's own power-on checks.
#include "fuzz_targets.h"
#include "drive.h"
#include "memory_image.h"
#include <zlib.h>
#include <span>
#include <vector>

namespace {

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

std::string PowerOnWith(const std::vector<uint8_t>& image) {
    std::span<const uint8_t> body;
    std::string error;
    if (!CheckMemoryImage(image, &body, &error)) return error.empty() ? "refused without a cause" : "";
    std::vector<uint8_t> verified(body.begin(), body.end());
    HeadlessConfig config = SwitchedOnConfig();
    config.onStart = [&] { ApplyMemoryImageBody(verified); };
    return RunAndCheckPowerCycle(config);
}

}  // namespace

std::string MemoryImageFuzzOne(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> image(data, data + size);
    std::string problem = PowerOnWith(image);
    if (!problem.empty()) return "as given: " + problem;

    const size_t header = MemoryImageHeaderBytes();
    if (size < header) return "";
    std::vector<uint8_t> sealed = image;
    Put32(sealed, 12, MemoryImageLayoutKey());
    Put32(sealed, header - 4, static_cast<uint32_t>(crc32(0, sealed.data() + header, static_cast<uInt>(size - header))));
    if (sealed == image) return "";
    problem = PowerOnWith(sealed);
    return problem.empty() ? "" : "with a matching CRC: " + problem;
}

ZOLMAR_LIBFUZZER_ENTRY(MemoryImageFuzzOne)
