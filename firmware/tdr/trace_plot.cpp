// Trace plotting. All positions are pixels of the 320 x 240 LCD; the texts
// are printed in the screen's font (9x11) and the caller's normal colours.
#include "trace_plot.h"
#include "tdr_colours.h"
#include "../display/draw.h"
#include "../display/text.h"
#include "../display/text_table.h"
#include "../params/option_tables.h"
#include "../params/params.h"
#include <cstring>

TraceView View;
bool PlotRemembersColumns = true;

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

// What each column of the plot and of the overview bar shows, so that a
// redraw leaves alone the columns that would come out the same: in a
// continuous measurement of an unchanged cable, nearly all of them. Per
// column the runs last drawn into it, in order: drawn over themselves again
// they give the same cells (the last run over a cell decides it), so a
// column whose next runs are the same is not drawn. Where the redraw clears
// the plot first, the column must also be clean: white but for its runs.
// A column that differs is drawn as it comes, all its runs in their order,
// exactly as without the memory. What is remembered is trusted only while
// the area's watched bit is set: nothing else has drawn there since. Once
// something has, the plot is trusted again only after it is filled white
// whole (the first redraw after ForgetPlotArea): a clearing of only what it
// drew would leave what the others drew. The bar is cleared by runs of its
// own shade, which are remembered with the rest: after one redraw that drew
// every column and the frame, each column shows its runs, which is all that
// the next comparison needs.
// A run as one word: top row, bottom row and colour of a column's cells.
// Rows and colours of the screen fit in a byte each.
using ColumnRun = uint32_t;
static_assert(LcdHeight <= 256);
constexpr ColumnRun RunOf(int32_t top, int32_t bottom, uint32_t colour) {
    return static_cast<uint32_t>(top & 0xff) | static_cast<uint32_t>(bottom & 0xff) << 8 | (colour & 0xff) << 16;
}
// The most a redraw draws into one column: three traces, the marker and
// the cursor (the overview bar: its shade and three miniatures). A column
// with more is never found the same.
constexpr size_t MaxColumnRuns = 6;

struct ColumnPicture {
    uint8_t count;   // runs remembered; 0 once the column is found different
    bool clean;
    std::array<ColumnRun, MaxColumnRuns> runs;
};

// While a redraw is recorded, each column counts its runs against what it
// shows; the first run that differs draws the column's runs so far, and it
// and every run after it take the places of the remembered ones.
template <size_t Columns>
struct ColumnMemory {
    int32_t left;   // screen x of column 0
    bool recording, trusted, clearing;
    std::array<ColumnPicture, Columns> shown;
    std::array<uint8_t, Columns> planned;   // runs of this redraw so far
    std::array<bool, Columns> drawing;      // found different: drawn as its runs come
};

// The watched areas: the plot, and the overview box with its frame.
constexpr uint32_t PlotArea = 0, OverviewArea = 1;
static_assert(OverviewArea < WatchedAreaCount);
constexpr ScreenBox PlotBox = {0, PlotTop, PlotColumns - 1, PlotTop + PlotHeight - 1};
constexpr ScreenBox OverviewBox = {OverviewX, OverviewY, OverviewX + OverviewWidth - 1, OverviewY + OverviewHeight - 1};

ColumnMemory<PlotColumns> PlotMemory = {0, false, false, false, {}, {}, {}};
ColumnMemory<OverviewColumns> BarMemory = {OverviewX + 1, false, false, false, {}, {}, {}};

bool Trusted(uint32_t area) { return ((WatchedAreasIntact >> area) & 1u) != 0; }

template <size_t Columns>
void PaintRun(const ColumnMemory<Columns>& m, size_t i, ColumnRun run) {
    const int32_t top = static_cast<int32_t>(run & 0xff), bottom = static_cast<int32_t>(run >> 8 & 0xff);
    DrawVLine(m.left + static_cast<int32_t>(i), top, bottom - top + 1, run >> 16);
}

// Without PlotRemembersColumns nothing is recorded: every run is drawn at
// once, as it comes. Untrusted, every column is drawn.
template <size_t Columns>
void BeginColumns(ColumnMemory<Columns>& m, bool trusted, bool clearing) {
    m.recording = PlotRemembersColumns;
    m.trusted = trusted;
    m.clearing = clearing;
    m.planned.fill(0);
    m.drawing.fill(!trusted);
    if (!trusted)
        for (ColumnPicture& c : m.shown) c = {0, clearing, {}};
}

