// The parameter store: rebuild, look-up, validation, dependency pass,
// patches and printing. The descriptors themselves are in param_table.cpp.
#include "params.h"
#include "option_tables.h"
#include "../host_ops.h"
#include "../display/text.h"
#include "../display/text_table.h"
#include "../keypad/clock.h"
#include "../keypad/editors.h"
#include <cstring>

// The working copy, in the same order as ParamDescriptorTable. It is all zero until ParamsInit
// runs, so until then look-ups by id find nothing.
std::array<ParamRecord, ParamCount + 1> ParamStore{};
// Indexed by the value field of a Text record. The texts live outside the records, so copying
// descriptors over the store leaves them alone.
std::array<std::array<char, ParamTextCapacity>, ParamTextBufferCount> ParamTextBuffers{};
// Guards the fixed size below: 11 characters of date, a space, 8 of time and the terminator make
// 21.
static_assert(sizeof(__DATE__ " " __TIME__) == sizeof "Nov 19 2015 11:00:53");
const char BuildStamp[21] = __DATE__ " " __TIME__;
// Zero at program start, which can't equal a real stamp. Unless a stamp has been put here before,
// the first ParamsInit therefore takes the defaults.
std::array<char, sizeof BuildStamp> StoredBuildStamp{};

namespace {

// What the ValueReferences show before the first rebuild: a value of 0, like
// the zero store at program start.
std::array<uint32_t, 4> ValuesBeforeInit{};

// Set while ParamsDependencyPass runs, so that a nested call returns at once instead of recursing.
bool DependencyPassBusy = false;

ParamRecord* RecordAt(int32_t index) {
    // The sign is tested before the cast, as -1 from ParamFind would become a huge index. The end
    // record at ParamCount is refused as well.
    if (index < 0 || static_cast<size_t>(index) >= ParamCount) return nullptr;
    return &ParamStore[static_cast<size_t>(index)];
}

char* TextBufferOf(const ParamRecord& r) {
    if (ParamRecordType(r) != ParamType::Text || r.value >= ParamTextBufferCount) return nullptr;
    return ParamTextBuffers[r.value].data();
}

// Bytes a Text record may use, terminator included: its capacity, kept within
// the buffer whatever a patch wrote into the upper field.
uint32_t TextCapacityOf(const ParamRecord& r) {
    // The result is at least 1, so callers can subtract 1 for the terminator without wrapping
    // below zero. An upper field of 0 gives the full buffer.
    return r.upper >= 1 && r.upper <= ParamTextCapacity ? r.upper : ParamTextCapacity;
}

// The other types are left out because their value field is wiring, not data: a buffer number for
// Text, an operation for Action, a list for Group. Those have to come from the current table.
bool KeepsValueOnWarmStart(ParamType type) {
    return type == ParamType::Number || type == ParamType::Switch || type == ParamType::Choice ||
           type == ParamType::DateTime || type == ParamType::Fixed;
}

int32_t FixedOf(ParamId id) { return ParamFixedValue(ParamGet(id)); }

// x + 0.5 truncated towards zero.
uint32_t Rounded(double x) { return static_cast<uint32_t>(static_cast<int32_t>(x + 0.5)); }

// ---- constant patch lists of the dependency pass ----

// Makes shown Editable and the seven other velocity records Hidden.
constexpr std::array<ParamPatch, VelocityParamIds.size() + 1> ShowVelocity(ParamId shown) {
    // One patch per velocity record plus a zeroed last one, whose id of 0 ends the list for
    // ParamApplyPatch. Built at compile time for the four possible choices.
    std::array<ParamPatch, VelocityParamIds.size() + 1> patch{};
    for (size_t i = 0; i < VelocityParamIds.size(); ++i) {
        ParamAccess access = VelocityParamIds[i] == shown ? ParamAccess::Editable : ParamAccess::Hidden;
        patch[i] = {VelocityParamIds[i], ParamField::Access, static_cast<uint32_t>(access)};
    }
    return patch;
}
constexpr auto ShowHalfVelocity = ShowVelocity(ParamIdVHalf);
constexpr auto ShowHalfVelocityLoaded = ShowVelocity(ParamIdVHalfLoaded);
constexpr auto ShowVop = ShowVelocity(ParamIdVop);
constexpr auto ShowVopLoaded = ShowVelocity(ParamIdVopLoaded);

// The lower field of a Choice is its list index, so these patches swap the options.
// ParamApplyPatch validates after each one, which moves a value that is no longer offered to the
// first entry of the new list.
constexpr ParamPatch OfferLoaded[] = {
    {ParamIdRange, ParamField::Lower, ListRangeLoaded},
    {ParamIdPulse, ParamField::Lower, ListPulseLoaded},
    {0, ParamField::Access, 0},
};
constexpr ParamPatch OfferNonLoaded[] = {
    {ParamIdRange, ParamField::Lower, ListRange},
    {ParamIdPulse, ParamField::Lower, ListPulseNonLoaded},
    {0, ParamField::Access, 0},
};

// The record in the chosen unit is the source and the others are computed from it, for loaded and
// non-loaded cable alike; the cable kind decides only which record is shown. The factor 3 comes
// from a light speed of 300 m/us: PVF 0.667 is 200.1 m/us, stored as 667 and 2001. ParamSet does
// not clamp, but sources within their table limits give results within theirs.
void DeriveVelocities() {
    bool loaded = ParamGet(ParamIdCable) == OptCableLoaded;
    uint32_t unit = ParamGet(ParamIdPvUnit);
    if (unit == OptPvUnitVHalf) {
        ParamApplyPatch((loaded ? ShowHalfVelocityLoaded : ShowHalfVelocity).data());
        double half = FixedOf(ParamIdVHalf);
        // V/2 of 1000 gives 666.67, rounded to 667; the limits 450 and 1499 give 300 and 999.
        ParamSet(ParamIdPvf, Rounded(half * 2 / 3));
        ParamSet(ParamIdV, Rounded(half * 2));
        // PVF and VOP share the same digits and differ in decimals: 667 is 0.667 or 66.7 %.
        ParamSet(ParamIdVop, ParamGet(ParamIdPvf));
        double halfLoaded = FixedOf(ParamIdVHalfLoaded);
        ParamSet(ParamIdPvfLoaded, Rounded(halfLoaded * 2 / 3));
        ParamSet(ParamIdVLoaded, Rounded(halfLoaded * 2));
        ParamSet(ParamIdVopLoaded, ParamGet(ParamIdPvfLoaded));
    } else if (unit == OptPvUnitVop) {
        ParamApplyPatch((loaded ? ShowVopLoaded : ShowVop).data());
        ParamSet(ParamIdPvf, ParamGet(ParamIdVop));
        double pvf = FixedOf(ParamIdPvf);
        // From VOP 667 this gives V 2001 and, below, V/2 1000.5 rounded to 1001. A change of unit
        // can therefore move a velocity by one step.
        ParamSet(ParamIdV, Rounded(pvf * 3));
        ParamSet(ParamIdVHalf, Rounded(pvf * 1.5));
        ParamSet(ParamIdPvfLoaded, ParamGet(ParamIdVopLoaded));
        double pvfLoaded = FixedOf(ParamIdPvfLoaded);
        ParamSet(ParamIdVLoaded, Rounded(pvfLoaded * 3));
        ParamSet(ParamIdVHalfLoaded, Rounded(pvfLoaded * 1.5));
    }
}

void OfferRangesAndPulses() {
    if (ParamGet(ParamIdCable) == OptCableLoaded) {
        ParamApplyPatch(OfferLoaded);
        return;
    }
    // Goes back to the wide lists first. This validates RANGE against the non-loaded list, so the
    // row looked up next belongs to a range that is really on offer.
    ParamApplyPatch(OfferNonLoaded);
    if (const RangeRow* row = RangeOf(ParamGet(ParamIdRange))) {
        // Narrows PULSE to the list of the current range. If the range has no row, the wide
        // non-loaded list stays in force.
        const ParamPatch subset[] = {{ParamIdPulse, ParamField::Lower, row->pulses}, {0, ParamField::Access, 0}};
        ParamApplyPatch(subset);
    }
}

// CABLE RESISTANCE from its value at 20 C and the CABLE TEMPERATURE, with the
// temperature coefficient of copper.
void CompensateCableResistance() {
    int32_t r20 = FixedOf(ParamIdCableResistance20C);
    int32_t temperature = FixedOf(ParamIdCableTemperature);
    if (r20 == NoValue || temperature == NoValue) {
        ParamSet(ParamIdCableResistance, 0x8000);
        return;
    }
    // Both records hold tenths, so the factor 0.1 gives ohms per km and degrees C.
    float r = static_cast<float>(r20 * 0.1);
    float t = static_cast<float>(temperature * 0.1);
    // Worked with the defaults: (8.0 - 20) * 0.00393 + 1 = 0.95284, times 138.0 is 131.49 ohms per
    // km. Times 10 plus 0.5 gives 1315.4, stored as 1315.
    float x = static_cast<float>(((static_cast<double>(t) - 20) * 0.00393 + 1) * r * 10 + 0.5);
    // ParamSet does not validate, so the limits of the table record, 1 and 30000, are applied
    // here, before the conversion to an integer.
    if (x < 1) x = 1;
    if (x > 30000) x = 30000;
    ParamSet(ParamIdCableResistance, static_cast<uint32_t>(static_cast<int32_t>(x)));
}

// The unit one narrow space (the font's space) after the number's end.
void PrintUnit(const ParamRecord& r, uint32_t numberEnd, uint32_t y) {
    GotoXY(numberEnd + CharWidth(' '), y);
    if (r.unit != 0 && TextIdExists(r.unit)) PrintText(r.unit);
}

// Points the shared pointers at value fields inside ParamStore, so readers see each later change
// without a look-up. The store is a static array whose records keep their places, so the pointers
// stay good across rebuilds.
void SetValueReferences() {
    auto refer = [](ParamId id, uint32_t& fallback) {
        ParamRecord* r = RecordAt(ParamFind(id));
        return r ? &r->value : &fallback;
    };
    PowerOffTimeValue = refer(ParamIdPowerOffTime, ValuesBeforeInit[0]);
    LightOffTimeValue = refer(ParamIdLightOffTime, ValuesBeforeInit[1]);
    StartTimeValue = refer(ParamIdStartTime, ValuesBeforeInit[2]);
    DurationValue = refer(ParamIdDuration, ValuesBeforeInit[3]);
    // A value field may be read as the signed CurrentLanguage.
    if (ParamRecord* language = RecordAt(ParamFind(ParamIdLanguage)))
        CurrentLanguage = reinterpret_cast<const int32_t*>(&language->value);
}

}  // namespace

