// The TDR measurement screen: drawing, status, re-arm and the key loop.
#include "tdr_screen.h"
#include "store_recall.h"
#include "tdr_colours.h"
#include "tdr_results.h"
#include "trace_plot.h"
#include "trace_source.h"
#include "velocity.h"
#include "../display/draw.h"
#include "../display/text.h"
#include "../display/text_table.h"
#include "../host_ops.h"
#include "../params/option_tables.h"
#include <array>
#include <cstdio>

TdrScreenState TdrScreen;

static constexpr TdrMemoryOperations MemoryOperations = {RunStoreRecallPage, SaveTdrResult, LoadTdrWaveform};
// Callers test an entry for null before calling it, except HandleRecall, whose callers have
// already tested storeRecallPage.
TdrMemoryOperations TdrMemory = MemoryOperations;

namespace {

using namespace TdrColour;

// The fields edited in place: value position and highlight width.
struct FieldPlace {
    ParamId param;
    int32_t x, y, width;
};
// The width also places the arrows, which take the seven pixels from x + width + 1. ZOOM ends at
// 24 + 46 = 70, so its arrows cover 71 to 77 and stay clear of the velocity value printed at 80.
constexpr std::array<FieldPlace, 5> FieldPlaces = {{
    {ParamIdZoom, 24, 215, 46},
    {ParamIdGain, 182, 215, 35},
    {ParamIdPulse, 260, 215, 46},
    {ParamIdRange, 135, 177, 50},
    {ParamIdSmooth, 143, 201, 46},
}};

// The narrowest pulse a non-loaded cable offers for each range.

enum class Next { FullDrawing, Status, Rearm, KeyLoop, Leave };

const FieldPlace* PlaceOf(ParamId param) {
    for (const FieldPlace& f : FieldPlaces)
        if (f.param == param) return &f;
    return nullptr;
}

// Works from the mode cached in TdrScreen, while RedrawPlot reads the parameter itself. The two
// agree only if every change of MODE leads to a full drawing, which refreshes the cached copy.
const MeasuringModeRow& Mode() { return MeasuringModeOf(TdrScreen.mode); }
// Holds only while a long-time run is measuring, whereas MemoryModeLock holds for as long as the
// mode is selected, running or not.
bool LongTimeLock() { return Mode().longTime && TdrScreen.measuring; }
bool MemoryModeLock() { return Mode().memory; }
bool EitherLock() { return LongTimeLock() || MemoryModeLock(); }

// Position in the offered list of the field's parameter, and its length.
struct ListPlace {
    const uint32_t* list;
    int32_t index, length;
};
// The index is negative when the current value is not in the offered list, so callers must check
// it before stepping from it.
ListPlace ListPlaceOf(ParamId param) {
    const uint32_t* list = ParamChoices(param);
    return {list, IdListIndexOf(list, ParamGet(param)), static_cast<int32_t>(IdListLength(list))};
}

void Move(int32_t x, int32_t y) { GotoXY(static_cast<uint32_t>(x), static_cast<uint32_t>(y)); }

void PrintInColour(TextId id, uint32_t colour) {
    ForegroundColour = colour;
    PrintText(id);
    SetNormalColours();
}

// A label and ":" ending at x.
void LabelEndingAt(TextId id, int32_t x, int32_t y) {
    char text[40];
    GetText(text, sizeof text, id);
    // One byte more than text for the colon: 39 characters, ":" and the terminating zero fill the
    // 41 bytes.
    char label[sizeof text + 1];
    std::snprintf(label, sizeof label, "%s:", text);
    Move(x, y);
    PutStringRight(label);
}

void ValueAtCursor(ParamId id) { ParamPrintValueById(id, TextCursorX, TextCursorY); }

// Used before another page takes over the screen. The measurement does not resume on return: the
// full drawing that follows shows the ready or memory status until START is pressed again.
void StopForSubPage() {
    TdrScreen.measuring = false;
    SetMeasurementOutput(false);
    NoteActivity(3);
}

// ---- the steps ----

void DrawFullScreen() {
    TdrScreen.mode = ParamGet(ParamIdMode);
    // ZoomStep also sets View.pointCount. KeepViewOnTrace limits the window by both the step and
    // the point count, so it has to come second.
    View.step = ZoomStep();
    KeepViewOnTrace();   // a recall may have changed ZOOM without Rezoom
    // This is where a recalled waveform stops being shown: a changed setting or START only clears
    // traceValid and asks for a full drawing, and the name and the memory status then disappear
    // together.
    if (!Traces.traceValid) TdrScreen.showingMemory = false;
    ClearScreen();
    const MeasuringModeRow& mode = Mode();

    Move(5, 9);
    PrintText(ParamIdMode);
    PutString(": ");
    // The second part of the title is blue because RedrawPlot draws the second trace in blue.
    if (mode.titleSecond != 0) {
        PrintText(Text::L1AndPrefix);
        PrintInColour(mode.titleSecond, Blue);
    } else {
        PrintText(TdrScreen.mode);
    }
    if (TdrScreen.showingMemory || mode.memory) {
        PutString("  ");
        // The name belongs to the blue trace when memory is drawn beside L1.
        if (mode.second == SecondTrace::Memory) ForegroundColour = Blue;
        PrintText(Text::Name);
        PutString(": ");
        ValueAtCursor(ParamIdResultName);
        SetNormalColours();
    }

    Move(5, 20);
    PrintText(Text::CableLabel);
    PutString(": ");
    // After a velocity of its own no library cable is taken: say so.
    const char* cableType = ParamTextBuffer(ParamIdCableType);
    if (cableType && cableType[0] != 0) ValueAtCursor(ParamIdCableType);
    else PrintText(Text::NoCable);
    PutString("  ");
    if (ParamFixedValue(ParamGet(ParamIdCableDiameter)) != NoValue) ValueAtCursor(ParamIdCableDiameter);

    DrawSoftKey(1, ParamIdZoom);
    ParamPrintValueById(ParamIdZoom, 24, 215);
    DrawSoftKey(2, ParamGet(ParamIdPvUnit));
    ParamPrintValueById(VelocityParam(), 80, 215);
    DrawSoftKey(3, ParamIdGain);
    ParamPrintValueById(ParamIdGain, 182, 215);
    DrawSoftKey(4, ParamIdPulse);
    ParamPrintValueById(ParamIdPulse, 260, 215);

    LabelEndingAt(ParamIdRange, 127, 177);
    ParamPrintValueById(ParamIdRange, 135, 177);
    LabelEndingAt(ParamIdSmooth, 135, 201);
    ParamPrintValueById(ParamIdSmooth, 143, 201);

    Move(204, 177);
    PrintInColour(Text::CursorReadout, Red);
    Move(204, 189);
    PrintInColour(Text::MarkerReadout, Green);
    Move(204, 201);
    PrintText(Text::CurMarReadout);

    DrawHLine(0, 32, LcdWidth, Black);
    DrawHLine(0, 162, LcdWidth, Black);

    DrawDistanceScale();
    View.markerShown = 1;
    DrawCursorLines();
    DrawReadouts();
    SelectField(-1);
    // Switched back on here because the F2 branch switches it off for the velocity page.
    View.overviewEnabled = true;
    ForgetPlotArea();   // ClearScreen has painted over the plot
}

void DrawStatus() {
    FillRect(100, 164, 120, 11, 0);
    Move(160, 164);
    // Memory takes precedence over measuring. START on a recalled waveform still ends up showing
    // the measuring status, because the full drawing before this step has cleared showingMemory.
    if (TdrScreen.showingMemory) ForegroundColour = StatusBlue;
    else if (TdrScreen.measuring) ForegroundColour = Red;
    else ForegroundColour = StatusGreen;
    PrintTextCentred(TdrScreen.showingMemory ? Text::Memory : TdrScreen.measuring ? Text::MeasStatus : Text::ReadyStatus);
    SetNormalColours();
}

void Rearm() {
    // Invalid traces mean that a new measurement or new settings begin, so the old extremes must
    // not carry over. After a ZOOM change traceValid may still be set, and the envelopes collected
    // so far are then kept.
    if (!Traces.traceValid) ResetEnvelopes();
    RedrawPlot(false);
    // A long-time run must not be cut short by the automatic power-off.
    NoteActivity(TdrScreen.measuring && Mode().longTime ? 2 : 3);
    if (!TdrScreen.measuring) SetMeasurementOutput(false);
    if (TdrScreen.measuring && !Traces.traceValid) {
        // TdrMeasuringPass flips the toggle before it acquires, so starting from false makes the
        // first pass of a two-pair mode an L1 pass.
        TdrScreen.l1Toggle = false;
        // An individual measurement has no other acquisition than this one: its single pass only
        // copies the buffer filled here.
        SimulateAcquisition(false);
    }
}

void MoveCursor(int32_t distance) {
    // The lines are found from the marker, the cursor and the view start, so they must be erased
    // before any of these changes. Erasing whitens the whole column, trace included, and the
    // redraw below puts the trace back.
    EraseCursorLines();
    const int32_t span = (PlotColumns - 1) * View.step;
    bool scrolled = false;
    if (distance > 0) {
        View.cursor = View.cursor + distance < View.pointCount - 1 ? View.cursor + distance : View.pointCount - 1;
        // Scrolls only as far as needed, which leaves the cursor on the last column. Moving left
        // does the same at the first column.
        if (View.cursor > View.viewStart + span) {
            View.viewStart = View.cursor - span;
            scrolled = true;
        }
    } else {
        View.cursor = View.cursor + distance > 0 ? View.cursor + distance : 0;
        if (View.cursor < View.viewStart) {
            View.viewStart = View.cursor;
            scrolled = true;
        }
    }
    // Without scrolling, the traces are drawn again over what is there. After scrolling every
    // column shows another sample, so the plot must be cleared and the overview window moved as
    // well.
    RedrawPlot(!scrolled);
    if (scrolled) DrawDistanceScale();
    DrawReadouts();
}

void PlaceMarker() {
    // Must run while View.marker still holds the old position, or the old green line would stay on
    // the plot.
    EraseCursorLines();
    View.marker = View.cursor;
    View.markerShown = 1;
    RedrawPlot(true);
    DrawReadouts();
}

// A step is one pixel, as DrawTrace adds the offset after scaling the sample. A step beyond the
// limit is dropped and the offset stays as it was.
void ShiftSecondTrace(int32_t by) {
    int32_t offset = View.secondOffset + by;
    if (offset >= -SecondOffsetLimit && offset <= SecondOffsetLimit) View.secondOffset = offset;
    RedrawPlot(false);
}

void ReprintValue(ParamId id, int32_t x, int32_t y, int32_t width) {
    FillRect(x, y, width, 11, 0);
    ParamPrintValueById(id, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
}

// Relies on StepField having stored the new value already. When it answers false, at the end of
// the list for instance, nothing has changed and nothing needs redrawing.
Next ChangeField(KeyCode key) {
    if (!StepField(key)) return Next::KeyLoop;
    switch (TdrScreen.editedParam) {
    case ParamIdRange:
        // The new range has brought its own pulse, SMOOTH and ZOOM.
        ReprintValue(ParamIdPulse, 260, 215, 46);
        ReprintValue(ParamIdGain, 182, 215, 35);
        ReprintValue(ParamIdZoom, 24, 215, 30);
        ReprintValue(ParamIdSmooth, 143, 201, 30);
        // The new range changes the metres per sample, so the distance scale, redrawn by Rezoom,
        // and the read-outs both have to be printed again.
        Rezoom();
        DrawReadouts();
        Traces.traceValid = false;
        return TdrScreen.showingMemory ? Next::FullDrawing : Next::Rearm;
    // ZOOM only shows the same samples at another step, so traceValid is left alone and a recalled
    // or finished trace survives the change.
    case ParamIdZoom:
        Rezoom();
        return Next::Rearm;
    default:
        Traces.traceValid = false;
        // A recalled trace no longer matches the changed setting, and only a full drawing removes
        // its name from the title line.
        return TdrScreen.showingMemory ? Next::FullDrawing : Next::Rearm;
    }
}

Next StartOrStop() {
    // The starting value stands for nothing in the way, so stopping, or starting with an empty
    // saveResult entry, passes both checks below.
    int32_t saved = AutoSaveWritten;
    if (!TdrScreen.measuring) {
        // Has to come before traceValid is cleared further down, while the finished measurement
        // still counts as valid.
        if (TdrMemory.saveResult) saved = TdrMemory.saveResult(true);
        // Measuring is still false here, so declining leaves the trace as it was and only repaints
        // the screen.
        if (saved == AutoSaveDeclined) return Next::FullDrawing;
    }
    TdrScreen.measuring = !TdrScreen.measuring;
    if (TdrScreen.measuring) {
        Traces.traceValid = false;
        // Only ZOOM stays editable during a long-time run.
        ParamId edited = TdrScreen.editedParam;
        if (Mode().longTime && edited != NoField && edited != ParamIdZoom)
            SelectField(static_cast<int32_t>(edited));
    }
    // A message box has covered the screen, or the recalled trace is gone.
    if (TdrScreen.showingMemory || saved == AutoSaveFullStart) return Next::FullDrawing;
    return Next::Status;
}

Next HandleRecall() {
    StopForSubPage();
    TdrScreen.editedParam = NoField;
    const int32_t answer = TdrMemory.storeRecallPage(false, ChoiceWaveform | ChoiceSetup | ChoiceVelocity | ChoiceCable);
    switch (answer) {
    case RecallNothing:
        // Cancelling leaves the screen only when it was opened for the recall. Cancelling a recall
        // started with RCL returns to the measurement as it was, stopped.
        if (TdrScreen.recallFirst) return Next::Leave;
        break;
    case RecallWaveform:
        TdrScreen.showingMemory = true;
        // Marks the recalled samples as drawable. As measuring is off, the re-arm step neither
        // resets the envelopes nor acquires over them.
        Traces.traceValid = true;
        Rezoom();
        break;
    case RecallSetup:
        Traces.traceValid = false;
        Rezoom();
        break;
    case RecallVelocity:
    case RecallCable:
        // The reference of a comparison mode is not the recalled one.
        if (TdrScreen.recallFirst || Mode().memory) {
            ParamSet(ParamIdMode, OptModeL1Continuous);
            Traces.traceValid = false;
        }
        break;
    default:
        break;
    }
    TdrScreen.recallFirst = false;
    return Next::FullDrawing;
}

Next HandleKey(KeyCode key) {
    switch (key) {
    case KeyRight: MoveCursor(View.step); break;
    // Distances are multiples of the step, so a long press moves ten columns at every zoom: 50
    // samples at step 5, 20 at step 2.
    case KeyRightLong: MoveCursor(10 * View.step); break;
    case KeyLeft: MoveCursor(-View.step); break;
    case KeyLeftLong: MoveCursor(-10 * View.step); break;
    case KeyEnter: PlaceMarker(); break;
    case KeyUp:
    case KeyUpLong:
        // UP and DOWN serve two purposes: they change the edited field if there is one, and
        // otherwise shift the second trace.
        if (TdrScreen.editedParam != NoField) return ChangeField(key);
        ShiftSecondTrace(1);
        break;
    case KeyDown:
    case KeyDownLong:
        if (TdrScreen.editedParam != NoField) return ChangeField(key);
        ShiftSecondTrace(-1);
        break;
    case KeyF1: SelectField(ParamIdZoom); break;
    case KeyF3:
        if (!EitherLock()) SelectField(ParamIdGain);
        break;
    case KeyF4:
        if (!EitherLock()) SelectField(ParamIdPulse);
        break;
    case KeyRange:
        if (!EitherLock()) SelectField(ParamIdRange);
        break;
    case KeySmooth:
        if (!EitherLock()) SelectField(ParamIdSmooth);
        break;
    case KeyF2:
        if (EitherLock()) break;
        StopForSubPage();
        View.overviewEnabled = false;   // the calculation page plots without it
        RunVelocityPage();
        return Next::FullDrawing;
    case KeySto:
        // The comparison modes block storing but not RCL, which checks only the long-time lock.
        if (TdrScreen.showingMemory || EitherLock() || !TdrMemory.storeRecallPage) break;
        StopForSubPage();
        // The waveform is offered only if there is one: the choices are 1 + 2 + 4 = 7 with a valid
        // trace and 6 without. The answer carries nothing when storing, so it is ignored.
        TdrMemory.storeRecallPage(true, (Traces.traceValid ? ChoiceWaveform : 0) | ChoiceSetup | ChoiceVelocity);
        return Next::FullDrawing;
    case KeyRcl:
        if (LongTimeLock() || !TdrMemory.storeRecallPage) break;
        return HandleRecall();
    case KeyStartStop: return StartOrStop();
    case KeyEsc:
        if (LongTimeLock()) break;   // a long-time run is stopped first
        return Next::Leave;
    case KeyPower:
        // Switching off leaves every screen, a long-time run included.
        return Next::Leave;
    default: break;
    }
    return Next::KeyLoop;
}

Next PollKeys() {
    // Between measurements only a key or the clock's second changes the
    // screen; measuring, each tick brings the next pass.
    if (!TdrScreen.measuring) KeyLookMayWait(NoTickWake);
    if (IdleStep()) return HandleKey(GetKey());
    // A pass that ends the measurement goes to the status step, whose re-arm then draws the final
    // trace and switches the output off.
    if (TdrScreen.measuring && AcquisitionReady()) return TdrMeasuringPass() ? Next::KeyLoop : Next::Status;
    return Next::KeyLoop;
}

Next Enter(bool recallFirst) {
    ParamsInit(false);
    SimulateAcquisition(true);   // primes the acquisition buffer
    TdrScreen.showingMemory = false;
    TdrScreen.measuring = false;
    TdrScreen.editedParam = NoField;
    TdrScreen.l1Toggle = false;
    // Needed before the first full drawing, because HandleRecall and the check for a reference
    // below already ask Mode().
    TdrScreen.mode = ParamGet(ParamIdMode);
    // HandleRecall calls the page without testing the entry, so an empty entry must turn the
    // request into a normal start.
    TdrScreen.recallFirst = recallFirst && TdrMemory.storeRecallPage != nullptr;
    Traces.traceValid = false;
    View.secondOffset = 0;
    if (TdrScreen.recallFirst) return HandleRecall();
    // A comparison needs its reference first, so cancelling the choice leaves before anything is
    // drawn.
    if (Mode().memory && TdrMemory.loadWaveform && !TdrMemory.loadWaveform(true)) return Next::Leave;
    return Next::FullDrawing;
}

}  // namespace

// Each drawing step leads into the next, so a handler names only the earliest step it needs:
// FullDrawing brings Status and Rearm with it, while Rearm alone leaves the labels and the status
// untouched.
void RunTdrScreen(bool recallFirst) {
    Next next = Enter(recallFirst);
    for (;;) {
        switch (next) {
        case Next::FullDrawing:
            DrawFullScreen();
            next = Next::Status;
            break;
        case Next::Status:
            DrawStatus();
            next = Next::Rearm;
            break;
        case Next::Rearm:
            Rearm();
            next = Next::KeyLoop;
            break;
        case Next::KeyLoop:
            next = PollKeys();
            break;
        case Next::Leave:
            SetMeasurementOutput(false);
            NoteActivity(3);
            return;
        }
    }
}

bool TdrMeasuringPass() {
    const MeasuringModeRow& mode = Mode();
    if (mode.pairs == 2) {
        // From the false set by Rearm the passes alternate: true fills l1, false fills second,
        // true fills l1 again. Once both have been filled, each pass redraws its new trace beside
        // the other pair's previous one.
        TdrScreen.l1Toggle = !TdrScreen.l1Toggle;
        SimulateAcquisition(TdrScreen.l1Toggle);
        CopyAcquisition(TdrScreen.l1Toggle ? Traces.l1 : Traces.second);
    } else {
        // An individual measurement keeps the acquisition made when START
        // armed the loop.
        if (mode.individual) TdrScreen.measuring = false;
        else if (mode.minusL2) SimulatePairDifference();
        else SimulateAcquisition(false);
        CopyAcquisition(Traces.l1);
    }
    if (mode.longTime) UpdateEnvelopes();
    else if (mode.subtractsReference) SubtractReference();
    // "L1 & L2" shows both traces only once an L2 pass has followed the L1 pass.
    if (!TdrScreen.l1Toggle) Traces.traceValid = true;
    // Returns without drawing, since the caller's status and re-arm steps redraw the plot.
    if (!TdrScreen.measuring) return false;
    RedrawPlot(false);
    return true;
}

void SelectField(int32_t param) {
    // Inverting twice restores the pixels, so each change of selection must toggle the old field
    // exactly once, while editedParam still names it.
    if (TdrScreen.editedParam != NoField) DrawFieldArrows(false);
    if (param < 0) return;
    if (static_cast<ParamId>(param) == TdrScreen.editedParam) {
        TdrScreen.editedParam = NoField;
        return;
    }
    TdrScreen.editedParam = static_cast<ParamId>(param);
    DrawFieldArrows(false);
}

bool StepField(KeyCode key) {
    const FieldPlace* place = PlaceOf(TdrScreen.editedParam);
    if (!place) return false;
    const bool up = key == KeyUp || key == KeyUpLong;
    if (!up && key != KeyDown && key != KeyDownLong) return false;
    // Every field edited in place is a choice; its list runs from the
    // largest value to the smallest.
    const ListPlace at = ListPlaceOf(place->param);
    if (at.index < 0) return false;
    const int32_t next = up ? at.index - 1 : at.index + 1;
    // The list does not wrap. In a list of three, UP from index 1 gives 0, and another UP gives -1
    // and is refused.
    if (next < 0 || next >= at.length) return false;
    ParamSet(place->param, IdListAt(at.list, static_cast<uint32_t>(next)));
    // Runs before the value is printed, so that the field shows what the store holds after
    // revalidation.
    ApplyRangeDefaults();

    // Paints the highlight directly instead of toggling it, which is why the arrows below are
    // drawn with refresh true: a toggle would invert the field back to normal.
    FillTextBar(place->x, place->y, place->width, FontHeight, Black);
    SetInverseColours();
    Move(place->x, place->y);
    PrintText(ParamGet(place->param));
    SetNormalColours();
    DrawFieldArrows(true);
    return true;
}

void DrawFieldArrows(bool refresh) {
    const FieldPlace* place = PlaceOf(TdrScreen.editedParam);
    if (!place) return;
    const int32_t x = place->x + place->width;
    const int32_t y = place->y;
    if (!refresh) InvertTextBar(place->x, place->y, place->width, FontHeight);
    // The tip pixel of the up arrow serves as the memory of whether the arrows are shown. After
    // ClearScreen it reads as absent, so a toggle draws them; otherwise the colours stay 0 and the
    // same drawing calls erase them.
    const bool shown = GetPixel(x + 4, y + 1) != 0;
    uint32_t upColour = 0, downColour = 0;
    if (refresh || !shown) {
        const ListPlace at = ListPlaceOf(place->param);
        // In a list of four, index 0 greys the up arrow and index 3 the down arrow; a list with
        // one entry greys both. A value not in the list also greys the up arrow.
        upColour = at.index <= 0 ? ArrowGrey : Black;
        downColour = at.index >= at.length - 1 ? ArrowGrey : Black;
    }
    SetPixel(x + 4, y + 1, upColour);
    DrawHLine(x + 3, y + 2, 3, upColour);
    DrawHLine(x + 2, y + 3, 5, upColour);
    DrawHLine(x + 1, y + 4, 7, upColour);
    DrawHLine(x + 1, y + 6, 7, downColour);
    DrawHLine(x + 2, y + 7, 5, downColour);
    DrawHLine(x + 3, y + 8, 3, downColour);
    SetPixel(x + 4, y + 9, downColour);
}

void ApplyRangeDefaults() {
    if (TdrScreen.editedParam == ParamIdRange) {
        const uint32_t range = ParamGet(ParamIdRange);
        if (const RangeRow* row = RangeOf(range)) ParamSet(ParamIdPulse, row->defaultPulse);
        ParamSet(ParamIdSmooth, OptSmoothOff);
        ParamSet(ParamIdZoom, OptZoomOff);
        // ZOOM was just set directly, so the step and the view have to follow at once, or the
        // window could reach past the end of the trace.
        View.step = ZoomStep();
        KeepViewOnTrace();
    }
    ParamsInit(false);
}

// The operations table is included, so a replaced table is also undone by the reset. The view and
// the plot bookkeeping have their own module state in trace_plot.cpp.
static ModuleState<TdrScreen, TdrMemory> TdrScreenModule;

void TdrScreenResetForNewRun() { TdrScreenModule.Reset(); }
void TdrScreenCopyState(StateCopyOp op) { TdrScreenModule.Copy(op); }
