// Trace plotting. All positions are pixels of the 320 x 240 LCD; the texts
// are printed in the screen's font (9x11) and the caller's normal colours.
#include "trace_plot.h"
#include "tdr_colours.h"
#include "../display/draw.h"
#include "../display/text.h"
#include "../display/text_table.h"
#include "../params/option_tables.h"
#include "../params/params.h"

TraceView View;

namespace {

using namespace TdrColour;

// The overview box: a frame around 64 columns of 31 rows, one column per 25
// samples.
constexpr int32_t OverviewX = 6;
constexpr int32_t OverviewY = 179;
constexpr int32_t OverviewWidth = 66;
constexpr int32_t OverviewHeight = 33;
constexpr int32_t OverviewColumns = 64;
constexpr int32_t OverviewSamplesPerColumn = 25;
constexpr int32_t OverviewBarTop = 180;
constexpr int32_t OverviewBarHeight = 31;
constexpr int32_t OverviewBaseline = 195;
constexpr int32_t OverviewHalfSwing = 15;

// Distance scale and read-outs: text positions of the values.
constexpr int32_t ScaleY = 164;
constexpr int32_t ScaleLeftX = 8;
constexpr int32_t ScaleRightX = 268;
constexpr int32_t ScaleArrowY = 165;
constexpr int32_t LeftArrowX = 1;
constexpr int32_t RightArrowX = 314;
constexpr int32_t ScaleBlankWidth = 6 * 8;   // six 8-pixel blanks
constexpr int32_t ReadoutX = 268;
constexpr int32_t CursorReadoutY = 177;
constexpr int32_t MarkerReadoutY = 189;
constexpr int32_t SpanReadoutY = 201;
constexpr uint8_t ThinBlank = 3;             // the 3-pixel blank glyph
constexpr uint8_t RightTriangle = 16;
constexpr uint8_t LeftTriangle = 17;

// What has been drawn on the white plot since it was last cleared: per
// column the rows top..bottom (none while top > bottom). Clearing then only
// repaints those rows, which is what keeps a redraw after every acquisition
// cheap; the spans are trusted only while known is set, so the first clear
// after the screen under the plot changed fills the whole area.
struct PlotDirt {
    std::array<int16_t, PlotColumns> top, bottom;
    bool known;
};
constexpr PlotDirt ForgottenDirt(bool known) {
    PlotDirt d{};
    d.top.fill(PlotTop + PlotHeight);
    d.bottom.fill(PlotTop - 1);
    d.known = known;
    return d;
}
PlotDirt Dirt = ForgottenDirt(false);

void ForgetDirt(bool known) {
    Dirt = ForgottenDirt(known);
}

// A full redraw clears the plot and draws it back, and in a continuous
// measurement of an unchanged cable it draws back exactly what it cleared.
// So within RedrawPlot the clearing waits: the redraw notes what it draws,
// and at its end only the cells of the earlier drawing that it did not draw
// again are cleared. The cells end as clear-then-draw leaves them, without
// writing each of them twice. What a column got drawn is its span in Dirt
// while that is one unbroken run of rows; a column where two traces lie
// apart keeps its rows as bits.
using RowBits = std::array<uint64_t, 3>;   // bit r: row PlotTop + r
static_assert(PlotHeight <= 3 * 64);

struct DeferredClear {
    bool active;
    PlotDirt earlier;   // what the clear would have covered
    std::array<bool, PlotColumns> gapped;
    std::array<RowBits, PlotColumns> drawn;   // only where gapped
};
DeferredClear Deferred;

// Rows top..bottom of the plot as bits.
RowBits RowsOf(int32_t top, int32_t bottom) {
    RowBits bits{};
    int32_t from = top - PlotTop < 0 ? 0 : top - PlotTop;
    int32_t to = bottom - PlotTop >= PlotHeight ? PlotHeight - 1 : bottom - PlotTop;
    for (int32_t w = 0; w < 3 && from <= to; ++w) {
        const int32_t lo = w * 64, hi = lo + 63;
        if (to < lo || from > hi) continue;
        const int32_t a = (from > lo ? from : lo) - lo, b = (to < hi ? to : hi) - lo;
        const uint64_t upTo = b == 63 ? ~uint64_t{0} : (uint64_t{1} << (b + 1)) - 1;
        bits[static_cast<size_t>(w)] = upTo & ~((uint64_t{1} << a) - 1);
    }
    return bits;
}

void AddRows(RowBits& bits, int32_t top, int32_t bottom) {
    const RowBits rows = RowsOf(top, bottom);
    for (size_t w = 0; w < 3; ++w) bits[w] |= rows[w];
}

// A run drawn in column i that does not join what the column already got.
void NoteGap(size_t i, int32_t top, int32_t bottom) {
    if (!Deferred.gapped[i]) {
        Deferred.gapped[i] = true;
        Deferred.drawn[i] = RowsOf(Dirt.top[i], Dirt.bottom[i]);
    }
    AddRows(Deferred.drawn[i], top, bottom);
}

// Called for every column of every trace, so kept small enough to inline.
inline void NoteDrawn(int32_t x, int32_t top, int32_t bottom) {
    if (x < 0 || x >= PlotColumns) return;
    const size_t i = static_cast<size_t>(x);
    const int32_t hullTop = Dirt.top[i], hullBottom = Dirt.bottom[i];
    if (Deferred.active && hullTop <= hullBottom &&
        (Deferred.gapped[i] || top > hullBottom + 1 || bottom < hullTop - 1))
        NoteGap(i, top, bottom);
    if (top < hullTop) Dirt.top[i] = static_cast<int16_t>(top);
    if (bottom > hullBottom) Dirt.bottom[i] = static_cast<int16_t>(bottom);
}

void BeginPlotClear() {
    if (!Dirt.known) {
        ClearPlotArea();   // nothing known to keep: the whole area at once
        return;
    }
    Deferred.earlier = Dirt;
    Deferred.gapped.fill(false);
    Deferred.active = true;
    ForgetDirt(true);
}

// Rows top..bottom of column x to the plot colour, but for those in keep.
void ClearRowsBut(int32_t x, int32_t top, int32_t bottom, const RowBits& keep) {
    int32_t run = -1;   // first row of a run still to clear
    for (int32_t y = top; y <= bottom + 1; ++y) {
        const int32_t r = y - PlotTop;
        const bool clear = y <= bottom && !((keep[static_cast<size_t>(r) / 64] >> (r % 64)) & 1);
        if (clear && run < 0) run = y;
        if (!clear && run >= 0) {
            DrawVLine(x, run, y - run, PlotColour);
            run = -1;
        }
    }
}

void FinishPlotClear() {
    if (!Deferred.active) return;
    Deferred.active = false;
    for (int32_t x = 0; x < PlotColumns; ++x) {
        const size_t i = static_cast<size_t>(x);
        const int32_t top = Deferred.earlier.top[i], bottom = Deferred.earlier.bottom[i];
        if (top > bottom) continue;
        if (Deferred.gapped[i]) {
            ClearRowsBut(x, top, bottom, Deferred.drawn[i]);
            continue;
        }
        const int32_t drawnTop = Dirt.top[i], drawnBottom = Dirt.bottom[i];
        if (drawnTop > drawnBottom) {
            DrawVLine(x, top, bottom - top + 1, PlotColour);
            continue;
        }
        // What lies above and below the one run drawn again.
        const int32_t aboveEnd = bottom < drawnTop - 1 ? bottom : drawnTop - 1;
        if (top <= aboveEnd) DrawVLine(x, top, aboveEnd - top + 1, PlotColour);
        const int32_t belowStart = top > drawnBottom + 1 ? top : drawnBottom + 1;
        if (belowStart <= bottom) DrawVLine(x, belowStart, bottom - belowStart + 1, PlotColour);
    }
}

// The same for the overview bar: the rows the miniatures have drawn on each
// of its columns since the bar was last drawn whole, and which columns the
// bar showed as the visible window. A bar for the same window then only
// needs those rows back.
struct OverviewDirt {
    std::array<int16_t, OverviewColumns> top, bottom;
    int32_t left, right;
    bool known;
};
constexpr OverviewDirt ForgottenBarDirt(bool known, int32_t left, int32_t right) {
    OverviewDirt d{};
    d.top.fill(OverviewBarTop + OverviewBarHeight);
    d.bottom.fill(OverviewBarTop - 1);
    d.left = left;
    d.right = right;
    d.known = known;
    return d;
}
OverviewDirt BarDirt = ForgottenBarDirt(false, 0, 0);

void ForgetBarDirt(bool known, int32_t left, int32_t right) { BarDirt = ForgottenBarDirt(known, left, right); }

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

int32_t LastSample() { return View.pointCount > 0 ? View.pointCount - 1 : 0; }

// The last sample a column may show: the view never reads past the trace.
int32_t LastReadable() {
    int32_t last = LastSample();
    return last < static_cast<int32_t>(TraceSamples) - 1 ? last : static_cast<int32_t>(TraceSamples) - 1;
}

int32_t Step() { return View.step > 0 ? View.step : 1; }

// Vertical segment from the previous y to y, inclusive: one column of a
// connected polyline.
void DrawSegment(int32_t x, int32_t previousY, int32_t y, uint32_t colour) {
    int32_t top = previousY < y ? previousY : y;
    int32_t bottom = previousY < y ? y : previousY;
    DrawVLine(x, top, bottom - top + 1, colour);
}

// Column of a sample on the plot, or -1 when it is not in view.
int32_t ColumnOf(int32_t sample) {
    if (sample < View.viewStart) return -1;
    int32_t column = (sample - View.viewStart) / Step();
    return column < PlotColumns ? column : -1;
}

void DrawLineAt(int32_t sample, uint32_t colour) {
    int32_t column = ColumnOf(sample);
    if (column < 0) return;
    DrawVLine(column, PlotTop, PlotHeight, colour);
    if (colour != PlotColour) NoteDrawn(column, PlotTop, PlotTop + PlotHeight - 1);
}

// Decimals of every distance: by the window, not by the value printed, so
// the read-outs keep one format while the cursor moves.
int DistanceDecimals() {
    double window = WindowDistance();
    if (window < 100) return 2;
    if (window < 1000) return 1;
    return 0;
}

// padded: right-aligned in five characters, as the right-hand figures are.
void PrintMetres(bool padded, int decimals, float metres) {
    if (padded) PrintFiguresF("%5.*f", decimals, static_cast<double>(metres));
    else PrintF("%.*f", decimals, static_cast<double>(metres));
    PutChar(ThinBlank);
    PrintText(Text::UnitMetres);
}

void PrintArrow(int32_t x, uint8_t glyph, bool more) {
    ForegroundColour = more ? Black : ArrowGrey;
    BackgroundColour = 0;
    GotoXY(static_cast<uint32_t>(x), ScaleArrowY);
    PutChar(glyph);
}

void BlankReadout(int32_t y) { FillRect(ReadoutX, y, LcdWidth - ReadoutX, FontHeight, 0); }

}  // namespace

