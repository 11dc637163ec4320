// The bytes of a memory image without its compression: the header, the
// inflated body and their checks, and the body's way into the retained
// state. Nothing here deflates or inflates, so that a host with a deflater
// of its own (the web page's) reads and writes the same images; the files
// and zlib are memory_image.h's.
//
// Layout of version 2, what this program writes, every number little-endian:
//
//   offset  size  content
//   0       8     magic "ZOLMARMI"
//   8       4     format version, 2
//   12      4     bytes of the inflated body
//   16      4     bytes of the deflated body that follows the header
//   20      4     CRC-32 of the inflated body
//   24      4     CRC-32 of the 24 bytes before it
//   28            the body deflated in the zlib format (RFC 1950); the file
//                 ends with it.
//
// The body is a run of sections, each a name (24 bytes, ASCII, zero-padded),
// its size in bytes (4) and that many bytes:
//
//   ParamLayout   per record that holds a value, in the writer's store
//                 order: ParamId (4), type (1), words in a setup slot (1)
//   ParamValues   per record of the layout: its live value (4; 0 for a text)
//   ParamTexts    per Text record of the layout, in order: its 16 bytes
//   then every region of firmware/retained_state.h, each element's fields
//   in order: the build stamp, the word store (its setup slots in the
//   layout of ParamLayout), the result directory, the setup count, the
//   scratch marker.
//
// The settings are read back by id (AdoptRetainedState), so an image keeps
// its setups and results across a change of the parameter table; results
// hold their settings under stable codes already. A section this program
// does not know is skipped; a region of another size is another memory
// layout and refused.
//
// Version 1, written by earlier builds, is read as well: its header holds a
// table of regions instead, and its body the parameter records whole, whose
// ids and types give the layout.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include "../../firmware/retained_state.h"

constexpr char MemoryImageMagic[8] = {'Z', 'O', 'L', 'M', 'A', 'R', 'M', 'I'};
constexpr uint32_t MemoryImageVersion = 2;   // written; 1 and 2 are read
constexpr size_t MemoryImageNameBytes = RetainedNameMax + 1;   // zero-padded
constexpr size_t MemoryImageHeaderBytes = 28;   // of version 2

// zlib's CRC-32 (the polynomial of RFC 1952), computed here.
uint32_t MemoryImageCrc32(std::span<const uint8_t> bytes);

// The most bytes a deflater in the zlib format gives for size bytes, and
// the largest inflated body this program takes.
constexpr size_t MemoryImagePackedLimit(size_t size) {
    return size + (size >> 12) + (size >> 14) + (size >> 25) + 13;
}
constexpr size_t MemoryImageBodyLimit = size_t{1} << 22;
// More bytes than any image this program takes: a file this long is
// refused without being read further.
size_t MemoryImageFileLimit();

// What a header says. The deflated body is the bytes from headerBytes on.
struct MemoryImageHeader {
    uint32_t version = 0;
    size_t headerBytes = 0;
    size_t packedBytes = 0;
    size_t bodyBytes = 0;   // inflated
    uint32_t bodyCrc = 0;
    uint32_t layoutKey = 0;   // version 1: CRC-32 of its records' ids and types
    // Version 1 of another memory layout: why it is refused once its body
    // proves whole (else its header is damaged).
    std::string foreign;
};

// Checks everything of an image but its body: magic, version, header, and
// that the file ends where the deflated body does. False: *error says why
// in a few words ("is not a memory image", ...), to follow the file's name.
bool ReadMemoryImageHeader(std::span<const uint8_t> image, MemoryImageHeader* header, std::string* error);

// What a body that does not inflate to what the header says is refused as.
std::string MemoryImageBodyDamage(const MemoryImageHeader& header);

// Checks the inflated body against the header. True: *body (when not null)
// holds it as ApplyMemoryImageBody takes it, an image of version 1 turned
// into a body of version 2; nothing is applied yet.
bool TakeMemoryImageBody(const MemoryImageHeader& header, std::span<const uint8_t> inflated, std::vector<uint8_t>* body,
                         std::string* error);

// The live retained state as an inflated body, and the header of that body
// once deflated into packedBytes bytes.
std::vector<uint8_t> EncodeMemoryImageBody();
std::vector<uint8_t> MemoryImageHeaderFor(std::span<const uint8_t> body, size_t packedBytes);

// Writes a body TakeMemoryImageBody gave (or EncodeMemoryImageBody made)
// into the retained state and adopts it (AdoptRetainedState). Only while
// the firmware is not running. Anything else changes nothing.
void ApplyMemoryImageBody(std::span<const uint8_t> body);

// A body's sections, for those who build bodies of other layouts.
struct MemoryImageSection {
    std::string name;
    std::vector<uint8_t> bytes;
};
// False when the body does not split into whole sections.
bool SplitMemoryImageBody(std::span<const uint8_t> body, std::vector<MemoryImageSection>* sections);
std::vector<uint8_t> JoinMemoryImageBody(const std::vector<MemoryImageSection>& sections);
