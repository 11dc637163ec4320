// The animated GIF, decoded again with giflib.
#include "gif.h"
#include "headless.h"
#include "host.h"
#include "run_tool.h"
#include "support/support.h"
#include "../../firmware/display/draw.h"
#include "../../firmware/firmware.h"
#include "../../firmware/host_ops.h"
#include "../../firmware/lcd_backend.h"
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Records headless runs as animated GIFs and checks them by decoding the bytes again with giflib.
// RunWithGif puts DrawingPowerOn in place of the firmware's power-on code and returns the
// recording; Decode paints its frames one after another onto a single canvas and keeps a copy
// after each. The recording is state outside these functions, so the order is fixed: GifStart,
// then a run with GifCapture as its onRepaint, then GifFinish with the virtual time at which the
// run ended. The last test drives the command-line tool instead.
struct Decoded {
    int width = 0, height = 0;
    bool loops = false;
    struct Image {
        int left, top, width, height, delayCs, disposal;
        bool localMap;
    };
    std::vector<Image> images;
    std::vector<std::vector<uint32_t>> screens;   // 0xRRGGBB after each frame, composed
    int totalCs = 0;
};

// Each image is painted over what is already there and the disposal mode is only noted, so the
// screens are right just for frames that are left in place (DISPOSE_DO_NOT).
Decoded Decode(const std::string& bytes) {
    struct Reader {
        const std::string* bytes;
        // Offset of the next unread byte. giflib reaches it through UserData, so the reader must
        // live until DGifCloseFile.
        size_t at;
    } reader{&bytes, 0};
    auto read = [](GifFileType* g, GifByteType* out, int n) {
        auto* r = static_cast<Reader*>(g->UserData);
        int k = static_cast<int>(std::min<size_t>(static_cast<size_t>(n), r->bytes->size() - r->at));
        std::memcpy(out, r->bytes->data() + r->at, static_cast<size_t>(k));
        r->at += static_cast<size_t>(k);
        return k;
    };
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, read, &error);
    Decoded d;
    if (!gif) {
        ADD_FAILURE() << "DGifOpen: " << GifErrorString(error);
        return d;
    }
    EXPECT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
    d.width = gif->SWidth;
    d.height = gif->SHeight;
    std::vector<uint32_t> screen(static_cast<size_t>(d.width) * d.height, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& s = gif->SavedImages[i];
        for (int e = 0; e < s.ExtensionBlockCount; ++e) {
            const ExtensionBlock& b = s.ExtensionBlocks[e];
            // A loop extension is the 11-byte name and then a 3-byte block whose last two bytes
            // hold the repeat count, where 0 means forever. giflib stores that block as the next
            // entry, hence the bound check on e + 1.
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0 && e + 1 < s.ExtensionBlockCount &&
                s.ExtensionBlocks[e + 1].ByteCount == 3 && s.ExtensionBlocks[e + 1].Bytes[1] == 0 &&
                s.ExtensionBlocks[e + 1].Bytes[2] == 0)
                d.loops = true;
        }
        GraphicsControlBlock gcb{};
        // Fails for an image without a graphics control block, so each frame has to carry its own
        // delay.
        EXPECT_EQ(DGifSavedExtensionToGCB(gif, i, &gcb), GIF_OK);
        const GifImageDesc& desc = s.ImageDesc;
        d.images.push_back({desc.Left, desc.Top, desc.Width, desc.Height, gcb.DelayTime, gcb.DisposalMode,
                            desc.ColorMap != nullptr});
        d.totalCs += gcb.DelayTime;
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        for (int y = 0; y < desc.Height; ++y)
            for (int x = 0; x < desc.Width; ++x) {
                GifColorType c = map->Colors[s.RasterBits[static_cast<size_t>(y) * desc.Width + x]];
                // The image's rows are moved to their place on the canvas: the first pixel of an
                // image at 10,20 on a canvas 320 wide lands at 20 * 320 + 10 = 6410.
                screen[static_cast<size_t>(desc.Top + y) * d.width + desc.Left + x] =
                    (uint32_t{c.Red} << 16) | (uint32_t{c.Green} << 8) | c.Blue;
            }
        d.screens.push_back(screen);
    }
    DGifCloseFile(gif, &error);
    return d;
}