// ---- view ----

int8_t ZoomStep() {
    View.pointCount = static_cast<int32_t>(TraceSamples);
    switch (ParamGet(ParamIdZoom)) {
    case OptZoomOff: return 5;
    case OptZoom2x5: return 2;
    default: return 1;   // "5x", and anything validation has not caught yet
    }
}

void KeepViewOnTrace() {
    int32_t limit = LastReadable() - (PlotColumns - 1) * Step();
    if (View.viewStart > limit) View.viewStart = limit;
    if (View.viewStart < 0) View.viewStart = 0;
}

void Rezoom() {
    View.step = ZoomStep();
    View.cursor = Clamp(View.cursor, 0, LastSample());
    View.marker = Clamp(View.marker, 0, LastSample());
    int32_t span = (PlotColumns - 1) * Step();
    View.viewStart = View.cursor - span / 2;
    KeepViewOnTrace();
    DrawDistanceScale();
}

float MetresPerSample() {
    int32_t intervals = View.pointCount > 1 ? View.pointCount - 1 : static_cast<int32_t>(TraceSamples) - 1;
    return static_cast<float>(WindowDistance() / intervals);
}

// ---- drawing ----

void ClearPlotArea() {
    if (!Dirt.known) {
        FillRect(0, PlotTop, PlotColumns, PlotHeight, PlotColour);
    } else {
        for (int32_t x = 0; x < PlotColumns; ++x) {
            size_t i = static_cast<size_t>(x);
            if (Dirt.top[i] <= Dirt.bottom[i]) DrawVLine(x, Dirt.top[i], Dirt.bottom[i] - Dirt.top[i] + 1, PlotColour);
        }
    }
    ForgetDirt(true);
}

