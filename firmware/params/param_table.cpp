// The ParamDescriptorTable and the lists its records refer to.
//
// Records, options, labels and units are TextIds, named as param_ids.h and
// the generated text_ids.h give them. A Choice default of 0 means "the first option": validation turns
// it into the first entry of the list.
#include "params.h"
#include "option_tables.h"
#include "../battery/battery.h"
#include "../display/languages.h"
#include "../identity/identity.h"
#include "../memory/results_check.h"
#include "../memory/setup_memory.h"
#include "../memory/stored_browser.h"

namespace {

using A = ParamAccess;

// Packs type, access, format and the no-value bit into the 16-bit flags of a record. Nothing is
// masked here, so an argument wider than its field would spill into the neighbouring one. What the
// format bits mean depends on the type: decimals for Fixed, a kind for DateTime, ParamFormatButton
// for buttons.
constexpr uint16_t Flags(ParamType type, ParamAccess access, uint32_t format = 0, bool allowsNoValue = false) {
    return static_cast<uint16_t>(static_cast<uint32_t>(type) | (static_cast<uint32_t>(access) << ParamAccessShift) |
                                 (format << ParamFormatShift) | (allowsNoValue ? ParamAllowsNoValue : 0));
}

// Both limits are inclusive and compared as unsigned, so a Number can't have a negative limit.
// ParamValidate pulls a value outside them to the nearer one.
constexpr ParamRecord NumberParam(ParamId id, ParamAccess access, uint32_t def, uint32_t lower, uint32_t upper) {
    return {id, 0, def, lower, upper, 0, Flags(ParamType::Number, access)};
}
// Text records refer to their buffer by number; the buffer starts empty.
constexpr ParamRecord TextParam(ParamId id, ParamAccess access, uint32_t buffer, uint32_t help = 0) {
    // The value field holds the buffer number, not text, and the upper field holds the capacity.
    // The capacity counts the terminator, so the longest text is ParamTextCapacity - 1 characters.
    return {id, help, buffer, 0, ParamTextCapacity, 0, Flags(ParamType::Text, access)};
}
// The limits stay 0 because validation doesn't consult them for a Switch: it turns a non-zero
// value into 1.
constexpr ParamRecord SwitchParam(ParamId id, bool on) { return {id, 0, on ? 1u : 0u, 0, 0, 0, Flags(ParamType::Switch, A::Editable)}; }
// The value is the TextId of an option, not its position. The list index sits in the lower field,
// so a patch of ParamField::Lower swaps the options on offer and the validation that follows
// corrects the value.
constexpr ParamRecord ChoiceParam(ParamId id, ParamAccess access, uint32_t def, ParamListIndex list, uint32_t help = 0) {
    return {id, help, def, list, 0, 0, Flags(ParamType::Choice, access)};
}
// The value field selects the entry of ParamOperations and the lower field is the argument that
// ParamRunAction hands to it. Both must therefore come from the table and not from a kept value.
constexpr ParamRecord ActionRow(ParamId id, ParamOperationIndex op, uint32_t argument, uint32_t help = 0) {
    return {id, help, op, argument, 0, 0, Flags(ParamType::Action, A::Editable)};
}
constexpr ParamRecord ActionButton(ParamId id, ParamOperationIndex op, uint32_t argument) {
    return {id, 0, op, argument, 0, 0, Flags(ParamType::Action, A::Editable, ParamFormatButton)};
}
// The value field is the index of a zero-ended list of ParamIds, which ParamGroupRows looks up
// through ParamList.
constexpr ParamRecord GroupParam(ParamId id, ParamAccess access, ParamListIndex rows, bool button, uint32_t help = 0) {
    return {id, help, rows, 0, 0, 0, Flags(ParamType::Group, access, button ? ParamFormatButton : 0)};
}
// Days go into the upper field and matter for the duration kind alone, where validation keeps the
// value below days * 86400 seconds. A duration declared with 0 days would be held at 0.
constexpr ParamRecord DateTimeParam(ParamId id, ParamAccess access, uint32_t kind, uint32_t days = 0, uint32_t help = 0) {
    return {id, help, 0, 0, days, 0, Flags(ParamType::DateTime, access, kind)};
}
// Numbers are scaled integers: 667 with 3 decimals stands for 0.667, with 1 decimal for 66.7.
// Negative limits pass through the unsigned fields as two's complement, so -999 is stored as
// 0xFFFFFC19 and has to be read back as signed.
constexpr ParamRecord FixedParam(ParamId id, int32_t def, int32_t lower, int32_t upper, uint32_t decimals, uint32_t unit,
                                 bool allowsNoValue = false) {
    return {id, 0, static_cast<uint32_t>(def), static_cast<uint32_t>(lower), static_cast<uint32_t>(upper), unit,
            Flags(ParamType::Fixed, A::Editable, decimals, allowsNoValue)};
}

// Marks a record as the instrument's (or a result's), not a setup's.
constexpr ParamRecord KeptOnSetupLoad(ParamRecord r) {
    // The record is a by-value copy, so the wrapper can go around the result of whichever builder
    // made it, leaving its other flags as they were.
    r.flags |= ParamKeptOnSetupLoad;
    return r;
}

// ---- lists (each ends with 0) ----

constexpr uint32_t AutoOffTimes[] = {OptOffTimeOff, OptOffTime5Min, OptOffTime15Min, OptOffTime60Min, 0};
// The record's default is 0, so the first entry here is what a cold start selects. Reordering this
// list, or the one below, changes that default.
constexpr uint32_t SlaveTypes[] = {OptSlaveTypeNone, OptSlaveTypeMorvexs, OptSlaveTypeTavil, 0};
constexpr uint32_t ActiveBridges[] = {OptActiveBridgeNoiseProtected, OptActiveBridgeHighSensitivity, 0};
// TDR, then options that no screen sets
constexpr uint32_t MeasuringModes[] = {
    OptMeasuringModeTdr,
    OptMeasuringModeDcVoltage,
    OptMeasuringModeAcVoltage,
    OptMeasuringModeLoopResistance,
    OptMeasuringModeInsulation,
    OptMeasuringModeCapacitance,
    OptMeasuringModeResistiveBalance,
    OptMeasuringModeCapacitiveBalance,
    OptMeasuringModeRfl3Wire,
    OptMeasuringModeRfl4Wire,
    OptMeasuringModeRflSeparatePair,
    OptMeasuringModeOpenLocation,
    OptMeasuringModeLongitudinalBalance,
    OptMeasuringModeNoise,
    OptMeasuringModePowerInfluence,
    OptMeasuringModeSignalLevel,
    OptMeasuringModeAttenuation,
    OptMeasuringModeReturnLoss,
    OptMeasuringModeImpedance,
    OptMeasuringModeLoadCoilDetection,
    OptMeasuringModeSpectrum,
    OptMeasuringModeDcCurrent,
    OptMeasuringModeToneGenerator,
    OptMeasuringModeRflKnownLength,
    OptMeasuringModeRflHighResistance,
    OptMeasuringModeAutoTest,
    OptMeasuringModePairIdentification,
    OptMeasuringModeDataTransfer,
    OptMeasuringModeSoakTest,
    OptMeasuringModeBridge,
    0,
};
// LANGUAGE, MODE and RANGE come from their tables, so every option has a row.
constexpr auto LanguagesList = [] {
    // One element more than the table has rows. The braces zero the whole array and the loop
    // leaves the last element alone, which gives the terminating 0.
    std::array<uint32_t, LanguageTable.size() + 1> list{};
    for (size_t i = 0; i < LanguageTable.size(); ++i) list[i] = LanguageTable[i].name;
    return list;
}();
// Pins the order of the first four rows. LANGUAGE takes its default from row 0, so moving another
// row to the front would change the language of a cold start.
static_assert(LanguagesList[0] == OptLanguageEnglish && LanguagesList[1] == OptLanguageRussian &&
              LanguagesList[2] == OptLanguageGerman && LanguagesList[3] == OptLanguageFrench);
constexpr auto ModesList = [] {
    std::array<uint32_t, MeasuringModeTable.size() + 1> list{};
    for (size_t i = 0; i < MeasuringModeTable.size(); ++i) list[i] = MeasuringModeTable[i].option;
    return list;
}();
constexpr auto RangesList = [] {
    std::array<uint32_t, RangeTable.size() + 1> list{};
    for (size_t i = 0; i < RangeTable.size(); ++i) list[i] = RangeTable[i].option;
    return list;
}();
// Counted in a step of its own because the size of the array below must be a constant before the
// array can be filled.
constexpr size_t LoadedRangeCount = [] {
    size_t n = 0;
    for (const RangeRow& row : RangeTable) n += row.loaded ? 1 : 0;
    return n;
}();
// Keeps the rows marked loaded in table order, using the same test as the count above. If the two
// tests differed, the list would overrun or would end early.
constexpr auto RangesLoadedList = [] {
    std::array<uint32_t, LoadedRangeCount + 1> list{};
    size_t n = 0;
    for (const RangeRow& row : RangeTable)
        if (row.loaded) list[n++] = row.option;
    return list;
}();
// Plain pointers to the first elements, so that Lists can hold these arrays like the hand-written
// ones. The arrays have static storage, which keeps the pointers constant and valid for the whole
// run.
constexpr const uint32_t* Languages = LanguagesList.data();
constexpr const uint32_t* Modes = ModesList.data();
constexpr const uint32_t* Ranges = RangesList.data();
constexpr const uint32_t* RangesLoaded = RangesLoadedList.data();
// The full set, which the PULSE record names in its descriptor. The dependency pass then replaces
// it with one of the subsets below. Each subset runs from the longest pulse to the shortest, and
// its first entry is what a pulse outside it falls back to.
constexpr uint32_t Pulses[] = {OptPulse330us, OptPulse6us,  OptPulse3us,  OptPulse1us, OptPulse600ns, OptPulse300ns,
                               OptPulse100ns, OptPulse60ns, OptPulse30ns, OptPulse10ns, OptPulse6ns,  OptPulse3ns, 0};
constexpr uint32_t PulsesNonLoaded[] = {OptPulse6us,   OptPulse3us,  OptPulse1us,  OptPulse600ns, OptPulse300ns, OptPulse100ns,
                                        OptPulse60ns,  OptPulse30ns, OptPulse10ns, OptPulse6ns,   OptPulse3ns,   0};
// With one option, validation leaves no choice: whatever PULSE held becomes 330 us once this list
// is applied.
constexpr uint32_t PulsesLoaded[] = {OptPulse330us, 0};
constexpr uint32_t PulsesShort[] = {OptPulse3ns, 0};
constexpr uint32_t Pulses160m[] = {OptPulse6ns, OptPulse3ns, 0};
constexpr uint32_t Pulses320m[] = {OptPulse60ns, OptPulse30ns, OptPulse10ns, 0};
// If PULSE is 10 ns when this list is applied, the look-up fails and the value becomes the first
// entry, 100 ns. At 60 ns it would stay as it is.
constexpr uint32_t Pulses640m[] = {OptPulse100ns, OptPulse60ns, OptPulse30ns, 0};
constexpr uint32_t Pulses1600m[] = {OptPulse1us, OptPulse600ns, OptPulse300ns, 0};
constexpr uint32_t Pulses3200m[] = {OptPulse3us, OptPulse1us, OptPulse600ns, 0};
constexpr uint32_t Pulses6400m[] = {OptPulse6us, OptPulse3us, 0};
constexpr uint32_t PulsesLong[] = {OptPulse6us, 0};
// 90 dB .. 0 dB in steps of 6
constexpr uint32_t Gains[] = {OptGain90dB, OptGain84dB, OptGain78dB, OptGain72dB, OptGain66dB, OptGain60dB,
                              OptGain54dB, OptGain48dB, OptGain42dB, OptGain36dB, OptGain30dB, OptGain24dB,
                              OptGain18dB, OptGain12dB, OptGain6dB,  OptGain0dB,  0};
// The first entry decides more than a label: PV UNIT defaults to it, and the dependency pass then
// takes the V/2 records as the source of the other velocities.
constexpr uint32_t PvUnits[] = {OptPvUnitVHalf, OptPvUnitVop, 0};
constexpr uint32_t Zooms[] = {OptZoom5x, OptZoom2x5, OptZoomOff, 0};
constexpr uint32_t CableKinds[] = {OptCableNonLoaded, OptCableLoaded, 0};
constexpr uint32_t SetupTypes[] = {OptSetupTypeSetup, OptSetupTypePropVelocity, OptSetupTypeCable, 0};
constexpr uint32_t Smooths[] = {OptSmooth10, OptSmooth9, OptSmooth8, OptSmooth7, OptSmooth6,   OptSmooth5,
                                OptSmooth4,  OptSmooth3, OptSmooth2, OptSmooth1, OptSmoothOff, 0};
constexpr uint32_t Conductors[] = {OptCableConductorCu, OptCableConductorAl, 0};
constexpr uint32_t Insulations[] = {
    OptCableInsulationPe,           OptCableInsulationPaper,           OptCableInsulationVollPe,
    OptCableInsulationVollPeGefuellt, OptCableInsulationPapierLagen,   OptCableInsulationPapierBuendel,
    OptCableInsulationZellPe,       OptCableInsulationFoamSkinPeGefuellt, OptCableInsulationVollPeTragseilkabel,
    0,
};
constexpr uint32_t Impedances[] = {OptZ93Ohm, OptZ75Ohm, OptZ50Ohm, 0};
// An empty list rather than a null pointer, so code that walks to the terminating 0 needs no
// special case.
constexpr uint32_t NoIds[] = {0};
// These are ParamIds of rows, not option TextIds. Both are 32-bit ids ended by 0, so they share
// the list format.
constexpr uint32_t GeneralSettingsRows[] = {ParamIdOperatorsName, ParamIdDateTime, ParamIdPowerOffTime,        ParamIdKeyBeep,
                                           ParamIdPvUnit,        ParamIdLanguage, ParamIdLoadFactoryDefaults, ParamIdUpgrade,
                                           0};

// Filled by index, not by position, so the order of the list enumerators can change without
// touching this code. An index that gets no assignment stays null, which ListsComplete turns into
// a build error.
constexpr auto Lists = [] {
    std::array<const uint32_t*, ListCount> lists{};
    lists[ListNone] = NoIds;
    lists[ListAutoOffTime] = AutoOffTimes;
    lists[ListLanguage] = Languages;
    lists[ListSlaveType] = SlaveTypes;
    lists[ListActiveBridge] = ActiveBridges;
    lists[ListMeasuringMode] = MeasuringModes;
    lists[ListMode] = Modes;
    lists[ListRange] = Ranges;
    lists[ListRangeLoaded] = RangesLoaded;
    lists[ListPulse] = Pulses;
    lists[ListPulseNonLoaded] = PulsesNonLoaded;
    lists[ListPulseLoaded] = PulsesLoaded;
    lists[ListPulseShort] = PulsesShort;
    lists[ListPulse160m] = Pulses160m;
    lists[ListPulse320m] = Pulses320m;
    lists[ListPulse640m] = Pulses640m;
    lists[ListPulse1600m] = Pulses1600m;
    lists[ListPulse3200m] = Pulses3200m;
    lists[ListPulse6400m] = Pulses6400m;
    lists[ListPulseLong] = PulsesLong;
    lists[ListGain] = Gains;
    lists[ListPvUnit] = PvUnits;
    lists[ListZoom] = Zooms;
    lists[ListCableKind] = CableKinds;
    lists[ListSetupType] = SetupTypes;
    lists[ListSmooth] = Smooths;
    lists[ListConductor] = Conductors;
    lists[ListInsulation] = Insulations;
    lists[ListImpedance] = Impedances;
    lists[ListGeneralSettings] = GeneralSettingsRows;
    return lists;
}();

// ParamList returns entries without a null check, and validation reads the first element straight
// away. This check at build time is what makes that possible.
constexpr bool ListsComplete() {
    for (const uint32_t* list : Lists)
        if (list == nullptr) return false;
    return true;
}
static_assert(ListsComplete());

constexpr uint32_t ConstLength(const uint32_t* list) {
    uint32_t n = 0;
    while (list[n] != 0) ++n;
    return n;
}
// Catches an entry lost or added by mistake. The count stops at the first 0, so it also catches an
// option id of 0 in the middle, which would cut off the rest.
static_assert(ConstLength(MeasuringModes) == 30);

constexpr bool Contains(const uint32_t* list, uint32_t id) {
    for (; *list != 0; ++list)
        if (*list == id) return true;
    return false;
}
// Each range's default pulse is one it offers.
constexpr bool RangeDefaultsOffered() {
    // The index test comes first, so a row with a bad list index gives a plain false instead of an
    // out-of-range access during constant evaluation. The pulse is then searched in the very list
    // that the dependency pass will offer for that range.
    for (const RangeRow& row : RangeTable)
        if (row.pulses >= ListCount || !Contains(Lists[row.pulses], row.defaultPulse)) return false;
    return true;
}
static_assert(RangeDefaultsOffered());
// The two-pass mode is the one whose blue trace is its second pass.
constexpr bool ModeRowsConsistent() {
    for (const MeasuringModeRow& row : MeasuringModeTable) {
        // This line and the next tie three properties together: two pairs, a second trace from the
        // second pass, and a half amplitude from the second pass. A row has all three or none.
        if ((row.pairs == 2) != (row.second == SecondTrace::SecondPass)) return false;
        if ((row.half == HalfAmplitude::SecondPass) != (row.pairs == 2)) return false;
        // A row that shows the memory trace, or subtracts a reference as tested below, must also
        // be marked as using memory.
        if (row.second == SecondTrace::Memory && !row.memory) return false;
        if (row.subtractsReference && !row.memory) return false;
    }
    return true;
}
static_assert(ModeRowsConsistent());
// Ranges is generated, so 11 here also fixes the number of rows in RangeTable. Adding a range
// means changing this count.
static_assert(ConstLength(Ranges) == 11 && ConstLength(Pulses) == 12 && ConstLength(Gains) == 16);
static_assert(ConstLength(PulsesNonLoaded) == 11 && ConstLength(Smooths) == 11 && ConstLength(Insulations) == 9);
static_assert(ConstLength(GeneralSettingsRows) == 8);

// Lets a button end its screen with a fixed code: the argument in the record comes back as the
// result of ParamRunAction, 0x1001 for SAVE and OK, 1 for CANCEL.
int32_t ReturnArgument(uint32_t argument) { return static_cast<int32_t>(argument); }
// Returns 0, the same result ParamRunAction gives for a record that has no operation to run.
int32_t DoNothing(uint32_t) { return 0; }

// Adapts SetCalibrationDateNow to the signature that the operation table requires; the argument is
// not used.
int32_t SetCalibrationDateOperation(uint32_t) {
    SetCalibrationDateNow();
    return 0;
}

}  // namespace

