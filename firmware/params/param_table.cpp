// The ParamDescriptorTable and the lists its records refer to.
//
// Option, label and unit numbers are TextIds; the English text is given in the
// comments. A Choice default of 0 means "the first option": validation turns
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

constexpr uint16_t Flags(ParamType type, ParamAccess access, uint32_t format = 0, bool allowsNoValue = false) {
    return static_cast<uint16_t>(static_cast<uint32_t>(type) | (static_cast<uint32_t>(access) << ParamAccessShift) |
                                 (format << ParamFormatShift) | (allowsNoValue ? ParamAllowsNoValue : 0));
}

constexpr ParamRecord NumberParam(ParamId id, ParamAccess access, uint32_t def, uint32_t lower, uint32_t upper) {
    return {id, 0, def, lower, upper, 0, Flags(ParamType::Number, access)};
}
// Text records refer to their buffer by number; the buffer starts empty.
constexpr ParamRecord TextParam(ParamId id, ParamAccess access, uint32_t buffer, uint32_t help = 0) {
    return {id, help, buffer, 0, ParamTextCapacity, 0, Flags(ParamType::Text, access)};
}
constexpr ParamRecord SwitchParam(ParamId id, bool on) { return {id, 0, on ? 1u : 0u, 0, 0, 0, Flags(ParamType::Switch, A::Editable)}; }
constexpr ParamRecord ChoiceParam(ParamId id, ParamAccess access, uint32_t def, ParamListIndex list, uint32_t help = 0) {
    return {id, help, def, list, 0, 0, Flags(ParamType::Choice, access)};
}
constexpr ParamRecord ActionRow(ParamId id, ParamOperationIndex op, uint32_t argument, uint32_t help = 0) {
    return {id, help, op, argument, 0, 0, Flags(ParamType::Action, A::Editable)};
}
constexpr ParamRecord ActionButton(ParamId id, ParamOperationIndex op, uint32_t argument) {
    return {id, 0, op, argument, 0, 0, Flags(ParamType::Action, A::Editable, ParamFormatButton)};
}
constexpr ParamRecord GroupParam(ParamId id, ParamAccess access, ParamListIndex rows, bool button, uint32_t help = 0) {
    return {id, help, rows, 0, 0, 0, Flags(ParamType::Group, access, button ? ParamFormatButton : 0)};
}
constexpr ParamRecord DateTimeParam(ParamId id, ParamAccess access, uint32_t kind, uint32_t days = 0, uint32_t help = 0) {
    return {id, help, 0, 0, days, 0, Flags(ParamType::DateTime, access, kind)};
}
constexpr ParamRecord FixedParam(ParamId id, int32_t def, int32_t lower, int32_t upper, uint32_t decimals, uint32_t unit,
                                 bool allowsNoValue = false) {
    return {id, 0, static_cast<uint32_t>(def), static_cast<uint32_t>(lower), static_cast<uint32_t>(upper), unit,
            Flags(ParamType::Fixed, A::Editable, decimals, allowsNoValue)};
}

// Marks a record as the instrument's (or a result's), not a setup's.
constexpr ParamRecord KeptOnSetupLoad(ParamRecord r) {
    r.flags |= ParamKeptOnSetupLoad;
    return r;
}

// ---- lists (each ends with 0) ----