// The column found different: drawn from its first run on. Drawn without
// clearing, it is clean only if it was white.
template <size_t Columns>
void StartDrawingColumn(ColumnMemory<Columns>& m, size_t i, size_t runsSoFar) {
    ColumnPicture& c = m.shown[i];
    m.drawing[i] = true;
    for (size_t r = 0; r < runsSoFar; ++r) PaintRun(m, i, c.runs[r]);   // the same as remembered so far
    c.clean = m.clearing || (c.clean && c.count == 0);
    c.count = 0;
}

template <size_t Columns>
[[gnu::noinline]] void DrawColumnRun(ColumnMemory<Columns>& m, size_t i, ColumnRun run) {
    const size_t k = m.planned[i];
    if (!m.drawing[i]) StartDrawingColumn(m, i, k);
    PaintRun(m, i, run);
    if (k < MaxColumnRuns) m.shown[i].runs[k] = run;
    if (k <= MaxColumnRuns) m.planned[i] = static_cast<uint8_t>(k + 1);
}

// One run into column x (of the area's own columns); drawn at once unless a
// redraw is being recorded. Called for every column of every trace.
template <size_t Columns>
inline void ColumnRunTo(ColumnMemory<Columns>& m, int32_t x, int32_t top, int32_t bottom, uint32_t colour) {
    if (!m.recording || x < 0 || x >= static_cast<int32_t>(Columns)) {
        DrawVLine(m.left + x, top, bottom - top + 1, colour);
        return;
    }
    const size_t i = static_cast<size_t>(x);
    const ColumnRun run = RunOf(top, bottom, colour);
    const ColumnPicture& c = m.shown[i];
    const size_t k = m.planned[i];
    if (k < c.count && c.runs[k] == run) m.planned[i] = static_cast<uint8_t>(k + 1);
    else DrawColumnRun(m, i, run);
}

// The columns that got fewer runs, or that the clearing would change, are
// drawn now; then every column shows what it was planned to.
template <size_t Columns>
void EndColumns(ColumnMemory<Columns>& m) {
    if (!m.recording) {
        m.drawing.fill(true);
        return;
    }
    for (size_t i = 0; i < Columns; ++i) {
        ColumnPicture& c = m.shown[i];
        const size_t n = m.planned[i];
        if (!m.drawing[i] && (n != c.count || (m.clearing && !c.clean))) StartDrawingColumn(m, i, n);
        if (n > MaxColumnRuns) c.clean = false;   // not all remembered: found different next time
        c.count = static_cast<uint8_t>(n > MaxColumnRuns ? 0 : n);
    }
    m.recording = false;
}

// The columns white: what ClearPlotArea or an erased line leaves.
template <size_t Columns>
void WhiteColumn(ColumnMemory<Columns>& m, size_t i) {
    m.shown[i].count = 0;
    m.shown[i].clean = true;
}

// Set after a redraw that drew nothing and left its inputs as it found
// them: a redraw from the same inputs would do the same, so it need not run.
bool PlotSettled = false;

void ForgetColumns() {
    WatchedAreasIntact &= ~((1u << PlotArea) | (1u << OverviewArea));
    PlotSettled = false;
}

// The plot white: filled whole, or cleared where it was drawn. Answers
// whether it is known afterwards: filled whole it is; cleared, only if
// nothing else drew on it meanwhile (what the others drew may lie
// elsewhere).
bool WhitenPlot() {
    const bool known = !Dirt.known || Trusted(PlotArea);
    if (!Dirt.known) {
        FillRect(0, PlotTop, PlotColumns, PlotHeight, PlotColour);
    } else {
        for (int32_t x = 0; x < PlotColumns; ++x) {
            size_t i = static_cast<size_t>(x);
            if (Dirt.top[i] <= Dirt.bottom[i]) DrawVLine(x, Dirt.top[i], Dirt.bottom[i] - Dirt.top[i] + 1, PlotColour);
        }
    }
    ForgetDirt(true);
    if (known)
        for (size_t i = 0; i < PlotColumns; ++i) WhiteColumn(PlotMemory, i);
    return known;
}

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
        WhitenPlot();   // nothing known to keep: the whole area at once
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
        if (top > bottom || !PlotMemory.drawing[i]) continue;   // not drawn: clean already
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

