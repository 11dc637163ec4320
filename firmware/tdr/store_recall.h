// The store and recall page of the TDR screen (STO and RCL): the soft keys
// offer the measured waveform, the complete TDR setup, the velocity alone
// and, for recalling only, a cable of the library.
//
// Setups and velocities are both stored setups of the setup memory, told
// apart by SETUP TYPE; a velocity is recalled only among those stored with
// the current cable kind, and loads nothing but the velocity.
#pragma once
#include <cstdint>

// Shows the page with the choices (ChoiceWaveform.. ChoiceCable bits of
// tdr_screen.h) and runs the first one the user takes. Answers a
// RecallAnswer: what was recalled, RecallNothing when storing.
int32_t RunStoreRecallPage(bool store, uint32_t choices);
// Stores all parameters as a stored setup of kind (SETUP or PROP
// VELOCITY), asking for its name.
void StoreSetupOfKind(uint32_t kind);
// Lets the user pick a stored setup of kind made with the current cable
// kind, and loads it: a complete setup keeps the instrument's general
// settings and the PV UNIT, a velocity only brings the eight velocity
// parameters. ZOOM is switched off. False when nothing was picked.
bool RecallStoredSetup(uint32_t kind);
