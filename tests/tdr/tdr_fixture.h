// Fresh instrument state for each TDR test, a way to run firmware code under
// a key script, and what the screen shows: texts by position, pixels by area.
//
// Keys in a script are 100 ms apart and the firmware needs a few pumps to
// read each one, so a script waits before it looks at the screen ("wait:..
// snap"): a snap otherwise sees keys still queued.
#pragma once
#include "support/support.h"
#include "../../firmware/display/draw.h"
#include "../../firmware/display/screen_text.h"
#include "../../firmware/display/text.h"
#include "../../firmware/memory/memory.h"
#include "../../firmware/params/params.h"
#include "../../firmware/tdr/tdr_screen.h"
#include "../../firmware/tdr/trace_plot.h"
#include "../../firmware/tdr/trace_source.h"
#include "../../firmware/tdr/velocity.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

struct TdrTest : ::testing::Test {
    HeadlessConfig config;

    void SetUp() override { Fresh(); }

    void Fresh() {
        config = HeadlessConfig{};
        config.settleMs = 5000;   // room for the keys still queued when the script ends
        HeadlessResetForNewRun(config);
        TraceViewResetForNewRun();
        TdrScreenResetForNewRun();
        InitDisplay();
        ParamsInit(false);   // first start: every setting at its default
        CheckSetupMemory();  // the slot size, as the power-on derives it
    }

    // Runs body while the script plays; true when body returned before the
    // script and the settle time were over.
    bool Play(const std::string& script, const std::function<void()>& body) {
        return support::Play(config, script, body);
    }

    bool RunScreen(uint32_t mode, const std::string& script, bool recallFirst = false) {
        ParamSet(ParamIdMode, mode);
        return Play(script, [recallFirst] { RunTdrScreen(recallFirst); });
    }

    // The screen as a plain plot, for the drawing operations on their own.
    static void PreparePlot() {
        View.step = ZoomStep();
        View.overviewEnabled = true;
        ClearPlotArea();
    }

    static const ScreenTextEntry* TextAt(int32_t x, int32_t y) { return support::EntryAt(x, y); }
    static std::string TextAtUtf8(int32_t x, int32_t y) { return support::TextAt(x, y, "<none>"); }
    static bool OnScreen(const std::string& utf8) { return support::OnScreen(utf8); }
    // The texts of one row from x0 on, joined in drawing order.
    static std::string RowText(int32_t y, int32_t x0, int32_t x1) {
        std::string out;
        for (size_t i = 0; i < ScreenTextCount(); ++i) {
            const ScreenTextEntry& e = ScreenTextAt(i);
            if (e.y == y && e.x >= x0 && e.x < x1) out += ScreenTextUtf8(e);
        }
        return out;
    }
    // The status text, centred at (160, 164).
    static const ScreenTextEntry* Status() {
        for (size_t i = 0; i < ScreenTextCount(); ++i) {
            const ScreenTextEntry& e = ScreenTextAt(i);
            if (e.y == 164 && e.x >= 100 && e.x < 220) return &e;
        }
        return nullptr;
    }
    static std::string StatusText() { return Status() ? ScreenTextUtf8(*Status()) : std::string("<none>"); }

    // ---- the result memory ----

    static int32_t ResultCount() {
        int32_t n = 0;
        while (n < ResultEntryCount && ResultDirectory[static_cast<size_t>(n)].state != ResultEmpty) ++n;
        return n;
    }
    // A Saved result of filler chunks that leaves `words` free behind it.
    static void FillResultsLeaving(int32_t words) {
        ASSERT_EQ(StartResult(false), StartStarted);
        const ResultEntry& entry = ResultDirectory[static_cast<size_t>(CurrentResult)];
        std::vector<uint16_t> chunk(ChunkMaxWords, 0);
        for (int32_t rest = static_cast<int32_t>(NvStoreWords - entry.end) - words; rest > 0;) {
            int32_t size = rest < ChunkMaxWords ? rest : ChunkMaxWords;
            if (rest - size == 1) --size;   // a chunk has at least two words
            chunk[0] = static_cast<uint16_t>(size);
            chunk[1] = TagNotCopied;
            ASSERT_TRUE(AppendChunk(chunk.data()));
            rest -= size;
        }
        SetResultState(ResultSaved);
        ASSERT_EQ(ResultFreeWords(), words);
    }

    static int32_t CountColour(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
        int32_t n = 0;
        for (int32_t cx = x; cx < x + w; ++cx)
            for (int32_t cy = y; cy < y + h; ++cy)
                if (GetPixel(cx, cy) == colour) ++n;
        return n;
    }
    // Pixels of the plot area that are not white.
    static int32_t PlotInk() { return PlotColumns * PlotHeight - CountColour(0, PlotTop, PlotColumns, PlotHeight, PlotColour); }
};