// A stand-in for the firmware that draws known pictures at known moments.
void DrawingPowerOn() {
    InitPalette();
    FillRect(0, 0, 320, 240, 2);   // red
    DelayMs(300);
    FillRect(10, 20, 30, 40, 4);   // blue, for 15 ms only
    DelayMs(15);
    FillRect(10, 20, 30, 40, 3);   // green
    DelayMs(500);
    // The lowest byte is red here, so this entry comes out of the GIF as 0x123456.
    LcdSetPaletteEntry(5, 0x563412);   // a colour the firmware's palette lacks
    FillRect(0, 0, 2, 2, 5);
    // Never returns by itself; the run is ended from outside once the script and the settle time
    // are over.
    for (;;) GetKeyEvent();
}

std::string RunWithGif(uint32_t scale) {
    HeadlessConfig config;
    // 200 ms of wait, 100 ms for the POWER press and 1700 ms of settling make the 2000.
    config.settleMs = 1700;   // the run ends at 2000 ms
    config.onRepaint = GifCapture;
    RunLoopPowerOn = DrawingPowerOn;
    GifStart(scale);
    support::Run(config, "wait:200 POWER");
    // The hook is global; without this line later tests in the same process would draw these
    // pictures too.
    RunLoopPowerOn = FirmwarePowerOn;
    std::string bytes, error;
    EXPECT_TRUE(GifFinish(HeadlessNowMs(), bytes, error)) << error;
    return bytes;
}

TEST(GifExport, OneFramePerVisibleChangeWithDelaysFromVirtualTime) {
    Decoded d = Decode(RunWithGif(1));
    EXPECT_EQ(d.width, 320);
    EXPECT_EQ(d.height, 240);
    EXPECT_TRUE(d.loops);
    // Off until POWER at 200 ms, red until 500, the blue 15 ms folded into the
    // green from 500 to 1015, then a new colour until the end at 2000.
    struct Expected {
        // The delays fit rounded start times, not rounded lengths: 1015 ms counts as 102
        // hundredths, so the green lasts 102 - 50 = 52 and the last frame 200 - 102 = 98. Rounding
        // 51.5 and 98.5 upward on their own would make the total 201.
        int left, top, width, height, delayCs;
        bool localMap;
    } expected[] = {
        {0, 0, 320, 240, 20, false},
        {0, 0, 320, 240, 30, false},
        {10, 20, 30, 40, 52, false},
        {0, 0, 2, 2, 98, true},
    };
    ASSERT_EQ(d.images.size(), std::size(expected));
    for (size_t i = 0; i < d.images.size(); ++i) {
        const Decoded::Image& im = d.images[i];
        const Expected& e = expected[i];
        EXPECT_EQ(im.left, e.left) << i;
        EXPECT_EQ(im.top, e.top) << i;
        EXPECT_EQ(im.width, e.width) << i;
        EXPECT_EQ(im.height, e.height) << i;
        EXPECT_EQ(im.delayCs, e.delayCs) << i;
        EXPECT_EQ(im.localMap, e.localMap) << i;
        EXPECT_EQ(im.disposal, DISPOSE_DO_NOT) << i;
    }
    EXPECT_EQ(d.totalCs, 200);
    auto at = [&](size_t frame, int x, int y) { return d.screens[frame][static_cast<size_t>(y) * 320 + x]; };
    EXPECT_EQ(at(0, 100, 100), 0x000000u);
    EXPECT_EQ(at(1, 100, 100), 0xff0000u);
    EXPECT_EQ(at(2, 10, 20), 0x008000u);
    // The last pixel inside a 30 by 40 rectangle at 10,20; x = 40 is the first one past it and
    // still red.
    EXPECT_EQ(at(2, 39, 59), 0x008000u);
    EXPECT_EQ(at(2, 40, 59), 0xff0000u);
    EXPECT_EQ(at(3, 1, 1), 0x123456u);
    EXPECT_EQ(at(3, 2, 2), 0xff0000u);
    EXPECT_EQ(at(3, 10, 20), 0x008000u);
}