// The result is never null: an index past the end gives the empty list, and ListsComplete proves
// the other entries are set.
const uint32_t* ParamList(uint32_t listIndex) { return listIndex < Lists.size() ? Lists[listIndex] : NoIds; }

// Filled by position, unlike Lists, so the order must follow ParamOperationIndex exactly; a
// swapped pair would still compile and run the wrong operation. ParamRunAction skips a null entry
// and returns 0.
const std::array<ParamOperation, OpCount> ParamOperations = {
    nullptr,               // OpNone
    ReturnArgument,        // SAVE, CANCEL, OK
    DoNothing,             // PC CONTROL, UPGRADE: nothing to do in the simulator
    LoadFactoryDefaults,
    StoredResultsOperation,
    StoredSetupsOperation,
    SaveSetupOperation,
    LoadDemoResultsOperation,
    AboutOperation,
    SetCalibrationDateOperation,
    BatteryManagerOperation,
    nullptr,               // TODO(cable library): EDIT
    nullptr,               // TODO(cable library): USER
    nullptr,               // TODO(cable library): STD
};

namespace {

// The position of a record is its index in ParamStore too. The velocity defaults agree with each
// other: V/2 of 1000 gives V 2000 and 1000 * 2 / 3 = 667 for PVF and VOP. Their limits follow the
// same ratios, such as 300 * 3 = 900 for V. CABLE RESISTANCE is derived, so its 1000 lasts only
// until the first dependency pass, which makes it 1315 from 1380 at 20 C and 8.0 C.
constexpr auto Descriptors = std::to_array<ParamRecord>({
    ActionRow(ParamIdStoredResults, OpStoredResults, 0, Text::StoredResultsHelp),
    ActionRow(ParamIdStoredSetups, OpStoredSetups, 0, Text::StoredSetupsHelp),
    ActionButton(ParamIdSaveSetup, OpSaveSetup, 0),
    ActionButton(ParamIdStart, OpNone, 0),
    KeptOnSetupLoad(TextParam(ParamIdResultName, A::Editable, 0)),
    TextParam(ParamIdSetupName, A::Editable, 1),
    ActionButton(ParamIdSave, OpReturnArgument, 0x1001),
    ActionButton(ParamIdCancel, OpReturnArgument, 1),
    ActionButton(ParamIdOk, OpReturnArgument, 0x1001),
    ActionRow(ParamIdPcControl, OpDoNothing, 0, Text::PcControlHelp),
    GroupParam(ParamIdGeneralSettings, A::Editable, ListGeneralSettings, false, Text::GeneralSettingsHelp),
    ActionRow(ParamIdLoadDemoResults, OpLoadDemoResults, 0, Text::LoadDemoResultsHelp),
    ActionRow(ParamIdLoadFactoryDefaults, OpLoadFactoryDefaults, 1, Text::LoadFactoryDefaultsHelp),
    ActionRow(ParamIdUpgrade, OpDoNothing, 0, Text::UpgradeHelp),
    ActionRow(ParamIdAbout, OpAbout, 0, Text::AboutHelp),
    ActionRow(ParamIdSetCalibrationDate, OpSetCalibrationDate, 0),
    KeptOnSetupLoad(TextParam(ParamIdOperatorsName, A::Editable, 2, Text::OperatorsNameHelp)),
    DateTimeParam(ParamIdDateTime, A::Editable, DateTimeKindClock, 0, Text::DateTimeHelp),
    DateTimeParam(ParamIdTime, A::Editable, DateTimeKindValue),
    DateTimeParam(ParamIdStartTime, A::ReadOnly, DateTimeKindValue),
    DateTimeParam(ParamIdDuration, A::ReadOnly, DateTimeKindDuration, 1000),
    KeptOnSetupLoad(ChoiceParam(ParamIdPowerOffTime, A::Editable, OptOffTime15Min, ListAutoOffTime, Text::PowerOffTimeHelp)),
    KeptOnSetupLoad(ChoiceParam(ParamIdLightOffTime, A::Editable, OptOffTime5Min, ListAutoOffTime, Text::LightOffTimeHelp)),
    KeptOnSetupLoad(SwitchParam(ParamIdKeyBeep, true)),
    KeptOnSetupLoad(SwitchParam(ParamIdSaveWarning, true)),
    KeptOnSetupLoad(SwitchParam(ParamIdLowBattBeep, true)),
    KeptOnSetupLoad(ChoiceParam(ParamIdLanguage, A::Editable, LanguageTable[0].name, ListLanguage, Text::LanguageHelp)),
    ActionRow(ParamIdBatteryManager, OpBatteryManager, 0, Text::BatteryManagerHelp),
    NumberParam(ParamIdServiceFunction, A::Editable, 0, 0, 65535),
    ActionRow(ParamIdStartServiceFunction, OpNone, 0),
    TextParam(ParamIdSerialNumber, A::ReadOnly, 3),
    TextParam(ParamIdSoftwareVersion, A::ReadOnly, 4),
    TextParam(ParamIdSlaveSerialNum, A::Hidden, 5),
    TextParam(ParamIdSlaveSwVersion, A::Hidden, 6),
    KeptOnSetupLoad(ChoiceParam(ParamIdSlaveType, A::Editable, 0, ListSlaveType)),
    KeptOnSetupLoad(ChoiceParam(ParamIdActiveBridge, A::Editable, 0, ListActiveBridge)),
    ChoiceParam(ParamIdMeasuringMode, A::Editable, 0, ListMeasuringMode),
    GroupParam(ParamIdBlankSoftKey, A::Placeholder, ListNone, true),
    GroupParam(ParamIdBlankRow, A::Placeholder, ListNone, false),
    ActionButton(ParamIdMeas, OpNone, 0),
    ChoiceParam(ParamIdMode, A::Editable, 0, ListMode),
    ChoiceParam(ParamIdRange, A::Editable, OptRange3200m, ListRange),
    ChoiceParam(ParamIdPulse, A::Editable, OptPulse10ns, ListPulse),
    ChoiceParam(ParamIdGain, A::Editable, OptGain0dB, ListGain),
    KeptOnSetupLoad(ChoiceParam(ParamIdPvUnit, A::Editable, 0, ListPvUnit)),
    FixedParam(ParamIdPvf, 667, 300, 999, 3, Text::None),
    FixedParam(ParamIdVop, 667, 300, 999, 1, Text::UnitPercent),
    FixedParam(ParamIdV, 2000, 900, 2999, 1, Text::UnitMPerUs),
    FixedParam(ParamIdVHalf, 1000, 450, 1499, 1, Text::UnitMPerUs),
    ChoiceParam(ParamIdZoom, A::Editable, OptZoomOff, ListZoom),
    ChoiceParam(ParamIdCable, A::Editable, 0, ListCableKind),
    FixedParam(ParamIdPvfLoaded, 67, 8, 200, 3, Text::None),
    FixedParam(ParamIdVopLoaded, 67, 8, 200, 1, Text::UnitPercent),
    FixedParam(ParamIdVLoaded, 200, 24, 600, 1, Text::UnitMPerUs),
    FixedParam(ParamIdVHalfLoaded, 100, 12, 300, 1, Text::UnitMPerUs),
    ChoiceParam(ParamIdSetupType, A::Hidden, 0, ListSetupType),
    TextParam(ParamIdCableType, A::Editable, 7),
    ChoiceParam(ParamIdSmooth, A::Editable, OptSmoothOff, ListSmooth),
    FixedParam(ParamIdCableDiameter, 40, 1, 999, 2, Text::UnitMm, true),
    FixedParam(ParamIdCableResistance, 1000, 1, 30000, 1, Text::UnitOhmPerKm),
    FixedParam(ParamIdCableTemperature, 80, -999, 999, 1, Text::UnitCelsius),
    FixedParam(ParamIdCableLength, 1000, 1, 32000, 0, Text::UnitMetres, true),
    FixedParam(ParamIdCableCapacitance, 490, 1, 30000, 1, Text::UnitNfPerKm),
    FixedParam(ParamIdCableGndCapac, 480, 1, 30000, 1, Text::UnitNfPerKm),
    FixedParam(ParamIdCableResistance20C, 1380, 1, 30000, 1, Text::UnitOhmPerKm),
    ChoiceParam(ParamIdCableConductor, A::Editable, 0, ListConductor),
    ChoiceParam(ParamIdCableInsulation, A::Editable, OptCableInsulationPe, ListInsulation),
    ActionButton(ParamIdEdit, OpCableEdit, 0),
    ActionButton(ParamIdUser, OpCableUser, 0),
    ActionButton(ParamIdStd, OpCableStd, 0),
    SwitchParam(ParamIdUseTavil, false),
    ChoiceParam(ParamIdZ, A::Hidden, OptZ50Ohm, ListImpedance),
    ParamRecord{},   // end of table
});
// The array takes its size from the initializer, so a record added without raising ParamCount
// stops the build here. The extra one is the end record.
static_assert(Descriptors.size() == ParamCount + 1);

// Every Text record owns a buffer of its own, and only the last record ends
// the table.
constexpr bool TextBuffersDistinct() {
    // One bit per buffer number. The table uses the numbers 0 to 7, so the mask must end as 0xFF.
    uint32_t seen = 0;
    for (size_t i = 0; i < ParamCount; ++i) {
        const ParamRecord& r = Descriptors[i];
        // An id of 0 before the end would stop the rebuild loop there and leave the later records
        // unset.
        if (r.id == 0) return false;
        if (ParamRecordType(r) != ParamType::Text) continue;
        // The range test stands before the shift, so that a wild buffer number can't shift past
        // the width of the mask. Two records with one buffer would overwrite each other's text.
        if (r.value >= ParamTextBufferCount || (seen & (1u << r.value)) != 0) return false;
        seen |= 1u << r.value;
    }
    // Comparing with the full mask also demands that no buffer is left without an owner.
    return seen == (1u << ParamTextBufferCount) - 1 && Descriptors[ParamCount].id == 0;
}
static_assert(TextBuffersDistinct());

// ParamFind stops at the first match, so the second of two records with the same id could not be
// reached by id.
constexpr bool IdsUnique() {
    for (size_t i = 0; i < ParamCount; ++i)
        for (size_t j = i + 1; j < ParamCount; ++j)
            if (Descriptors[i].id == Descriptors[j].id) return false;
    return true;
}
static_assert(IdsUnique());

constexpr size_t KeptOnSetupLoadCount = [] {
    size_t n = 0;
    for (const ParamRecord& r : Descriptors) n += ParamRecordKeptOnSetupLoad(r) ? 1 : 0;
    return n;
}();
// Collected from the flags, so wrapping a record in KeptOnSetupLoad is all it takes to add it
// here. The array has one spare zero element, which ends the list for the IdList functions.
constexpr auto KeptOnSetupLoadIds = [] {
    std::array<uint32_t, KeptOnSetupLoadCount + 1> ids{};
    size_t n = 0;
    for (const ParamRecord& r : Descriptors)
        if (ParamRecordKeptOnSetupLoad(r)) ids[n++] = r.id;
    return ids;
}();

}  // namespace

const uint32_t* const ParamsKeptOnSetupLoad = KeptOnSetupLoadIds.data();

// The constant originals. Patches and edits go to ParamStore, so a rebuild can take defaults,
// limits and access from here again.
const std::array<ParamRecord, ParamCount + 1> ParamDescriptorTable = Descriptors;
