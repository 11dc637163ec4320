// The instrument's retained state: everything that survives a power cycle,
// listed once. The host's memory image saves and loads exactly this: the
// regions below, field by field and little-endian, so an image carries no
// padding and no host byte order, and the settings record by record with
// their ids, so that an image outlives a change of the parameter table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

// One integer field of a region's element: where it lies in the element and
// how wide it is (1, 2 or 4 bytes).
struct RetainedField {
    uint16_t offset;
    uint8_t width;
};

// The longest region name an image's header has room for.
constexpr size_t RetainedNameMax = 23;

struct RetainedRegion {
    const char* name;     // as an image names it (at most RetainedNameMax)
    void* base;
    uint32_t count;       // elements
    uint32_t stride;      // bytes from one element to the next in memory
    std::span<const RetainedField> fields;   // of one element, in stored order
};

// Every retained region but the settings: the build stamp, the word store
// (its setup slots as the settings below lie), the result directory, the
// setup count and the scratch marker.
extern const std::span<const RetainedRegion> RetainedRegions;

// Bytes a region takes in an image: count times the fields' widths.
uint32_t RetainedRegionBytes(const RetainedRegion& region);

// ---- the settings, by record id ----
//
// The parameter store and the setup slots hold their records by position: a
// slot is a headerless copy of the store in store order. An image keeps the
// list of records they were written in beside them, so that a build whose
// parameter table differs takes each one over by its id.

struct RetainedSetting {
    uint32_t id;         // the record's ParamId
    uint8_t type;        // its ParamType code
    uint8_t slotWords;   // the words it takes in a setup slot
};
constexpr uint8_t RetainedTextType = 2;       // a Text record: its value is its bytes
constexpr uint32_t RetainedTextBytes = 16;    // of every Text record

// The records that hold a value (all but buttons and sub-forms), in store
// order.
extern const std::span<const RetainedSetting> RetainedSettings;

// Setting i's value in the live store (0 for a Text), and a Text's
// RetainedTextBytes bytes (null for any other type).
uint32_t RetainedSettingValue(size_t i);
const char* RetainedSettingText(size_t i);

// Settings as some build kept them: its records in its store order, the
// live value of each, and the bytes of each Text record in the same order.
struct KeptSettings {
    std::span<const RetainedSetting> records;
    std::span<const uint32_t> values;   // one per record
    std::span<const uint8_t> texts;     // RetainedTextBytes per Text record
};

// Every region zero and no settings, as at program start: the next
// power-on is a cold start.
void ClearRetainedState();

// Retained state was just taken over from outside (an image, perhaps of
// another build): the regions hold what it held, the word store's setup
// slots in the layout of kept.records. The settings are taken over by id:
// a record of this build takes the kept value of the first kept record with
// its id, type and slot size, in the live store and in every setup slot; a
// record the image does not have takes its factory default; a kept record
// this build does not know is dropped. The slots are rewritten in this
// build's layout. Kept values are validated as any stored value is: the
// live store by the next power-on, a slot when it is loaded.
//
// A parameter store that had been set up counts as set up by this build, so
// the next power-on is a warm start with everything in place, its LANGUAGE
// included (the PC's locale does not override it); a store never set up
// stays that way (cold start).
void AdoptRetainedState(const KeptSettings& kept);

// ---- for a host that looks before it loads ----

// The retained state as it lies in memory, the settings included (padding
// and the host's byte order too): RetainedStateBytes bytes that
// KeepRetainedState copies out and PutBackRetainedState puts back, to
// compare or restore within one program run. It is no file format; an
// image is the one to keep. A span of another size changes nothing.
size_t RetainedStateBytes();
void KeepRetainedState(std::span<uint8_t> into);
void PutBackRetainedState(std::span<const uint8_t> from);

// Runs the power-on's checks of the stored setups and results on the
// retained state as it is now, and says whether they repaired anything (the
// setup count or the result directory changed). What they repair stays
// repaired: a host that only asks keeps a copy first and puts it back. A
// store never set up is left alone, false: its power-on empties the
// memories anyway. Only while the firmware is not running.
bool RepairRetainedStateAsPowerOn();
