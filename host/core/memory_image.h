// Memory images: the instrument's retained state (firmware/retained_state.h)
// in a file, so that stored setups and results outlive a program run when the
// user asks for it. Without an image the memory starts empty, as always.
//
// Layout, every number little-endian:
//
//   offset     size  content
//   0          8     magic "ZOLMARMI"
//   8          4     format version, 1
//   12         4     parameter layout key: CRC-32 of the parameter records'
//                    ids (4 bytes) and types (1 byte) in store order
//   16         4     region count N
//   20         28 N  per region: name (24 bytes, ASCII, zero-padded), size
//                    in bytes
//   20 + 28 N  4     bytes of the deflated body that follows
//   24 + 28 N  4     CRC-32 of the body (zlib's crc32, before deflating)
//   28 + 28 N        the body deflated by zlib (RFC 1950); the file ends
//                    with it. The body: the regions in order, each
//                    element's fields in order. Deflated, the mostly empty
//                    word store takes a few kilobytes instead of 512.
//
// An image is accepted only whole: every header field must match this
// program's layout, the deflated body must give exactly the regions' bytes
// and the CRC must match them. Its content is then taken as the instrument
// would find its memory after a power cut: the power-on checks repair what
// does not hold up.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include "../../firmware/retained_state.h"
#include "../../firmware/state_copy.h"

constexpr char MemoryImageMagic[8] = {'Z', 'O', 'L', 'M', 'A', 'R', 'M', 'I'};
constexpr uint32_t MemoryImageVersion = 1;
constexpr size_t MemoryImageNameBytes = RetainedNameMax + 1;   // zero-padded

// Bytes before the deflated body with this program's regions, and the
// bytes of the body itself.
size_t MemoryImageHeaderBytes();
size_t MemoryImageBodyBytes();
// The key this program's parameter records give.
uint32_t MemoryImageLayoutKey();

// The live retained state as an image.
std::vector<uint8_t> EncodeMemoryImage();

// Checks an image against this program's layout. True: *body (when not
// null) holds the verified body, nothing applied yet. False: *error says
// why in a few words ("is not a memory image", ...), to follow the file's
// name.
bool CheckMemoryImage(std::span<const uint8_t> image, std::vector<uint8_t>* body, std::string* error);

// Writes a verified body into the retained state and adopts it
// (AdoptRetainedState). Only while the firmware is not running.
void ApplyMemoryImageBody(std::span<const uint8_t> body);

enum class MemoryImageRead { Loaded, Missing, Refused };
// Reads and checks the image at path. Loaded: *body holds its verified body.
// Missing: there is no file (an empty memory; the image is made at exit).
// Refused: *error is one line naming the path and the cause. The file is
// never changed.
MemoryImageRead ReadMemoryImageFile(const std::string& path, std::vector<uint8_t>* body, std::string* error);

// Writes the live retained state to path, whole or not at all; on failure
// *error is one line naming the path and the cause.
bool WriteMemoryImageFile(const std::string& path, std::string* error);

// ---- the program's image ----

// Where the memory is written back when the program ends normally; empty
// for none.
extern std::string MemoryImagePath;

// Replace the retained state with a verified body, or clear it. With the
// instrument off this happens at once. While the firmware runs, the
// instrument is switched off first, the change made once the firmware has
// returned, and the instrument switched on again: a power cycle into the new
// memory.
void LoadMemoryWhenOff(std::vector<uint8_t> body);
void ClearMemoryWhenOff();

// The run loop's part, after the firmware has returned: makes a change
// asked for while it ran. True when the instrument is to come on again.
bool ApplyPendingMemoryChange();

void MemoryImageResetForNewRun();
void MemoryImageCopyState(StateCopyOp op);