// Aimed at zeros from the start, so reading through these pointers before ParamsInit gives 0
// instead of following a null pointer.
uint32_t* PowerOffTimeValue = &ValuesBeforeInit[0];
uint32_t* LightOffTimeValue = &ValuesBeforeInit[1];
uint32_t* StartTimeValue = &ValuesBeforeInit[2];
uint32_t* DurationValue = &ValuesBeforeInit[3];

// ---- IdLists ----

uint32_t IdListLength(const uint32_t* list) {
    uint32_t n = 0;
    if (list)
        while (list[n] != 0) ++n;
    return n;
}

// An id of 0 is never found, since it is the terminator. Validation relies on this to turn a
// Choice default of 0 into the first option.
int32_t IdListIndexOf(const uint32_t* list, uint32_t id) {
    if (!list) return -1;
    for (int32_t i = 0; list[i] != 0; ++i)
        if (list[i] == id) return i;
    return -1;
}

// There is no bounds check: i may go up to the length of the list, where it reads the final 0, but
// not beyond.
uint32_t IdListAt(const uint32_t* list, uint32_t i) { return list[i]; }

// ---- rebuild ----

bool ParamsInit(bool forceDefaults) {
    StoredBuildStamp[sizeof BuildStamp - 1] = 0;
    // The whole stamp is compared, terminator included; the line above sets that last byte so that
    // it can't cause a mismatch. Values from another build are dropped because their positions may
    // belong to other records.
    bool matched = std::memcmp(StoredBuildStamp.data(), BuildStamp, sizeof BuildStamp) == 0;
    bool keepValues = matched && !forceDefaults;

    for (size_t i = 0; i < ParamDescriptorTable.size(); ++i) {
        ParamRecord copy = ParamDescriptorTable[i];
        if (copy.id == 0) {
            ParamStore[i] = copy;
            break;
        }
        ParamType type = ParamRecordType(copy);
        if (keepValues) {
            // Only the value survives a warm start. Limits, access and format come fresh from the
            // table, undoing earlier patches.
            if (KeepsValueOnWarmStart(type)) copy.value = ParamStore[i].value;
        } else if (char* text = TextBufferOf(copy)) {
            // Clearing the first byte is enough to empty a text. On a warm start the buffers keep
            // their contents.
            text[0] = 0;
        }
        // The record must be in the store before the next line, because ParamValidate works on the
        // store by index.
        ParamStore[i] = copy;
        ParamValidate(static_cast<int32_t>(i));
    }

    // Runs after the loop because it reads and writes across records, so all of them must be in
    // place.
    ParamsDependencyPass();
    SetValueReferences();
    std::memcpy(StoredBuildStamp.data(), BuildStamp, sizeof BuildStamp);
    // Reports whether the stamp differed, not whether defaults were loaded: forced defaults under
    // a matching stamp return false.
    return !matched;
}

