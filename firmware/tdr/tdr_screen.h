// The TDR measurement screen, the instrument's main working screen: the
// trace with cursor and marker, the acquisition settings and the distance
// read-outs, the simulated measurement running while the user watches, the
// in-place change of ZOOM, GAIN, PULSE, RANGE and SMOOTH, and the branches to
// the velocity page and the store/recall page.
//
// The screen is one blocking loop. Its steps follow one another as the user
// sees them: full drawing, status, re-arm, key loop; every key handler says
// which step comes next. The measurement runs in the idle branch of the key
// loop, one acquisition per pass, so a pending key is always handled before
// the next acquisition.
#pragma once
#include "../state_copy.h"
#include <cstdint>
#include "../keypad/keypad.h"
#include "../params/params.h"

// Screen state, valid while RunTdrScreen runs.
struct TdrScreenState {
    bool measuring;          // status "MEAS"
    bool showingMemory;      // l1 holds a waveform recalled from the result memory
    ParamId editedParam;     // the field edited in place, or NoField
    bool l1Toggle;           // "L1 & L2": the last acquisition was an L1 pass
    uint32_t mode;           // MODE at the last full drawing
    bool recallFirst;        // cleared after the first pass through the recall handling
};
extern TdrScreenState TdrScreen;
constexpr ParamId NoField = 0;

// The store/recall page and the TDR results of the result memory
// (store_recall.h, tdr_results.h), reached through this table so that a test
// can stand in for them. An empty entry: STO and RCL change nothing, START
// starts at once, and the comparison modes keep the reference they have.
struct TdrMemoryOperations {
    // store: the store page, else the recall page, offering the choice bits
    // below; answers a RecallAnswer (always RecallNothing when storing).
    int32_t (*storeRecallPage)(bool store, uint32_t choices);
    // automatic: the save at START; answers an AutoSaveAnswer.
    int32_t (*saveResult)(bool automatic);
    // Lets the user pick a stored result and reads its traces; false when
    // nothing was picked.
    bool (*loadWaveform)(bool asReference);
};
extern TdrMemoryOperations TdrMemory;

constexpr uint32_t ChoiceWaveform = 1;
constexpr uint32_t ChoiceSetup = 2;
constexpr uint32_t ChoiceVelocity = 4;
constexpr uint32_t ChoiceCable = 8;

enum RecallAnswer : int32_t {
    RecallNothing = 0,
    RecallWaveform = 1,   // the traces are in the TraceSet
    RecallSetup = 2,
    RecallVelocity = 3,
    RecallCable = 4,
};
enum AutoSaveAnswer : int32_t {
    AutoSaveDeclined = 0,    // the result memory is full and the user did not start
    AutoSaveFullStart = 1,   // full, and the user chose to start anyway
    AutoSaveWritten = 2,
};

// Runs the screen until the user leaves it with ESC, or POWER switches the
// instrument off. recallFirst: the recall page opens at once, and cancelling
// it leaves the screen.
void RunTdrScreen(bool recallFirst);

// Inline field selection. The highlight of the edited field is toggled off;
// then a field equal to the edited one ends the editing, another one becomes
// the edited field with its highlight. -1 only toggles, which after a full
// drawing puts the highlight back.
void SelectField(int32_t param);
// Steps the edited field one entry up (toward the larger values, the first
// of its offered list) or down, for UP, DOWN and their long presses. True
// when the value changed; the field is then reprinted with its arrows.
bool StepField(KeyCode key);
// The highlight and the arrows beside the edited field. refresh false
// toggles both; true redraws the arrows, grey at the end of the list.
void DrawFieldArrows(bool refresh);
// After a change of the edited field: a new RANGE brings its narrowest pulse
// and switches SMOOTH and ZOOM off; then the store is revalidated.
void ApplyRangeDefaults();

// One measuring pass of the key loop: the acquisition for the mode, the
// copy into its trace, the buffer operations and, while the measurement
// goes on, the redraw. False when the measurement stopped by itself.
bool TdrMeasuringPass();

// Screen state and memory operations as at program start.
void TdrScreenResetForNewRun();
void TdrScreenCopyState(StateCopyOp op);   // keeps or puts back what the reset resets