void DrawTrace(const TraceBuffer& buffer, uint32_t colour, int32_t offset) {
    const int32_t step = Step();
    const int32_t last = LastReadable();
    int32_t previousY = 0;
    for (int32_t x = 0; x < PlotColumns; ++x) {
        int32_t index = View.viewStart + x * step;
        if (index < 0 || index > last) break;
        int32_t v = (buffer[static_cast<size_t>(index)] >> 9) + offset;
        int32_t y = PlotBaseline - Clamp(v, -PlotHalfSwing, PlotHalfSwing);
        if (x == 0) previousY = y;
        DrawSegment(x, previousY, y, colour);
        NoteDrawn(x, previousY < y ? previousY : y, previousY < y ? y : previousY);
        previousY = y;
    }
}

void DrawOverview(const TraceBuffer* buffer, uint32_t colour) {
    if (!View.overviewEnabled) return;
    if (buffer == nullptr) {
        DrawFrame(OverviewX, OverviewY, OverviewWidth, OverviewHeight, Black);
        int32_t left = View.viewStart / OverviewSamplesPerColumn;
        int32_t right = left + OverviewColumns * Step() / 5;
        const bool same = BarDirt.known && BarDirt.left == left && BarDirt.right == right;
        for (int32_t c = 0; c < OverviewColumns; ++c) {
            uint32_t shade = (left <= c && c <= right) ? 0 : BarGrey;
            const size_t i = static_cast<size_t>(c);
            if (!same) DrawVLine(OverviewX + 1 + c, OverviewBarTop, OverviewBarHeight, shade);
            else if (BarDirt.top[i] <= BarDirt.bottom[i])
                DrawVLine(OverviewX + 1 + c, BarDirt.top[i], BarDirt.bottom[i] - BarDirt.top[i] + 1, shade);
        }
        ForgetBarDirt(true, left, right);
        return;
    }
    int32_t previousY = 0;
    for (int32_t c = 0; c < OverviewColumns; ++c) {
        int32_t v = Clamp((*buffer)[static_cast<size_t>(OverviewSamplesPerColumn * c)] >> 11, -OverviewHalfSwing,
                          OverviewHalfSwing);
        int32_t y = OverviewBaseline - v;
        if (c == 0) previousY = y;
        DrawSegment(OverviewX + 1 + c, previousY, y, colour);
        const size_t i = static_cast<size_t>(c);
        const int32_t top = previousY < y ? previousY : y, bottom = previousY < y ? y : previousY;
        if (top < BarDirt.top[i]) BarDirt.top[i] = static_cast<int16_t>(top);
        if (bottom > BarDirt.bottom[i]) BarDirt.bottom[i] = static_cast<int16_t>(bottom);
        previousY = y;
    }
}