constexpr uint32_t AutoOffTimes[] = {413, 414, 415, 416, 0};   // OFF, 5 min, 15 min, 60 min
constexpr uint32_t SlaveTypes[] = {35, 3003, 3002, 0};         // NONE, MORVEXS, TAVIL
constexpr uint32_t ActiveBridges[] = {3336, 3337, 0};          // NOISE PROTECTED, HIGH SENSITIVITY
// TDR, then options that no screen sets
constexpr uint32_t MeasuringModes[] = {
    4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 3415, 3416, 27, 28, 29, 3316, 3345, 0,
};
// LANGUAGE, MODE and RANGE come from their tables, so every option has a row.
constexpr auto LanguagesList = [] {
    std::array<uint32_t, LanguageTable.size() + 1> list{};
    for (size_t i = 0; i < LanguageTable.size(); ++i) list[i] = LanguageTable[i].name;
    return list;
}();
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
constexpr size_t LoadedRangeCount = [] {
    size_t n = 0;
    for (const RangeRow& row : RangeTable) n += row.loaded ? 1 : 0;
    return n;
}();
constexpr auto RangesLoadedList = [] {
    std::array<uint32_t, LoadedRangeCount + 1> list{};
    size_t n = 0;
    for (const RangeRow& row : RangeTable)
        if (row.loaded) list[n++] = row.option;
    return list;
}();
constexpr const uint32_t* Languages = LanguagesList.data();
constexpr const uint32_t* Modes = ModesList.data();
constexpr const uint32_t* Ranges = RangesList.data();
constexpr const uint32_t* RangesLoaded = RangesLoadedList.data();
// 330 us, 6 us, 3 us, 1 us, 600 ns, 300 ns, 100 ns, 60 ns, 30 ns, 10 ns, 6 ns, 3 ns
constexpr uint32_t Pulses[] = {104, 134, 133, 101, 132, 131, 59, 130, 129, 56, 128, 710, 0};
constexpr uint32_t PulsesNonLoaded[] = {134, 133, 101, 132, 131, 59, 130, 129, 56, 128, 710, 0};
constexpr uint32_t PulsesLoaded[] = {104, 0};
constexpr uint32_t PulsesShort[] = {710, 0};
constexpr uint32_t Pulses160m[] = {128, 710, 0};
constexpr uint32_t Pulses320m[] = {130, 129, 56, 0};
constexpr uint32_t Pulses640m[] = {59, 130, 129, 0};
constexpr uint32_t Pulses1600m[] = {101, 132, 131, 0};
constexpr uint32_t Pulses3200m[] = {133, 101, 132, 0};
constexpr uint32_t Pulses6400m[] = {134, 133, 0};
constexpr uint32_t PulsesLong[] = {134, 0};
// 90 dB .. 0 dB in steps of 6
constexpr uint32_t Gains[] = {98, 97, 96, 95, 94, 69, 93, 92, 91, 90, 66, 89, 88, 87, 41, 65, 0};
constexpr uint32_t PvUnits[] = {72, 117, 0};            // V/2, VOP
constexpr uint32_t Zooms[] = {107, 106, 135, 0};        // 5x, 2.5x, OFF
constexpr uint32_t CableKinds[] = {116, 115, 0};        // NON-LOADED, LOADED
constexpr uint32_t SetupTypes[] = {124, 125, 126, 0};   // SETUP, PROP VELOCITY, CABLE
constexpr uint32_t Smooths[] = {146, 145, 144, 143, 142, 141, 140, 139, 138, 137, 135, 0};   // 10 .. 1, OFF
constexpr uint32_t Conductors[] = {159, 160, 0};        // Cu, Al
constexpr uint32_t Insulations[] = {162, 163, 164, 165, 166, 167, 168, 169, 170, 0};
constexpr uint32_t Impedances[] = {184, 183, 182, 0};   // 93 Ohm, 75 Ohm, 50 Ohm
constexpr uint32_t NoIds[] = {0};
// OPERATOR'S NAME, DATE-TIME, POWER OFF TIME, KEY BEEP, PV UNIT, LANGUAGE,
// LOAD FACTORY DEFAULTS, UPGRADE
constexpr uint32_t GeneralSettingsRows[] = {408, 406, 411, 409, 73, 420, 418, 404, 0};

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
static_assert(ConstLength(MeasuringModes) == 30);

constexpr bool Contains(const uint32_t* list, uint32_t id) {
    for (; *list != 0; ++list)
        if (*list == id) return true;
    return false;
}
// Each range's default pulse is one it offers.
constexpr bool RangeDefaultsOffered() {
    for (const RangeRow& row : RangeTable)
        if (row.pulses >= ListCount || !Contains(Lists[row.pulses], row.defaultPulse)) return false;
    return true;
}
static_assert(RangeDefaultsOffered());
// The two-pass mode is the one whose blue trace is its second pass.
constexpr bool ModeRowsConsistent() {
    for (const MeasuringModeRow& row : MeasuringModeTable) {
        if ((row.pairs == 2) != (row.second == SecondTrace::SecondPass)) return false;
        if ((row.half == HalfAmplitude::SecondPass) != (row.pairs == 2)) return false;
        if (row.second == SecondTrace::Memory && !row.memory) return false;
        if (row.subtractsReference && !row.memory) return false;
    }
    return true;
}
static_assert(ModeRowsConsistent());
static_assert(ConstLength(Ranges) == 11 && ConstLength(Pulses) == 12 && ConstLength(Gains) == 16);
static_assert(ConstLength(PulsesNonLoaded) == 11 && ConstLength(Smooths) == 11 && ConstLength(Insulations) == 9);
static_assert(ConstLength(GeneralSettingsRows) == 8);