TEST(GifExport, ScaleRepeatsEachPixel) {
    Decoded d = Decode(RunWithGif(3));
    EXPECT_EQ(d.width, 960);
    EXPECT_EQ(d.height, 720);
    ASSERT_EQ(d.images.size(), 4u);
    EXPECT_EQ(d.images[2].left, 30);
    EXPECT_EQ(d.images[2].top, 60);
    EXPECT_EQ(d.images[2].width, 90);
    EXPECT_EQ(d.images[2].height, 120);
    const std::vector<uint32_t>& last = d.screens.back();
    // The 2 by 2 square covers 6 by 6 pixels at scale 3, so nine rows and columns take in its edge
    // and the red beyond it.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(last[static_cast<size_t>(y) * 960 + x], x < 6 && y < 6 ? 0x123456u : 0xff0000u) << x << "," << y;
}

// The firmware's run: the frames end on the LCD of the run, and the
// delays add up to the run's virtual time.
TEST(GifExport, TheLastFrameIsTheRunsLcd) {
    HeadlessConfig config;
    config.onRepaint = GifCapture;
    GifStart(1);
    support::Run(config, "POWER wait:3000 DOWN ENTER wait:1500 RIGHT hold:LEFT:900");
    std::string bytes, error;
    ASSERT_TRUE(GifFinish(HeadlessNowMs(), bytes, error)) << error;
    Decoded d = Decode(bytes);
    ASSERT_FALSE(d.screens.empty());
    EXPECT_EQ(d.totalCs, static_cast<int>(HeadlessNowMs() / 10));
    std::vector<uint32_t> lcd(LcdRgb.size());
    for (size_t i = 0; i < lcd.size(); ++i) lcd[i] = LcdRgb[i] & 0xffffff;
    EXPECT_TRUE(d.screens.back() == lcd);
    for (const Decoded::Image& im : d.images) EXPECT_GE(im.delayCs, 2);   // no frame a viewer would stretch
}

TEST(GifExport, ToolWritesTheSameBytesForTheSameClock) {
    std::string dir = ::testing::TempDir();
    std::vector<std::string> args = {"--keys", "POWER wait:2000 DOWN", "--clock", "2026-12-18 10:00:00", "--scale", "2", "--gif"};
    // --gif stands last in args, so the file name added to each copy becomes its value.
    std::vector<std::string> a = args, b = args;
    a.push_back(dir + "/same_a.gif");
    b.push_back(dir + "/same_b.gif");
    ToolResult ra = RunHeadlessTool(a), rb = RunHeadlessTool(b);
    ASSERT_EQ(ra.status, 0) << ra.err;
    ASSERT_EQ(rb.status, 0) << rb.err;
    std::string ga = ReadWholeFile(dir + "/same_a.gif");
    EXPECT_EQ(ga.substr(0, 6), "GIF89a");
    EXPECT_EQ(ga, ReadWholeFile(dir + "/same_b.gif"));
    EXPECT_EQ(Decode(ga).width, 640);

    // Zero, too large, not a number and negative: each is refused with status 2 and a message that
    // names the option.
    for (const char* scale : {"0", "11", "x", "-1"}) {
        ToolResult r = RunHeadlessTool({"--gif", dir + "/never.gif", "--scale", scale});
        EXPECT_EQ(r.status, 2) << scale;
        EXPECT_NE(r.err.find("--scale"), std::string::npos) << r.err;
    }
    EXPECT_EQ(RunHeadlessTool({"--scale", "2"}).status, 2);
}

}  // namespace
