// Propagation velocity: the velocity in the unit the user works in, the
// velocity page reached with F2 on the TDR screen, and the calculation of
// the velocity from a known distance to the cursor or between cursor and
// marker.
//
// A TDR measures time; every distance shown depends on the velocity. The
// parameter store holds it in four equivalent representations for each of
// the two cable kinds and keeps them in step at every revalidation; this
// module reads and writes only the one of the current PV UNIT and cable kind
// (VelocityParam) and lets the revalidation derive the others.
#pragma once
#include <cstdint>

// In the unit of PV UNIT: m/us for "V/2", percent of the speed of light
// for "VOP".
double CurrentVelocity();
double VelocityMin();
double VelocityMax();
// Writes the nearest stored step of value (so that a value read back or
// typed with one decimal is stored exactly) and revalidates the store.
void StoreVelocity(double value);

// The velocity page; returns when the user leaves it. ESC undoes a CABLE
// toggle and restores the velocity; every other exit forgets the library
// cable the velocity came from.
void RunVelocityPage();
// The calculation page: useMarker false measures to the cursor, true
// between cursor and marker. Leaves on ESC or with a new velocity stored.
void RunDistanceCalculation(bool useMarker);

// What EnterKnownDistance answers for ESC or ENTER on an empty field.
constexpr int32_t KnownDistanceNone = -1;
// A blank field of seven digit cells at (x, y) for a distance of up to five
// digits, decimals of them after the point: the typed digits as an integer
// (0..99999), or KnownDistanceNone.
int32_t EnterKnownDistance(uint32_t decimals, int32_t x, int32_t y);
// Cells of an entry field for the limits: 3 below 10, one more per decade,
// at most 10.
uint32_t DigitCount(int32_t min, int32_t max);