int32_t ReturnArgument(uint32_t argument) { return static_cast<int32_t>(argument); }
int32_t DoNothing(uint32_t) { return 0; }

int32_t SetCalibrationDateOperation(uint32_t) {
    SetCalibrationDateNow();
    return 0;
}

}  // namespace

const uint32_t* ParamList(uint32_t listIndex) { return listIndex < Lists.size() ? Lists[listIndex] : NoIds; }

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

constexpr auto Descriptors = std::to_array<ParamRecord>({
    ActionRow(429, OpStoredResults, 0, 478),                        // STORED RESULTS
    ActionRow(430, OpStoredSetups, 0, 479),                         // STORED SETUPS
    ActionButton(433, OpSaveSetup, 0),                              // Save setup
    ActionButton(32, OpNone, 0),                                    // Start
    KeptOnSetupLoad(TextParam(438, A::Editable, 0)),                                 // RESULT NAME
    TextParam(439, A::Editable, 1),                                 // SETUP NAME
    ActionButton(464, OpReturnArgument, 0x1001),                    // SAVE
    ActionButton(465, OpReturnArgument, 1),                         // CANCEL
    ActionButton(466, OpReturnArgument, 0x1001),                    // OK
    ActionRow(437, OpDoNothing, 0, 480),                            // PC CONTROL
    GroupParam(403, A::Editable, ListGeneralSettings, false, 481),  // GENERAL SETTINGS
    ActionRow(548, OpLoadDemoResults, 0, 549),                      // LOAD DEMO RESULTS
    ActionRow(418, OpLoadFactoryDefaults, 1, 419),                  // LOAD FACTORY DEFAULTS
    ActionRow(404, OpDoNothing, 0, 405),                            // UPGRADE
    ActionRow(551, OpAbout, 0, 552),                                // ABOUT
    ActionRow(559, OpSetCalibrationDate, 0),                        // SET CALIBRATION DATE
    KeptOnSetupLoad(TextParam(408, A::Editable, 2, 482)),                            // OPERATOR'S NAME
    DateTimeParam(406, A::Editable, DateTimeKindClock, 0, 485),     // DATE-TIME
    DateTimeParam(428, A::Editable, DateTimeKindValue),             // TIME
    DateTimeParam(468, A::ReadOnly, DateTimeKindValue),             // START TIME
    DateTimeParam(469, A::ReadOnly, DateTimeKindDuration, 1000),    // DURATION
    KeptOnSetupLoad(ChoiceParam(411, A::Editable, 415, ListAutoOffTime, 483)),       // POWER OFF TIME: 15 min
    KeptOnSetupLoad(ChoiceParam(412, A::Editable, 414, ListAutoOffTime, 484)),       // LIGHT OFF TIME: 5 min
    KeptOnSetupLoad(SwitchParam(409, true)),                                         // KEY BEEP
    KeptOnSetupLoad(SwitchParam(410, true)),                                         // SAVE WARNING
    KeptOnSetupLoad(SwitchParam(417, true)),                                         // LOW BATT BEEP
    KeptOnSetupLoad(ChoiceParam(420, A::Editable, LanguageTable[0].name, ListLanguage, 421)),  // LANGUAGE: ENGLISH
    ActionRow(435, OpBatteryManager, 0, 436),                       // BATTERY MANAGER
    NumberParam(571, A::Editable, 0, 0, 65535),                     // SERVICE FUNCTION
    ActionRow(572, OpNone, 0),                                      // START SERVICE FUNCTION
    TextParam(544, A::ReadOnly, 3),                                 // Serial number
    TextParam(545, A::ReadOnly, 4),                                 // Software version
    TextParam(546, A::Hidden, 5),                                   // Slave serial num
    TextParam(547, A::Hidden, 6),                                   // Slave SW version
    KeptOnSetupLoad(ChoiceParam(3333, A::Editable, 0, ListSlaveType)),               // SLAVE TYPE
    KeptOnSetupLoad(ChoiceParam(3335, A::Editable, 0, ListActiveBridge)),            // ACTIVE BRIDGE
    ChoiceParam(3, A::Editable, 0, ListMeasuringMode),              // MEASURING MODE
    GroupParam(33, A::Placeholder, ListNone, true),                 // blank soft-key slot
    GroupParam(34, A::Placeholder, ListNone, false),                // blank form row
    ActionButton(31, OpNone, 0),                                    // Meas
    ChoiceParam(42, A::Editable, 0, ListMode),                      // MODE
    ChoiceParam(48, A::Editable, 83, ListRange),                    // RANGE: 3200 m
    ChoiceParam(55, A::Editable, 56, ListPulse),                    // PULSE: 10 ns
    ChoiceParam(64, A::Editable, 65, ListGain),                     // GAIN: 0 dB
    KeptOnSetupLoad(ChoiceParam(73, A::Editable, 0, ListPvUnit)),                    // PV UNIT
    FixedParam(70, 667, 300, 999, 3, 0),                            // PVF
    FixedParam(117, 667, 300, 999, 1, 122),                         // VOP, %
    FixedParam(71, 2000, 900, 2999, 1, 74),                         // V, m/us
    FixedParam(72, 1000, 450, 1499, 1, 74),                         // V/2, m/us
    ChoiceParam(75, A::Editable, 135, ListZoom),                    // ZOOM: OFF
    ChoiceParam(114, A::Editable, 0, ListCableKind),                // CABLE
    FixedParam(119, 67, 8, 200, 3, 0),                              // PVF, loaded cable
    FixedParam(118, 67, 8, 200, 1, 122),                            // VOP, loaded cable
    FixedParam(120, 200, 24, 600, 1, 74),                           // V, loaded cable
    FixedParam(121, 100, 12, 300, 1, 74),                           // V/2, loaded cable
    ChoiceParam(123, A::Hidden, 0, ListSetupType),                  // SETUP TYPE
    TextParam(127, A::Editable, 7),                                 // CABLE TYPE
    ChoiceParam(136, A::Editable, 135, ListSmooth),                 // SMOOTH: OFF
    FixedParam(147, 40, 1, 999, 2, 148, true),                      // CABLE DIAMETER, mm
    FixedParam(149, 1000, 1, 30000, 1, 150),                        // CABLE RESISTANCE, Ohm/km
    FixedParam(151, 80, -999, 999, 1, 152),                         // CABLE TEMPERATURE, C
    FixedParam(153, 1000, 1, 32000, 0, 514, true),                  // CABLE LENGTH, m
    FixedParam(154, 490, 1, 30000, 1, 156),                         // CABLE CAPACITANCE, nF/km
    FixedParam(155, 480, 1, 30000, 1, 156),                         // CABLE GND CAPAC, nF/km
    FixedParam(157, 1380, 1, 30000, 1, 150),                        // CABLE RESISTANCE 20C, Ohm/km
    ChoiceParam(158, A::Editable, 0, ListConductor),                // CABLE CONDUCTOR
    ChoiceParam(161, A::Editable, 162, ListInsulation),             // CABLE INSULATION: PE
    ActionButton(172, OpCableEdit, 0),                              // EDIT
    ActionButton(173, OpCableUser, 0),                              // USER
    ActionButton(174, OpCableStd, 0),                               // STD
    SwitchParam(176, false),                                        // USE TAVIL
    ChoiceParam(181, A::Hidden, 182, ListImpedance),                // Z: 50 Ohm
    ParamRecord{},                                                  // end of table
});
static_assert(Descriptors.size() == ParamCount + 1);

// Every Text record owns a buffer of its own, and only the last record ends
// the table.
constexpr bool TextBuffersDistinct() {
    uint32_t seen = 0;
    for (size_t i = 0; i < ParamCount; ++i) {
        const ParamRecord& r = Descriptors[i];
        if (r.id == 0) return false;
        if (ParamRecordType(r) != ParamType::Text) continue;
        if (r.value >= ParamTextBufferCount || (seen & (1u << r.value)) != 0) return false;
        seen |= 1u << r.value;
    }
    return seen == (1u << ParamTextBufferCount) - 1 && Descriptors[ParamCount].id == 0;
}
static_assert(TextBuffersDistinct());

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
constexpr auto KeptOnSetupLoadIds = [] {
    std::array<uint32_t, KeptOnSetupLoadCount + 1> ids{};
    size_t n = 0;
    for (const ParamRecord& r : Descriptors)
        if (ParamRecordKeptOnSetupLoad(r)) ids[n++] = r.id;
    return ids;
}();

}  // namespace

const uint32_t* const ParamsKeptOnSetupLoad = KeptOnSetupLoadIds.data();

const std::array<ParamRecord, ParamCount + 1> ParamDescriptorTable = Descriptors;
