// The parameter store: every setting of the instrument as a typed record,
// plus the buttons and sub-form entries of the settings forms.
//
// A record is named by its ParamId, the TextId of its label, so one number
// identifies the setting and prints its label; a Choice holds the TextId of
// its option. The set of records is fixed: ParamsInit rebuilds the store from
// the constant ParamDescriptorTable at every power-on, keeping the values when
// the stored build stamp matches (warm start) and loading the defaults when it
// does not (cold start). A dependency pass then derives the settings that
// follow from others.
//
// Records keep 32-bit fields, so what the record "refers to" (a Text buffer,
// a choice or row list, an Action's operation) is a small index into one of
// the tables below, checked on every use: a value written by ParamSet cannot
// make a reader run off a table.
//
// ParamSet writes without validation by design; a caller that changes several
// values revalidates once with ParamsInit(false).
#pragma once
#include "../state_copy.h"
#include <array>
#include <cstddef>
#include <cstdint>
#include "param_ids.h"

enum class ParamType : uint32_t {
    None = 0,   // what the look-ups answer for an unknown id
    Number = 1,
    Text = 2,
    Switch = 3,
    Choice = 4,
    Action = 5,
    Group = 6,
    DateTime = 7,
    Fixed = 13,
};

enum class ParamAccess : uint32_t { Hidden = 0, Placeholder = 1, ReadOnly = 2, Editable = 3 };

// The flags field: bits 0..4 type, 5..6 access, 7..11 format, 12 allowsNoValue,
// 13 keptOnSetupLoad.
constexpr uint16_t ParamTypeMask = 0x1F;
constexpr uint32_t ParamAccessShift = 5;
constexpr uint16_t ParamAccessMask = 0x3 << ParamAccessShift;
constexpr uint32_t ParamFormatShift = 7;
constexpr uint16_t ParamFormatMask = 0x1F << ParamFormatShift;
constexpr uint16_t ParamAllowsNoValue = 0x1000;
// A setting of the instrument or of a result rather than of a measuring
// setup (language, timers, operator's name...): loading a stored setup to
// measure with, or to list it, leaves it as it is.
constexpr uint16_t ParamKeptOnSetupLoad = 0x2000;

// Format of Action and Group records: a soft-key button rather than a row.
constexpr uint32_t ParamFormatButton = 4;
// Format (kind) of DateTime records.
constexpr uint32_t DateTimeKindValue = 0;
constexpr uint32_t DateTimeKindClock = 1;
constexpr uint32_t DateTimeKindDuration = 3;

// "Not set" in the low half of a Fixed value.
constexpr int32_t NoValue = -32768;

struct ParamRecord {
    uint32_t id;         // ParamId; 0 only in the terminating record
    uint32_t helpText;   // TextId shown by HELP in forms; 0 = none
    uint32_t value;      // by type: number, TextId of the option, seconds, buffer, operation, rows
    uint32_t lower;      // minimum, choice list, or an Action's argument
    uint32_t upper;      // maximum, Text capacity, or a duration's limit in days
    uint32_t unit;       // TextId printed after a number; 0 = none
    uint16_t flags;
};

constexpr ParamType ParamRecordType(const ParamRecord& r) { return static_cast<ParamType>(r.flags & ParamTypeMask); }
constexpr ParamAccess ParamRecordAccess(const ParamRecord& r) {
    return static_cast<ParamAccess>((r.flags & ParamAccessMask) >> ParamAccessShift);
}
constexpr uint32_t ParamRecordFormat(const ParamRecord& r) { return (r.flags & ParamFormatMask) >> ParamFormatShift; }
constexpr bool ParamRecordAllowsNoValue(const ParamRecord& r) { return (r.flags & ParamAllowsNoValue) != 0; }
constexpr bool ParamRecordKeptOnSetupLoad(const ParamRecord& r) { return (r.flags & ParamKeptOnSetupLoad) != 0; }
// The low half of a Fixed value (or of its limits) as a signed number.
constexpr int32_t ParamFixedValue(uint32_t field) { return static_cast<int16_t>(field & 0xFFFF); }

// ---- IdLists: 32-bit ids ended by 0 (choice lists and form lists) ----

// A null list counts as empty.
uint32_t IdListLength(const uint32_t* list);
int32_t IdListIndexOf(const uint32_t* list, uint32_t id);   // -1 when absent
uint32_t IdListAt(const uint32_t* list, uint32_t i);         // callers stay within the list

// ---- the tables the records refer to ----

constexpr size_t ParamCount = 72;
constexpr size_t ParamTextBufferCount = 8;
constexpr uint32_t ParamTextCapacity = 16;

// Lists of choice options, offered subsets and sub-form rows. A Choice's lower
// field and a Group's value hold one of these; ParamList answers the list, an
// empty one for anything that is not an index of the table.
enum ParamListIndex : uint32_t {
    ListNone = 0,
    ListAutoOffTime,
    ListLanguage,
    ListSlaveType,
    ListActiveBridge,
    ListMeasuringMode,
    ListMode,
    ListRange,
    ListRangeLoaded,
    ListPulse,
    ListPulseNonLoaded,
    ListPulseLoaded,
    ListPulseShort,     // 16 m .. 64 m
    ListPulse160m,
    ListPulse320m,
    ListPulse640m,
    ListPulse1600m,
    ListPulse3200m,
    ListPulse6400m,
    ListPulseLong,      // 16000 m, 32000 m
    ListGain,
    ListPvUnit,
    ListZoom,
    ListCableKind,
    ListSetupType,
    ListSmooth,
    ListConductor,
    ListInsulation,
    ListImpedance,
    ListGeneralSettings,
    ListCount,
};
const uint32_t* ParamList(uint32_t listIndex);

