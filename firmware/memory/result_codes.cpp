// The ResultCodeTable: the stable codes under which stored results keep
// their settings (ParamIds) and Choice options (option TextIds), by the
// texts' names (the Reserved ones have no text here). The codes
// are fixed by the results already stored; a row is never changed or
// reused, only added. Both columns are free of duplicates, and a look-up
// takes the first matching row.
#include "result_memory.h"
#include "text_ids.h"

namespace {

// Translates between the numbers kept in stored results and the TextIds the program works with, in
// both directions. One constexpr list of pairs is checked while compiling, then copied into the
// table that both look-up functions scan from the front. The scan stops at a row with code 0, so
// that row has to stay last and a new pair goes in before it. Rows are not sorted by code (786 and
// 787 stand between 752 and 753), so a search cannot stop early at a larger code.
constexpr auto Rows = std::to_array<ResultCode>({
    {1, Text::ResultName},
    {2, Text::StartTime},
    {3, Text::Duration},
    {4, Text::OperatorsName},
    {5, Text::SetupName},
    {6, Text::Time},
    {10, Text::MeasuringMode},
    {47, Text::Off},
    {304, Text::SlaveTypeNone},
    {594, Text::Gain6dB},
    {742, Text::Mode},
    {743, Text::ModeL1Continuous},
    {744, Text::ModeL1LongTime},
    {745, Text::ModeXtalk},
    {746, Text::ModeL1AndMemory},
    {747, Text::ModeL1MinusMemory},
    {748, Text::Range},
    {749, Text::Reserved49},
    {750, Text::Reserved50},
    {751, Text::Reserved51},
    {752, Text::Reserved52},
    {786, Text::Reserved53},
    {787, Text::Reserved54},
    {753, Text::Pulse},
    {754, Text::Pulse10ns},
    {755, Text::Reserved57},
    {756, Text::Reserved58},
    {757, Text::Pulse100ns},
    {758, Text::Reserved60},
    {759, Text::Reserved61},
    {784, Text::Reserved62},
    {785, Text::Reserved63},
    {760, Text::Gain},
    {761, Text::Gain0dB},
    {762, Text::Gain30dB},
    {763, Text::Reserved67},
    {764, Text::Reserved68},
    {788, Text::Gain60dB},
    {765, Text::Pvf},
    {766, Text::V},
    {767, Text::VHalf},
    {768, Text::PvUnit},
    {739, Text::MeasuringModeTdr},
    {1071, Text::SerialNumber},
    {1074, Text::SoftwareVersion},
    {1075, Text::SlaveSerialNum},
    {1076, Text::SlaveSwVersion},
    {895, Text::Range16m},
    {896, Text::Range32m},
    {897, Text::Range64m},
    {898, Text::Range160m},
    {899, Text::Range320m},
    {900, Text::Range640m},
    {901, Text::Range1600m},
    {902, Text::Range3200m},
    {903, Text::Range6400m},
    {904, Text::Range16000m},
    {905, Text::Range32000m},
    {906, Text::Gain12dB},
    {907, Text::Gain18dB},
    {908, Text::Gain24dB},
    {909, Text::Gain36dB},
    {910, Text::Gain42dB},
    {911, Text::Gain48dB},
    {912, Text::Gain54dB},
    {913, Text::Gain66dB},
    {914, Text::Gain72dB},
    {915, Text::Gain78dB},
    {916, Text::Gain84dB},
    {917, Text::Gain90dB},
    {918, Text::Reserved100},
    {919, Text::Pulse1us},
    {920, Text::Reserved102},
    {921, Text::Reserved103},
    {922, Text::Pulse330us},
    {923, Text::Reserved105},
    {924, Text::Zoom2x5},
    {925, Text::Zoom5x},
    {926, Text::ModeL2Continuous},
    {927, Text::ModeL2LongTime},
    {928, Text::ModeL1AndL2},
    {929, Text::ModeL1MinusL2},
    {930, Text::Cable},
    {931, Text::CableLoaded},
    {932, Text::CableNonLoaded},
    {933, Text::Vop},
    {934, Text::VopLoaded},
    {935, Text::PvfLoaded},
    {936, Text::VLoaded},
    {937, Text::VHalfLoaded},
    {938, Text::SetupType},
    {939, Text::SetupTypeSetup},
    {940, Text::SetupTypePropVelocity},
    {941, Text::CableType},
    {942, Text::Reserved99},
    {943, Text::Pulse3ns},
    {944, Text::Pulse6ns},
    {945, Text::Pulse30ns},
    {946, Text::Pulse60ns},
    {947, Text::Pulse300ns},
    {948, Text::Pulse600ns},
    {949, Text::Pulse3us},
    {950, Text::Pulse6us},
    {412, Text::Smooth1},
    {413, Text::Smooth2},
    {664, Text::Smooth3},
    {665, Text::Smooth4},
    {410, Text::Smooth5},
    {409, Text::Smooth6},
    {408, Text::Smooth7},
    {407, Text::Smooth8},
    {951, Text::Smooth9},
    {666, Text::Smooth10},
    {952, Text::Smooth},
    {953, Text::CableDiameter},
    {954, Text::CableResistance},
    {955, Text::CableTemperature},
    {956, Text::MeasuringModeDcVoltage},
    {957, Text::MeasuringModeAcVoltage},
    {958, Text::MeasuringModeLoopResistance},
    {959, Text::MeasuringModeInsulation},
    {960, Text::MeasuringModeCapacitance},
    {961, Text::MeasuringModeResistiveBalance},
    {962, Text::MeasuringModeCapacitiveBalance},
    {963, Text::CableLength},
    {964, Text::CableCapacitance},
    {791, Text::CableGndCapac},
    {965, Text::CableResistance20C},
    {966, Text::CableConductor},
    {967, Text::CableConductorCu},
    {968, Text::CableConductorAl},
    {969, Text::CableInsulation},
    {970, Text::CableInsulationPe},
    {971, Text::CableInsulationPaper},
    {972, Text::SetupTypeCable},
    {973, Text::MeasuringModeRfl3Wire},
    {974, Text::MeasuringModeRfl4Wire},
    {975, Text::MeasuringModeRflSeparatePair},
    {976, Text::MeasuringModeOpenLocation},
    {977, Text::MeasuringModeLongitudinalBalance},
    {978, Text::MeasuringModeNoise},
    {979, Text::MeasuringModePowerInfluence},
    {980, Text::MeasuringModeSignalLevel},
    {981, Text::MeasuringModeAttenuation},
    {982, Text::MeasuringModeReturnLoss},
    {983, Text::MeasuringModeImpedance},
    {984, Text::MeasuringModeLoadCoilDetection},
    {985, Text::MeasuringModeSpectrum},
    {986, Text::MeasuringModeDcCurrent},
    {987, Text::MeasuringModeToneGenerator},
    {988, Text::MeasuringModeRflKnownLength},
    {989, Text::MeasuringModeRflHighResistance},
    {990, Text::MeasuringModeDataTransfer},
    {991, Text::MeasuringModeSoakTest},
    {200, Text::CableInsulationVollPe},
    {201, Text::CableInsulationVollPeGefuellt},
    {202, Text::CableInsulationPapierLagen},
    {203, Text::CableInsulationPapierBuendel},
    {204, Text::CableInsulationZellPe},
    {205, Text::CableInsulationFoamSkinPeGefuellt},
    {206, Text::CableInsulationVollPeTragseilkabel},
    {207, Text::UseTavil},
    {208, Text::MeasuringModeAutoTest},
    {209, Text::MeasuringModePairIdentification},
    {210, Text::Reserved177},
    {211, Text::Reserved178},
    {212, Text::Reserved179},
    {213, Text::Reserved180},
    {214, Text::Z},
    {215, Text::Z50Ohm},
    {216, Text::Z75Ohm},
    {217, Text::Z93Ohm},
    {218, Text::Reserved185},
    {219, Text::ActiveBridge},
    {220, Text::ActiveBridgeNoiseProtected},
    {221, Text::ActiveBridgeHighSensitivity},
    {222, Text::MeasuringModeBridge},
    {223, Text::ModeL1Individual},
    {224, Text::ModeL2Individual},
    {0, 0},         // end of table
});
// The array's size is counted from the rows written above, so adding a pair fails here until
// ResultCodeRows is raised by one as well. The extra 1 is the end row, which ResultCodeRows does
// not count.
static_assert(Rows.size() == ResultCodeRows + 1, "one row per stored code and the end");

// Compares each pair of rows in both columns at compile time. Unique codes and unique TextIds make
// the two look-ups inverses of each other: 412 gives Text::Smooth1, and Text::Smooth1 gives 412
// again.
constexpr bool ColumnsUnique() {
    // The bound leaves out the end row, whose zeros the next test would reject.
    for (int32_t i = 0; i < ResultCodeRows; ++i) {
        // Zero is reserved in both columns. A code of 0 in the middle would end every scan there
        // and hide the rows behind it, and a TextId of 0 could not be told from the answer for an
        // unknown code.
        if (Rows[i].code == 0 || Rows[i].textId == 0) return false;
        // Starting at i + 1 compares each pair once and never a row with itself.
        for (int32_t j = i + 1; j < ResultCodeRows; ++j)
            if (Rows[i].code == Rows[j].code || Rows[i].textId == Rows[j].textId) return false;
    }
    // The last element must carry the end mark, since both look-ups break on code 0.
    return Rows[ResultCodeRows].code == 0;
}
// A duplicate or misplaced zero stops the build, so the look-ups need no check of their own at run
// time.
static_assert(ColumnsUnique());

}  // namespace

