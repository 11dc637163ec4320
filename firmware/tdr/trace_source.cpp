// The simulated trace source. Every operation is one pass over the samples
// with no allocation: the TDR screen runs an acquisition on each idle pass.
#include "trace_source.h"
#include "demo_waveform.h"
#include "../host_ops.h"
#include "../params/option_tables.h"

static_assert(DemoWaveform.size() == TraceSamples);

TraceSet Traces;

namespace {

// Lifts the flat line of DemoWaveform to about 1100.
constexpr int32_t AcquisitionOffset = 11100;
constexpr int16_t EnvelopeEmptyMin = 32767;
constexpr int16_t EnvelopeEmptyMax = -32767;

// The velocity record per unit and cable kind, and the one-way metres per
// second that one stored step of it stands for.
struct VelocityRow {
    uint32_t unit;
    ParamId nonLoaded;
    ParamId loaded;
    double metresPerSecondPerStep;
};
constexpr std::array<VelocityRow, 4> VelocityRows = {{
    {OptPvUnitVHalf, ParamIdVHalf, ParamIdVHalfLoaded, 0.1 * 1e6},   // tenths of m/us, already one-way
    {OptPvUnitVop, ParamIdVop, ParamIdVopLoaded, 0.001 * 1.5e8},      // tenths of a percent of c, halved
    {OptPvUnitPvf, ParamIdPvf, ParamIdPvfLoaded, 0.001 * 1.5e8},      // thousandths of c, halved
    {OptPvUnitV, ParamIdV, ParamIdVLoaded, 0.1 * 1e6 / 2},            // tenths of m/us, halved
}};

bool CableIsLoaded() { return ParamGet(ParamIdCable) == OptCableLoaded; }

const VelocityRow& CurrentVelocityRow() {
    uint32_t unit = ParamGet(ParamIdPvUnit);
    for (const VelocityRow& row : VelocityRows)
        if (row.unit == unit) return row;
    return VelocityRows[0];
}

bool IsHalfAmplitude(const MeasuringModeRow& mode, bool l1Pass) {
    return mode.half == HalfAmplitude::Always || (mode.half == HalfAmplitude::SecondPass && !l1Pass);
}

int16_t ClampSample(int32_t v) {
    if (v > 32767) return 32767;
    if (v < -32767) return -32767;
    return static_cast<int16_t>(v);
}

}  // namespace

int32_t RangeMetres() {
    const RangeRow* row = RangeOf(ParamGet(ParamIdRange));
    return row != nullptr ? row->metres : 0;
}

double WindowTime() {
    double metres = RangeMetres();
    if (CableIsLoaded()) metres *= 10;
    // The window ends 5/1600 short of the nominal range; 1.5e8 m/s is the
    // nominal one-way velocity the ranges are named for.
    return metres * (1.0 - 5.0 / 1600.0) * 1.5 / 1.5e8;
}

double WindowDistance() {
    const VelocityRow& row = CurrentVelocityRow();
    int32_t v = ParamFixedValue(ParamGet(CableIsLoaded() ? row.loaded : row.nonLoaded));
    return WindowTime() * v * row.metresPerSecondPerStep;
}

ParamId VelocityParam() {
    const VelocityRow& row = CurrentVelocityRow();
    return CableIsLoaded() ? row.loaded : row.nonLoaded;
}

// Whole: the full amplitude, where s * 5 / 5 is s.
template <int32_t Divisor, bool Whole>
static void FillAcquisition(int32_t fifths) {
    for (size_t i = 0; i < TraceSamples; ++i) {
        int32_t s = (DemoWaveform[i] + AcquisitionOffset) / Divisor;
        Traces.acquisition[i] = static_cast<int16_t>(Whole ? s : s * fifths / 5);
    }
}

void SimulateAcquisition(bool l1Pass) {
    const MeasuringModeRow& mode = MeasuringModeOf(ParamGet(ParamIdMode));
    Traces.longTimePhase = mode.longTime ? (Traces.longTimePhase + 1) % 3 : 0;
    int32_t divisor = IsHalfAmplitude(mode, l1Pass) ? 2 : 1;
    // Phases 0, 1, 2 give 100 %, 80 %, 60 %: s * (5 - phase) / 5 is the
    // product truncated toward zero, exactly.
    int32_t fifths = 5 - static_cast<int32_t>(Traces.longTimePhase);
    // Divisions by constants, not by a variable: this runs on every
    // measuring pass.
    if (divisor == 2) {
        if (fifths == 5) FillAcquisition<2, true>(fifths);
        else FillAcquisition<2, false>(fifths);
    } else {
        if (fifths == 5) FillAcquisition<1, true>(fifths);
        else FillAcquisition<1, false>(fifths);
    }
    SetMeasurementOutput(true);
}

void SimulatePairDifference() {
    // L2 is the L1 pair at half amplitude, as SimulateAcquisition makes it.
    for (size_t i = 0; i < TraceSamples; ++i) {
        const int32_t s = DemoWaveform[i] + AcquisitionOffset;
        Traces.acquisition[i] = ClampSample(s - s / 2);
    }
    SetMeasurementOutput(true);
}

bool AcquisitionReady() { return true; }

void CopyAcquisition(TraceBuffer& dest) { dest = Traces.acquisition; }

void SetMeasurementOutput(bool on) { SetOutputBits(MeasurementOutputBit, on); }

void UpdateEnvelopes() {
    for (size_t i = 0; i < TraceSamples; ++i) {
        if (Traces.l1[i] < Traces.envelopeMin[i]) Traces.envelopeMin[i] = Traces.l1[i];
        if (Traces.l1[i] > Traces.envelopeMax[i]) Traces.envelopeMax[i] = Traces.l1[i];
    }
}

void ResetEnvelopes() {
    Traces.envelopeMin.fill(EnvelopeEmptyMin);
    Traces.envelopeMax.fill(EnvelopeEmptyMax);
}

void SubtractReference() {
    for (size_t i = 0; i < TraceSamples; ++i)
        Traces.l1[i] = ClampSample(int32_t{Traces.l1[i]} - Traces.second[i]);
}

static ModuleState<Traces> TraceSourceState;

void TraceSourceResetForNewRun() { TraceSourceState.Reset(); }
void TraceSourceCopyState(StateCopyOp op) { TraceSourceState.Copy(op); }
