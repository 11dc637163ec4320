// The simulated trace source: the trace storage of the whole TDR subsystem,
// the time base of a trace and the acquisition that stands in for the pulse
// generator and the sampler.
//
// There is no receiver in this build: every acquisition is DemoWaveform,
// lifted by 11100 and scaled by the measuring mode (the L2 pair at half
// amplitude, long-time runs cycling through 80 %, 60 % and 100 %). RANGE and
// CABLE change only the time base; PULSE, GAIN and SMOOTH change nothing here.
// The settings are read from the parameter store on every call, so a change
// takes effect with the next acquisition or read-out.
#pragma once
#include "../state_copy.h"
#include <array>
#include <cstddef>
#include <cstdint>
#include "../params/params.h"

constexpr size_t TraceSamples = 1596;
using TraceBuffer = std::array<int16_t, TraceSamples>;

// One instance for the program's lifetime; the TDR screen decides when the
// buffers are filled and what traceValid says.
struct TraceSet {
    TraceBuffer acquisition;   // the latest simulated acquisition
    TraceBuffer l1;            // drawn in black: the measured pair, a recalled or a difference trace
    TraceBuffer second;        // drawn in blue: L2 or the reference from memory
    TraceBuffer envelopeMin;   // per-sample extremes over a long-time run
    TraceBuffer envelopeMax;
    bool traceValid;
    uint32_t longTimePhase;    // 0..2: amplitude step of the long-time simulation
};
extern TraceSet Traces;

// ---- time base ----

// Nominal metres of the current RANGE option; 0 for any other value.
int32_t RangeMetres();
// Seconds from sample 0 to sample 1595. A loaded cable's window is ten
// times longer for the same RANGE option.
double WindowTime();
// One-way metres covered in WindowTime() at the current velocity.
double WindowDistance();
// The ParamId holding the velocity in the current PV UNIT for the current
// cable kind (72/121 "V/2", 117/118 "VOP"). An unknown unit counts as "V/2",
// the option validation would give it.
ParamId VelocityParam();

// ---- acquisition ----

// Fills Traces.acquisition from DemoWaveform for the current MODE and
// switches the measurement output on. l1Pass matters only in "L1 & L2":
// true makes the full-amplitude L1 pass, false the half-amplitude L2 pass.
void SimulateAcquisition(bool l1Pass);
// "L1 - L2": an L1 pass less an L2 pass, sample by sample, into
// Traces.acquisition; switches the measurement output on.
void SimulatePairDifference();
// An acquisition is always complete when asked.
bool AcquisitionReady();
void CopyAcquisition(TraceBuffer& dest);

// Bit of the instrument's output port that drives the measurement.
constexpr uint32_t MeasurementOutputBit = 0x10;
void SetMeasurementOutput(bool on);

// ---- operations on the trace buffers ----

// Widens the envelopes by l1.
void UpdateEnvelopes();
// Empty envelopes: any trace widens them.
void ResetEnvelopes();
// l1 = l1 - second per sample, clamped to -32767..32767.
void SubtractReference();

// Zero TraceSet, as at program start.
void TraceSourceResetForNewRun();
void TraceSourceCopyState(StateCopyOp op);   // keeps or puts back what the reset resets