// What an Action record runs: its value names one of these, its lower field is
// the argument. The result is the form engine's (0 stay, a nonzero low byte
// closes the form). Operations of modules still to come are null entries and
// run nothing.
using ParamOperation = int32_t (*)(uint32_t argument);
enum ParamOperationIndex : uint32_t {
    OpNone = 0,
    OpReturnArgument,
    OpDoNothing,
    OpLoadFactoryDefaults,
    OpStoredResults,
    OpStoredSetups,
    OpSaveSetup,
    OpLoadDemoResults,
    OpAbout,
    OpSetCalibrationDate,
    OpBatteryManager,
    OpCableEdit,
    OpCableUser,
    OpCableStd,
    OpCount,
};
extern const std::array<ParamOperation, OpCount> ParamOperations;

// ---- the store ----

// The ids of the records marked keptOnSetupLoad, as an IdList in table order.
extern const uint32_t* const ParamsKeptOnSetupLoad;

extern const std::array<ParamRecord, ParamCount + 1> ParamDescriptorTable;

// Retained state: survives power cycles, zero at program start.
extern std::array<ParamRecord, ParamCount + 1> ParamStore;
extern std::array<std::array<char, ParamTextCapacity>, ParamTextBufferCount> ParamTextBuffers;
// "Nov 19 2015 11:00:53": the compiler's date and time of this build, with
// the day space-padded to two characters as the compiler writes it.
extern const char BuildStamp[21];
extern std::array<char, sizeof BuildStamp> StoredBuildStamp;

// Rebuilds the store from the descriptors (warm start keeps values and texts,
// cold start or forceDefaults loads defaults and empties texts), validates
// every record, runs the dependency pass and points the ValueReferences and
// CurrentLanguage at the store. Answers true when the stored build stamp did
// not match (first start), whatever forceDefaults was.
bool ParamsInit(bool forceDefaults);

int32_t ParamFind(ParamId id);                 // index, or -1
uint32_t ParamGet(ParamId id);                 // value field, 0 for an unknown id
int32_t ParamSet(ParamId id, uint32_t value);  // index, or -1 and nothing written
ParamAccess ParamGetAccess(ParamId id);        // Hidden for an unknown id
int32_t ParamSetAccess(ParamId id, uint32_t access);   // access AND 3; -1 for an unknown id
ParamType ParamTypeOf(ParamId id);             // None for an unknown id
const uint32_t* ParamChoices(ParamId id);      // null unless a Choice record
// The Text buffer of a Text record (read and write the text through it);
// null for an unknown id, another type, or a damaged reference.
char* ParamTextBuffer(ParamId id);
char* ParamTextBufferAt(int32_t index);
// The rows of a Group record (empty list for anything else).
const uint32_t* ParamGroupRows(int32_t index);
// Runs the operation of the Action record at index with its argument;
// 0 when it is not an Action or has no operation.
int32_t ParamRunAction(int32_t index);

// Corrects one record's value by its type; an index outside the store does
// nothing.
void ParamValidate(int32_t index);
// Derives velocity representations, offered RANGE and PULSE lists and the
// temperature-compensated cable resistance.
void ParamsDependencyPass();

// ---- patches ----

enum class ParamField : uint32_t { Access = 1, Value = 2, Lower = 3, Upper = 4, Format = 5, Unit = 6 };
struct ParamPatch {
    ParamId id;   // 0 ends the list
    ParamField field;
    uint32_t value;
};
// Writes each entry's field (unknown ids skipped, unknown fields write
// nothing) and validates the record.
void ParamApplyPatch(const ParamPatch* list);

// ---- printing, in the current font and colours ----

void ParamPrintLabel(int32_t index, uint32_t x, uint32_t y);
void ParamPrintValue(int32_t index, uint32_t x, uint32_t y, bool withUnit);
void ParamPrintValueById(ParamId id, uint32_t x, uint32_t y);

// ---- ValueReferences: value fields read on every idle step or text ----

extern uint32_t* PowerOffTimeValue;   // 411 "POWER OFF TIME"
extern uint32_t* LightOffTimeValue;   // 412 "LIGHT OFF TIME"
extern uint32_t* StartTimeValue;      // 468 "START TIME"
extern uint32_t* DurationValue;       // 469 "DURATION"
// 420 "LANGUAGE" is reached through CurrentLanguage (display/text_table.h).

// ---- factory defaults ----

// The operation of 418 "LOAD FACTORY DEFAULTS": every value back to its
// default, every text emptied, then an immediate restart. Answers 0.
int32_t LoadFactoryDefaults(uint32_t argument);

// Zero store, texts and stamp, as at program start.
void ParamsResetForNewRun();
void ParamsCopyState(StateCopyOp op);   // keeps or puts back what the reset resets