void DrawCursorLines() {
    if (View.markerShown) DrawLineAt(View.marker, Green);
    DrawLineAt(View.cursor, Red);
}

void EraseCursorLines() {
    DrawLineAt(View.marker, PlotColour);
    DrawLineAt(View.cursor, PlotColour);
}

void RedrawPlot(bool partial) {
    const MeasuringModeRow& mode = MeasuringModeOf(ParamGet(ParamIdMode));
    if (!partial) DrawOverview(nullptr, 0);
    if (mode.longTime && Traces.traceValid) {
        // Persistence: the plot is cleared only when the view has moved, so
        // every new trace is drawn over the earlier ones.
        const std::array<int32_t, 3> now = {View.viewStart, View.step, View.pointCount};
        if (now != View.lastEnvelopeView) BeginPlotClear();
        View.lastEnvelopeView = now;
        DrawTrace(Traces.envelopeMin, Black, 0);
        DrawTrace(Traces.envelopeMax, Black, 0);
        if (!partial) {
            DrawOverview(&Traces.envelopeMin, Black);
            DrawOverview(&Traces.envelopeMax, Black);
        }
    } else if (!partial) {
        BeginPlotClear();
    }
    if ((mode.second == SecondTrace::SecondPass && Traces.traceValid) || mode.second == SecondTrace::Memory) {
        DrawTrace(Traces.second, Blue, View.secondOffset);
        if (!partial) DrawOverview(&Traces.second, Blue);
    }
    if (Traces.traceValid) {
        DrawTrace(Traces.l1, Black, 0);
        if (!partial) DrawOverview(&Traces.l1, Black);
    }
    DrawCursorLines();
    FinishPlotClear();
}