// ---- look-up ----

int32_t ParamFind(ParamId id) {
    // An id of 0 is refused, as it marks the end record and would also match a store not yet
    // filled.
    if (id == 0) return -1;
    for (size_t i = 0; i < ParamCount; ++i)
        if (ParamStore[i].id == id) return static_cast<int32_t>(i);
    return -1;
}

// An unknown id gives 0, which can't be told apart from a stored 0.
uint32_t ParamGet(ParamId id) {
    const ParamRecord* r = RecordAt(ParamFind(id));
    return r ? r->value : 0;
}

// Writes the raw value, with no validation and no dependency pass. The returned index, -1 for an
// unknown id, can be passed on to ParamValidate.
int32_t ParamSet(ParamId id, uint32_t value) {
    int32_t index = ParamFind(id);
    if (ParamRecord* r = RecordAt(index)) r->value = value;
    return index;
}

ParamAccess ParamGetAccess(ParamId id) {
    const ParamRecord* r = RecordAt(ParamFind(id));
    return r ? ParamRecordAccess(*r) : ParamAccess::Hidden;
}

int32_t ParamSetAccess(ParamId id, uint32_t access) {
    int32_t index = ParamFind(id);
    if (ParamRecord* r = RecordAt(index))
        r->flags = static_cast<uint16_t>((r->flags & ~ParamAccessMask) | ((access & 3) << ParamAccessShift));
    return index;
}

