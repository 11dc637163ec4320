// Trace plotting on its own: zoom and view, polylines and their clamping,
// the overview box, the distance scale and read-outs, the persistence of a
// long-time plot and the clearing of the plot area.
#include "tdr_fixture.h"
#include "../../firmware/tdr/demo_waveform.h"
#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace {

using TracePlot = TdrTest;


// The colours other than the background inside a box.
std::set<uint32_t> InkIn(int32_t x, int32_t y, int32_t w, int32_t h) {
    std::set<uint32_t> ink;
    for (int32_t cx = x; cx < x + w; ++cx)
        for (int32_t cy = y; cy < y + h; ++cy)
            if (GetPixel(cx, cy) != 0) ink.insert(GetPixel(cx, cy));
    return ink;
}
std::set<uint32_t> LeftArrow() { return InkIn(1, 165, 5, 10); }
std::set<uint32_t> RightArrow() { return InkIn(314, 165, 5, 10); }
const std::set<uint32_t> Black = {1}, Grey = {12};

TEST_F(TracePlot, RezoomCentresTheViewOnTheCursor) {
    struct Case {
        uint32_t zoom;
        int32_t cursor;
        int8_t step;
        int32_t viewStart;
        std::set<uint32_t> left, right;
    };
    const Case cases[] = {
        {OptZoomOff, 800, 5, 0, Grey, Grey},        // the whole trace
        {OptZoom5x, 1595, 1, 1276, Black, Grey},    // at the end: the view stops at the last sample
        {OptZoom5x, 0, 1, 0, Grey, Black},
        {OptZoom5x, 700, 1, 541, Black, Black},
        {OptZoom2x5, 800, 2, 481, Black, Black},
        {OptZoom2x5, 1500, 2, 957, Black, Grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", cursor " << c.cursor);
        ParamSet(ParamIdZoom, c.zoom);
        View.cursor = c.cursor;
        Rezoom();
        EXPECT_EQ(View.step, c.step);
        EXPECT_EQ(View.pointCount, 1596);
        EXPECT_EQ(View.viewStart, c.viewStart);
        EXPECT_EQ(LeftArrow(), c.left);
        EXPECT_EQ(RightArrow(), c.right);
    }
}

TEST_F(TracePlot, ZoomingBackAndForthKeepsCursorAndMarker) {
    View.cursor = 1010;
    View.marker = 333;
    for (uint32_t zoom : {OptZoom5x, OptZoom2x5, OptZoomOff, OptZoom5x, OptZoomOff}) {
        ParamSet(ParamIdZoom, zoom);
        Rezoom();
        EXPECT_EQ(View.cursor, 1010) << "zoom " << zoom;
        EXPECT_EQ(View.marker, 333) << "zoom " << zoom;
        int32_t column = (View.cursor - View.viewStart) / View.step;
        EXPECT_TRUE(column >= 0 && column < PlotColumns) << "zoom " << zoom << ", column " << column;
    }
}

TEST_F(TracePlot, SamplesAreDrawnWithinThePlotRows) {
    struct Case {
        int16_t sample;
        int32_t offset;
        int32_t row;
    };
    const Case cases[] = {
        {32767, 0, 34},  {-32768, 0, 160}, {0, 0, 97},    {512, 0, 96},
        {-1, 0, 98},     {0, 126, 34},     {0, -126, 160}, {-32768, 64, 97},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sample " << c.sample << ", offset " << c.offset);
        Fresh();
        PreparePlot();
        TraceBuffer buffer;
        buffer.fill(c.sample);
        DrawTrace(buffer, 1, c.offset);
        for (int32_t x : {0, 160, 319}) {
            EXPECT_EQ(GetPixel(x, c.row), 1u) << "column " << x;
            EXPECT_EQ(CountColour(x, 0, 1, 227, 1), 1) << "column " << x;   // above the soft keys
        }
    }
}

TEST_F(TracePlot, AJumpIsJoinedByOneVerticalSegment) {
    PreparePlot();
    TraceBuffer buffer;
    buffer.fill(0);
    for (size_t i = 50; i < TraceSamples; ++i) buffer[i] = 32767;   // column 10 onwards at the top
    DrawTrace(buffer, 1, 0);
    EXPECT_EQ(CountColour(10, PlotTop, 1, PlotHeight, 1), 97 - 34 + 1);
    EXPECT_EQ(CountColour(9, PlotTop, 1, PlotHeight, 1), 1);
    EXPECT_EQ(CountColour(11, PlotTop, 1, PlotHeight, 1), 1);
}

