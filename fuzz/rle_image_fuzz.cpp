// Fuzz target: the RleImage decoder on arbitrary bytes at an arbitrary
// position. Besides the sanitizers' checks (no read past the data), nothing
// outside the picture's box may change: its rows, each as wide as the whole
// bytes the decoder expands.
#include "fuzz_targets.h"
#include "host.h"
#include "../firmware/display/draw.h"

std::string RleImageFuzzOne(const uint8_t* data, size_t size) {
    if (size < 4) return "";
    const int32_t x = static_cast<int16_t>(data[0] | (data[1] << 8));
    const int32_t y = static_cast<int16_t>(data[2] | (data[3] << 8));
    const uint8_t* image = data + 4;
    const size_t imageSize = size - 4;

    constexpr uint32_t Backdrop = 7;
    FillRect(0, 0, LcdWidth, LcdHeight, Backdrop);
    DrawImageBounded(image, imageSize, x, y);

    int64_t boxWidth = 0, boxHeight = 0;
    if (imageSize >= 8) {
        RleHeader h = ReadRleHeader(image);
        if (h.bpp == 1 || h.bpp == 2 || h.bpp == 4 || h.bpp == 8) {
            boxWidth = (static_cast<int64_t>(h.width) * h.bpp + 7) / 8 * (8 / h.bpp);
            boxHeight = h.height;
        }
    }
    for (int32_t py = 0; py < LcdHeight; ++py) {
        for (int32_t px = 0; px < LcdWidth; ++px) {
            bool inBox = px >= x && px < x + boxWidth && py >= y && py < y + boxHeight;
            uint32_t cell = LcdCells[static_cast<size_t>(py) * LcdWidth + px];
            if (!inBox && cell != Backdrop)
                return "pixel (" + std::to_string(px) + ", " + std::to_string(py) + ") outside the picture changed";
            if (cell > 15) return "pixel (" + std::to_string(px) + ", " + std::to_string(py) + ") has no colour";
        }
    }
    return "";
}

ZOLMAR_LIBFUZZER_ENTRY(RleImageFuzzOne)