// The types match only if Rows has exactly ResultCodeRows + 1 elements.
const std::array<ResultCode, ResultCodeRows + 1> ResultCodeTable = Rows;

// A linear scan over the code column. Code 786 passes the row of 752 and answers Text::Reserved53;
// code 7 has no row, reaches the end row and answers 0. Codes and TextIds are separate numberings:
// 413 is the code of Smooth2 here, while keypad.h uses 413 for an "OFF" option.
uint32_t ResultCodeToTextId(uint32_t code) {
    for (const ResultCode& row : ResultCodeTable) {
        // The end row is left before it is compared, so its zeros never count as a match.
        if (row.code == 0) break;
        if (row.code == code) return row.textId;
    }
    // Reached for a code without a row, 0 included. No row before the end has TextId 0, so a
    // caller can take 0 as "unknown".
    return 0;
}

// The same scan over the other column, for turning a setting or option into its stored code:
// Text::Smooth3 gives 664. The codes of neighbouring options need not be neighbours (Smooth2 is
// 413, Smooth3 is 664), so each option has to be looked up by itself, not counted on from the
// first.
uint32_t TextIdToResultCode(uint32_t textId) {
    for (const ResultCode& row : ResultCodeTable) {
        if (row.code == 0) break;
        if (row.textId == textId) return row.code;
    }
    // A TextId without a row gives 0, which is no row's code. A setting or option that is to be
    // stored under a code of its own therefore needs a row first.
    return 0;
}