TEST_F(TracePlot, DistancesKeepTheFormatOfTheWindow) {
    struct Case {
        uint32_t range;
        uint32_t halfVelocity;
        int32_t cursor, marker;
        const char *cursorText, *markerText, *spanText, *rightText;
    };
    const Case cases[] = {
        // 160 m at 62.6 m/us: a window of 99.85 m, two decimals even at 0
        {OptRange160m, 626, 0, 1595, " 0.00", "99.85", "99.85", "99.85"},
        {OptRange320m, 1000, 1137, 0, "227.4", "  0.0", "227.4", "319.0"},   // 320 m: 319.0 m
        {OptRange3200m, 1000, 1137, 100, " 2274", "  200", " 2074", " 3190"},   // 3200 m: 3190 m
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "range " << c.range);
        Fresh();
        ParamSet(ParamIdRange, c.range);
        ParamSet(ParamIdVHalf, c.halfVelocity);
        ParamsInit(false);
        View.cursor = c.cursor;
        View.marker = c.marker;
        View.markerShown = 1;
        Rezoom();
        DrawReadouts();
        EXPECT_EQ(TextAtUtf8(268, 177), c.cursorText);
        EXPECT_EQ(TextAtUtf8(268, 189), c.markerText);
        EXPECT_EQ(TextAtUtf8(268, 201), c.spanText);
        EXPECT_EQ(TextAtUtf8(268, 164), c.rightText);
        EXPECT_EQ(TextAt(268, 177)->fg, 13u);   // cursor red
        EXPECT_EQ(TextAt(268, 189)->fg, 3u);    // marker green
    }
}

TEST_F(TracePlot, AHiddenMarkerLeavesItsReadoutsBlank) {
    ParamSet(ParamIdRange, OptRange32000m);   // "32000 m": five digits, the widest read-out
    ParamsInit(false);
    View.cursor = 1137;
    View.marker = 1595;
    View.markerShown = 1;
    Rezoom();
    DrawReadouts();
    ASSERT_EQ(TextAtUtf8(268, 189), "31900");
    View.markerShown = 0;
    DrawReadouts();
    EXPECT_EQ(TextAtUtf8(268, 177), "22740");
    EXPECT_EQ(InkIn(268, 189, LcdWidth - 268, 11), std::set<uint32_t>{});
    EXPECT_EQ(InkIn(268, 201, LcdWidth - 268, 11), std::set<uint32_t>{});
    EXPECT_EQ(TextAt(268, 189), nullptr);
}

// A long-time plot keeps what it has drawn while the view stays put; any
// other mode clears at a full redraw; a partial redraw never clears.
TEST_F(TracePlot, LongTimePlotPersistsUntilTheViewMoves) {
    struct Case {
        uint32_t mode;
        bool partial;
        bool kept;
    };
    const Case cases[] = {
        {OptModeL1LongTime, false, true},
        {OptModeL1LongTime, true, true},
        {OptModeL1Continuous, false, false},
        {OptModeL1Continuous, true, true},
    };
    constexpr int32_t Column = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", partial " << c.partial);
        Fresh();
        ParamSet(ParamIdMode, c.mode);
        View.cursor = 800;
        Rezoom();
        View.overviewEnabled = true;
        ResetEnvelopes();
        Traces.traceValid = true;
        Traces.l1.fill(0);   // row 97
        RedrawPlot(false);
        ASSERT_EQ(GetPixel(Column, 97), 1u);
        Traces.l1.fill(5120);   // row 87
        RedrawPlot(c.partial);
        EXPECT_EQ(GetPixel(Column, 87), 1u);
        EXPECT_EQ(GetPixel(Column, 97), c.kept ? 1u : PlotColour);
    }
    // A new view clears even the persistence plot.
    ParamSet(ParamIdMode, OptModeL1LongTime);
    Traces.l1.fill(0);
    RedrawPlot(false);
    ASSERT_EQ(GetPixel(Column, 97), 1u);
    Traces.l1.fill(5120);
    ParamSet(ParamIdZoom, OptZoom5x);
    Rezoom();
    RedrawPlot(false);
    EXPECT_EQ(GetPixel(Column, 97), PlotColour);
    EXPECT_EQ(GetPixel(Column, 87), 1u);
}