// Vertical segment from the previous y to y, inclusive: column x of a
// connected polyline.
template <size_t Columns>
void DrawSegment(ColumnMemory<Columns>& m, int32_t x, int32_t previousY, int32_t y, uint32_t colour) {
    ColumnRunTo(m, x, previousY < y ? previousY : y, previousY < y ? y : previousY, colour);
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
    ColumnRunTo(PlotMemory, column, PlotTop, PlotTop + PlotHeight - 1, colour);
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

// The traces a redraw draws in a mode.
struct DrawnTraces {
    bool envelopes, second, l1;
};
DrawnTraces TracesDrawn(const MeasuringModeRow& mode) {
    return {mode.longTime && Traces.traceValid,
            (mode.second == SecondTrace::SecondPass && Traces.traceValid) || mode.second == SecondTrace::Memory,
            Traces.traceValid};
}

// Everything a redraw reads, as it was after the last redraw that drew
// nothing: the argument, the mode, the traces, the view, what the plot and
// the bar show and whether they are still trusted. Compared as bytes: a
// difference in padding only costs a redraw.
struct RedrawInputs {
    bool partial, traceValid;
    uint32_t mode, watched;
    TraceBuffer l1, second, envelopeMin, envelopeMax;
    TraceView view;
    PlotDirt dirt;
    OverviewDirt barDirt;
    std::array<ColumnPicture, PlotColumns> plotShown;
    std::array<ColumnPicture, OverviewColumns> barShown;
};
RedrawInputs LastQuietRedraw;

constexpr uint32_t WatchedPlotBits = (1u << PlotArea) | (1u << OverviewArea);

template <typename T>
bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameRedrawInputs(bool partial) {
    const RedrawInputs& r = LastQuietRedraw;
    if (r.partial != partial || r.traceValid != Traces.traceValid || r.mode != ParamGet(ParamIdMode) ||
        r.watched != (WatchedAreasIntact & WatchedPlotBits) || !SameBytes(r.view, View))
        return false;
    // Only the traces the mode draws: the same mode draws the same ones.
    const DrawnTraces drawn = TracesDrawn(MeasuringModeOf(r.mode));
    return (!drawn.l1 || SameBytes(r.l1, Traces.l1)) && (!drawn.second || SameBytes(r.second, Traces.second)) &&
           (!drawn.envelopes ||
            (SameBytes(r.envelopeMin, Traces.envelopeMin) && SameBytes(r.envelopeMax, Traces.envelopeMax))) &&
           SameBytes(r.dirt, Dirt) && SameBytes(r.barDirt, BarDirt) && SameBytes(r.plotShown, PlotMemory.shown) &&
           SameBytes(r.barShown, BarMemory.shown);
}

void RememberRedrawInputs(bool partial) {
    RedrawInputs& r = LastQuietRedraw;
    r.partial = partial;
    r.traceValid = Traces.traceValid;
    r.mode = ParamGet(ParamIdMode);
    r.watched = WatchedAreasIntact & WatchedPlotBits;
    std::memcpy(&r.view, &View, sizeof View);
    std::memcpy(&r.l1, &Traces.l1, sizeof Traces.l1);
    std::memcpy(&r.second, &Traces.second, sizeof Traces.second);
    std::memcpy(&r.envelopeMin, &Traces.envelopeMin, sizeof Traces.envelopeMin);
    std::memcpy(&r.envelopeMax, &Traces.envelopeMax, sizeof Traces.envelopeMax);
    std::memcpy(&r.dirt, &Dirt, sizeof Dirt);
    std::memcpy(&r.barDirt, &BarDirt, sizeof BarDirt);
    std::memcpy(&r.plotShown, &PlotMemory.shown, sizeof PlotMemory.shown);
    std::memcpy(&r.barShown, &BarMemory.shown, sizeof BarMemory.shown);
}

template <size_t Columns>
bool AnyColumnDrawn(const ColumnMemory<Columns>& m) {
    for (bool d : m.drawing)
        if (d) return true;
    return false;
}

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
    if (WhitenPlot()) WatchArea(PlotArea, PlotBox);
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
        DrawSegment(PlotMemory, x, previousY, y, colour);
        NoteDrawn(x, previousY < y ? previousY : y, previousY < y ? y : previousY);
        previousY = y;
    }
}

