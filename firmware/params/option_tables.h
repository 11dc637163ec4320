// What the code asks of each MODE and each RANGE option. The MODE and RANGE
// choice lists of the ParamDescriptorTable are built from these rows, so a
// row is all a new option needs here (its texts and menu item live elsewhere).
#pragma once
#include <array>
#include <cstdint>
#include "param_ids.h"
#include "params.h"

// ---- MODE ----

// Which passes of the acquisition run at half amplitude (the L2 pair).
enum class HalfAmplitude : uint8_t { Never, Always, SecondPass };
// What the blue trace shows.
enum class SecondTrace : uint8_t { None, SecondPass, Memory };

struct MeasuringModeRow {
    uint32_t option;
    uint8_t pairs;            // 2: passes alternate between L1 and L2
    bool longTime;            // acquisitions cycle in amplitude and widen the envelopes
    bool individual;          // one acquisition per START
    bool memory;              // compared with a stored result: locks RANGE, shows its NAME
    bool subtractsReference;  // the black trace is the measured one minus the blue one
    bool minusL2;             // the black trace is the L1 pass minus an L2 pass
    SecondTrace second;
    HalfAmplitude half;
    uint32_t titleSecond;     // 0: the title is the option; else "L1 & " and this word in blue
};

// In the order of the MODE list.
inline constexpr auto MeasuringModeTable = std::to_array<MeasuringModeRow>({
    //                      pairs  long   indiv  memory subtr  -L2    second                    half
    {OptModeL1Continuous,   1, false, false, false, false, false, SecondTrace::None,       HalfAmplitude::Never,      0},
    {OptModeL2Continuous,   1, false, false, false, false, false, SecondTrace::None,       HalfAmplitude::Always,     0},
    {OptModeL1Individual,   1, false, true,  false, false, false, SecondTrace::None,       HalfAmplitude::Never,      0},
    {OptModeL2Individual,   1, false, true,  false, false, false, SecondTrace::None,       HalfAmplitude::Always,     0},
    {OptModeL1LongTime,     1, true,  false, false, false, false, SecondTrace::None,       HalfAmplitude::Never,      0},
    {OptModeL2LongTime,     1, true,  false, false, false, false, SecondTrace::None,       HalfAmplitude::Always,     0},
    {OptModeL1AndL2,        2, false, false, false, false, false, SecondTrace::SecondPass, HalfAmplitude::SecondPass, Text::L2},
    {OptModeL1MinusL2,      1, false, false, false, false, true,  SecondTrace::None,       HalfAmplitude::Never,      0},
    {OptModeXtalk,          1, false, false, false, false, false, SecondTrace::None,       HalfAmplitude::Never,      0},
    {OptModeL1AndMemory,    1, false, false, true,  false, false, SecondTrace::Memory,     HalfAmplitude::Never,      Text::Memory},
    {OptModeL1MinusMemory,  1, false, false, true,  true,  false, SecondTrace::None,       HalfAmplitude::Never,      0},
});

// The row of a MODE value; an unknown value reads as the first row, the
// option the validation would give it.
constexpr const MeasuringModeRow& MeasuringModeOf(uint32_t mode) {
    for (const MeasuringModeRow& row : MeasuringModeTable)
        if (row.option == mode) return row;
    return MeasuringModeTable[0];
}

// ---- RANGE ----

struct RangeRow {
    uint32_t option;
    int32_t metres;            // nominal, at 1.5e8 m/s one way
    bool loaded;               // also offered for a loaded cable
    ParamListIndex pulses;     // PULSE options offered on a non-loaded cable
    uint32_t defaultPulse;     // PULSE chosen when RANGE is changed on the TDR screen
};

// In the order of the RANGE list, longest first.
inline constexpr auto RangeTable = std::to_array<RangeRow>({
    {OptRange32000m, 32000, true,  ListPulseLong,  OptPulse6us},
    {OptRange16000m, 16000, true,  ListPulseLong,  OptPulse6us},
    {OptRange6400m,  6400,  true,  ListPulse6400m, OptPulse3us},
    {OptRange3200m,  3200,  false, ListPulse3200m, OptPulse600ns},
    {OptRange1600m,  1600,  false, ListPulse1600m, OptPulse300ns},
    {OptRange640m,   640,   false, ListPulse640m,  OptPulse30ns},
    {OptRange320m,   320,   false, ListPulse320m,  OptPulse10ns},
    {OptRange160m,   160,   false, ListPulse160m,  OptPulse3ns},
    {OptRange64m,    64,    false, ListPulseShort, OptPulse3ns},
    {OptRange32m,    32,    false, ListPulseShort, OptPulse3ns},
    {OptRange16m,    16,    false, ListPulseShort, OptPulse3ns},
});

// The row of a RANGE value, or null.
constexpr const RangeRow* RangeOf(uint32_t range) {
    for (const RangeRow& row : RangeTable)
        if (row.option == range) return &row;
    return nullptr;
}
