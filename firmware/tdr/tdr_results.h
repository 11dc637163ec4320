// TDR results in the result memory: a result's settings (the chunks the
// result memory writes for every result) followed by its traces as trace
// chunks, saved from the store page or automatically when START begins a
// measurement, and read back as a recalled waveform or as the reference of
// the comparison modes.
//
// A trace of 1596 samples takes four chunks of at most 500 samples, so that
// each fits the result memory's chunk buffer; which traces a result holds
// follows from the MODE it was saved in.
#pragma once
#include <cstdint>

// ---- trace chunks ----

constexpr int32_t TraceChunkHeaderWords = 6;   // length, tag, four reserved words
constexpr int32_t TraceChunkSamples = 500;
constexpr int32_t TraceChunksPerTrace = 4;     // 500, 500, 500 and 96 samples

// Samples in the chunk of a trace that starts at sample start.
int32_t TraceChunkSampleCount(int32_t start);
// Traces a result saved in mode holds: 1, 2 or 3.
int32_t TracesStoredFor(uint32_t mode);

// ---- saving and loading ----

// automatic false: asks for the RESULT NAME and saves the measurement as a
// Saved result. automatic true: the save at START, which writes the result
// into the next free entry but leaves that entry Empty; it finds out
// whether a result still fits and, if not, whether to start anyway.
// Answers an AutoSaveAnswer (tdr_screen.h): 0 nothing saved (and, at START,
// do not start), 1 the memory is full and the user starts anyway, 2 written.
int32_t SaveTdrResult(bool automatic);

// Lets the user pick a stored result and reads its traces into the
// TraceSet. The result brings its settings but not the PV UNIT; a
// reference (listing only the results IsL1ContinuousTdr accepts) also
// leaves the MODE. False when nothing was picked.
bool LoadTdrWaveform(bool asReference);

// The reference filter: the live settings (the candidate's, while the
// browser lists) are a TDR measurement of one pair, continuous: "L1
// CONTINUOUS" or "L2 CONTINUOUS", so that a good pair of the same cable can
// be the reference of a suspect one. Results of the other modes hold other
// traces (both pairs, envelopes, a difference) and are not offered.
bool IsL1ContinuousTdr();
