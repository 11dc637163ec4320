// The instrument's retained state: everything that survives a power cycle,
// listed once. The host's memory image saves and loads exactly these
// regions, field by field and little-endian, so an image carries no padding
// and no host byte order, and a region added here is in every image.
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
    const char* name;     // as an image's header names it (at most RetainedNameMax)
    void* base;
    uint32_t count;       // elements
    uint32_t stride;      // bytes from one element to the next in memory
    std::span<const RetainedField> fields;   // of one element, in stored order
};

extern const std::span<const RetainedRegion> RetainedRegions;

// Bytes a region takes in an image: count times the fields' widths.
uint32_t RetainedRegionBytes(const RetainedRegion& region);

// Every region zero, as at program start: the next power-on is a cold start.
void ClearRetainedState();

// Retained state was just taken over from outside (an image of the same
// layout, written by another build). A parameter store that had been set up
// counts as set up by this build, so the next power-on is a warm start with
// everything in place, its LANGUAGE included (the PC's locale does not
// override it); a store never set up stays that way (cold start).
void AdoptRetainedState();