void ForgetPlotArea() {
    View.lastEnvelopeView = {-1, -1, -1};
    ForgetDirt(false);
    ForgetBarDirt(false, 0, 0);
}

void DrawDistanceScale() {
    const float perSample = MetresPerSample();
    const int decimals = DistanceDecimals();
    FillRect(ScaleLeftX, ScaleY, ScaleBlankWidth, FontHeight, 0);
    FillRect(ScaleRightX, ScaleY, ScaleBlankWidth, FontHeight, 0);
    GotoXY(ScaleLeftX, ScaleY);
    PrintMetres(false, decimals, static_cast<float>(View.viewStart) * perSample);
    GotoXY(ScaleRightX, ScaleY);
    PrintMetres(true, decimals, static_cast<float>(View.viewStart + (PlotColumns - 1) * Step()) * perSample);

    // The triangles of the 9x10 font: those of 9x11 are too wide to fit at
    // the right edge.
    const uint32_t font = CurrentFont;
    SelectFont(Font9x10);
    PrintArrow(LeftArrowX, LeftTriangle, View.viewStart != 0);
    PrintArrow(RightArrowX, RightTriangle, LastSample() - (PlotColumns - 1) * Step() > View.viewStart);
    SelectFont(font);
    SetNormalColours();
}

void DrawReadouts() {
    const float perSample = MetresPerSample();
    const int decimals = DistanceDecimals();
    // The whole width to the edge: a five-digit value with its unit is wider
    // than five blank glyphs.
    BlankReadout(CursorReadoutY);
    BlankReadout(MarkerReadoutY);
    BlankReadout(SpanReadoutY);
    ForegroundColour = Red;
    BackgroundColour = 0;
    GotoXY(ReadoutX, CursorReadoutY);
    PrintMetres(true, decimals, static_cast<float>(View.cursor) * perSample);
    if (View.markerShown) {
        ForegroundColour = Green;
        GotoXY(ReadoutX, MarkerReadoutY);
        PrintMetres(true, decimals, static_cast<float>(View.marker) * perSample);
        SetNormalColours();
        int32_t span = View.marker > View.cursor ? View.marker - View.cursor : View.cursor - View.marker;
        GotoXY(ReadoutX, SpanReadoutY);
        PrintMetres(true, decimals, static_cast<float>(span) * perSample);
    }
    SetNormalColours();
}

static ModuleState<View, Dirt, BarDirt, Deferred> TraceViewState;

void TraceViewResetForNewRun() { TraceViewState.Reset(); }
void TraceViewCopyState(StateCopyOp op) { TraceViewState.Copy(op); }