TEST_F(TracePlot, ClearingLeavesAWhitePlotWhateverWasDrawn) {
    PreparePlot();
    for (size_t i = 0; i < TraceSamples; ++i) {
        Traces.l1[i] = static_cast<int16_t>(DemoWaveform[i] + 11100);
        Traces.second[i] = static_cast<int16_t>(-DemoWaveform[i]);
    }
    View.cursor = 1137;
    View.marker = 20;
    View.markerShown = 1;
    for (uint32_t zoom : {OptZoomOff, OptZoom5x, OptZoom2x5}) {
        ParamSet(ParamIdZoom, zoom);
        Rezoom();
        DrawTrace(Traces.l1, 1, 0);
        DrawTrace(Traces.second, 4, -40);
        DrawCursorLines();
    }
    ASSERT_GT(PlotInk(), 500);
    ClearPlotArea();
    EXPECT_EQ(PlotInk(), 0);

    // After the screen under the plot was cleared, the whole area is filled.
    FillRect(0, PlotTop, PlotColumns, PlotHeight, 0);
    ForgetPlotArea();
    ClearPlotArea();
    EXPECT_EQ(PlotInk(), 0);
}

// A full redraw clears only what it does not draw again; the plot and the
// overview must end as clearing everything and drawing afresh leaves them,
// whatever was there before: traces that move, two traces far apart in one
// column, cursor and marker lines, a new zoom.
TEST_F(TracePlot, RedrawEndsAsClearingAndDrawingAfresh) {
    struct Step {
        uint32_t mode;
        int32_t l1Shift, secondOffset, cursor, marker;
        uint32_t zoom;
    };
    const Step steps[] = {
        {OptModeL1Continuous, 0, 0, 1137, 300, OptZoomOff},
        {OptModeL1Continuous, 0, 0, 1137, 300, OptZoomOff},   // the same again: nothing to clear
        {OptModeL1Continuous, 4000, 0, 1140, 300, OptZoomOff},
        {OptModeL1AndL2, 4000, 60, 500, 20, OptZoomOff},
        {OptModeL1AndL2, -3000, -60, 505, 1500, OptZoomOff},
        {OptModeL1AndMemory, 0, 100, 505, 1500, OptZoom5x},
        {OptModeL1Continuous, 2000, 0, 700, 710, OptZoom2x5},
        {OptModeL1Continuous, 2000, 0, 700, 710, OptZoomOff},
    };
    auto picture = [] {
        std::vector<uint32_t> cells;
        for (int32_t y = PlotTop; y <= 211; ++y)
            for (int32_t x = 0; x < PlotColumns; ++x) cells.push_back(GetPixel(x, y));
        return cells;
    };
    PreparePlot();
    Traces.traceValid = true;
    View.markerShown = 1;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "mode " << s.mode << ", shift " << s.l1Shift << ", zoom " << s.zoom);
        ParamSet(ParamIdMode, s.mode);
        ParamSet(ParamIdZoom, s.zoom);
        View.cursor = s.cursor;
        View.marker = s.marker;
        Rezoom();
        View.secondOffset = s.secondOffset;
        for (size_t i = 0; i < TraceSamples; ++i) {
            Traces.l1[i] = static_cast<int16_t>(std::clamp(DemoWaveform[i] + s.l1Shift, -32768, 32767));
            Traces.second[i] = static_cast<int16_t>(-DemoWaveform[i] / 2);
        }
        RedrawPlot(false);
        const std::vector<uint32_t> kept = picture();
        ForgetPlotArea();   // the whole area cleared before drawing
        RedrawPlot(false);
        EXPECT_EQ(kept, picture());
    }
}