ParamType ParamTypeOf(ParamId id) {
    const ParamRecord* r = RecordAt(ParamFind(id));
    return r ? ParamRecordType(*r) : ParamType::None;
}

// Reads the list index from the store, not the table, so the result follows what the dependency
// pass currently offers.
const uint32_t* ParamChoices(ParamId id) {
    const ParamRecord* r = RecordAt(ParamFind(id));
    if (!r || ParamRecordType(*r) != ParamType::Choice) return nullptr;
    return ParamList(r->lower);
}

char* ParamTextBuffer(ParamId id) { return ParamTextBufferAt(ParamFind(id)); }

char* ParamTextBufferAt(int32_t index) {
    const ParamRecord* r = RecordAt(index);
    return r ? TextBufferOf(*r) : nullptr;
}

const uint32_t* ParamGroupRows(int32_t index) {
    const ParamRecord* r = RecordAt(index);
    if (!r || ParamRecordType(*r) != ParamType::Group) return ParamList(ListNone);
    return ParamList(r->value);
}

int32_t ParamRunAction(int32_t index) {
    const ParamRecord* r = RecordAt(index);
    if (!r || ParamRecordType(*r) != ParamType::Action || r->value >= ParamOperations.size()) return 0;
    ParamOperation operation = ParamOperations[r->value];
    // The lower field carries the argument. Records without an operation, such as START, give 0.
    return operation ? operation(r->lower) : 0;
}

// ---- validation ----

void ParamValidate(int32_t index) {
    ParamRecord* r = RecordAt(index);
    if (!r) return;
    switch (ParamRecordType(*r)) {
    case ParamType::Number:
        // Unsigned comparisons, with the upper limit applied last, so it wins should a patch leave
        // the limits crossed.
        if (r->value < r->lower) r->value = r->lower;
        if (r->value > r->upper) r->value = r->upper;
        break;
    case ParamType::Text:
        if (char* text = TextBufferOf(*r)) text[TextCapacityOf(*r) - 1] = 0;
        break;
    case ParamType::Switch:
        if (r->value != 0) r->value = 1;
        break;
    case ParamType::Choice: {
        const uint32_t* options = ParamList(r->lower);
        // The list is never null but may be empty; its first element is then the terminator and
        // the value becomes 0.
        if (IdListIndexOf(options, r->value) < 0) r->value = options[0];
        break;
    }
    case ParamType::DateTime:
        if (ParamRecordFormat(*r) == DateTimeKindDuration) {
            // Widened to 64 bits because days * 86400 passes 32 bits from 49711 days on. For 1000
            // days the limit is 86400000, so the largest value kept is 86399999.
            uint64_t limit = uint64_t{r->upper} * 86400;
            if (r->value >= limit) r->value = limit == 0 ? 0 : static_cast<uint32_t>(limit - 1);
        }
        break;
    case ParamType::Fixed: {
        // Has to come before the clamp, which would otherwise turn the no-value mark into an
        // ordinary number.
        if (ParamRecordAllowsNoValue(*r) && (r->value & 0xFFFF) == 0x8000) break;
        int32_t v = ParamFixedValue(r->value);
        int32_t lower = ParamFixedValue(r->lower);
        int32_t upper = ParamFixedValue(r->upper);
        if (v < lower) v = lower;
        if (v > upper) v = upper;
        r->value = static_cast<uint32_t>(v);
        break;
    }
    default:
        break;
    }
}

