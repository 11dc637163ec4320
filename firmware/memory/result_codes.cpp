// The ResultCodeTable: the stable codes under which stored results keep
// their settings (ParamIds) and Choice options (option TextIds). The codes
// are fixed by the results already stored; a row is never changed or
// reused, only added. Both columns are free of duplicates, and a look-up
// takes the first matching row.
#include "result_memory.h"

namespace {

constexpr auto Rows = std::to_array<ResultCode>({
    {1, 438},       // RESULT NAME
    {2, 468},       // START TIME
    {3, 469},       // DURATION
    {4, 408},       // OPERATOR'S NAME
    {5, 439},       // SETUP NAME
    {6, 428},       // TIME
    {10, 3},        // MEASURING MODE
    {47, 135},      // OFF
    {304, 35},      // NONE
    {594, 41},      // 6 dB
    {742, 42},      // MODE
    {743, 43},      // L1 CONTINUOUS
    {744, 44},      // L1 LONG TIME
    {745, 45},      // XTALK
    {746, 46},      // L1 & MEMORY
    {747, 47},      // L1 - MEMORY
    {748, 48},      // RANGE
    {749, 49},      // ?
    {750, 50},      // ?
    {751, 51},      // ?
    {752, 52},      // ?
    {786, 53},      // ?
    {787, 54},      // ?
    {753, 55},      // PULSE
    {754, 56},      // 10 ns
    {755, 57},      // ?
    {756, 58},      // ?
    {757, 59},      // 100 ns
    {758, 60},      // ?
    {759, 61},      // ?
    {784, 62},      // ?
    {785, 63},      // ?
    {760, 64},      // GAIN
    {761, 65},      // 0 dB
    {762, 66},      // 30 dB
    {763, 67},      // ?
    {764, 68},      // ?
    {788, 69},      // 60 dB
    {765, 70},      // PVF
    {766, 71},      // V
    {767, 72},      // V/2
    {768, 73},      // PV UNIT
    {739, 4},       // TDR
    {1071, 544},    // Serial number
    {1074, 545},    // Software version
    {1075, 546},    // Slave serial num
    {1076, 547},    // Slave SW version
    {895, 76},      // 16 m
    {896, 77},      // 32 m
    {897, 78},      // 64 m
    {898, 79},      // 160 m
    {899, 80},      // 320 m
    {900, 81},      // 640 m
    {901, 82},      // 1600 m
    {902, 83},      // 3200 m
    {903, 84},      // 6400 m
    {904, 85},      // 16000 m
    {905, 86},      // 32000 m
    {906, 87},      // 12 dB
    {907, 88},      // 18 dB
    {908, 89},      // 24 dB
    {909, 90},      // 36 dB
    {910, 91},      // 42 dB
    {911, 92},      // 48 dB
    {912, 93},      // 54 dB
    {913, 94},      // 66 dB
    {914, 95},      // 72 dB
    {915, 96},      // 78 dB
    {916, 97},      // 84 dB
    {917, 98},      // 90 dB
    {918, 100},     // ?
    {919, 101},     // 1 us
    {920, 102},     // ?
    {921, 103},     // ?
    {922, 104},     // 330 us
    {923, 105},     // ?
    {924, 106},     // 2.5x
    {925, 107},     // 5x
    {926, 108},     // L2 CONTINUOUS
    {927, 109},     // L2 LONG TIME
    {928, 110},     // L1 & L2
    {929, 111},     // L1 - L2
    {930, 114},     // CABLE
    {931, 115},     // LOADED
    {932, 116},     // NON-LOADED
    {933, 117},     // VOP
    {934, 118},     // VOP
    {935, 119},     // PVF
    {936, 120},     // V
    {937, 121},     // V/2
    {938, 123},     // SETUP TYPE
    {939, 124},     // SETUP
    {940, 125},     // PROP VELOCITY
    {941, 127},     // CABLE TYPE
    {942, 99},      // ?
    {943, 710},     // 3 ns
    {944, 128},     // 6 ns
    {945, 129},     // 30 ns
    {946, 130},     // 60 ns
    {947, 131},     // 300 ns
    {948, 132},     // 600 ns
    {949, 133},     // 3 us
    {950, 134},     // 6 us
    {412, 137},     // 1
    {413, 138},     // 2
    {664, 139},     // 3
    {665, 140},     // 4
    {410, 141},     // 5
    {409, 142},     // 6
    {408, 143},     // 7
    {407, 144},     // 8
    {951, 145},     // 9
    {666, 146},     // 10
    {952, 136},     // SMOOTH
    {953, 147},     // CABLE DIAMETER
    {954, 149},     // CABLE RESISTANCE
    {955, 151},     // CABLE TEMPERATURE
    {956, 5},       // DC VOLTAGE
    {957, 6},       // AC VOLTAGE
    {958, 7},       // LOOP RESISTANCE
    {959, 8},       // INSULATION
    {960, 9},       // CAPACITANCE
    {961, 10},      // RESISTIVE BALANCE
    {962, 11},      // CAPACITIVE BALANCE
    {963, 153},     // CABLE LENGTH
    {964, 154},     // CABLE CAPACITANCE
    {791, 155},     // CABLE GND CAPAC
    {965, 157},     // CABLE RESISTANCE 20C
    {966, 158},     // CABLE CONDUCTOR
    {967, 159},     // Cu
    {968, 160},     // Al
    {969, 161},     // CABLE INSULATION
    {970, 162},     // PE
    {971, 163},     // PAPER
    {972, 126},     // CABLE
    {973, 12},      // RFL 3-WIRE
    {974, 13},      // RFL 4-WIRE
    {975, 14},      // RFL SEPARATE PAIR
    {976, 15},      // OPEN LOCATION
    {977, 16},      // LONGITUDINAL BALANCE
    {978, 17},      // NOISE
    {979, 18},      // POWER INFLUENCE
    {980, 19},      // SIGNAL LEVEL
    {981, 20},      // ATTENUATION
    {982, 21},      // RETURN LOSS
    {983, 22},      // IMPEDANCE
    {984, 23},      // LOAD COIL DETECTION
    {985, 24},      // SPECTRUM
    {986, 25},      // DC CURRENT
    {987, 26},      // TONE GENERATOR
    {988, 3415},    // RFL KNOWN LENGTH
    {989, 3416},    // RFL HIGH RESISTANCE
    {990, 29},      // DATA TRANSFER
    {991, 3316},    // SOAK TEST
    {200, 164},     // VollPE
    {201, 165},     // VollPEgefüllt
    {202, 166},     // PapierLagen
    {203, 167},     // PapierBündel
    {204, 168},     // ZellPE
    {205, 169},     // FoamSkinPEgefüllt
    {206, 170},     // VollPETragseilkabel
    {207, 176},     // USE TAVIL
    {208, 27},      // AUTO TEST
    {209, 28},      // PAIR IDENTIFICATION
    {210, 177},     // ?
    {211, 178},     // ?
    {212, 179},     // ?
    {213, 180},     // ?
    {214, 181},     // Z
    {215, 182},     // 50 Ohm
    {216, 183},     // 75 Ohm
    {217, 184},     // 93 Ohm
    {218, 185},     // ?
    {219, 3335},    // ACTIVE BRIDGE
    {220, 3336},    // NOISE PROTECTED
    {221, 3337},    // HIGH SENSITIVITY
    {222, 3345},    // BRIDGE
    {223, 112},     // L1 INDIVIDUAL
    {224, 113},     // L2 INDIVIDUAL
    {0, 0},         // end of table
});
static_assert(Rows.size() == ResultCodeRows + 1, "one row per stored code and the end");

constexpr bool ColumnsUnique() {
    for (int32_t i = 0; i < ResultCodeRows; ++i) {
        if (Rows[i].code == 0 || Rows[i].textId == 0) return false;
        for (int32_t j = i + 1; j < ResultCodeRows; ++j)
            if (Rows[i].code == Rows[j].code || Rows[i].textId == Rows[j].textId) return false;
    }
    return Rows[ResultCodeRows].code == 0;
}
static_assert(ColumnsUnique());

}  // namespace

const std::array<ResultCode, ResultCodeRows + 1> ResultCodeTable = Rows;

uint32_t ResultCodeToTextId(uint32_t code) {
    for (const ResultCode& row : ResultCodeTable) {
        if (row.code == 0) break;
        if (row.code == code) return row.textId;
    }
    return 0;
}

uint32_t TextIdToResultCode(uint32_t textId) {
    for (const ResultCode& row : ResultCodeTable) {
        if (row.code == 0) break;
        if (row.textId == textId) return row.code;
    }
    return 0;
}
