// The cable library: the built-in standard telephone cables with their
// electrical data, the screen that lists them, and the taking over of one
// cable into the parameter store (velocity, type, diameter, resistance,
// capacitances, insulation).
//
// The tables are constant data, one per cable kind; the CABLE setting
// chooses which one the screen lists. The velocity is written as V/2 of the
// current kind and the store's dependency pass derives the rest, also the
// resistance at the cable temperature.
#pragma once
#include <cstdint>
#include "../display/text_table.h"

constexpr int32_t CableNameLength = 10;

struct CableRecord {
    char name[CableNameLength];   // zero-padded; an empty name ends a table
    float diameter;               // mm
    float halfVelocity;           // V/2, m/us
    float resistance20;           // Ohm/km at 20 C
    float capacitance;            // nF/km, mutual
    float groundCapacitance;      // nF/km, to ground
    uint32_t insulation;          // option of CABLE INSULATION
};

struct CableTable {
    uint32_t cableKind;           // option of CABLE
    TextId title;
    const CableRecord* records;   // ended by a record with an empty name
};

// The table of the current CABLE (the non-loaded one for anything but
// "LOADED"), and the number of its records.
const CableTable& CurrentCableTable();
int32_t CableCount(const CableTable& table);

// Lists the current table and lets the user pick a cable; true when one
// was taken over (ENTER), false on ESC.
bool RunCableLibrary();
// Writes the cable's data into the parameter store and revalidates it,
// keeping the user's PV UNIT.
void TakeCable(const CableRecord& cable);
