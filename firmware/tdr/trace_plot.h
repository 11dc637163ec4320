// Trace plotting: the main plot with cursor and marker lines, the overview
// box with the whole trace and the visible window, the distance scale under
// the plot and the distance read-outs. It also owns the view state (zoom,
// scroll position, cursor, marker). It never reads keys: the TDR screen and
// the calculation-by-known-distance page drive it.
//
// A full redraw is at most five polylines of 320 columns plus the overview,
// and cursor moves use the partial redraw (no clearing, no overview), so the
// measuring loop can redraw after every acquisition.
#pragma once
#include "../state_copy.h"
#include <array>
#include <cstdint>
#include "trace_source.h"

// One instance for the program's lifetime. viewStart, cursor and marker keep
// their values between visits to the TDR screen.
struct TraceView {
    int32_t viewStart;       // sample shown in plot column 0
    int8_t step;             // samples per plot column: 5, 2 or 1
    int32_t pointCount;      // trace points: 1596
    int32_t cursor;          // 0..pointCount - 1
    int32_t marker;          // 0..pointCount - 1
    uint8_t markerShown;     // marker line and the MARKER and CUR-MAR read-outs drawn
    int32_t secondOffset;    // vertical shift in pixels of the blue trace, -126..126
    bool overviewEnabled;    // only while the TDR screen proper is shown
    std::array<int32_t, 3> lastEnvelopeView;   // viewStart, step, pointCount at the last envelope drawing
};
extern TraceView View;

// ---- geometry ----

constexpr int32_t PlotColumns = 320;
constexpr int32_t PlotTop = 33;
constexpr int32_t PlotHeight = 129;            // rows 33..161
constexpr int32_t PlotBaseline = 97;
constexpr int32_t PlotHalfSwing = 63;          // traces stay within rows 34..160
constexpr uint32_t PlotColour = 8;             // white
constexpr int32_t SecondOffsetLimit = 126;

// ---- view ----

// Sets pointCount to 1596 and answers the step for the current ZOOM.
int8_t ZoomStep();
// After a ZOOM or RANGE change or a recall: the step of the current ZOOM,
// the cursor and marker clamped onto the trace, the view centred on the
// cursor, and the distance scale.
void Rezoom();
// Keeps viewStart where the last visible column is still a sample, for a
// step that changed without Rezoom.
void KeepViewOnTrace();
// Metres from one sample to the next at the current time base and velocity.
float MetresPerSample();

// ---- drawing ----

// Set: a redraw leaves alone the plot and overview columns that would come
// out as they are. Clear: every redraw draws every column (what the tests
// compare with).
extern bool PlotRemembersColumns;

// Afterwards the plot area is white. Only what was drawn on it since the
// last clear is repainted, unless ForgetPlotArea came in between.
void ClearPlotArea();
// One trace across the 320 columns, a connected polyline one pixel wide.
void DrawTrace(const TraceBuffer& buffer, uint32_t colour, int32_t offset);
// With a buffer: its 64-point miniature in the overview box. Without: the
// box frame and the bar that marks the visible window. Nothing while
// overviewEnabled is clear.
void DrawOverview(const TraceBuffer* buffer, uint32_t colour);
// Marker (green, if shown and in view), then cursor (red).
void DrawCursorLines();
// Both lines in the plot colour, whatever markerShown; callers erase before
// they move the cursor or marker and redraw afterwards.
void EraseCursorLines();
// The traces of the current MODE. partial: after a cursor or marker move
// within the view, without clearing the plot or touching the overview.
void RedrawPlot(bool partial);
// The screen under the plot has been cleared or covered: the next
// RedrawPlot clears the whole plot area, in a long-time run too. Screens
// call it after their ClearScreen.
void ForgetPlotArea();
// Distances of the first and last visible column and the scroll arrows.
void DrawDistanceScale();
// The CURSOR, MARKER and CUR-MAR distances.
void DrawReadouts();

// Zero view, as at program start.
void TraceViewResetForNewRun();
void TraceViewCopyState(StateCopyOp op);   // keeps or puts back what the reset resets