void ParamsDependencyPass() {
    if (DependencyPassBusy) return;
    DependencyPassBusy = true;
    DeriveVelocities();
    OfferRangesAndPulses();
    CompensateCableResistance();
    DependencyPassBusy = false;
}

// ---- patches ----

void ParamApplyPatch(const ParamPatch* list) {
    // A null list does nothing, and an unknown id is skipped without stopping the rest. The
    // dependency pass is not run from here, which lets the pass itself use this function.
    for (; list && list->id != 0; ++list) {
        int32_t index = ParamFind(list->id);
        ParamRecord* r = RecordAt(index);
        if (!r) continue;
        uint32_t v = list->value;
        switch (list->field) {
        case ParamField::Access:
            r->flags = static_cast<uint16_t>((r->flags & ~ParamAccessMask) | ((v & 3) << ParamAccessShift));
            break;
        case ParamField::Value: r->value = v; break;
        case ParamField::Lower: r->lower = v; break;
        case ParamField::Upper: r->upper = v; break;
        case ParamField::Format:
            r->flags = static_cast<uint16_t>((r->flags & ~ParamFormatMask) | ((v & 31) << ParamFormatShift));
            break;
        case ParamField::Unit: r->unit = v; break;
        }
        ParamValidate(index);
    }
}

// ---- printing ----

void ParamPrintLabel(int32_t index, uint32_t x, uint32_t y) {
    const ParamRecord* r = RecordAt(index);
    if (!r) return;
    GotoXY(x, y);
    if (TextIdExists(r->id)) PrintText(r->id);
}

void ParamPrintValue(int32_t index, uint32_t x, uint32_t y, bool withUnit) {
    const ParamRecord* r = RecordAt(index);
    if (!r) return;
    GotoXY(x, y);
    switch (ParamRecordType(*r)) {
    case ParamType::Number:
        PrintF("%lu", static_cast<unsigned long>(r->value));
        if (withUnit) PrintUnit(*r, TextCursorX, y);
        break;
    case ParamType::Text:
        if (const char* text = TextBufferOf(*r)) {
            // Only what validation lets the text hold, even if a writer has
            // not been followed by a validation yet.
            char shown[ParamTextCapacity];
            // One byte is held back for the terminator written below. If no 0 turns up within this
            // many bytes, the text is cut to exactly this length.
            size_t most = TextCapacityOf(*r) - 1;
            const void* end = std::memchr(text, 0, most);
            size_t length = end ? static_cast<size_t>(static_cast<const char*>(end) - text) : most;
            std::memcpy(shown, text, length);
            shown[length] = 0;
            PutString(shown);
        }
        break;
    case ParamType::Switch:
        PutString(r->value != 0 ? "[*]" : "[ ]");
        break;
    case ParamType::Choice:
        if (TextIdExists(r->value)) PrintText(r->value);
        break;
    case ParamType::DateTime:
        switch (ParamRecordFormat(*r)) {
        case DateTimeKindValue: PrintDateTime(r->value); break;
        // The clock kind prints the current time and ignores the value field.
        case DateTimeKindClock: PrintDateTime(GetRtcSeconds()); break;
        case DateTimeKindDuration: PrintDuration(r->value); break;
        default: break;
        }
        break;
    case ParamType::Fixed: {
        int32_t v = ParamFixedValue(r->value);
        const int32_t lower = ParamFixedValue(r->lower), upper = ParamFixedValue(r->upper);
        // A missing value prints nothing, but the unit is still placed by the width of the field.
        if (v != NoValue) PrintFixed(v, ParamRecordFormat(*r), lower, upper);
        // Where the field ends, so that an empty value keeps its unit in place.
        PrintUnit(*r, x + FieldCells(lower, upper) * CharWidth('0'), y);
        break;
    }
    default:
        break;
    }
}

void ParamPrintValueById(ParamId id, uint32_t x, uint32_t y) {
    int32_t index = ParamFind(id);
    if (index >= 0) ParamPrintValue(index, x, y, true);
}

// Lists the mutable variables this file defines, so that reset and copy treat them as one state. A
// new one has to be added here to take part.
static ModuleState<ParamStore, ParamTextBuffers, StoredBuildStamp, DependencyPassBusy, ValuesBeforeInit, PowerOffTimeValue,
                   LightOffTimeValue, StartTimeValue, DurationValue>
    ParamsState;

void ParamsResetForNewRun() { ParamsState.Reset(); }
void ParamsCopyState(StateCopyOp op) { ParamsState.Copy(op); }
