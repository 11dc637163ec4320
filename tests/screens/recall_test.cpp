// A waveform stored with STO and recalled with RCL looks exactly like the
// measurement that was stored: the PNG of the TDR screen before STO and the
// one after RCL are the same, pixel for pixel, but for what tells a recall
// apart (the status "MEMORY" for "READY" and the result's NAME after the
// mode) and the status line, whose clock and free-memory figure go on.
#include "headless.h"
#include "png_io.h"
#include "../../firmware/lcd_backend.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>

namespace {

struct Case {
    const char* name;
    const char* measure;   // from the main menu to a stopped measurement
};

// The main menu is up 1.1 s after POWER; its items from the top: L1
// INDIVIDUAL, L2 INDIVIDUAL, L1 CONTINUOUS, L2 CONTINUOUS, L1 LONG TIME, L2
// LONG TIME, L1 & L2.
constexpr Case Cases[] = {
    // With a library cable, the cursor and the marker moved.
    {"l1_continuous",
     "DOWN DOWN ENTER wait:500 RCL F4 wait:300 DOWN ENTER wait:500 START wait:1000 START wait:500 "
     "hold:RIGHT:1500 ENTER wait:300 LEFT LEFT LEFT"},
    {"l1_and_l2", "DOWN DOWN DOWN DOWN DOWN DOWN ENTER wait:500 START wait:2000 START wait:500 UP UP UP"},
    // A long-time run draws every acquisition over the last; what it stores
    // is the last one and the envelopes, as the full drawing after a
    // sub-page (here STO, left with ESC) shows them.
    {"l1_long_time", "DOWN DOWN DOWN DOWN ENTER wait:500 START wait:3000 START wait:300 STO ESC"},
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

struct RecallLooksLikeTheMeasurement : ::testing::TestWithParam<Case> {};

TEST_P(RecallLooksLikeTheMeasurement, PixelForPixel) {
    const Case& c = GetParam();
    const std::string base = ::testing::TempDir() + "recall_" + c.name;
    HeadlessConfig config;
    config.clock = {2026, 12, 18, 10, 0, 0};
    config.pcLanguage = 0x09;
    config.onSnap = [&](uint32_t n) {
        std::string error;
        EXPECT_TRUE(WriteLcdPng(base + "_" + std::to_string(n) + ".png", error)) << error;
    };
    // STO F1 stores it as "A" (the 2 key once); RCL F1 ENTER recalls it.
    const std::string keys = std::string("POWER wait:2000 ") + c.measure +
                             " wait:1000 snap STO F1 wait:300 2 wait:800 ENTER wait:500 "
                             "START wait:500 START wait:500 RCL F1 wait:300 ENTER wait:1000 snap";
    std::string error;
    ASSERT_TRUE(ParseScript(keys, config.script, error)) << error;
    HeadlessRun(config);

    RgbImage before, after;
    ASSERT_TRUE(ReadRgbPng(base + "_1.png", before, error)) << error;
    ASSERT_TRUE(ReadRgbPng(base + "_2.png", after, error)) << error;
    ASSERT_EQ(before.rgb.size(), after.rgb.size());
    auto same = [&](int32_t x, int32_t y) {
        const size_t i = (static_cast<size_t>(y) * LcdWidth + static_cast<size_t>(x)) * 3;
        return before.rgb[i] == after.rgb[i] && before.rgb[i + 1] == after.rgb[i + 1] && before.rgb[i + 2] == after.rgb[i + 2];
    };
    auto background = [&](const RgbImage& image, int32_t x, int32_t y) {
        const size_t i = (static_cast<size_t>(y) * LcdWidth + static_cast<size_t>(x)) * 3;
        return image.rgb[i] == image.rgb[0 + 3 * 9 * LcdWidth] && image.rgb[i + 1] == image.rgb[1 + 3 * 9 * LcdWidth] &&
               image.rgb[i + 2] == image.rgb[2 + 3 * 9 * LcdWidth];
    };
    // Where the mode's title ends on row 9..19 before the recall.
    int32_t titleEnd = 0;
    for (int32_t y = 9; y < 20; ++y)
        for (int32_t x = 0; x < LcdWidth; ++x)
            if (!background(before, x, y)) titleEnd = std::max(titleEnd, x);

    int32_t differing = 0, statusDiffers = 0, nameDiffers = 0;
    for (int32_t y = 9; y < LcdHeight; ++y) {
        for (int32_t x = 0; x < LcdWidth; ++x) {
            if (same(x, y)) continue;
            if (y >= 164 && y < 175 && x >= 100 && x < 220) ++statusDiffers;
            else if (y < 20 && x > titleEnd) ++nameDiffers;
            else ++differing;
        }
    }
    EXPECT_EQ(differing, 0) << "compare " << base << "_1.png with " << base << "_2.png";
    EXPECT_GT(statusDiffers, 0);   // "MEMORY"
    EXPECT_GT(nameDiffers, 0);     // "  NAME: A"
}

INSTANTIATE_TEST_SUITE_P(Modes, RecallLooksLikeTheMeasurement, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