void DrawOverview(const TraceBuffer* buffer, uint32_t colour) {
    if (!View.overviewEnabled) return;
    if (buffer == nullptr) {
        // A frame that nothing has drawn over since is there already.
        if (!BarMemory.recording || !BarMemory.trusted)
            DrawFrame(OverviewX, OverviewY, OverviewWidth, OverviewHeight, Black);
        int32_t left = View.viewStart / OverviewSamplesPerColumn;
        int32_t right = left + OverviewColumns * Step() / 5;
        const bool same = BarDirt.known && BarDirt.left == left && BarDirt.right == right;
        for (int32_t c = 0; c < OverviewColumns; ++c) {
            uint32_t shade = (left <= c && c <= right) ? 0 : BarGrey;
            const size_t i = static_cast<size_t>(c);
            if (!same) ColumnRunTo(BarMemory, c, OverviewBarTop, OverviewBarTop + OverviewBarHeight - 1, shade);
            else if (BarDirt.top[i] <= BarDirt.bottom[i]) ColumnRunTo(BarMemory, c, BarDirt.top[i], BarDirt.bottom[i], shade);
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
        DrawSegment(BarMemory, c, previousY, y, colour);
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
    const bool known = Trusted(PlotArea);
    for (int32_t sample : {View.marker, View.cursor}) {
        DrawLineAt(sample, PlotColour);
        if (known && ColumnOf(sample) >= 0) WhiteColumn(PlotMemory, static_cast<size_t>(ColumnOf(sample)));
    }
    if (known) WatchArea(PlotArea, PlotBox);
}

void RedrawPlot(bool partial) {
    // Same inputs as a redraw that drew nothing and changed none of them:
    // this one would do exactly the same.
    const bool sameInputs = PlotRemembersColumns && SameRedrawInputs(partial);
    if (sameInputs && PlotSettled) return;
    const MeasuringModeRow& mode = MeasuringModeOf(ParamGet(ParamIdMode));
    const bool overview = !partial && View.overviewEnabled;
    const DrawnTraces drawn = TracesDrawn(mode);
    const bool envelopes = drawn.envelopes;
    bool clearing = !partial;
    if (envelopes) {
        // Persistence: the plot is cleared only when the view has moved, so
        // every new trace is drawn over the earlier ones.
        const std::array<int32_t, 3> now = {View.viewStart, View.step, View.pointCount};
        clearing = now != View.lastEnvelopeView;
        View.lastEnvelopeView = now;
    }
    // Known before, or filled whole by the clearing. The redraw's own writes
    // need not be watched meanwhile.
    const bool plotKnown = Trusted(PlotArea) || (clearing && !Dirt.known);
    const bool barKnown = Trusted(OverviewArea);
    const bool whitened = clearing && !Dirt.known;
    ForgetColumns();
    if (overview) BeginColumns(BarMemory, barKnown, false);
    if (!partial) DrawOverview(nullptr, 0);
    if (clearing) BeginPlotClear();
    BeginColumns(PlotMemory, plotKnown, clearing);
    if (envelopes) {
        DrawTrace(Traces.envelopeMin, Black, 0);
        DrawTrace(Traces.envelopeMax, Black, 0);
        if (!partial) {
            DrawOverview(&Traces.envelopeMin, Black);
            DrawOverview(&Traces.envelopeMax, Black);
        }
    }
    if (drawn.second) {
        DrawTrace(Traces.second, Blue, View.secondOffset);
        if (!partial) DrawOverview(&Traces.second, Blue);
    }
    if (drawn.l1) {
        DrawTrace(Traces.l1, Black, 0);
        if (!partial) DrawOverview(&Traces.l1, Black);
    }
    DrawCursorLines();
    EndColumns(PlotMemory);
    FinishPlotClear();
    if (plotKnown) WatchArea(PlotArea, PlotBox);
    // Every column of the bar now shows its runs over whatever was there
    // (nothing clears it but its own shade), and the frame is drawn unless
    // it was known: the box is known from here on.
    if (overview) EndColumns(BarMemory);
    if (overview || barKnown) WatchArea(OverviewArea, OverviewBox);

    // Drew nothing: remembered, and settled once a redraw from what it
    // left finds the same and leaves it so.
    const bool quiet = PlotRemembersColumns && !whitened && !AnyColumnDrawn(PlotMemory) &&
                       !(overview && AnyColumnDrawn(BarMemory));
    PlotSettled = quiet && sameInputs && SameRedrawInputs(partial);
    if (quiet && !PlotSettled) RememberRedrawInputs(partial);
}

void ForgetPlotArea() {
    View.lastEnvelopeView = {-1, -1, -1};
    ForgetDirt(false);
    ForgetBarDirt(false, 0, 0);
    ForgetColumns();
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

static ModuleState<View, Dirt, BarDirt, Deferred, PlotSettled> TraceViewState;

// What the columns show is forgotten, not kept: it holds only for the
// screen it was remembered on.
void TraceViewResetForNewRun() {
    TraceViewState.Reset();
    ForgetColumns();
}
void TraceViewCopyState(StateCopyOp op) {
    TraceViewState.Copy(op);
    if (op == StateCopyOp::PutBack) ForgetColumns();
}