// A redraw leaves alone the columns that would come out as they are; the
// plot and the overview must still show after every step what drawing every
// column shows: a trace drawn over another by a partial redraw and cleared
// by the next full one, erased cursor lines, envelopes that grow, a new
// zoom, two traces; then glyphs and boxes drawn over the plot and the
// overview by others, the last one over a gap between the traces that grows.
TEST_F(TracePlot, RedrawsShowWhatDrawingEveryColumnShows) {
    auto shift = [](int32_t by) {
        for (size_t i = 0; i < TraceSamples; ++i)
            Traces.l1[i] = static_cast<int16_t>(std::clamp(DemoWaveform[i] + by, -32768, 32767));
    };
    auto picture = [] {
        std::vector<uint32_t> cells;
        for (int32_t y = PlotTop; y <= 211; ++y)
            for (int32_t x = 0; x < PlotColumns; ++x) cells.push_back(GetPixel(x, y));
        return cells;
    };
    auto moveCursor = [](int32_t by) {
        EraseCursorLines();
        View.cursor += by;
        RedrawPlot(true);
    };
    const std::vector<std::function<void()>> steps = {
        [] { RedrawPlot(false); },
        [] { RedrawPlot(false); },
        [&] { shift(6000); RedrawPlot(true); },   // drawn over the first trace
        [] { RedrawPlot(false); },                // which this clears
        [&] { moveCursor(50); },
        [&] { shift(-4000); RedrawPlot(false); },
        [] {
            ParamSet(ParamIdMode, OptModeL1LongTime);
            ResetEnvelopes();
            UpdateEnvelopes();
            RedrawPlot(false);
        },
        [&] { shift(9000); UpdateEnvelopes(); RedrawPlot(false); },
        [] { RedrawPlot(false); },
        [&] { moveCursor(-30); },
        [] {
            ParamSet(ParamIdZoom, OptZoom2x5);
            Rezoom();
            RedrawPlot(false);
        },
        [] {
            ParamSet(ParamIdMode, OptModeL1AndL2);   // two traces apart in most columns
            for (size_t i = 0; i < TraceSamples; ++i) Traces.second[i] = static_cast<int16_t>(-DemoWaveform[i] / 2);
            View.secondOffset = 40;
            RedrawPlot(false);
        },
        [&] { moveCursor(20); },
        [] {
            // Glyphs over the black trace and on the overview.
            const int32_t y = PlotBaseline - (Traces.l1[static_cast<size_t>(View.viewStart + 10 * View.step)] >> 9);
            GotoXY(10, static_cast<uint32_t>(y - 5));
            PutString("AB");
            GotoXY(20, 190);
            PutString("CD");
            RedrawPlot(false);
        },
        [] { RedrawPlot(false); },
        [] {
            FillRect(100, PlotTop, 80, 150, 0);      // over both traces and the overview,
            View.secondOffset = 80;                  // and the gap grows where it was not drawn
            RedrawPlot(false);
        },
        [] { RedrawPlot(false); },
        [] { RedrawPlot(false); },
    };
    auto run = [&](bool remember) {
        Fresh();
        PlotRemembersColumns = remember;
        PreparePlot();
        ParamSet(ParamIdMode, OptModeL1Continuous);
        View.cursor = 1137;
        View.marker = 300;
        View.markerShown = 1;
        Rezoom();
        shift(0);
        Traces.traceValid = true;
        std::vector<std::vector<uint32_t>> pictures;
        for (const auto& step : steps) {
            step();
            pictures.push_back(picture());
        }
        PlotRemembersColumns = true;
        return pictures;
    };
    const auto drawn = run(false), remembered = run(true);
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_TRUE(drawn[i] == remembered[i]) << "step " << i;
}

TEST_F(TracePlot, OverviewMarksTheVisibleWindow) {
    ParamSet(ParamIdZoom, OptZoom5x);
    View.cursor = 1595;
    Rezoom();   // samples 1276..1595: overview columns 51..63
    View.overviewEnabled = false;
    DrawOverview(nullptr, 0);
    EXPECT_EQ(InkIn(6, 179, 66, 33), std::set<uint32_t>{});

    View.overviewEnabled = true;
    DrawOverview(nullptr, 0);
    EXPECT_EQ(GetPixel(6, 179), 1u);
    EXPECT_EQ(GetPixel(71, 211), 1u);
    for (int32_t c : {0, 50}) EXPECT_EQ(CountColour(7 + c, 180, 1, 31, 11), 31) << "column " << c;
    for (int32_t c : {51, 63}) EXPECT_EQ(CountColour(7 + c, 180, 1, 31, 0), 31) << "column " << c;

    TraceBuffer buffer;
    buffer.fill(0);
    buffer[25 * 10] = 32767;   // column 10 at the top of the box
    DrawOverview(&buffer, 4);
    EXPECT_EQ(GetPixel(7, 195), 4u);
    EXPECT_EQ(CountColour(7 + 10, 180, 1, 31, 4), 195 - 180 + 1);
    EXPECT_EQ(GetPixel(7 + 10, 179), 1u);   // the frame is not drawn over
}

}  // namespace
